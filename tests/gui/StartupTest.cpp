// Start-up decisions: the welcome screen's areas and choices, the tips window, the options dialog;
// the About box.
#include <QComboBox>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <QtTest>

#include "GuiFixture.h"
#include "app/AppContext.h"
#include "document/VeliskDoc.h"
#include "ui/Dialogs.h"
#include "ui/MainFrame.h"
#include "ui/TipsPopuDlg.h"
#include "ui/UiTexts.h"
#include "ui/VeliskApp.h"
#include "ui/WelcomeDlg.h"
#include "WelcomeLayout.h"

// Each test builds a CVeliskApp over a fresh CTestProgramFolder and sets its wizard, welcome and
// options hooks before InitInstance. Start-up then runs without waiting for a user, and each
// hook's return value is the result code InitInstance gets from that dialog.
class CStartupTest : public QObject {
    Q_OBJECT

    // Leaves the welcome screen through the given area.
    static std::function<int(CWelcomeDlg&)> Welcome(CWelcomeDlg::EArea area) {
        // Activate picks the area as a click would. The dialog's result() afterwards is what
        // InitInstance receives as the welcome screen's outcome, for example Rejected for Leave
        // and Accepted for New, as the later tests check.
        return [area](CWelcomeDlg& dialog) {
            dialog.Activate(area);
            return dialog.result();
        };
    }

private slots:
    // Leaving through the Leave area makes InitInstance return false before any main frame is
    // built.
    void leavingTheWelcomeScreenEndsStartUp() {
        CTestProgramFolder folder;
        CVeliskApp app(folder.Path());
        // Any project wizard opened during start-up is driven to its confirmation page with the
        // range left empty, so it never blocks the test.
        app.m_runWizard = FinishWizardWithoutRange;
        app.m_runWelcome = Welcome(CWelcomeDlg::EArea::Leave);
        QVERIFY(!app.InitInstance(""));
        QVERIFY(app.MainFrame() == nullptr);
    }

    // Started with a file, New project on the welcome screen still starts a new project.
    void newAreaStartsANewProjectEvenWithAFileNamed() {
        CTestProgramFolder folder;
        CVeliskApp app(folder.Path());
        app.m_runWizard = FinishWizardWithoutRange;
        app.m_runWelcome = Welcome(CWelcomeDlg::EArea::New);
        // Rejecting the options dialog still lets start-up go on; only the new project matters
        // here.
        app.m_runOptions = [](COptionsDlg&) { return int(QDialog::Rejected); };
        // The sample file is named on the command line, yet the document gets a fresh System1 and
        // no path. The welcome screen's New choice therefore wins over the named file.
        QVERIFY(app.InitInstance(std::string(VELISK_PROGRAM_DIR) + "/Samples/HotWaterVilla.qvp"));
        QCOMPARE(app.Document().m_strCurSubsystem, std::string("System1"));
        QVERIFY(app.MainFrame()->DocumentPath().empty());
    }

    void newAreaStartsWithSystem1AndAsksForTheCadProgram() {
        CTestProgramFolder folder;
        CVeliskApp app(folder.Path());
        app.m_runWizard = FinishWizardWithoutRange;
        app.m_runWelcome = Welcome(CWelcomeDlg::EArea::New);
        int optionsShown = 0;
        bool frameVisible = false;
        // The hook counts its calls and notes whether the main frame is already shown. It then
        // fills the path edit and accepts, so the path must reach both the document and pro.dll.
        app.m_runOptions = [&](COptionsDlg& dialog) -> int {
            ++optionsShown;
            frameVisible = app.MainFrame() && app.MainFrame()->isVisible();
            dialog.PathEdit()->setText("/opt/cad/bin/cad");
            return QDialog::Accepted;
        };
        QVERIFY(app.InitInstance(""));
        QCOMPARE(optionsShown, 1);
        // The main window is already on screen when the options dialog asks.
        QVERIFY(frameVisible);
        QCOMPARE(app.Document().m_strCurSubsystem, std::string("System1"));
        QCOMPARE(app.Document().m_strCadPath, std::string("/opt/cad/bin/cad"));
        // The accepted path is written to pro.dll in the program folder's config directory, not
        // only kept in memory.
        QVERIFY(folder.ReadConfig("pro.dll").find("/opt/cad/bin/cad") != std::string::npos);
        QVERIFY(app.IsMainWndReady());
        QVERIFY(app.TipsWindow() == nullptr);  // no [Tips] setting: no tips
    }

