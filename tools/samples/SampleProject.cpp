/*
 * Builds a project document from a JSON sample description by repeating what the program's dialogs
 * and view do when their choices are confirmed. BuildSampleProject clears the document and runs a
 * CSampleBuilder, which binds the document's selector only for its own lifetime. The builder works
 * in a fixed order: it reads the project settings, then handles each subsystem in turn. For a
 * subsystem it fills the outlet tree recursively with Y-branch joints and indoor units, confirms
 * and sizes the outdoor unit, and optionally adds hot water. Electrical phases and remote
 * monitoring come last. A faulty description throws CSampleFault with a place path such as
 * `subsystem "A" > J1 outlet 2`, and BuildSampleProject turns that into its error text and a false
 * result.
 */
#include "SampleProject.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <vector>

#include "app/AppContext.h"
#include "app/Format.h"
#include "catalogue/AccessHelper.h"
#include "diagram/DiagramLayout.h"
#include "editing/AddIDUDlgModel.h"
#include "editing/HydroBoxConfig.h"
#include "electrical/PowerSystem.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceInfo.h"
#include "model/DeviceNode.h"
#include "model/Project.h"
#include "model/SubAirConditionSystem.h"
#include "model/TBoxBitMap.h"
#include "model/VeliskDoc.h"
#include "monitoring/IdusAssignSystem.h"
#include "monitoring/RemoteMonitorSystem.h"
#include "selection/SelectorLogic.h"

using nlohmann::json;

namespace {

// Bitmap id handed to MakeBranch for every Y-branch joint this builder creates.
constexpr int kBranchBitmap = 166;

// A fault in the description; carries the place it was found.
struct CSampleFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The message reads "where: what", for example `subsystem "A": name used twice`.
[[noreturn]] void Fail(const std::string& strWhere, const std::string& strWhat) {
    throw CSampleFault(strWhere + ": " + strWhat);
}

// A missing key or a JSON null gives the default. Any other non-text value throws CSampleFault at
// once, so that message carries only the key and no place path.
std::string Text(const json& j, const char* key, const std::string& strDefault = "") {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return strDefault;
    if (!it->is_string()) throw CSampleFault(std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
}

// Any JSON number is accepted, integers included. Callers that cast the result to int truncate it,
// so 50.9 becomes 50.
double Number(const json& j, const char* key, double dDefault) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return dDefault;
    if (!it->is_number()) throw CSampleFault(std::string("\"") + key + "\" must be a number");
    return it->get<double>();
}

// Chooses from a catalogue list: the wanted entry (which must be offered) or the first one.
std::string Choose(const std::vector<std::string>& offered, const std::string& strWanted, const std::string& strWhere,
                   const char* pszWhat) {
    // With no wanted entry this gives the first offered entry, or "" when nothing is offered;
    // callers must handle that empty result themselves.
    if (strWanted.empty()) return offered.empty() ? "" : offered.front();
    if (std::find(offered.begin(), offered.end(), strWanted) == offered.end())
        Fail(strWhere, std::string(pszWhat) + " \"" + strWanted + "\" is not offered for this option");
    return strWanted;
}

class CSampleBuilder {
public:
    // Binds the selector to this document so that its calls during Run act on it. The destructor
    // unbinds it again, which is why copying is deleted: a copy would unbind it a second time.
    explicit CSampleBuilder(CVeliskDoc& doc)
        : m_doc(doc), m_context(*doc.m_pContext), m_list(*doc.GetSystemList()), m_selector(m_context.Selector()) {
        m_selector.SetDocument(&doc);
    }
    ~CSampleBuilder() { m_selector.SetDocument(nullptr); }
    CSampleBuilder(const CSampleBuilder&) = delete;
    CSampleBuilder& operator=(const CSampleBuilder&) = delete;

