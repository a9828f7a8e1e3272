#pragma once
// The selection and engineering engine: recommends indoor and outdoor models, corrects capacities,
// sizes pipes and joints, computes the additional charge, checks the installation limits and
// interpolates unit performance at the design conditions. It keeps no project state: the design
// settings, the current subsystem and the catalogue are read from the application context at call time.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "catalogue/Recordset.h"
#include "selection/SelectorTables.h"
#include "selection/SystemErrorList.h"

class CModelContext;
class CTreeDocument;
class CDeviceNode;
class CDeviceIDUInfo;
class CDeviceODUInfo;
class CProjectSettings;
class CSubAirConditionSystem;
class CAirConditionSystem;

// Limit and actual value by unit name, "LengthSum" or subsystem name.
using CViolationMap = std::map<std::string, std::vector<double>>;

// Both sums of a unit's path to the outdoor unit.
struct CEquivalentLengths {
    double m_dEquivalent = 0;  // equivalent length from the outdoor unit (m)
    double m_dAfterFirst = 0;  // actual length after the first branch (m)
};

// What the indoor-unit dialog shows after a recommendation.
struct CIduRecommendation {
    bool m_bRan = false;                // a query ran and returned at least one record
    std::vector<std::string> m_models;  // the dialog's new model list (only when m_bRan)
    std::string m_strPick;              // model to select ("" for none)
    std::string m_strNote;              // note field: language text 294 when undersized, else ""
};

// What the outdoor-unit dialog shows after a recommendation.
struct COduRecommendation {
    bool m_bListCleared = false;        // the dialog's model list was cleared (and refilled from m_models)
    std::vector<std::string> m_models;
    std::string m_strPick;
    bool m_bClearSelection = false;     // the dialog's selected-model text is cleared
};

// Indoor-unit dialog inputs for the calculated load, in display units.
struct CIduLoadInput {
    std::string m_strType;         // type word
    int m_nSelectMode = 0;         // 0 by area, 1 by load
    double m_dValue = 0;           // area (m² or ft²), load (kW or kBtu/h) or air volume
    std::string m_strRoom;         // room type (area mode)
    double m_dChsLength = 0;       // switch-box pipe length (heat recovery)
    double m_dHeight = 0;          // height difference entered
};

class CSelectorLogic {
public:
    // The document gives the project; without one the current subsystem's document is used.
    explicit CSelectorLogic(CModelContext& context, CTreeDocument* pDocument = nullptr);
    void SetDocument(CTreeDocument* pDocument) { m_pDocument = pDocument; }
    CTreeDocument* GetDocument() const { return m_pDocument; }

    // ---- capacity-ratio settings (percent) ----
    int m_nMinRatio = 50;
    int m_nMaxRatio = 135;
    int m_nChosenRatio = 100;
    // Opening the outdoor dialog: 50, 135, 100.
    void ResetCapacityRatios();
    // A ratio picked in the outdoor dialog becomes the chosen one; the bounds go back to 50 and 135.
    void PickCapacityRatio(int nPercent);

    // ---- required capacity and correction ----
    // Room load in W: CoolLoad × area, × 1.1 when selecting by heating; 0 for an unknown room type.
    double GetRoomLoad(bool bCooling, double dArea, const std::string& strRoom) const;
    // Fresh-air requirement: WindLoad × area.
    double GetRoomLoad(double dArea, const std::string& strRoom) const;
    double GetRelativeHumidity(double dDryBulb, double dWetBulb) const;
    double GetHumidityClass(double dRH);
    double GetConditionCoefficient(bool bHeating, double dOutdoor, double dIndoorDry, double dClass);
    double GetLengthFactor(double dLength) const;
    double GetHeightFactor(double dHeight) const;
    // load / coefficient / |L - H| in the load's unit; 0 (language text 262) when it cannot be corrected.
    double GetRequiredCapacity(double dLoad, double dEquivLength, double dHeight);
    double GetRequiredCapacity(const std::string& strRoom, double dArea, double dEquivLength, double dHeight);
    // The calculated load the indoor-unit dialog shows (display units, two decimals), from its entries
    // and the unit's path. Returns false (and shows the reason) when the path or switch-box pipe is faulty.
    bool CalIDUCapability(CDeviceNode* pUnit, const CIduLoadInput& input, bool bMessages, double& dCalculated);
    // The area path of the dialog (room type change, area-mode recommendation).
    bool CalAndSetLoad(CDeviceNode* pUnit, const CIduLoadInput& input, bool bMessages, double& dCalculated);

