#include "editing/EditActions.h"

#include "document/Project.h"
#include "document/VeliskDoc.h"
#include "editing/AddBranchDlgModel.h"
#include "editing/AddHydroBoxDlgModel.h"
#include "editing/AddIDUDlgModel.h"
#include "editing/AddODUDlgModel.h"
#include "editing/DiagramEditor.h"
#include "editing/EditDialogs.h"
#include "editing/EditPipeDlgModel.h"
#include "editing/IdusAssignDlgModel.h"
#include "electrical/PowerSystem.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "model/TBoxBitMap.h"
#include "monitoring/RemoteMonitorSystem.h"
#include "selection/EngineContext.h"
#include "selection/SelectorLogic.h"

bool IsShiftedUnit(const CDeviceNode& node) { return node.m_nKind == NODE_IDU && node.IsHeatRecovery(); }

void EmptyNode(CDeviceNode& node) {
    node.ClearChildren();
    if (IsShiftedUnit(node)) node.ShiftBox(-100);
    node.RenameNode("");
    node.ResetToEmpty();
}

void GiveSwitchBox(CDiagramEditor& editor, CDeviceNode& unit, bool bShiftUnit) {
    for (const auto& child : unit.m_childList) {
        if (child->m_nKind == NODE_CHS) {
            unit.DeleteChild(child.get());
            break;
        }
    }
    CSelectorLogic& selector = editor.Context().Selector();
    CDeviceNode* box = unit.AddSwitchBox(CSelectorLogic::GetSwitchBoxModel(selector.GetSwitchBoxCapacity(&unit)), bShiftUnit);
    box->ClearChildren();
    if (CSubAirConditionSystem* sub = editor.Subsystem()) sub->SetModified();
}

bool RunNodeDialog(CDiagramEditor& editor, CDeviceNode& node, int nMode) {
    CEditDialogs* dialogs = editor.Dialogs();
    if (!dialogs) return false;
    CEngineContext& context = editor.Context();
    CSubAirConditionSystem* sub = editor.Subsystem();
    switch (node.m_nKind) {
        case NODE_ODU: {
            CAddODUDlgModel dialog(context, node, nMode);
            if (!dialogs->RunODUDialog(dialog)) return false;
            // The hot-water configuration belongs to the model confirmed before.
            node.m_pControlInfo->m_bFlag = false;
            // OK renamed what follows the identifiers; every joint and pipe is sized again for the
            // confirmed outdoor capacity.
            context.Selector().SizeSubsystem(sub);
            // A model with several adapter boards: its indoor units are assigned to them next
            // (cancelling keeps the stored assignment, which the output gate then checks).
            if (dialog.HasSeveralBoards()) {
                CIdusAssignDlgModel boards(context, editor.Document(), EIdusAssignMode::CurrentSubsystem);
                dialogs->RunIdusAssignDialog(boards);
            }
            break;
        }
        case NODE_IDU: {
            CAddIDUDlgModel dialog(context, node, nMode);
            if (!dialogs->RunIDUDialog(dialog)) return false;
            // The dialog may have switched the series: the picture follows the type stored.
            if (const CIduSubKind* kind = FindIduSubKindByType(node.GetType())) node.m_nBitmapId = kind->m_nBitmapId;
            if (node.IsHeatRecovery()) GiveSwitchBox(editor, node, false);
            break;
        }
        case NODE_PIPE: {
            CEditPipeDlgModel dialog(context, node);
            if (!dialogs->RunPipeDialog(dialog)) return false;
            break;
        }
        case NODE_BRANCH2:
        case NODE_HEADER4:
        case NODE_HEADER10: {
            CAddBranchDlgModel dialog(context, node, nMode);
            if (!dialogs->RunBranchDialog(dialog)) return false;
            break;
        }
        case NODE_HYDROBOX: {
            CAddHydroBoxDlgModel dialog(context, node, nMode);
            if (!dialogs->RunHydroBoxDialog(dialog)) return false;
            break;
        }
        default:
            return false;
    }
    if (sub) sub->SetModified();
    return true;
}

namespace {
template <class TMap>
void RenameKey(TMap& map, const std::string& strOld, const std::string& strNew) {
    auto node = map.extract(strOld);
    if (node.empty()) return;
    node.key() = strNew;
    map.insert(std::move(node));
}
}  // namespace

// By value: the old name is often the subsystem's own, which the renaming overwrites.
bool RenameSubsystemEverywhere(CVeliskDoc& doc, const std::string strOld, const std::string strNew) {
    CAirConditionSystem* list = doc.GetSystemList();
    if (!list || !list->RenameSubsystem(strOld, strNew)) return false;
    // The electrical and monitoring settings know the subsystem by its name: they follow it.
    CProject* project = doc.GetProject();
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
