// The main window's commands: subsystem commands through the menu, their enabling, the strip,
// the unit system.
#include <QDockWidget>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "GuiFixture.h"
#include "base/CompoundFile.h"
#include "diagram/VeliskView.h"
#include "document/ProjectFile.h"
#include "document/RecoveryStore.h"
#include "model/AirConditionSystem.h"
#include "model/ProjectSettings.h"
#include "ui/Dialogs.h"
#include "ui/MainFrame.h"
#include "ui/ProblemsPane.h"
#include "ui/ProjectPane.h"
#include "ui/StartupRules.h"
#include "ui/VeliskApp.h"
#include "ui/WelcomeDlg.h"

// Each slot builds its own started program, so no state passes from one test to the next.
class CMainFrameTest : public QObject {
    Q_OBJECT

    using CStarted = CStartedApp;

private slots:
    void autosaveKeepsTheUnsavedProjectAndSavingRemovesIt() {
        CStartedApp s;
        // Autosave is on in a freshly started program.
        QVERIFY(s.Frame().IsAutosaveOn());
        QVERIFY(s.Frame().OpenPath(std::string(VELISK_PROGRAM_DIR) + "/Samples/HotWaterVilla.qvp"));
        // A sample that has just been opened is unmodified, so AutosaveNow starts no copy and
        // returns false.
        QVERIFY(!s.Frame().AutosaveNow());  // nothing unsaved
        s.Doc().GetSettings()->m_strProjectName = "Edited villa";
        // A settings edit plus the modified flag gives autosave something to write.
        s.Frame().SetModified(true);
        QVERIFY(s.Frame().AutosaveNow());
        // The copy is awaited before its file is read, and the wait reports whether the write
        // succeeded.
        QVERIFY(s.Frame().WaitForAutosave());
        const std::string copy = s.Frame().RecoveryCopyPath();
        // The recovery file is read in binary and must equal, byte for byte, the compound file
        // built from the document's current contents.
        std::ifstream in(copy, std::ios::binary);
        const std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<uint8_t> file;
        std::string strError;
        QVERIFY(BuildCompoundFile(SaveProjectContents(s.Doc()), file, strError));
        QVERIFY(written == file);
        // The running session's own copy is not counted as orphaned.
        QVERIFY(FindOrphanedCopies(s.app->Context().Files().m_strRecoveryDir).empty());  // this session runs
        // Clearing the modified flag, as a save does, deletes the recovery copy.
        s.Frame().SetModified(false);  // saved
        QVERIFY(!std::filesystem::exists(copy));
    }

    void aCrashedSessionsWorkIsOfferedAndRestoresAsUnsavedChangesOfItsFile() {
        CStartedApp s;
        const std::string folder = s.app->Context().Files().m_strRecoveryDir;
        QVERIFY(s.Frame().OpenPath(std::string(VELISK_PROGRAM_DIR) + "/Samples/HotWaterVilla.qvp"));
        s.Doc().GetSettings()->m_strProjectName = "Edited villa";
        // The edited contents are kept so they can be compared with the restored document later.
        const std::vector<uint8_t> edited = SaveProjectContents(s.Doc());
        std::vector<uint8_t> file;
        std::string strError;
        QVERIFY(BuildCompoundFile(edited, file, strError));
        // Another session writes its copy and is killed before it can clean up.
        auto crash = [&folder](const std::string& bytes) {
            const pid_t child = ::fork();
            if (child == 0) {
                std::string strError;
                ::_exit((new CRecoverySession(folder))->Write(bytes, "/projects/villa.qvp", {}, "Edited villa", strError) ? 0 : 1);
            }
            int status = 0;
            return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        };
        // The first copy is a valid compound file of the edited project.
        QVERIFY(crash(std::string(file.begin(), file.end())));
        s.messages.m_messages.clear();
        s.Frame().OfferRecovery(folder);  // answered Yes: restore
        // Exactly one message, the offer, and it names the copy's file path.
        QCOMPARE(s.messages.m_messages.size(), size_t(1));
        QVERIFY(QString::fromStdString(s.messages.m_messages[0].m_strText).contains("/projects/villa.qvp"));
        // Restoring adopts the crashed session's path, marks the project modified, and reproduces
        // the edited contents exactly.
        QCOMPARE(s.Frame().DocumentPath(), std::string("/projects/villa.qvp"));
        QVERIFY(s.Frame().IsModified());
        QVERIFY(SaveProjectContents(s.Doc()) == edited);
        // A restored copy is removed from the folder.
        QVERIFY(FindOrphanedCopies(folder).empty());

        // A damaged copy is refused with the project file's message and kept until the user discards it.
        QVERIFY(crash("not a project"));
        s.messages.m_messages.clear();
        s.Frame().OfferRecovery(folder);
        QVERIFY(s.messages.m_messages.size() >= 2);  // the question, then the file's message
        // The refused copy stays, so one orphan remains.
        QCOMPARE(FindOrphanedCopies(folder).size(), size_t(1));
        // Answering No to the next offer discards the copy.
        s.messages.m_answers.push_back(EMsgAnswer::No);
        s.Frame().OfferRecovery(folder);
        QVERIFY(FindOrphanedCopies(folder).empty());
    }