    // Settings are read first because AddSubsystem compares each outdoor model with the series set
    // here. Electrical and monitoring run only after every subsystem exists.
    void Run(const json& d) {
        if (!d.is_object()) Fail("description", "must be a JSON object");
        ReadSettings(d);
        auto subsystems = d.find("subsystems");
        if (subsystems == d.end() || !subsystems->is_array() || subsystems->empty())
            Fail("description", "needs a non-empty \"subsystems\" list");
        for (const json& s : *subsystems) AddSubsystem(s);
        ConfigureElectrical();
        ConfigureMonitoring(d.value("remote", json::object()));
        // Leaves the first subsystem of the list selected. The list cannot be empty here, because
        // a non-empty "subsystems" list was required above.
        m_doc.SelectSubsystem(m_list.m_subsystemList.front()->m_strName);
    }

private:
    void ReadSettings(const json& d) {
        CProjectSettings& s = *m_doc.GetSettings();
        const json project = d.value("project", json::object());
        // An absent project name keeps the current one. The other texts, contract and location
        // included, are overwritten with "" when absent.
        s.m_strProjectName = Text(project, "name", s.m_strProjectName);
        s.m_strContractNo = Text(project, "contract");
        s.m_strLocation = Text(project, "location");
        const std::string date = Text(project, "date");
        if (!date.empty()) {
            // Only the shape is checked: ten characters with dashes at positions 4 and 7. ParseInt
            // then reads year, month and day from the three parts, and the time is set to 9:00:00.
            if (date.size() != 10 || date[4] != '-' || date[7] != '-') Fail("project", "date must read YYYY-MM-DD");
            s.m_dtDesign = COleDate::FromParts(ParseInt(date.substr(0, 4)), ParseInt(date.substr(5, 2)),
                                               ParseInt(date.substr(8, 2)), 9, 0, 0);
        }
        // The pointer order must match the key order inside ReadContact: name, title, company,
        // address, phone, fax.
        ReadContact(project.value("customer", json::object()), {&s.m_strCustName, &s.m_strCustTitle, &s.m_strCustCompany,
                                                               &s.m_strCustAddress, &s.m_strCustPhone, &s.m_strCustFax});
        ReadContact(project.value("designer", json::object()), {&s.m_strDesName, &s.m_strDesTitle, &s.m_strDesCompany,
                                                               &s.m_strDesAddress, &s.m_strDesPhone, &s.m_strDesFax});

        const json range = d.value("range", json::object());
        s.m_strSeries = Text(range, "series");
        s.m_strRefrigerant = Text(range, "refrigerant");
        s.m_strClimate = Text(range, "climate", "T1");
        s.m_nFrequency = static_cast<int>(Number(range, "frequency", 50));
        s.m_nSystemType = static_cast<int>(Number(range, "systemType", 1));
        // Checked after reading, so both texts must be given; there is no default for either of
        // them.
        if (s.m_strSeries.empty() || s.m_strRefrigerant.empty()) Fail("range", "needs \"series\" and \"refrigerant\"");

        const json design = d.value("design", json::object());
        s.m_fInCoolDry = static_cast<float>(Number(design, "indoorCoolingDry", s.m_fInCoolDry));
        s.m_fInCoolWet = static_cast<float>(Number(design, "indoorCoolingWet", s.m_fInCoolWet));
        s.m_fOutCoolDry = static_cast<float>(Number(design, "outdoorCoolingDry", s.m_fOutCoolDry));
        s.m_fInHeatDry = static_cast<float>(Number(design, "indoorHeatingDry", s.m_fInHeatDry));
        s.m_fOutHeatDry = static_cast<float>(Number(design, "outdoorHeatingDry", s.m_fOutHeatDry));
        s.m_fOutHeatWet = static_cast<float>(Number(design, "outdoorHeatingWet", s.m_fOutHeatWet));
        // Computed after the overrides above, so the humidities follow the temperatures in the
        // description. The factor 100 turns the selector's result into a percentage, for example
        // 0.47 into 47.
        s.m_fInCoolRH = static_cast<float>(m_selector.GetRelativeHumidity(s.m_fInCoolDry, s.m_fInCoolWet) * 100);
        s.m_fOutHeatRH = static_cast<float>(m_selector.GetRelativeHumidity(s.m_fOutHeatDry, s.m_fOutHeatWet) * 100);
        // Only the exact text "heating" selects the heating basis. Any other text, a misspelling
        // included, counts as cooling.
        s.m_bCoolingLoad = Text(design, "basis", "cooling") == "heating" ? 0 : 1;

        m_list.m_strUnitCode = Text(d, "unitCode", "U1");
        m_list.m_strCodePrefix = Text(d, "systemCodePrefix", "SYS");
    }

    // The six texts of the customer or designer group.
    static void ReadContact(const json& j, std::initializer_list<std::string*> fields) {
        // Each key pairs by position with the pointer at the same place in fields.
        static const char* const kKeys[] = {"name", "title", "company", "address", "phone", "fax"};
        size_t i = 0;
        for (std::string* pField : fields) *pField = Text(j, kKeys[i++]);
    }

