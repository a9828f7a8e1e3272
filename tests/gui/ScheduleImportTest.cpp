// File > Import Room Schedule in a new project: the preview shows the proposed subsystems, a
// refused option is said and blocks OK, OK fills the project so that it passes the output gates,
// and Edit > Undo takes one subsystem's proposal back on its own.
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "GuiFixture.h"
#include "diagram/VeliskView.h"
#include "dialogs/ProjWizardModel.h"
#include "editing/DiagramEditor.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/ProjectSettings.h"
#include "model/SubAirConditionSystem.h"
#include "output/OutputValidation.h"
#include "ui/MainFrame.h"
#include "ui/PowerSupplySettingsDlg.h"
#include "ui/ScheduleImportDlg.h"
#include "ui/VeliskApp.h"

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

        s.Frame().m_hooks.m_chooseOpenFile = [](const QString&, const QString& filter) {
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
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        };
        s.Frame().m_hooks.m_execImport = [&script](CScheduleImportDlg& dialog) { return RunScripted(dialog, script); };
        s.Frame().Action(ID_FILE_IMPORT_SCHEDULE)->trigger();
        QVERIFY(!script);
        QVERIFY(s.messages.m_messages.empty());

        const std::vector<std::string> strip = s.Strip();
        QCOMPARE(strip.size(), size_t(5));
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

        // Undo in the first subsystem gives back the empty System1; the others stay.
        s.Doc().SelectSubsystem("Ground floor-1");
        s.Frame().RefreshAll();
        s.Frame().Action(ID_EDIT_UNDO)->trigger();
        const std::vector<std::string> undone = s.Strip();
        QCOMPARE(undone.front(), std::string("System1"));
        QCOMPARE(undone.size(), size_t(5));
        CSubAirConditionSystem* first = s.Doc().GetSystemList()->FindSubsystem("System1");
        QVERIFY(first && first->m_pRoot->GetModel().empty());
        QCOMPARE(first->m_pRoot->m_childList.front()->m_nKind, int(NODE_EMPTY));
        QVERIFY(s.Doc().GetSystemList()->FindNode("Open office A 1"));  // Floor 1 is untouched
    }

    // A schedule with a faulty row is refused with its line before any window opens.
    void faultyScheduleIsRefusedWithItsLine() {
        CStartedApp s;
        CProjectSettings& settings = *s.Doc().GetSettings();
        settings.ApplyRangeParameters("50Hz,R410A,T1,Venom-Veno,Heat Pump");
        s.app->Context().ApplyModelLists(settings);
        s.Frame().RefreshAll();
        QTemporaryDir dir;
        const QString path = dir.filePath("rooms.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("zone,room,type,area\nA,Hall,Ballroom,20\n");
        file.close();
        s.Frame().m_hooks.m_chooseOpenFile = [&path](const QString&, const QString&) { return path; };
        bool bOpened = false;
        s.Frame().m_hooks.m_execImport = [&bOpened](CScheduleImportDlg&) {
            bOpened = true;
            return int(QDialog::Rejected);
        };
        s.Frame().Action(ID_FILE_IMPORT_SCHEDULE)->trigger();
        QVERIFY(!bOpened);
        QCOMPARE(s.messages.m_messages.size(), size_t(1));
        QCOMPARE(s.messages.m_messages.front().m_strText, std::string("rooms.csv, line 2: unknown room type \"Ballroom\""));
        QCOMPARE(s.Strip().size(), size_t(1));
    }
};

QTEST_MAIN(CScheduleImportTest)
#include "ScheduleImportTest.moc"