    // ---- indoor recommendation ----
    bool SubsystemHasFreshAir() const;
    static bool SubsystemHasFreshAir(const CSubAirConditionSystem* pSub);
    std::string BuildRecommendQuery(const std::string& strSeries, bool bOutdoor, int nMaxIdus, double dValue,
                                    CSqlParams& params);
    CRecordsetPtr RecommendIDUs(float fValue, const std::string& strSeries);
    std::string PickIndoorModel(const std::string& strSeries, const CRecordsetPtr& candidates, double dValue,
                                bool& bUndersized);
    // The indoor dialog's recommendation for a calculated load in display units.
    CIduRecommendation CommendIDU(const std::string& strSeries, bool bMessages, double dDisplayValue);
    bool IsTypeAvailable(const std::string& strType);
    bool IsTypeAvailable(int nPaletteKind);
    static std::string TypeWordOfPaletteKind(int nPaletteKind);

    // ---- outdoor recommendation ----
    double GetTotalIndoorCapacity();
    // The same for any subsystem, without the fresh-air message: the total and (in dFreshAir) the
    // fresh-air units' part.
    double TotalIndoorCapacity(const CSubAirConditionSystem* pSub, double& dFreshAir) const;
    // The outdoor dialog's rule: connected capacity from 50 % to 135 % of the outdoor unit's (100 %
    // with fresh-air units).
    static bool CapacityRatioWithin(double dConnected, double dOutdoorCapacity, bool bFreshAir);
    CRecordsetPtr RecommendODUs(float fValue, const std::string& strSeries, int nIdus);
    std::string PickOutdoorModel(const CRecordsetPtr& candidates, double dTarget);
    std::string PickOutdoorModel(const std::vector<std::string>& candidates, double dTarget);
    bool CheckVenosRange(const std::string& strModel, double dConnected, int nIdus);
    // The outdoor dialog's recommendation for a connected capacity in display units.
    COduRecommendation CommendODU(const std::string& strSeries, bool bSilent, double dDisplayCapacity, int nIdus);

    // ---- equivalent lengths and sizing ----
    static double GetElbowLength(double dDiameter) { return CSelectorTables::GetElbowLength(dDiameter); }
    static double GetJointAllowance(const CDeviceNode* pNode);
    // A pipe's equivalent length: length + elbows × elbow length of its gas diameter.
    static double GetPipeEquivalent(const CDeviceNode* pNode);
    static CEquivalentLengths GetEquivalentLengths(const CDeviceNode* pUnit, bool bSkipOwnPipe,
                                                   std::vector<std::string>* pFaults);
    static double GetPathLength(const CDeviceNode* pStart, const CDeviceNode* pUnit);
    static double GetTotalEquivalentLength(const CDeviceNode* pNode);
    // Capacity of the indoor units below a node (cooling or heating), read from the record cache.
    double GetDownstreamCapacity(const CDeviceNode* pNode, bool bCooling);
    void SizeBranch(CDeviceNode* pJoint, double dOutdoorCapacity, bool bCooling);
    void SizeAllBranches(CDeviceNode* pRoot, double dOutdoorCapacity, bool bCooling);
    // The whole subsystem, capped by its outdoor model's cooling capacity, on the project's basis.
    void SizeSubsystem(CSubAirConditionSystem* pSubsystem);
    static std::string GetSwitchBoxModel(double dCapacity) { return CSelectorTables::GetSwitchBoxModel(dCapacity); }
    // The selected indoor model's cooling capacity when a switch box exists for it, else 0.
    double GetSwitchBoxCapacity(const CDeviceNode* pUnit);
    std::vector<CModuleConnection> GetModuleConnections(const std::string& strCombination,
                                                        const std::vector<std::string>& modules);
    // The outdoor root keeps the connections of its modules in the given order (the outdoor dialog's).
    void StoreModuleConnections(CDeviceNode& root, const std::vector<std::string>& modules);
    // The same in the order the root keeps (the catalogue's when it keeps none that fits its model);
    // a single unit keeps none.
    void UpdateModuleConnections(CDeviceNode& root);
    // Every outdoor root of the project (a loaded project: the file does not keep them).
    void UpdateAllModuleConnections();

