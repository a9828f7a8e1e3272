/*
 * Gives the editing commands their shared steps: emptying a node, giving a unit its switch box and
 * opening a node's dialog. It also carries a unit's or subsystem's rename into the board
 * assignments and the electrical and monitoring settings, which know them by name.
 */
#include "editing/EditActions.h"

#include <algorithm>

#include "document/Project.h"
#include "document/VeliskDoc.h"
#include "editing/CommandDialogs.h"
#include "editing/DiagramEditor.h"
#include "electrical/PowerSystem.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "model/TBoxBitMap.h"
#include "monitoring/RemoteMonitorSystem.h"
#include "selection/EngineContext.h"
#include "selection/SelectorLogic.h"

// A heat-recovery indoor unit. EmptyNode moves its box 100 to the left when it is emptied.
bool IsShiftedUnit(const CDeviceNode& node) { return node.m_nKind == NODE_IDU && node.IsHeatRecovery(); }

void EmptyNode(CDeviceNode& node) {
    node.ClearChildren();
    // The shift test reads the node's kind, so it comes before the reset turns the node into an
    // outlet.
    if (IsShiftedUnit(node)) node.ShiftBox(-100);
    node.RenameNode("");
    node.ResetToEmpty();
}

void GiveSwitchBox(CDiagramEditor& editor, CDeviceNode& unit, bool bShiftUnit) {
    // Only the first switch box found is removed before the new one is added.
    for (const auto& child : unit.m_childList) {
        if (child->m_nKind == NODE_CHS) {
            unit.DeleteChild(child.get());
            break;
        }
    }
    CSelectorLogic& selector = editor.Context().Selector();
    // The box model follows the selector's capacity for the unit. The new box's children are
    // cleared, and the subsystem is marked modified.
    CDeviceNode* box = unit.AddSwitchBox(CSelectorLogic::GetSwitchBoxModel(selector.GetSwitchBoxCapacity(&unit)), bShiftUnit);
    box->ClearChildren();
    if (CSubAirConditionSystem* sub = editor.Subsystem()) sub->SetModified();
}

bool RunNodeDialog(CDiagramEditor& editor, CDeviceNode& node, int nMode) {
    CCommandDialogs* dialogs = editor.Dialogs();
    // Without dialogs, this counts as cancelled.
    return dialogs && dialogs->OpenNode(editor, node, nMode);
}

namespace {
template <class TMap>
void RenameKey(TMap& map, const std::string& strOld, const std::string& strNew) {
    // The mapped value moves with its node handle; when the old key is absent, nothing changes.
    auto node = map.extract(strOld);
    if (node.empty()) return;
    node.key() = strNew;
    map.insert(std::move(node));
}
}  // namespace

void CarryUnitRename(CVeliskDoc& doc, const std::string& strSubsystem, const std::string& strOld, const std::string& strNew) {
    // Nothing is done for an empty old name or an unchanged name. Otherwise every occurrence in
    // the board assignments, the phase map's key and the three-phase list takes the new name.
    if (strOld.empty() || strOld == strNew) return;
    auto rename = [&](std::vector<std::string>& names) { std::replace(names.begin(), names.end(), strOld, strNew); };
    if (CAirConditionSystem* list = doc.GetSystemList())
        if (CSubAirConditionSystem* sub = list->FindSubsystem(strSubsystem))
            for (auto& [board, units] : sub->m_mapBoardAssign) rename(units);
    CProject* project = doc.GetProject();
    if (!project || !project->m_pPowerSystem) return;
    if (CSubsystemElectricSettings* entry = project->m_pPowerSystem->FindSettings(strSubsystem)) {
        RenameKey(entry->m_mapPhase, strOld, strNew);
        rename(entry->m_listThreePhase);
    }
}

void RenameUnitEverywhere(CDeviceNode& node, const std::string& strNew) {
    // The old name is read before the rename so that the settings can find it.
    const std::string strOld = node.GetName();
    node.RenameNode(strNew);
    if (CVeliskDoc* doc = DocumentOf(node.m_pDocument)) CarryUnitRename(*doc, node.GetSubsystem(), strOld, strNew);
}

// By value: the old name is often the subsystem's own, which the renaming overwrites.
bool RenameSubsystemEverywhere(CVeliskDoc& doc, const std::string strOld, const std::string strNew) {
    CAirConditionSystem* list = doc.GetSystemList();
    // False when there is no system list or the list refuses the rename; nothing else is renamed
    // then.
    if (!list || !list->RenameSubsystem(strOld, strNew)) return false;
    // The electrical and monitoring settings know the subsystem by its name: they follow it.
    CProject* project = doc.GetProject();
    // The subsystem itself is already renamed, so a missing project still counts as success.
    if (!project) return true;
    if (project->m_pPowerSystem)
        if (CSubsystemElectricSettings* entry = project->m_pPowerSystem->FindSettings(strOld)) entry->m_strSubsystem = strNew;
    if (CRemoteMonitorSystem* remote = project->m_pRemoteMonitor.get()) {
        RenameKey(remote->m_settings.m_mapRows, strOld, strNew);
        RenameKey(remote->m_scratch.m_mapRows, strOld, strNew);
        RenameKey(remote->m_mapConfirmed, strOld, strNew);
    }
    return true;
}
