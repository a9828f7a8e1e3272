// File > New through the new-project wizard, and Tools > Room types: the windows driven through
// their widgets. Room types are written to a private copy of the catalogue only.
#include <QtTest>

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "GuiFixture.h"
#include "catalogue/DatabaseManager.h"
#include "catalogue/RoomTypes.h"
#include "model/AirConditionSystem.h"
#include "model/ProjectSettings.h"
#include "ui/MainFrame.h"
#include "ui/ProjWizard.h"
#include "ui/RoomTypeDlgs.h"
#include "ui/VeliskApp.h"

namespace {
using W = CProjWizardModel;

// The catalogue texts and a private copy of the catalogue in a throw-away program folder.
struct CCatalogueCopy : CTestDocument {
    // Builds the catalogue in an order that matters: the shipped Data.db is copied into the
    // fixture's temporary folder as Rooms.db, and the context is pointed at that copy and its
    // language before the texts load. The room types are read from the copy last, so every
    // room-type write lands in Rooms.db.
    CCatalogueCopy() {
        m_strCatalogue = m_folder.Path() + "Rooms.db";
        QFile::copy(QString(VELISK_PROGRAM_DIR) + "/data/Data.db", QString::fromStdString(m_strCatalogue));
        // The copy gets owner read and write permission so that adding, editing and deleting room
        // types can store rows in it.
        QFile::setPermissions(QString::fromStdString(m_strCatalogue), QFile::ReadOwner | QFile::WriteOwner);
        m_context.SetCataloguePath(m_strCatalogue);
        m_context.SetCatalogueLanguage("English");
        m_context.LoadCatalogueTexts();
        m_context.RoomTypes().Load(m_context.Database(), "English");
    }
    // Counts the Room rows whose English type is exactly name, passed as a bound parameter; the
    // tests expect 1 after an add and 0 after a delete.
    long Rows(const std::string& name) {
        return m_context.Database().OpenRecordset("select * from Room where Type_English = ?", {name})->GetRecordCount();
    }
    std::string m_strCatalogue;
};

}  // namespace

// Each slot builds its own fixture or started application, so nothing carries from one slot to the
// next.
class CProjWizardTest : public QObject {
    Q_OBJECT

private slots:
    // The customer phone keeps "+86", but one more typed "x" leaves the field empty, as the test
    // expects.
    void typingAndLoadBasisOnThePages() {
        CCatalogueCopy c;
        W model(c.m_context, CProjectSettings());
        CProjWizard wizard(model);
        wizard.show();
        wizard.restart();
        Retype(wizard.InfoEdit(W::CustPhone), "+86");
        QCOMPARE(wizard.InfoEdit(W::CustPhone)->text(), QString("+86"));
        QTest::keyClicks(wizard.InfoEdit(W::CustPhone), "x");
        QCOMPARE(wizard.InfoEdit(W::CustPhone)->text(), QString());
        wizard.next();
        QCOMPARE(wizard.currentId(), int(CProjWizard::SeriesPage));
        QVERIFY(wizard.SeriesBox()->count() >= 2);
        QCOMPARE(wizard.RangeBox()->currentText().toStdString(), model.RangeNames().at(0));

        // A letter typed into a temperature field is not kept; a wet bulb of 22 makes the indoor
        // cooling relative humidity field show what the model computes.
        QTest::keyClicks(wizard.TempEdit(W::InCoolWet), "a");
        QCOMPARE(wizard.TempEdit(W::InCoolWet)->text(), QString());
        Retype(wizard.TempEdit(W::InCoolWet), "22");
        QCOMPARE(wizard.InCoolRHEdit()->text().toStdString(), model.InCoolRH());
        // Cooling is the starting mode, so only the cooling group is enabled; clicking the heating
        // radio swaps which group is enabled.
        QVERIFY(wizard.findChild<QGroupBox*>("coolingGroup")->isEnabled());
        QVERIFY(!wizard.findChild<QGroupBox*>("heatingGroup")->isEnabled());
        wizard.HeatingRadio()->click();
        QVERIFY(!wizard.findChild<QGroupBox*>("coolingGroup")->isEnabled());
        QVERIFY(wizard.findChild<QGroupBox*>("heatingGroup")->isEnabled());

        // A heating dry bulb out of range stays on the page with the focus in that field.
        Retype(wizard.TempEdit(W::OutHeatDry), "-16");
        // With -16 as heating dry bulb, next() is refused with text 275. A dry bulb of -15 with a
        // wet bulb of -16 passes, and the confirmation shows the dry bulb with two decimals.
        wizard.next();
        QCOMPARE(wizard.currentId(), int(CProjWizard::SeriesPage));
        QCOMPARE(c.m_messages.TextIds(), std::vector<int>{275});
        QCOMPARE(wizard.focusWidget(), wizard.TempEdit(W::OutHeatDry));
        Retype(wizard.TempEdit(W::OutHeatDry), "-15");
        Retype(wizard.TempEdit(W::OutHeatWet), "-16");
        wizard.next();
        QCOMPARE(wizard.currentId(), int(CProjWizard::ConfirmationPage));
        QVERIFY(wizard.ConfirmationEdit()->toPlainText().contains("Dry bulb:-15.00"));
    }