    void aConfiguredCadProgramSkipsTheOptionsDialog() {
        CTestProgramFolder folder;
        // A Path under [Autocad] in pro.dll counts as a configured program, so the options hook
        // must never be called and optionsShown stays 0.
        folder.WriteConfig("pro.dll", "[Autocad]\r\nPath=/opt/cad\r\n");
        CVeliskApp app(folder.Path());
        app.m_runWizard = FinishWizardWithoutRange;
        app.m_runWelcome = Welcome(CWelcomeDlg::EArea::New);
        int optionsShown = 0;
        // The comma operator increments the counter first and then yields Rejected as the hook's
        // result.
        app.m_runOptions = [&](COptionsDlg&) { return ++optionsShown, int(QDialog::Rejected); };
        QVERIFY(app.InitInstance(""));
        QCOMPARE(optionsShown, 0);
    }

    // Only the exact lower-case text "true" opens the tips window; a different case, "false" or an
    // empty value all keep it closed.
    void tipsOpenOnlyForExactlyTrue_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("shown");
        QTest::newRow("true") << "true" << true;
        QTest::newRow("True") << "True" << false;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("empty") << "" << false;
    }
    void tipsOpenOnlyForExactlyTrue() {
        QFETCH(QString, value);
        QFETCH(bool, shown);
        CTestProgramFolder folder;
        // Besides the Tips value each run writes an [Autocad] path, which keeps the options dialog
        // from being asked, as the previous test shows, so m_runOptions can stay unset.
        folder.WriteConfig("pro.dll", "[Tips]\r\nStartupAgain=" + value.toStdString() + "\r\n[Autocad]\r\nPath=x\r\n");
        CVeliskApp app(folder.Path());
        app.m_runWizard = FinishWizardWithoutRange;
        app.m_runWelcome = Welcome(CWelcomeDlg::EArea::New);
        QVERIFY(app.InitInstance(""));
        QCOMPARE(app.TipsWindow() != nullptr, shown);
    }

    // Checking the box and pressing OK rewrites StartupAgain to false in pro.dll.
    void dontShowAgainWritesFalse() {
        CTestProgramFolder folder;
        folder.WriteConfig("pro.dll", "[Tips]\r\nStartupAgain=true\r\n[Autocad]\r\nPath=x\r\n");
        CVeliskApp app(folder.Path());
        app.m_runWizard = FinishWizardWithoutRange;
        app.m_runWelcome = Welcome(CWelcomeDlg::EArea::New);
        QVERIFY(app.InitInstance(""));
        CTipsPopuDlg* tips = app.TipsWindow();
        QVERIFY(tips);
        tips->DontShowBox()->setChecked(true);
        tips->OkButton()->click();
        QVERIFY(folder.ReadConfig("pro.dll").find("StartupAgain=false") != std::string::npos);
        // The next start shows no tips.
        CVeliskApp again(folder.Path());
        again.m_runWizard = FinishWizardWithoutRange;
        again.m_runWelcome = Welcome(CWelcomeDlg::EArea::New);
        QVERIFY(again.InitInstance(""));
        QVERIFY(again.TipsWindow() == nullptr);
    }

    void welcomeChoicesAreStored() {
        CTestProgramFolder folder;
        CVeliskApp app(folder.Path());
        app.m_runWizard = FinishWizardWithoutRange;
        app.m_runWelcome = [](CWelcomeDlg& dialog) {
            // The unit combo's index 1 is the imperial choice, stored as bSI=0 in App.dll and read
            // back as IsMetric() false.
            dialog.UnitCombo()->setCurrentIndex(1);  // imperial
            dialog.Activate(CWelcomeDlg::EArea::New);
            return dialog.result();
        };
        app.m_runOptions = [](COptionsDlg&) { return int(QDialog::Rejected); };
        QVERIFY(app.InitInstance(""));
        QVERIFY(!app.Context().Settings().IsMetric());
        QVERIFY(folder.ReadConfig("App.dll").find("bSI=0") != std::string::npos);
    }

    // The screen follows a picked language at once, but the settings file takes the choices only
    // when the user leaves with New or Open: leaving the program from the welcome screen keeps it.
    void welcomeChoicesWaitForNewOrOpen() {
        // Both exits run on a fresh folder each, with the same App.dll holding metric units and
        // English.
        for (const CWelcomeDlg::EArea area : {CWelcomeDlg::EArea::Leave, CWelcomeDlg::EArea::New}) {
            CTestProgramFolder folder;
            folder.WriteConfig("App.dll", "[General]\r\nbSI=1\r\nlanguage=English\r\n");
            CVeliskApp app(folder.Path());
            app.m_runWizard = FinishWizardWithoutRange;
            app.m_runOptions = [](COptionsDlg&) { return int(QDialog::Rejected); };
            std::string shownLanguage;
            app.m_runWelcome = [&](CWelcomeDlg& dialog) {
                // The language may be listed under its English name or its own name, so both are
                // tried. findText returns -1 when neither is found.
                int chinese = dialog.LanguageCombo()->findText("Chinese");
                if (chinese < 0) chinese = dialog.LanguageCombo()->findText(QString::fromUtf8("简体中文"));
                dialog.LanguageCombo()->setCurrentIndex(chinese);
                dialog.UnitCombo()->setCurrentIndex(1);
                // This is read while the welcome screen is still open. The settings already report
                // Chinese here, although App.dll is not yet written.
                shownLanguage = app.Context().Settings().GetLanguage();
                dialog.Activate(area);
                return dialog.result();
            };
            const bool bStarted = app.InitInstance("");
            // InitInstance succeeds only when the user leaves through New.
            QCOMPARE(bStarted, area == CWelcomeDlg::EArea::New);
            QCOMPARE(shownLanguage, std::string("Chinese"));
            const std::string stored = folder.ReadConfig("App.dll");
            if (area == CWelcomeDlg::EArea::Leave) {
                // With Leave the file stays byte for byte as written, CRLF line ends included, so
                // neither the language nor the unit choice was stored.
                QCOMPARE(stored, std::string("[General]\r\nbSI=1\r\nlanguage=English\r\n"));
            } else {
                QVERIFY(stored.find("language=Chinese") != std::string::npos);
                QVERIFY(stored.find("bSI=0") != std::string::npos);
                // Qt's own standard buttons speak Chinese too.
                QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString::fromUtf8("是(&Y)"));
            }
        }
    }

    // App.dll sets welLanguageCbb=0 and welUnitCbb=0, and the welcome screen must then hide both
    // combos while keeping the stored imperial units and English.
    void hiddenCombosKeepTheCurrentChoices() {
        CTestProgramFolder folder;
        folder.WriteConfig("App.dll", "[General]\r\nbSI=0\r\nlanguage=English\r\nwelLanguageCbb=0\r\nwelUnitCbb=0\r\n");
        CVeliskApp app(folder.Path());
        bool visible = true;
        app.m_runWizard = FinishWizardWithoutRange;
        app.m_runWelcome = [&visible](CWelcomeDlg& dialog) {
            // visible stays true if either combo is shown, so the later check needs both hidden.
            visible = !dialog.LanguageCombo()->isHidden() || !dialog.UnitCombo()->isHidden();
            dialog.Activate(CWelcomeDlg::EArea::New);
            return dialog.result();
        };
        app.m_runOptions = [](COptionsDlg&) { return int(QDialog::Rejected); };
        QVERIFY(app.InitInstance(""));
        QVERIFY(!visible);
        QVERIFY(!app.Context().Settings().IsMetric());
        QCOMPARE(app.Context().Settings().GetLanguage(), std::string("English"));
        // Without the unit choice on the welcome screen the Tools menu has no unit items either.
        QVERIFY(app.MainFrame()->Action(ID_IMPERIAL) == nullptr);
        QVERIFY(app.MainFrame()->Action(ID_METRIC) == nullptr);
    }

    // The welcome dialog is tested on its own here, with the file chooser replaced by
    // m_chooseFile.
    void openAreaWithCancelledFileDialogStays() {
        CWelcomeDlg dialog(CWelcomeOptions{});
        int asked = 0;
        // The first call returns an empty string, as a cancelled file dialog would, and every
        // later call returns a path.
        dialog.m_chooseFile = [&asked] { return ++asked == 1 ? QString() : QString("/tmp/project.qvp"); };
        dialog.Activate(CWelcomeDlg::EArea::Open);
        // A cancelled choice leaves the dialog Rejected with no project to open.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.OpensProject());
        dialog.Activate(CWelcomeDlg::EArea::Open);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.OpensProject());
        QCOMPARE(dialog.ProjectPath(), QString("/tmp/project.qvp"));
    }

    // The help area is hot only when the help flag is set. Point (2, 2) lies outside every area.
    void hotAreasFollowTheHelpSetting() {
        QPoint help = CWelcomeLayout::HelpArea().center();
        QCOMPARE(CWelcomeDlg::AreaAt(help, true), CWelcomeDlg::EArea::Help);
        QCOMPARE(CWelcomeDlg::AreaAt(help, false), CWelcomeDlg::EArea::None);
        QCOMPARE(CWelcomeDlg::AreaAt(CWelcomeLayout::LeaveArea().center(), true), CWelcomeDlg::EArea::Leave);
        QCOMPARE(CWelcomeDlg::AreaAt(QPoint(2, 2), true), CWelcomeDlg::EArea::None);
    }

    // Stepping starts on the first tip with Previous disabled, and Next is disabled on the last
    // tip.
    void tipsStepThroughAndSlideIntoTheCorner() {
        CAllLanguage language;
        CUiTexts texts(language, "English");
        CTipsPopuDlg tips({"first", "second"}, texts);
        QCOMPARE(tips.CurrentTip(), QString("first"));
        QVERIFY(!tips.PreviousButton()->isEnabled());
        tips.NextButton()->click();
        QCOMPARE(tips.CurrentTip(), QString("second"));
        QVERIFY(!tips.NextButton()->isEnabled());
        QRect screen(0, 0, 800, 600);
        // The rest position lies 260 to the left of and 190 above the screen's bottom-right
        // corner. The hidden position sits on the screen's bottom edge at y 600, the point the
        // window slides from.
        QCOMPARE(CTipsPopuDlg::RestPosition(screen), QPoint(800 - 260, 600 - 190));
        QCOMPARE(CTipsPopuDlg::HiddenPosition(screen).y(), 600);
    }

    // A catalogue that cannot be used ends start-up before the welcome screen, with one message
    // that names the file and the reason.
    void unusableCatalogueEndsStartUpWithOneMessage_data() {
        // damage is either "missing", "truncated" or an SQL statement run on a copy of the
        // catalogue. reason is the expected end of the error message.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << "the file does not exist";
        QTest::newRow("truncated") << "truncated" << "it cannot be read (database disk image is malformed)";
        QTest::newRow("text-less") << "delete from AllLanguage" << "the table AllLanguage holds 0 English texts, the program reads 329";
    }

    void unusableCatalogueEndsStartUpWithOneMessage() {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        CTestProgramFolder folder;
        QTemporaryDir scratch;
        const QString catalogue = scratch.filePath("Data.db");
        if (damage != "missing") {
            // Write permission is added so the copy can be resized or changed even when the source
            // file is read-only.
            QVERIFY(QFile::copy(QString(VELISK_PROGRAM_DIR) + "/data/Data.db", catalogue));
            QFile file(catalogue);
            QVERIFY(file.setPermissions(file.permissions() | QFileDevice::WriteOwner));
            if (damage == "truncated") {
                // Cutting the file to half its size leaves a database that sqlite reports as
                // malformed.
                QVERIFY(file.resize(file.size() / 2));
            } else {
                sqlite3* db = nullptr;
                QCOMPARE(sqlite3_open(catalogue.toUtf8().constData(), &db), SQLITE_OK);
                // Any other damage value is SQL executed on the copy; "delete from AllLanguage"
                // empties that table.
                QCOMPARE(sqlite3_exec(db, damage.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
                sqlite3_close(db);
            }
        }
        CVeliskApp app(folder.Path());
        CRecordingMessageService messages;
        // The recording service collects messages instead of showing boxes, so the test can count
        // and read them.
        app.Context().SetMessageService(&messages);
        app.Context().SetCataloguePath(catalogue.toStdString());
        int welcomes = 0;
        // The welcome hook only counts; the catalogue check must end start-up before it runs.
        app.m_runWelcome = [&](CWelcomeDlg&) { return ++welcomes, int(QDialog::Rejected); };
        QVERIFY(!app.InitInstance(""));
        QVERIFY(app.CatalogueFailed());
        QCOMPARE(welcomes, 0);
        QVERIFY(app.MainFrame() == nullptr);
        QCOMPARE(messages.m_messages.size(), size_t(1));
        QCOMPARE(QString::fromStdString(messages.m_messages.front().m_strText),
                 "The catalogue " + catalogue + " cannot be used: " + reason + ".");
        QVERIFY(messages.m_messages.front().m_icon == EMsgIcon::Error);
        // messages is declared after app and is destroyed before it, so the context must not keep
        // its address.
        app.Context().SetMessageService(nullptr);
    }

    // Help > About names the version --version and the package give (the one of CMakeLists.txt).
    void aboutBoxShowsTheVersion() {
        CStartedApp s;
        QVERIFY(s.ok);
        QString text;
        // The About box runs its own modal loop inside trigger(). A timer firing every 10 ms reads
        // the text of any visible message box and closes it, which lets trigger() return.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (box && box->isVisible()) {
                    text = box->text();
                    box->done(0);
                }
            }
        });
        closer.start(10);
        s.Frame().Action(ID_APP_ABOUT)->trigger();
        closer.stop();
        QVERIFY2(text.contains(QStringLiteral("Version " VELISK_VERSION)), qPrintable(text));
        // The version must be three dot-separated numbers.
        QVERIFY(QString(VELISK_VERSION).contains(QRegularExpression("^[0-9]+\\.[0-9]+\\.[0-9]+$")));
    }
};

QTEST_MAIN(CStartupTest)
#include "StartupTest.moc"
