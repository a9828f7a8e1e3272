// The module row of a combined outdoor unit: where its names, pipe sizes and joint kits go, in
// every unit system and pipe count, and that they really reach the picture.
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "BitmapLibrary.h"
#include "DiagramPainter.h"
#include "GuiFixture.h"
#include "base/Format.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"

namespace {

// A root "COMBO" of the modules A, B, A with one connection record per module.
CDeviceNode& CombinationRoot(CVeliskDoc& doc) {
    CAirConditionSystem& list = *doc.GetSystemList();
    for (const char* model : {"COMBO", "A", "B"}) {
        auto record = std::make_unique<CDeviceODUInfo>();
        record->m_strName = model;
        record->SetComponents(std::string(model) == "COMBO" ? "A,B,A" : "-");
        list.m_mapODURecords[model] = std::move(record);
    }
    CDeviceNode& root = *list.CreateSubsystem("System1")->m_pRoot;
    root.SetModel("COMBO");
    root.m_moduleConnectionList = {{"A", "KIT-0", {22.2, 9.52, 19.1}, {}},
                                   {"B", "KIT-1", {28.6, 12.7, 19.1}, {28.6, 15.9, 28.6}},
                                   {"A", "KIT-2", {28.6, 12.7, 19.1}, {34.9, 19.1, 34.9}}};
    return root;
}

std::vector<std::string> Described(const std::vector<CNodeText>& texts) {
    std::vector<std::string> out;
    for (const CNodeText& t : texts)
        out.push_back(StrFormat("%s @ %d,%d,%d,%d", t.m_strText.c_str(), t.m_rc.left, t.m_rc.top, t.m_rc.right,
                                t.m_rc.bottom));
    return out;
}

int InkIn(const QImage& image, const QRect& rc) {
    int n = 0;
    for (int y = rc.top(); y <= rc.bottom(); ++y)
        for (int x = rc.left(); x <= rc.right(); ++x) n += image.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

}  // namespace

class CModuleRowTest : public QObject {
    Q_OBJECT

private slots:
    void textsOfATwoPipeRow() {
        CTestDocument t;
        CDeviceNode& root = CombinationRoot(t.m_doc);
        CBitmapLibrary bitmaps(VELISK_PROGRAM_DIR, "English");
        CDiagramPainter painter(t.m_doc, bitmaps);
        // Gap 65, pitch 145: modules at x 330, 475, 620. The last module has no pipe to a next joint.
        const std::vector<std::string> expected = {
            "A @ 310,2,430,22",        "D22.20/D9.52 @ 375,102,440,116",
            "B @ 455,2,575,22",        "D28.60/D12.70 @ 520,102,585,116",
            "KIT-1 @ 485,136,555,156", "D28.60/D15.90 @ 550,128,615,142",
            "A @ 600,2,720,22",        "D28.60/D12.70 @ 665,102,730,116",
            "KIT-2 @ 630,136,700,156"};
        QCOMPARE(Described(painter.ModuleRowTexts(root)), expected);
    }

    void textsByUnitSystemAndPipeCount_data() {
        QTest::addColumn<bool>("heatRecovery");
        QTest::addColumn<bool>("metric");
        QTest::addColumn<QString>("firstModule");
        QTest::addColumn<QString>("firstJointPipe");
        // Three-pipe rows are wider (gap 100): the second joint's pipe starts at 510 + 75. The
        // imperial capacities "0.00kBtu/h(0.00kBtu/h)" are wider: the row moves 6 right of them.
        QTest::newRow("two pipes, imperial") << false << false << "A @ 316,2,436,22| 7/8; 3/8 @ 381,102,446,116"
                                             << " 1 1/8; 5/8 @ 556,128,621,142";
        QTest::newRow("three pipes, metric") << true << true << "A @ 310,2,430,22|D19.10/D22.20/D9.52 @ 375,102,475,116"
                                             << "D28.60/D28.60/D15.90 @ 585,128,685,142";
    }
    void textsByUnitSystemAndPipeCount() {
        QFETCH(bool, heatRecovery);
        QFETCH(bool, metric);
        QFETCH(QString, firstModule);
        QFETCH(QString, firstJointPipe);
        CTestDocument t;
        t.m_doc.GetSettings()->m_nSystemType = heatRecovery ? 3 : 1;
        t.m_context.Settings().SetUnitSystem(metric ? 1 : 0);
        CDeviceNode& root = CombinationRoot(t.m_doc);
        CBitmapLibrary bitmaps(VELISK_PROGRAM_DIR, "English");
        CDiagramPainter painter(t.m_doc, bitmaps);
        const std::vector<std::string> texts = Described(painter.ModuleRowTexts(root));
        QVERIFY(texts.size() >= 6);
        QCOMPARE(QString::fromStdString(texts[0] + "|" + texts[1]), firstModule);
        QCOMPARE(QString::fromStdString(texts[5]), firstJointPipe);
    }

