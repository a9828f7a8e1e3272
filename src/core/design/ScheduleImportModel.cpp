#include "design/ScheduleImportModel.h"

#include <fstream>
#include <iterator>

#include "base/Format.h"
#include "design/DesignBuilder.h"
#include "document/VeliskDoc.h"
#include "editing/DiagramEditor.h"
#include "editing/EditActions.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "selection/EngineContext.h"
#include "selection/SelectorLogic.h"

namespace {

// The text a field shows for a value: up to two decimals, no trailing zeros.
std::string FieldText(double dValue) {
    std::string text = StrFormat("%.2f", dValue);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

// A field's number: a plain decimal, blanks around it allowed.
bool ReadField(const std::string& strText, double& dValue) {
    const size_t first = strText.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    return ParsePlainDecimal(std::string_view(strText).substr(first, strText.find_last_not_of(' ') + 1 - first), dValue);
}

// A subsystem as a new project or New Subsystem leaves it: an outdoor unit without model and
// nothing on its outlet.
bool IsEmptySubsystem(const CSubAirConditionSystem* sub) {
    if (!sub || !sub->m_pRoot || !sub->m_pRoot->GetModel().empty()) return false;
    const auto& outlets = sub->m_pRoot->m_childList;
    return outlets.size() == 1 && outlets.front()->m_nKind == NODE_EMPTY;
}

}  // namespace

CScheduleImportModel::CScheduleImportModel(CVeliskDoc& doc) : m_doc(doc), m_context(*doc.Engine()) {
    m_strRatio = StrFormat("%d", m_options.m_nRatioPercent);
    m_strDefaultLength = Length(m_options.m_dDefaultLength);
    m_strMainLength = Length(m_options.m_dMainLength);
    m_strJointLength = Length(m_options.m_dJointLength);
}

std::string CScheduleImportModel::Length(double dMetres) const { return FieldText(m_context.Locale().LengthToDisplay(dMetres)); }

std::string CScheduleImportModel::LengthUnit() const { return m_context.Locale().GetUnitLabels().m_strLength; }

std::string CScheduleImportModel::RatioText() const { return m_strRatio; }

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

bool CScheduleImportModel::Open(const std::string& strPath) {
    const size_t slash = strPath.find_last_of("/\\");
    m_strName = slash == std::string::npos ? strPath : strPath.substr(slash + 1);
    m_proposal = CProposal();
    CScheduleError error;
    m_bHasSchedule = ReadRoomScheduleFile(strPath, m_schedule, error, ScheduleReadOptionsFor(m_context.CatalogueLanguage()));
    if (!m_bHasSchedule) {
        m_strError = ScheduleErrorText(m_strName, error);
        return false;
    }
    return Propose();
}

bool CScheduleImportModel::OpenText(const std::string& strText, const std::string& strName) {
    m_strName = strName;
    m_proposal = CProposal();
    CScheduleError error;
    m_bHasSchedule = ReadRoomSchedule(strText, m_schedule, error, ScheduleReadOptionsFor(m_context.CatalogueLanguage()));
    if (!m_bHasSchedule) {
        m_strError = ScheduleErrorText(strName, error);
        return false;
    }
    return Propose();
}

bool CScheduleImportModel::ReadOptions() {
    double dRatio = 0;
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
        if (!ReadField(*text, d) || !(d > 0)) {
            m_strError = "A pipe length must be a number above 0: \"" + *text + "\".";
            return false;
        }
        *value = m_context.Locale().LengthToModel(d);
    }
    return true;
}

bool CScheduleImportModel::Propose() {
    m_proposal = CProposal();
    m_strError.clear();
    if (!m_bHasSchedule) {
        m_strError = "No room schedule is open.";
        return false;
    }
    if (!ReadOptions()) return false;
    CScheduleError error;
    if (!ProposeSystems(m_doc, m_schedule, m_options, m_proposal, error)) {
        m_strError = error.m_nLine > 0 ? StrFormat("%s, line %d: ", m_strName.c_str(), error.m_nLine) + error.m_strMessage : error.m_strMessage;
        return false;
    }
    return true;
}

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

const CLocaleInfo& CScheduleImportModel::Locale() const { return m_context.Locale(); }

bool CScheduleImportModel::OnOK(CDiagramEditor& editor) {
    if (!CanOK()) return false;
    CAirConditionSystem& list = *m_doc.GetSystemList();
    const nlohmann::ordered_json& subsystems = m_proposal.m_description["subsystems"];
    const CMetricUnitsScope metric(m_context);  // built in metric units, as proposed
    bool bOk = true;
    for (size_t i = 0; i < subsystems.size() && bOk; ++i) {
        const nlohmann::ordered_json& described = subsystems[i];
        const std::string name = described["name"].get<std::string>();
        CSubAirConditionSystem* sub = m_context.CurrentSubsystem();
        const bool bReuse = i == 0 && IsEmptySubsystem(sub) && sub->m_history.Count() == 0;
        if (!bReuse) sub = list.CreateSubsystem(name);
        m_doc.SelectSubsystem(sub->m_strName);
        editor.Select(sub->m_pRoot.get());
        std::string error;
        editor.RunAction([&](CDeviceNode&) {
            // The undo step gives the subsystem its old name back.
            if (bReuse && sub->m_strName != name) RenameSubsystemEverywhere(m_doc, sub->m_strName, name);
            CBuildOptions options;
            bOk = BuildDesignSubsystem(m_doc, *sub, described, error, options);
        });
        if (!bOk) {
            editor.Undo();
            m_strError = "Subsystem \"" + name + "\" could not be built: " + error;
        }
    }
    editor.Changed();
    return bOk;
}
