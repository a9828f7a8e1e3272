/*
 * Builds a project document from a JSON design description by replaying what the dialogs do on OK.
 * CDesignBuilder reads the project settings and creates each subsystem. It fills the pipe tree
 * with joints, headers and indoor units, chooses or recommends models and confirms the outdoor
 * unit. It then sets electrical phases and remote monitoring, and applies recorded "stored" values
 * last. Every refused member throws CDesignFault with a JSON path, which RunBuild turns into error
 * text. Engine messages raised during the build are recorded instead of shown and become a fault.
 * With "select": false the description is treated as recorded, and the selection and its checks
 * are skipped.
 */
#include "design/DesignBuilder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <vector>

#include "base/Format.h"
#include "catalogue/AccessHelper.h"
#include "catalogue/DatabaseManager.h"
#include "catalogue/DeviceInfo.h"
#include "catalogue/RoomTypes.h"
#include "design/DesignFault.h"
#include "design/DesignValues.h"
#include "diagram/DiagramLayout.h"
#include "dialogs/AddIDUDlgModel.h"
#include "dialogs/HydroBoxConfig.h"
#include "dialogs/OtherModelSelDlgModel.h"
#include "document/Project.h"
#include "document/VeliskDoc.h"
#include "electrical/PowerSystem.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "model/TBoxBitMap.h"
#include "monitoring/IdusAssignSystem.h"
#include "monitoring/RemoteMonitorSystem.h"
#include "selection/EngineContext.h"
#include "selection/SelectorLogic.h"

using json = nlohmann::ordered_json;

namespace {

constexpr int kMaxDepth = 64;

// Every reader below reports a refusal by throwing from here. None returns an error value, so a
// fault ends the whole build.
[[noreturn]] void Fail(const std::string& strWhere, const std::string& strWhat) { throw CDesignFault(strWhere, strWhat); }

// Refuses members the format does not know: a misspelt member would otherwise be ignored quietly.
void AllowMembers(const json& j, const std::string& strPath, std::initializer_list<const char*> allowed) {
    // A non-object fails before the member scan, so callers need not check the type first.
    if (!j.is_object()) Fail(strPath, "must be an object");
    for (const auto& [key, value] : j.items())
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) Fail(MemberPath(strPath, key), "unknown member");
}

// A member given as null counts as absent, so null always takes the reader's default.
const json* Member(const json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() || it->is_null() ? nullptr : &*it;
}

// An absent or null member gives strDefault. A present text must also pass DesignTextFault, and
// its message becomes the fault.
std::string Text(const json& j, const char* key, const std::string& strPath, const std::string& strDefault = "") {
    const json* p = Member(j, key);
    if (!p) return strDefault;
    if (!p->is_string()) Fail(MemberPath(strPath, key), "must be a text");
    if (std::string fault = DesignTextFault(p->get_ref<const std::string&>()); !fault.empty()) Fail(MemberPath(strPath, key), fault);
    return p->get<std::string>();
}

// Refuses an empty text as well as a missing member. A null member counts as missing.
std::string RequiredText(const json& j, const char* key, const std::string& strPath) {
    if (!Member(j, key)) Fail(MemberPath(strPath, key), "missing member");
    const std::string text = Text(j, key, strPath);
    if (text.empty()) Fail(MemberPath(strPath, key), "must not be empty");
    return text;
}

// Integer and fractional JSON numbers both pass is_number. IsDesignNumber then decides whether the
// value is in range.
double Number(const json& j, const char* key, const std::string& strPath, double dDefault) {
    const json* p = Member(j, key);
    if (!p) return dDefault;
    if (!p->is_number()) Fail(MemberPath(strPath, key), "must be a number");
    if (!IsDesignNumber(p->get<double>())) Fail(MemberPath(strPath, key), "is out of range");
    return p->get<double>();
}

// Accepts only integer JSON numbers from -1000000 to 1000000. For example, 3.0 is refused because
// it parses as a float, and 2000000 is refused as out of range. Unsigned values are checked on
// their own, because one above the long long range would read as negative through get<long long>.
int Integer(const json& j, const char* key, const std::string& strPath, int nDefault) {
    const json* p = Member(j, key);
    if (!p) return nDefault;
    if (!p->is_number_integer() || p->get<long long>() < -1000000 || p->get<long long>() > 1000000 ||
        (p->is_number_unsigned() && p->get<unsigned long long>() > 1000000))
        Fail(MemberPath(strPath, key), "must be a whole number");
    return p->get<int>();
}

bool Flag(const json& j, const char* key, const std::string& strPath, bool bDefault) {
    const json* p = Member(j, key);
    if (!p) return bDefault;
    if (!p->is_boolean()) Fail(MemberPath(strPath, key), "must be true or false");
    return p->get<bool>();
}

// An absent or null member returns one shared empty object. AllowMembers and the readers then work
// on it without a check, so every member takes its default.
const json& Object(const json& j, const char* key, const std::string& strPath) {
    static const json empty = json::object();
    const json* p = Member(j, key);
    if (!p) return empty;
    if (!p->is_object()) Fail(MemberPath(strPath, key), "must be an object");
    return *p;
}

// [length in m, elbows]: a pipe run.
std::pair<double, int> PipeRun(const json& j, const char* key, const std::string& strPath) {
    // The run is required. For example, [12.5, 3] gives 12.5 m with 3 elbows, while [12.5, 3.5] is
    // refused because the elbow count must be an integer.
    const json* p = Member(j, key);
    const std::string path = MemberPath(strPath, key);
    if (!p) Fail(path, "missing member");
    if (!p->is_array() || p->size() != 2 || !(*p)[0].is_number() || !(*p)[1].is_number_integer())
        Fail(path, "must be [length in m, elbows]");
    const double dLength = (*p)[0].get<double>();
    const long long nElbows = (*p)[1].get<long long>();
    if (!IsDesignPipeRun(dLength, nElbows)) Fail(path, "needs a length above 0 and no negative elbow count");
    return {dLength, static_cast<int>(nElbows)};
}

