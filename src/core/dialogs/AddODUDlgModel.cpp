/*
 * Backs the outdoor-unit dialog. The constructor opens a selector scope on the node's document and
 * builds the capacity-ratio choices. For an existing unit it also asks the selector for a
 * recommendation at the stored connected capacity and shows the stored model. ShowModel is the one
 * place that sets the model, fills the module list and decides whether a heat-recovery
 * combination's order needs confirming; opening, recommending, choosing from the list and Other
 * all go through it. OnOK checks the identifiers, pipe length, model, module order, capacity ratio
 * and branch ratios in that order, and writes nothing into the node until all of them pass.
 */
#include "dialogs/AddODUDlgModel.h"

#include <algorithm>
#include <filesystem>

#include "base/Format.h"
#include "base/ProgramFolder.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/EditDialogs.h"
#include "dialogs/OtherModelSelDlgModel.h"
#include "document/Project.h"
#include "document/VeliskDoc.h"
#include "editing/EditActions.h"
#include "electrical/PowerSystem.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/ProjectSettings.h"
#include "model/SubAirConditionSystem.h"
#include "monitoring/RemoteMonitorSystem.h"
#include "report/ReportHelper.h"
#include "selection/EngineContext.h"
#include "selection/SelectorLogic.h"

namespace {
// Compared with the project's series to decide whether the ratio field applies.
constexpr const char* kHotWaterSeries = "Venos";

// True when any indoor unit below the root has no model.
bool HasUnitsWithoutModel(const CDeviceNode& root) {
    std::vector<std::string> names;
    for (const auto& child : root.m_childList) CSelectorLogic::ListUnitsWithoutModel(child.get(), names);
    return !names.empty();
}
}  // namespace

CAddODUDlgModel::CAddODUDlgModel(CEngineContext& context, CDeviceNode& root, int nMode)
    : m_context(context),
      m_node(root),
      m_nMode(nMode),
      m_pEngine(std::make_unique<CSelectorDocumentScope>(context.Selector(), root.m_pDocument)) {
    CSelectorLogic& selector = Selector();
    const CLocaleInfo& locale = context.Locale();
    if (const CProjectSettings* project = Project()) m_strSeries = project->GetSeries();
    m_bHotWaterSeries = m_strSeries == kHotWaterSeries;
    m_bFreshAir = selector.SubsystemHasFreshAir();
    m_nIdus = root.CountIDUs();
    // This gives "50" to "135" in steps of 5 (18 choices), or "50" to "100" (11 choices) when the
    // subsystem has fresh air.
    for (int n = 50; n <= (m_bFreshAir ? 100 : 135); n += 5) m_ratios.push_back(StrFormat("%d", n));
    selector.ResetCapacityRatios();
    // The pending state is copied into the root's reselect flag on OK. Only OnRecommend clears it.
    m_bRecommendPending = root.m_bReselect != 0 || HasUnitsWithoutModel(root);
    m_strSubsystem = m_strShownSubsystem = root.GetSubsystem();
    m_strName = m_strShownName = root.GetName();
    m_strElbows = "0";
    // A new unit stops here, with no model, no connected capacity and the length field empty.
    if (nMode == 0) return;

    // The unrounded model-unit load is kept for the ratio check in OnOK; the display figure feeds
    // the recommendation.
    m_dConnectedModel = root.m_dLoad;
    m_dConnected = locale.CapacityToDisplay(root.m_dLoad);
    TakeRecommendation(selector.CommendODU(root.GetType(), true, m_dConnected, m_nIdus), EShown::Opened);
    const std::string& strModel = root.GetModel();
    // The stored model is appended when the recommendation did not list it, so ShowModel below can
    // show it.
    if (!strModel.empty() && std::find(m_models.begin(), m_models.end(), strModel) == m_models.end())
        m_models.push_back(strModel);
    ShowModel(strModel, EShown::Opened);
    m_nShownElbows = root.GetElbows();
    m_strElbows = StrFormat("%d", m_nShownElbows);
    const std::string strLength = StrFormat("%.2f", locale.LengthToDisplay(root.GetLength()));
    // Parsed from the formatted text so that LeaveLength compares like with like. A zero length
    // shows an empty field, which OnOK refuses until something is typed.
    m_dShownLength = ParseDecimal(strLength);
    m_strLength = m_dShownLength == 0 ? std::string() : strLength;
}

