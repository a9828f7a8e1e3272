/*
 * Describes a project as a design description and proves the description by building it again.
 * CDesignWriter walks the document into JSON: the header from the settings, the remote-monitoring
 * choice, then each subsystem's pipe tree from the outdoor unit's outlet down, with each node's
 * recorded values under "stored". DescribeProject tries three forms in turn, shortest first. The
 * first is the design with only the values the engine does not give back. The second is the same
 * with "select": false. The third is the whole record. A form is taken only if CRebuilder builds
 * it in a scratch document to the same saved contents or the same full description. Once check
 * builds have run, the document's current subsystem is selected again by name before returning.
 */
#include "design/DesignWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

#include "base/Format.h"
#include "catalogue/AccessHelper.h"
#include "design/DesignBuilder.h"
#include "design/DesignFault.h"
#include "design/DesignValues.h"
#include "dialogs/HydroBoxConfig.h"
#include "document/Project.h"
#include "document/ProjectFile.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "monitoring/RemoteMonitorSystem.h"
#include "selection/EngineContext.h"

using json = nlohmann::ordered_json;

json DesignHeader(CVeliskDoc& doc, const std::string& strLanguage, size_t nRoom) {
    const CProjectSettings& s = *doc.GetSettings();
    const CAirConditionSystem& list = *doc.GetSystemList();
    json d = ObjectWithRoom(nRoom);
    d["language"] = strLanguage;
    json project{{"name", s.m_strProjectName}, {"contract", s.m_strContractNo}};
    int y = 0, mo = 0, da = 0, h = 0, mi = 0, se = 0;
    // The date is written only when its parts can be read and the year lies from 100 to 9999. The
    // four-digit width zero-pads a three-digit year.
    if (s.m_dtDesign.GetParts(y, mo, da, h, mi, se) && y >= 100 && y <= 9999) project["date"] = StrFormat("%04d-%02d-%02d", y, mo, da);
    project["location"] = s.m_strLocation;
    project["customer"] = {{"name", s.m_strCustName}, {"title", s.m_strCustTitle}, {"company", s.m_strCustCompany},
                           {"address", s.m_strCustAddress}, {"phone", s.m_strCustPhone}, {"fax", s.m_strCustFax}};
    project["designer"] = {{"name", s.m_strDesName}, {"title", s.m_strDesTitle}, {"company", s.m_strDesCompany},
                           {"address", s.m_strDesAddress}, {"phone", s.m_strDesPhone}, {"fax", s.m_strDesFax}};
    d["project"] = std::move(project);
    // Values beyond what a design may say (a damaged or odd project) are left to "stored".
    json range{{"series", s.m_strSeries}, {"refrigerant", s.m_strRefrigerant}};
    if (IsDesignNumber(s.m_nFrequency)) range["frequency"] = s.m_nFrequency;
    range["climate"] = s.m_strClimate;
    // A system type of 0 goes out as kDesignCoolingOnly; any other in-range value goes out as its
    // number.
    if (IsDesignNumber(s.m_nSystemType)) range["systemType"] = s.m_nSystemType == 0 ? kDesignCoolingOnly : s.m_nSystemType;
    d["range"] = std::move(range);
    json design = json::object();
    // A fixed list keeps the members in the same order in every description; a temperature out of
    // range is left out here and kept only under "stored".
    const std::pair<const char*, float> temperatures[] = {
        {"indoorCoolingDry", s.m_fInCoolDry}, {"indoorCoolingWet", s.m_fInCoolWet}, {"outdoorCoolingDry", s.m_fOutCoolDry},
        {"indoorHeatingDry", s.m_fInHeatDry}, {"outdoorHeatingDry", s.m_fOutHeatDry}, {"outdoorHeatingWet", s.m_fOutHeatWet}};
    for (const auto& [key, value] : temperatures)
        if (IsDesignNumber(value)) design[key] = value;
    design["basis"] = s.IsCoolingLoad() ? "cooling" : "heating";
    d["design"] = std::move(design);
    d["unitCode"] = list.m_strUnitCode;
    d["systemCodePrefix"] = list.m_strCodePrefix;
    return d;
}

namespace {

// A two-item list of plain values, so DesignText prints it on one line.
json PipeRun(double dLength, int nElbows) { return json::array({dLength, nElbows}); }

class CDesignWriter {
public:
    // Holds a reference to the document, which must outlive the writer.
    CDesignWriter(CVeliskDoc& doc, std::string strLanguage) : m_doc(doc), m_strLanguage(std::move(strLanguage)) {}