    void AddSubsystem(const json& s) {
        const std::string name = Text(s, "name");
        if (name.empty()) Fail("subsystem", "needs a \"name\"");
        // Names must be unique because subsystems are found and selected by name, as in Run's
        // final step.
        if (m_list.FindSubsystem(name)) Fail("subsystem \"" + name + "\"", "name used twice");
        const std::string where = "subsystem \"" + name + "\"";
        CSubAirConditionSystem* pSub = m_list.CreateSubsystem(name);  // also makes it current
        // The later selector calls without a subsystem argument, in ConfirmOutdoor, run while this
        // subsystem is the current one.
        CDeviceNode& root = *pSub->m_pRoot;

        const std::string model = Text(s, "outdoor");
        // An empty model skips the lookup, so the failure message then quotes an empty name.
        const CDeviceODUInfo* pRecord = model.empty() ? nullptr : m_list.GetODURecord(model);
        if (!pRecord) Fail(where, "unknown outdoor model \"" + model + "\"");
        if (pRecord->m_strSeriesName != m_doc.GetSettings()->m_strSeries)
            Fail(where, "outdoor model \"" + model + "\" is not of the project's series");
        // Every component module listed in the outdoor record must itself be a known outdoor
        // record.
        for (const std::string& module : pRecord->m_componentList)
            if (!m_list.GetODURecord(module)) Fail(where, "unknown module \"" + module + "\"");

        auto tree = s.find("tree");
        if (tree == s.end() || !tree->is_object()) Fail(where, "needs a \"tree\" for the first outlet");
        // The description's tree fills the first outlet of the new root. It is built before
        // ConfirmOutdoor because the capacity and ratio checks read the indoor units below the
        // root.
        BuildNode(*root.m_childList.front(), *tree, where);
        ConfirmOutdoor(*pSub, model, *pRecord, where);
        // Hot water is optional and comes after ConfirmOutdoor, which clears the control flag that
        // ConfigureHotWater then sets.
        if (auto hot = s.find("hotWater"); hot != s.end()) ConfigureHotWater(root, model, *hot, where);
    }

    // The pipe from the parent: [length in m, elbows].
    void SetPipe(CDeviceNode& node, const json& n, const std::string& where) {
        auto pipe = n.find("pipe");
        if (pipe == n.end() || !pipe->is_array() || pipe->size() != 2 || !(*pipe)[0].is_number() ||
            !(*pipe)[1].is_number_integer())
            Fail(where, "\"pipe\" must be [length in m, elbows]");
        // For example, [12.5, 3] gives 12.5 m with 3 elbows. The array [0, 1] fails the length
        // test, [5, -1] fails the elbow test, and [5, 1.5] is refused because the elbow count must
        // be an integer.
        node.m_pPipe->m_dLength = (*pipe)[0].get<double>();
        node.m_pPipe->m_nElbows = (*pipe)[1].get<int>();
        if (node.m_pPipe->m_dLength <= 0 || node.m_pPipe->m_nElbows < 0)
            Fail(where, "a pipe needs a length above 0 and no negative elbow count");
    }

    // Fills an empty outlet: a Y-branch joint with its two outlets, an indoor unit, or nothing.
    void BuildNode(CDeviceNode& outlet, const json& n, const std::string& where) {
        // An outlet marked "empty" is left untouched and needs no pipe.
        if (n.value("empty", false)) return;
        SetPipe(outlet, n, where);
        // "branch" is tested before "unit", so a node that has both becomes a joint.
        if (auto branch = n.find("branch"); branch != n.end()) {
            if (!branch->is_array() || branch->size() != 2) Fail(where, "\"branch\" must list its two outlets");
            outlet.MakeBranch(NODE_BRANCH2, kBranchBitmap, Text(n, "name"));
            // The joint's model is only this placeholder until SizeSubsystem in ConfirmOutdoor
            // sizes it.
            outlet.SetModel(m_context.Text(123) + "*");  // a new joint's placeholder until the sizing
            outlet.m_bReselect = 0;
            RestackBranches(&outlet);
            // Indexes the two outlets that MakeBranch has just created under the joint.
            for (size_t i = 0; i < 2; ++i)
                BuildNode(*outlet.m_childList[i], (*branch)[i], where + " > " + outlet.m_strName + StrFormat(" outlet %d", static_cast<int>(i) + 1));
            return;
        }
        if (n.contains("unit")) {
            PlaceIndoor(outlet, n, where);
            return;
        }
        Fail(where, "a node is \"branch\", \"unit\" or \"empty\"");
    }