// Chooses from a catalogue list: the wanted entry (which must be offered) or the first one.
std::string Choose(const std::vector<std::string>& offered, const std::string& strWanted, const std::string& strWhere,
                   const char* pszWhat) {
    // With no wanted entry, the first offered one is taken, or "" when nothing is offered; the
    // caller decides what an empty choice means. A wanted entry must appear in the list exactly.
    if (strWanted.empty()) return offered.empty() ? "" : offered.front();
    if (std::find(offered.begin(), offered.end(), strWanted) == offered.end())
        Fail(strWhere, std::string(pszWhat) + " \"" + strWanted + "\" is not offered for this option");
    return strWanted;
}

// Lives for one build on one document. The constructor binds the selector to the document and
// replaces the context's message service with a recorder. The destructor puts the previous service
// back.
class CDesignBuilder {
public:
    CDesignBuilder(CVeliskDoc& doc, const CBuildOptions& options)
        : m_doc(doc), m_options(options), m_context(*doc.Engine()), m_list(*doc.GetSystemList()), m_scope(m_context.Selector(), &doc),
          m_selector(m_context.Selector()), m_pPreviousMessages(&m_context.Messages()) {
        // From here on, any message a step raises through the engine is recorded in m_messages,
        // and CheckMessages turns it into a fault.
        m_context.SetMessageService(&m_messages);
    }
    // Never restores a pointer to this builder's own recorder, which is destroyed with the
    // builder.
    ~CDesignBuilder() { m_context.SetMessageService(m_pPreviousMessages == &m_messages ? nullptr : m_pPreviousMessages); }
    CDesignBuilder(const CDesignBuilder&) = delete;
    CDesignBuilder& operator=(const CDesignBuilder&) = delete;

    // The root object may hold only the listed members. "subsystems" must be a non-empty list.
    void Run(const json& d) {
        const std::string root = "$";
        AllowMembers(d, root, {"$schema", "language", "project", "range", "design", "unitCode", "systemCodePrefix", "remote",
                               "subsystems", "select", "stored"});
        // Read before the settings, because "select" decides which range members are required.
        m_bSelect = Flag(d, "select", root, true);
        ReadSettings(d);
        const json* subsystems = Member(d, "subsystems");
        const std::string path = MemberPath(root, "subsystems");
        if (!subsystems) Fail(path, "missing member");
        if (!subsystems->is_array() || subsystems->empty()) Fail(path, "must be a list of at least one subsystem");
        // Subsystems are created and filled one after another in list order. Each is fully
        // confirmed before the next begins.
        for (size_t i = 0; i < subsystems->size(); ++i) AddSubsystem((*subsystems)[i], IndexPath(path, i));
        ConfigureElectrical();
        ConfigureMonitoring(Object(d, "remote", root), MemberPath(root, "remote"));
        // Fails on the first message that any step so far (subsystems, electrical, monitoring)
        // made the engine raise.
        CheckMessages(MemberPath(root, "remote"));
        // After all subsystems exist, the first one is made current.
        m_doc.SelectSubsystem(m_list.m_subsystemList.front()->m_strName);
        // Recorded values last, over everything the design gave.
        for (size_t i = 0; i < subsystems->size(); ++i) {
            const json& s = (*subsystems)[i];
            // Relies on the list holding the description's subsystems at the same positions. A
            // "stored" that is present but not an object is refused here; FillSubsystem skipped it
            // silently.
            if (const json* stored = Member(s, "stored"); stored && stored->is_object()) {
                json values = *stored;
                values.erase("root");  // put on the outdoor unit with its subsystem
                ApplySubsystemValues(m_doc, *m_list.m_subsystemList[i], values, MemberPath(IndexPath(path, i), "stored"));
            } else if (stored) {
                Fail(MemberPath(IndexPath(path, i), "stored"), "must be an object");
            }
        }
        // The project's recorded values go on after every subsystem's values.
        if (const json* stored = Member(d, "stored")) ApplyProjectValues(m_doc, *stored, MemberPath(root, "stored"));
        // Module orders given as values get their pipes and kits, as a loaded project does.
        if (m_bModulesGiven) m_selector.UpdateAllModuleConnections();
    }

private:
    // Only the first recorded message is reported. A text id of 0 or more is looked up in the
    // current language; otherwise the message's own text is used.
    void CheckMessages(const std::string& strWhere) {
        if (m_messages.m_messages.empty()) return;
        const CMessage& m = m_messages.m_messages.front();
        Fail(strWhere, "the engine refused a step: " + (m.m_nTextId >= 0 ? m_context.Text(m.m_nTextId) : m.m_strText));
    }