    // The design members with every stored value.
    json Write() {
        const CAirConditionSystem& list = *m_doc.GetSystemList();
        // Room for 10 covers the six header members and the three added below, so the object never
        // grows once it holds subtrees.
        json d = DesignHeader(m_doc, m_strLanguage, 10);
        d["remote"] = Remote();
        json subs = json::array();
        // The index goes into every fault path, so an error names the subsystem by position.
        for (size_t i = 0; i < list.m_subsystemList.size(); ++i) subs.push_back(Subsystem(*list.m_subsystemList[i], i));
        d["subsystems"] = std::move(subs);
        d["stored"] = ProjectValues(m_doc);
        return d;
    }

private:
    // When remote monitoring is not required, only "required": false is written, with no options
    // or distance. A negative or out-of-range distance is left out.
    json Remote() const {
        if (!m_doc.m_bRemoteRequired) return {{"required", false}};
        const CRemoteMonitorSettings& settings = m_doc.GetProject()->m_pRemoteMonitor->m_settings;
        json options = json::array();
        for (int option = REMOTE_MONITOR_SYSTEM; option < REMOTE_OPTION_COUNT; ++option)
            if (settings.IsChosen(static_cast<ERemoteOption>(option))) options.push_back(RemoteOptionName(option));
        json remote{{"required", true}, {"options", options}};
        if (settings.m_fDistance >= 0 && IsDesignNumber(settings.m_fDistance)) remote["distance"] = settings.m_fDistance;
        return remote;
    }

    // The outdoor unit may hold at most one hot-water generator and one other child, its outlet. A
    // third child of either kind faults. So do no outlet and an outlet that is not first: [outlet,
    // hydrobox] passes, [hydrobox, outlet] fails.
    json Subsystem(const CSubAirConditionSystem& sub, size_t nIndex) {
        const std::string where = IndexPath("$.subsystems", nIndex);
        const CDeviceNode& root = *sub.m_pRoot;
        json s = ObjectWithRoom(5);
        s["name"] = sub.m_strName;
        s["outdoor"] = root.GetModel();
        const CDeviceNode* pOutlet = nullptr;
        const CDeviceNode* pGenerator = nullptr;
        for (const auto& child : root.m_childList) {
            if (child->m_nKind == NODE_HYDROBOX && !pGenerator) {
                pGenerator = child.get();
            } else if (child->m_nKind != NODE_HYDROBOX && !pOutlet) {
                pOutlet = child.get();
            } else {
                throw CDesignFault(where, "the outdoor unit has more than one outlet or hot-water generator");
            }
        }
        // The !pOutlet test comes first, so front() is never called on an empty child list.
        if (!pOutlet || root.m_childList.front().get() != pOutlet)
            throw CDesignFault(where, "the outdoor unit's first child is not its outlet");
        s["tree"] = Node(*pOutlet, where + ".tree");
        if (pGenerator) s["hotWater"] = HotWater(root, *pGenerator, where + ".hotWater");
        json stored = SubsystemValues(m_doc, sub);
        // The outdoor unit's own values sit beside the subsystem's under stored.root, since the
        // tree starts at its outlet.
        stored["root"] = NodeValues(root);
        s["stored"] = std::move(stored);
        return s;
    }

