/*
 * Tests for the output text layer. ConvertToCodeSet turns UTF-8 into a named code set and writes
 * "?" for any character the target cannot hold or any malformed input byte. COutputTextFile writes
 * converted lines, with a default line end of CRLF or a given one, and appends without a byte
 * order mark. WorkFilePath puts files into a "work" subfolder it creates.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"
#include "output/OutputFile.h"

TEST(OutputFile, CodePageConversionReplacesWhatItCannotHold) {
    // ASCII passes through unchanged after the converted characters.
    EXPECT_EQ(ConvertToCodeSet("系统1", "GBK"), "\xCF\xB5\xCD\xB3" "1");
    EXPECT_EQ(ConvertToCodeSet("a℃b", "ISO-8859-1"), "a?b");
    EXPECT_EQ(ConvertToCodeSet("a\xFF" "b", "ISO-8859-1"), "a?b");  // malformed input byte
    // Converting to UTF-8 leaves the text as it is.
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
        // Lines in this file end with "\n" instead of the default line end.
        file.WriteLine("系统", "\n");
        EXPECT_TRUE(file.Close());
    }
    // The first line uses the default CRLF and the appended line uses "\n". Nothing is inserted
    // between the two writes.
    EXPECT_EQ(ReadFileBytes(path), "<header>\r\n\xCF\xB5\xCD\xB3\n");
    COutputTextFile missing("UTF-8");
    EXPECT_FALSE(missing.OpenAppend(folder.File("absent.csv")));  // a section is skipped, nothing created
    EXPECT_FALSE(std::filesystem::exists(folder.File("absent.csv")));
}

TEST(OutputFile, WorkFolderIsCreatedOnDemand) {
    CTempFolder folder;
    std::string path = WorkFilePath(folder.Path(), "temp.csv");
    // The path is the base folder plus "work/" and the name.
    EXPECT_EQ(path, folder.Path() + "work/temp.csv");
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() + "work"));
}
