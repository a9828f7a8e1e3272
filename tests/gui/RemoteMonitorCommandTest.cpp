// The remote-monitoring command and its configuration window: enabling, the used-board editor
// with its refusals, the controller boxes, OK confirming the configuration and Cancel not.
#include <QtTest>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "GuiFixture.h"
#include "document/Project.h"
#include "document/ProjectGenerator.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "monitoring/RemoteMonitorSystem.h"
#include "ui/Dialogs.h"
#include "ui/MainFrame.h"
#include "ui/RemoteMonitorSettingsDlg.h"
#include "ui/VeliskApp.h"

namespace {
// A started application whose remote-monitoring window hook counts each showing and records the
// caption and row count as shown, then runs answer on the window; answer must be set before the
// command is triggered.
struct CScripted : CStartedApp {
    CScripted() {
        Frame().m_hooks.m_execRemoteMonitor = [this](CRemoteMonitorSettingsDlg& dialog) {
            ++nShown;
            caption = dialog.windowTitle();
            rows = dialog.List()->rowCount();
            return RunScripted(dialog, answer);
        };
    }
    // The project's remote-monitoring state, read after the window closes to see what OK or Cancel
    // stored.
    CRemoteMonitorSystem& Remote() { return *Doc().GetProject()->m_pRemoteMonitor; }

    std::function<void(CRemoteMonitorSettingsDlg&)> answer;
    int nShown = 0;
    int rows = 0;
    QString caption;
};

// A window over two hand-made rows: 20 units on 2 boards, 16 units on 2 boards.
struct CWindow : CTestDocument {
    // The dialog is shown and made active so that focus checks and key clicks reach it; if it
    // never becomes active, only a warning is written.
    CWindow() {
        m_dialog.show();
        m_dialog.activateWindow();
        if (!QTest::qWaitForWindowActive(&m_dialog)) qWarning("dialog not active");
    }
    // Each row holds five texts; the tests use index 2 as units, 3 as boards and 4 as used boards,
    // with A as table row 0 and B as row 1.
    static CRemoteMonitorSettings TwoRows() {
        CRemoteMonitorSettings settings;
        settings.m_mapRows["A"] = {"", "ODU-A", "20", "2", "2"};
        settings.m_mapRows["B"] = {"", "ODU-B", "16", "2", "2"};
        return settings;
    }
    // The members are declared in this order because they are built in it: the settings exist
    // before the model that takes them, and the model before the dialog.
    CRemoteMonitorSettings m_settings = TwoRows();
    CRemoteMonitorSettingsDlgModel m_model{m_context, m_settings};
    CRemoteMonitorSettingsDlg m_dialog{m_model};
};
}  // namespace

class CRemoteMonitorCommandTest : public QObject {
    Q_OBJECT

private slots:
    // Row B has 16 units on 2 boards, so 3 used boards is refused at OK with text 255; the window
    // stays open and the settings keep 2. A value of 1 is then accepted and written to row B only.
    void usedBoardsEditorRefusesWhatDoesNotFitAndOkTakesItsText() {
        CWindow w;
        QCOMPARE(w.m_dialog.List()->rowCount(), 2);
        w.m_dialog.OnCellDoubleClicked(0, 4);  // 20 units need both boards
        QVERIFY(!w.m_dialog.UsedBoardsEditor());
        w.m_dialog.OnCellDoubleClicked(1, 3);  // only the used-board column edits
        QVERIFY(!w.m_dialog.UsedBoardsEditor());
        w.m_dialog.OnCellDoubleClicked(1, 4);
        QLineEdit* editor = w.m_dialog.UsedBoardsEditor();
        QVERIFY(editor && editor->hasFocus());

        Retype(editor, "3");
        QTest::mouseClick(w.m_dialog.OkButton(), Qt::LeftButton);
        QCOMPARE(w.m_messages.TextIds(), std::vector<int>{255});
        QCOMPARE(w.m_dialog.result(), int(QDialog::Rejected));
        QVERIFY(w.m_dialog.UsedBoardsEditor() && w.m_dialog.isVisible());
        QCOMPARE(w.m_settings.m_mapRows["B"][4], std::string("2"));

        Retype(w.m_dialog.UsedBoardsEditor(), "1");
        QTest::keyClick(w.m_dialog.UsedBoardsEditor(), Qt::Key_Return);  // OK without leaving the editor
        QCOMPARE(w.m_dialog.result(), int(QDialog::Accepted));
        QCOMPARE(w.m_dialog.List()->item(1, 4)->text(), QString("1"));
        QCOMPARE(w.m_settings.m_mapRows["B"][4], std::string("1"));
        QCOMPARE(w.m_settings.m_mapRows["A"][4], std::string("2"));
    }