    // What the indoor-unit dialog and the add command do on OK.
    void PlaceIndoor(CDeviceNode& unit, const json& n, const std::string& whereParent) {
        const std::string model = Text(n, "unit");
        const std::string strName = Text(n, "name");
        const std::string where = whereParent + " > " + (strName.empty() ? model : strName);
        const CDeviceIDUInfo* pRecord = m_list.GetIDURecord(model);
        // An indoor model the catalogue lacks still gets a record of defaults, without a name.
        if (!pRecord || pRecord->m_strName.empty()) Fail(where, "unknown indoor model \"" + model + "\"");
        // The type defaults to the record's series name. It must match a palette kind, whose
        // bitmap the unit then takes.
        const std::string type = Text(n, "type", pRecord->m_strSeriesName);
        const CIduSubKind* kind = FindIduSubKindByType(type);
        if (!kind) Fail(where, "indoor type \"" + type + "\" has no palette picture");
        const bool bHeatRecovery = m_doc.IsHeatRecovery();

        CIduLoadInput input;
        input.m_strType = type;
        input.m_strRoom = Text(n, "room");
        input.m_dHeight = Number(n, "height", 0);
        // "area" wins over "load" when both are given. Mode 0 derives the load from the room type
        // and area; mode 1 takes the load as given.
        if (n.contains("area")) {
            input.m_nSelectMode = 0;
            input.m_dValue = Number(n, "area", 0);
            // A room type whose load is not positive is treated as unknown.
            if (m_selector.GetRoomLoad(true, 1.0, input.m_strRoom) <= 0) Fail(where, "unknown room type \"" + input.m_strRoom + "\"");
        } else if (n.contains("load")) {
            input.m_nSelectMode = 1;
            input.m_dValue = Number(n, "load", 0);
        } else {
            Fail(where, "needs an \"area\" (with a \"room\") or a \"load\"");
        }
        // In heat-recovery projects every indoor unit needs its switch-box pipe. A non-numeric
        // entry throws a JSON exception, reported with the prefix "description:".
        if (bHeatRecovery) {
            auto box = n.find("boxPipe");
            if (box == n.end() || !box->is_array() || box->size() != 2) Fail(where, "needs \"boxPipe\": [length in m, elbows]");
            input.m_dChsLength = (*box)[0].get<double>();
            unit.m_dChsLength = input.m_dChsLength;
            unit.m_nChsElbows = (*box)[1].get<int>();
        }

        double dCalculated = 0;
        // Both paths write the load, corrected for pipe run and height, into dCalculated, and both
        // return false when the pipes exceed their limits.
        const bool bOk = input.m_nSelectMode == 0 ? m_selector.CalAndSetLoad(&unit, input, false, dCalculated)
                                                  : m_selector.CalIDUCapability(&unit, input, false, dCalculated);
        if (!bOk) Fail(where, "the pipe run or the switch-box pipe is over the limits");
        if (dCalculated <= 0) Fail(where, "the load cannot be corrected for this pipe run and height");
        const bool bCooling = m_doc.GetSettings()->IsCoolingLoad();
        const double dCapacity = bCooling ? pRecord->m_dCoolCap : pRecord->m_dHeatCap;
        // The 1e-9 tolerance lets an exact match pass, for example 5.60 kW against 5.60 kW.
        // "NewWind" units skip the capacity check.
        if (type != "NewWind" && dCapacity + 1e-9 < dCalculated)
            Fail(where, StrFormat("model too small: %.2f kW for a calculated load of %.2f kW", dCapacity, dCalculated));

        unit.m_strType = type;
        unit.m_nBitmapId = kind->m_nBitmapId;
        unit.SetModel(model);
        unit.m_dHeightDiff = input.m_dHeight;
        unit.m_nSelectMode = input.m_nSelectMode;
        unit.m_strRoom = input.m_strRoom;
        if (input.m_nSelectMode == 0) unit.m_dArea = input.m_dValue;
        // Area mode stores the calculated load. Load mode stores the value given in the
        // description.
        unit.m_dLoad = input.m_nSelectMode == 0 ? dCalculated : input.m_dValue;
        CAddIDUDlgModel::SetFeedingPipeSizes(unit, *pRecord, bHeatRecovery);
        CDeviceNode& root = *unit.GetRoot();
        unit.SetSystemCode(root.GetSystemCode());
        unit.SetUnitCode(root.GetUnitCode());
        unit.MakeIDU(strName, 0);
        // Computed after the feeding pipe sizes and codes are set on the unit.
        unit.m_dEquivLength = CSelectorLogic::GetEquivalentLengths(&unit, false, nullptr).m_dEquivalent;
        unit.m_bReselect = 0;
        m_selector.StoreIndoorPerformance(model);
        if (bHeatRecovery) {
            const std::string box = CSelectorLogic::GetSwitchBoxModel(m_selector.GetSwitchBoxCapacity(&unit));
            // An empty model name means no switch box covers the capacity.
            if (box.empty()) Fail(where, "no switch box fits this model");
            unit.AddSwitchBox(box);
        }
    }

