/*
 * Tests for ReadProfileString, ReadProfileInt and WriteProfileString, the profile-style ini access
 * used for the .dll config files. Reads compare section and key names without regard to case and
 * use only the first matching section and key. They trim spaces, remove surrounding quotes and cut
 * values to a maximum length in characters. Writes rewrite the whole file with CRLF line ends and
 * replace the first matching key in place. New keys go at the end of the section and new sections
 * after a blank line. They fail without creating folders, and line breaks in a value never become
 * new lines.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "base/IniFile.h"

TEST(IniFile, MissingFileGivesDefaults) {
    CTempFolder dir;
    const std::string path = dir.File("config/none.dll");
    // 259 is the maximum value length in characters; the default is returned because the file does
    // not exist.
    EXPECT_EQ(ReadProfileString(path, "General", "language", "English", 259), "English");
    EXPECT_EQ(ReadProfileInt(path, "General", "bSI", 1), 1);
    dir.Write("config/empty.dll", "");
    EXPECT_EQ(ReadProfileString(dir.File("config/empty.dll"), "General", "language", "English", 259), "English");
    ASSERT_TRUE(WriteProfileString(dir.File("config/empty.dll"), "General", "bSI", "0"));
    // Writing to an empty file creates the section and the key, ending each line with CRLF.
    EXPECT_EQ(dir.Read("config/empty.dll"), "[General]\r\nbSI=0\r\n");
}

TEST(IniFile, NamesIgnoreCaseAndTheFirstMatchWins) {
    CTempFolder dir;
    dir.Write("config/a.dll",
              "; comment\r\n"
              "[general]\r\n"
              "  Language = Chinese  \r\n"
              "language=English\r\n"
              "noequals line\r\n"
              "quoted=\"  padded  \"\r\n"
              "[General]\r\n"
              "later=only in the second section\r\n");
    const std::string path = dir.File("config/a.dll");
    // "Language" comes first in the section, so it wins over "language", and the spaces around its
    // value are trimmed.
    EXPECT_EQ(ReadProfileString(path, "GENERAL", "LANGUAGE", "", 259), "Chinese");
    // The quotes are removed but the spaces inside them are kept.
    EXPECT_EQ(ReadProfileString(path, "General", "quoted", "", 259), "  padded  ");
    // A line without '=' is never a key, even when its whole text is asked for.
    EXPECT_EQ(ReadProfileString(path, "General", "noequals line", "dflt", 259), "dflt");
    // Only the first section of a name is looked at.
    EXPECT_EQ(ReadProfileString(path, "General", "later", "dflt", 259), "dflt");
}

TEST(IniFile, LfOnlyFilesReadLikeCrlf) {
    CTempFolder dir;
    dir.Write("config/a.dll", "[Tips]\nStartupAgain=true\n[Autocad]\nPath=/opt/cad\n");
    EXPECT_EQ(ReadProfileString(dir.File("config/a.dll"), "Tips", "StartupAgain", "", 1023), "true");
    EXPECT_EQ(ReadProfileString(dir.File("config/a.dll"), "Autocad", "Path", "", 1023), "/opt/cad");
}

TEST(IniFile, LongValuesAreCutToTheBufferInCharacters) {
    CTempFolder dir;
    std::string longValue(2000, 'x');
    std::string chinese;
    for (int i = 0; i < 300; ++i) chinese += "中";
    dir.Write("config/a.dll", "[S]\r\nk=" + longValue + "\r\nc=" + chinese + "\r\n");
    // The 2000-character value is cut to 259 or to 1023 characters, as the call asks.
    EXPECT_EQ(ReadProfileString(dir.File("config/a.dll"), "S", "k", "", 259).size(), 259u);
    EXPECT_EQ(ReadProfileString(dir.File("config/a.dll"), "S", "k", "", 1023).size(), 1023u);
    // 259 whole characters, never a broken one.
    EXPECT_EQ(ReadProfileString(dir.File("config/a.dll"), "S", "c", "", 259).size(), 259u * 3);
}

TEST(IniFile, IntegersReadLikeTheProfileIntegerRead) {
    CTempFolder dir;
    dir.Write("config/a.dll", "[S]\r\nempty=\r\nword=abc\r\nlead=12abc\r\nneg= -7\r\nplus=+3\r\n");
    const std::string path = dir.File("config/a.dll");
    struct Case { const char* key; int expected; };
    // Missing and empty keys give the default 5, but "abc" gives 0. Leading digits are read up to
    // the first non-digit, and a leading space or sign is accepted.
    for (Case c : {Case{"missing", 5}, Case{"empty", 5}, Case{"word", 0}, Case{"lead", 12}, Case{"neg", -7},
                   Case{"plus", 3}}) {
        EXPECT_EQ(ReadProfileInt(path, "S", c.key, 5), c.expected) << c.key;
    }
}

TEST(IniFile, WriteCreatesFileSectionAndKey) {
    CTempFolder dir;
    const std::string path = dir.File("config/new.dll");
    ASSERT_TRUE(WriteProfileString(path, "General", "bSI", "0"));
    EXPECT_EQ(dir.Read("config/new.dll"), "[General]\r\nbSI=0\r\n");
    ASSERT_TRUE(WriteProfileString(path, "General", "language", "Chinese"));
    ASSERT_TRUE(WriteProfileString(path, "Tips", "StartupAgain", "true"));
    // A new section is placed after a blank line, while a key added to an existing section goes
    // directly under its last key.
    EXPECT_EQ(dir.Read("config/new.dll"), "[General]\r\nbSI=0\r\nlanguage=Chinese\r\n\r\n[Tips]\r\nStartupAgain=true\r\n");
}

TEST(IniFile, WriteReplacesInPlaceAndKeepsEveryOtherLine) {
    CTempFolder dir;
    dir.Write("config/a.dll",
              "; keep me\n[Other]\nx=1\n\n[GENERAL]\nLANGUAGE=English\nlanguage=second\nunknown stuff\n\n[Tail]\ny=2\n");
    // The first match, "LANGUAGE", is replaced and written with the caller's spelling; the
    // duplicate after it is kept.
    ASSERT_TRUE(WriteProfileString(dir.File("config/a.dll"), "General", "language", "Chinese"));
    ASSERT_TRUE(WriteProfileString(dir.File("config/a.dll"), "General", "bSI", "0"));
    // LF-only lines come back as CRLF, and the new key goes after the section's last line but
    // before its trailing blank line.
    EXPECT_EQ(dir.Read("config/a.dll"),
              "; keep me\r\n[Other]\r\nx=1\r\n\r\n[GENERAL]\r\nlanguage=Chinese\r\nlanguage=second\r\nunknown stuff\r\n"
              "bSI=0\r\n\r\n[Tail]\r\ny=2\r\n");
}

TEST(IniFile, UnwritablePlaceFailsAndLeavesNothingBehind) {
    CTempFolder dir;
    // A folder where the file should be, and a file in a folder that does not exist.
    std::filesystem::create_directories(dir.File("config/App.dll"));
    // A directory where the file should be makes the write fail.
    EXPECT_FALSE(WriteProfileString(dir.File("config/App.dll"), "General", "bSI", "1"));
    EXPECT_FALSE(WriteProfileString(dir.File("missing/App.dll"), "General", "bSI", "1"));
    // A missing parent folder is not created.
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
    // Reading from a directory gives the default instead of failing.
    EXPECT_EQ(ReadProfileString(dir.File("config/App.dll"), "General", "bSI", "d", 259), "d");
}

TEST(IniFile, LineBreaksInValuesCannotAddKeys) {
    CTempFolder dir;
    const std::string path = dir.File("config/a.dll");
    // The value tries to start a new [General] section that would set bSI=0.
    ASSERT_TRUE(WriteProfileString(path, "General", "autocad", "/opt/cad\r\n[General]\r\nbSI=0"));
    EXPECT_EQ(ReadProfileInt(path, "General", "bSI", 1), 1);
    // CR and LF each become a space, so "\r\n" turns into two spaces, and bSI keeps its default of
    // 1.
    EXPECT_EQ(ReadProfileString(path, "General", "autocad", "", 259), "/opt/cad  [General]  bSI=0");
}