    // Each controller option that is clicked unchecks the one checked before it, starting from
    // none.
    void controllerBoxesShowTheRules() {
        CWindow w;
        QVERIFY(w.m_dialog.OptionBox(REMOTE_NONE)->isChecked());
        w.m_dialog.OptionBox(REMOTE_MONITOR_SYSTEM)->click();
        QVERIFY(!w.m_dialog.OptionBox(REMOTE_NONE)->isChecked());
        w.m_dialog.OptionBox(REMOTE_CENTRAL)->click();
        QVERIFY(!w.m_dialog.OptionBox(REMOTE_MONITOR_SYSTEM)->isChecked());
        w.m_dialog.OptionBox(REMOTE_NONE)->click();
        QVERIFY(!w.m_dialog.OptionBox(REMOTE_CENTRAL)->isChecked());
    }

    // The command stays disabled until the project is complete. The flags are zeroed, the
    // confirmations cleared and the modified mark reset, so what each run of the window changes
    // can be seen.
    void commandRequiresRemoteMonitoringAndOkConfirmsTheSubsystems() {
        CScripted s;
        QVERIFY(s.ok);
        QVERIFY(!s.Enabled(ID_REMOTE_MONITOR));  // the outdoor unit has no model yet
        s.MakeCompleteProject();
        QVERIFY(s.Enabled(ID_REMOTE_MONITOR));
        s.Doc().m_bRemoteRequired = 0;
        s.Doc().m_bRemoteConfigured = 0;  // as a project whose configuration was never confirmed
        s.Remote().m_mapConfirmed.clear();
        s.Frame().SetModified(false);

        // Cancel still sets the required flag and marks the project modified, but leaves the
        // configuration unconfirmed.
        s.answer = [](CRemoteMonitorSettingsDlg& dialog) { dialog.findChild<QPushButton*>("cancel")->click(); };
        s.Frame().Action(ID_REMOTE_MONITOR)->trigger();
        QCOMPARE(s.nShown, 1);
        // The caption is language text 193, and the table holds one row for the complete project.
        QCOMPARE(s.caption, QString::fromStdString(s.app->Context().Text(193)));
        QCOMPARE(s.rows, 1);
        QCOMPARE(s.Doc().m_bRemoteRequired, 1);
        QCOMPARE(s.Doc().m_bRemoteConfigured, 0);
        QVERIFY(s.Remote().m_mapConfirmed.empty());
        QVERIFY(s.Frame().IsModified());  // the required flag is saved with the project

        // OK with the central controller and a distance of 900 confirms the configuration and
        // passes the coverage check; both choices are stored.
        s.answer = [](CRemoteMonitorSettingsDlg& dialog) {
            dialog.OptionBox(REMOTE_CENTRAL)->click();
            Retype(dialog.DistanceEdit(), "900");
            dialog.OkButton()->click();
        };
        s.Frame().Action(ID_REMOTE_MONITOR)->trigger();
        QCOMPARE(s.Doc().m_bRemoteConfigured, 1);
        QVERIFY(s.Remote().CheckCoverage());
        QVERIFY(s.Remote().m_settings.IsChosen(REMOTE_CENTRAL));
        QCOMPARE(s.Remote().m_settings.m_fDistance, 900.0f);
    }

    // Tools > Options shows and changes whether the project requires remote monitoring.
    void optionsDialogCarriesTheRequiredFlag() {
        // Accepting with the remote box cleared turns the required flag from 1 to 0 and marks the
        // project modified; a rejected dialog keeps 0 even with its box checked.
        CScripted s;
        s.Doc().m_bRemoteRequired = 1;
        s.Frame().SetModified(false);
        bool bShownChecked = false;
        s.Frame().m_hooks.m_execOptions = [&](COptionsDlg& dialog) {
            bShownChecked = dialog.RemoteBox()->isChecked();
            dialog.RemoteBox()->setChecked(false);
            return int(QDialog::Accepted);
        };
        s.Frame().Action(ID_OPTIONS)->trigger();
        QVERIFY(bShownChecked);
        QCOMPARE(s.Doc().m_bRemoteRequired, 0);
        QVERIFY(s.Frame().IsModified());
        // Cancel keeps the flag.
        s.Frame().m_hooks.m_execOptions = [](COptionsDlg& dialog) {
            dialog.RemoteBox()->setChecked(true);
            return int(QDialog::Rejected);
        };
        s.Frame().Action(ID_OPTIONS)->trigger();
        QCOMPARE(s.Doc().m_bRemoteRequired, 0);
    }
};

QTEST_MAIN(CRemoteMonitorCommandTest)
#include "RemoteMonitorCommandTest.moc"
