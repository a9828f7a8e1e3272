#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"
#include "output/DiagramPicture.h"
#include "output/ElectricalFigures.h"
#include "output/OutputFile.h"

TEST(OutputFile, CodePageConversionReplacesWhatItCannotHold) {
    EXPECT_EQ(ConvertToCodeSet("系统1", "GBK"), "\xCF\xB5\xCD\xB3" "1");
    EXPECT_EQ(ConvertToCodeSet("a℃b", "ISO-8859-1"), "a?b");
    EXPECT_EQ(ConvertToCodeSet("a\xFF" "b", "ISO-8859-1"), "a?b");  // malformed input byte
    EXPECT_EQ(ConvertToCodeSet("系统", "UTF-8"), "系统");
    EXPECT_FALSE(DefaultOutputCodeSet().empty());
}

TEST(OutputFile, AppendsWithoutByteOrderMarkAndKeepsLineEnds) {
    CTempFolder folder;
    const std::string path = folder.File("temp.csv");
    {
        COutputTextFile file("UTF-8");
        ASSERT_TRUE(file.Create(path));
        file.WriteLine("<header>");
    }
    {
        COutputTextFile file("GBK");
        ASSERT_TRUE(file.OpenAppend(path));
        file.WriteLine("系统", "\n");
        EXPECT_TRUE(file.Close());
    }
    EXPECT_EQ(ReadFileBytes(path), "<header>\r\n\xCF\xB5\xCD\xB3\n");
    COutputTextFile missing("UTF-8");
    EXPECT_FALSE(missing.OpenAppend(folder.File("absent.csv")));  // a section is skipped, nothing created
    EXPECT_FALSE(std::filesystem::exists(folder.File("absent.csv")));
}

TEST(OutputFile, WorkFolderIsCreatedOnDemand) {
    CTempFolder folder;
    std::string path = WorkFilePath(folder.Path(), "temp.csv");
    EXPECT_EQ(path, folder.Path() + "work/temp.csv");
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() + "work"));
}

TEST(ElectricalFigures, SectionAndBreakerFollowTheDesignCurrent) {
    struct CCase {
        double dCurrent;
        double dSection;
        const char* breaker;
    } cases[] = {
        {0, 1.5, "10"},       {4, 1.5, "10"},         {20.0 / 3, 1.5, "20"},  // x = 10 exactly still 1.5
        {9, 4, "32"},         {20, 6, "50"},          {200, 150, "500"},
        {400.0 / 1.5, 240, "630"}, {355.5, -1, "800"}, {400, -1, "-1"},
    };
    for (const CCase& c : cases) {
        EXPECT_DOUBLE_EQ(CableSectionForCurrent(c.dCurrent), c.dSection) << c.dCurrent;
        EXPECT_EQ(BreakerTextForCurrent(c.dCurrent), c.breaker) << c.dCurrent;
    }
    EXPECT_EQ(WireCountFor(true), 5);
    EXPECT_EQ(WireCountFor(false), 3);
}

TEST(DiagramPicture, BmpHasFixedHeadersAndBottomUpRows) {
    CTempFolder folder;
    CDiagramPicture picture;
    picture.m_nWidth = 2;
    picture.m_nHeight = 2;
    picture.m_pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};  // top row red, green
    ASSERT_TRUE(WriteBmpFile(folder.File("System1.bmp"), picture));
    std::string b = ReadFileBytes(folder.File("System1.bmp"));
    ASSERT_EQ(b.size(), 54u + 16u);
    auto u32 = [&](size_t at) {
        return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
               uint32_t(uint8_t(b[at + 3])) << 24;
    };
    EXPECT_EQ(b.substr(0, 2), "BM");
    EXPECT_EQ(u32(2), 70u);
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), 2u);
    EXPECT_EQ(u32(22), 2u);  // positive height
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
        auto shortWrite = [&](const void* data, size_t size, FILE* file) -> size_t {
            if (++call == failAt) return std::fwrite(data, 1, size / 2, file);
            return std::fwrite(data, 1, size, file);
        };
        EXPECT_FALSE(WriteBmpFile(folder.File("S.bmp"), picture, shortWrite));
        EXPECT_FALSE(std::filesystem::exists(folder.File("S.bmp"))) << failAt;
    }
    EXPECT_FALSE(WriteBmpFile(folder.File("E.bmp"), CDiagramPicture{}));  // nothing to draw: no file
    EXPECT_FALSE(std::filesystem::exists(folder.File("E.bmp")));
}
