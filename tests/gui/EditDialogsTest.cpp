// The branch, pipe and delete dialogs driven through their widgets: typing filters, the checks
// when a field is left and on OK, and what OK writes.
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "GuiFixture.h"
#include "diagram/VeliskView.h"
#include "dialogs/AddBranchDlg.h"
#include "dialogs/AddBranchDlgModel.h"
#include "dialogs/DiagramDialogs.h"
#include "dialogs/EditPipeDlg.h"
#include "editing/DiagramEditor.h"
#include "model/DeviceNode.h"
#include "ui/MainFrame.h"
#include "ui/VeliskApp.h"

namespace {
// A started program whose first outlet holds a joint added through the branch dialog; the next
// branch or pipe dialog is shown, active, to the script the test gives.
struct CDialogApp : CStartedApp {
    // Both hooks read m_branchScript and m_pipeScript only when a dialog opens, so a test can set
    // or replace a script any time before the action or double click that shows the dialog.
    CDialogApp() {
        View().Dialogs().m_execBranch = [this](CAddBranchDlg& dialog) { return RunScripted(dialog, m_branchScript); };
        View().Dialogs().m_execPipe = [this](CEditPipeDlg& dialog) { return RunScripted(dialog, m_pipeScript); };
    }
    CVeliskView& View() { return *Frame().View(); }
    // After a branch is added, the joint takes this first slot under the root, which is why
    // AddJoint and the tests read the joint back through Outlet().
    CDeviceNode* Outlet() { return View().Root()->m_childList.at(0).get(); }
    // Adds the joint through the branch dialog, typing its length.
    CDeviceNode* AddJoint(const QString& length) {
        // The outlet is selected first so that the add-branch action has a node to attach the
        // joint to.
        View().SetSelection(Outlet());
        // The length is captured by value because the script runs later, inside trigger(), after
        // this call's arguments are gone.
        m_branchScript = [length](CAddBranchDlg& dialog) {
            dialog.LengthEdit()->setText(length);
            dialog.OkButton()->click();
        };
        View().Action(ID_EDIT_ADDBRANCH)->trigger();
        return Outlet();
    }
    // Scrolling to the origin lets the node's diagram rectangle be used as viewport coordinates;
    // the double click lands at its centre, so a rectangle from (10,20) to (50,40) is clicked at
    // (30,30).
    void DoubleClick(const CDeviceNode* node) {
        const CRect& rc = node->m_rcNode;
        View().ScrollTo({0, 0});
        QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    }
    // The field gets focus first so that leaving it later runs the leave check; the text is typed
    // key by key so the field's input filter sees each character, unlike setText.
    void Retype(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    // Each test may replace a script between two dialog openings, and each opening uses whichever
    // script is set at that moment.
    std::function<void(CAddBranchDlg&)> m_branchScript;
    std::function<void(CEditPipeDlg&)> m_pipeScript;
};

// Looks up text n in the running program's context and converts it to a QString for comparison
// with widget texts.
QString Text(CStartedApp& s, int n) { return QString::fromStdString(s.app->Context().Text(n)); }
}  // namespace

// Each private slot starts its own CDialogApp, so no state carries over from one test to the next.
class CEditDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void branchDialogFiltersTypingAndRefusesANonPositiveLength() {
        CDialogApp s;
        s.View().SetSelection(s.Outlet());
        bool bScripted = false;
        s.m_branchScript = [&](CAddBranchDlg& dialog) {
            bScripted = true;
            CAddBranchDlgModel& model = dialog.Model();
            // Every text of the window comes from the model.
            QCOMPARE(dialog.windowTitle(), Text(s, 124));
            QCOMPARE(dialog.OkButton()->text(), Text(s, 74));
            QCOMPARE(dialog.CancelButton()->text(), Text(s, 75));
            QStringList labels;
            for (QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
            for (const std::string& text : {model.LengthLabel(), model.ElbowsLabel(), model.SubsystemLabel(),
                                            model.NameLabel(), model.UnitLabel()})
                QVERIFY2(labels.contains(QString::fromStdString(text)), text.c_str());
            QCOMPARE(dialog.LengthEdit()->text(), QString("0"));
            QCOMPARE(dialog.SubsystemEdit()->text(), QString("System1"));
            QVERIFY(dialog.SubsystemEdit()->isReadOnly());

            struct CCase {
                QLineEdit* m_pEdit;
                const char* m_szTyped;
                const char* m_szKept;
            };
            // Any rejected character leaves the field empty instead of keeping the valid start, so
            // "12a" ends as "" and not "12"; the elbows field also refuses a decimal point.
            const CCase cases[] = {
                {dialog.LengthEdit(), "12a", ""},     {dialog.LengthEdit(), "1.5", "1.5"},
                {dialog.LengthEdit(), "3.0-", ""},    {dialog.ElbowsEdit(), "2", "2"},
                {dialog.ElbowsEdit(), "2.", ""},      {dialog.ElbowsEdit(), "1x", ""},
            };
            for (const CCase& c : cases) {
                s.Retype(c.m_pEdit, c.m_szTyped);
                QCOMPARE(c.m_pEdit->text(), QString(c.m_szKept));
            }
            // The last case left the elbows field empty, and the model's elbows string is empty as
            // well.
            QCOMPARE(model.m_strElbows, std::string(""));

            // The messages are cleared on each pass so that both a zero length and an empty length
            // must raise exactly text 117, leave the dialog open and keep its result Rejected.
            for (const char* length : {"0", ""}) {
                s.messages.m_messages.clear();
                s.Retype(dialog.LengthEdit(), length);
                QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
                QCOMPARE(s.messages.TextIds(), std::vector<int>{117});
                QVERIFY(dialog.isVisible());
                QCOMPARE(dialog.result(), int(QDialog::Rejected));
            }
            // Valid values are given so that OK closes the dialog, and the joint is then checked
            // for 2.5 and 3.
            s.Retype(dialog.LengthEdit(), "2.5");
            s.Retype(dialog.ElbowsEdit(), "3");
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        };
        s.View().Action(ID_EDIT_ADDBRANCH)->trigger();
        QVERIFY(bScripted);
        CDeviceNode* joint = s.Outlet();
        QCOMPARE(joint->m_nKind, int(NODE_BRANCH2));
        QCOMPARE(joint->GetLength(), 2.5);
        QCOMPARE(joint->GetElbows(), 3);
    }