    // An empty outlet is marked "empty" and never carries a pipe. Any other node gets "pipe" only
    // when its run is a design pipe run; otherwise the pipe survives only through NodeValues.
    json Node(const CDeviceNode& node, const std::string& where) {
        json n = ObjectWithRoom(9);
        if (node.m_nKind == NODE_EMPTY) {
            n["empty"] = true;
        } else if (node.m_pPipe && IsDesignPipeRun(node.m_pPipe->m_dLength, node.m_pPipe->m_nElbows)) {
            n["pipe"] = PipeRun(node.m_pPipe->m_dLength, node.m_pPipe->m_nElbows);
        }
        // Read before the switch so an indoor unit can add its switch box's values under
        // "switchBox".
        json stored = NodeValues(node);
        switch (node.m_nKind) {
            case NODE_EMPTY: break;
            case NODE_BRANCH2:
            case NODE_HEADER4:
            case NODE_HEADER10: {
                // A joint must have exactly 2 (branch), 4 or 10 (header) children. Each child is
                // written in order as an outlet, recursing with a path such as the joint's path
                // plus ".branch" and the index.
                const size_t nOutlets = node.m_nKind == NODE_BRANCH2 ? 2 : node.m_nKind == NODE_HEADER4 ? 4 : 10;
                if (node.m_childList.size() != nOutlets) throw CDesignFault(where, "a joint without its outlets");
                const char* key = node.m_nKind == NODE_BRANCH2 ? "branch" : "header";
                n["name"] = node.m_strName;
                json outlets = json::array();
                // Reserved so pushing the subtrees never reallocates the array.
                outlets.get_ref<json::array_t&>().reserve(nOutlets);
                for (size_t i = 0; i < nOutlets; ++i) outlets.push_back(Node(*node.m_childList[i], IndexPath(where + "." + key, i)));
                n[key] = std::move(outlets);
                break;
            }
            case NODE_IDU: {
                n["unit"] = node.GetModel();
                n["name"] = node.m_strName;
                n["type"] = node.m_strType;
                // Select mode 0 writes the room and area; any other mode writes the load instead.
                if (node.m_nSelectMode == 0) {
                    n["room"] = node.m_strRoom;
                    n["area"] = node.m_dArea;
                } else {
                    n["load"] = node.m_dLoad;
                }
                n["height"] = node.m_dHeightDiff;
                if (m_doc.IsHeatRecovery() && IsDesignPipeRun(node.m_dChsLength, node.m_nChsElbows)) n["boxPipe"] = PipeRun(node.m_dChsLength, node.m_nChsElbows);
                // Only one child of kind NODE_CHS is allowed. A second one, or any other kind,
                // faults, because "switchBox" is already set.
                for (const auto& child : node.m_childList) {
                    if (child->m_nKind != NODE_CHS || stored.contains("switchBox"))
                        throw CDesignFault(where, "an indoor unit carries something other than one switch box");
                    stored["switchBox"] = NodeValues(*child);
                }
                break;
            }
            default: throw CDesignFault(where, StrFormat("a node of kind %d stands in the tree", node.m_nKind));
        }
        // Checked after the switch, which only rules out children for joints and indoor units.
        if (node.m_nKind == NODE_EMPTY && !node.m_childList.empty()) throw CDesignFault(where, "an empty outlet has children");
        n["stored"] = std::move(stored);
        return n;
    }

    // The generator may carry nothing or one water tank. A tank counts as used only when its
    // control info has sizes.
    json HotWater(const CDeviceNode& root, const CDeviceNode& generator, const std::string& where) {
        if (generator.m_childList.size() > 1 || (!generator.m_childList.empty() && generator.m_childList.front()->m_nKind != NODE_WATERTANK))
            throw CDesignFault(where, "a hot-water generator carries something other than one water tank");
        const CDeviceNode* pTank = generator.m_childList.empty() ? nullptr : generator.m_childList.front().get();
        json h = json::object();
        // The function option is not stored: it is the one whose offer gives what the generator has.
        const CControlUnitInfo& c = *generator.m_pControlInfo;
        const bool bTankUsed = pTank && pTank->m_pControlInfo->m_bHasSizes;
        // With a tank in use, options 1 to 4 are tried; without one, only option 5 is. The search
        // is skipped when the generator has no model or the document has no engine context.
        for (int nOption = 1; nOption <= 5 && !generator.GetModel().empty() && m_doc.m_pContext; ++nOption) {
            if ((nOption == 5) == bTankUsed) continue;
            const CHotWaterOffer offer = ReadHotWaterOffer(m_doc.m_pContext->Access(), root.GetModel(), nOption);
            auto offered = [](const std::vector<std::string>& list, const std::string& model) {
                return std::find(list.begin(), list.end(), model) != list.end();
            };
            // An option fits only if it offers the generator (and the tank, when one is used) and
            // its valve count and both water pipe diameters equal the generator's exactly. The
            // first fit wins; if none fits, "hotWater" holds only "stored".
            if (!offered(offer.m_generators, generator.GetModel()) || (bTankUsed && !offered(offer.m_tanks, pTank->GetModel())) ||
                offer.m_nValveCount != c.m_nValveCount || offer.m_dLiquidPipe != c.m_dWaterDia1 || offer.m_dGasPipe != c.m_dWaterDia2)
                continue;
            h["option"] = nOption;
            h["generator"] = generator.GetModel();
            if (bTankUsed) h["tank"] = pTank->GetModel();
            break;
        }
        json stored{{"generator", NodeValues(generator)}};
        if (pTank) stored["tank"] = NodeValues(*pTank);
        h["stored"] = std::move(stored);
        return h;
    }