    // For members left out, the project name and the design temperatures keep the settings'
    // current values. Contract, location and the contact texts are set to empty.
    void ReadSettings(const json& d) {
        CProjectSettings& s = *m_doc.GetSettings();
        const std::string root = "$";
        const std::string projectPath = MemberPath(root, "project");
        const json& project = Object(d, "project", root);
        AllowMembers(project, projectPath, {"name", "contract", "date", "location", "customer", "designer"});
        s.m_strProjectName = Text(project, "name", projectPath, s.m_strProjectName);
        s.m_strContractNo = Text(project, "contract", projectPath);
        s.m_strLocation = Text(project, "location", projectPath);
        const std::string date = Text(project, "date", projectPath);
        // An absent or empty date leaves m_dtDesign as it was.
        if (!date.empty() && !ParseDesignDate(date, s.m_dtDesign)) Fail(MemberPath(projectPath, "date"), "must read YYYY-MM-DD");
        ReadContact(project, "customer", projectPath, {&s.m_strCustName, &s.m_strCustTitle, &s.m_strCustCompany,
                                                       &s.m_strCustAddress, &s.m_strCustPhone, &s.m_strCustFax});
        ReadContact(project, "designer", projectPath, {&s.m_strDesName, &s.m_strDesTitle, &s.m_strDesCompany,
                                                       &s.m_strDesAddress, &s.m_strDesPhone, &s.m_strDesFax});

        const std::string rangePath = MemberPath(root, "range");
        // "range" must be present even when not selecting, although its series and refrigerant may
        // then be missing.
        if (!Member(d, "range")) Fail(rangePath, "missing member");
        const json& range = Object(d, "range", root);
        AllowMembers(range, rangePath, {"series", "refrigerant", "climate", "frequency", "systemType"});
        // A recorded project may be one whose range was never chosen.
        s.m_strSeries = m_bSelect ? RequiredText(range, "series", rangePath) : Text(range, "series", rangePath);
        s.m_strRefrigerant = m_bSelect ? RequiredText(range, "refrigerant", rangePath) : Text(range, "refrigerant", rangePath);
        s.m_strClimate = Text(range, "climate", rangePath, "T1");
        s.m_nFrequency = Integer(range, "frequency", rangePath, 50);
        s.m_nSystemType = Integer(range, "systemType", rangePath, 1);
        // The 1 to 3 range is checked only when selecting. A recorded value is taken as given.
        if (m_bSelect && (s.m_nSystemType < 1 || s.m_nSystemType > 3)) Fail(MemberPath(rangePath, "systemType"), "runs from 1 to 3");
        // The format's 2 is the settings' cooling only, which the wizard records as 0.
        if (s.m_nSystemType == kDesignCoolingOnly) s.m_nSystemType = 0;

        const std::string designPath = MemberPath(root, "design");
        const json& design = Object(d, "design", root);
        AllowMembers(design, designPath, {"indoorCoolingDry", "indoorCoolingWet", "outdoorCoolingDry", "indoorHeatingDry",
                                          "outdoorHeatingDry", "outdoorHeatingWet", "basis"});
        s.m_fInCoolDry = static_cast<float>(Number(design, "indoorCoolingDry", designPath, s.m_fInCoolDry));
        s.m_fInCoolWet = static_cast<float>(Number(design, "indoorCoolingWet", designPath, s.m_fInCoolWet));
        s.m_fOutCoolDry = static_cast<float>(Number(design, "outdoorCoolingDry", designPath, s.m_fOutCoolDry));
        s.m_fInHeatDry = static_cast<float>(Number(design, "indoorHeatingDry", designPath, s.m_fInHeatDry));
        s.m_fOutHeatDry = static_cast<float>(Number(design, "outdoorHeatingDry", designPath, s.m_fOutHeatDry));
        s.m_fOutHeatWet = static_cast<float>(Number(design, "outdoorHeatingWet", designPath, s.m_fOutHeatWet));
        // The relative humidities are derived from the dry and wet bulbs, never read from the
        // description. The engine returns a fraction, which is stored as a percentage.
        s.m_fInCoolRH = static_cast<float>(m_selector.GetRelativeHumidity(s.m_fInCoolDry, s.m_fInCoolWet) * 100);
        s.m_fOutHeatRH = static_cast<float>(m_selector.GetRelativeHumidity(s.m_fOutHeatDry, s.m_fOutHeatWet) * 100);
        const std::string basis = Text(design, "basis", designPath, "cooling");
        if (basis != "cooling" && basis != "heating") Fail(MemberPath(designPath, "basis"), "must be \"cooling\" or \"heating\"");
        // Only "cooling" or "heating" get this far. Cooling is stored as 1.
        s.m_bCoolingLoad = basis == "heating" ? 0 : 1;

        // When left out, the codes default to "U1" and "SYS".
        m_list.m_strUnitCode = Text(d, "unitCode", root, "U1");
        m_list.m_strCodePrefix = Text(d, "systemCodePrefix", root, "SYS");
    }

    // The six texts of the customer or designer group.
    static void ReadContact(const json& project, const char* key, const std::string& strPath, std::initializer_list<std::string*> fields) {
        // The fields must come in the same order as kKeys (name, title, company, address, phone,
        // fax). Each member left out sets its field to empty.
        static const char* const kKeys[] = {"name", "title", "company", "address", "phone", "fax"};
        const std::string path = MemberPath(strPath, key);
        const json& j = Object(project, key, strPath);
        AllowMembers(j, path, {"name", "title", "company", "address", "phone", "fax"});
        size_t i = 0;
        for (std::string* pField : fields) *pField = Text(j, kKeys[i++], path);
    }

