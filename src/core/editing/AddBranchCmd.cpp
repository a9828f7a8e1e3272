#include "editing/AddBranchCmd.h"

#include "editing/AddBranchDlgModel.h"
#include "editing/DiagramEditor.h"
#include "editing/EditDialogs.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"

void CAddBranchCmd::Action() {
    CDeviceNode* node = Selected();
    CEditDialogs* dialogs = m_editor.Dialogs();
    if (!node || !dialogs) return;
    CAddBranchDlgModel dialog(m_editor.Context(), *node, 0);
    if (!dialogs->RunBranchDialog(dialog)) return;
    const CTBoxBitMap* tool = m_editor.CurrentTool();
    // A typed name is used as it is; otherwise "<subsystem field>_Branch<n>".
    node->MakeBranch(tool ? tool->m_nKind : NODE_BRANCH2, tool ? tool->m_nBitmapId : kBranchBitmap, dialog.m_strName);
    if (CSubAirConditionSystem* sub = m_editor.Subsystem()) sub->SetModified();
    RestackBranches(node, &m_layout);
}