    // ---- refrigerant charge ----
    double GetChargePerMetre(const std::string& strRefrigerant, double dLiquidDia);
    // Liquid diameter -> (total length, total elbows) of a subsystem's tree.
    static std::map<double, std::pair<double, int>> GetLiquidPipeSummary(const CDeviceNode* pRoot);
    double GetAdditionalCharge(const CSubAirConditionSystem* pSubsystem);

    // ---- system check ----
    std::string GetOutdoorClass(const CSubAirConditionSystem* pSubsystem);
    // The piping and height check: 0 when the subsystem passes, else the code (1 total length, 2
    // longest run, 3 after the first joint, 4 outdoor-to-indoor height, 5 between indoor units) of
    // the first failing stage, whose entries go into violations.
    int CheckSubsystem(const CSubAirConditionSystem* pSubsystem, CViolationMap& violations);
    // Every failing stage of that check, each on its own, in code order.
    struct CCheckStage {
        int m_nCode = 0;
        CViolationMap m_violations;
    };
    std::vector<CCheckStage> CheckSubsystemStages(const CSubAirConditionSystem* pSubsystem);
    static void ListUnitsWithoutModel(const CDeviceNode* pNode, std::vector<std::string>& names);
    static void ListNodesWithoutModel(const CDeviceNode* pNode, std::vector<const CDeviceNode*>& nodes);
    static void ListUnitsToReselect(const CDeviceNode* pNode, std::vector<std::string>& names);
    // false when the outdoor model takes fewer indoor units than the tree has (entry under the subsystem name).
    bool CheckIduCount(const CSubAirConditionSystem* pSubsystem, CViolationMap& violations);
    // Joints of the current subsystem whose two outlets' capacities split beyond 1:3 (where the
    // range asks for it); their names are appended.
    bool CheckBranchRatio(bool bCooling, std::vector<std::string>& names);
    // The same for any subsystem, the joints themselves appended.
    bool CheckBranchRatio(const CSubAirConditionSystem* pSub, bool bCooling, std::vector<const CDeviceNode*>& joints);
    // Heat recovery: the switch-box pipe (display units) against 10 m, and with the run after the
    // first branch (m) against 40 m; messages 234, 235, 236.
    bool CheckSwitchBoxPipe(double dAfterFirst, double dPipeLength);
    // The same rule without a message: 0, or the text (234, 235, 236) with the limit that follows it.
    int SwitchBoxPipeFault(double dAfterFirst, double dPipeLength, std::string& strTail) const;
    // Rows of the system-error list for the current unit system (lengths in feet when imperial).
    std::vector<CSystemErrorRow> GetViolationRows(const std::string& strTitle, const CViolationMap& violations,
                                                  bool bLengths) const;