    void rowFollowsTheModuleEntries() {
        // Names, boxes and pipes come from the entries the outdoor unit keeps, in their order (the
        // order confirmed in the outdoor dialog), not from the catalogue's module list.
        CTestDocument t;
        CDeviceNode& root = CombinationRoot(t.m_doc);
        root.m_moduleConnectionList = {{"B", "KIT-0", {28.6, 12.7, 19.1}, {}},
                                       {"A", "KIT-1", {22.2, 9.52, 19.1}, {28.6, 15.9, 28.6}}};
        CBitmapLibrary bitmaps(VELISK_PROGRAM_DIR, "English");
        CDiagramPainter painter(t.m_doc, bitmaps);
        const std::vector<std::string> expected = {"B @ 310,2,430,22", "D28.60/D12.70 @ 375,102,440,116",
                                                   "A @ 455,2,575,22", "D22.20/D9.52 @ 520,102,585,116",
                                                   "KIT-1 @ 485,136,555,156"};
        QCOMPARE(Described(painter.ModuleRowTexts(root)), expected);
        {
            const QImage row = PaintDiagram(t.m_doc, root, nullptr, QSize(900, 400));
            QVERIFY(InkIn(row, QRect(475, 22, 80, 80)) > 0);  // the second module's box
            QCOMPARE(InkIn(row, QRect(620, 22, 80, 80)), 0);  // no third one
        }
        // Without any module entry, and for a single unit, there is no row at all.
        root.m_moduleConnectionList.clear();
        QVERIFY(painter.ModuleRowTexts(root).empty());
        QImage image(900, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            painter.Paint(p, root, nullptr);
        }
        QCOMPARE(InkIn(image, QRect(330, 22, 80, 80)), 0);
        root.m_moduleConnectionList.resize(3);
        t.m_doc.GetSystemList()->m_mapODURecords["COMBO"]->SetComponents("-");
        QVERIFY(painter.ModuleRowTexts(root).empty());
    }

    void capacitiesAreWrittenWholeLeftOfTheModuleRow() {
        CTestDocument t;
        CDeviceNode& root = CombinationRoot(t.m_doc);
        CDeviceODUInfo& record = *t.m_doc.GetSystemList()->m_mapODURecords["COMBO"];
        record.m_nMaxIDUs = 33;
        record.m_dCoolCap = 56.0;
        record.m_dHeatCap = 62.8;
        CBitmapLibrary bitmaps(VELISK_PROGRAM_DIR, "English");
        CDiagramPainter painter(t.m_doc, bitmaps);
        for (int unitSystem : {1, 0}) {  // "56.00kW(62.80kW)" and the wider "191.07kBtu/h(214.27kBtu/h)"
            t.m_context.Settings().SetUnitSystem(unitSystem);
            const QImage image = PaintDiagram(t.m_doc, root, nullptr, QSize(1000, 400));
            // The first module's box keeps its whole left frame, right of the capacities.
            const int left = painter.ModuleRowTexts(root).front().m_rc.left + 20;
            QVERIFY(left >= 330);
            for (int y = 22; y < 102; ++y) QCOMPARE(image.pixel(left, y), qRgb(0, 0, 0));
            QVERIFY(InkIn(image, QRect(208, 28, 100, 12)) > 20);
            QCOMPARE(InkIn(image, QRect(left - 20, 28, 20, 24)), 0);
            // Nothing is cut short.
            for (int x = 200; x < left; x += 4) QCOMPARE(painter.CutTextAt(root, QPoint(x, 34)), QString());
        }
    }

    void sizesAndKitsReachThePicture() {
        CTestDocument t;
        CDeviceNode& root = CombinationRoot(t.m_doc);
        const QImage image = PaintDiagram(t.m_doc, root, nullptr, QSize(900, 400));
        QVERIFY(InkIn(image, QRect(376, 103, 63, 12)) > 20);  // first module's pipe sizes
        QVERIFY(InkIn(image, QRect(551, 129, 63, 12)) > 20);  // pipe between the two joints
        QVERIFY(InkIn(image, QRect(486, 137, 68, 18)) > 10);  // second module's joint kit
        // The last joint's outlet ends in an arrow a short way out, not in empty space.
        QVERIFY(InkIn(image, QRect(691, 122, 24, 9)) > 20);
        QCOMPARE(InkIn(image, QRect(716, 116, 60, 26)), 0);
    }
};

QTEST_MAIN(CModuleRowTest)
#include "ModuleRowTest.moc"
