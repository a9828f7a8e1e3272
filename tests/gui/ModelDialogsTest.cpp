// The re-selection, adapter-board and other-model windows driven through their widgets, on the
// heat-recovery sample project: the main window's commands with their enabling, what the windows
// show, clicks on the board grid, the check, and what OK and Cancel leave behind.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include "GuiFixture.h"
#include "diagram/VeliskView.h"
#include "dialogs/DiagramDialogs.h"
#include "dialogs/IdusAssignDlg.h"
#include "dialogs/IdusAssignDlgModel.h"
#include "dialogs/OtherModelSelDlg.h"
#include "dialogs/OtherModelSelDlgModel.h"
#include "dialogs/RecomModsDlg.h"
#include "dialogs/RecomModsDlgModel.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "ui/MainFrame.h"
#include "ui/VeliskApp.h"

namespace {
// A started program with the heat-recovery sample open; each window is shown to the script the
// test gives, which answers it.
struct CSampleApp : CStartedApp {
    CSampleApp() {
        // Each hook hands the window to Run together with the script for that kind of window, and
        // returns whatever Run returns, so what the script clicked becomes the window's answer.
        View().Dialogs().m_execReselect = [this](RecomModsDlg& dialog) { return Run(dialog, m_reselect); };
        View().Dialogs().m_execIdusAssign = [this](CIdusAssignDlg& dialog) { return Run(dialog, m_boards); };
        View().Dialogs().m_execOtherModel = [this](COtherModelSelDlg& dialog) { return Run(dialog, m_otherModel); };
    }
    template <class TDialog>
    int Run(TDialog& dialog, std::function<void(TDialog&)>& script) {
        // Every window passed here is counted, with or without a script, so the tests can prove
        // how often a command actually opened one.
        ++m_nShown;
        dialog.show();
        // The script answers the window while it is shown, before its result is read.
        if (script) script(dialog);
        // The script is used up: a later window of the same kind gets no answer unless the test
        // sets a new script.
        script = nullptr;
        // After OK or Cancel was clicked by the script, this is the result that click left on the
        // window.
        return dialog.result();
    }
    bool OpenSample() {
        if (!Frame().OpenPath(std::string(VELISK_PROGRAM_DIR) + "/Samples/HeatRecoveryOffice.qvp")) return false;
        // The tests rely on "Ground floor" being the current subsystem, for instance as the board
        // window's first combo entry.
        Frame().SelectSubsystem("Ground floor");
        return true;
    }
    CVeliskView& View() { return *Frame().View(); }
    // Looks a unit up by its name in the whole system list, so the test must check it was found.
    CDeviceNode* Node(const std::string& strName) { return Doc().GetSystemList()->FindNode(strName); }
    CSubAirConditionSystem* Sub(const std::string& strName) { return Doc().GetSystemList()->FindSubsystem(strName); }
    // Looks a user-interface text up by its number, so expected titles and headers follow the
    // loaded language.
    QString Text(int n) { return QString::fromStdString(app->Context().Text(n)); }
    static QStringList Headers(QTableWidget* table) {
        QStringList headers;
        // Reads the header items left to right, so the expected list is in column order.
        for (int c = 0; c < table->columnCount(); ++c) headers << table->horizontalHeaderItem(c)->text();
        return headers;
    }
    static void ClickCell(QTableWidget* table, int nRow, int nColumn) {
        // The click goes to the centre of the cell through the viewport, as a user's would, so the
        // table's own mouse handling decides what it does.
        const QRect rc = table->visualRect(table->model()->index(nRow, nColumn));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rc.center());
    }

    std::function<void(RecomModsDlg&)> m_reselect;
    std::function<void(CIdusAssignDlg&)> m_boards;
    std::function<void(COtherModelSelDlg&)> m_otherModel;
    // Counts every window passed to Run, whether or not a script answered it.
    int m_nShown = 0;
};
}  // namespace

class CModelDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void reselectFollowsTheSelectionAndOkWritesTheProposal() {
        CSampleApp s;
        QVERIFY(s.OpenSample());
        CDeviceNode* lobby = s.Node("GF Lobby");
        QVERIFY(lobby);
        // Enabled on units and joints with indoor units below; not on a switch box.
        const std::pair<CDeviceNode*, bool> selections[] = {
            {s.View().Root(), true}, {lobby, true}, {lobby->m_childList.at(0).get(), false}, {nullptr, false}};
        // Selecting the root or the lobby enables the command; the lobby's first child and no
        // selection at all leave it disabled.
        for (const auto& [node, enabled] : selections) {
            s.View().SetSelection(node);
            QCOMPARE(s.Enabled(ID_RESELECT), enabled);
        }