    void usedOrMultiLineNamesAreReportedWhenTheNameFieldIsLeft() {
        CDialogApp s;
        CDeviceNode* joint = s.AddJoint("5");
        const std::string name = joint->GetName();
        // The root's name is already taken, so typing it must be refused.
        const QString used = QString::fromStdString(s.View().Root()->GetName());
        // This drops any messages raised while adding the joint, so the checks below count only
        // this dialog's messages.
        s.messages.m_messages.clear();
        bool bScripted = false;
        s.m_branchScript = [&](CAddBranchDlg& dialog) {
            bScripted = true;
            QCOMPARE(dialog.windowTitle(), Text(s, 125));  // opened
            QCOMPARE(dialog.NameEdit()->text(), QString::fromStdString(name));
            QLineEdit* edit = dialog.NameEdit();
            // Leaving by Tab: text 128, the focus goes back to the name.
            s.Retype(edit, used);
            QTest::keyClick(edit, Qt::Key_Tab);
            QCOMPARE(s.messages.TextIds(), std::vector<int>{128});
            QCOMPARE(QApplication::focusWidget(), edit);
            // Clicking OK leaves the field too: the message again, and the click does not count.
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
            QCOMPARE(s.messages.TextIds(), (std::vector<int>{128, 128}));
            QVERIFY(dialog.isVisible());
            QCOMPARE(QApplication::focusWidget(), edit);
            // A pasted name of two lines: text 328, the focus goes back to the name.
            edit->setText("Hall\n_erase _all");
            QTest::keyClick(edit, Qt::Key_Tab);
            QCOMPARE(s.messages.TextIds(), (std::vector<int>{128, 128, 328}));
            QCOMPARE(QApplication::focusWidget(), edit);
            // Going to Cancel checks nothing.
            QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
            // Still three messages: leaving the name for Cancel raised nothing new.
            QCOMPARE(s.messages.TextIds().size(), size_t(3));
            QVERIFY(!dialog.isVisible());
        };
        s.DoubleClick(joint);
        QVERIFY(bScripted);
        // Cancel left the earlier name unchanged.
        QCOMPARE(joint->GetName(), name);

        // A free name is taken on OK.
        s.m_branchScript = [&s](CAddBranchDlg& dialog) {
            s.Retype(dialog.NameEdit(), "Riser");
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        };
        s.DoubleClick(joint);
        QCOMPARE(joint->GetName(), std::string("Riser"));
        // The free name was accepted without any new message.
        QCOMPARE(s.messages.TextIds().size(), size_t(3));
    }

    void pipeDialogShowsTheLengthInTheDisplayUnitAndOkStoresTheShownFigure() {
        CDialogApp s;
        CDeviceNode* joint = s.AddJoint("10");
        s.Frame().OnUnitSystem(0);  // imperial
        bool bScripted = false;
        s.m_pipeScript = [&](CEditPipeDlg& dialog) {
            bScripted = true;
            QCOMPARE(dialog.windowTitle(), Text(s, 184));
            // The 10 m length is shown in feet rounded to two places: 10 / 0.3048 = 32.808 becomes
            // 32.81.
            QCOMPARE(dialog.LengthEdit()->text(), QString("32.81"));
            QCOMPARE(dialog.findChild<QLabel*>("unit")->text(), QString("ft"));
            QVERIFY(dialog.LengthEdit()->isReadOnly() && dialog.ElbowsEdit()->isReadOnly());
            // With Cancel hidden and disabled, the OK button is the only button that closes the
            // dialog.
            QVERIFY(dialog.CancelButton()->isHidden() && !dialog.CancelButton()->isEnabled());
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        };
        s.DoubleClick(joint->m_pPipe.get());
        QVERIFY(bScripted);
        // OK stores the rounded figure as shown, converted back to metres: 32.81 × 0.3048 =
        // 10.000488, so the length no longer equals exactly 10.
        QCOMPARE(joint->GetLength(), 32.81 * 0.3048);
        s.Frame().OnUnitSystem(1);
    }
};

// QTEST_MAIN creates the application and runs each private slot; the moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(CEditDialogsTest)
#include "EditDialogsTest.moc"
