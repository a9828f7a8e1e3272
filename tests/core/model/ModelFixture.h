#pragma once
// A fresh context and document per test, in a temporary program folder, with scripted dialogs.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppContext.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"
#include "model/SubsystemDialogs.h"

// Answers the subsystem-name dialog from a queue; an empty queue means Cancel.
class CScriptedNameDialog : public CSubsystemNameDialog {
public:
    bool AskName(std::string& strName) override {
        m_offered.push_back(strName);
        if (m_answers.empty()) return false;
        strName = m_answers.front();
        m_answers.pop_front();
        return true;
    }
    std::deque<std::string> m_answers;
    std::vector<std::string> m_offered;
};

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("velisk-model-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "config");
        MakeDocument();
    }
    void TearDown() override {
        m_doc.reset();
        m_context.reset();
        std::filesystem::remove_all(m_dir);
    }
    // Rebuilds context and document, e.g. after writing settings files.
    void MakeDocument() {
        m_doc.reset();
        m_context = std::make_unique<CAppContext>(m_dir.string());
        m_context->SetMessageService(&m_messages);
        m_context->SetSubsystemNameDialog(&m_dialog);
        m_doc = std::make_unique<CVeliskDoc>(m_context.get());
    }
    // Every node of a subtree in pre-order (pipes not included).
    static std::vector<CDeviceNode*> AllNodes(CDeviceNode* node) {
        std::vector<CDeviceNode*> out{node};
        for (const auto& child : node->m_childList)
            for (CDeviceNode* n : AllNodes(child.get())) out.push_back(n);
        return out;
    }
    CAirConditionSystem& List() { return *m_doc->GetSystemList(); }
    CProjectSettings& Settings() { return *m_doc->GetSettings(); }
    // A subsystem created by name, bypassing the dialog.
    CSubAirConditionSystem* NewSubsystem(const std::string& name) { return List().CreateSubsystem(name); }

    std::filesystem::path m_dir;
    CRecordingMessageService m_messages;
    CScriptedNameDialog m_dialog;
    std::unique_ptr<CAppContext> m_context;
    std::unique_ptr<CVeliskDoc> m_doc;
};