    // A name already used by another subsystem is refused before anything is created.
    void AddSubsystem(const json& s, const std::string& where) {
        AllowMembers(s, where, {"name", "outdoor", "tree", "hotWater", "stored"});
        const std::string name = RequiredText(s, "name", where);
        if (m_list.FindSubsystem(name)) Fail(MemberPath(where, "name"), "the name \"" + name + "\" is used twice");
        FillSubsystem(*m_list.CreateSubsystem(name), s, where);  // creating also makes it current
    }

public:
    // The subsystem's outdoor unit, tree and hot water, as described.
    void FillSubsystem(CSubAirConditionSystem& sub, const json& s, const std::string& where) {
        // Checks the members again because BuildDesignSubsystem calls this method directly,
        // without going through AddSubsystem.
        AllowMembers(s, where, {"name", "outdoor", "tree", "hotWater", "stored"});
        CSubAirConditionSystem* pSub = &sub;
        CDeviceNode& root = *pSub->m_pRoot;

        // A model is recommended only when selecting with the option on and no outdoor model
        // given. Otherwise selecting requires a model.
        const bool bRecommend = m_bSelect && m_options.m_bRecommendModels && Text(s, "outdoor", where).empty();
        std::string model = m_bSelect && !bRecommend ? RequiredText(s, "outdoor", where) : Text(s, "outdoor", where);
        const std::string modelPath = MemberPath(where, "outdoor");
        const CDeviceODUInfo* pRecord = model.empty() ? nullptr : m_list.GetODURecord(model);
        // Checked before the tree is built: the model must be known, of the project's series, and
        // every one of its modules must be in the catalogue.
        if (m_bSelect && !bRecommend) {
            if (!pRecord) Fail(modelPath, "unknown outdoor model \"" + model + "\"");
            if (pRecord->m_strSeriesName != m_doc.GetSettings()->m_strSeries)
                Fail(modelPath, "outdoor model \"" + model + "\" is not of the project's series");
            for (const std::string& module : pRecord->m_componentList)
                if (!m_list.GetODURecord(module)) Fail(modelPath, "unknown module \"" + module + "\"");
        }

        const std::string treePath = MemberPath(where, "tree");
        const json* tree = Member(s, "tree");
        if (!tree) Fail(treePath, "missing member");
        // The tree hangs from the root's first child, which must still be an empty outlet.
        if (root.m_childList.empty() || root.m_childList.front()->m_nKind != NODE_EMPTY) Fail(where, "the outdoor unit has no outlet");
        BuildNode(*root.m_childList.front(), *tree, treePath);
        // The recommendation reads the connected units, so it can only run after BuildNode.
        if (bRecommend) {
            model = RecommendOutdoor(root, modelPath);
            pRecord = m_list.GetODURecord(model);
        }
        if (m_bSelect) {
            // pRecord is never null here. It was checked above, or it belongs to the recommended
            // pick, which RecommendOutdoor takes only among models with a record.
            ConfirmOutdoor(*pSub, model, *pRecord, where);
        } else if (pRecord) {
            // As loading a project does: the records of the unit and its modules are at hand.
            root.SetModel(model);
            // The records are fetched only for their effect; the results are dropped.
            for (const std::string& module : pRecord->m_componentList) m_list.GetODURecord(module);
        } else {
            root.SetModel(model);
        }
        if (const json* hot = Member(s, "hotWater")) ConfigureHotWater(root, model, *hot, MemberPath(where, "hotWater"));
        if (const json* stored = Member(s, "stored"); stored && stored->is_object()) {
            if (const json* values = Member(*stored, "root")) {
                ApplyNodeValues(root, *values, MemberPath(MemberPath(where, "stored"), "root"));
                // Remembered so that Run reconnects modules once, at the very end.
                m_bModulesGiven = m_bModulesGiven || values->contains("modules");
            }
        }
        // Each subsystem's engine messages are turned into a fault at its own path.
        CheckMessages(where);
    }

private:
    // The outdoor dialog's Recommend for the units below the root, at the chosen ratio: of the
    // models it lists, the smallest that carries them at or below that ratio. The dialog's own pick
    // (the smallest at or above the connected capacity) would run a ratio below 100 % over.
    std::string RecommendOutdoor(const CDeviceNode& root, const std::string& where) {
        const double dConnected = m_selector.GetTotalIndoorCapacity();
        const int nUnits = root.CountIDUs();
        // The chosen ratio is set only around CommendODU and reset straight after, so later checks
        // see the default ratios.
        m_selector.PickCapacityRatio(m_options.m_nRatioPercent);
        const COduRecommendation offer = m_selector.CommendODU(m_doc.GetSettings()->m_strSeries, true, dConnected, nUnits);
        m_selector.ResetCapacityRatios();
        const bool bCooling = m_doc.GetSettings()->IsCoolingLoad();
        std::string pick;
        double dPicked = 0;
        for (const std::string& name : offer.m_models) {
            const CDeviceODUInfo* pRecord = m_list.GetODURecord(name);
            const double c = pRecord ? (bCooling ? pRecord->m_dCoolCap : pRecord->m_dHeatCap) : 0;
            // As the confirmation judges the ratio, so a pick is never refused there.
            const double dRatio = c > 0 ? dConnected / c : 0;
            // For example, 30 kW connected at 130 %: a 22.4 kW model gives 1.34 and is skipped,
            // while 25.2 kW gives 1.19 and qualifies. The 1e-9 keeps an exact 130 % in. Below 0.5
            // the model counts as too large.
            if (!(c > 0) || dRatio > m_options.m_nRatioPercent / 100.0 + 1e-9 || dRatio < 0.5) continue;
            if (pick.empty() || c < dPicked) {
                pick = name;
                dPicked = c;
            }
        }
        // Fails when no model of the offer is both within the ratio and at or above 0.5.
        if (pick.empty())
            Fail(where, StrFormat("no outdoor model of the range takes %.2f kW on %d indoor unit%s at or below %d %%", dConnected, nUnits,
                                  nUnits == 1 ? "" : "s", m_options.m_nRatioPercent));
        return pick;
    }

    std::string RecommendIndoor(const std::string& strType, double dCalculated, const std::string& where) {
        // When options give m_pRecommended, picks are cached there by type and load.
        const std::string model = RecommendCoveringIndoor(m_doc, strType, dCalculated, m_options.m_pRecommended);
        m_messages.m_messages.clear();  // "no model" is this fault's reason, not a refused step
        if (model.empty()) Fail(where, StrFormat("no %s model covers a calculated load of %.2f kW", strType.c_str(), dCalculated));
        return model;
    }

    // Fills an empty outlet: a joint or header with its outlets, an indoor unit, or nothing.
    void BuildNode(CDeviceNode& outlet, const json& n, const std::string& where, int nDepth = 0) {
        // Far more joints in a row than any pipe run allows; deeper trees would only exhaust the stack.
        if (nDepth > kMaxDepth) Fail(where, StrFormat("more than %d joints in a row", kMaxDepth));
        // Takes the node's members, including those an indoor unit uses, in one list. Unknown
        // members fail before anything is built.
        AllowMembers(n, where, {"pipe", "name", "branch", "header", "unit", "empty", "type", "room", "area", "load", "height",
                                "boxPipe", "stored"});
        // A node has exactly one shape. "empty": false does not count as one.
        const int nShapes = (Member(n, "branch") ? 1 : 0) + (Member(n, "header") ? 1 : 0) + (Member(n, "unit") ? 1 : 0) +
                            (Flag(n, "empty", where, false) ? 1 : 0);
        if (nShapes != 1) Fail(where, "a node is exactly one of \"branch\", \"header\", \"unit\" or \"empty\": true");
        // When selecting, every node that is not empty needs a pipe. A recorded node reads one
        // only if it is given. An empty node never gets one, and its outlet stays as it is.
        if (!Flag(n, "empty", where, false) && (m_bSelect || Member(n, "pipe"))) {
            const auto [dLength, nElbows] = PipeRun(n, "pipe", where);
            outlet.m_pPipe->m_dLength = dLength;
            outlet.m_pPipe->m_nElbows = nElbows;
        }
        // Both keys are looked for, but the shape count lets only one of them be present.
        for (const char* key : {"branch", "header"}) {
            const json* outlets = Member(n, key);
            if (!outlets) continue;
            const std::string path = MemberPath(where, key);
            const bool bHeader = std::string(key) == "header";
            // A branch takes exactly 2 outlets and a header 4 or 10. The size also picks the node
            // kind below.
            if (!outlets->is_array() || (bHeader ? outlets->size() != 4 && outlets->size() != 10 : outlets->size() != 2))
                Fail(path, bHeader ? "must list 4 or 10 outlets" : "must list its two outlets");
            const int nKind = !bHeader ? NODE_BRANCH2 : outlets->size() == 4 ? NODE_HEADER4 : NODE_HEADER10;
            outlet.MakeBranch(nKind, kBranchBitmap, FreeName(n, where));
            outlet.SetModel(m_context.Text(123) + "*");  // a new joint's placeholder until the sizing
            outlet.m_bReselect = 0;
            // Done before the outlets are filled, which descend through this node's new children.
            RestackBranches(&outlet);
            // Outlets are built depth-first in list order. Depth counts nested joints only.
            for (size_t i = 0; i < outlets->size(); ++i) BuildNode(*outlet.m_childList[i], (*outlets)[i], IndexPath(path, i), nDepth + 1);
        }
        // A unit fills this outlet itself. Stored values go on after the node's shape is made.
        if (Member(n, "unit")) PlaceIndoor(outlet, n, where);
        if (const json* stored = Member(n, "stored")) ApplyStoredNode(outlet, *stored, MemberPath(where, "stored"));
    }