        // The unit is given a known model and marked for re-selection, and the modified flag is
        // cleared, so the checks after OK can only pass if OK changed them.
        lobby->SetModel("KLT-D112WR/Na-E");
        lobby->m_bReselect = 1;
        s.Frame().SetModified(false);
        s.View().SetSelection(lobby);
        std::string strProposal;
        s.m_reselect = [&](RecomModsDlg& dialog) {
            // The title is text 107 followed by text 108 and the selected unit's name in brackets.
            QCOMPARE(dialog.windowTitle(), s.Text(107) + "(" + s.Text(108) + ":GF Lobby)");
            QCOMPARE(CSampleApp::Headers(dialog.List()),
                     QStringList({s.Text(112), "ID", s.Text(113), s.Text(114), s.Text(115)}));
            // With one unit selected the list holds just that unit, with its current model in
            // column 2.
            QCOMPARE(dialog.List()->rowCount(), 1);
            QCOMPARE(dialog.List()->item(0, 1)->text(), QString("GF Lobby"));
            QCOMPARE(dialog.List()->item(0, 2)->text(), QString("KLT-D112WR/Na-E"));
            QCOMPARE(dialog.List()->item(0, 0)->checkState(), Qt::Unchecked);
            // Nothing checked: Recommend again proposes nothing.
            dialog.RecommendButton()->click();
            // Column 3 holds the proposal and stays empty.
            QCOMPARE(dialog.List()->item(0, 3)->text(), QString());
            // The check box sits in the middle of its cell: a click there checks the row.
            CSampleApp::ClickCell(dialog.List(), 0, 0);
            QCOMPARE(dialog.List()->item(0, 0)->checkState(), Qt::Checked);
            // The click reaches the dialog's model as well, not only the widget.
            QVERIFY(dialog.Model().Rows()[0].m_bChecked);
            dialog.RecommendButton()->click();
            // The proposal is kept so that it can be compared with the unit's model once OK has
            // been clicked.
            strProposal = dialog.Model().Rows()[0].m_strProposal;
            QVERIFY(!strProposal.empty());
            QCOMPARE(dialog.List()->item(0, 3)->text(), QString::fromStdString(strProposal));
            QCOMPARE(dialog.List()->item(0, 4)->text(), QString());
            QCOMPARE(dialog.List()->item(0, 0)->checkState(), Qt::Checked);
            dialog.OkButton()->click();
        };
        // Triggering the command opens the window through the hook, so the script above runs
        // inside this call.
        s.Frame().Action(ID_RESELECT)->trigger();
        QCOMPARE(s.m_nShown, 1);
        // OK writes the proposal to the unit, clears its re-selection mark and marks the project
        // modified.
        QCOMPARE(lobby->GetModel(), strProposal);
        QCOMPARE(lobby->m_bReselect, 0);
        QVERIFY(s.Frame().IsModified());

