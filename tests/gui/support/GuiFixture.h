#pragma once
// A throw-away program folder for GUI tests: its own config/ (settings written by the test), with
// the build's pictures and catalogue linked in, and QSettings kept away from the user's.
#include <QImage>
#include <QLineEdit>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "base/ShellService.h"
#include "document/VeliskDoc.h"
#include "model/SubsystemDialogs.h"

class CDeviceNode;
class CMainFrame;
class CProjWizard;
class CVeliskApp;

class CTestProgramFolder {
public:
    CTestProgramFolder();
    std::string Path() const;
    // Writes config/<file> with the given text (INI lines).
    void WriteConfig(const std::string& file, const std::string& text) const;
    std::string ReadConfig(const std::string& file) const;

private:
    QTemporaryDir m_dir;
};

// The diagram of the tree below root painted on white, as the view paints it (English bitmaps).
QImage PaintDiagram(CVeliskDoc& doc, const CDeviceNode& root, const CDeviceNode* pSelected = nullptr,
                    const QSize& size = QSize(900, 700));

// Shows a dialog, active, to the test's script (used once, then cleared) and gives back its result
// as exec() would once the script has closed it.
template <class TDialog>
int RunScripted(TDialog& dialog, std::function<void(TDialog&)>& script) {
    dialog.show();
    dialog.activateWindow();
    if (!QTest::qWaitForWindowActive(&dialog)) qWarning("dialog not active");
    if (script) script(dialog);
    script = nullptr;
    return dialog.result();
}

// Types a field's text anew, as a user who clears it first.
inline void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Answers the subsystem-name dialog from a script; an empty entry means Cancel.
class CScriptedNameDialog : public CSubsystemNameDialog {
public:
    bool AskName(std::string& strName) override {
        m_nAsked++;
        if (m_answers.empty()) return false;
        std::optional<std::string> answer = m_answers.front();
        m_answers.pop_front();
        if (!answer) return false;
        strName = *answer;
        return true;
    }
    std::deque<std::optional<std::string>> m_answers;
    int m_nAsked = 0;
};

// A context and an empty document in a throw-away program folder; messages are recorded.
struct CTestDocument {
    CTestDocument() : m_context(m_folder.Path()), m_doc(&m_context) { m_context.SetMessageService(&m_messages); }
    CTestProgramFolder m_folder;
    CRecordingMessageService m_messages;
    CAppContext m_context;
    CVeliskDoc m_doc;
};

// Goes through the new-project wizard's pages as they stand and finishes; Rejected when a page
// refused to go on.
int FinishWizard(CProjWizard& wizard);
// The same with no outdoor range chosen: the project offers no indoor types, the start that tests
// of the diagram and the menus are written against.
int FinishWizardWithoutRange(CProjWizard& wizard);

// A started application with a new project (welcome screen left through "new", the wizard
// finished without a range unless the test answers it in wizard); messages
// recorded, subsystem names scripted, outside programs recorded instead of started.
inline constexpr const char* kDefaultProFile = "[Autocad]\r\nPath=/opt/cad\r\n";
struct CStartedApp {
    // bFinishWizard false: the start's wizard is cancelled, the program starts without a subsystem.
    explicit CStartedApp(const char* proFile = kDefaultProFile, bool bFinishWizard = true);
    ~CStartedApp();
    CMainFrame& Frame();
    CVeliskDoc& Doc();
    // The command's enabled state after the enabling rules ran.
    bool Enabled(int id);
    std::vector<std::string> Strip();
    // A generated project of one heat-pump subsystem "System1" (current) whose units all have
    // their models and nothing waits for re-selection: output and the System commands are enabled.
    void MakeCompleteProject(int nUnits = 4, bool bJoints = false);

    CTestProgramFolder folder;
    CRecordingMessageService messages;
    CRecordingShellService shell;
    CScriptedNameDialog names;
    std::function<int(CProjWizard&)> wizard = FinishWizardWithoutRange;
    std::unique_ptr<CVeliskApp> app;
    bool ok = false;
};
