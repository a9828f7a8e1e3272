// The hot-water window driven through its widgets on the hot-water sample: opened by a double
// click on the generator, a floor-heating load that chooses the generator or is refused, OK
// writing the generator and its one water tank, option 5 hiding the tank, and Cancel leaving the
// subsystem unconfirmed for the output gate.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "GuiFixture.h"
#include "check/OutputValidation.h"
#include "diagram/VeliskView.h"
#include "dialogs/AddHydroBoxDlg.h"
#include "dialogs/AddHydroBoxDlgModel.h"
#include "dialogs/DiagramDialogs.h"
#include "dialogs/HydroBoxConfig.h"
#include "editing/DiagramEditor.h"
#include "model/DeviceNode.h"
#include "ui/MainFrame.h"
#include "ui/VeliskApp.h"

namespace {
// A click on a check box or radio button, on its indicator (the row may be wider than its text).
void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }

// A started program with the hot-water sample open at one subsystem; the hot-water window is
// shown, active, to the script the test gives.
struct CHotWaterApp : CStartedApp {
    // Each opening of the hydro-box window is counted in m_nOpened, and the script held in
    // m_script at that moment runs through RunScripted, so a test sets m_script before it opens
    // the window.
    CHotWaterApp() {
        View().Dialogs().m_execHydroBox = [this](CAddHydroBoxDlg& dialog) {
            ++m_nOpened;
            return RunScripted(dialog, m_script);
        };
    }
    // Returns false when the sample fails to open or the selected subsystem has no hot-water
    // generator. Clearing the modified flag means a later isWindowModified check sees only changes
    // made by the dialog.
    bool OpenSample(const char* szSubsystem) {
        if (!Frame().OpenPath(std::string(VELISK_PROGRAM_DIR) + "/Samples/HotWaterVilla.qvp")) return false;
        Frame().SelectSubsystem(szSubsystem);
        Frame().SetModified(false);
        return Generator() != nullptr;
    }
    CVeliskView& View() { return *Frame().View(); }
    CDeviceNode* Root() { return View().Root(); }
    CDeviceNode* Generator() { return FindHotWaterGenerator(*Root()); }
    // Keeps only the generator's direct children of kind NODE_WATERTANK, and needs Generator() to
    // be non-null.
    std::vector<CDeviceNode*> Tanks() {
        std::vector<CDeviceNode*> tanks;
        for (const auto& child : Generator()->m_childList)
            if (child->m_nKind == NODE_WATERTANK) tanks.push_back(child.get());
        return tanks;
    }
    // Scrolls the canvas so that the node's centre sits at the middle of the viewport, then
    // converts canvas to viewport coordinates by subtracting the actual scroll position. Example:
    // rc (100,40)-(160,60) has centre (130,50); at scroll position (0,0) the click lands at
    // (130,50). Using the actual position, not the requested one, keeps the click on the node if
    // the view limits the scroll.
    void DoubleClickGenerator() {
        const CRect& rc = Generator()->m_rcNode;
        const QPoint canvas((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        const QSize client = View().viewport()->size();
        View().ScrollTo(canvas - QPoint(client.width() / 2, client.height() / 2));
        QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, canvas - View().ScrollPosition());
    }
    // Opens the window the second way: select the generator, then trigger the Properties action.
    void Properties() {
        View().SetSelection(Generator());
        View().Action(ID_EDIT_PROPERTIES)->trigger();
    }
    // Messages are cleared first so that only the validation's own messages remain. The tests
    // expect 0 for a confirmed sample and 1 after Cancel.
    int Gate() {
        messages.m_messages.clear();
        return ValidateProjectForOutput(app->Context(), Doc()).m_nGate;
    }
    QString Text(int n) { return QString::fromStdString(app->Context().Text(n)); }
    // Returns an empty QString when nothing was recorded, so a step without a message compares
    // equal to QString().
    QString LastMessage() const {
        return messages.m_messages.empty() ? QString() : QString::fromStdString(messages.m_messages.back().m_strText);
    }
    // Lists a combo box's entries in display order, for comparison with the expected QStringList.
    static QStringList Items(QComboBox* box) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        return items;
    }

