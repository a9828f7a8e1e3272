#pragma once
// Draws every subsystem of a project in the CAD program: lays the tree out, then writes the
// script that inserts the unit blocks and draws pipes, wiring, labels, tables, title and footer.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cad/CadParts.h"
#include "cad/ScrMan.h"

class CEngineContext;
class CProject;
class CProjectSettings;
class CAirConditionSystem;
class CSubAirConditionSystem;
class CDeviceNode;
class CDeviceODUInfo;
class CDeviceIDUInfo;
class CPowerSupplyReportHelper;

// Where the drawing put the units of one subsystem.
struct CCadLayout {
    int m_nLeft = 80, m_nTop = -60, m_nRight = 80, m_nBottom = 50;  // the laid-out extent
    std::vector<CDeviceNode*> m_listCadIDUs;                         // indoor units in drawing order
    int m_nCadIDUCount = 0;
    int m_nDepth = 0;
    double m_dWidth = 0;
    double m_dHeight = 0;
    std::map<const CDeviceNode*, CCadPoint> m_positions;  // insertion point of each drawn node

    bool IsPlaced(const CDeviceNode* pNode) const;
    CCadPoint PositionOf(const CDeviceNode* pNode) const;
};

class CCadExporter {
public:
    CCadExporter(CEngineContext& context, std::string strCadPath);
    ~CCadExporter();
    CCadExporter(const CCadExporter&) = delete;
    CCadExporter& operator=(const CCadExporter&) = delete;

    void SetFooterTexts(const std::string& s1, const std::string& s2, const std::string& s3, const std::string& s4);
    // Writes work/temp.scr and starts the CAD program with it.
    void Export(CProject& project);
    // Writes the script only (the command line and the tests); false when it could not be written.
    bool WriteScript(CProject& project, const std::string& strScriptPath);
    // Sends the drawing calls of every subsystem to the sink, one drawing per subsystem.
    void Draw(CProject& project, CDrawingSink& sink);

    // Layout of each subsystem of the last export, in list order.
    const std::vector<CCadLayout>& Layouts() const { return m_layouts; }
    const std::string& BlockFolder() const { return m_strBlockFolder; }

private:
    void LayoutSubsystem(CSubAirConditionSystem& subsystem);
    int Place(CDeviceNode& node, double x0, double y0);
    void DrawSubsystem(CSubAirConditionSystem& subsystem);
    void DrawNode(CDeviceNode& node, int nLevel, double a = 0, double b = 0);
    void DrawJointOrOutdoor(CDeviceNode& node, int nLevel);
    void DrawIndoorBlock(CDeviceNode& unit, double x, double y);
    void DrawTitle(double x, double y, const std::string& strTitle);
    void DrawFoot(double x, double y);
    CCadBlockRef LoadBlock(int nKind, const std::string& strFile, double x, double y);
    double LevelY(int nLevel) const;

    // Outdoor unit, module row, power and control wiring.
    void DrawOutdoorUnit(CDeviceNode& root, double x, double y, CCadBlockRef& blockRef);
    void DrawModuleFrame(const std::string& strModel);
    void DrawPowerChain(const CDeviceODUInfo* pCombination);
    void DrawElectrical(CSubAirConditionSystem& subsystem);
    CCadPoint DrawControlChain(const std::vector<CDeviceNode*>& units, int nOffset);
    void DrawControlRoute(CCadPoint a, double yRoute, CCadPoint b, int nOffset);
    void DrawSingleBoardWiring(CSubAirConditionSystem& subsystem);
    void DrawBoardWiring(CSubAirConditionSystem& subsystem);
    CCadBlockRef IndoorBlockAt(const CDeviceNode* pUnit);

    CEngineContext& m_context;
    int m_bChinese = 0;
    std::string m_strBlockFolder;
    std::string m_strCadPath;
    std::string m_strWorkFolder;
    std::string m_strSpare;
    std::array<std::string, 4> m_footerTexts;
    CPipeSpecList m_pipeSpecs;
    CProject* m_pProject = nullptr;
    CProjectSettings* m_pSettings = nullptr;
    CAirConditionSystem* m_pSystemList = nullptr;
    std::unique_ptr<CPowerSupplyReportHelper> m_pPower;
    double IDU_WIDTH = 15;
    double IDU_HEIGHT = 12;
    double ITEM_SPACE = 8;

    CScrMan m_scr;
    CDrawingSink* m_pOut = nullptr;  // where the drawing calls of the running export go
    std::vector<CCadLayout> m_layouts;
    CCadLayout* m_pLayout = nullptr;  // the subsystem being drawn
    std::map<std::string, std::array<CCadPoint, CCadBlockRef::kPointCount>> m_blockPoints;  // by file name

    CCadPoint m_firstModule;
    CCadPoint m_lastModule;
    std::map<std::string, CCadPoint> m_unitPositions;  // outdoor unit or module name → position
    std::vector<CCadPoint> m_controlPoints;
    std::vector<CCadPoint> m_refrigerantPoints;
    std::vector<CCadPoint> m_powerPoints;
    CDeviceNode* m_pOutdoorRoot = nullptr;
};