    // A node's recorded values; an indoor unit's switch box has its own under "switchBox".
    void ApplyStoredNode(CDeviceNode& node, const json& stored, const std::string& where) {
        // A non-object fails here, unlike a subsystem's "stored" in FillSubsystem.
        if (!stored.is_object()) Fail(where, "must be an object");
        json values = stored;
        if (const json* box = Member(stored, "switchBox")) {
            if (node.m_nKind != NODE_IDU) Fail(MemberPath(where, "switchBox"), "only an indoor unit has a switch box");
            CDeviceNode* pBox = nullptr;
            // If several switch-box children exist, the last one found receives the values.
            for (const auto& child : node.m_childList)
                if (child->m_nKind == NODE_CHS) pBox = child.get();
            // A unit without a switch box gets one through AddSwitchBox, so recorded values have a
            // node to go on.
            if (!pBox) pBox = node.AddSwitchBox("", false);
            ApplyNodeValues(*pBox, *box, MemberPath(where, "switchBox"));
            // Removed so that the unit's own values do not include the box's.
            values.erase("switchBox");
        }
        ApplyNodeValues(node, values, where);
    }

    // The node's name, refused when another node has it, as the dialogs refuse it: two units of one
    // name could not be told apart by anything that goes by names.
    std::string FreeName(const json& n, const std::string& where) {
        // An empty name is not checked. IsNameUsed sees only the nodes already made, so the later
        // of two duplicates is the one refused.
        std::string strName = Text(n, "name", where);
        if (!strName.empty() && m_list.IsNameUsed(strName))
            Fail(MemberPath(where, "name"), "the name \"" + strName + "\" is used twice");
        return strName;
    }

    // What the indoor-unit dialog and the add command do on OK.
    void PlaceIndoor(CDeviceNode& unit, const json& n, const std::string& where) {
        // An empty model is allowed here, for recommending or for a recorded unit.
        std::string model = Text(n, "unit", where);
        const std::string modelPath = MemberPath(where, "unit");
        const std::string strName = FreeName(n, where);
        const bool bHeatRecovery = m_doc.IsHeatRecovery();
        // A recorded unit gets no checks and no load calculation. Its model record is fetched as a
        // loaded project would fetch it.
        if (!m_bSelect) {
            // A recorded unit: the tree operation only; its values follow from "stored".
            unit.SetModel(model);
            unit.m_strType = Text(n, "type", where);
            unit.MakeIDU(strName, 0);
            if (!model.empty()) m_list.GetIDURecord(model);
            return;
        }
        const bool bRecommend = m_options.m_bRecommendModels && model.empty();
        const CDeviceIDUInfo* pRecord = bRecommend ? nullptr : m_list.GetIDURecord(model);
        // An indoor model the catalogue lacks still gets a record of defaults, without a name.
        if (!bRecommend && (!pRecord || pRecord->m_strName.empty())) Fail(modelPath, "unknown indoor model \"" + model + "\"");
        if (bRecommend && Text(n, "type", where).empty()) Fail(where, "a unit to recommend needs its \"type\"");
        // A given model's type defaults to its record's series name. A recommended model must name
        // its type.
        const std::string type = bRecommend ? Text(n, "type", where) : Text(n, "type", where, pRecord->m_strSeriesName);
        const CIduSubKind* kind = FindIduSubKindByType(type);
        if (!kind) Fail(MemberPath(where, "type"), "indoor type \"" + type + "\" has no palette picture");

        CIduLoadInput input;
        input.m_strType = type;
        input.m_strRoom = Text(n, "room", where);
        input.m_dHeight = Number(n, "height", where, 0);
        // "area" and "load" exclude each other. An area needs a room type with a positive unit
        // load, probed for 1.0.
        if (Member(n, "area") && Member(n, "load")) Fail(where, "gives both \"area\" and \"load\"");
        if (Member(n, "area")) {
            input.m_nSelectMode = 0;
            input.m_dValue = Number(n, "area", where, 0);
            if (!(input.m_dValue > 0)) Fail(MemberPath(where, "area"), "must be above 0");
            if (m_selector.GetRoomLoad(true, 1.0, input.m_strRoom) <= 0)
                Fail(MemberPath(where, "room"), "unknown room type \"" + input.m_strRoom + "\"");
        } else if (Member(n, "load")) {
            input.m_nSelectMode = 1;
            input.m_dValue = Number(n, "load", where, 0);
            if (!(input.m_dValue > 0)) Fail(MemberPath(where, "load"), "must be above 0");
        } else {
            Fail(where, "needs an \"area\" (with a \"room\") or a \"load\"");
        }
        // Heat-recovery units require a switch-box run, and other units must not have one. The
        // length is also set on the unit before the load calculation.
        if (bHeatRecovery) {
            const auto [dLength, nElbows] = PipeRun(n, "boxPipe", where);
            input.m_dChsLength = dLength;
            unit.m_dChsLength = dLength;
            unit.m_nChsElbows = nElbows;
        } else if (Member(n, "boxPipe")) {
            Fail(MemberPath(where, "boxPipe"), "only units of heat-recovery systems have a switch box");
        }

        double dCalculated = 0;
        // Area mode works the load out from the room, while load mode takes the given value. Both
        // leave the corrected value in dCalculated, and a false return means the runs are over the
        // limits.
        const bool bOk = input.m_nSelectMode == 0 ? m_selector.CalAndSetLoad(&unit, input, false, dCalculated)
                                                  : m_selector.CalIDUCapability(&unit, input, false, dCalculated);
        if (!bOk) Fail(where, "the pipe run or the switch-box pipe is over the limits");
        if (dCalculated <= 0) Fail(where, "the load cannot be corrected for this pipe run and height");
        // The indoor unit is recommended only once the corrected load is known. pRecord is then
        // the pick's record.
        if (bRecommend) {
            model = RecommendIndoor(type, dCalculated, where);
            pRecord = m_list.GetIDURecord(model);
        }
        const bool bCooling = m_doc.GetSettings()->IsCoolingLoad();
        const double dCapacity = bCooling ? pRecord->m_dCoolCap : pRecord->m_dHeatCap;
        // Units of type "NewWind" skip the capacity check. For example, a 5.6 kW model for 5.8 kW
        // calculated is refused; the 1e-9 lets an equal capacity pass.
        if (type != "NewWind" && dCapacity + 1e-9 < dCalculated)
            Fail(modelPath, StrFormat("model too small: %.2f kW for a calculated load of %.2f kW", dCapacity, dCalculated));

        unit.m_strType = type;
        unit.m_nBitmapId = kind->m_nBitmapId;
        unit.SetModel(model);
        unit.m_dHeightDiff = input.m_dHeight;
        unit.m_nSelectMode = input.m_nSelectMode;
        unit.m_strRoom = input.m_strRoom;
        if (input.m_nSelectMode == 0) unit.m_dArea = input.m_dValue;
        // The stored load is the calculated one in area mode and the given value in load mode.
        unit.m_dLoad = input.m_nSelectMode == 0 ? dCalculated : input.m_dValue;
        CAddIDUDlgModel::SetFeedingPipeSizes(unit, *pRecord, bHeatRecovery);
        CDeviceNode& root = *unit.GetRoot();
        // The system and unit codes are copied from the subsystem's outdoor unit.
        unit.SetSystemCode(root.GetSystemCode());
        unit.SetUnitCode(root.GetUnitCode());
        unit.MakeIDU(strName, 0);
        // Worked out after MakeIDU, on the unit as it now hangs in the tree.
        unit.m_dEquivLength = CSelectorLogic::GetEquivalentLengths(&unit, false, nullptr).m_dEquivalent;
        unit.m_bReselect = 0;
        m_selector.StoreIndoorPerformance(model);
        if (bHeatRecovery) {
            // The switch box is sized from the unit's capacity and added last. A size with no
            // fitting box is refused.
            const std::string box = CSelectorLogic::GetSwitchBoxModel(m_selector.GetSwitchBoxCapacity(&unit));
            if (box.empty()) Fail(modelPath, "no switch box fits this model");
            unit.AddSwitchBox(box);
        }
    }

