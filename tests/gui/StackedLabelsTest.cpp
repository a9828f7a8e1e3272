// Labels of stacked outlets: a joint re-stacked below a unit sits 49 pixels under it, so the joint's
// model label box overlaps the unit's name label box. The two texts must stay whole and apart.
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <vector>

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

    // Rows of the box with any ink, from the top.
    static std::vector<bool> InkRows(const QImage& image, const CRect& rc) {
        std::vector<bool> rows;
        for (int y = rc.top; y < rc.bottom; ++y) rows.push_back(InkIn(image, {rc.left, y, rc.right, y + 1}) > 0);
        return rows;
    }

private slots:
    void jointModelBelowAUnitAndTheUnitNameStayWholeAndApart() {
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

        // Looked at in the boxes' columns, which the pipes' labels left of them do not reach.
        const CRect between{unit->m_rcNode.left, unit->m_rcNode.bottom, unit->m_rcNode.right, lower->m_rcNode.top};
        const QImage alone = PaintDiagram(t.m_doc, *root);
        const int nameInk = InkIn(alone, {between.left, unit->m_rcBottomLabel.top, between.right, unit->m_rcBottomLabel.bottom});
        QVERIFY(nameInk > 20);
        lower->SetModel("KLT-Y01A");
        const QImage both = PaintDiagram(t.m_doc, *root);

        // From the unit's box down to the joint's: the name's rows, at least two empty rows, the model's rows.
        const std::vector<bool> rows = InkRows(both, between);
        const auto nameEnd = std::find(std::find(rows.begin(), rows.end(), true), rows.end(), false);
        const auto modelStart = std::find(nameEnd, rows.end(), true);
        QVERIFY(modelStart != rows.end());
        QVERIFY(modelStart - nameEnd >= 2);
        QVERIFY(std::find(std::find(modelStart, rows.end(), false), rows.end(), true) == rows.end());
        // The name is whole: the same ink as without the model below it.
        const int nameRows = static_cast<int>(nameEnd - rows.begin());
        QCOMPARE(InkIn(both, {between.left, between.top, between.right, between.top + nameRows}), nameInk);
    }
};

QTEST_MAIN(CStackedLabelsTest)
#include "StackedLabelsTest.moc"
