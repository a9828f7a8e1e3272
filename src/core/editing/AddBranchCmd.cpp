/*
 * Turns the selected outlet into a branch joint once the joint dialog accepts. The running tool
 * picks the kind and picture, with NODE_BRANCH2 as the default. The subsystem is then marked
 * modified and the branches are restacked into m_layout.
 */
#include "editing/AddBranchCmd.h"

#include "editing/CommandDialogs.h"
#include "editing/DiagramEditor.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"

void CAddBranchCmd::Action() {
    CDeviceNode* node = Selected();
    CCommandDialogs* dialogs = m_editor.Dialogs();
    std::string strName;
    // With no selection, no dialogs, or a cancelled dialog, nothing in the tree changes.
    if (!node || !dialogs || !dialogs->OpenJoint(m_editor, *node, 0, strName)) return;
    const CTBoxBitMap* tool = m_editor.CurrentTool();
    // A typed name is used as it is; otherwise "<subsystem field>_Branch<n>".
    node->MakeBranch(tool ? tool->m_nKind : NODE_BRANCH2, tool ? tool->m_nBitmapId : kBranchBitmap, strName);
    if (CSubAirConditionSystem* sub = m_editor.Subsystem()) sub->SetModified();
    RestackBranches(node, &m_layout);
}