        // "Select all" checks every unit of the subsystem; Cancel keeps everything as it was.
        lobby->SetModel("KLT-D112WR/Na-E");
        lobby->m_bReselect = 1;
        s.Frame().SetModified(false);
        // With the root selected the list covers every unit of the subsystem, six in the sample.
        s.View().SetSelection(s.View().Root());
        s.m_reselect = [&](RecomModsDlg& dialog) {
            QCOMPARE(dialog.List()->rowCount(), 6);
            dialog.SelectAllBox()->click();
            for (int r = 0; r < dialog.List()->rowCount(); ++r) {
                QCOMPARE(dialog.List()->item(r, 0)->checkState(), Qt::Checked);
                QVERIFY(dialog.Model().Rows()[static_cast<size_t>(r)].m_bChecked);
            }
            // Proposals are made before Cancel, so the checks below show that Cancel throws them
            // away.
            dialog.RecommendButton()->click();
            dialog.CancelButton()->click();
        };
        s.Frame().Action(ID_RESELECT)->trigger();
        QCOMPARE(s.m_nShown, 2);
        QCOMPARE(lobby->GetModel(), std::string("KLT-D112WR/Na-E"));
        QCOMPARE(lobby->m_bReselect, 1);
        QVERIFY(!s.Frame().IsModified());
    }

    void adapterBoardsGridChecksAndStores() {
        CSampleApp s;
        // Checked before the sample is opened, on the program's new project.
        QVERIFY(!s.Enabled(ID_ADAPTER_BOARDS));  // a new project: no outdoor unit with several boards
        QVERIFY(s.OpenSample());
        QVERIFY(s.Enabled(ID_ADAPTER_BOARDS));
        CSubAirConditionSystem* ground = s.Sub("Ground floor");
        // The stored assignment is copied, so the check after Cancel can compare it with the
        // original.
        const CBoardAssignment before = ground->m_mapBoardAssign;
        const std::string strBoard0 = "KLT-VenoR280W/Na-E*0__CB0";
        const std::string strBoard1 = "KLT-VenoR280W/Na-E*1__CB0";

        // Cancel after clicks and a check: the stored assignment stays.
        s.m_boards = [&](CIdusAssignDlg& dialog) {
            QCOMPARE(dialog.windowTitle(), s.Text(100));
            QCOMPARE(dialog.CheckButton()->text(), s.Text(102));
            // The combo offers one entry per subsystem of the project.
            QCOMPARE(dialog.Combo()->count(), static_cast<int>(s.Doc().GetSystemList()->m_subsystemList.size()));
            QCOMPARE(dialog.Combo()->currentText(), QString("Ground floor"));
            QCOMPARE(CSampleApp::Headers(dialog.Grid()),
                     QStringList({s.Text(261), QString::fromStdString(strBoard0), QString::fromStdString(strBoard1)}));
            QCOMPARE(dialog.Grid()->rowCount(), 6);
            QCOMPARE(dialog.Grid()->item(0, 0)->text(), QString("GF Lobby"));
            // The message list mirrors the model's messages one for one.
            QCOMPARE(dialog.MessageList()->count(), static_cast<int>(dialog.Model().Messages().size()));
            // Row 0, column 2 is the lobby on the second board, and the click assigns it there.
            CSampleApp::ClickCell(dialog.Grid(), 0, 2);
            QVERIFY(dialog.Model().IsAssigned(0, 2));
            dialog.CancelButton()->click();
        };
        s.Frame().Action(ID_ADAPTER_BOARDS)->trigger();
        QCOMPARE(s.m_nShown, 1);
        QCOMPARE(ground->m_mapBoardAssign, before);

        // A unit taken off its board is listed by the check; OK stores the grid without a check.
        s.Frame().SetModified(false);
        s.m_boards = [&](CIdusAssignDlg& dialog) {
            // The first click on the cell assigns the unit, the second takes it off again.
            for (int c : {2, 2}) CSampleApp::ClickCell(dialog.Grid(), 0, c);  // onto the second board, then off
            QVERIFY(!dialog.Model().IsAssigned(0, 1) && !dialog.Model().IsAssigned(0, 2));
            dialog.CheckButton()->click();
            // The check reports one problem, prefixed with the subsystem's name.
            QCOMPARE(dialog.MessageList()->count(), 1);
            QCOMPARE(dialog.MessageList()->item(0)->text(), "Ground floor:" + s.Text(106));
            // Another subsystem in the combo shows its own grid; back again, the clicks are still there.
            dialog.Combo()->setCurrentIndex(1);
            // The grid now has one row per indoor unit of the other subsystem.
            QCOMPARE(dialog.Grid()->rowCount(), static_cast<int>(s.Sub(dialog.Combo()->currentText().toStdString())->GetIDUs().size()));
            dialog.Combo()->setCurrentIndex(0);
            QVERIFY(!dialog.Model().IsAssigned(0, 1) && !dialog.Model().IsAssigned(0, 2));
            // OK is clicked without a new check, so what gets stored is the grid as the clicks
            // left it.
            dialog.OkButton()->click();
        };
        s.Frame().Action(ID_ADAPTER_BOARDS)->trigger();
        QCOMPARE(s.m_nShown, 2);
        std::vector<CBoardCheckEntry> entries;
        // Checking the stored assignment afterwards gives the missing-unit result for the lobby,
        // which proves OK stored the unassigned state.
        QCOMPARE(CIdusAssignSystem::CheckBoardAssignment(*ground, ground->m_mapBoardAssign, entries), int(BOARD_UNIT_MISSING));
        QCOMPARE(entries.at(0).m_units, std::vector<std::string>{"GF Lobby"});
        QVERIFY(s.Frame().IsModified());
    }

    void otherModelOpensOnlyWithAListAndOkNeedsASelection() {
        CSampleApp s;
        QVERIFY(s.OpenSample());
        const CProjectSettings& settings = *s.Doc().GetSettings();
        CDiagramDialogs& dialogs = s.View().Dialogs();

        COtherModelSelDlgModel none(s.app->Context(), settings, "NoSuchSeries", false);
        // A series without a model list makes the call return false without showing any window.
        QVERIFY(!dialogs.RunOtherModelDialog(none));
        QCOMPARE(s.m_nShown, 0);

        COtherModelSelDlgModel duct(s.app->Context(), settings, "Duct", false);
        QVERIFY(duct.HasList());
        s.m_otherModel = [&](COtherModelSelDlg& dialog) {
            QCOMPARE(dialog.windowTitle(), s.Text(186));
            QCOMPARE(dialog.List()->count(), static_cast<int>(duct.Models().size()));
            // OK with no row selected still counts as accepted.
            dialog.OkButton()->click();  // nothing selected
        };
        QVERIFY(dialogs.RunOtherModelDialog(duct));
        QCOMPARE(duct.Result(), std::string());
        s.m_otherModel = [&](COtherModelSelDlg& dialog) {
            // Row 1 is chosen, so the result must equal the model list's second entry.
            dialog.List()->setCurrentRow(1);
            dialog.OkButton()->click();
        };
        QVERIFY(dialogs.RunOtherModelDialog(duct));
        QCOMPARE(duct.Result(), duct.Models().at(1));
        s.m_otherModel = [&](COtherModelSelDlg& dialog) {
            dialog.List()->setCurrentRow(2);
            dialog.CancelButton()->click();
        };
        QVERIFY(!dialogs.RunOtherModelDialog(duct));
        QCOMPARE(duct.Result(), std::string());  // not the model of the OK before
        // Three windows were shown, none of them for the series without a list.
        QCOMPARE(s.m_nShown, 3);
    }
};

// Builds the test program's main function, which runs every private slot of the class.
QTEST_MAIN(CModelDialogsTest)
#include "ModelDialogsTest.moc"
