// The diagram painter: positions, colours and what is left out, read back from the pixels.
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QtTest>

#include "BitmapLibrary.h"
#include "DiagramPainter.h"
#include "GuiFixture.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"

class CPainterTest : public QObject {
    Q_OBJECT

    static QRgb Black() { return qRgb(0, 0, 0); }
    static QRgb White() { return qRgb(255, 255, 255); }

    // A root of two pictured modules ("COMBO" = A + B), its first outlet made a joint.
    static CDeviceNode& PicturedRoot(CVeliskDoc& doc) {
        CAirConditionSystem& list = *doc.GetSystemList();
        for (const char* model : {"COMBO", "A", "B"}) {
            auto record = std::make_unique<CDeviceODUInfo>();
            record->m_strName = model;
            record->m_strPic_Name = std::string(model) == "COMBO" ? "odu_double.png" : "odu_single.png";
            record->SetComponents(std::string(model) == "COMBO" ? "A,B" : "-");
            list.m_mapODURecords[model] = std::move(record);
        }
        CDeviceNode& root = *list.CreateSubsystem("System1")->m_pRoot;
        root.SetModel("COMBO");
        root.m_moduleConnectionList = {{"A", "KIT-0", {22.2, 9.52, 19.1}, {}}, {"B", "KIT-1", {28.6, 12.7, 19.1}, {}}};
        root.m_childList[0]->MakeBranch(NODE_BRANCH2, 166);
        return root;
    }

private slots:
    void newSubsystemOutletAndConnector() {
        CTestDocument t;
        CDeviceNode* root = t.m_doc.GetSystemList()->CreateSubsystem("System1")->m_pRoot.get();
        QImage image = PaintDiagram(t.m_doc, *root, root);
        // The selected root is outlined in red, from (8, 24) to (187, 133), and 3 pixels outside
        // its frame a selection line runs round it (white between).
        QCOMPARE(image.pixel(8, 24), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(187, 133), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(6, 60), White());
        QCOMPARE(qRed(image.pixel(5, 60)), 220);
        QCOMPARE(qRed(image.pixel(190, 60)), 220);
        // The empty outlet's 60 × 20 box at (208, 164).
        QCOMPARE(image.pixel(208, 164), Black());
        QCOMPARE(image.pixel(267, 183), Black());
        QCOMPARE(image.pixel(238, 174), White());  // empty inside, no text
        // The L-shaped connector: down from (98, 134) to the outlet's middle, then right to it. It runs
        // under the root's name label (134 to 154): the label's line is white above the glyphs.
        QCOMPARE(image.pixel(98, 134), Black());
        QCOMPARE(image.pixel(98, 137), White());
        QCOMPARE(image.pixel(98, 138), White());
        QCOMPARE(image.pixel(98, 160), Black());
        QCOMPARE(image.pixel(98, 174), Black());
        QCOMPARE(image.pixel(150, 174), Black());
        QCOMPARE(image.pixel(97, 160), White());
        // Nothing is drawn right of the outdoor unit without the hot-water series.
        QCOMPARE(image.pixel(250, 79), White());
    }

    void selectedPipeIsFilledBlue() {
        CTestDocument t;
        CDeviceNode* root = t.m_doc.GetSystemList()->CreateSubsystem("System1")->m_pRoot.get();
        CDeviceNode* pipe = root->m_childList[0]->m_pPipe.get();
        QImage image = PaintDiagram(t.m_doc, *root, pipe);
        // Pipe strip (103, 172, 208, 176).
        QCOMPARE(image.pixel(150, 173), qRgb(0, 0, 255));
        QCOMPARE(image.pixel(8, 24), Black());  // the root is not selected now
    }

    void yBranchConnectorsReachBothOutlets() {
        CTestDocument t;
        CDeviceNode* root = t.m_doc.GetSystemList()->CreateSubsystem("System1")->m_pRoot.get();
        CDeviceNode* joint = root->m_childList[0].get();
        joint->MakeBranch(NODE_BRANCH2, 166);
        QImage image = PaintDiagram(t.m_doc, *root, nullptr);
        // Joint (208, 164, 268, 184): right edge at mid height, 10 out, down to the first outlet at y 229.
        QCOMPARE(image.pixel(272, 174), Black());
        QCOMPARE(image.pixel(278, 210), Black());
        QCOMPARE(image.pixel(350, 229), Black());
        // From the bottom centre (under the joint's name) across to the right edge, down to the second outlet.
        QCOMPARE(image.pixel(268, 250), Black());
        QCOMPARE(image.pixel(350, 284), Black());
        // Both outlets are outlined.
        QCOMPARE(image.pixel(388, 219), Black());
        QCOMPARE(image.pixel(388, 274), Black());
        // The joint's side text names the connected capacity (none yet): "0.00kW(0.00kW)" right of it.
        bool text = false;
        for (int x = 408; x < 500 && !text; ++x)
            for (int y = 165; y < 184 && !text; ++y) text = image.pixel(x, y) != White();
        QVERIFY(text);
    }