CAddODUDlgModel::~CAddODUDlgModel() = default;

const std::string& CAddODUDlgModel::Text(int n) const { return m_context.Text(n); }

CSelectorLogic& CAddODUDlgModel::Selector() const { return m_pEngine->Selector(); }

const CProjectSettings* CAddODUDlgModel::Project() const {
    return m_node.m_pDocument ? m_node.m_pDocument->GetSettings() : nullptr;
}

const CDeviceODUInfo* CAddODUDlgModel::Record(const std::string& strModel) const {
    CAirConditionSystem* list = m_node.GetSystemList();
    return list && !strModel.empty() ? list->GetODURecord(strModel) : nullptr;
}

bool CAddODUDlgModel::IsCooling() const { return !Project() || Project()->IsCoolingLoad(); }
bool CAddODUDlgModel::IsHeatRecovery() const { return Project() && Project()->IsHeatRecovery(); }

std::string CAddODUDlgModel::Caption() const {
    switch (m_nMode) {
        case 0: return Text(169);
        case 1: return Text(170);
        case 2: return Text(171);
        case 3: return Text(172);
        default: return {};
    }
}

std::string CAddODUDlgModel::RatioLabel() const { return Text(m_bFreshAir ? 296 : 173); }
std::string CAddODUDlgModel::CapacityUnit() const { return m_context.Locale().GetUnitLabels().m_strCapacity; }
std::string CAddODUDlgModel::LengthUnit() const { return m_context.Locale().GetUnitLabels().m_strLength; }

// ---- capacity ratio ----

void CAddODUDlgModel::SetRatioText(const std::string& strText) { m_strRatio = FilterNumberText(strText, false); }

void CAddODUDlgModel::PickRatio(const std::string& strText) {
    SetRatioText(strText);
    ReadRatio();
}

void CAddODUDlgModel::ReadRatio() {
    if (m_bHotWaterSeries) return;  // no ratio field: the band of the hot-water models decides
    // A field left empty (or 0) would divide the capacity by nothing: it reads as the default 100.
    int nPercent = m_strRatio.size() <= 4 ? ParseInt(m_strRatio) : 0;
    if (nPercent <= 0) {
        nPercent = 100;
        m_strRatio = "100";
    }
    // Called before every recommendation and before the ratio check in OnOK.
    Selector().PickCapacityRatio(nPercent);
}

// ---- the models ----

std::string CAddODUDlgModel::ConnectedText() const { return StrFormat("%.2f", m_dConnected); }

std::string CAddODUDlgModel::Description() const {
    const CDeviceODUInfo* record = Record(m_strModel);
    if (!record) return {};
    return Text(260) + " " + record->m_strSeriesName + ", " + record->m_strRefrigerant +
           StrFormat(", %dV/%dHz", record->m_nVolt, record->m_nFreq);
}

std::string CAddODUDlgModel::CoolingText() const {
    const CDeviceODUInfo* record = Record(m_strModel);
    return record ? StrFormat("%.2f", m_context.Locale().CapacityToDisplay(record->m_dCoolCap)) : std::string();
}

std::string CAddODUDlgModel::HeatingText() const {
    const CDeviceODUInfo* record = Record(m_strModel);
    return record ? StrFormat("%.2f", m_context.Locale().CapacityToDisplay(record->m_dHeatCap)) : std::string();
}

std::string CAddODUDlgModel::MaxIdusText() const {
    const CDeviceODUInfo* record = Record(m_strModel);
    return record ? StrFormat("%d", record->m_nMaxIDUs) : std::string();
}

