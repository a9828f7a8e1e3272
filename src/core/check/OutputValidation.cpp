/*
 * Runs the project's output gates in a fixed order and stops at the first one that fails. It
 * reports the gate's number, its language text and, for some gates, the units or list rows
 * involved. All checks run through the engine's selector, bound to this document by a
 * CSelectorDocumentScope for the whole run. RunSystemCheck puts a confirmation and a save after
 * the gates and keeps strPath unchanged unless the save succeeds.
 */
#include "check/OutputValidation.h"

#include <memory>

#include "document/Project.h"
#include "document/ProjectFile.h"
#include "document/VeliskDoc.h"
#include "electrical/PowerSystem.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "monitoring/IdusAssignSystem.h"
#include "monitoring/RemoteMonitorSystem.h"
#include "selection/EngineContext.h"
#include "selection/SelectorLogic.h"

namespace {
constexpr int kTextNoModel = 226;
constexpr int kTextReselect = 227;
constexpr int kTextIduCount = 241;
constexpr int kTextElectrical = 242;
constexpr int kTextRemote = 243;

// Used by gates that stop with a message only. It shows the text as information and returns the
// gate and text id; the caller adds m_units.
COutputGateResult Stop(CEngineContext& context, int nGate, int nText) {
    COutputGateResult result;
    result.m_nGate = nGate;
    result.m_nTextId = nText;
    context.ShowText(nText, EMsgIcon::Information);
    return result;
}

// Used by gates 3 and 4, which stop with a list instead of a message. The rows are built once, in
// feet when the locale is not metric. They are returned in the result and also shown through pList
// when one is given; without pList nothing is shown.
COutputGateResult StopWithList(CEngineContext& context, int nGate, int nText, const CViolationMap& violations,
                               bool bLengthFlag, CSystemErrorListView* pList) {
    COutputGateResult result;
    result.m_nGate = nGate;
    result.m_nTextId = nText;
    result.m_rows = BuildSystemErrorRows(context.Text(nText), violations, bLengthFlag, !context.Locale().IsMetric());
    if (pList) pList->ShowSystemErrors(nText, context.Text(nText), result.m_rows);
    return result;
}

}  // namespace

// Maps check codes 1 to 4 to their own list titles. Any other code gets text 240.
int CheckTitleText(int nCode) {
    switch (nCode) {
        case 1: return 228;
        case 2: return 229;
        case 3: return 230;
        case 4: return 231;
        default: return 240;
    }
}

// Collects the nodes first and then their names, so the names keep the walk's order: a node comes
// before what lies below it.
void ListUnitsMarkedForReselect(const CDeviceNode& node, std::vector<std::string>& names) {
    std::vector<const CDeviceNode*> nodes;
    ListNodesMarkedForReselect(node, nodes);
    for (const CDeviceNode* pFound : nodes) names.push_back(pFound->GetName());
}

// The node itself is listed only when it is an outdoor or indoor unit that is marked. Children of
// any kind not listed below are not entered, so nothing beneath them is listed.
void ListNodesMarkedForReselect(const CDeviceNode& node, std::vector<const CDeviceNode*>& nodes) {
    if ((node.m_nKind == NODE_ODU || node.m_nKind == NODE_IDU) && node.m_bReselect) nodes.push_back(&node);
    for (const auto& pChild : node.m_childList) {
        switch (pChild->m_nKind) {
            case NODE_ODU:
            case NODE_IDU:
            case NODE_PIPE:
            case NODE_BRANCH2:
            case NODE_HEADER4:
            case NODE_HEADER10:
            case NODE_CHS: ListNodesMarkedForReselect(*pChild, nodes); break;
            default: break;
        }
    }
}

