/*
 * Builds, for each edit-script test, a fresh temporary folder, an application context over the
 * catalogue database under the program folder, a document set up from a range string, and a
 * diagram editor over them. MakeProject can run again with another range, rebuilding the document
 * and editor from a new context. Run and RunOk parse a script and execute its commands through the
 * editor, keeping a failing run's error in m_error for the test to check.
 */
#pragma once
// A project on an outdoor range of the shipped catalogue with the subsystems "Other" and "S" ("S"
// current, its outdoor unit selected), an editor over it, and scripts run through the editor.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/AppContext.h"
#include "catalogue/RoomTypes.h"
#include "document/VeliskDoc.h"
#include "editing/DiagramEditor.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/ProjectSettings.h"
#include "model/SubAirConditionSystem.h"
#include "script/EditScript.h"

inline constexpr const char* kHeatPumpRange = "50Hz,R410A,T1,Venom-Veno,Heat Pump";
inline constexpr const char* kHeatRecoveryRange = "50Hz,R410A,T1,Venom-HR,Heat Recovery";

class EditScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "velisk-editscript-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, so pattern then holds the created
        // folder's name; a null result stops SetUp.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        MakeProject(kHeatPumpRange);
    }
    void TearDown() override {
        // Released in reverse order of building: the editor refers to the document and context,
        // and the document to the context.
        m_editor.reset();
        m_doc.reset();
        m_context.reset();
        std::error_code ec;
        // The error code keeps a failed removal from throwing during teardown.
        std::filesystem::remove_all(m_dir, ec);
    }

    void MakeProject(const std::string& strRange) {
        // The editor and document go before the context is replaced, since both were built over
        // the old one.
        m_editor.reset();
        m_doc.reset();
        m_context = std::make_unique<CAppContext>(m_dir.string());
        m_context->SetCataloguePath(std::string(VELISK_PROGRAM_DIR) + "/data/Data.db");
        m_context->SetMessageService(&m_messages);
        m_context->UseCatalogueRecords();
        m_context->LoadCatalogueTexts();
        m_context->RoomTypes().Load(m_context->Database(), m_context->CatalogueLanguage());
        m_doc = std::make_unique<CVeliskDoc>(m_context.get());
        CProjectSettings& settings = *m_doc->GetSettings();
        settings.ApplyRangeParameters(strRange);
        settings.m_strPendingFirst.clear();
        m_context->ApplyModelLists(settings);
        List().CreateSubsystem("Other");
        // "S" is created last and m_sub points to it; the editor is built only after both
        // subsystems exist.
        m_sub = List().CreateSubsystem("S");
        m_editor = std::make_unique<CDiagramEditor>(*m_context, *m_doc);
        m_editor->InitialUpdate();
    }

    // Parses (the script must parse) and runs; the error of a failing run goes to m_error.
    bool Run(const std::string& strScript) {
        const CParsedEditScript parsed = ParseEditScript(strScript);
        // The streamed message is evaluated only when the expectation fails, so m_error is
        // dereferenced only when it is set.
        EXPECT_FALSE(parsed.m_error) << strScript << "\n→ " << parsed.m_error->m_strMessage;
        // Cleared so that a successful run leaves no earlier run's error behind.
        m_error = CEditScriptError{};
        return RunEditScript(*m_editor, parsed.m_commands, m_error);
    }
    // Runs a script that must succeed.
    void RunOk(const std::string& strScript) {
        // A failed ASSERT returns only from RunOk, so the calling test goes on unless it checks
        // for a fatal failure.
        ASSERT_TRUE(Run(strScript)) << "line " << m_error.m_nLine << ": " << m_error.m_strMessage;
    }

    CAirConditionSystem& List() { return *m_doc->GetSystemList(); }
    CDeviceNode* Root() { return m_sub->m_pRoot.get(); }
    // Searches only the tree under subsystem "S".
    CDeviceNode* Node(const std::string& strName) { return Root()->FindByName(strName); }
    static CDeviceNode* Child(CDeviceNode* node, size_t i) { return node->m_childList.at(i).get(); }

    std::filesystem::path m_dir;
    CRecordingMessageService m_messages;
    std::unique_ptr<CAppContext> m_context;
    std::unique_ptr<CVeliskDoc> m_doc;
    std::unique_ptr<CDiagramEditor> m_editor;
    CSubAirConditionSystem* m_sub = nullptr;
    CEditScriptError m_error;
};