    void aTextTooLongForItsLabelStaysInsideAndIsTheTip() {
        CTestDocument t;
        CDeviceNode* root = t.m_doc.GetSystemList()->CreateSubsystem("System1")->m_pRoot.get();
        CDeviceNode* joint = root->m_childList[0].get();
        joint->MakeBranch(NODE_BRANCH2, 166);
        const std::string name = "Second floor east wing corridor joint";
        joint->m_strName = name;
        const QImage image = PaintDiagram(t.m_doc, *root);
        // Name label (163, 184, 313, 204): no ink right of it, up to the joint's side text at 408.
        const CRect& label = joint->m_rcBottomLabel;
        QCOMPARE(label.right, 313);
        int outside = 0;
        for (int y = label.top; y < label.bottom; ++y)
            for (int x = label.right; x < 400; ++x) outside += image.pixel(x, y) != White();
        QCOMPARE(outside, 0);
        CBitmapLibrary bitmaps(VELISK_PROGRAM_DIR, "English");
        CDiagramPainter painter(t.m_doc, bitmaps);
        QCOMPARE(painter.CutTextAt(*root, QPoint(238, 194)), QString::fromStdString(name));
        // A text that fits tells nothing; nor does a point beside the labels.
        QCOMPARE(painter.CutTextAt(*root, QPoint(98, 144)), QString());
        QCOMPARE(painter.CutTextAt(*root, QPoint(600, 500)), QString());
    }

    void waterTankWithoutSizesIsNotDrawn() {
        CTestDocument t;
        t.m_doc.GetSettings()->m_strSeries = "Venos";
        CDeviceNode* root = t.m_doc.GetSystemList()->CreateSubsystem("System1")->m_pRoot.get();
        QCOMPARE(root->m_childList.size(), size_t(2));
        CDeviceNode* hydro = root->m_childList[1].get();
        QCOMPARE(hydro->m_nKind, int(NODE_HYDROBOX));
        // The tank's box as a configured tank gets it: right of the generator.
        CRect rc{hydro->m_rcNode.right + 160, hydro->m_rcNode.top - 20, hydro->m_rcNode.right + 200,
                 hydro->m_rcNode.bottom + 20};
        auto tank = std::make_unique<CDeviceNode>(&t.m_doc, hydro, rc, false);
        tank->m_nKind = NODE_WATERTANK;
        tank->SetModel("WT-200");
        CDeviceNode* pTank = tank.get();
        hydro->m_childList.push_back(std::move(tank));
        int mid = rc.top + rc.Height() / 2;

        QImage hidden = PaintDiagram(t.m_doc, *root, nullptr);
        QCOMPARE(hidden.pixel(rc.left, rc.top), White());
        QCOMPARE(hidden.pixel(rc.left - 80, mid), White());

        pTank->m_pControlInfo->m_bHasSizes = true;
        QImage shown = PaintDiagram(t.m_doc, *root, nullptr);
        QCOMPARE(shown.pixel(rc.left, rc.top), Black());
        QCOMPARE(shown.pixel(rc.left - 80, mid), Black());
        // The hydro-box series draws the lead from the outdoor unit 200 to the right.
        QCOMPARE(shown.pixel(300, 79), Black());
        // Hydro box 65 × 40 at (388, 59).
        QCOMPARE(shown.pixel(388, 59), Black());
    }