    CVeliskDoc& m_doc;
    std::string m_strLanguage;
};

// The description without its recorded values.
json DesignOnly(const json& j) {
    if (j.is_object()) {
        json out = ObjectWithRoom(j.size());
        for (const auto& [key, value] : j.items())
            if (key != "stored") out[key] = DesignOnly(value);
        return out;
    }
    if (j.is_array()) {
        json out = json::array();
        out.get_ref<json::array_t&>().reserve(j.size());
        for (const auto& item : j) out.push_back(DesignOnly(item));
        return out;
    }
    return j;
}

// full with every "stored" replaced by the part that differs from the one at the same place in
// built (and left out when nothing differs); false when built has recorded values at a place full
// has none (nothing could take them away). Built as a new description: copying full whole first
// would copy every recorded value only to drop most of them.
bool KeepDifferences(const json& full, const json& built, json& kept) {
    if (full.is_object() && built.is_object()) {
        // A built node with recorded values where full has none cannot be expressed by omitting
        // them, so the whole form is refused.
        if (built.contains("stored") && !full.contains("stored")) return false;
        kept = ObjectWithRoom(full.size());
        auto& members = kept.get_ref<json::object_t&>();
        for (const auto& [key, value] : full.items()) {
            auto it = built.find(key);
            json item;
            // Members only full has are copied whole. Members only built has, other than "stored",
            // are ignored.
            if (it == built.end()) {
                item = value;
            } else if (key == "stored") {
                item = ValuesThatDiffer(value, *it);
                // A switch box, generator or tank the design did not give cannot be taken away.
                for (const auto& [member, entry] : item.items())
                    if (entry.is_null() && member != "pipe" && member != "phases") return false;
            } else if (!KeepDifferences(value, *it, item)) {
                return false;
            }
            // Appends directly to the ordered map's underlying vector, skipping the key search
            // that operator[] makes; full's keys are already distinct. An empty "stored" is left
            // out.
            if (key != "stored" || !item.empty()) members.Container::emplace_back(key, std::move(item));
        }
        return true;
    }
    // Arrays of different lengths, and mismatched types, fall through to a copy of full's value.
    if (full.is_array() && built.is_array() && full.size() == built.size()) {
        kept = json::array();
        auto& items = kept.get_ref<json::array_t&>();
        items.resize(full.size());
        for (size_t i = 0; i < full.size(); ++i)
            if (!KeepDifferences(full[i], built[i], items[i])) return false;
        return true;
    }
    kept = full;
    return true;
}

// The description with "select": false before the subsystems, where a reader looks for it.
json Recorded(json description) {
    // "select" is placed just before "subsystems"; a description without "subsystems" gets no
    // flag.
    json recorded = ObjectWithRoom(description.size() + 1);
    for (auto& [key, value] : description.items()) {
        if (key == "subsystems") recorded["select"] = false;
        recorded[key] = std::move(value);
    }
    return recorded;
}

// The first place where two descriptions differ, for the message of a failed check.
std::string FirstDifference(const json& a, const json& b, const std::string& strPath) {
    if (a.is_object() && b.is_object()) {
        for (const auto& [key, value] : a.items()) {
            auto it = b.find(key);
            if (it == b.end()) return MemberPath(strPath, key);
            if (std::string place = FirstDifference(value, *it, MemberPath(strPath, key)); !place.empty()) return place;
        }
        for (const auto& [key, value] : b.items())
            if (!a.contains(key)) return MemberPath(strPath, key);
        return "";
    }
    if (a.is_array() && b.is_array() && a.size() == b.size()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (std::string place = FirstDifference(a[i], b[i], IndexPath(strPath, i)); !place.empty()) return place;
        return "";
    }
    return a == b ? "" : strPath;
}

// Builds descriptions of one project in scratch documents.
class CRebuilder {
public:
    CRebuilder(CVeliskDoc& doc, std::string strLanguage, bool bCompareDescriptions)
        : m_doc(doc), m_strLanguage(std::move(strLanguage)), m_bCompareDescriptions(bCompareDescriptions) {
        // The project's contents as it stands, before any scratch build moves the current subsystem.
        const int nVersion = m_doc.m_nFileVersion;
        if (!m_bCompareDescriptions) m_saved = SaveProjectContents(m_doc);
        m_doc.m_nFileVersion = nVersion;
    }

