// The indoor-unit dialog driven through its widgets: a palette drop on an empty outlet opens it
// and OK adds the unit; the texts by mode and range, the typing filters, Recommend and its
// refusals, the heat-recovery switch-box fields, and Cancel after an edited pipe.
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>

#include "GuiFixture.h"
#include "diagram/VeliskView.h"
#include "dialogs/AddIDUDlg.h"
#include "dialogs/AddIDUDlgModel.h"
#include "dialogs/DiagramDialogs.h"
#include "editing/DiagramEditor.h"
#include "model/DeviceNode.h"
#include "model/ProjectSettings.h"
#include "model/SubAirConditionSystem.h"
#include "ui/MainFrame.h"
#include "ui/VeliskApp.h"

namespace {
constexpr const char* kHeatPumpRange = "50Hz,R410A,T1,Venom-Veno,Heat Pump";
constexpr const char* kHeatRecoveryRange = "50Hz,R410A,T1,Venom-HR,Heat Recovery";
constexpr int kDuctBitmap = 160;

QPoint Centre(const CRect& rc) { return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

// A started program on a range of the shipped catalogue; the next indoor dialog is shown, active,
// to the script the test gives.
struct CIndoorApp : CStartedApp {
    explicit CIndoorApp(const char* range) {
        CProjectSettings& settings = *Doc().GetSettings();
        settings.ApplyRangeParameters(range);
        settings.m_strPendingFirst.clear();
        app->Context().ApplyModelLists(settings);
        View().OnUpdate();
        View().Dialogs().m_execIDU = [this](CAddIDUDlg& dialog) {
            ++m_nShown;
            dialog.show();
            dialog.activateWindow();
            if (!QTest::qWaitForWindowActive(&dialog)) qWarning("dialog not active");
            if (m_script) m_script(dialog);
            m_script = nullptr;
            return dialog.result();
        };
    }
    CVeliskView& View() { return *Frame().View(); }
    CDeviceNode* Outlet() { return View().Root()->m_childList.at(0).get(); }
    QString Text(int n) { return QString::fromStdString(app->Context().Text(n)); }
    // Types into a field and leaves it for the next one, as the Tab key would.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    // A palette tool dragged onto a node and dropped; true when the view offered to take it.
    bool Drop(CDeviceNode* target, int bitmap) {
        QMimeData mime;
        mime.setData(CVeliskView::szToolMimeType, QByteArray::number(bitmap));
        View().ScrollTo({0, 0});
        const QPoint pt = Centre(target->m_rcNode);
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(View().viewport(), &enter);
        QDragMoveEvent move(pt, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(View().viewport(), &move);
        const bool bAccepted = move.isAccepted();
        QDropEvent drop(pt, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(View().viewport(), &drop);
        return bAccepted;
    }
    QStringList Items(QComboBox* box) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        return items;
    }

    std::function<void(CAddIDUDlg&)> m_script;
    int m_nShown = 0;
};
}  // namespace

class CIndoorDialogTest : public QObject {
    Q_OBJECT

private slots:
    void paletteDropOnAnEmptyOutletOpensTheDialogAndOkAddsTheUnit() {
        CIndoorApp s(kHeatPumpRange);
        CDeviceNode* outlet = s.Outlet();
        s.m_script = [&s](CAddIDUDlg& dialog) {
            QCOMPARE(dialog.windowTitle(), s.Text(224));
            QCOMPARE(dialog.SeriesBox()->currentText(), s.Text(158));
            QVERIFY(s.Items(dialog.SeriesBox()).contains(s.Text(163)));
            QVERIFY(!dialog.ChsLengthEdit());  // no switch boxes without heat recovery
            QVERIFY(!dialog.RecommendButton()->isEnabled());
            QVERIFY(!dialog.ParametersButton()->isEnabled());

            s.Type(dialog.ElbowsEdit(), "12a");
            QCOMPARE(dialog.ElbowsEdit()->text(), QString(""));
            s.Type(dialog.ElbowsEdit(), "2");
            QTest::mouseClick(dialog.ByLoadRadio(), Qt::LeftButton);
            QCOMPARE(dialog.ValueLabel()->text(), s.Text(279));
            QCOMPARE(dialog.ValueUnit()->text(), QString("kW"));
            s.Type(dialog.ValueEdit(), "2.5");
            QVERIFY(dialog.RecommendButton()->isEnabled());

            // No branch pipe yet: the path check refuses and nothing is listed.
            QTest::mouseClick(dialog.RecommendButton(), Qt::LeftButton);
            QCOMPARE(s.messages.TextIds(), std::vector<int>{117});
            QCOMPARE(dialog.ModelBox()->count(), 0);
            s.messages.m_messages.clear();

            s.Type(dialog.LengthEdit(), "3");
            QTest::mouseClick(dialog.RecommendButton(), Qt::LeftButton);
            QVERIFY(s.messages.m_messages.empty());
            QCOMPARE(dialog.CalculatedEdit()->text(), QString("2.50"));
            QCOMPARE(dialog.ModelBox()->currentText(), QString("KLT-D28W/Na-M"));
            QCOMPARE(dialog.CoolingEdit()->text(), QString("2.80"));
            QVERIFY(dialog.ParametersButton()->isEnabled());
            // Without the parameter-table template the button writes the sheets and opens the XLSX.
            QTest::mouseClick(dialog.ParametersButton(), Qt::LeftButton);
            QCOMPARE(s.shell.m_opened, std::vector<std::string>{s.folder.Path() + "work/parameters.xlsx"});
            QVERIFY(QFile::exists(QString::fromStdString(s.folder.Path() + "work/parameters.pdf")));
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        };
        QVERIFY(s.Drop(outlet, kDuctBitmap));
        QCOMPARE(s.m_nShown, 1);
        QCOMPARE(outlet->m_nKind, int(NODE_IDU));
        QCOMPARE(outlet->GetType(), std::string("Duct"));
        QCOMPARE(outlet->GetModel(), std::string("KLT-D28W/Na-M"));
        QCOMPARE(outlet->GetName(), std::string("System1_IDU1"));
        QCOMPARE(outlet->GetLength(), 3.0);
        QCOMPARE(outlet->GetElbows(), 2);
        QCOMPARE(outlet->m_nSelectMode, 1);
        QVERIFY(s.Frame().IsModified());

        // Opened again by a double click, it shows the stored values; an edited pipe left for
        // Cancel is put back.
        s.m_script = [&s](CAddIDUDlg& dialog) {
            QCOMPARE(dialog.windowTitle(), s.Text(143));
            QCOMPARE(dialog.ValueEdit()->text(), QString("2.50"));
            QVERIFY(dialog.ByLoadRadio()->isChecked());
            QCOMPARE(dialog.LengthEdit()->text(), QString("3.00"));
            QCOMPARE(dialog.NameEdit()->text(), QString("System1_IDU1"));
            QCOMPARE(dialog.ModelBox()->currentText(), QString("KLT-D28W/Na-M"));
            s.Type(dialog.LengthEdit(), "8");
            QCOMPARE(dialog.Model().Node().GetLength(), 8.0);
            // The outdoor unit's name is taken: text 128, and the name keeps the focus.
            s.messages.m_messages.clear();
            s.Type(dialog.NameEdit(), "System1_ODU");
            QCOMPARE(s.messages.TextIds(), std::vector<int>{128});
            QCOMPARE(QApplication::focusWidget(), dialog.NameEdit());
            QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
        };
        QTest::mouseDClick(s.View().viewport(), Qt::LeftButton, {}, Centre(outlet->m_rcNode));
        QCOMPARE(s.m_nShown, 2);
        QCOMPARE(outlet->GetLength(), 3.0);
    }

    void heatRecoveryShowsTheSwitchBoxPipeAndChecksIt() {
        CIndoorApp s(kHeatRecoveryRange);
        s.m_script = [&s](CAddIDUDlg& dialog) {
            QVERIFY(dialog.ChsLengthEdit() && dialog.ChsElbowsEdit());
            QVERIFY(!s.Items(dialog.SeriesBox()).contains(s.Text(163)));  // no fresh-air models here
            QTest::mouseClick(dialog.ByLoadRadio(), Qt::LeftButton);
            s.Type(dialog.ValueEdit(), "2.5");
            s.Type(dialog.LengthEdit(), "3");
            s.Type(dialog.ChsLengthEdit(), "12");
            QTest::mouseClick(dialog.RecommendButton(), Qt::LeftButton);
            QCOMPARE(s.messages.TextIds(), std::vector<int>{235});
            QCOMPARE(QString::fromStdString(s.messages.m_messages[0].m_strText), s.Text(235) + "10.00");
            QCOMPARE(dialog.ModelBox()->count(), 0);
            s.Type(dialog.ChsLengthEdit(), "2");
            QTest::mouseClick(dialog.RecommendButton(), Qt::LeftButton);
            QCOMPARE(dialog.ModelBox()->currentText(), QString("KLT-D28WR/Na-M"));
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        };
        CDeviceNode* outlet = s.Outlet();
        s.View().SetSelection(outlet);
        s.View().Action(32832)->trigger();  // Add > Duct
        QCOMPARE(s.m_nShown, 1);
        QCOMPARE(outlet->m_nKind, int(NODE_IDU));
        QCOMPARE(outlet->m_pPipe->m_dDia1, 9.52);
        QCOMPARE(outlet->m_pPipe->m_dDia3, 9.52);
        QCOMPARE(outlet->m_dChsLength, 2.0);
        QCOMPARE(outlet->m_childList.at(0)->m_nKind, int(NODE_CHS));
    }
};

QTEST_MAIN(CIndoorDialogTest)
#include "IndoorDialogTest.moc"