    std::function<void(CAddHydroBoxDlg&)> m_script;
    int m_nOpened = 0;
};
}  // namespace

class CHotWaterDialogTest : public QObject {
    Q_OBJECT

private slots:
    void doubleClickOpensAndTheFloorHeatingLoadChoosesTheGenerator() {
        CHotWaterApp s;
        QVERIFY(s.OpenSample("Main house"));
        // The sample already passes the output gate before the window is opened.
        QCOMPARE(s.Gate(), 0);
        // The tank is held by pointer so that the end of the test can prove OK kept the same node
        // rather than replacing it.
        CDeviceNode* tank = s.Tanks().at(0);
        // A failing QCOMPARE returns from the lambda, which leaves bDone false, so bDone shows the
        // script ran to its end.
        bool bDone = false;
        s.m_script = [&](CAddHydroBoxDlg& dialog) {
            QCOMPARE(dialog.windowTitle(), s.Text(66));
            QCOMPARE(dialog.OptionRadio(4)->text(), s.Text(70));
            // On opening, option 1 is checked, all five options are enabled, and floor heating and
            // Calculate are disabled.
            QVERIFY(dialog.OptionRadio(1)->isChecked());
            for (int k = 1; k <= 5; ++k) QVERIFY(dialog.OptionRadio(k)->isEnabled());
            QVERIFY(!dialog.FloorHeatingBox()->isEnabled());
            QVERIFY(!dialog.CalculateButton()->isEnabled());
            QVERIFY(dialog.LoadRadio()->isChecked());
            QCOMPARE(CHotWaterApp::Items(dialog.GeneratorBox()), QStringList{"TNKD8GB-K"});
            QCOMPARE(dialog.IndexEdit()->text(), QString("0.15"));
            // The sample was confirmed; opening the window makes it unconfirmed until OK.
            QVERIFY(!s.Root()->m_pControlInfo->m_bFlag);

            // Option 2 replaces both the generator list and the tank list, and enables the
            // floor-heating box.
            Click(dialog.OptionRadio(2));
            QCOMPARE(CHotWaterApp::Items(dialog.GeneratorBox()), (QStringList{"TNKD20LA-M", "TNKD30LA-M"}));
            QCOMPARE(CHotWaterApp::Items(dialog.TankBox()), (QStringList{"SXT300-M", "SXT500-M"}));
            QVERIFY(dialog.FloorHeatingBox()->isEnabled());
            QVERIFY(!dialog.LoadEdit()->isEnabled());
            // Ticking floor heating enables the load field and Calculate, while the area field
            // stays disabled.
            Click(dialog.FloorHeatingBox());
            QVERIFY(dialog.LoadEdit()->isEnabled());
            QVERIFY(!dialog.AreaEdit()->isEnabled());
            QVERIFY(dialog.CalculateButton()->isEnabled());

            // The field's filter rejects the text "12a", and the field ends up empty.
            Retype(dialog.LoadEdit(), "12a");
            QCOMPARE(dialog.LoadEdit()->text(), QString());
            // Each step retypes the load, presses Calculate, and checks the proposed generators
            // and the last message. The switch from TNKD20LA-M to TNKD30LA-M falls between 22 and
            // 22.01. At 30.01, above the 16.00~30.00 range, the list stays the same but message
            // 315 with the range appears.
            const struct {
                const char* m_szLoad;
                QStringList m_generators;
                bool m_bRange;
            } steps[] = {{"22", {"TNKD20LA-M"}, false}, {"22.01", {"TNKD30LA-M"}, false}, {"30.01", {"TNKD30LA-M"}, true}};
            for (const auto& step : steps) {
                // Messages are cleared before each step so that LastMessage belongs to this step
                // alone.
                s.messages.m_messages.clear();
                Retype(dialog.LoadEdit(), step.m_szLoad);
                dialog.CalculateButton()->click();
                QCOMPARE(CHotWaterApp::Items(dialog.GeneratorBox()), step.m_generators);
                QCOMPARE(s.LastMessage(), step.m_bRange ? s.Text(315) + "(16.00~30.00)" : QString());
            }
            // OK with the 30.01 load still entered is refused: the window stays open and message
            // 316 is the last one.
            dialog.OkButton()->click();
            QVERIFY(dialog.isVisible());
            QCOMPARE(s.messages.TextIds().back(), 316);

            // Area mode: 160 × 0.15 = 24 kW.
            Click(dialog.AreaRadio());
            // Area mode disables the typed load and makes the area and index fields editable.
            QVERIFY(!dialog.LoadEdit()->isEnabled());
            QVERIFY(dialog.AreaEdit()->isEnabled() && dialog.IndexEdit()->isEnabled());
            // With the index at 0.15, an area of 160 gives 160 × 0.15 = 24.00, which leaves
            // TNKD30LA-M as the only generator.
            Retype(dialog.AreaEdit(), "160");
            dialog.CalculateButton()->click();
            QCOMPARE(dialog.LoadEdit()->text(), QString("24.00"));
            QCOMPARE(CHotWaterApp::Items(dialog.GeneratorBox()), QStringList{"TNKD30LA-M"});
            // Index 1 of option 2's tank list is SXT500-M.
            dialog.TankBox()->setCurrentIndex(1);
            dialog.OkButton()->click();
            // With the load now in range, OK is accepted and closes the window.
            QVERIFY(!dialog.isVisible());
            bDone = true;
        };
        // The window opens and the script runs inside this call, so both counters can be checked
        // right after it.
        s.DoubleClickGenerator();
        QCOMPARE(s.m_nOpened, 1);
        QVERIFY(bDone);
        QCOMPARE(s.Generator()->GetModel(), std::string("TNKD30LA-M"));
        QCOMPARE(s.Generator()->m_pControlInfo->m_nValveCount, 1);
        // The generator still has exactly one tank, the same node as before, now with the chosen
        // model.
        QCOMPARE(s.Tanks(), std::vector<CDeviceNode*>{tank});
        QCOMPARE(tank->GetModel(), std::string("SXT500-M"));
        // OK sets the confirmation flag again, marks the main window modified, and the gate passes
        // again.
        QVERIFY(s.Root()->m_pControlInfo->m_bFlag);
        QVERIFY(s.Frame().isWindowModified());
        QCOMPARE(s.Gate(), 0);
    }

