// The electrical configuration window: lists, radios, the in-place chooser and OK/Cancel through
// the power-supply model, and the menu command's enabling.
#include <QtTest>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "GuiFixture.h"
#include "catalogue/RecordLoader.h"
#include "document/Project.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "ui/MainFrame.h"
#include "ui/PowerSupplySettingsDlg.h"

namespace {

// Indoor models whose name says their phase count.
class CPhaseLoader : public CRecordLoader {
public:
    // Builds each indoor record from the model string alone: the name is copied, and the phase
    // count is 3 only for the exact string "IDU-3P" and 1 for any other string, so "IDU-1P" gives
    // 1.
    std::unique_ptr<CDeviceIDUInfo> LoadIDU(const std::string& model) override {
        auto r = std::make_unique<CDeviceIDUInfo>();
        r->m_strName = model;
        r->m_nPhases = model == "IDU-3P" ? 3 : 1;
        return r;
    }
    std::unique_ptr<CDeviceODUInfo> LoadODU(const std::string&) override { return nullptr; }
};

// Subsystem A: three-phase A1, single-phase A2 and A3; subsystem B: single-phase B1.
struct CElectricalDoc : CTestDocument {
    CElectricalDoc() {
        // The loader is a member of this fixture, so it lives as long as the document and context
        // that point to it.
        m_context.SetRecordLoader(&m_loader);
        Add("A", {"A1", "A2", "A3"}, {"IDU-3P", "IDU-1P", "IDU-1P"});
        Add("B", {"B1"}, {"IDU-1P"});
        // Phase below always reads subsystem A, so A is made the current subsystem as well.
        m_doc.m_strCurSubsystem = "A";
    }
    // Pairs names[i] with models[i] for every index below names.size(), so models must hold at
    // least as many entries as names.
    void Add(const char* sub, std::vector<const char*> names, std::vector<const char*> models) {
        CAirConditionSystem& list = *m_doc.GetSystemList();
        CSubAirConditionSystem* pSub = list.CreateSubsystem(sub);
        // Empties the new subsystem's root so that only the listed units hang under it.
        pSub->m_pRoot->ClearChildren();
        for (size_t i = 0; i < names.size(); ++i) {
            auto node = std::make_unique<CDeviceNode>(&m_doc, pSub->m_pRoot.get(), CRect{0, 0, 60, 20}, true);
            node->m_nKind = NODE_IDU;
            node->m_strName = names[i];
            node->SetModel(models[i]);
            // The name is registered through node.get() before the move below, because after
            // std::move the unique_ptr no longer holds the node.
            list.RegisterName(names[i], node.get());
            pSub->m_pRoot->m_childList.push_back(std::move(node));
        }
    }
    CPowerSystem& Power() { return *m_doc.GetProject()->m_pPowerSystem; }
    // at() throws when the unit has no phase entry in A's settings, so a missing assignment fails
    // the test instead of reading as an empty phase.
    std::string Phase(const char* unit) { return Power().FindSettings("A")->m_mapPhase.at(unit); }
    CPhaseLoader m_loader;
};

// The cell must already have an item, because the returned item is dereferenced without a check.
QString Cell(QTableWidget* list, int row, int column) { return list->item(row, column)->text(); }

}  // namespace

class CElectricalDialogTest : public QObject {
    Q_OBJECT

private slots:
    void radiosAndChooserWriteOnlyOnOk() {
        CElectricalDoc d;
        std::function<void(CPowerSupplySettingsDlg&)> script = [&](CPowerSupplySettingsDlg& w) {
            QTableWidget* single = w.SinglePhaseList();
            // Only A2 and A3 are single-phase in A, so the single-phase list has two rows and A1
            // appears in the three-phase list.
            QCOMPARE(single->rowCount(), 2);
            QCOMPARE(Cell(single, 0, 0), QString("A2"));
            QCOMPARE(Cell(single, 0, 1), QString("IDU-1P"));
            // Column 2 holds the phase, and A2 starts at L2, the same value the cancel test
            // expects to find in the model afterwards.
            QCOMPARE(Cell(single, 0, 2), QString("L2"));
            QCOMPARE(Cell(w.ThreePhaseList(), 0, 0), QString("A1"));
            // L1 on the selected first row.
            single->selectRow(0);
            // The radio applies to the selected row, so row 0 (A2) becomes L1.
            w.findChild<QRadioButton*>("L1")->click();
            QCOMPARE(Cell(single, 0, 2), QString("L1"));
            // The chooser over the second row's phase; OK takes it over.
            w.OnDoubleClick(1, 2);
            QVERIFY(w.Chooser());
            w.Chooser()->setCurrentText("L3");
            // OK commits both edits: A2's phase from the radio and A3's phase from the chooser.
            w.OkButton()->click();
        };
        CElectricalDialogView view(d.m_context, "A", nullptr,
                                   [&](CPowerSupplySettingsDlg& dlg) { return RunScripted(dlg, script); });
        d.Power().OpenElectrical(true, &view);
        QVERIFY(view.Confirmed());
        // Besides the phases, OK sets the document's configured flag to 1.
        QCOMPARE(d.m_doc.m_bElectricConfigured, 1);
        QCOMPARE(d.Phase("A2"), std::string("L1"));
        QCOMPARE(d.Phase("A3"), std::string("L3"));
    }

    void cancelKeepsTheModelAndSinglePhaseOnlyRowsOpenNoChooser() {
        CElectricalDoc d;
        std::function<void(CPowerSupplySettingsDlg&)> script = [&](CPowerSupplySettingsDlg& w) {
            w.SinglePhaseList()->selectRow(0);
            w.findChild<QRadioButton*>("L3")->click();
            // Index 1 is subsystem B, the second subsystem added, and switching to it relists the
            // units: B1 is its only single-phase unit and it has no three-phase unit.
            w.SubsystemChooser()->setCurrentIndex(1);
            QCOMPARE(w.SinglePhaseList()->rowCount(), 1);
            QCOMPARE(w.ThreePhaseList()->rowCount(), 0);
            // Unlike the double click on A3 in the first test, this double click opens no chooser.
            w.OnDoubleClick(0, 2);
            QVERIFY(!w.Chooser());
            // reject() is the Cancel path, so the L3 given to A2 in the dialog must not reach the
            // model.
            w.reject();
        };
        CElectricalDialogView view(d.m_context, "A", nullptr,
                                   [&](CPowerSupplySettingsDlg& dlg) { return RunScripted(dlg, script); });
        d.Power().OpenElectrical(true, &view);
        QVERIFY(!view.Confirmed());
        // After Cancel the flag stays 0 and A2 keeps L2.
        QCOMPARE(d.m_doc.m_bElectricConfigured, 0);
        QCOMPARE(d.Phase("A2"), std::string("L2"));
    }

    void commandIsEnabledLikeOutput() {
        CStartedApp s;
        QVERIFY(s.ok);
        // The electrical command's enabled state must equal the output command's in a freshly
        // started program.
        QCOMPARE(s.Enabled(ID_ELECTRICAL), s.Enabled(ID_OUTPUT));
        // The action must also exist on the frame, so the comparison above is not two missing
        // commands agreeing.
        QVERIFY(s.Frame().Action(ID_ELECTRICAL));
    }
};

// Creates the application object and runs each private slot as a separate test case.
QTEST_MAIN(CElectricalDialogTest)
#include "ElectricalDialogTest.moc"