    // Describes the built project in full; false when the description does not build.
    bool Build(const json& description, json& built, std::string& error) {
        // built receives the scratch project's full description, recorded values included.
        return Run(description, error, [&](CVeliskDoc& scratch) { built = CDesignWriter(scratch, m_strLanguage).Write(); });
    }

    enum EResult { NotBuilt, SameContents, Described };
    // Builds the description to see whether it gives back the project. Equal saved contents mean
    // equal stored values and settle it; otherwise again receives the built project's description
    // for the caller to compare.
    EResult Rebuild(const json& description, json& again, std::string& error) {
        // NotBuilt leaves error set. With m_bCompareDescriptions, a successful build is always
        // Described.
        EResult result = NotBuilt;
        Run(description, error, [&](CVeliskDoc& scratch) {
            if (!m_bCompareDescriptions && SaveProjectContents(scratch) == m_saved) {
                result = SameContents;
            } else {
                again = CDesignWriter(scratch, m_strLanguage).Write();
                result = Described;
            }
        });
        return result;
    }

private:
    template <class F>
    bool Run(const json& description, std::string& error, F&& look) {
        // Each build uses a fresh document on the same engine, and its contents are deleted after
        // look has run. This way a check never touches the described project's own data.
        CVeliskDoc scratch(m_doc.Engine());
        const bool bBuilt = BuildDesign(scratch, description, error);
        if (bBuilt) look(scratch);
        scratch.DeleteContents();
        return bBuilt;
    }

    CVeliskDoc& m_doc;
    std::string m_strLanguage;
    bool m_bCompareDescriptions;
    std::vector<uint8_t> m_saved;
};

}  // namespace

bool DescribeProject(CVeliskDoc& doc, const std::string& strLanguage, json& description, std::string& strError,
                     const CDescribeOptions& options) {
    CSubAirConditionSystem* pCurrent = doc.GetCurrentSubsystem();
    // Kept by name so the current subsystem can be selected again after the check builds.
    const std::string current = pCurrent ? pCurrent->m_strName : std::string();
    json full;
    try {
        full = CDesignWriter(doc, strLanguage).Write();
    } catch (const CDesignFault& e) {
        strError = "the project cannot be described: " + std::string(e.what());
        return false;
    }
    CRebuilder rebuilder(doc, strLanguage, options.m_bCompareDescriptions);
    const auto rebuildsExactly = [&](const json& candidate) {
        json again;
        std::string error;
        const CRebuilder::EResult result = rebuilder.Rebuild(candidate, again, error);
        // The comparison is against full, the description of the project as it stands, not against
        // the candidate.
        return result == CRebuilder::SameContents || (result == CRebuilder::Described && again == full);
    };
    // First the design alone through the engine, keeping only the values it does not give back;
    // then, when the engine does not build it so, every value as it is.
    std::string error;
    json candidate;
    {
        json built;
        const json design = DesignOnly(full);
        // The design form needs four things. The design must build. The engine must give back the
        // same design members, with no unit reselected. Every difference must be expressible in
        // "stored". The result must rebuild exactly.
        if (rebuilder.Build(design, built, error) && DesignOnly(built) == design && KeepDifferences(full, built, candidate) &&
            rebuildsExactly(candidate)) {
            doc.SelectSubsystem(current);
            description = std::move(candidate);
            return true;
        }
    }
    // The header promises a null description and true here, without trying the "select": false
    // forms.
    if (options.m_bDesignOnly) {
        doc.SelectSubsystem(current);
        description = json();
        return true;
    }
    // Every value as it is, and shorter still: only the values the tree operations do not give by
    // themselves. The shorter form is taken when it builds to the project; the whole record must
    // otherwise. (The flag's place in the text does not matter to the build.)
    {
        json design = DesignOnly(full);
        design["select"] = false;
        json bare;
        json shorter;
        if (rebuilder.Build(design, bare, error) && KeepDifferences(full, bare, shorter)) {
            // The bare build is released before the check build, so two whole descriptions are not
            // held at once.
            bare = json();
            shorter = Recorded(std::move(shorter));
            if (rebuildsExactly(shorter)) {
                doc.SelectSubsystem(current);
                description = std::move(shorter);
                return true;
            }
        }
    }
    json again;
    // The flag is added only for the build and then erased, so that comparing full with again,
    // which lacks it, does not report "$.select".
    full["select"] = false;
    const CRebuilder::EResult result = rebuilder.Rebuild(full, again, error);
    full.erase("select");
    bool bExact = false;
    if (result == CRebuilder::NotBuilt) {
        strError = "the project cannot be described: its description does not build (" + error + ")";
    } else if (const std::string place = result == CRebuilder::Described ? FirstDifference(full, again, "$") : ""; !place.empty()) {
        strError = "the project cannot be described exactly: building its description changes " + place;
    } else {
        bExact = true;
        description = Recorded(std::move(full));
    }
    doc.SelectSubsystem(current);
    return bExact;
}