std::string CAddODUDlgModel::PicturePath() const {
    const CDeviceODUInfo* record = Record(m_strModel);
    if (!record || record->m_strPic_Name.empty()) return {};
    // Empty when the record names no picture or the file is not a regular file.
    std::string path = JoinPath(m_context.ProgramDir(), "Pictures/" + record->m_strPic_Name);
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? path : std::string();
}

void CAddODUDlgModel::TakeRecommendation(const COduRecommendation& result, EShown how) {
    // The list is replaced only when the result reports it as cleared, but the pick is always
    // shown; an empty pick clears the model.
    if (result.m_bListCleared) m_models = result.m_models;
    // The list was refilled: what it does not select is no longer selected.
    ShowModel(result.m_strPick, how);
}

void CAddODUDlgModel::ShowModel(const std::string& strModel, EShown how) {
    const bool bNew = strModel != m_strModel;
    m_strModel = strModel;
    const CDeviceODUInfo* record = Record(strModel);
    m_modules.clear();
    if (!record) return;
    // The unit's own model shows the order confirmed for it.
    m_modules = strModel == m_node.GetModel() ? m_node.GetModuleOrder(*record) : record->m_componentList;
    // Non-combination models and non-heat-recovery projects never need confirming. Without a
    // record the function has already returned, with the flag unchanged and the module list empty.
    if (!(record->m_bCombination && IsHeatRecovery())) {
        m_bOrderConfirmed = true;
    } else if (how == EShown::List || (how != EShown::Opened && bNew)) {
        // The order of a heat-recovery combination is the user's to confirm with "<" or ">".
        m_bOrderConfirmed = false;
        m_context.ShowText(182);
    }
}

void CAddODUDlgModel::OnRecommend() {
    ReadRatio();
    std::vector<std::string> names;
    for (const auto& child : m_node.m_childList) CSelectorLogic::ListUnitsWithoutModel(child.get(), names);
    // Units without a model and units waiting for re-selection both block the recommendation with
    // text 181, the second shown as an error.
    if (!names.empty()) {
        m_context.ShowText(181);
        return;
    }
    CSelectorLogic::ListUnitsToReselect(&m_node, names);
    if (!names.empty()) {
        m_context.ShowText(181, EMsgIcon::Error);
        return;
    }
    CSelectorLogic& selector = Selector();
    // The connected capacity comes from the selector's indoor total, not from the stored load.
    m_dConnectedModel = selector.GetTotalIndoorCapacity();
    m_dConnected = m_context.Locale().CapacityToDisplay(m_dConnectedModel);
    m_bRecommendPending = false;
    // Recommends within the project series, where opening used the root's type.
    TakeRecommendation(selector.CommendODU(m_strSeries, false, m_dConnected, m_nIdus), EShown::Recommended);
}

void CAddODUDlgModel::ChooseModel(const std::string& strModel) {
    // Models that are not in the list are ignored.
    if (std::find(m_models.begin(), m_models.end(), strModel) != m_models.end()) ShowModel(strModel, EShown::List);
}

bool CAddODUDlgModel::OnOther(CEditDialogs& dialogs) {
    const CProjectSettings* project = Project();
    if (!project) return false;
    COtherModelSelDlgModel other(m_context, *project, m_strSeries, true);
    if (!other.HasList() || !dialogs.RunOtherModelDialog(other) || other.Result().empty()) return false;
    const std::string& strModel = other.Result();
    if (std::find(m_models.begin(), m_models.end(), strModel) == m_models.end()) m_models.push_back(strModel);
    ShowModel(strModel, EShown::Other);
    return true;
}

int CAddODUDlgModel::OnParameterTable() {
    CVeliskDoc* doc = DocumentOf(m_node.m_pDocument);
    if (m_strModel.empty() || !doc) return 0;
    CReportHelper report(m_context, *doc);
    // Returns the report's result, or 0 when there is no model or no document.
    return report.WriteModelList({}, {m_strModel}, 1);
}

// ---- module order ----

