/*
 * Implements the info, dump, resave and generate subcommands of the command-line program. Run
 * installs a synthetic record loader, works on one document inside an inner scope, then restores
 * the previous loader once that document is destroyed. generate builds a project from its options
 * and saves it. The other three first load the project, then print a text or JSON summary (info),
 * serialise the whole model as JSON (dump) or save it again under another name (resave). Every
 * load or save failure gives exit code 2; otherwise the code is 0.
 */
#include "ProjectCommands.h"

#include <nlohmann/json.hpp>

#include <iostream>

#include "app/AppContext.h"
#include "base/Format.h"
#include "document/Project.h"
#include "document/ProjectFile.h"
#include "document/ProjectGenerator.h"
#include "document/VeliskDoc.h"
#include "electrical/PowerSystem.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "monitoring/IdusAssignSystem.h"
#include "monitoring/RemoteMonitorSystem.h"

using json = nlohmann::ordered_json;

namespace {

// Exit code for both a project that cannot be loaded and a file that cannot be saved.
constexpr int kExitInput = 2;

// A rectangle becomes a four-number array in the order left, top, right, bottom.
json RectJson(const CRect& rc) { return json::array({rc.left, rc.top, rc.right, rc.bottom}); }

// Counts the branch2, header4 and header10 nodes in the subtree, including the node itself,
// walking only m_childList. For example, a root with two branch2 children, one of which holds a
// header4 child, gives 3.
int CountJoints(const CDeviceNode& node) {
    int n = (node.m_nKind == NODE_BRANCH2 || node.m_nKind == NODE_HEADER4 || node.m_nKind == NODE_HEADER10) ? 1 : 0;
    for (const auto& child : node.m_childList) n += CountJoints(*child);
    return n;
}

json SettingsJson(const CProjectSettings& s) {
    // The design date is written as "YYYY-MM-DD hh:mm:ss" when GetParts can split it, otherwise as
    // null. The raw value and status are written as well, so the stored date shows even when it
    // cannot be split.
    int y, mo, d, h, mi, se;
    json date = s.m_dtDesign.GetParts(y, mo, d, h, mi, se)
                    ? json(StrFormat("%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, se))
                    : json(nullptr);
    return json{{"projectName", s.m_strProjectName},
                {"contractNo", s.m_strContractNo},
                {"designDate", date},
                {"designDateValue", s.m_dtDesign.m_dDate},
                {"designDateStatus", s.m_dtDesign.m_nStatus},
                {"location", s.m_strLocation},
                {"customer", {{"name", s.m_strCustName}, {"title", s.m_strCustTitle}, {"company", s.m_strCustCompany},
                              {"address", s.m_strCustAddress}, {"phone", s.m_strCustPhone}, {"fax", s.m_strCustFax}}},
                {"designer", {{"name", s.m_strDesName}, {"title", s.m_strDesTitle}, {"company", s.m_strDesCompany},
                              {"address", s.m_strDesAddress}, {"phone", s.m_strDesPhone}, {"fax", s.m_strDesFax}}},
                {"frequency", s.m_nFrequency},
                {"refrigerant", s.m_strRefrigerant},
                {"climate", s.m_strClimate},
                {"series", s.m_strSeries},
                {"systemType", s.m_nSystemType},
                {"coolingLoad", s.m_bCoolingLoad},
                {"inCoolDry", s.m_fInCoolDry},
                {"inCoolRH", s.m_fInCoolRH},
                {"inCoolWet", s.m_fInCoolWet},
                {"outCoolDry", s.m_fOutCoolDry},
                {"inHeatDry", s.m_fInHeatDry},
                {"outHeatDry", s.m_fOutHeatDry},
                {"outHeatRH", s.m_fOutHeatRH},
                {"outHeatWet", s.m_fOutHeatWet},
                {"preserved", {s.m_nPreserved1, s.m_nPreserved2, s.m_fPreserved}}};
}

json NodeJson(const CDeviceNode& n) {
    // Expects every node it is given, including nested pipe nodes, to carry control info, since
    // m_pControlInfo is dereferenced without a test.
    const CControlUnitInfo& c = *n.m_pControlInfo;
    json j{{"kind", n.m_nKind},
           {"name", n.m_strName},
           {"subsystem", n.m_strSubsystem},
           {"type", n.m_strType},
           {"model", c.m_strModel},
           {"reselect", n.m_bReselect},
           {"rect", RectJson(n.m_rcNode)},
           {"topLabel", RectJson(n.m_rcTopLabel)},
           {"bottomLabel", RectJson(n.m_rcBottomLabel)},
           {"sideLabel", RectJson(n.m_rcSideLabel)},
           {"hasPipe", n.m_bHasPipe},
           {"noFrame", n.m_bNoFrame},
           {"bitmapId", n.m_nBitmapId},
           {"equivLength", n.m_dEquivLength},
           {"preserved", {n.m_nPreserved1, n.m_nPreserved2}},
           {"area", n.m_dArea},
           {"load", n.m_dLoad},
           {"room", n.m_strRoom},
           {"length", n.m_dLength},
           {"elbows", n.m_nElbows},
           {"diameters", {n.m_dDia1, n.m_dDia2, n.m_dDia3}},
           {"chsDiameters", {n.m_dChsDia1, n.m_dChsDia2}},
           {"chsLength", n.m_dChsLength},
           {"chsElbows", n.m_nChsElbows},
           {"heightDiff", n.m_dHeightDiff},
           {"selectMode", n.m_nSelectMode},
           {"control", {{"address", c.m_strAddress}, {"systemCode", c.m_strSystemCode}, {"unitCode", c.m_strUnitCode},
                        {"flag", c.m_bFlag}, {"valveCount", c.m_nValveCount},
                        {"waterDiameters", {c.m_dWaterDia1, c.m_dWaterDia2}}, {"hasSizes", c.m_bHasSizes},
                        {"sizeMm", c.m_strSizeMm}, {"sizeInch", c.m_strSizeInch}}}};
    // branchInfo appears only for nodes that have it. A pipe node is nested whole under "pipe",
    // and "children" is always written, as an empty array for a leaf.
    if (n.m_pBranchInfo) j["branchInfo"] = n.m_pBranchInfo->m_dValues;
    if (n.m_pPipe) j["pipe"] = NodeJson(*n.m_pPipe);
    json children = json::array();
    for (const auto& child : n.m_childList) children.push_back(NodeJson(*child));
    j["children"] = std::move(children);
    return j;
}

// Serialises the whole model in this order: document fields, font, settings, system list,
// subsystems with their node trees, electrical settings, then remote monitoring.
json DocumentJson(CVeliskDoc& doc) {
    CProject& project = *doc.GetProject();
    CAirConditionSystem& list = *doc.GetSystemList();
    const CLogFont& f = doc.m_font;
    json j;
    j["fileVersion"] = doc.m_nFileVersion;
    j["font"] = {{"height", f.m_nHeight}, {"width", f.m_nWidth}, {"escapement", f.m_nEscapement},
                 {"orientation", f.m_nOrientation}, {"weight", f.m_nWeight}, {"italic", f.m_bItalic},
                 {"underline", f.m_bUnderline}, {"strikeOut", f.m_bStrikeOut}, {"charSet", f.m_nCharSet},
                 {"outPrecision", f.m_nOutPrecision}, {"clipPrecision", f.m_nClipPrecision}, {"quality", f.m_nQuality},
                 {"pitchAndFamily", f.m_nPitchAndFamily}, {"faceName", f.m_strFaceName}};
    // The saved current-subsystem name is written as stored, without checking that such a
    // subsystem exists.
    j["currentSubsystem"] = doc.m_strSavedSubsystem;
    j["remoteRequired"] = doc.m_bRemoteRequired;
    j["remoteConfigured"] = doc.m_bRemoteConfigured;
    j["electricConfigured"] = doc.m_bElectricConfigured;
    j["nextIduNo"] = doc.m_nNextIduNo;
    j["nextBranchNo"] = doc.m_nNextBranchNo;
    j["nextChsNo"] = doc.m_nNextChsNo;
    j["unitSystemSI"] = doc.m_bSI;
    j["settings"] = SettingsJson(*project.GetSettings());
    json corrections = json::object();
    // Correction values are keyed by model name, and board assignments by board name in the same
    // way.
    for (const auto& [model, values] : list.m_mapCorrection) corrections[model] = values;
    j["systemList"] = {{"unitCode", list.m_strUnitCode}, {"nextSubsystemNo", list.m_nNextSubsystemNo},
                       {"codePrefix", list.m_strCodePrefix}, {"nextCodeNo", list.m_nNextCodeNo},
                       {"corrections", corrections}};
    json subs = json::array();
    for (const auto& pSub : list.m_subsystemList) {
        json boards = json::object();
        for (const auto& [board, units] : pSub->m_mapBoardAssign) boards[board] = units;
        json s{{"name", pSub->m_strName}, {"modified", pSub->m_bModified}, {"funcType", pSub->m_nFuncType}};
        // The component list is added only when the root's outdoor model resolves to a record
        // marked as a combination.
        if (const CDeviceODUInfo* pRecord = pSub->m_pRoot ? list.FindODURecord(pSub->m_pRoot->GetModel()) : nullptr;
            pRecord && pRecord->m_bCombination)
            s["components"] = pRecord->m_componentList;
        s["boardAssignment"] = std::move(boards);
        s["root"] = NodeJson(*pSub->m_pRoot);
        subs.push_back(std::move(s));
    }
    j["subsystems"] = std::move(subs);
    json electric = json::array();
    // One entry per power-system setting: its subsystem, its per-unit phase map and its
    // three-phase list.
    for (const auto& entry : project.m_pPowerSystem->m_settingsList) {
        json phases = json::object();
        for (const auto& [unit, phase] : entry->m_mapPhase) phases[unit] = phase;
        electric.push_back({{"subsystem", entry->m_strSubsystem}, {"phases", phases}, {"threePhase", entry->m_listThreePhase}});
    }
    j["electrical"] = std::move(electric);
    CRemoteMonitorSystem& remote = *project.m_pRemoteMonitor;
    json rows = json::object();
    for (const auto& [name, row] : remote.m_settings.m_mapRows) rows[name] = row;
    // totalUsedBoards comes from TotalUsedBoards() rather than from stored settings.
    j["remoteMonitoring"] = {{"totalUsedBoards", remote.TotalUsedBoards()}, {"rows", rows},
                             {"options", remote.m_settings.m_nOptions}, {"distance", remote.m_settings.m_fDistance},
                             {"legacyValue", remote.m_settings.m_nLegacyValue}};
    return j;
}

// The machine-readable form of info: file version, project name, full settings, and for each
// subsystem its outdoor model, indoor-unit count and joint count as CountJoints counts them.
json InfoJson(CVeliskDoc& doc) {
    const CProjectSettings& s = *doc.GetSettings();
    json j{{"fileVersion", doc.m_nFileVersion}, {"projectName", s.m_strProjectName}};
    j["settings"] = SettingsJson(s);
    json subs = json::array();
    for (const auto& pSub : doc.GetSystemList()->m_subsystemList) {
        subs.push_back({{"name", pSub->m_strName},
                        {"outdoorModel", pSub->m_pRoot->GetModel()},
                        {"indoorUnits", pSub->m_pRoot->CountIDUs()},
                        {"joints", CountJoints(*pSub->m_pRoot)}});
    }
    j["subsystems"] = std::move(subs);
    return j;
}

// The text form of info. The cooling indoor condition is printed as dry/wet and the heating
// outdoor condition as dry/wet, each with one decimal. An empty outdoor model is printed as
// "(none)".
void PrintInfo(CVeliskDoc& doc) {
    const CProjectSettings& s = *doc.GetSettings();
    std::cout << "File version: " << doc.m_nFileVersion << "\n"
              << "Project: " << s.m_strProjectName << "\n"
              << "Contract: " << s.m_strContractNo << "\n"
              << "Location: " << s.m_strLocation << "\n"
              << "Series: " << s.m_strSeries << ", " << s.m_nFrequency << " Hz, " << s.m_strRefrigerant << ", climate "
              << s.m_strClimate << ", system type " << s.m_nSystemType << "\n"
              << "Design conditions: cooling indoor " << StrFormat("%.1f/%.1f", s.m_fInCoolDry, s.m_fInCoolWet)
              << " °C, outdoor " << StrFormat("%.1f", s.m_fOutCoolDry) << " °C; heating indoor "
              << StrFormat("%.1f", s.m_fInHeatDry) << " °C, outdoor " << StrFormat("%.1f/%.1f", s.m_fOutHeatDry, s.m_fOutHeatWet)
              << " °C; selection by " << (s.m_bCoolingLoad ? "cooling" : "heating") << " load\n";
    const auto& subs = doc.GetSystemList()->m_subsystemList;
    std::cout << "Subsystems: " << subs.size() << "\n";
    for (const auto& pSub : subs) {
        const std::string& model = pSub->m_pRoot->GetModel();
        std::cout << "  " << pSub->m_strName << ": outdoor " << (model.empty() ? "(none)" : model) << ", "
                  << pSub->m_pRoot->CountIDUs() << " indoor units, " << CountJoints(*pSub->m_pRoot) << " joints\n";
    }
}

// Indents by two spaces and leaves non-ASCII text unescaped. Invalid UTF-8 in a project string is
// replaced rather than making dump throw.
std::string Dump(const json& j) { return j.dump(2, ' ', false, json::error_handler_t::replace); }

}  // namespace

// info, dump and resave share m_strPath, while resave and generate share m_strOut. generate
// accepts 1 to 1000 subsystems and 0 to 80 indoor units per subsystem, checked by CLI11 at parse
// time.
CProjectCommands::CProjectCommands(CLI::App& app) {
    m_pInfo = app.add_subcommand("info", "Project summary: file version, settings, and per subsystem its outdoor model and unit counts");
    m_pInfo->add_option("project", m_strPath, "Project file (*.qvp)")->required();
    m_pInfo->add_flag("--json", m_bJson, "Machine-readable output");
    m_pDump = app.add_subcommand("dump", "The whole project model as JSON");
    m_pDump->add_option("project", m_strPath, "Project file (*.qvp)")->required();
    m_pResave = app.add_subcommand("resave", "Load a project and save it again (any known version becomes the current one)");
    m_pResave->add_option("project", m_strPath, "Project file (*.qvp)")->required();
    m_pResave->add_option("out", m_strOut, "Output file")->required();
    m_pGenerate = app.add_subcommand("generate", "Write a large synthetic project for tests and benchmarks");
    m_pGenerate->add_option("out", m_strOut, "Output file")->required();
    m_pGenerate->add_option("--subsystems", m_nSubsystems, "Number of subsystems")->check(CLI::Range(1, 1000));
    m_pGenerate->add_option("--units", m_nUnits, "Indoor units per subsystem")->check(CLI::Range(0, 80));
    m_pGenerate->add_flag("--no-heat-recovery", m_bNoHeatRecovery, "A heat-pump project without switch boxes");
}

bool CProjectCommands::Run(CAppContext& context, int& nExitCode) {
    // Returns false, leaving the context untouched, when none of the four subcommands was parsed.
    if (!m_pInfo->parsed() && !m_pDump->parsed() && !m_pResave->parsed() && !m_pGenerate->parsed()) return false;
    // Generated projects use synthetic "GEN-" models; every other model goes to the catalogue.
    CSyntheticRecordLoader loader(context.RecordLoader());
    CRecordLoader* previous = context.RecordLoader();
    context.SetRecordLoader(&loader);
    nExitCode = 0;
    {
        CVeliskDoc doc(&context);
        std::string error;
        if (m_pGenerate->parsed()) {
            CGeneratorOptions options;
            options.m_nSubsystems = m_nSubsystems;
            options.m_nUnitsPerSubsystem = m_nUnits;
            // --no-heat-recovery is inverted into the option, so heat recovery is on unless the
            // flag is given.
            options.m_bHeatRecovery = !m_bNoHeatRecovery;
            GenerateProject(doc, options);
            if (!SaveProjectFile(doc, m_strOut, error)) {
                std::cerr << "velisk-cli: " << error << "\n";
                nExitCode = kExitInput;
            }
        } else if (!LoadProjectFile(doc, m_strPath, error)) {
            std::cerr << "velisk-cli: " << error << "\n";
            nExitCode = kExitInput;
        } else if (m_pInfo->parsed()) {
            if (m_bJson) {
                std::cout << Dump(InfoJson(doc)) << "\n";
            } else {
                PrintInfo(doc);
            }
        } else if (m_pDump->parsed()) {
            std::cout << Dump(DocumentJson(doc)) << "\n";
        } else if (m_pResave->parsed()) {
            // resave writes the loaded document back out through SaveProjectFile under the new
            // name. A failed save gives exit code 2.
            if (!SaveProjectFile(doc, m_strOut, error)) {
                std::cerr << "velisk-cli: " << error << "\n";
                nExitCode = kExitInput;
            }
        }
    }
    context.SetRecordLoader(previous);
    return true;
}
