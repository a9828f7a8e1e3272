/*
 * Tests the UTF-8 text helpers: finding and repairing malformed bytes, finding, naming and
 * replacing control characters, counting and cutting in UTF-16 units, and case folding. Most tests
 * run a table of cases and stream the input into each failure message.
 */
#include <gtest/gtest.h>

#include "base/TextUtil.h"

// The index is the byte offset of the first bad byte. Repair gives each bad byte its own U+FFFD
// (EF BF BD). For example, the truncated two-byte tail yields two replacement characters and the
// surrogate's three bytes yield three.
TEST(TextUtil, MalformedUtf8IsFoundAndReadAsReplacementCharacters) {
    struct CCase {
        std::string m_bytes;
        size_t m_nFirstInvalid;
        std::string m_strRepaired;
    } cases[] = {
        {"Lobby 办公室 😀", std::string::npos, "Lobby 办公室 😀"},
        {"a\xFF" "b", 1, "a\xEF\xBF\xBD" "b"},               // a byte no sequence starts with
        {"ab\xE5\x8A", 2, "ab\xEF\xBF\xBD\xEF\xBF\xBD"},      // cut at the end
        {"\xC0\xAF", 0, "\xEF\xBF\xBD\xEF\xBF\xBD"},           // overlong '/'
        {"x\xED\xA0\x80", 1, "x\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"\x80", 0, "\xEF\xBF\xBD"},                           // a stray continuation byte
    };
    for (const CCase& c : cases) {
        EXPECT_EQ(FirstInvalidUtf8(c.m_bytes), c.m_nFirstInvalid) << c.m_bytes;
        EXPECT_EQ(ReplaceControlCharacters(c.m_bytes, " "), c.m_strRepaired) << c.m_bytes;
    }
}

// Each control character is replaced on its own, so CR LF becomes two spaces. NEL and U+2028 are
// named as line breaks, like \n and \r. DEL (0x7F) is replaced as well.
TEST(TextUtil, ControlCharactersAreFoundNamedAndReplaced) {
    struct CCase {
        std::string m_strText;
        char32_t m_first;
        const char* m_szName;
        const char* m_szOneLine;
    } cases[] = {
        {"Lobby", 0, "", "Lobby"},
        {"a\nb", '\n', "a line break", "a b"},
        {"a\r\nb", '\r', "a line break", "a  b"},
        {"a\tb", '\t', "a tab", "a b"},
        {"a\x01" "b\x7F", 1, "the control character U+0001", "a b "},
        {"a\xC2\x85" "b", 0x85, "a line break", "a b"},           // NEL, a C1 control
        {"a\xE2\x80\xA8" "b", 0x2028, "a line break", "a b"},     // line separator
        {"办公室\x1B", 0x1B, "the control character U+001B", "办公室 "},
    };
    for (const CCase& c : cases) {
        EXPECT_EQ(FirstControlCharacter(c.m_strText), c.m_first) << c.m_strText;
        // A first character of 0 means none was found, so there is no name to check.
        if (c.m_first) {
            EXPECT_EQ(ControlCharacterName(c.m_first), c.m_szName);
        }
        EXPECT_EQ(ReplaceControlCharacters(c.m_strText, " "), c.m_szOneLine);
    }
    // An empty replacement deletes the control characters outright.
    EXPECT_EQ(ReplaceControlCharacters("a\r\nb\x01", ""), "ab");
}

TEST(TextUtil, CutsCountUtf16UnitsAndEndInAMark) {
    EXPECT_EQ(CutToUtf16Units("abc", 3), "abc");
    // The mark counts toward the limit. With a limit of 3, two letters plus "…" fill it.
    EXPECT_EQ(CutToUtf16Units("abcd", 3), "ab…");
    EXPECT_EQ(CutToUtf16Units("办公室办公室", 4), "办公室…");
    // A character beyond U+FFFF takes two units and is never cut in half.
    EXPECT_EQ(Utf16UnitCount("a😀"), 3u);
    // Each emoji takes 2 units. A second emoji would make 2 + 2 + 1 = 5 units against a limit of
    // 4, so only one fits before the mark. With a limit of 2, only the mark remains.
    EXPECT_EQ(CutToUtf16Units("😀😀😀", 4), "😀…");
    EXPECT_EQ(CutToUtf16Units("😀😀😀", 2), "…");
    const std::string cut = CutToUtf16Units(std::string(40000, 'x'), 32767);
    EXPECT_EQ(Utf16UnitCount(cut), 32767u);
    EXPECT_TRUE(cut.ends_with("…"));
}

// Folding maps case but keeps accents, so "Etage" and "Étage" stay different. Final and medial
// sigma fold to the same letter.
TEST(TextUtil, CaseFoldingReachesBeyondAscii) {
    struct CCase {
        const char* a;
        const char* b;
        bool m_bSame;
    } cases[] = {
        {"Étage", "étage", true},   {"ÉTAGE", "étage", true}, {"Этаж", "этаж", true},
        {"ΟΔΟΣ", "οδος", true},     {"οδος", "οδοσ", true},   // final sigma
        {"办公室", "办公室", true}, {"Etage", "Étage", false}, {"a", "b", false},
    };
    for (const CCase& c : cases) EXPECT_EQ(FoldCase(c.a) == FoldCase(c.b), c.m_bSame) << c.a << " / " << c.b;
}
