#pragma once
// A document with one current subsystem, an editor over it and dialogs that answer from fields.
#include <string>
#include <vector>

#include "../model/ModelFixture.h"
#include "dialogs/AddBranchDlgModel.h"
#include "dialogs/AddIDUDlgModel.h"
#include "dialogs/DelUnitDlgModel.h"
#include "dialogs/EditDialogs.h"
#include "dialogs/EditPipeDlgModel.h"
#include "document/ProjectFile.h"
#include "editing/DiagramEditor.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"

// Each dialog is confirmed (or cancelled) with the values set here.
class CTestDialogs : public CEditDialogs {
public:
    bool m_bBranchOk = true;
    std::string m_strBranchLength = "5";
    std::string m_strBranchName;
    bool m_bDeleteOk = true;
    int m_nDeleteOption = 0;
    bool m_bIduOk = true;
    std::string m_strIduModel = "IDU-28";
    std::vector<std::string> m_calls;  // "branch0", "delete", "idu0", "pipe" … in order

    bool RunBranchDialog(CAddBranchDlgModel& dialog) override {
        m_calls.push_back("branch" + std::to_string(dialog.Mode()));
        if (!m_bBranchOk) return false;
        dialog.SetLengthText(m_strBranchLength);
        if (!m_strBranchName.empty()) dialog.m_strName = m_strBranchName;
        return dialog.OnOK();
    }
    bool RunPipeDialog(CEditPipeDlgModel& dialog) override {
        m_calls.push_back("pipe");
        dialog.OnOK();
        return true;
    }
    bool RunDeleteDialog(CDelUnitDlgModel& dialog) override {
        m_calls.push_back("delete");
        dialog.m_nOption = m_nDeleteOption;
        return m_bDeleteOk;
    }
    // Stands in for the indoor-unit dialog: writes what its OK would for a chosen model.
    bool RunIDUDialog(CAddIDUDlgModel& dialog) override {
        m_calls.push_back("idu" + std::to_string(dialog.Mode()));
        if (!m_bIduOk) return false;
        CDeviceNode& node = dialog.Node();
        node.SetType(dialog.m_strType);
        node.SetModel(m_strIduModel);
        node.SetLength(4.0);
        node.SetElbows(2);
        node.m_bReselect = 0;
        return true;
    }
};

class EditingTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        MakeEditor();
    }
    void MakeEditor() {
        m_editor = std::make_unique<CDiagramEditor>(*m_context, *m_doc);
        m_editor->SetDialogs(&m_dialogs);
        m_editor->m_isTypeAvailable = [](const std::string&) { return true; };
        m_sub = NewSubsystem("S");
        m_editor->InitialUpdate();
    }
    CDeviceNode* Root() { return m_sub->m_pRoot.get(); }
    static CDeviceNode* Child(CDeviceNode* node, size_t i) { return node->m_childList.at(i).get(); }
    void Select(CDeviceNode* node) { m_context->SetSelectedNode(node); }
    // Selects the node and runs the command, which must be enabled.
    void RunOn(CDeviceNode* node, int nCommand) {
        Select(node);
        ASSERT_TRUE(m_editor->IsEnabled(nCommand)) << nCommand;
        ASSERT_TRUE(m_editor->Run(nCommand)) << nCommand;
    }
    CDeviceNode* AddBranchAt(CDeviceNode* outlet) {
        RunOn(outlet, ID_EDIT_ADDBRANCH);
        return outlet;
    }
    CDeviceNode* AddUnitAt(CDeviceNode* outlet, int nAddCommand = 32832) {
        RunOn(outlet, nAddCommand);
        return outlet;
    }
    std::vector<uint8_t> Saved() { return SaveProjectContents(*m_doc); }
    // Every name the register holds points at a node of a tree carrying that name, and every named
    // unit of the trees is registered.
    ::testing::AssertionResult RegisterMatchesTrees() {
        std::map<std::string, const CDeviceNode*> inTrees;
        for (const auto& sub : List().m_subsystemList) {
            for (CDeviceNode* node : AllNodes(sub->m_pRoot.get())) {
                if (node->m_nKind != NODE_EMPTY && !node->GetName().empty()) inTrees[node->GetName()] = node;
            }
        }
        for (const auto& [name, node] : List().m_mapNames) {
            auto it = inTrees.find(name);
            if (it == inTrees.end() || it->second != node)
                return ::testing::AssertionFailure() << "register holds " << name << " that no tree node carries";
        }
        for (const auto& [name, node] : inTrees) {
            if (List().FindNode(name) != node) return ::testing::AssertionFailure() << name << " is not registered";
        }
        return ::testing::AssertionSuccess();
    }

    CTestDialogs m_dialogs;
    std::unique_ptr<CDiagramEditor> m_editor;
    CSubAirConditionSystem* m_sub = nullptr;
};