    // The queued "Second" answer names a second subsystem, so the open project differs from a new
    // one; the rejected wizard must leave the subsystem count and the project name unchanged.
    void cancelKeepsTheOpenProject() {
        CStartedApp s;
        QVERIFY(s.ok);
        s.names.m_answers.push_back(std::string("Second"));
        s.Frame().OnSubsystemNew();
        s.Doc().GetSettings()->m_strProjectName = "Kept";
        const size_t count = s.Doc().GetSystemList()->m_subsystemList.size();
        QCOMPARE(count, size_t(2));
        int shown = 0;
        s.wizard = [&shown](CProjWizard&) {
            ++shown;
            return int(QDialog::Rejected);
        };
        s.messages.m_answers.push_back(EMsgAnswer::No);  // do not save the open project first
        s.Frame().OnFileNew();
        QCOMPARE(shown, 1);
        QCOMPARE(s.Doc().GetSystemList()->m_subsystemList.size(), count);
        QCOMPARE(s.Doc().GetSettings()->m_strProjectName, std::string("Kept"));
    }

    // The scripted wizard names the project, picks the series at index 1 and accepts; that choice
    // is expected to give R22, no pending first subsystem and only System1.
    void finishMakesSystem1OnTheChosenRange() {
        CStartedApp s;
        QVERIFY(s.ok);
        s.wizard = [](CProjWizard& wizard) {
            wizard.restart();
            wizard.InfoEdit(W::ProjectName)->setText("Tower");
            wizard.next();
            wizard.SeriesBox()->setCurrentIndex(1);
            wizard.next();
            wizard.accept();
            return wizard.result();
        };
        s.messages.m_answers.push_back(EMsgAnswer::No);
        s.Frame().OnFileNew();
        const CProjectSettings& settings = *s.Doc().GetSettings();
        QCOMPARE(settings.m_strProjectName, std::string("Tower"));
        QCOMPARE(settings.m_strRefrigerant, std::string("R22"));
        QVERIFY(settings.m_strPendingFirst.empty());
        QCOMPARE(s.Strip(), std::vector<std::string>{"System1"});
        QVERIFY(!s.app->OfferedTypes().empty());
    }

    // The list hook reads the table's row count and accepts; the count must equal the context's
    // loaded room types.
    void roomTypesCommandOpensTheList() {
        CStartedApp s;
        QVERIFY(s.Enabled(ID_ROOM_TYPES));
        int rows = -1;
        s.Frame().m_hooks.m_execRoomTypes = [&rows](CRoomTypeListDlg& dialog) {
            rows = dialog.List()->rowCount();
            return int(QDialog::Accepted);
        };
        s.Frame().Action(ID_ROOM_TYPES)->trigger();
        QCOMPARE(size_t(rows), s.app->Context().RoomTypes().Types().size());
        QVERIFY(rows > 0);
    }

    // script is captured by reference, so each add or edit below runs whatever script holds at
    // that moment.
    void roomTypeWindowsAddEditDelete() {
        CCatalogueCopy c;
        CRoomTypeListDlgModel model(c.m_context);
        CRoomTypeListDlg list(model);
        std::function<void(CRoomTypeEditDlg&)> script;
        list.m_execEdit = [&script](CRoomTypeEditDlg& dialog) { return RunScripted(dialog, script); };
        const int nStart = list.List()->rowCount();

        // Delete and edit without a selection: language text 90, nothing asked.
        list.Button("delete")->click();
        list.Button("edit")->click();
        QCOMPARE(c.m_messages.TextIds(), (std::vector<int>{90, 90}));
        c.m_messages.m_messages.clear();

        const QString name = "Doctor's room";
        // The cooling load limit is traced with two adds: 10001 is refused and 10000 accepted,
        // each typed with a trailing "x"; only the refusal leaves text 87.
        for (const auto& [cool, accepted] : {std::pair{"10001", false}, std::pair{"10000", true}}) {
            bool bAccepted = false;
            script = [&](CRoomTypeEditDlg& dialog) {
                QVERIFY(dialog.NameEdit()->isEnabled());
                Retype(dialog.NameEdit(), name);
                Retype(dialog.CoolLoadEdit(), QString(cool) + "x");
                dialog.OkButton()->click();
                bAccepted = dialog.result() == QDialog::Accepted;
                // A refused OK leaves the edit window open, so the script rejects it and the add
                // command can return.
                if (!bAccepted) dialog.reject();
            };
            list.Button("add")->click();
            QCOMPARE(bAccepted, accepted);
        }
        QCOMPARE(c.m_messages.TextIds(), std::vector<int>{87});
        QCOMPARE(list.List()->rowCount(), nStart + 1);
        QCOMPARE(c.Rows(name.toStdString()), 1L);

        // Pick the new row; edit it (name fixed), then delete it.
        const QList<QTableWidgetItem*> found = list.List()->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), qsizetype(1));
        const int row = found[0]->row();  // the list is filled anew after each window
        list.List()->setCurrentCell(row, 0);
        // When editing, the name field is disabled; the wind load of 7 shows in column 2 once the
        // list is refilled.
        script = [](CRoomTypeEditDlg& dialog) {
            QVERIFY(!dialog.NameEdit()->isEnabled());
            Retype(dialog.WindLoadEdit(), "7");
            dialog.OkButton()->click();
        };
        list.Button("edit")->click();
        QCOMPARE(list.List()->item(row, 2)->text(), QString("7"));
        // Delete acts on the row still selected; the list, the catalogue copy and the context's
        // room types all lose the new type.
        list.Button("delete")->click();
        QCOMPARE(list.List()->rowCount(), nStart);
        QCOMPARE(c.Rows(name.toStdString()), 0L);
        QVERIFY(!c.m_context.RoomTypes().Find(name.toStdString()));
    }
};

QTEST_MAIN(CProjWizardTest)
#include "ProjWizardTest.moc"
