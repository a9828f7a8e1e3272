// The report's diagram pictures: size from the measure walk, white ground, the tree painted in
// black, pixels handed over as 0x00RRGGBB rows from the top.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

#include "BitmapLibrary.h"
#include "DiagramExport.h"
#include "DiagramPainter.h"
#include "DiagramPictures.h"
#include "app/AppContext.h"
#include "catalogue/RecordLoader.h"
#include "document/ProjectGenerator.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"

namespace {
constexpr uint32_t kWhite = 0x00FFFFFFu;
constexpr uint32_t kBlack = 0x00000000u;

uint32_t At(const CDiagramPicture& picture, int x, int y) {
    return picture.m_pixels[static_cast<size_t>(y) * picture.m_nWidth + x];
}

class CDiagramPicturesTest : public ::testing::Test {
protected:
    CDiagramPicturesTest() : m_context(VELISK_PROGRAM_DIR), m_doc(&m_context) { m_context.SetMessageService(&m_messages); }
    ~CDiagramPicturesTest() override { m_context.SetRecordLoader(nullptr); }

    // A generated project on the synthetic models in the fixture's document.
    void Generate(int nSubsystems, int nUnitsPerSubsystem = CGeneratorOptions{}.m_nUnitsPerSubsystem) {
        m_context.SetRecordLoader(&m_loader);
        CGeneratorOptions options;
        options.m_nSubsystems = nSubsystems;
        options.m_nUnitsPerSubsystem = nUnitsPerSubsystem;
        GenerateProject(m_doc, options);
    }

    CRecordingMessageService m_messages;
    CSyntheticRecordLoader m_loader;
    CAppContext m_context;
    CVeliskDoc m_doc;
};

TEST_F(CDiagramPicturesTest, NewSubsystemIsPaintedAtItsMeasuredSizeOnWhite) {
    CSubAirConditionSystem* sub = m_doc.GetSystemList()->CreateSubsystem("System1");
    CRenderPictureProvider provider(m_doc);
    CDiagramPicture picture;
    ASSERT_TRUE(provider.PaintSubsystem(*sub, picture));
    // Root (8, 24, 188, 134) with its empty outlet (208, 164, 268, 184): max x 248 + 8, max y 248.
    ASSERT_EQ(picture.m_nWidth, 256);
    ASSERT_EQ(picture.m_nHeight, 248);
    ASSERT_EQ(picture.m_pixels.size(), 256u * 248u);

    // Rows run from the top: the root's outline starts at (8, 24), the outlet's at (208, 164).
    EXPECT_EQ(At(picture, 8, 24), kBlack);
    EXPECT_EQ(At(picture, 208, 164), kBlack);
    EXPECT_EQ(At(picture, 8, 23), kWhite);
    // The connector from the root's bottom centre down to the outlet's middle, then across.
    EXPECT_EQ(At(picture, 98, 160), kBlack);
    EXPECT_EQ(At(picture, 150, 174), kBlack);
    EXPECT_EQ(At(picture, 97, 160), kWhite);

    // Nothing below the outlet and nothing right of the root above it: the ground stays white.
    for (int y = 0; y < picture.m_nHeight; ++y)
        for (int x = 0; x < picture.m_nWidth; ++x)
            if (y >= 190 || (x >= 200 && y < 160)) {
                ASSERT_EQ(At(picture, x, y), kWhite) << x << "," << y;
            }
}

TEST_F(CDiagramPicturesTest, LargeSubsystemKeepsTheUnusedByteClear) {
    Generate(1);
    const CSubAirConditionSystem& sub = *m_doc.GetSystemList()->m_subsystemList.front();

    CBitmapLibrary bitmaps(VELISK_PROGRAM_DIR, "English");
    CRenderPictureProvider provider(m_doc, bitmaps);
    CDiagramPicture picture;
    ASSERT_TRUE(provider.PaintSubsystem(sub, picture));
    const QSize size = CRenderPictureProvider::PictureSize(*sub.m_pRoot);
    EXPECT_EQ(picture.m_nWidth, size.width());
    EXPECT_EQ(picture.m_nHeight, size.height());
    size_t nBlack = 0;
    for (uint32_t pixel : picture.m_pixels) {
        ASSERT_EQ(pixel & 0xFF000000u, 0u);
        if (pixel == kBlack) ++nBlack;
    }
    // Boxes, connectors and texts of 64 units and their joints.
    EXPECT_GT(nBlack, 10000u);
}

TEST_F(CDiagramPicturesTest, RepeatedPaintingDrawsTheSamePixels) {
    // The second paint takes its label extents from what the first one measured.
    Generate(2, 12);
    const auto& subsystems = m_doc.GetSystemList()->m_subsystemList;

    CBitmapLibrary bitmaps(VELISK_PROGRAM_DIR, "English");
    CRenderPictureProvider provider(m_doc, bitmaps);
    const QImage first = provider.PaintImage(*subsystems[0]->m_pRoot);
    provider.PaintImage(*subsystems[1]->m_pRoot);
    const QImage again = provider.PaintImage(*subsystems[0]->m_pRoot);
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first == again);
}

TEST_F(CDiagramPicturesTest, AnExportedPictureEndsWhereTheDrawingEnds) {
    // The tree's measured height reserves room that nothing is drawn in; the exported picture (and
    // Fit and printing, which use the same extent) must not carry that empty band.
    Generate(1);
    const CDeviceNode& root = *m_doc.GetSystemList()->m_subsystemList.front()->m_pRoot;
    CBitmapLibrary bitmaps(VELISK_PROGRAM_DIR, "English");
    CDiagramPainter painter(m_doc, bitmaps);
    QTemporaryDir dir;
    const std::string path = dir.filePath("tree.png").toStdString();
    std::string error;
    ASSERT_TRUE(WriteDiagramPicture(painter, root, EPictureFormat::Png, path, error)) << error;
    const QImage image = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    auto inkIn = [&image](const QRect& band) {
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return true;
        return false;
    };
    EXPECT_TRUE(inkIn(QRect(0, image.height() - 40, image.width(), 40))) << image.height();
}