bool CAddODUDlgModel::CanReorderModules() const {
    const CDeviceODUInfo* record = Record(m_strModel);
    // Reordering needs a heat-recovery combination with at least two modules.
    return record && record->m_bCombination && IsHeatRecovery() && m_modules.size() > 1;
}

bool CAddODUDlgModel::CanMoveModule(int nIndex, int nStep) const {
    const int nTarget = nIndex + nStep;
    return CanReorderModules() && nIndex >= 0 && nIndex < int(m_modules.size()) && nTarget >= 0 &&
           nTarget < int(m_modules.size());
}

int CAddODUDlgModel::MoveModule(int nIndex, int nStep) {
    if (!CanMoveModule(nIndex, nStep)) return nIndex;
    // For modules A, B, C, MoveModule(2, -1) gives A, C, B and returns 1. Any move confirms the
    // order.
    std::swap(m_modules[size_t(nIndex)], m_modules[size_t(nIndex + nStep)]);
    m_bOrderConfirmed = true;
    return nIndex + nStep;
}

// ---- main pipe and identifiers ----

void CAddODUDlgModel::SetLengthText(const std::string& strText) { m_strLength = FilterNumberText(strText, true); }

void CAddODUDlgModel::SetElbowsText(const std::string& strText) {
    m_strElbows = FilterElbowsText(strText);
}

void CAddODUDlgModel::LeaveLength(bool bToCancel) {
    // Length and elbows are both compared with the values first shown, whichever field was left.
    if (!bToCancel) m_bPipeChanged = ParseDecimal(m_strLength) != m_dShownLength || ParseInt(m_strElbows) != m_nShownElbows;
}

void CAddODUDlgModel::LeaveElbows(bool bToCancel) { LeaveLength(bToCancel); }

bool CAddODUDlgModel::IsClashingName(const std::string& strText, const std::string& strShown) const {
    CAirConditionSystem* list = m_node.GetSystemList();
    // A clash is a changed text that the list already holds for a different node.
    return list && strText != strShown && list->IsNameUsed(strText) && list->FindNode(strText) != &m_node;
}

bool CAddODUDlgModel::LeaveName(bool bToCancel) {
    if (bToCancel) return true;
    if (!m_context.CheckNameText(m_strName)) return false;
    if (!IsClashingName(m_strName, m_strShownName)) return true;
    m_context.ShowText(128, EMsgIcon::Warning);
    return false;
}

bool CAddODUDlgModel::LeaveSubsystem(bool bToCancel) {
    if (bToCancel) return true;
    if (!m_context.CheckNameText(m_strSubsystem)) return false;
    if (!IsClashingName(m_strSubsystem, m_strShownSubsystem)) return true;
    m_context.ShowText(128, EMsgIcon::Warning);
    return false;
}

// ---- OK ----

