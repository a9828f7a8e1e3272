// File > Import Room Schedule in a new project: the file dialog opens in the samples, the preview
// shows the proposed subsystems, a refused option is said and blocks OK until a field changes, OK
// after a changed field imports what the fields now ask for, the project then passes the output
// gates, and one Edit > Undo takes the whole import back (Redo brings it again). Cancel while a
// long schedule is proposed opens nothing.
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTimer>
#include <QPushButton>
#include <QTableWidget>

#include "GuiFixture.h"
#include "check/OutputValidation.h"
#include "diagram/VeliskView.h"
#include "dialogs/ProjWizardModel.h"
#include "editing/DiagramEditor.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/ProjectSettings.h"
#include "model/SubAirConditionSystem.h"
#include "ui/MainFrame.h"
#include "ui/PowerSupplySettingsDlg.h"
#include "ui/ScheduleImportDlg.h"
#include "ui/VeliskApp.h"

// A project on the first heat-pump range whose File > Import Room Schedule reads rooms.csv with
// the text, in dir; bOpened tells whether the import window opened (it is cancelled at once).
static void ImportFrom(CStartedApp& s, const QTemporaryDir& dir, const QByteArray& text, bool& bOpened) {
    CProjectSettings& settings = *s.Doc().GetSettings();
    settings.ApplyRangeParameters("50Hz,R410A,T1,Venom-Veno,Heat Pump");
    s.app->Context().ApplyModelLists(settings);
    s.Frame().RefreshAll();
    const QString path = dir.filePath("rooms.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    s.Frame().m_hooks.m_chooseOpenFile = [path](const QString&, const QString&) { return path; };
    s.Frame().m_hooks.m_execImport = [&bOpened](CScheduleImportDlg&) {
        bOpened = true;
        return int(QDialog::Rejected);
    };
}

class CScheduleImportTest : public QObject {
    Q_OBJECT

private slots:
    void sampleScheduleFillsANewProjectUndoably() {
        CStartedApp s;
        QVERIFY(s.ok);
        QVERIFY(!s.Enabled(ID_FILE_IMPORT_SCHEDULE));  // the start's project has no range
        // File > New on the first heat-pump range, without remote monitoring (its own window).
        CProjectSettings& settings = *s.Doc().GetSettings();
        CProjWizardModel(s.app->Context(), CProjectSettings()).OnFinish(settings);
        settings.ApplyRangeParameters("50Hz,R410A,T1,Venom-Veno,Heat Pump");
        s.app->Context().ApplyModelLists(settings);
        s.Doc().m_bRemoteRequired = 0;
        s.Frame().RefreshAll();
        QVERIFY(s.Enabled(ID_FILE_IMPORT_SCHEDULE));
        QCOMPARE(s.Strip(), std::vector<std::string>{"System1"});

        QVERIFY(QDir(QString::fromStdString(s.app->Context().ProgramDir())).mkpath("Samples"));
        QString startFolder;
        s.Frame().m_hooks.m_chooseOpenFile = [&startFolder](const QString& folder, const QString& filter) {
            startFolder = folder;
            return filter.contains("*.csv") ? QString(VELISK_SOURCE_DIR "/data/samples/RiversideOffices.csv") : QString();
        };
        std::function<void(CScheduleImportDlg&)> script = [](CScheduleImportDlg& dialog) {
            QCOMPARE(dialog.Table()->rowCount(), 5);
            QCOMPARE(dialog.Table()->item(0, 0)->text(), QString("Ground floor-1"));
            QVERIFY(dialog.Message()->text().contains("needs at least 4"));
            QVERIFY(!dialog.LeftOut()->isVisible());
            QVERIFY(dialog.OkButton()->isEnabled());
            // A ratio the outdoor dialog does not offer is refused and nothing can be taken.
            auto* ratio = dialog.findChild<QLineEdit*>("ratio");
            Retype(ratio, "20");
            QTest::mouseClick(dialog.ProposeButton(), Qt::LeftButton);
            QVERIFY(dialog.Message()->text().contains("50 to 135"));
            QCOMPARE(dialog.Table()->rowCount(), 0);
            QVERIFY(!dialog.OkButton()->isEnabled());
            Retype(ratio, "100");
            QTest::mouseClick(dialog.ProposeButton(), Qt::LeftButton);
            QCOMPARE(dialog.Table()->rowCount(), 5);
            // OK after a changed field takes what the field now asks for, not the preview shown.
            Retype(ratio, "80");
            QVERIFY(dialog.OkButton()->isEnabled());
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
            QCOMPARE(dialog.Table()->rowCount(), 7);
        };
        s.Frame().m_hooks.m_execImport = [&script](CScheduleImportDlg& dialog) { return RunScripted(dialog, script); };
        s.Frame().Action(ID_FILE_IMPORT_SCHEDULE)->trigger();
        QVERIFY(!script);
        QVERIFY(s.messages.m_messages.empty());
        QVERIFY(startFolder.endsWith("/Samples"));

        const std::vector<std::string> strip = s.Strip();
        QCOMPARE(strip.size(), size_t(7));
        QCOMPARE(strip.front(), std::string("Ground floor-1"));  // the new project's empty subsystem took the first
        QVERIFY(s.Frame().IsModified());
        // Every piping, count and board gate passes; the conductors of the three-phase outdoor
        // units' subsystems are the engineer's to confirm, as after any design by hand.
        QCOMPARE(ValidateProjectForOutput(s.app->Context(), s.Doc()).m_nGate, 6);
        s.messages.m_messages.clear();
        s.Frame().m_hooks.m_execElectrical = [](CPowerSupplySettingsDlg& dialog) {
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
            return dialog.result();
        };
        s.Frame().Action(ID_ELECTRICAL)->trigger();
        QCOMPARE(ValidateProjectForOutput(s.app->Context(), s.Doc()).m_nGate, 0);

        // One undo takes the whole import back to the empty System1; redo brings all of it again.
        s.Frame().RefreshAll();
        s.Frame().Action(ID_EDIT_UNDO)->trigger();
        QCOMPARE(s.Strip(), std::vector<std::string>{"System1"});
        CSubAirConditionSystem* first = s.Doc().GetSystemList()->FindSubsystem("System1");
        QVERIFY(first && first->m_pRoot->GetModel().empty());
        QCOMPARE(first->m_pRoot->m_childList.front()->m_nKind, int(NODE_EMPTY));
        QVERIFY(!s.Doc().GetSystemList()->FindNode("Open office A 1"));
        s.Frame().Action(ID_EDIT_REDO)->trigger();
        QCOMPARE(s.Strip(), strip);
        QVERIFY(s.Doc().GetSystemList()->FindNode("Open office A 1"));
    }

    // Cancel while a long schedule is proposed: nothing opens and the project stays as it was.
    void cancelWhileProposingOpensNothing() {
        CStartedApp s;
        QByteArray text = "zone,room,type,area,length\n";
        for (int i = 0; i < 4000; ++i) text += QString("Hall,Room %1,Office,%2,%3\n").arg(i).arg(20 + i % 60).arg(4 + i % 25).toUtf8();
        QTemporaryDir dir;
        bool bOpened = false;
        ImportFrom(s, dir, text, bOpened);
        bool bCancelled = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* progress = s.Frame().findChild<QProgressDialog*>("proposing");
            if (!progress || !progress->isVisible() || bCancelled) return;
            QVERIFY(progress->value() < progress->maximum());
            bCancelled = true;
            progress->cancel();
        });
        poll.start(50);
        const bool bModified = s.Frame().IsModified();
        s.Frame().Action(ID_FILE_IMPORT_SCHEDULE)->trigger();
        poll.stop();
        QVERIFY(bCancelled);
        QVERIFY(!bOpened);
        QVERIFY(s.messages.m_messages.empty());
        QCOMPARE(s.Strip().size(), size_t(1));
        QCOMPARE(s.Frame().IsModified(), bModified);
    }

    // A file that cannot be read as a schedule is refused with its line and column before any
    // window opens.
    void faultyScheduleIsRefusedWithItsLine() {
        CStartedApp s;
        QTemporaryDir dir;
        bool bOpened = false;
        ImportFrom(s, dir, "zone,room,type,area\nA,Hall,Office,-4\n", bOpened);
        s.Frame().Action(ID_FILE_IMPORT_SCHEDULE)->trigger();
        QVERIFY(!bOpened);
        QCOMPARE(s.messages.m_messages.size(), size_t(1));
        const std::string text = s.messages.m_messages.front().m_strText;
        QVERIFY2(text.rfind("rooms.csv, line 2, column 15: \"area\" must be a number above 0", 0) == 0, text.c_str());
        QCOMPARE(s.Strip().size(), size_t(1));
    }
};

QTEST_MAIN(CScheduleImportTest)
#include "ScheduleImportTest.moc"