    void optionFiveHidesTheTankAndCancelLeavesTheSubsystemUnconfirmed() {
        CHotWaterApp s;
        // This test runs with unit system 0 on the Guest house subsystem, where the index field
        // starts at 0.05.
        s.app->Context().Settings().SetUnitSystem(0);
        QVERIFY(s.OpenSample("Guest house"));
        CDeviceNode* tank = s.Tanks().at(0);
        s.m_script = [&](CAddHydroBoxDlg& dialog) {
            QCOMPARE(dialog.IndexEdit()->text(), QString("0.05"));
            // Option 5 disables the tank box.
            Click(dialog.OptionRadio(5));
            QVERIFY(!dialog.TankBox()->isEnabled());
            dialog.OkButton()->click();
        };
        // This time the window is opened through Properties rather than by a double click.
        s.Properties();
        QCOMPARE(s.m_nOpened, 1);
        // Option 5 keeps the tank node but leaves its sizes flag cleared.
        QCOMPARE(s.Tanks(), std::vector<CDeviceNode*>{tank});
        QVERIFY(!tank->m_pControlInfo->m_bHasSizes);
        QVERIFY(s.Root()->m_pControlInfo->m_bFlag);

        // The second opening only cancels.
        s.m_script = [](CAddHydroBoxDlg& dialog) { dialog.CancelButton()->click(); };
        s.Properties();
        QCOMPARE(s.m_nOpened, 2);
        // Opening cleared the flag and Cancel leaves it cleared, so the output gate now reports 1.
        QVERIFY(!s.Root()->m_pControlInfo->m_bFlag);
        QCOMPARE(s.Gate(), 1);
    }
};

// Creates the application object and runs each private slot as a separate test case.
QTEST_MAIN(CHotWaterDialogTest)
#include "HotWaterDialogTest.moc"