bool CAddODUDlgModel::OnOK() {
    CAirConditionSystem* list = m_node.GetSystemList();
    const CLocaleInfo& locale = m_context.Locale();
    CSelectorLogic& selector = Selector();
    // The checks run before any write, so a refused OK leaves the node as it was.
    if (m_strSubsystem.empty()) {
        m_context.ShowMessage(Text(131) + " " + Text(281), EMsgIcon::Error);
        return false;
    }
    // Two subsystems of one name could no longer be told apart (strip, electrical and monitoring
    // entries go by the name); nor could two units.
    if (list && m_strSubsystem != m_strShownSubsystem && list->IsSubsystemNameUsed(m_strSubsystem)) {
        m_context.ShowText(319, EMsgIcon::Error);
        return false;
    }
    if (!m_context.CheckNameText(m_strSubsystem) || !m_context.CheckNameText(m_strName)) return false;
    if (IsClashingName(m_strName, m_strShownName)) {
        m_context.ShowText(128, EMsgIcon::Warning);
        return false;
    }
    const double dLength = ParseDecimal(m_strLength);
    if (dLength <= 0) {
        m_context.ShowText(117, EMsgIcon::Error);
        return false;
    }
    // Without a model there is nothing to confirm (and no capacity to take the ratio of).
    const CDeviceODUInfo* record = Record(m_strModel);
    if (!record) {
        m_context.ShowText(90, EMsgIcon::Warning);
        return false;
    }
    if (!m_bOrderConfirmed) {
        m_context.ShowText(182);
        return false;
    }
    // Normalises an empty or oversized ratio field to 100 before the check.
    ReadRatio();
    // Taken from the unrounded figures: the display unit's two decimals would move a ratio of exactly
    // 50 % below the bound in imperial units.
    if (!CSelectorLogic::CapacityRatioWithin(m_dConnectedModel, IsCooling() ? record->m_dCoolCap : record->m_dHeatCap,
                                             m_bFreshAir)) {
        m_context.ShowText(m_bFreshAir ? 295 : 179);
        return false;
    }
    std::vector<std::string> joints;
    // A true result means branch joints failed; their names are joined with "、" in front of text
    // 303.
    if (selector.CheckBranchRatio(IsCooling(), joints)) {
        std::string strText;
        for (size_t i = 0; i < joints.size(); ++i) strText += (i ? "、" : "") + joints[i];
        m_context.ShowMessage(strText + Text(303));
        return false;
    }

    m_node.SetModel(m_strModel);
    m_node.SetDiameters(record->m_dGasPipeDia, record->m_dLiPipeDia);
    // The third diameter is written only in heat-recovery projects.
    if (IsHeatRecovery()) m_node.SetDia3(record->m_dHPGasPipeDia);
    m_node.SetType(m_strSeries);
    // The load is stored in model units, unrounded.
    m_node.m_dLoad = m_dConnectedModel;
    m_node.SetElbows(ParseInt(m_strElbows));
    m_node.SetLength(locale.LengthToModel(dLength));
    // The subsystem is renamed before the unit, so the automatic name below is built from the new
    // subsystem name.
    if (m_strSubsystem != m_strShownSubsystem) RenameSubsystem(m_strSubsystem);
    // An emptied identifier gives the unit its automatic name again.
    std::string strName = m_strName;
    if (strName.empty()) strName = list ? list->AutomaticOutdoorName(m_strSubsystem, &m_node) : m_strSubsystem + "_ODU";
    if (strName != m_node.GetName()) {
        // A name the list already holds is refused with text 225, and the unit keeps its old name.
        if (list && !list->IsNameUsed(strName)) RenameUnitEverywhere(m_node, strName);
        else m_context.ShowText(225, EMsgIcon::Warning);
    }
    m_node.m_bReselect = m_bRecommendPending ? 1 : 0;

    if (list)
        for (const std::string& module : record->m_componentList) list->GetODURecord(module);
    selector.StoreOutdoorPerformance(m_strModel);
    // A combination stores the order shown in the dialog; other models store the record's module
    // list.
    selector.StoreModuleConnections(m_node, record->m_bCombination ? m_modules : record->m_componentList);
    return true;
}

void CAddODUDlgModel::RenameSubsystem(const std::string& strNew) {
    CAirConditionSystem* list = m_node.GetSystemList();
    // Finds the subsystem whose root is this node. If there is none, no document, or the rename
    // fails, only the node's tree takes the new name.
    CSubAirConditionSystem* sub = nullptr;
    if (list)
        for (const auto& candidate : list->m_subsystemList)
            if (candidate->m_pRoot.get() == &m_node) sub = candidate.get();
    CVeliskDoc* doc = DocumentOf(m_node.m_pDocument);
    if (!sub || !doc || !RenameSubsystemEverywhere(*doc, sub->m_strName, strNew))
        m_node.SetSubsystemOnTree(strNew);
}

bool CAddODUDlgModel::HasSeveralBoards() const {
    // Uses the node's stored model, not the one chosen in the dialog.
    const CDeviceODUInfo* record = Record(m_node.GetModel());
    return record && record->m_nCon_Boards > 1;
}