    void aFolderThatTakesNoCopiesTurnsAutosaveOffWithOneStatusMessage() {
        CStartedApp s;
        QTemporaryDir tmp;
        // A plain file at this path means blocker/recovery cannot be created as a folder.
        const std::string blocker = tmp.filePath("file").toStdString();
        std::ofstream(blocker) << "a file where the folder should be";
        s.messages.m_messages.clear();
        // A folder that cannot be made.
        s.Frame().StartRecovery(blocker + "/recovery", 2);
        // Autosave turns off and the status bar names the path that failed.
        QVERIFY(!s.Frame().IsAutosaveOn());
        QVERIFY(s.Frame().statusBar()->currentMessage().contains(QString::fromStdString(blocker)));
        // A folder that stops taking copies while the program runs: the first failed copy turns
        // autosave off; later changes try no more.
        const std::string folder = tmp.filePath("recovery").toStdString();
        // StartRecovery can be called again on the same frame, and a usable folder turns autosave
        // back on.
        s.Frame().StartRecovery(folder, 2);
        QVERIFY(s.Frame().IsAutosaveOn());
        // Replacing the folder with a file of the same name makes the next write fail.
        std::filesystem::remove_all(folder);
        std::ofstream(folder) << "no longer a folder";
        // The status bar is cleared so the message checked below can only come from the failed
        // copy.
        s.Frame().statusBar()->clearMessage();
        s.Frame().SetModified(true);
        // The write is started but fails, and that failure switches autosave off and leaves a
        // status message.
        QVERIFY(s.Frame().AutosaveNow());
        QVERIFY(!s.Frame().WaitForAutosave());
        QVERIFY(!s.Frame().IsAutosaveOn());
        QVERIFY(!s.Frame().statusBar()->currentMessage().isEmpty());
        // Thirty further changes after that start no new copy.
        for (int i = 0; i < 30; ++i) s.Frame().SetModified(true);
        QVERIFY(!s.Frame().AutosaveNow());
        QVERIFY(s.messages.m_messages.empty());  // never a dialog
    }

    void theFloatingOverviewIsPlacedOnTheWindow() {
        CStartedApp s;
        // Fixed geometry keeps the frame's screen rectangle known for the checks below.
        s.Frame().setGeometry(100, 100, 1000, 700);
        s.Frame().show();
        QDockWidget* overview = s.Frame().OverviewDock();
        overview->show();
        // The overview dock starts out floating.
        QVERIFY(overview->isFloating());
        // Left off the window (another screen, a first start): brought onto the diagram's area.
        overview->move(3000, 2000);
        s.Frame().PlaceOverview();
        // After placement the dock lies wholly inside the frame.
        QVERIFY(s.Frame().frameGeometry().contains(overview->frameGeometry()));
        // The view's rectangle is mapped to global coordinates so it compares with the dock's
        // screen geometry.
        const QRect diagram(s.Frame().View()->mapToGlobal(QPoint(0, 0)), s.Frame().View()->size());
        QVERIFY(diagram.contains(overview->frameGeometry().center()));
        // Where the user put it on the window, it stays.
        const QPoint chosen = s.Frame().frameGeometry().topLeft() + QPoint(150, 150);
        // A position inside the frame that the user chose is kept unchanged by PlaceOverview.
        overview->move(chosen);
        s.Frame().PlaceOverview();
        QCOMPARE(overview->pos(), chosen);
    }

