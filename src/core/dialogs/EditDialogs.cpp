#include "dialogs/EditDialogs.h"

#include "dialogs/AddBranchDlgModel.h"
#include "dialogs/AddHydroBoxDlgModel.h"
#include "dialogs/AddIDUDlgModel.h"
#include "dialogs/AddODUDlgModel.h"
#include "dialogs/DelUnitDlgModel.h"
#include "dialogs/EditPipeDlgModel.h"
#include "dialogs/IdusAssignDlgModel.h"
#include "editing/DiagramEditor.h"
#include "editing/EditActions.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "model/TBoxBitMap.h"
#include "selection/EngineContext.h"
#include "selection/SelectorLogic.h"

bool CEditDialogs::OpenJoint(CDiagramEditor& editor, CDeviceNode& node, int nMode, std::string& strName) {
    CAddBranchDlgModel dialog(editor.Context(), node, nMode);
    if (!RunBranchDialog(dialog)) return false;
    strName = dialog.m_strName;
    return true;
}

bool CEditDialogs::OpenNewIndoorUnit(CDiagramEditor& editor, CDeviceNode& node, const std::string& strType,
                                     std::string& strName) {
    CAddIDUDlgModel dialog(editor.Context(), node, 0, strType);
    if (!RunIDUDialog(dialog)) return false;
    strName = dialog.m_strName;
    return true;
}

bool CEditDialogs::OpenDelete(CDiagramEditor& editor, int& nOption) {
    CDelUnitDlgModel dialog(editor.Context());
    if (!RunDeleteDialog(dialog)) return false;
    nOption = dialog.m_nOption;
    return true;
}

bool CEditDialogs::OpenNode(CDiagramEditor& editor, CDeviceNode& node, int nMode) {
    CEngineContext& context = editor.Context();
    CSubAirConditionSystem* sub = editor.Subsystem();
    switch (node.m_nKind) {
        case NODE_ODU: {
            CAddODUDlgModel dialog(context, node, nMode);
            if (!RunODUDialog(dialog)) return false;
            // The hot-water configuration belongs to the model confirmed before.
            node.m_pControlInfo->m_bFlag = false;
            // OK renamed what follows the identifiers; every joint and pipe is sized again for the
            // confirmed outdoor capacity.
            context.Selector().SizeSubsystem(sub);
            // A model with several adapter boards: its indoor units are assigned to them next
            // (cancelling keeps the stored assignment, which the output gate then checks).
            if (dialog.HasSeveralBoards()) {
                CIdusAssignDlgModel boards(context, editor.Document(), EIdusAssignMode::CurrentSubsystem);
                RunIdusAssignDialog(boards);
            }
            break;
        }
        case NODE_IDU: {
            CAddIDUDlgModel dialog(context, node, nMode);
            if (!RunIDUDialog(dialog)) return false;
            // The dialog may have switched the series: the picture follows the type stored.
            if (const CIduSubKind* kind = FindIduSubKindByType(node.GetType())) node.m_nBitmapId = kind->m_nBitmapId;
            if (node.IsHeatRecovery()) GiveSwitchBox(editor, node, false);
            break;
        }
        case NODE_PIPE: {
            CEditPipeDlgModel dialog(context, node);
            if (!RunPipeDialog(dialog)) return false;
            break;
        }
        case NODE_BRANCH2:
        case NODE_HEADER4:
        case NODE_HEADER10: {
            CAddBranchDlgModel dialog(context, node, nMode);
            if (!RunBranchDialog(dialog)) return false;
            break;
        }
        case NODE_HYDROBOX: {
            CAddHydroBoxDlgModel dialog(context, node, nMode);
            if (!RunHydroBoxDialog(dialog)) return false;
            break;
        }
        default:
            return false;
    }
    if (sub) sub->SetModified();
    return true;
}
