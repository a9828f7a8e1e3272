/*
 * Tests that WriteBmpFile writes a 54-byte header with 32-bit pixels stored bottom row first. It
 * must remove the file when any write comes up short and write nothing for an empty picture.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../output/TempFolder.h"
#include "report/DiagramPicture.h"

TEST(DiagramPicture, BmpHasFixedHeadersAndBottomUpRows) {
    CTempFolder folder;
    CDiagramPicture picture;
    picture.m_nWidth = 2;
    picture.m_nHeight = 2;
    // Pixels are 0xRRGGBB, in rows from the top.
    picture.m_pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};  // top row red, green
    ASSERT_TRUE(WriteBmpFile(folder.File("System1.bmp"), picture));
    std::string b = ReadFileBytes(folder.File("System1.bmp"));
    // 2×2 pixels × 4 bytes = 16 bytes after the 54-byte headers.
    ASSERT_EQ(b.size(), 54u + 16u);
    auto u32 = [&](size_t at) {
        return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
               uint32_t(uint8_t(b[at + 3])) << 24;
    };
    EXPECT_EQ(b.substr(0, 2), "BM");
    // File size 70 = 54 + 16, and pixel data starts at offset 54.
    EXPECT_EQ(u32(2), 70u);
    EXPECT_EQ(u32(10), 54u);
    // The info header is 40 bytes, followed by width and height.
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), 2u);
    EXPECT_EQ(u32(22), 2u);  // positive height
    // Offset 28 holds the bits per pixel.
    EXPECT_EQ(uint8_t(b[28]), 32);
    // First stored row is the bottom one: blue, white; bytes blue-green-red-unused.
    EXPECT_EQ(b.substr(54, 8), std::string("\xFF\x00\x00\x00\xFF\xFF\xFF\x00", 8));
    EXPECT_EQ(b.substr(62, 8), std::string("\x00\x00\xFF\x00\x00\xFF\x00\x00", 8));
}

TEST(DiagramPicture, FailedWriteRemovesThePartialFile) {
    CTempFolder folder;
    CDiagramPicture picture{3, 1, {0, 0, 0}};
    for (int failAt = 1; failAt <= 3; ++failAt) {
        int call = 0;
        // Writes only half of the bytes on the failAt-th call, so each of the first three writes
        // is made to fail in turn.
        auto shortWrite = [&](const void* data, size_t size, FILE* file) -> size_t {
            if (++call == failAt) return std::fwrite(data, 1, size / 2, file);
            return std::fwrite(data, 1, size, file);
        };
        EXPECT_FALSE(WriteBmpFile(folder.File("S.bmp"), picture, shortWrite));
        EXPECT_FALSE(std::filesystem::exists(folder.File("S.bmp"))) << failAt;
    }
    // A default picture has no pixels, so no file is created.
    EXPECT_FALSE(WriteBmpFile(folder.File("E.bmp"), CDiagramPicture{}));  // nothing to draw: no file
    EXPECT_FALSE(std::filesystem::exists(folder.File("E.bmp")));
}
