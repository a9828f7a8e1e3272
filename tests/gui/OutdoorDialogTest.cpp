// The outdoor-unit window driven through its widgets on the heat-recovery sample: how the diagram
// opens it, what it shows, a combination taken through "Other...", its module order set with "<"
// and ">" before OK accepts it, and the diagram's module row following that order.
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "DiagramPainter.h"
#include "GuiFixture.h"
#include "diagram/VeliskView.h"
#include "dialogs/AddODUDlg.h"
#include "dialogs/AddODUDlgModel.h"
#include "dialogs/DiagramDialogs.h"
#include "dialogs/IdusAssignDlg.h"
#include "dialogs/OtherModelSelDlg.h"
#include "editing/DiagramEditor.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "ui/MainFrame.h"
#include "ui/VeliskApp.h"

namespace {
// The combination chosen through "Other..." and its two modules, in the order the window first
// lists them.
constexpr const char* kCombination = "KLT-VenoR850W/Na-E";
constexpr const char* kModule400 = "KLT-VenoR400W/Na-E";
constexpr const char* kModule450 = "KLT-VenoR450W/Na-E";

// A started program with the heat-recovery sample open at its "Ground floor"; the outdoor and the
// other-model windows are shown, active, to the scripts the test gives.
struct COutdoorApp : CStartedApp {
    COutdoorApp() {
        View().Dialogs().m_execODU = [this](CAddODUDlg& dialog) { return RunScripted(dialog, m_outdoor); };
        View().Dialogs().m_execOtherModel = [this](COtherModelSelDlg& dialog) { return RunScripted(dialog, m_otherModel); };
        // A model with several adapter boards goes on to their assignment: taken as proposed.
        View().Dialogs().m_execIdusAssign = [this](CIdusAssignDlg& dialog) {
            ++m_nBoardDialogs;
            dialog.OkButton()->click();
            return dialog.result();
        };
    }
    bool OpenSample() {
        if (!Frame().OpenPath(std::string(VELISK_PROGRAM_DIR) + "/Samples/HeatRecoveryOffice.qvp")) return false;
        Frame().SelectSubsystem("Ground floor");
        return true;
    }
    CVeliskView& View() { return *Frame().View(); }
    QString Text(int n) { return QString::fromStdString(app->Context().Text(n)); }
    // Collects the list's texts in row order, so module orders can be compared as a whole.
    static QStringList Items(QListWidget* list) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
        return items;
    }

    std::function<void(CAddODUDlg&)> m_outdoor;
    std::function<void(COtherModelSelDlg&)> m_otherModel;
    // Counts the board-assignment windows opened after the outdoor window.
    int m_nBoardDialogs = 0;
};
}  // namespace