    // What the outdoor-unit dialog and the view do on OK: checks, model, main pipe, performance, sizing.
    void ConfirmOutdoor(CSubAirConditionSystem& sub, const std::string& model, const CDeviceODUInfo& record,
                        const std::string& where) {
        CDeviceNode& root = *sub.m_pRoot;
        std::vector<std::string> names;
        // names is later reused as the output of CheckBranchRatio.
        for (const auto& pChild : root.m_childList) CSelectorLogic::ListUnitsWithoutModel(pChild.get(), names);
        if (!names.empty()) Fail(where, "units without model below the outdoor unit");

        const std::string modelPath = MemberPath(where, "outdoor");
        const bool bCooling = m_doc.GetSettings()->IsCoolingLoad();
        const double dConnected = m_selector.GetTotalIndoorCapacity();
        const double dCapacity = bCooling ? record.m_dCoolCap : record.m_dHeatCap;
        // The upper bound is 1.0 with fresh-air units and 1.35 without. For example, 30 kW
        // connected on 28 kW gives 1.07, which passes without fresh air and fails with it. A zero
        // capacity gives ratio 0, which is always refused.
        const double dUpper = m_selector.SubsystemHasFreshAir() ? 1.0 : 1.35;
        const double dRatio = dCapacity > 0 ? dConnected / dCapacity : 0;
        if (dRatio < 0.5 || dRatio > dUpper) Fail(modelPath, StrFormat("capacity ratio %.2f outside 0.50 to %.2f", dRatio, dUpper));
        // The extra range check applies only to the series named in the condition.
        if (m_doc.GetSettings()->m_strSeries == "Venos" && !m_selector.CheckVenosRange(model, dConnected, root.CountIDUs()))
            Fail(modelPath, "connected capacity outside the hot-water outdoor unit's range");
        // All checks run before anything on the root changes, so a refused model leaves the root
        // untouched.
        if (m_selector.CheckBranchRatio(bCooling, names)) Fail(MemberPath(where, "tree"), "branch joints fail the distribution ratio");

        root.SetModel(model);
        root.SetDiameters(record.m_dGasPipeDia, record.m_dLiPipeDia);
        if (m_doc.IsHeatRecovery()) root.SetDia3(record.m_dHPGasPipeDia);
        root.m_strType = m_doc.GetSettings()->m_strSeries;
        root.m_dLoad = dConnected;
        root.m_bReselect = 0;
        sub.m_nFuncType = record.m_nFuncType;
        m_selector.StoreOutdoorPerformance(model);
        root.m_pControlInfo->m_bFlag = false;
        m_selector.SizeSubsystem(&sub);

        CViolationMap violations;
        // Both checks write into one map. The fault lists each unit as limit then actual, read
        // from values[0] and values[1].
        if (m_selector.CheckSubsystem(&sub, violations) != 0 || !m_selector.CheckIduCount(&sub, violations)) {
            std::string list;
            for (const auto& [unit, values] : violations)
                list += " " + unit + StrFormat(" (limit %.2f, actual %.2f)", values.at(0), values.at(1));
            Fail(MemberPath(where, "tree"), "the pipe runs are over the limits:" + list);
        }
        // Subsystems with adapter boards get the default assignment straight after sizing.
        if (sub.HasAdapterBoards()) sub.m_mapBoardAssign = CIdusAssignSystem::DefaultAssignment(sub);
    }