    // ---- performance at the design conditions ----
    double GetOduValue(const std::string& strColumn, const std::string& strModel, int nType, double dOut, double dIn);
    double GetIduValue(const std::string& strColumn, const std::string& strModel, int nType, double dOut, double dIn);
    // Bilinear interpolation of a look-up (column, model, type) between the grid neighbours.
    double Interpolate(bool bOutdoorUnit, const std::string& strColumn, const std::string& strModel, int nType,
                       double dOut, double dIn, EGrid outGrid, EGrid inGrid);
    // Entries 4..7 (outdoor) or 1..3 (indoor) of the correction table, stored under the model name.
    void StoreOutdoorPerformance(const std::string& strModel);
    void StoreIndoorPerformance(const std::string& strModel);

private:
    bool CheckSwitchBoxPipe(double dAfterFirst, double dPipeLength, bool bMessages);
    double RequiredCapacity(double dLoad, double dEquivLength, double dHeight, bool bMessages);
    // The dialog's path check before a correction: equivalent length (m) and |height| (m).
    bool CheckUnitPath(const CDeviceNode* pUnit, const CIduLoadInput& input, bool bMessages, double& dEquiv,
                       double& dHeight);
    void StoreCorrection(const std::string& strModel, const std::array<double, 7>& values);

    // ---- the environment, read at call time ----
    CTreeDocument* Document() const;
    const std::string& BranchTypeText(int nRow) const;
    // Unit cooling load and fresh-air requirement of a room type; false when unknown.
    bool FindRoomType(const std::string& strRoom, int& nCoolLoad, int& nWindLoad) const;
    double LengthToModel(double d) const;
    double AreaToModel(double d) const;
    double CapacityToModel(double d) const;
    double CapacityToDisplay(double d) const;
    double AirflowToModel(double d) const;
    double AirflowToDisplay(double d) const;
    const CProjectSettings& Settings() const;
    CSubAirConditionSystem* CurrentSubsystem() const;
    CAirConditionSystem* SystemList() const;
    const CDeviceIDUInfo* IduRecord(const std::string& strModel) const;
    const CDeviceODUInfo* OduRecord(const std::string& strModel) const;
    CRecordsetPtr Query(const std::string& sql, const CSqlParams& params = {});
    bool IsMetric() const;
    bool ChooseCoolingIdu() const;
    bool IsCooling() const;
    bool IsHeatRecovery() const;
    // A unit's capacity for the project's selection basis (0 when the model is not known).
    double UnitCapacity(const CDeviceNode* pNode, bool bCooling) const;
    // The project's function type for queries (0 read as 1); -1 after language text 266 for type 4.
    int QueryFuncType();
    // Texts in the first row of a one-column query ("" when none) and the same for numbers.
    std::string FirstText(const std::string& sql, const std::string& column, const CSqlParams& params);
    double FirstDouble(const std::string& sql, const std::string& column, const CSqlParams& params);
    // The last row's FuncType text of a model (same as the catalogue's model lists use).
    std::string ModelFuncTypeText(const std::string& strModel);

    CModelContext& m_context;
    CTreeDocument* m_pDocument = nullptr;
};

// Binds the process's one engine to a document for the life of the scope (an output run, a load)
// and puts the previous binding back afterwards, so the engine answers for that document also where
// none of its subsystems is current, and every ratio picked in the outdoor dialog stays in force.
class CSelectorDocumentScope {
public:
    CSelectorDocumentScope(CSelectorLogic& selector, CTreeDocument* pDocument)
        : m_selector(selector), m_pPrevious(selector.GetDocument()) {
        selector.SetDocument(pDocument);
    }
    ~CSelectorDocumentScope() { m_selector.SetDocument(m_pPrevious); }
    CSelectorDocumentScope(const CSelectorDocumentScope&) = delete;
    CSelectorDocumentScope& operator=(const CSelectorDocumentScope&) = delete;

    CSelectorLogic& Selector() const { return m_selector; }

private:
    CSelectorLogic& m_selector;
    CTreeDocument* m_pPrevious;
};