class COutdoorDialogTest : public QObject {
    Q_OBJECT

private slots:
    void combinationFromOtherNeedsItsModuleOrderAndTheDiagramFollows() {
        COutdoorApp s;
        QVERIFY(s.OpenSample());
        CDeviceNode* root = s.View().Root();
        // The sample's model is kept both to check what the window shows first and to check that
        // undo restores it.
        const std::string strShownModel = root->GetModel();
        s.View().SetSelection(root);
        QVERIFY(s.View().Action(ID_EDIT_PROPERTIES)->isEnabled());
        // The message log is emptied, so the message numbers checked below come only from this
        // window.
        s.messages.m_messages.clear();
        // Set inside the script, to prove the window really was opened.
        bool bScripted = false;
        s.m_outdoor = [&](CAddODUDlg& dialog) {
            bScripted = true;
            QCOMPARE(dialog.windowTitle(), s.Text(172));
            // The ratio box starts at 100, and its last entry is 135.
            QCOMPARE(dialog.RatioBox()->currentText(), QString("100"));
            QCOMPARE(dialog.RatioBox()->itemText(dialog.RatioBox()->count() - 1), QString("135"));
            QCOMPARE(dialog.ModelBox()->currentText(), QString::fromStdString(strShownModel));
            QCOMPARE(dialog.SelectedLabel()->text(), QString::fromStdString(strShownModel));
            QVERIFY(!dialog.Picture()->pixmap().isNull());
            QVERIFY(dialog.ParametersButton()->isEnabled());
            QCOMPARE(dialog.ModuleList()->count(), 2);
            // With no module row current, both order buttons are disabled.
            QVERIFY(!dialog.UpButton()->isEnabled() && !dialog.DownButton()->isEnabled());
            QStringList labels;
            for (QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
            // The window must show each label text its model provides, units included.
            for (const std::string& text : {dialog.Model().RatioLabel(), dialog.Model().ConnectedLabel(),
                                            dialog.Model().ModulesLabel(), dialog.Model().LengthLabel(),
                                            dialog.Model().CapacityUnit(), dialog.Model().LengthUnit()})
                QVERIFY2(labels.contains(QString::fromStdString(text)), text.c_str());

            Retype(dialog.ElbowsEdit(), "12a");
            // Input that is not a plain number is refused and leaves the field empty.
            QCOMPARE(dialog.ElbowsEdit()->text(), QString(""));
            // Two elbows are entered here; after OK the unit must report them.
            Retype(dialog.ElbowsEdit(), "2");

            // Recommend works the connected capacity out from the units.
            QTest::mouseClick(dialog.RecommendButton(), Qt::LeftButton);
            // The connected capacity is worked out from the indoor units, and in the sample it
            // comes to more than 40.
            QVERIFY(dialog.ConnectedEdit()->text().toDouble() > 40);
            QCOMPARE(dialog.SelectedLabel()->text(), dialog.ModelBox()->currentText());

            // The combination through "Other...": its module order must be confirmed.
            s.m_otherModel = [](COtherModelSelDlg& other) {
                const QList<QListWidgetItem*> found = other.List()->findItems(kCombination, Qt::MatchExactly);
                QCOMPARE(found.size(), 1);
                other.List()->setCurrentItem(found.front());
                other.OkButton()->click();
            };
            QTest::mouseClick(dialog.OtherButton(), Qt::LeftButton);
            QCOMPARE(dialog.ModelBox()->currentText(), QString(kCombination));
            QCOMPARE(COutdoorApp::Items(dialog.ModuleList()), (QStringList{kModule400, kModule450}));
            // Taking the combination brings up message 182 once.
            QCOMPARE(s.messages.TextIds(), std::vector<int>{182});
            // OK is refused while the module order has not been confirmed: the window stays open
            // and message 182 appears again.
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
            QVERIFY(dialog.isVisible());
            QCOMPARE(s.messages.TextIds(), (std::vector<int>{182, 182}));

            dialog.ModuleList()->setCurrentRow(0);
            // With the first row current only moving it down is possible.
            QVERIFY(!dialog.UpButton()->isEnabled() && dialog.DownButton()->isEnabled());
            QTest::mouseClick(dialog.DownButton(), Qt::LeftButton);
            // Moving down swaps the two modules, the current row follows the moved module, and the
            // buttons flip.
            QCOMPARE(COutdoorApp::Items(dialog.ModuleList()), (QStringList{kModule450, kModule400}));
            QCOMPARE(dialog.ModuleList()->currentRow(), 1);
            QVERIFY(dialog.UpButton()->isEnabled() && !dialog.DownButton()->isEnabled());
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
            // After the order was set, OK is accepted and the window closes.
            QVERIFY(!dialog.isVisible());
        };
        s.View().Action(ID_EDIT_PROPERTIES)->trigger();
        QVERIFY(bScripted);
        // No further messages came up after the two refusals.
        QCOMPARE(s.messages.TextIds().size(), size_t(2));
        QCOMPARE(root->GetModel(), std::string(kCombination));
        QCOMPARE(s.m_nBoardDialogs, 1);  // the combination has two boards
        QCOMPARE(root->GetElbows(), 2);
        // The diagram's module row starts with the 450 module, in the order set in the window.
        const std::vector<CNodeText> row = s.View().Painter().ModuleRowTexts(*root);
        QVERIFY(row.size() > 2);
        QCOMPARE(row.front().m_strText, std::string(kModule450));
        QVERIFY(s.Frame().IsModified());

        // Undo puts the unit back as it was, module order and all.
        s.View().Action(ID_EDIT_UNDO_CMD)->trigger();
        QCOMPARE(root->GetModel(), strShownModel);
    }

    void doubleClickOpensTheUnitAndAUsedIdentifierIsRefusedWhenLeft() {
        COutdoorApp s;
        QVERIFY(s.OpenSample());
        CDeviceNode* root = s.View().Root();
        const std::string name = root->GetName();
        s.messages.m_messages.clear();
        bool bScripted = false;
        s.m_outdoor = [&](CAddODUDlg& dialog) {
            bScripted = true;
            QCOMPARE(dialog.windowTitle(), s.Text(170));  // opened
            QLineEdit* edit = dialog.NameEdit();
            QCOMPARE(edit->text(), QString::fromStdString(name));
            // The identifier typed here is taken to be already used in the sample.
            Retype(edit, "Ground floor_Branch1");
            // Leaving the field with Tab runs the check: message 128 appears and the focus stays
            // in the field.
            QTest::keyClick(edit, Qt::Key_Tab);
            QCOMPARE(s.messages.TextIds(), std::vector<int>{128});
            QCOMPARE(QApplication::focusWidget(), edit);
            QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        };
        const CRect& rc = root->m_rcNode;
        // Scrolled to the origin, the node's rectangle can be used as viewport coordinates for the
        // double-click at its centre.
        s.View().ScrollTo({0, 0});
        QTest::mouseDClick(s.View().viewport(), Qt::LeftButton, {}, QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        QVERIFY(bScripted);
        // Cancel leaves the unit's name as it was.
        QCOMPARE(root->GetName(), name);
    }

    // Without the parameter-table template the button writes the parameter sheets and opens the XLSX.
    void parametersButtonWritesTheSheetsAndOpensTheWorkbook() {
        COutdoorApp s;
        QVERIFY(s.OpenSample());
        CDeviceNode* root = s.View().Root();
        s.View().SetSelection(root);
        s.m_outdoor = [&](CAddODUDlg& dialog) {
            QTest::mouseClick(dialog.ParametersButton(), Qt::LeftButton);
            QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
        };
        s.View().Action(ID_EDIT_PROPERTIES)->trigger();
        // The sheets are written to a "work" folder inside the test's own folder.
        const std::string work = s.folder.Path() + "work/";
        // Exactly one file is opened: the workbook.
        QCOMPARE(s.shell.m_opened, std::vector<std::string>{work + "parameters.xlsx"});
        for (const char* file : {"models.csv", "parameters.xlsx", "parameters.pdf"})
            QVERIFY2(QFile::exists(QString::fromStdString(work + file)), file);
        QFile models(QString::fromStdString(work + "models.csv"));
        QVERIFY(models.open(QIODevice::ReadOnly));
        // The model list holds the unit's model between "<odus>" lines ending in CR LF.
        QVERIFY(models.readAll().contains("<odus>\r\n" + QByteArray::fromStdString(root->GetModel()) + "\r\n</odus>"));
    }
};

// Builds the test program's main function, which runs every private slot of the class.
QTEST_MAIN(COutdoorDialogTest)
#include "OutdoorDialogTest.moc"