    void choosingAProblemShowsItsNodeInItsSubsystem() {
        CStartedApp s;
        QVERIFY(s.Frame().OpenPath(std::string(VELISK_PROGRAM_DIR) + "/Samples/HotWaterVilla.qvp"));
        // The sample starts with no findings and the label reports that it is ready for output.
        QVERIFY(s.Frame().Findings().empty());
        QCOMPARE(s.Frame().findChild<QLabel*>("problems")->text(), QString("Ready for output"));
        // A unit of the subsystem not shown waits for re-selection.
        CSubAirConditionSystem* guest = s.Doc().GetSystemList()->FindSubsystem("Guest house");
        // The unit must belong to a subsystem other than the current one, so the click further
        // down has to switch subsystems.
        QVERIFY(guest && s.Doc().m_strCurSubsystem != "Guest house");
        CDeviceNode* unit = guest->m_pRoot->FindByName("Guest room 2");
        QVERIFY(unit);
        // Flagging one unit for re-selection yields exactly one finding.
        unit->m_bReselect = 1;
        s.Frame().RefreshFindings();
        QCOMPARE(s.Frame().Findings().size(), size_t(1));
        QCOMPARE(s.Frame().findChild<QLabel*>("problems")->text(), QString("1 problem"));
        // Collects "text:tooltip" for each strip button whose problems property is above zero.
        auto badges = [&s] {
            QStringList shown;
            for (int i = 0; i < s.Frame().ProjectPane()->ButtonCount(); ++i) {
                QToolButton* button = s.Frame().ProjectPane()->Button(i);
                if (button->property("problems").toInt() > 0) shown << button->text() + ":" + button->toolTip();
            }
            return shown;
        };
        QCOMPARE(badges(), QStringList{"Guest house:1 problem"});
        // A command in the diagram rebuilds the strip; the badges stay on it.
        emit s.Frame().View()->documentChanged();
        QCOMPARE(badges(), QStringList{"Guest house:1 problem"});

        CProblemsPane& pane = *s.Frame().ProblemsPane();
        QCOMPARE(pane.topLevelItemCount(), 1);
        QCOMPARE(pane.topLevelItem(0)->text(2), QString("Guest room 2"));
        // A click at the centre of the first row switches to Guest house, selects the unit, and
        // scrolls it into view.
        QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, pane.visualItemRect(pane.topLevelItem(0)).center());
        QCOMPARE(s.Doc().m_strCurSubsystem, std::string("Guest house"));
        QCOMPARE(s.Frame().View()->Selected(), unit);
        const CRect& rc = unit->m_rcNode;
        // The node's CRect corners become a QRect that must lie inside the visible canvas.
        QVERIFY(s.Frame().View()->VisibleCanvasRect().contains(QRect(QPoint(rc.left, rc.top), QPoint(rc.right, rc.bottom))));
        // The row stays chosen while the list is worked out again.
        pane.setCurrentItem(pane.topLevelItem(0));
        // The refresh rebuilds the list but keeps row 0 current.
        s.Frame().RefreshFindings();
        QCOMPARE(pane.currentItem(), pane.topLevelItem(0));
    }

    void newProjectShowsSystem1WithItsOutdoorUnitAndFirstOutlet() {
        CStarted s;
        QVERIFY(s.ok);
        QCOMPARE(s.Strip(), std::vector<std::string>{"System1"});
        QVERIFY(s.Frame().ProjectPane()->Button(0)->isChecked());
        CDeviceNode* root = s.Frame().View()->Root();
        QVERIFY(root);
        QCOMPARE(root->m_strName, std::string("System1_ODU"));
        // The first outlet sits at (208,164)-(268,184), a 60 × 20 node.
        QCOMPARE(root->m_childList.at(0)->m_rcNode, (CRect{208, 164, 268, 184}));
        QCOMPARE(s.app->Context().SelectedNode(), root);
        // A new project starts out modified.
        QVERIFY(s.Frame().IsModified());
        // The outdoor unit's problem says to confirm it (no indoor unit is there to re-select).
        s.Frame().RefreshFindings();
        CProblemsPane& pane = *s.Frame().ProblemsPane();
        QStringList outdoor;
        // Gathers the column 3 text of each row whose column 2 names the outdoor unit.
        for (int i = 0; i < pane.topLevelItemCount(); ++i)
            if (pane.topLevelItem(i)->text(2) == "System1_ODU") outdoor << pane.topLevelItem(i)->text(3);
        // Exactly one of those texts asks to confirm the unit; on failure the joined texts are
        // printed.
        QVERIFY2(outdoor.filter("Confirm the outdoor unit").size() == 1, qPrintable(outdoor.join(" / ")));
        QVERIFY2(outdoor.filter("re-selected").isEmpty(), qPrintable(outdoor.join(" / ")));
    }

    void subsystemCommandsThroughTheMenu() {
        CStarted s;
        // The name prompt's answer is queued before each command that asks for a name.
        s.names.m_answers = {std::string("Second")};
        s.Frame().Action(ID_SUBSYSTEM_NEW)->trigger();
        QCOMPARE(s.Strip(), (std::vector<std::string>{"System1", "Second"}));
        QCOMPARE(s.Doc().m_strCurSubsystem, std::string("Second"));
        QVERIFY(s.Frame().ProjectPane()->Button(1)->isChecked());

        // Copy asks for no name: the copy of Second is named Second#0.
        s.Frame().Action(ID_SUBSYSTEM_COPY)->trigger();
        QCOMPARE(s.Strip(), (std::vector<std::string>{"System1", "Second", "Second#0"}));

        s.names.m_answers = {std::string("Renamed")};
        // The copy became current, so Modify renames Second#0, not Second.
        s.Frame().Action(ID_SUBSYSTEM_MODIFY)->trigger();
        QCOMPARE(s.Strip(), (std::vector<std::string>{"System1", "Second", "Renamed"}));
        // The shown root's subsystem name follows the rename.
        QCOMPARE(s.Frame().View()->Root()->m_strSubsystem, std::string("Renamed"));

        // A taken name is refused with text 319 and changes nothing.
        s.names.m_answers = {std::string("System1")};
        s.Frame().Action(ID_SUBSYSTEM_NEW)->trigger();
        // Only message 319 is shown, and the strip still holds three subsystems.
        QCOMPARE(s.messages.TextIds(), std::vector<int>{319});
        QCOMPARE(s.Strip().size(), size_t(3));

        // Delete removes the current subsystem, Renamed, and leaves no root on display.
        s.Frame().Action(ID_SUBSYSTEM_DELETE)->trigger();
        QCOMPARE(s.Strip(), (std::vector<std::string>{"System1", "Second"}));
        QVERIFY(s.Frame().View()->Root() == nullptr);
    }

    void deletingTheCurrentSubsystemDisablesEditingUntilAnotherIsChosen() {
        CStarted s;
        // In a new project all three editing commands are enabled for the current System1.
        for (int id : {ID_SUBSYSTEM_MODIFY, ID_SUBSYSTEM_COPY, ID_SUBSYSTEM_DELETE}) QVERIFY(s.Enabled(id));
        s.Frame().Action(ID_SUBSYSTEM_DELETE)->trigger();
        // With no current subsystem the three commands are disabled, while New stays enabled.
        for (int id : {ID_SUBSYSTEM_MODIFY, ID_SUBSYSTEM_COPY, ID_SUBSYSTEM_DELETE}) QVERIFY(!s.Enabled(id));
        QVERIFY(s.Enabled(ID_SUBSYSTEM_NEW));

        // After the deletion the strip is empty, so A becomes button 0 and B button 1.
        s.names.m_answers = {std::string("A")};
        s.Frame().Action(ID_SUBSYSTEM_NEW)->trigger();
        s.names.m_answers = {std::string("B")};
        s.Frame().Action(ID_SUBSYSTEM_NEW)->trigger();
        // Pressing a strip button makes that subsystem current and checks the button.
        s.Frame().ProjectPane()->Button(0)->click();
        QCOMPARE(s.Doc().m_strCurSubsystem, std::string("A"));
        QVERIFY(s.Frame().ProjectPane()->Button(0)->isChecked());
        QVERIFY(!s.Frame().ProjectPane()->Button(1)->isChecked());
        // A's root is its own outdoor unit, named from the subsystem as A_ODU.
        QCOMPARE(s.Frame().View()->Root()->m_strName, std::string("A_ODU"));
        QVERIFY(s.Enabled(ID_SUBSYSTEM_DELETE));
    }

    void commandsWithoutTheirWorkStayDisabled() {
        CStarted s;
        for (int id : {ID_ELECTRICAL, ID_REMOTE_MONITOR, ID_ADAPTER_BOARDS, ID_RESELECT,
                       ID_EDIT_UNDO, ID_EDIT_PASTE}) {
            // The failing command id is printed with the failure.
            QVERIFY2(!s.Enabled(id), qPrintable(QString::number(id)));
        }
    }

    void imperialAndMetricChangeTheDisplayOnly() {
        CStarted s;
        QVERIFY(s.Frame().Action(ID_METRIC)->isChecked());
        // The config file is read before switching, to show that the unit choice is not written to
        // it.
        std::string before = s.folder.ReadConfig("App.dll");
        s.Frame().Action(ID_IMPERIAL)->trigger();
        QVERIFY(!s.app->Context().Settings().IsMetric());
        // Imperial and metric act as exclusive check marks.
        QVERIFY(s.Frame().Action(ID_IMPERIAL)->isChecked());
        QVERIFY(!s.Frame().Action(ID_METRIC)->isChecked());
        QCOMPARE(s.folder.ReadConfig("App.dll"), before);
        s.Frame().Action(ID_METRIC)->trigger();
        QVERIFY(s.app->Context().Settings().IsMetric());
    }

    // A name typed without ".qvp" gets it after the file dialog checked the name it was given: the
    // file really written is asked about before it is replaced, by Save As and by System check.
    void savingUnderATypedNameAsksBeforeReplacingItsFile() {
        // Each call to writeOld puts non-project bytes at plant.qvp; a QVERIFY inside the lambda
        // returns only from the lambda.
        CStarted s;
        QTemporaryDir dir;
        const QString plain = dir.filePath("plant");
        const QString file = plain + ".qvp";
        auto writeOld = [&file] {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old work");
        };
        // Returns empty bytes when the file cannot be opened.
        auto content = [&file] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // The save hook returns the name without its extension, as the file dialog would after
        // checking the name.
        s.Frame().m_hooks.m_chooseSaveFile = [&plain](const QString&, const QString&) { return plain; };
        writeOld();
        // The replace question will be answered No.
        s.messages.m_answers = {EMsgAnswer::No};
        // Refusing makes Save As return false and leaves the old bytes. It asks once, with Yes/No,
        // in a text that starts with the completed file name, and the project stays modified.
        QVERIFY(!s.Frame().OnFileSaveAs());
        QCOMPARE(content(), QByteArray("old work"));
        QCOMPARE(s.messages.m_messages.size(), size_t(1));
        QCOMPARE(s.messages.m_messages[0].m_buttons, EMsgButtons::YesNo);
        QVERIFY(QString::fromStdString(s.messages.m_messages[0].m_strText).startsWith("plant.qvp"));
        QVERIFY(s.Frame().IsModified());

        // With Yes, the old text is replaced by the written project.
        s.messages.m_answers = {EMsgAnswer::Yes};
        QVERIFY(s.Frame().OnFileSaveAs());
        QVERIFY(content().startsWith("\xD0\xCF\x11\xE0"));

        // A name that is new is not asked about.
        s.messages.m_messages.clear();
        // A name with no existing file is saved as other.qvp without any question.
        s.Frame().m_hooks.m_chooseSaveFile = [&dir](const QString&, const QString&) { return dir.filePath("other"); };
        QVERIFY(s.Frame().OnFileSaveAs());
        QVERIFY(s.messages.m_messages.empty());
        QVERIFY(QFileInfo::exists(dir.filePath("other.qvp")));
    }

    void userGuideFollowsTheHelpSetting() {
        CStarted shown;
        std::string opened;
        // The hook records the guide path instead of opening it.
        shown.Frame().m_hooks.m_openUserGuide = [&opened](const std::string& path) { opened = path; };
        shown.Frame().Action(ID_USER_GUIDE)->trigger();
        QCOMPARE(opened, shown.folder.Path() + "doc/help_English.pdf");
        // Changing the language changes which guide file is opened.
        shown.app->Context().Settings().SetLanguage("Chinese");
        shown.Frame().Action(ID_USER_GUIDE)->trigger();
        QCOMPARE(opened, shown.folder.Path() + "doc/help_Chinese.pdf");
        // The build puts a guide for both languages where the command looks in its program folder.
        for (const char* language : {"English", "Chinese"})
            QVERIFY2(QFileInfo::exists(QString::fromStdString(UserGuidePath(VELISK_PROGRAM_DIR, language))), language);

        // A separate program folder whose config sets welHelpBtn=0 and gives an Autocad path.
        CTestProgramFolder folder;
        folder.WriteConfig("App.dll", "[General]\r\nwelHelpBtn=0\r\n");
        folder.WriteConfig("pro.dll", "[Autocad]\r\nPath=x\r\n");
        CVeliskApp app(folder.Path());
        // The wizard and welcome hooks complete startup without a user, with the welcome choosing
        // New.
        app.m_runWizard = FinishWizardWithoutRange;
        app.m_runWelcome = [](CWelcomeDlg& dialog) {
            dialog.Activate(CWelcomeDlg::EArea::New);
            return dialog.result();
        };
        QVERIFY(app.InitInstance(""));
        // With that setting the user guide command is absent, not merely disabled.
        QVERIFY(app.MainFrame()->Action(ID_USER_GUIDE) == nullptr);
    }
};

// Creates the application object and runs each private slot as a separate test case.
QTEST_MAIN(CMainFrameTest)
#include "MainFrameTest.moc"
