// Labels of stacked outlets: a joint re-stacked below a unit sits 49 pixels under it, so the joint's
// model label overlaps the unit's name label by a few pixels. Drawing the later label must not wipe
// out the earlier one.
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "BitmapLibrary.h"
#include "DiagramPainter.h"
#include "GuiFixture.h"
#include "diagram/DiagramLayout.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"

class CStackedLabelsTest : public QObject {
    Q_OBJECT

    static int InkIn(const QImage& image, const CRect& rc) {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) n += qGray(image.pixel(x, y)) < 128;
        return n;
    }

private slots:
    void jointModelBelowAUnitLeavesTheUnitNameWhole() {
        CTestDocument t;
        CDeviceNode* root = t.m_doc.GetSystemList()->CreateSubsystem("System1")->m_pRoot.get();
        CDeviceNode* joint = root->m_childList[0].get();
        joint->MakeBranch(NODE_BRANCH2, 166);
        CDeviceNode* unit = joint->m_childList[0].get();
        unit->MakeIDU("Master bedroom", 0);
        CDeviceNode* lower = joint->m_childList[1].get();
        lower->MakeBranch(NODE_BRANCH2, 166);
        RestackBranches(lower);
        QCOMPARE(lower->m_rcNode.top - unit->m_rcNode.top, 49);
        QVERIFY(lower->m_rcTopLabel.top < unit->m_rcBottomLabel.bottom);

        // Rows of the unit's name above the joint model's glyphs: the same ink with and without the model.
        CRect nameRows = unit->m_rcBottomLabel;
        nameRows.bottom = lower->m_rcTopLabel.top + 5;
        const QImage without = PaintDiagram(t.m_doc, *root);
        QVERIFY(InkIn(without, nameRows) > 20);
        lower->SetModel("KLT-Y01A");
        const QImage with = PaintDiagram(t.m_doc, *root);
        QVERIFY(InkIn(with, lower->m_rcTopLabel) > InkIn(without, lower->m_rcTopLabel));  // the model is drawn
        QCOMPARE(InkIn(with, nameRows), InkIn(without, nameRows));
    }
};

QTEST_MAIN(CStackedLabelsTest)
#include "StackedLabelsTest.moc"