    // What the hot-water dialog and the view do on OK for one function option; recorded values of
    // the generator and its tank go over it.
    void ConfigureHotWater(CDeviceNode& root, const std::string& model, const json& h, const std::string& where) {
        // An "option" is applied first. Recorded generator and tank values then go over it.
        AllowMembers(h, where, {"option", "generator", "tank", "stored"});
        CDeviceNode* pGenerator = FindHotWaterGenerator(root);
        // An option needs the generator node that the hot-water series brings; any other series is
        // refused.
        if (Member(h, "option")) {
            if (!pGenerator) Fail(where, "only the hot-water series has a hydro box");
            const int nOption = Integer(h, "option", where, 1);
            if (nOption < 1 || nOption > 5) Fail(MemberPath(where, "option"), "runs from 1 to 5");
            const CHotWaterOffer offer = ReadHotWaterOffer(m_context.Access(), model, nOption);
            const std::string generator = Choose(offer.m_generators, Text(h, "generator", where), MemberPath(where, "generator"), "generator");
            // Option 5 has no tank, so no tank is chosen for it.
            const std::string tank = nOption == 5 ? "" : Choose(offer.m_tanks, Text(h, "tank", where), MemberPath(where, "tank"), "tank");
            // Reached when the offer lists no generators and none was wanted.
            if (generator.empty()) Fail(MemberPath(where, "option"), "no generator is offered for this option");
            ApplyHotWaterChoice(*pGenerator, nOption, generator, tank, offer, m_doc.IsChinese());
            root.m_pControlInfo->m_bFlag = true;
        } else if (Member(h, "generator") || Member(h, "tank")) {
            Fail(where, "a generator or tank needs its \"option\"");
        }
        const json* stored = Member(h, "stored");
        if (!stored) return;
        const std::string storedPath = MemberPath(where, "stored");
        AllowMembers(*stored, storedPath, {"generator", "tank"});
        // A recorded generator without a node gets one, placed to the right of the outdoor unit's
        // rectangle.
        if (const json* values = Member(*stored, "generator")) {
            if (!pGenerator) {
                const CRect& rc = root.m_rcNode;
                auto made = std::make_unique<CDeviceNode>(&m_doc, &root, CRect{rc.right + 200, rc.top + 35, rc.right + 265, rc.bottom - 35}, false);
                made->m_nKind = NODE_HYDROBOX;
                pGenerator = made.get();
                root.m_childList.push_back(std::move(made));
            }
            ApplyNodeValues(*pGenerator, *values, MemberPath(storedPath, "generator"));
        }
        if (const json* values = Member(*stored, "tank")) {
            // A tank needs a generator, either existing or created just above. It is the
            // generator's first child, and is created to its right when missing.
            if (!pGenerator) Fail(MemberPath(storedPath, "tank"), "a water tank needs its generator");
            CDeviceNode* pTank = pGenerator->m_childList.empty() ? nullptr : pGenerator->m_childList.front().get();
            if (!pTank) {
                const CRect& g = pGenerator->m_rcNode;
                auto made = std::make_unique<CDeviceNode>(&m_doc, pGenerator, CRect{g.right + 160, g.top - 20, g.right + 200, g.bottom + 20}, false);
                made->m_nKind = NODE_WATERTANK;
                pTank = made.get();
                pGenerator->m_childList.push_back(std::move(made));
            }
            ApplyNodeValues(*pTank, *values, MemberPath(storedPath, "tank"));
        }
    }

    // Single-phase units of subsystems with three-phase units go round the three conductors.
    void ConfigureElectrical() {
        // Rebuilds the power settings first, so that every subsystem has its entry.
        CPowerSystem& power = *m_doc.GetProject()->m_pPowerSystem;
        power.Rebuild();
        for (auto& pEntry : power.m_settingsList) {
            if (!pEntry->HasThreePhase()) continue;
            int k = 0;
            // Each entry of a subsystem with three-phase units is assigned L1, L2, L3 in turn, in
            // map order. For example, four entries get L1, L2, L3, L1.
            for (auto& [unit, phase] : pEntry->m_mapPhase) phase = StrFormat("L%d", k++ % 3 + 1);
        }
        m_doc.m_bElectricConfigured = 1;
    }

    // Remote monitoring is either not required, or configured and confirmed. A confirmed configuration
    // is not kept in the project file, so a project that requires it must be confirmed again after loading.
    void ConfigureMonitoring(const json& r, const std::string& where) {
        AllowMembers(r, where, {"required", "options", "distance"});
        // "required" defaults to true. When false, nothing else in the group is read.
        if (!Flag(r, "required", where, true)) {
            m_doc.m_bRemoteRequired = 0;
            return;
        }
        CRemoteMonitorSystem& remote = *m_doc.GetProject()->m_pRemoteMonitor;
        remote.PrepareRows();
        // Every option slot starts at -1, and each chosen option stores its own index in its slot.
        remote.m_settings.m_nOptions.fill(-1);
        const json* options = Member(r, "options");
        // Without "options" the choice is the single option "central".
        const json chosen = options ? *options : json::array({"central"});
        if (!chosen.is_array()) Fail(MemberPath(where, "options"), "must be a list");
        for (size_t i = 0; i < chosen.size(); ++i) {
            int nOption = REMOTE_NONE;
            // Option names are matched from REMOTE_MONITOR_SYSTEM onward. A non-text entry or an
            // unknown name fails with its index.
            for (int k = REMOTE_MONITOR_SYSTEM; k < REMOTE_OPTION_COUNT; ++k)
                if (chosen[i].is_string() && chosen[i].get<std::string>() == RemoteOptionName(k)) nOption = k;
            if (nOption == REMOTE_NONE) Fail(IndexPath(MemberPath(where, "options"), i), "unknown option " + chosen[i].dump());
            remote.m_settings.m_nOptions[static_cast<size_t>(nOption)] = nOption;
        }
        // The distance defaults to 100 m and must be 0 or more.
        const double dDistance = Number(r, "distance", where, 100);
        if (!(dDistance >= 0) || !IsDesignNumber(dDistance)) Fail(MemberPath(where, "distance"), "must be a length in m");
        remote.m_settings.m_fDistance = static_cast<float>(dDistance);
        remote.ConfirmBoards();
        m_doc.m_bRemoteConfigured = 1;
        m_doc.m_bRemoteRequired = 1;
    }