// An empty language list gives a null description and true. A failure in any language returns
// false at once.
bool DescribeProjectInLanguages(CEngineContext& context, CVeliskDoc& doc, const std::vector<std::string>& languages, json& description,
                                std::string& strError) {
    description = json();
    for (const std::string& language : languages) {
        PrepareDesignContext(context, language);
        json candidate;
        // Another language is worth it only for a design; the record of the first stands otherwise.
        CDescribeOptions options;
        // After the first language gives a description, the others are asked only for a design
        // form.
        options.m_bDesignOnly = !description.is_null();
        if (!DescribeProject(doc, language, candidate, strError, options)) return false;
        if (candidate.is_null()) continue;
        const bool bDesign = !candidate.contains("select");
        // The first language's record stands until a later language gives a design, which replaces
        // it and ends the search.
        if (description.is_null() || bDesign) description = std::move(candidate);
        if (bDesign) break;
    }
    return true;
}

namespace {
// Appends a description as text straight into one string: the library's own number and string
// forms, without a string per value.
class CTextWriter {
public:
    // The serializer writes into the same string with a space indent and replaces invalid UTF-8
    // rather than throwing.
    explicit CTextWriter(std::string& text)
        : m_text(text), m_scalar(nlohmann::detail::output_adapter<char, std::string>(text), ' ', json::error_handler_t::replace) {}

    // Non-empty objects, and arrays holding any object or array, go one member per line, indented
    // two spaces deeper. Other arrays, including empty ones, go on one line as [12.0, 3]. Scalars
    // and empty objects go through the serializer unindented.
    void Append(const json& j, size_t nIndent) {
        if (j.is_object() && !j.empty()) {
            m_text += "{\n";
            size_t i = 0;
            for (const auto& [key, value] : j.items()) {
                m_text.append(nIndent + 2, ' ');
                Key(key);
                m_text += ": ";
                Append(value, nIndent + 2);
                m_text += ++i < j.size() ? ",\n" : "\n";
            }
            m_text.append(nIndent, ' ');
            m_text += '}';
        } else if (j.is_array() && !j.empty() && std::any_of(j.begin(), j.end(), [](const json& item) { return item.is_structured(); })) {
            m_text += "[\n";
            for (size_t i = 0; i < j.size(); ++i) {
                m_text.append(nIndent + 2, ' ');
                Append(j[i], nIndent + 2);
                m_text += i + 1 < j.size() ? ",\n" : "\n";
            }
            m_text.append(nIndent, ' ');
            m_text += ']';
        } else if (j.is_array()) {
            m_text += '[';
            for (size_t i = 0; i < j.size(); ++i) {
                if (i) m_text += ", ";
                m_scalar.dump(j[i], false, false, 0);
            }
            m_text += ']';
        } else {
            m_scalar.dump(j, false, false, 0);
        }
    }

private:
    // Member names are plain words but for a user's map keys, which go through the escaping.
    void Key(const std::string& key) {
        // Printable ASCII without quote or backslash needs no escaping, so it is copied directly.
        if (std::all_of(key.begin(), key.end(), [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; })) {
            m_text += '"';
            m_text += key;
            m_text += '"';
        } else {
            m_scalar.dump(json(key), false, false, 0);
        }
    }

    std::string& m_text;
    nlohmann::detail::serializer<json> m_scalar;
};
}  // namespace

std::string DesignText(const json& description) {
    std::string text;
    CTextWriter(text).Append(description, 0);
    // Ends the text with a newline after the closing brace.
    text += '\n';
    return text;
}