COutputGateResult ValidateProjectForOutput(CEngineContext& context, CVeliskDoc& document, CSystemErrorListView* pList) {
    CProject& project = *document.GetProject();
    CAirConditionSystem& list = *project.GetSystemList();
    // The process's engine, answering for this document (also when none of its subsystems is current).
    CSelectorDocumentScope binding(context.Selector(), &document);
    CSelectorLogic* pSelector = &binding.Selector();

    // The same list serves gates 1 and 2. Gate 2 is reached only while it is still empty.
    std::vector<std::string> names;
    for (auto& pSub : list.m_subsystemList)
        if (pSub->m_pRoot) CSelectorLogic::ListUnitsWithoutModel(pSub->m_pRoot.get(), names);
    if (!names.empty()) {
        COutputGateResult result = Stop(context, 1, kTextNoModel);
        result.m_units = names;
        return result;
    }

    for (auto& pSub : list.m_subsystemList)
        if (pSub->m_pRoot) ListUnitsMarkedForReselect(*pSub->m_pRoot, names);
    if (!names.empty()) {
        COutputGateResult result = Stop(context, 2, kTextReselect);
        result.m_units = names;
        return result;
    }

    for (auto& pSub : list.m_subsystemList) {
        CViolationMap violations;
        const int nCode = pSelector->CheckSubsystem(pSub.get(), violations);
        // Stops at the first subsystem that returns a nonzero code. The list holds only that
        // subsystem's violations, under that code's title.
        if (nCode != 0) return StopWithList(context, 3, CheckTitleText(nCode), violations, true, pList);
    }

    // Unlike gate 3, the counts of all subsystems go into one map before the gate judges them.
    CViolationMap counts;
    for (auto& pSub : list.m_subsystemList) pSelector->CheckIduCount(pSub.get(), counts);
    if (!counts.empty()) return StopWithList(context, 4, kTextIduCount, counts, false, pList);

    // This code shows nothing for gate 5. PassOutputGate receives the context, and the result
    // carries text 270.
    if (project.m_pIdusAssign && !project.m_pIdusAssign->PassOutputGate(context)) {
        COutputGateResult result;
        result.m_nGate = 5;
        result.m_nTextId = 270;
        return result;
    }

    if (project.m_pPowerSystem && !project.m_pPowerSystem->PassOutputGate()) {
        COutputGateResult result;
        result.m_nGate = 6;
        // Which text is used depends on whether the project has three-phase units. Nothing is
        // shown here either.
        result.m_nTextId = project.m_pPowerSystem->HasThreePhaseUnits() ? kTextElectrical : 205;
        return result;
    }

    CRemoteMonitorSystem* pRemote = project.m_pRemoteMonitor.get();
    // When remote monitoring is required, it must be configured, the system must exist and its
    // coverage check must pass. When it is not required, an existing system's REMOTE_NONE option
    // slot and legacy value are set to 0 on the way through.
    if (document.m_bRemoteRequired) {
        if (!document.m_bRemoteConfigured || !pRemote || !pRemote->CheckCoverage())
            return Stop(context, 7, kTextRemote);
    } else if (pRemote) {
        pRemote->m_settings.m_nOptions[REMOTE_NONE] = 0;
        pRemote->m_settings.m_nLegacyValue = 0;
    }
    // A default result has gate 0, so Passed() is true.
    return {};
}

bool RunSystemCheck(CEngineContext& context, CVeliskDoc& document, std::string& strPath,
                    const std::function<bool(std::string& strPath)>& askSavePath, CSystemErrorListView* pList) {
    if (!ValidateProjectForOutput(context, document, pList).Passed()) return false;
    // Any answer other than Yes ends the command without saving.
    if (context.ShowText(273, EMsgIcon::Information, EMsgButtons::YesNo) != EMsgAnswer::Yes) return false;
    std::string strTarget = strPath;
    // For a project without a path, the callback is offered "Untitled.qvp" and may change it. A
    // missing callback, a cancel or an empty answer all return false.
    if (strTarget.empty()) {
        strTarget = "Untitled.qvp";
        if (!askSavePath || !askSavePath(strTarget) || strTarget.empty()) return false;
    }
    std::string strError;
    // strPath is set only after a successful save, so a failed save or a cancel leaves the
    // caller's path as it was.
    if (!SaveProjectFile(document, strTarget, strError)) {
        context.ShowMessage(strError, EMsgIcon::Error);
        return false;
    }
    strPath = strTarget;
    return true;
}