TEST_F(CDiagramPicturesTest, PaintingARegionDrawsItsPixelsAsAWholePaintDoes) {
    // The view repaints only what is exposed (clipped there, as a widget's paint is): every tile, at
    // 100 % and zoomed, must come out as a paint of the whole tree under the same clip gives it,
    // labels, connectors and the module row included, while far less is drawn.
    Generate(1, 12);
    const CDeviceNode& root = *m_doc.GetSystemList()->m_subsystemList.front()->m_pRoot;
    CBitmapLibrary bitmaps(VELISK_PROGRAM_DIR, "English");
    CDiagramPainter painter(m_doc, bitmaps);
    for (const double zoom : {1.0, 1.7}) {
        const QSize size = (QSizeF(CRenderPictureProvider::PictureSize(root)) * zoom).toSize();
        auto paint = [&](const QRect& tile, const QRect& region) {
            QImage image(tile.size(), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            p.translate(-tile.topLeft());
            p.scale(zoom, zoom);
            painter.Paint(p, root, nullptr, region);
            return image;
        };
        for (int y = 0; y < size.height(); y += 251)
            for (int x = 0; x < size.width(); x += 263) {
                const QRect tile = QRect(x, y, 263, 251) & QRect(QPoint(), size);
                const QRect region =
                    QRectF(QPointF(tile.topLeft()) / zoom, QSizeF(tile.size()) / zoom).toAlignedRect().adjusted(-2, -2, 2, 2);
                ASSERT_TRUE(paint(tile, region) == paint(tile, QRect())) << "zoom " << zoom << ", tile at " << x << "," << y;
            }
    }
}

TEST_F(CDiagramPicturesTest, SubsystemWithoutTreeGivesNoPicture) {
    CSubAirConditionSystem* sub = m_doc.GetSystemList()->CreateSubsystem("System1");
    sub->m_pRoot.reset();
    CRenderPictureProvider provider(m_doc);
    CDiagramPicture picture;
    picture.m_nWidth = 5;
    EXPECT_FALSE(provider.PaintSubsystem(*sub, picture));
    EXPECT_EQ(picture.m_nWidth, 0);
    EXPECT_TRUE(picture.m_pixels.empty());
}

TEST_F(CDiagramPicturesTest, TreeBeyondAPictureGivesNoPictureInsteadOfGigabytes) {
    CSubAirConditionSystem* sub = m_doc.GetSystemList()->CreateSubsystem("System1");
    // A damaged file: the outlet 2.5 million pixels down makes 256 x 2500248 x 4 bytes, over 2 GB.
    sub->m_pRoot->m_childList.front()->MoveBy(0, 2500000);
    CRenderPictureProvider provider(m_doc);
    CDiagramPicture picture;
    EXPECT_FALSE(provider.PaintSubsystem(*sub, picture));
    EXPECT_TRUE(picture.m_pixels.empty());
    EXPECT_TRUE(provider.PaintImage(*sub->m_pRoot).isNull());
}

// The layout's label boxes assume Arial's widths: the set-up's metric-compatible font must be the one
// used, and the Chinese fallback must be there, or texts overflow or show as boxes.
TEST(CDiagramPicturesFonts, InstalledFontsServeTheDiagram) {
    const QString family = QFontInfo(CDiagramPainter::DiagramFont()).family();
    EXPECT_TRUE(family == "Arial" || family == "Liberation Sans") << family.toStdString();
    EXPECT_TRUE(QFontDatabase::families().contains("WenQuanYi Micro Hei"));
}

// An outdoor model whose picture file exists but is no image.
class CBrokenPictureLoader : public CRecordLoader {
public:
    std::unique_ptr<CDeviceIDUInfo> LoadIDU(const std::string&) override { return nullptr; }
    std::unique_ptr<CDeviceODUInfo> LoadODU(const std::string& strModel) override {
        auto record = std::make_unique<CDeviceODUInfo>();
        record->m_strName = strModel;
        record->m_strPic_Name = "broken.png";
        return record;
    }
};

TEST(CDiagramPicturesErrors, UnreadableOutdoorPictureIsToldOnceAndPaintingGoesOn) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath("Pictures"));
    QFile broken(folder.path() + "/Pictures/broken.png");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    CAppContext context(folder.path().toStdString() + "/");
    CRecordingMessageService messages;
    context.SetMessageService(&messages);
    CBrokenPictureLoader loader;
    context.SetRecordLoader(&loader);
    CVeliskDoc doc(&context);
    CSubAirConditionSystem* sub = doc.GetSystemList()->CreateSubsystem("System1");
    sub->m_pRoot->SetModel("ODU-X");

    CRenderPictureProvider provider(doc);
    CDiagramPicture picture;
    ASSERT_TRUE(provider.PaintSubsystem(*sub, picture));
    ASSERT_TRUE(provider.PaintSubsystem(*sub, picture));
    ASSERT_EQ(messages.m_messages.size(), 1u);
    EXPECT_EQ(messages.m_messages[0].m_icon, EMsgIcon::Error);
    EXPECT_EQ(At(picture, 208, 164), kBlack);
}
}  // namespace