    // What the outdoor-unit dialog and the view do on OK: checks, model, main pipe, performance, sizing.
    void ConfirmOutdoor(CSubAirConditionSystem& sub, const std::string& model, const CDeviceODUInfo& record,
                        const std::string& where) {
        CDeviceNode& root = *sub.m_pRoot;
        std::vector<std::string> names;
        // Collects the names of units below the root that still lack a model.
        for (const auto& pChild : root.m_childList) CSelectorLogic::ListUnitsWithoutModel(pChild.get(), names);
        if (!names.empty()) Fail(where, "units without model below the outdoor unit");

        const bool bCooling = m_doc.GetSettings()->IsCoolingLoad();
        const double dConnected = m_selector.GetTotalIndoorCapacity();
        const double dCapacity = bCooling ? record.m_dCoolCap : record.m_dHeatCap;
        // For example, 14.0 kW connected to an 11.2 kW unit gives 1.25. That passes with the upper
        // limit 1.35 but fails when the subsystem has fresh air and the limit is 1.0. A capacity
        // of 0 gives the ratio 0, which always fails.
        const double dUpper = m_selector.SubsystemHasFreshAir() ? 1.0 : 1.35;
        const double dRatio = dCapacity > 0 ? dConnected / dCapacity : 0;
        if (dRatio < 0.5 || dRatio > dUpper)
            Fail(where, StrFormat("capacity ratio %.2f outside 0.50 to %.2f", dRatio, dUpper));
        if (m_doc.GetSettings()->m_strSeries == "Venos" &&
            !m_selector.CheckVenosRange(model, dConnected, root.CountIDUs()))
            Fail(where, "connected capacity outside the hot-water outdoor unit's range");
        // A true result means failure. names is empty at this point and is passed in again.
        if (m_selector.CheckBranchRatio(bCooling, names)) Fail(where, "branch joints fail the distribution ratio");

        root.SetModel(model);
        root.SetDiameters(record.m_dGasPipeDia, record.m_dLiPipeDia);
        if (m_doc.IsHeatRecovery()) root.SetDia3(record.m_dHPGasPipeDia);
        root.m_strType = m_doc.GetSettings()->m_strSeries;
        root.m_dLoad = dConnected;
        root.m_bReselect = 0;
        sub.m_nFuncType = record.m_nFuncType;
        m_selector.StoreOutdoorPerformance(model);
        // Cleared for every subsystem; ConfigureHotWater sets it again only for subsystems with
        // hot water.
        root.m_pControlInfo->m_bFlag = false;
        m_selector.SizeSubsystem(&sub);

        CViolationMap violations;
        // Each violation is listed with its two values, read as limit and actual.
        if (m_selector.CheckSubsystem(&sub, violations) != 0 || !m_selector.CheckIduCount(&sub, violations)) {
            std::string list;
            for (const auto& [unit, values] : violations)
                list += " " + unit + StrFormat(" (limit %.2f, actual %.2f)", values.at(0), values.at(1));
            Fail(where, "fails the system check:" + list);
        }
        // Subsystems with adapter boards get the default board assignment.
        if (sub.HasAdapterBoards()) sub.m_mapBoardAssign = CIdusAssignSystem::DefaultAssignment(sub);
    }