    // Members are initialised in declaration order. m_context comes before the members whose
    // initialisers use it.
    CVeliskDoc& m_doc;
    CBuildOptions m_options;
    CEngineContext& m_context;
    CAirConditionSystem& m_list;
    CSelectorDocumentScope m_scope;
    CSelectorLogic& m_selector;
    CMessageService* m_pPreviousMessages;
    CRecordingMessageService m_messages;
    // Set from "select" in Run before anything else is read.
    bool m_bSelect = true;
    bool m_bModulesGiven = false;
};

}  // namespace

// Keeps the current unit system and switches to 1 while the scope lives. The destructor restores
// the kept value.
CMetricUnitsScope::CMetricUnitsScope(CEngineContext& context) : m_context(context), m_nUnits(context.Settings().GetUnitSystem()) {
    context.Settings().SetUnitSystem(1);
}

CMetricUnitsScope::~CMetricUnitsScope() { m_context.Settings().SetUnitSystem(m_nUnits); }

// Accepts only the shape YYYY-MM-DD with a year of 100 or more, a month from 1 to 12 and a day
// from 1 to 31. The day is not checked against the month's length. The time is set to 9:00.
bool ParseDesignDate(const std::string& strDate, COleDate& date) {
    const bool bShape = strDate.size() == 10 && strDate[4] == '-' && strDate[7] == '-';
    const int nYear = bShape ? ParseInt(strDate.substr(0, 4)) : 0;
    const int nMonth = bShape ? ParseInt(strDate.substr(5, 2)) : 0;
    const int nDay = bShape ? ParseInt(strDate.substr(8, 2)) : 0;
    if (nYear < 100 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31) return false;
    date = COleDate::FromParts(nYear, nMonth, nDay, 9, 0, 0);
    return true;
}

std::string RecommendCoveringIndoor(CVeliskDoc& doc, const std::string& strType, double dCalculated,
                                    std::map<std::pair<std::string, double>, std::string>* pRecommended) {
    // Without a cache, every call runs the full recommendation.
    if (!pRecommended) return RecommendCoveringIndoor(doc, strType, dCalculated);
    auto [it, bNew] = pRecommended->try_emplace({strType, dCalculated});
    if (bNew) it->second = RecommendCoveringIndoor(doc, strType, dCalculated);
    return it->second;
}

// Returns CommendIDU's pick if it covers the load. Otherwise it returns the smallest covering
// model from the offer, then the smallest among all the type's models, or "" when none covers.
// Models with no named record count as -1, so they never cover a positive load.
std::string RecommendCoveringIndoor(CVeliskDoc& doc, const std::string& strType, double dCalculated) {
    CSelectorDocumentScope scope(doc.Engine()->Selector(), &doc);
    CSelectorLogic& selector = scope.Selector();
    const CIduRecommendation offer = selector.CommendIDU(strType, false, dCalculated);
    CAirConditionSystem& list = *doc.GetSystemList();
    const bool bCooling = doc.GetSettings()->IsCoolingLoad();
    // For type "NewWind", capacity means the record's wind volume; otherwise it is the cooling or
    // heating capacity by the load basis.
    auto capacity = [&](const std::string& name) {
        const CDeviceIDUInfo* p = name.empty() ? nullptr : list.GetIDURecord(name);
        if (!p || p->m_strName.empty()) return -1.0;
        return strType == "NewWind" ? p->m_nWindVol : bCooling ? p->m_dCoolCap : p->m_dHeatCap;
    };
    // The 1e-9 lets a capacity equal to the load count as covering.
    if (capacity(offer.m_strPick) + 1e-9 >= dCalculated) return offer.m_strPick;
    auto smallestCovering = [&](const std::vector<std::string>& models) {
        std::string best;
        double dBest = 0;
        for (const std::string& name : models) {
            const double c = capacity(name);
            if (c + 1e-9 >= dCalculated && (best.empty() || c < dBest)) {
                best = name;
                dBest = c;
            }
        }
        return best;
    };
    if (std::string best = smallestCovering(offer.m_models); !best.empty()) return best;
    // A load below what Recommend looks at: the smallest model, as Other... would give it.
    return smallestCovering(COtherModelSelDlgModel(*doc.Engine(), *doc.GetSettings(), strType, false).Models());
}

// A missing language or a non-object description gives "English". A language that is not a text
// gives "".
std::string DesignLanguage(const json& description) {
    if (!description.is_object()) return "English";
    auto it = description.find("language");
    if (it == description.end()) return "English";
    return it->is_string() ? it->get<std::string>() : "";
}

// The room types are cleared and then reloaded in the design's language, after the catalogue
// texts.
void PrepareDesignContext(CEngineContext& context, const std::string& strLanguage) {
    // Designs are in metric units and their own language, whatever the settings say.
    context.Settings().SetUnitSystem(1);
    context.SetCatalogueLanguage(strLanguage);
    context.LoadCatalogueTexts();
    context.RoomTypes().Clear();
    context.RoomTypes().Load(context.Database(), strLanguage);
}

namespace {
// Runs a build step on the document in one catalogue read; a fault comes back as "path: reason".
template <class Step>
bool RunBuild(CVeliskDoc& doc, std::string& strError, Step step) {
    // The catalogue read is held for the whole step. Other kinds of exception pass through
    // uncaught.
    const CCatalogueReads reads(doc.Engine()->Database());
    try {
        step();
    } catch (const CDesignFault& e) {
        strError = e.what();
        return false;
    } catch (const json::exception& e) {
        strError = std::string("$: ") + e.what();
        return false;
    }
    return true;
}
}  // namespace

bool BuildDesign(CVeliskDoc& doc, const json& description, std::string& strError, const CBuildOptions& options) {
    // The document is emptied first. A fault leaves in it whatever was built up to that point.
    doc.DeleteContents();
    return RunBuild(doc, strError, [&] { CDesignBuilder(doc, options).Run(description); });
}

bool BuildDesignSubsystem(CVeliskDoc& doc, CSubAirConditionSystem& sub, const json& subsystem, std::string& strError,
                          const CBuildOptions& options) {
    // Only this subsystem is filled. Electrical, monitoring and project values are not touched.
    return RunBuild(doc, strError, [&] {
        doc.SelectSubsystem(sub.m_strName);  // the recommendations and checks read the current one
        CDesignBuilder(doc, options).FillSubsystem(sub, subsystem, "$");
    });
}
