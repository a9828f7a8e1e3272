/*
 * Backs the schedule import dialog: it reads a schedule from a file or from text, keeps the
 * dialog's options as the texts typed, proposes subsystems from the schedule, and on OK builds
 * them into the open project as one editor action that Undo takes back. Proposing runs as
 * PrepareProposal, RunPrepared and FinishProposal; Propose runs the three in turn, and the middle
 * one works on its own document over a worker context when the engine gives one. Fields() is the
 * set of inputs a proposal depends on: m_proposedWith keeps those it was made from, and IsCurrent
 * compares them with the present ones.
 */
#include "design/ScheduleImportModel.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "base/Format.h"
#include "base/TextUtil.h"
#include "design/DesignBuilder.h"
#include "document/VeliskDoc.h"
#include "editing/DiagramEditor.h"
#include "editing/EditActions.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/ProjectSettings.h"
#include "model/SubAirConditionSystem.h"
#include "selection/EngineContext.h"
#include "selection/SelectorLogic.h"

namespace {

// The text a field shows for a value: up to two decimals, no trailing zeros.
std::string FieldText(double dValue) {
    // "%.2f" always writes a point, so the trailing zeros stop there: 2.50 gives "2.5", 3.00 gives
    // "3".
    std::string text = StrFormat("%.2f", dValue);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

// A field's number: a plain decimal, blanks around it allowed.
bool ReadField(const std::string& strText, double& dValue) {
    // Only spaces are trimmed; an empty or all-space text is no number.
    const size_t first = strText.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    return ParsePlainDecimal(std::string_view(strText).substr(first, strText.find_last_not_of(' ') + 1 - first), dValue);
}

// A subsystem as a new project or New Subsystem leaves it: an outdoor unit without model and
// nothing on its outlet.
bool IsEmptySubsystem(const CSubAirConditionSystem* sub) {
    // No subsystem, no root, or a root that has a model is not empty.
    if (!sub || !sub->m_pRoot || !sub->m_pRoot->GetModel().empty()) return false;
    const auto& outlets = sub->m_pRoot->m_childList;
    return outlets.size() == 1 && outlets.front()->m_nKind == NODE_EMPTY;
}

}  // namespace

// The option fields start from the default options, lengths shown in the display unit.
CScheduleImportModel::CScheduleImportModel(CVeliskDoc& doc) : m_doc(doc), m_context(*doc.Engine()) {
    m_strRatio = StrFormat("%d", m_options.m_nRatioPercent);
    m_strDefaultLength = Length(m_options.m_dDefaultLength);
    m_strMainLength = Length(m_options.m_dMainLength);
    m_strJointLength = Length(m_options.m_dJointLength);
}

CScheduleImportModel::~CScheduleImportModel() = default;

std::string CScheduleImportModel::Length(double dMetres) const { return FieldText(m_context.Locale().LengthToDisplay(dMetres)); }

std::string CScheduleImportModel::LengthUnit() const { return m_context.Locale().GetUnitLabels().m_strLength; }

std::string CScheduleImportModel::RatioText() const { return m_strRatio; }

// The selector is scoped to this document while it is asked; NewWind is never offered here.
std::vector<std::string> CScheduleImportModel::IndoorTypes() const {
    std::vector<std::string> types;
    CSelectorDocumentScope scope(m_context.Selector(), &m_doc);
    for (const std::string& type : m_context.ApplyModelLists(*m_doc.GetSettings()))
        if (type != "NewWind" && scope.Selector().IsTypeAvailable(type)) types.push_back(type);
    return types;
}

// "Rooms.csv, line 7, column 12: …"; "Rooms.csv: …" for the file as a whole.
static std::string ScheduleErrorText(const std::string& strName, const CScheduleError& error) {
    if (error.m_nLine <= 0) return strName + ": " + error.m_strMessage;
    return StrFormat("%s, line %d", strName.c_str(), error.m_nLine) + (error.m_nColumn > 0 ? StrFormat(", column %d", error.m_nColumn) : "") +
           ": " + error.m_strMessage;
}

bool CScheduleImportModel::Open(const std::string& strPath, bool bPropose) {
    // Messages name the file by the part after its last slash or backslash.
    const size_t slash = strPath.find_last_of("/\\");
    m_strName = slash == std::string::npos ? strPath : strPath.substr(slash + 1);
    // The shown proposal is dropped even when the read fails; a failed read leaves m_bHasSchedule
    // false.
    m_proposal = CProposal();
    CScheduleError error;
    m_bHasSchedule = ReadRoomScheduleFile(strPath, m_schedule, error, ScheduleReadOptionsFor(m_context.CatalogueLanguage()));
    if (!m_bHasSchedule) {
        m_strError = ScheduleErrorText(m_strName, error);
        return false;
    }
    // Substitutes belong to the schedule they were chosen for, so a new schedule starts without
    // them and is not current.
    m_proposedWith.reset();
    m_substitutes.clear();
    return !bPropose || Propose();
}

// As Open, for a schedule given as text; strName only names it in messages.
bool CScheduleImportModel::OpenText(const std::string& strText, const std::string& strName, bool bPropose) {
    m_strName = strName;
    m_proposal = CProposal();
    CScheduleError error;
    m_bHasSchedule = ReadRoomSchedule(strText, m_schedule, error, ScheduleReadOptionsFor(m_context.CatalogueLanguage()));
    if (!m_bHasSchedule) {
        m_strError = ScheduleErrorText(strName, error);
        return false;
    }
    m_proposedWith.reset();
    m_substitutes.clear();
    return !bPropose || Propose();
}

bool CScheduleImportModel::ReadOptions() {
    double dRatio = 0;
    // The ratio must be whole, so "100.0" passes and "100.5" fails.
    if (!ReadField(m_strRatio, dRatio) || dRatio != static_cast<int>(dRatio) || dRatio < 50 || dRatio > 135) {
        m_strError = "The capacity ratio is a whole number from 50 to 135 %.";
        return false;
    }
    m_options.m_nRatioPercent = static_cast<int>(dRatio);
    const std::pair<const std::string*, double*> lengths[] = {{&m_strDefaultLength, &m_options.m_dDefaultLength},
                                                             {&m_strMainLength, &m_options.m_dMainLength},
                                                             {&m_strJointLength, &m_options.m_dJointLength}};
    for (const auto& [text, value] : lengths) {
        double d = 0;
        // !(d > 0) also refuses a NaN.
        if (!ReadField(*text, d) || !(d > 0)) {
            m_strError = "A pipe length must be a number above 0: \"" + *text + "\".";
            return false;
        }
        *value = m_context.Locale().LengthToModel(d);
    }
    return true;
}

// Each schedule word that no offered type matches, ignoring case, is listed once in the order it
// first appears; an empty word and NewWind are skipped.
std::vector<std::string> CScheduleImportModel::MissingTypes() const {
    const std::vector<std::string> offered = IndoorTypes();
    std::vector<std::string> missing;
    auto among = [](const std::vector<std::string>& list, const std::string& word) {
        return std::any_of(list.begin(), list.end(), [&](const std::string& type) { return EqualsNoCase(type, word); });
    };
    for (const CScheduleRoom& room : m_schedule.m_rooms) {
        const std::string& word = room.m_strIndoorType;
        if (word.empty() || EqualsNoCase(word, "NewWind") || among(offered, word) || among(missing, word)) continue;
        missing.push_back(word);
    }
    return missing;
}

std::string CScheduleImportModel::Substitute(const std::string& strType) const {
    auto it = m_substitutes.find(strType);
    return it == m_substitutes.end() ? std::string() : it->second;
}

void CScheduleImportModel::SetSubstitute(const std::string& strType, const std::string& strInstead) {
    // An empty substitute removes the entry, so Substitute gives "" again.
    if (strInstead.empty())
        m_substitutes.erase(strType);
    else
        m_substitutes[strType] = strInstead;
}

CScheduleImportModel::CFields CScheduleImportModel::Fields() const {
    return {m_strRatio, m_strDefaultLength, m_strMainLength, m_strJointLength, m_options.m_strIndoorType, m_substitutes};
}

// False until a proposal has succeeded, and again once any field differs from the ones it was made
// with.
bool CScheduleImportModel::IsCurrent() const { return m_proposedWith && *m_proposedWith == Fields(); }

bool CScheduleImportModel::Propose() {
    // An empty progress callback.
    if (!PrepareProposal()) return false;
    RunPrepared({});
    return FinishProposal();
}

bool CScheduleImportModel::PrepareProposal() {
    m_strError.clear();
    if (!m_bHasSchedule) {
        m_strError = "No room schedule is open.";
        return false;
    }
    // Bad options drop the shown proposal too, so the dialog shows none made from other options.
    if (!ReadOptions()) {
        m_proposal = CProposal();
        m_proposedWith.reset();
        return false;
    }
    m_prepared = m_options;
    m_prepared.m_typeSubstitutes = m_substitutes;
    // The names of the open project, for a proposal worked out on a copy of its settings.
    m_prepared.m_namesInUse.clear();
    m_prepared.m_subsystemNamesInUse.clear();
    // Every node name in every subsystem's tree is collected, depth first, alongside each
    // subsystem's name.
    std::function<void(const CDeviceNode&)> collect = [&](const CDeviceNode& node) {
        m_prepared.m_namesInUse.insert(node.GetName());
        for (const auto& child : node.m_childList) collect(*child);
    };
    for (const auto& sub : m_doc.GetSystemList()->m_subsystemList) {
        m_prepared.m_subsystemNamesInUse.insert(sub->m_strName);
        if (sub->m_pRoot) collect(*sub->m_pRoot);
    }
    // m_preparing becomes m_proposedWith only if FinishProposal succeeds.
    m_preparing = Fields();
    // Settings, unit code, code prefix and language are copied now, so RunPrepared does not read
    // the open document when it has a worker.
    m_pSettings = std::make_unique<CProjectSettings>(*m_doc.GetSettings());
    m_strUnitCode = m_doc.GetSystemList()->m_strUnitCode;
    m_strCodePrefix = m_doc.GetSystemList()->m_strCodePrefix;
    m_strLanguage = m_context.CatalogueLanguage();
    // The worker is made once and kept for later proposals.
    if (!m_pWorker) m_pWorker = m_context.CreateWorker();
    m_pending = CProposal();
    m_bPendingOk = false;
    return true;
}

void CScheduleImportModel::RunPrepared(const std::function<bool(int, int)>& progress) {
    CProposalOptions options = m_prepared;
    options.m_progress = progress;
    m_pending = CProposal();
    m_pendingError = {};
    // Without a worker the proposal works on the open document itself.
    if (!m_pWorker) {
        m_bPendingOk = ProposeSystems(m_doc, m_schedule, options, m_pending, m_pendingError);
        return;
    }
    PrepareDesignContext(*m_pWorker, m_strLanguage);
    // A fresh document on the worker gets a copy of the settings; its own m_pDocument is put back,
    // as the copy carries the open project's.
    CVeliskDoc doc(m_pWorker.get());
    CProjectSettings& settings = *doc.GetSettings();
    CTreeDocument* pOwner = settings.m_pDocument;
    settings = *m_pSettings;
    settings.m_pDocument = pOwner;
    doc.GetSystemList()->m_strUnitCode = m_strUnitCode;
    doc.GetSystemList()->m_strCodePrefix = m_strCodePrefix;
    m_bPendingOk = ProposeSystems(doc, m_schedule, options, m_pending, m_pendingError);
}

bool CScheduleImportModel::FinishProposal() {
    // A cancelled proposal leaves the one shown before.
    if (m_pending.m_bCancelled) {
        m_strError.clear();
        return false;
    }
    if (!m_bPendingOk) {
        m_proposal = CProposal();
        m_proposedWith.reset();
        // A fault with a schedule line gets the file name, line and column; others show only their
        // message.
        m_strError = m_pendingError.m_nLine > 0 ? ScheduleErrorText(m_strName, m_pendingError) : m_pendingError.m_strMessage;
        return false;
    }
    m_proposal = std::move(m_pending);
    // m_pending is reset to an empty proposal after its contents move out.
    m_pending = CProposal();
    m_proposedWith = m_preparing;
    return true;
}

// As ProposalSummary's table, but lengths in the display unit and each subsystem's findings joined
// by line breaks in a last column.
std::vector<CScheduleImportModel::CRow> CScheduleImportModel::Rows() const {
    std::vector<CRow> rows;
    for (const CProposedSubsystem& s : m_proposal.m_subsystems) {
        std::string findings;
        for (const std::string& finding : s.m_findings) findings += (findings.empty() ? "" : "\n") + finding;
        rows.push_back({s.m_strName, s.m_strZone, StrFormat("%zu", s.m_rooms.size()), StrFormat("%zu", s.m_indoorModels.size()),
                        s.IndoorSummary(), s.m_strOutdoor, StrFormat("%.0f %%", s.Ratio() * 100),
                        FieldText(m_context.Locale().LengthToDisplay(s.m_dLongestRun)),
                        FieldText(m_context.Locale().LengthToDisplay(s.m_dAfterFirst)), findings});
    }
    return rows;
}

std::vector<std::string> CScheduleImportModel::FindingTexts() const {
    std::vector<std::string> texts;
    for (const CProposalFinding& f : m_proposal.m_findings) texts.push_back(StrFormat("line %d: ", f.m_nLine) + f.m_strWhat + ": " + f.m_strReason);
    return texts;
}

std::vector<std::string> CScheduleImportModel::SubstitutionTexts() const {
    std::vector<std::string> texts;
    for (const CProposalFinding& f : m_proposal.m_substitutions)
        texts.push_back(StrFormat("line %d: ", f.m_nLine) + f.m_strWhat + ": " + f.m_strReason);
    return texts;
}

const CLocaleInfo& CScheduleImportModel::Locale() const { return m_context.Locale(); }

namespace {
// The name itself, or with a number when another subsystem took it since.
std::string FreeSubsystemName(const CAirConditionSystem& list, const std::string& strName) {
    std::string name = strName;
    // "Main" becomes "Main (2)", then "Main (3)" while each is taken.
    for (int k = 2; list.IsSubsystemNameUsed(name); ++k) name = strName + StrFormat(" (%d)", k);
    return name;
}
}  // namespace

bool CScheduleImportModel::OnOK(CDiagramEditor& editor) {
    // A stale or missing proposal is made again before anything is built.
    if (!IsCurrent() && !Propose()) return false;
    if (!CanOK()) return false;
    CAirConditionSystem& list = *m_doc.GetSystemList();
    const nlohmann::ordered_json subsystems = m_proposal.m_description["subsystems"];
    CSubAirConditionSystem* home = m_context.CurrentSubsystem();
    const auto& subs = list.m_subsystemList;
    // The current subsystem is used only while it is still in the list; else the first one, and in
    // an empty project a new one named after the first proposed subsystem.
    if (std::none_of(subs.begin(), subs.end(), [&](const auto& sub) { return sub.get() == home; }))
        home = subs.empty() ? nullptr : subs.front().get();
    if (!home) home = list.CreateSubsystem(FreeSubsystemName(list, subsystems[0]["name"].get<std::string>()));
    // An empty subsystem with no history takes the first proposed subsystem instead of staying
    // empty beside it.
    const bool bReuse = IsEmptySubsystem(home) && home->m_history.Count() == 0;
    m_doc.SelectSubsystem(home->m_strName);
    editor.Select(home->m_pRoot.get());

    // What the step's first run found; redo builds what that run built.
    auto fault = std::make_shared<std::string>();
    // The second part holds pointers, a copy of the subsystems and the shared fault rather than
    // references to this call's locals.
    CVeliskDoc* pDoc = &m_doc;
    CEngineContext* pContext = &m_context;
    editor.RunAction(
        [&](CDeviceNode&) {
            // Nothing is built into home unless it is reused.
            if (!bReuse) return;
            const CMetricUnitsScope metric(m_context);  // built in metric units, as proposed
            const std::string name = subsystems[0]["name"].get<std::string>();
            // The undo step gives the subsystem its old name back.
            if (home->m_strName != name) RenameSubsystemEverywhere(m_doc, home->m_strName, FreeSubsystemName(list, name));
            std::string error;
            // Only the first failure is kept in fault.
            if (!BuildDesignSubsystem(m_doc, *home, subsystems[0], error, {}) && fault->empty())
                *fault = "Subsystem \"" + name + "\" could not be built: " + error;
        },
        [pDoc, pContext, subsystems, fault, nFirst = bReuse ? size_t{1} : size_t{0}] {
            const CMetricUnitsScope metric(*pContext);
            CAirConditionSystem& systems = *pDoc->GetSystemList();
            std::vector<std::string> added;
            // Index 0 was already built into home when it is reused.
            for (size_t i = nFirst; i < subsystems.size(); ++i) {
                nlohmann::ordered_json described = subsystems[i];
                // The free name is chosen when the part runs and written into the description that
                // is built.
                const std::string name = FreeSubsystemName(systems, described["name"].get<std::string>());
                described["name"] = name;
                CSubAirConditionSystem* sub = systems.CreateSubsystem(name);
                added.push_back(name);
                std::string error;
                if (!BuildDesignSubsystem(*pDoc, *sub, described, error, {}) && fault->empty())
                    *fault = "Subsystem \"" + name + "\" could not be built: " + error;
            }
            return added;
        });
    if (!fault->empty()) {
        // Nothing half imported: the whole step goes back.
        m_doc.SelectSubsystem(home->m_strName);
        // Home is selected again before the step is undone.
        editor.Undo();
        m_strError = *fault;
        editor.Changed();
        return false;
    }
    editor.Changed();
    return true;
}
