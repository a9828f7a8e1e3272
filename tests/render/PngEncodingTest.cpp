// The report's PNG pictures decode to the pixels they were made of: colour channels in their
// places, alpha kept where the picture has it, every row from the top.
#include <gtest/gtest.h>

#include <QImage>

#include "ReportFiles.h"

namespace {
QImage Pattern(QImage::Format format, int width, int height) {
    QImage image(width, height, format);
    image.fill(Qt::white);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((x + 2 * y) % 7 == 0) image.setPixelColor(x, y, QColor::fromRgb((x * 37) % 256, (y * 91) % 256, 200, 255));
    return image;
}
}  // namespace

TEST(PngEncoding, PicturesDecodeToTheirOwnPixels) {
    struct SCase {
        const char* m_name;
        QImage m_image;
    };
    QImage translucent = Pattern(QImage::Format_ARGB32, 9, 5);
    translucent.setPixelColor(3, 2, QColor(10, 20, 30, 77));
    translucent.setPixelColor(8, 4, QColor(0, 0, 0, 0));
    const SCase cases[] = {
        {"rgb", Pattern(QImage::Format_RGB32, 31, 17)},
        {"one pixel", Pattern(QImage::Format_RGB32, 1, 1)},
        {"wide", Pattern(QImage::Format_RGB32, 1500, 3)},
        {"rgb888 source", Pattern(QImage::Format_RGB888, 13, 11)},
        {"alpha", translucent},
    };
    for (const SCase& c : cases) {
        const std::string png = EncodePng(c.m_image);
        ASSERT_FALSE(png.empty()) << c.m_name;
        const QImage decoded = QImage::fromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
        ASSERT_EQ(decoded.size(), c.m_image.size()) << c.m_name;
        EXPECT_EQ(decoded.hasAlphaChannel(), c.m_image.hasAlphaChannel()) << c.m_name;
        for (int y = 0; y < decoded.height(); ++y)
            for (int x = 0; x < decoded.width(); ++x)
                ASSERT_EQ(decoded.pixelColor(x, y).rgba(), c.m_image.pixelColor(x, y).rgba())
                    << c.m_name << " at " << x << "," << y;
    }
    EXPECT_TRUE(EncodePng(QImage()).empty());
}

// A painted picture is encoded from its own 32-bit pixels: the file is the one its 24-bit copy gives.
TEST(PngEncoding, ThirtyTwoBitPicturesEncodeAsTheirRgbCopy) {
    for (const QSize size : {QSize(31, 17), QSize(1, 1), QSize(1500, 3)}) {
        const QImage picture = Pattern(QImage::Format_RGB32, size.width(), size.height());
        EXPECT_EQ(EncodePng(picture), EncodePng(picture.convertToFormat(QImage::Format_RGB888))) << size.width();
    }
}