    // What the hot-water dialog and the view do on OK for one function option.
    void ConfigureHotWater(CDeviceNode& root, const std::string& model, const json& h, const std::string& whereSub) {
        const std::string where = whereSub + " > hot water";
        CDeviceNode* pGenerator = FindHotWaterGenerator(root);
        if (!pGenerator) Fail(where, "only the hot-water series has a hydro box");
        // The default is option 1, and 2.7 truncates to 2. Option 5 takes no tank.
        const int nOption = static_cast<int>(Number(h, "option", 1));
        if (nOption < 1 || nOption > 5) Fail(where, "\"option\" runs from 1 to 5");

        const CHotWaterOffer offer = ReadHotWaterOffer(m_context.Access(), model, nOption);
        const std::string generator = Choose(offer.m_generators, Text(h, "generator"), where, "generator");
        // An unwanted or empty choice takes the first entry offered. A wanted entry that is not
        // offered fails.
        const std::string tank = nOption == 5 ? "" : Choose(offer.m_tanks, Text(h, "tank"), where, "tank");
        // Empty only when the offer lists no generator and none was asked for.
        if (generator.empty()) Fail(where, "no generator is offered for this option");
        ApplyHotWaterChoice(*pGenerator, nOption, generator, tank, offer, m_doc.IsChinese());
        root.m_pControlInfo->m_bFlag = true;
    }

    // Single-phase units of subsystems with three-phase units go round the three conductors.
    void ConfigureElectrical() {
        CPowerSystem& power = *m_doc.GetProject()->m_pPowerSystem;
        // Rebuilt first so that the phase map holds every unit of the subsystems just built.
        power.Rebuild();
        for (auto& pEntry : power.m_settingsList) {
            if (!pEntry->HasThreePhase()) continue;
            int k = 0;
            // Units are assigned in the map's order. Four units get L1, L2, L3, L1.
            for (auto& [unit, phase] : pEntry->m_mapPhase) phase = StrFormat("L%d", k++ % 3 + 1);
        }
        m_doc.m_bElectricConfigured = 1;
    }

    // Remote monitoring is either not required, or configured and confirmed. A confirmed configuration
    // is not kept in the project file, so a project that requires it must be confirmed again after loading.
    void ConfigureMonitoring(const json& r) {
        // Monitoring is required unless the description sets "required" to false.
        if (!r.value("required", true)) {
            m_doc.m_bRemoteRequired = 0;
            return;
        }
        CRemoteMonitorSystem& remote = *m_doc.GetProject()->m_pRemoteMonitor;
        remote.PrepareRows();
        static const std::map<std::string, ERemoteOption> kOptions = {
            {"monitor", REMOTE_MONITOR_SYSTEM}, {"central", REMOTE_CENTRAL}, {"smartZone", REMOTE_SMART_ZONE},
            {"regional", REMOTE_REGIONAL_MANAGEMENT}, {"regionalWired", REMOTE_REGIONAL_WIRED}};
        // -1 clears every option. Each chosen option then stores its own enum value at its own
        // index, and a repeated option changes nothing.
        remote.m_settings.m_nOptions.fill(-1);
        for (const json& option : r.value("options", json::array({"central"}))) {
            // A non-string entry is treated like an unknown name, and the message shows the entry
            // as JSON.
            auto it = option.is_string() ? kOptions.find(option.get<std::string>()) : kOptions.end();
            if (it == kOptions.end()) Fail("remote", "unknown option " + option.dump());
            remote.m_settings.m_nOptions[it->second] = it->second;
        }
        // The distance defaults to 100.
        remote.m_settings.m_fDistance = static_cast<float>(Number(r, "distance", 100));
        remote.ConfirmBoards();
        m_doc.m_bRemoteConfigured = 1;
        m_doc.m_bRemoteRequired = 1;
    }

    CVeliskDoc& m_doc;
    CAppContext& m_context;
    CAirConditionSystem& m_list;
    CSelectorLogic& m_selector;
};

}  // namespace

// Clears the document first, so a failed build leaves partial contents behind. Only sample faults
// and JSON exceptions are turned into an error text and false; any other exception reaches the
// caller.
bool BuildSampleProject(CVeliskDoc& doc, const json& description, std::string& strError) {
    doc.DeleteContents();
    try {
        CSampleBuilder(doc).Run(description);
    } catch (const CSampleFault& e) {
        strError = e.what();
        return false;
    } catch (const json::exception& e) {
        strError = std::string("description: ") + e.what();
        return false;
    }
    return true;
}