    void everyFrameIsWholeOverItsPictureAtEveryScale() {
        CTestDocument t;
        CDeviceNode& root = PicturedRoot(t.m_doc);
        auto box = [](const CRect& r) { return QRectF(r.left, r.top, r.Width() - 1, r.Height() - 1); };
        // The outdoor unit, both module boxes (the row begins at 330, 145 apart), the joint.
        const QList<QRectF> frames = {box(root.m_rcNode), QRectF(330, 22, 79, 79), QRectF(475, 22, 79, 79),
                                      box(root.m_childList[0]->m_rcNode)};
        for (double scale : {0.47, 1.0, 2.0}) {
            QImage image(QSize(1400, 500), QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter p(&image);
                p.scale(scale, scale);
                CBitmapLibrary bitmaps(VELISK_PROGRAM_DIR, "English");
                CDiagramPainter(t.m_doc, bitmaps).Paint(p, root, nullptr);
            }
            // Ink within a pixel of the edge all along each side.
            auto inked = [&image](QPointF at) {
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (qGray(image.pixel(int(at.x()) + dx, int(at.y()) + dy)) < 100) return true;
                return false;
            };
            for (const QRectF& frame : frames) {
                const QRectF r(frame.topLeft() * scale, frame.size() * scale);
                for (double f = 0.1; f < 0.95; f += 0.1) {
                    const QPointF top(r.left() + f * r.width(), r.top()), bottom(r.left() + f * r.width(), r.bottom());
                    const QPointF left(r.left(), r.top() + f * r.height()), right(r.right(), r.top() + f * r.height());
                    for (const QPointF& at : {top, bottom, left, right})
                        QVERIFY2(inked(at), qPrintable(QString("scale %1, frame at %2,%3: no edge at %4,%5")
                                                           .arg(scale).arg(frame.x()).arg(frame.y()).arg(at.x()).arg(at.y())));
                }
            }
        }
    }

    void picturesAreVectorsWhereTheyWouldBeMagnified() {
        // Bitmaps at 1:1 on pixels; their vector twins when magnified, on a high-density device and in files.
        QImage plain(20, 20, QImage::Format_RGB32);
        QImage dense(40, 40, QImage::Format_RGB32);
        dense.setDevicePixelRatio(2);
        QBuffer pdfBytes;
        pdfBytes.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&pdfBytes);
        const struct {
            const char* name;
            QPaintDevice* device;
            double scale;
            bool vectors;
        } cases[] = {{"pixels 1:1", &plain, 1, false}, {"pixels 400 %", &plain, 4, true},
                     {"pixels 47 %", &plain, 0.47, true}, {"pixel ratio 2", &dense, 1, true}, {"PDF", &pdf, 1, true}};
        for (const auto& c : cases) {
            QPainter p(c.device);
            p.translate(3, 5);
            p.scale(c.scale, c.scale);
            QVERIFY2(CDiagramPainter::DrawsVectors(p) == c.vectors, c.name);
        }
        // An SVG of the diagram carries no unit picture as an embedded bitmap.
        CTestDocument t;
        CDeviceNode& root = PicturedRoot(t.m_doc);
        QBuffer svgBytes;
        svgBytes.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&svgBytes);
        svg.setSize(QSize(900, 400));
        {
            QPainter p(&svg);
            CBitmapLibrary bitmaps(VELISK_PROGRAM_DIR, "English");
            QVERIFY(bitmaps.VectorPicture("odu_double.png") && bitmaps.Vector(166) && bitmaps.Vector(BMP_MODULE_JOINT));
            CDiagramPainter(t.m_doc, bitmaps).Paint(p, root, nullptr);
        }
        QVERIFY(svgBytes.data().contains("<path"));
        QVERIFY(!svgBytes.data().contains("<image"));
    }

    void sideTextsFollowTheUnitSystem() {
        CTestDocument t;
        CDeviceNode* root = t.m_doc.GetSystemList()->CreateSubsystem("System1")->m_pRoot.get();
        CDeviceNode* joint = root->m_childList[0].get();
        joint->MakeBranch(NODE_BRANCH2, 166);
        CBitmapLibrary bitmaps(VELISK_PROGRAM_DIR, "English");
        CDiagramPainter painter(t.m_doc, bitmaps);
        QCOMPARE(painter.SideText(*joint), std::string("0.00kW(0.00kW)"));
        t.m_context.Settings().SetUnitSystem(0);
        QCOMPARE(painter.SideText(*joint), std::string("0.00kBtu/h(0.00kBtu/h)"));
        // No model: the outdoor unit and empty outlets have no side text.
        QCOMPARE(painter.SideText(*root), std::string());
        QCOMPARE(painter.SideText(*joint->m_childList[0]), std::string());
    }
};

QTEST_MAIN(CPainterTest)
#include "PainterTest.moc"
