// A whole subsystem designed in the program from a new project, with the mouse and the dialogs:
// joint, indoor units chosen by room area, the outdoor unit confirmed, every pipe sized. The saved
// file loads and saves again unchanged, passes the output gates, and is the file an edit script
// with the same steps writes. And a hot-water project from File > New through the wizard to a
// configured hot-water generator that passes the gates.
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "GuiFixture.h"
#include "check/OutputValidation.h"
#include "diagram/VeliskView.h"
#include "dialogs/AddBranchDlg.h"
#include "dialogs/AddHydroBoxDlg.h"
#include "dialogs/AddIDUDlg.h"
#include "dialogs/AddODUDlg.h"
#include "dialogs/DiagramDialogs.h"
#include "dialogs/ProjWizardModel.h"
#include "document/ProjectFile.h"
#include "editing/DiagramEditor.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/ProjectSettings.h"
#include "model/SubAirConditionSystem.h"
#include "model/TBoxBitMap.h"
#include "script/EditScript.h"
#include "ui/MainFrame.h"
#include "ui/ProjWizard.h"
#include "ui/VeliskApp.h"

namespace {
constexpr const char* kHeatPumpRange = "50Hz,R410A,T1,Venom-Veno,Heat Pump";

QPoint Centre(const CRect& rc) { return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

// The project as File > New leaves it, on a range of the shipped catalogue (the wizard's part);
// this design does not ask for remote monitoring.
void PrepareNewProject(CAppContext& context, CVeliskDoc& doc) {
    CProjectSettings& settings = *doc.GetSettings();
    CProjWizardModel(context, CProjectSettings()).OnFinish(settings);
    settings.ApplyRangeParameters(kHeatPumpRange);
    settings.m_strPendingFirst.clear();
    context.ApplyModelLists(settings);
    doc.m_bRemoteRequired = 0;
}

struct CDesignApp : CStartedApp {
    CDesignApp() {
        PrepareNewProject(app->Context(), Doc());
        Frame().RefreshAll();
        View().m_execContextMenu = [this](QMenu&, const QPoint&) {
            const int id = m_nChoose;
            m_nChoose = 0;
            if (id) View().Action(id)->trigger();
        };
        View().Dialogs().m_execBranch = [this](CAddBranchDlg& dialog) { return RunScripted(dialog, m_branch); };
        View().Dialogs().m_execIDU = [this](CAddIDUDlg& dialog) { return RunScripted(dialog, m_indoor); };
        View().Dialogs().m_execODU = [this](CAddODUDlg& dialog) { return RunScripted(dialog, m_outdoor); };
    }
    CVeliskView& View() { return *Frame().View(); }
    CDeviceNode* Root() { return View().Root(); }
    // A right click on the node and the menu entry chosen.
    void Choose(CDeviceNode* node, int id) {
        View().ScrollTo({0, 0});
        m_nChoose = id;
        QTest::mouseClick(View().viewport(), Qt::RightButton, {}, Centre(node->m_rcNode));
        QCOMPARE(m_nChoose, 0);
    }
    // Types into a field and leaves it, as the Tab key would.
    static void Type(QLineEdit* edit, const QString& text) {
        Retype(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    // A duct unit on the outlet, chosen by its room's area.
    void AddDuct(CDeviceNode* outlet, const QString& area) {
        m_indoor = [area](CAddIDUDlg& dialog) {
            QTest::mouseClick(dialog.ByAreaRadio(), Qt::LeftButton);
            // The room chosen as from the list (a new unit starts without one).
            QComboBox* room = dialog.RoomBox();
            room->setFocus();
            for (int i = 0; i < room->count() && room->currentText() != "Office"; ++i) QTest::keyClick(room, Qt::Key_Down);
            QCOMPARE(room->currentText(), QString("Office"));
            Type(dialog.ValueEdit(), area);
            Type(dialog.LengthEdit(), "3");
            QTest::mouseClick(dialog.RecommendButton(), Qt::LeftButton);
            QVERIFY(!dialog.ModelBox()->currentText().isEmpty());
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        };
        Choose(outlet, FindIduSubKindByType("Duct")->m_nAddCommand);
        QVERIFY(!m_indoor);
    }

    int m_nChoose = 0;
    std::function<void(CAddBranchDlg&)> m_branch;
    std::function<void(CAddIDUDlg&)> m_indoor;
    std::function<void(CAddODUDlg&)> m_outdoor;
};

std::vector<uint8_t> Contents(CAppContext& context, const std::string& strPath) {
    CVeliskDoc doc(&context);
    std::string error;
    if (!LoadProjectFile(doc, strPath, error)) qWarning("%s", error.c_str());
    return SaveProjectContents(doc);
}
}  // namespace

class CDesignSubsystemTest : public QObject {
    Q_OBJECT

private slots:
    void subsystemDesignedWithMouseAndDialogsIsSavedCheckedAndScriptable() {
        CDesignApp s;
        // A joint on the outdoor unit's outlet.
        s.m_branch = [](CAddBranchDlg& dialog) {
            CDesignApp::Type(dialog.LengthEdit(), "5");
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        };
        s.Choose(s.Root()->m_childList.at(0).get(), ID_EDIT_ADDBRANCH);
        CDeviceNode* joint = s.Root()->m_childList.at(0).get();
        QCOMPARE(joint->m_nKind, int(NODE_BRANCH2));

        // Two duct units by area on its outlets.
        s.AddDuct(joint->m_childList.at(0).get(), "30");
        s.AddDuct(joint->m_childList.at(1).get(), "40");
        for (const auto& unit : joint->m_childList) {
            QCOMPARE(unit->m_nKind, int(NODE_IDU));
            QVERIFY(!unit->GetModel().empty());
            QCOMPARE(unit->m_bReselect, 0);
        }

        // The outdoor unit, opened by a double click: Recommend, the main pipe, OK.
        s.m_outdoor = [](CAddODUDlg& dialog) {
            QTest::mouseClick(dialog.RecommendButton(), Qt::LeftButton);
            QVERIFY(!dialog.ModelBox()->currentText().isEmpty());
            CDesignApp::Type(dialog.LengthEdit(), "8");
            CDesignApp::Type(dialog.SubsystemEdit(), "Ground floor");
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        };
        s.View().ScrollTo({0, 0});
        QTest::mouseDClick(s.View().viewport(), Qt::LeftButton, {}, Centre(s.Root()->m_rcNode));
        QVERIFY(!s.m_outdoor);
        QVERIFY(!s.Root()->GetModel().empty());
        QCOMPARE(s.Root()->m_bReselect, 0);
        QVERIFY(joint->m_pPipe->m_dDia1 > 0);  // the main pipe sized for the outdoor unit
        // The subsystem took the new identifier, and the strip shows it at once.
        QCOMPARE(s.Strip(), std::vector<std::string>{"Ground floor"});
        QCOMPARE(joint->GetSubsystem(), std::string("Ground floor"));
        QVERIFY(s.messages.m_messages.empty());

        // Saved through File > Save As.
        QTemporaryDir dir;
        const std::string path = dir.filePath("design.qvp").toStdString();
        s.Frame().m_hooks.m_chooseSaveFile = [&](const QString&, const QString&) { return QString::fromStdString(path); };
        QVERIFY(s.Frame().OnFileSaveAs());
        CAppContext& context = s.app->Context();
        const std::vector<uint8_t> saved = SaveProjectContents(s.Doc());

        // It loads and saves again unchanged, and passes every output gate.
        QVERIFY(Contents(context, path) == saved);
        {
            CVeliskDoc loaded(&context);
            std::string error;
            QVERIFY(LoadProjectFile(loaded, path, error));
            const COutputGateResult gate = ValidateProjectForOutput(context, loaded);
            QCOMPARE(gate.m_nGate, 0);
            QVERIFY(s.messages.m_messages.empty());
        }

        // The same design written as an edit script gives the same file.
        CVeliskDoc scripted(&context);
        PrepareNewProject(context, scripted);
        // Both projects were made today, a moment apart: the same design date.
        scripted.GetSettings()->m_dtDesign = s.Doc().GetSettings()->m_dtDesign;
        scripted.GetSystemList()->CreateSubsystem("System1");
        CDiagramEditor editor(context, scripted);
        editor.InitialUpdate();
        const CParsedEditScript script = ParseEditScript(
            "select root outlet 1\nadd branch length 5\n"
            "select root outlet 1\nselect outlet 1\nadd unit Duct model recommend area 30 room Office length 3\n"
            "select root outlet 1\nselect outlet 2\nadd unit Duct model recommend area 40 room Office length 3\n"
            "outdoor model recommend length 8 subsystem-name \"Ground floor\"\n");
        QVERIFY(!script.m_error);
        CEditScriptError error;
        QVERIFY2(RunEditScript(editor, script.m_commands, error), error.m_strMessage.c_str());
        QVERIFY(SaveProjectContents(scripted) == saved);
    }

    // File > New through the wizard on the hot-water series, then the units by room area, the
    // outdoor unit and the hot-water generator: the project passes every output gate.
    void hotWaterProjectFromTheWizardPassesTheGates() {
        CDesignApp s;
        s.Frame().SetModified(false);
        s.app->m_runWizard = [](CProjWizard& wizard) {
            wizard.restart();
            wizard.next();
            QComboBox* series = wizard.SeriesBox();
            series->setCurrentIndex(series->findText("Venos", Qt::MatchContains));
            if (series->currentIndex() < 0) return int(QDialog::Rejected);
            return FinishWizard(wizard);
        };
        s.Frame().OnFileNew();
        QCOMPARE(s.Doc().GetSettings()->GetSeries(), std::string("Venos"));
        s.Doc().m_bRemoteRequired = 0;  // remote monitoring has its own dialog
        CDeviceNode* root = s.Root();
        QVERIFY(root);
        // The range's indoor types are offered: a joint and two duct units by room area.
        s.m_branch = [](CAddBranchDlg& dialog) {
            CDesignApp::Type(dialog.LengthEdit(), "4");
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        };
        s.Choose(root->m_childList.at(0).get(), ID_EDIT_ADDBRANCH);
        CDeviceNode* joint = root->m_childList.at(0).get();
        QCOMPARE(joint->m_nKind, int(NODE_BRANCH2));
        s.AddDuct(joint->m_childList.at(0).get(), "60");
        s.AddDuct(joint->m_childList.at(1).get(), "50");

        // The outdoor unit by Recommend (no ratio for this series), then the hot-water generator.
        s.m_outdoor = [](CAddODUDlg& dialog) {
            QVERIFY(!dialog.RatioBox()->isVisible());
            QTest::mouseClick(dialog.RecommendButton(), Qt::LeftButton);
            QVERIFY(!dialog.ModelBox()->currentText().isEmpty());
            CDesignApp::Type(dialog.LengthEdit(), "10");
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        };
        s.View().ScrollTo({0, 0});
        QTest::mouseDClick(s.View().viewport(), Qt::LeftButton, {}, Centre(root->m_rcNode));
        QVERIFY(!s.m_outdoor);
        QVERIFY(!root->GetModel().empty());

        // Until the hot water is configured the gates stop the output.
        QVERIFY(!ValidateProjectForOutput(s.app->Context(), s.Doc()).Passed());
        s.messages.m_messages.clear();
        CDeviceNode* generator = root->m_childList.at(1).get();
        QCOMPARE(generator->m_nKind, int(NODE_HYDROBOX));
        std::function<void(CAddHydroBoxDlg&)> hotWater = [](CAddHydroBoxDlg& dialog) {
            QVERIFY(dialog.OptionRadio(1)->isChecked());  // domestic hot water only
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        };
        s.View().Dialogs().m_execHydroBox = [&hotWater](CAddHydroBoxDlg& dialog) { return RunScripted(dialog, hotWater); };
        s.View().ScrollTo({0, 0});
        QTest::mouseDClick(s.View().viewport(), Qt::LeftButton, {}, Centre(generator->m_rcNode));
        QVERIFY(!hotWater);
        QVERIFY(s.messages.m_messages.empty());

        const COutputGateResult gate = ValidateProjectForOutput(s.app->Context(), s.Doc());
        QCOMPARE(gate.m_nGate, 0);
        QVERIFY(s.messages.m_messages.empty());
    }
};

QTEST_MAIN(CDesignSubsystemTest)
#include "DesignSubsystemTest.moc"
