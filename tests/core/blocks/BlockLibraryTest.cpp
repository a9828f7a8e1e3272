// The CAD block library: its reader, the generator's source language and settings section, and the
// library the build generated into the program folder.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "BlockSource.h"
#include "base/IniFile.h"
#include "cad/BlockLibrary.h"
#include "cad/CadParts.h"

namespace {
// String-literal concatenation appends a slash to the macro's folder path.
const std::string kProgram = VELISK_PROGRAM_DIR "/";

// This is a valid library. It starts with the header line, has a '#' comment and a quoted block
// name, and its second block uses a bare name and CRLF endings. Inside the attribute default, \"
// escapes a quote. Polyline fields are the closed flag, colour, corner count and corners. Attr
// fields end with height, rotation and width.
const char* const kGood =
    "velisk-blocks 1\n"
    "# comment\n"
    "block \"IDU\"\n"
    "line 0 0 0 -1 0\n"
    "polyline 1 7 4 -7.5 -1 7.5 -1 7.5 -12 -7.5 -12\n"
    "solid 0 3 -1 0 1 0 0 -1\n"
    "circle 4 -3 1.5 0\n"
    "arc 0 0 2 90 180 3\n"
    "text -7 -11 1.3 0 0 \"×\"\n"
    "attr \"NAME\" \"Unit name\" \"\" -7 -6.8 1.8 0 14\n"
    "attr \"MODEL\" \"型号\" \"x \\\"y\\\"\" -7 -9 1.6 0 14\n"
    "point 0 0\n"
    "point 4.5 -16.5\n"
    "end\n"
    "block FUSE\r\n"
    "end\r\n";
}  // namespace

// Find matches by base file name. Folders using either separator, the extension and letter case
// are all ignored. IDU2, an empty name and a path ending in a folder find nothing.
TEST(BlockLibraryTest, ReadsEveryRecordAndFindsBlocksAsTheExporterNamesThem) {
    CBlockLibrary library;
    std::string error;
    ASSERT_TRUE(library.LoadText(kGood, &error)) << error;
    ASSERT_EQ(library.Blocks().size(), 2u);
    const SBlockDefinition& idu = library.Blocks()[0];
    // The six drawing records are stored in file order: line, polyline, solid, circle, arc, text.
    // Attributes and points are kept apart, so index 4 is the arc and index 5 is the text.
    ASSERT_EQ(idu.m_entities.size(), 6u);
    EXPECT_EQ(idu.m_entities[1].m_kind, SBlockEntity::EKind::Polyline);
    EXPECT_TRUE(idu.m_entities[1].m_bClosed);
    EXPECT_EQ(idu.m_entities[1].m_nColor, 7);
    EXPECT_EQ(idu.m_entities[1].m_points.size(), 4u);
    EXPECT_EQ(idu.m_entities[2].m_kind, SBlockEntity::EKind::Solid);
    EXPECT_EQ(idu.m_entities[4].m_dEndAngle, 180);
    EXPECT_EQ(idu.m_entities[5].m_strText, "×");
    ASSERT_EQ(idu.m_attributes.size(), 2u);
    EXPECT_EQ(idu.m_attributes[0].m_strTag, "NAME");
    EXPECT_EQ(idu.m_attributes[1].m_strPrompt, "型号");
    EXPECT_EQ(idu.m_attributes[1].m_strDefault, "x \"y\"");
    EXPECT_DOUBLE_EQ(idu.m_attributes[1].m_dWidth, 14);
    ASSERT_EQ(idu.m_connectionPoints.size(), 2u);
    EXPECT_DOUBLE_EQ(idu.m_connectionPoints[1].y, -16.5);
    // Extents: the body, and the 14-wide attribute reaching x 7.
    EXPECT_DOUBLE_EQ(idu.m_min.x, -7.5);
    EXPECT_DOUBLE_EQ(idu.m_min.y, -12);
    EXPECT_DOUBLE_EQ(idu.m_max.x, 7.5);
    // The arc is centred at 0,0 with radius 2 and spans 90° to 180°, so its top is at y 2.
    EXPECT_DOUBLE_EQ(idu.m_max.y, 2);  // the arc's top

    struct SCase {
        const char* m_file;
        const char* m_found;
    };
    for (const SCase& c : {SCase{"IDU", "IDU"}, {"IDU.dwg", "IDU"}, {"/prog/dwg/ENG/IDU.dwg", "IDU"},
                           {"C:\\prog\\dwg\\CHS\\idu.DWG", "IDU"}, {"/prog/dwg/ENG/FUSE.DWG", "FUSE"},
                           {"IDU2.dwg", nullptr}, {"", nullptr}, {"/prog/IDU/", nullptr}}) {
        const SBlockDefinition* p = library.Find(c.m_file);
        if (c.m_found) {
            ASSERT_NE(p, nullptr) << c.m_file;
            EXPECT_EQ(p->m_strName, c.m_found) << c.m_file;
        } else {
            EXPECT_EQ(p, nullptr) << c.m_file;
        }
    }
    // Dots in folder names don't count as an extension. Only the last one in the file name does.
    EXPECT_EQ(CBlockLibrary::BlockName("/a.b/MultiODU_3.dwg"), "MultiODU_3");
}

// Line numbers count from 1, header included. Block names clash regardless of case ('B' then 'b').
// Numbers must be finite, in range and written with a decimal point. Colours must be integers from
// 0 to 256. A huge corner count is refused as a corner count.
TEST(BlockLibraryTest, RefusesMalformedLibrariesWithTheirReason) {
    struct SCase {
        std::string m_text;
        const char* m_reason;
    };
    const std::string h = "velisk-blocks 1\n";
    const std::string b = h + "block B\n";
    std::string points26;
    for (int i = 0; i < 26; ++i) points26 += "point 0 0\n";
    const std::vector<SCase> cases = {
        {"", "empty block library"},
        {"block B\nend\n", "line 1: not a block library"},
        {"velisk-blocks 2\n", "line 1: not a block library"},
        {h + "line 0 0 1 1 0\n", "line 2: 'line' outside a block"},
        {b + "line 0 0 1 1 0\n", "block 'B' has no 'end'"},
        {b + "block C\n", "line 3: block 'B' has no 'end'"},
        {b + "end\nblock b\nend\n", "line 4: block 'b' defined twice"},
        {h + "block ../x\nend\n", "is not a file name"},
        {b + "curve 0 0\nend\n", "line 3: unknown record 'curve'"},
        {b + "line 0 0 1 0\nend\n", "'line' needs 5 fields, found 4"},
        {b + "line 0 0 1 abc 0\nend\n", "'abc' is not a number"},
        {b + "line 0 0 1 1e999 0\nend\n", "'1e999' is not a number"},
        {b + "line 0 0 1 nan 0\nend\n", "'nan' is not a number"},
        {b + "line 0 0 1 2e7 0\nend\n", "'2e7' is not a number"},
        {b + "line 0 0 1 1,5 0\nend\n", "'1,5' is not a number"},
        {b + "line 0 0 1 1 257\nend\n", "colour '257' is not 0 to 256"},
        {b + "line 0 0 1 1 1.5\nend\n", "colour '1.5' is not 0 to 256"},
        {b + "polyline 2 0 2 0 0 1 1\nend\n", "closed flag must be 0 or 1"},
        {b + "polyline 0 0 3 0 0 1 1\nend\n", "'polyline' needs 9 fields, found 7"},
        {b + "polyline 0 0 1 0 0\nend\n", "'polyline' needs 2 to 4096 corners"},
        {b + "polyline 0 0 99999999999 0 0\nend\n", "'polyline' needs 2 to 4096 corners"},
        {b + "solid 0 5 0 0 1 0 1 1 0 1 0 2\nend\n", "'solid' needs 3 to 4 corners"},
        {b + "circle 0 0 0 0\nend\n", "radius must be above 0"},
        {b + "arc 0 0 -1 0 90 0\nend\n", "radius must be above 0"},
        {b + "text 0 0 0 0 0 \"A\"\nend\n", "text height must be above 0"},
        {b + "text 0 0 1 0 0 A\nend\n", "text must be a non-empty quoted"},
        {b + "text 0 0 1 0 0 \"\"\nend\n", "text must be a non-empty quoted"},
        {b + "text 0 0 1 0 0 \"a\tb\"\nend\n", "text must be a non-empty quoted"},
        {b + "text 0 0 1 0 0 \"\xE4\xB8\"\nend\n", "text must be a non-empty quoted"},
        {b + "text 0 0 1 0 0 \"\xC0\xAF\"\nend\n", "text must be a non-empty quoted"},
        {b + "text 0 0 1 0 0 \"open\nend\n", "line 3: quoted text not closed"},
        {b + "text 0 0 1 0 0 \"a\\nb\"\nend\n", "unknown escape"},
        {b + "attr \"A B\" \"\" \"\" 0 0 1 0 0\nend\n", "attribute tag 'A B' may hold only"},
        {b + "attr \"\" \"\" \"\" 0 0 1 0 0\nend\n", "attribute tag '' may hold only"},
        {b + "attr A \"\" \"\" 0 0 1 0 0\nattr a \"\" \"\" 0 0 1 0 0\nend\n", "line 4: attribute 'a' defined twice"},
        {b + "attr A \"\" \"\" 0 0 1 0 -2\nend\n", "attribute height must be above 0"},
        {b + "attr A \"\" \"\x01\" 0 0 1 0 0\nend\n", "attribute texts must be UTF-8"},
        {b + points26 + "end\n", "line 28: more than 25 connection points"},
    };
    // A valid library is loaded first. Each failed load must then leave the library empty, not
    // holding the previous blocks.
    for (const SCase& c : cases) {
        CBlockLibrary library;
        ASSERT_TRUE(library.LoadText(kGood));
        std::string error;
        EXPECT_FALSE(library.LoadText(c.m_text, &error)) << c.m_text;
        EXPECT_NE(error.find(c.m_reason), std::string::npos) << c.m_text << " gave: " << error;
        EXPECT_TRUE(library.Blocks().empty()) << c.m_text;
    }
}

// The folder is read through the blocks.lib file inside it, and the error names that full path. A
// folder given with or without a trailing slash both work.
TEST(BlockLibraryTest, LoadFolderNamesTheFileItCannotRead) {
    CBlockLibrary library;
    std::string error;
    EXPECT_FALSE(library.LoadFolder("/nonexistent/dwg/ENG", &error));
    EXPECT_EQ(error, "cannot read the block library /nonexistent/dwg/ENG/blocks.lib");
    ASSERT_TRUE(library.LoadFolder(kProgram + "dwg/ENG/", &error)) << error;
    EXPECT_NE(library.Find("IDU.dwg"), nullptr);
}

// ---- the block source and the settings section ----

TEST(BlockSourceTest, ExpandsPartsRepeatsRangesAndLanguages) {
    // Repeat j from 0 to n−1 inside a part, and "for n 1 2" expands the block into ODU_1 and
    // ODU_2. "use strip 10 20 2" places the part at 10,20 at twice its size. In ODU_2, j = 1 gives
    // the box -2,-5 to 0,-9, then -4,-10 to 0,-18, then 6,10 to 10,2. Point j+1 = 2 at -2,-7 ends
    // up at 6,6.
    const char* source =
        "part strip   # a strip of n boxes\n"
        "  repeat j 0 n-1\n"
        "    rect -2 -5*j 0 -5*j-4 color 3\n"
        "    text -1.5 -2-5*j 1 \"CB{j}\"\n"
        "    point j+1 -2 -2-5*j\n"
        "  end\n"
        "end\n"
        "block ODU_{n} for n 1 2\n"
        "  use strip 10 20 2\n"
        "  text 0 0 2 \"Outdoor\" zh \"室外机\" rot 90\n"
        "  attr MODEL 0 -1 2 (3+1)*2 \"Model\" zh \"型号\"\n"
        "  point 0 0 0\n"
        "end\n";
    // Texts given with a "zh" alternative go into the Chinese library. Everything else goes to
    // both languages unchanged.
    SBlockLanguage english, chinese;
    std::string error;
    ASSERT_TRUE(ParseBlockSource(source, english, chinese, error)) << error;
    ASSERT_EQ(english.m_blocks.size(), 2u);
    const SBlockDefinition& two = english.m_blocks[1];
    EXPECT_EQ(two.m_strName, "ODU_2");
    // ODU_2 has five entities in source order: box 0, text 0, box 1, text 1, and Outdoor. The
    // part's texts scale with it, so height 1 becomes 2.
    ASSERT_EQ(two.m_entities.size(), 5u);
    // The part placed at 10,20 at twice the size: the second box from y 20-10 down to 20-18.
    EXPECT_DOUBLE_EQ(two.m_entities[2].m_points[0].x, 6);
    EXPECT_DOUBLE_EQ(two.m_entities[2].m_points[0].y, 10);
    EXPECT_DOUBLE_EQ(two.m_entities[2].m_points[2].y, 2);
    EXPECT_EQ(two.m_entities[2].m_nColor, 3);
    EXPECT_EQ(two.m_entities[3].m_strText, "CB1");
    EXPECT_DOUBLE_EQ(two.m_entities[3].m_dHeight, 2);
    EXPECT_EQ(two.m_entities[4].m_strText, "Outdoor");
    EXPECT_DOUBLE_EQ(two.m_entities[4].m_dRotation, 90);
    EXPECT_EQ(chinese.m_blocks[1].m_entities[4].m_strText, "室外机");
    EXPECT_EQ(chinese.m_blocks[1].m_attributes[0].m_strPrompt, "型号");
    // The width expression (3+1)*2 is evaluated to 8.
    EXPECT_DOUBLE_EQ(two.m_attributes[0].m_dWidth, 8);
    EXPECT_EQ(ConnectionPointText(two), "0,0;6,16;6,6;");
    // ODU_1 repeats only j = 0, so it has point 0 and point 1 at 6,16.
    EXPECT_EQ(ConnectionPointText(english.m_blocks[0]), "0,0;6,16;");
}

// Each fault is reported with its line. A missing point 0 is reported on the block's own line.
// Points are numbered 0 to 24. Division by zero and a reversed range are refused. A part that uses
// itself fails with "used too deep" at the use.
TEST(BlockSourceTest, RefusesFaultySourcesWithTheLine) {
    struct SCase {
        const char* m_source;
        const char* m_reason;
    };
    for (const SCase& c : {
             SCase{"block A\n  curve 0 0\nend\n", "line 2: unknown statement 'curve'"},
             {"block A\n  line 0 0 1\nend\n", "line 2: line X1 Y1 X2 Y2"},
             {"block A\n  line 0 0 1 k\nend\n", "line 2: cannot read the number 'k'"},
             {"block A\n  line 0 0 1 (2\nend\n", "line 2: cannot read the number '(2'"},
             {"block A\n  line 0 0 1 1/0\nend\n", "cannot read the number '1/0'"},
             {"block A\n  use nothing\nend\n", "line 2: no part named 'nothing'"},
             {"block A\n  point 1 0 0\nend\n", "line 1: A: connection point 0 is missing"},
             {"block A\n  point 0 0 0\n  point 0 1 1\nend\n", "line 3: point 0 given twice"},
             {"block A\n  point 25 0 0\nend\n", "connection points are numbered 0 to 24"},
             {"block A\n  text 0 0 1 \"open\nend\n", "line 2: quoted text not closed"},
             {"block A\n  text 0 0 1 \"{j}\"\nend\n", "line 2: cannot read the number 'j'"},
             {"block A\nend\nblock A\nend\n", "line 3: block 'A' defined twice"},
             {"block A\n", "line 1: no 'end' for this statement"},
             {"end\n", "line 1: 'end' without a block"},
             {"line 0 0 1 1\n", "line 1: only blocks and parts stand outside a block"},
             {"block A\n  block B\n  end\nend\n", "line 2: blocks and parts cannot be nested"},
             {"block A_{n} for n 3 1\nend\n", "line 1: bad block range"},
             {"block A\n  attr \"T\" 0 0 1 1 \"P\"\nend\n", "line 2: attr TAG"},
             {"block A\n  attr T 0 0 1 1\nend\n", "line 2: attr TAG"},
             {"block A\n  attr T 0 0 1 1 \"P\"\n  attr T 0 0 1 1 \"P\"\nend\n", "attribute 'T' defined twice"},
             {"part p\n  use p\nend\nblock A\n  use p\nend\n", "line 2: parts used too deep"},
         }) {
        SBlockLanguage english, chinese;
        std::string error;
        EXPECT_FALSE(ParseBlockSource(c.m_source, english, chinese, error)) << c.m_source;
        EXPECT_NE(error.find(c.m_reason), std::string::npos) << c.m_source << " gave: " << error;
    }
}

// A block gets a key only when it has connection points, so B is skipped. Each point becomes
// "x,y;". The section header is found regardless of case or leading spaces, and its old keys are
// dropped. Other sections, blank lines and values stay byte for byte. LF-only input gets CRLF
// separators. Running the replacement again changes nothing.
TEST(BlockSourceTest, ReplacesOnlyTheDwgSectionOfTheSettings) {
    SBlockLanguage english, chinese;
    std::string error;
    ASSERT_TRUE(ParseBlockSource("block A\n point 0 1 2\nend\nblock B\nend\nblock C\n point 0 -1.5 0.25\nend\n",
                                 english, chinese, error))
        << error;
    const std::string dwg = "[dwg]\r\nA.dwg=1,2;\r\nC.dwg=-1.5,0.25;\r\n";
    struct SCase {
        std::string m_before;
        std::string m_after;
    };
    for (const SCase& c : {
             SCase{"", dwg},
             {"[Tips]\r\nStartupAgain=\r\n\r\n[Autocad]\r\nPath=\r\n",
              "[Tips]\r\nStartupAgain=\r\n\r\n[Autocad]\r\nPath=\r\n\r\n" + dwg},
             {"[Autocad]\nPath=x", "[Autocad]\nPath=x\r\n\r\n" + dwg},
             {"[Tips]\r\n\r\n[DWG]\r\nold.dwg=0,0;\r\nIDU.dwg=9,9;\r\n\r\n[Autocad]\r\nPath= /opt/cad \r\n",
              "[Tips]\r\n\r\n" + dwg + "\r\n[Autocad]\r\nPath= /opt/cad \r\n"},
             {"[Autocad]\r\nPath=\r\n  [dwg]\r\nA.dwg=0,0;", "[Autocad]\r\nPath=\r\n" + dwg},
         }) {
        const std::string after = ReplaceDwgSection(c.m_before, english.m_blocks);
        EXPECT_EQ(after, c.m_after) << c.m_before;
        EXPECT_EQ(ReplaceDwgSection(after, english.m_blocks), after) << "not stable: " << c.m_before;
    }
}

// ---- the library the build generated ----

namespace {
// Each test loads both generated libraries, and a failed load stops the test in SetUp.
class GeneratedLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_english.LoadFolder(kProgram + "dwg/ENG", &error)) << error;
        ASSERT_TRUE(m_chinese.LoadFolder(kProgram + "dwg/CHS", &error)) << error;
    }
    // HasChinese looks for a UTF-8 lead byte from E4 to E9. These begin three-byte sequences for
    // U+4000 to U+9FFF, where the common CJK ideographs lie. The bound i + 2 < size ensures the
    // whole sequence fits. Only the lead byte is checked.
    static bool HasChinese(const std::string& text) {
        for (size_t i = 0; i + 2 < text.size(); ++i)
            if (static_cast<unsigned char>(text[i]) >= 0xE4 && static_cast<unsigned char>(text[i]) <= 0xE9) return true;
        return false;
    }
    CBlockLibrary m_english;
    CBlockLibrary m_chinese;
};
}  // namespace

// Every block the exporter inserts must exist in both languages with exactly as many attributes as
// values passed. The outdoor blocks are added for each board count found in the catalogue.
TEST_F(GeneratedLibraryTest, EveryBlockTheExporterInsertsTakesItsValues) {
    // Block file → number of values the exporter passes.
    std::vector<std::pair<std::string, size_t>> inserted = {
        {"IDU.dwg", 7}, {"BRH-2.dwg", 2}, {"BRH-4.dwg", 2}, {"BRH-10.dwg", 2}, {"CHS.dwg", 1},
        {"HydroBox.dwg", 1}, {"WaterTank.dwg", 1}, {"MSB.dwg", 1}, {"FUSE.DWG", 3}, {"ElectricLine.dwg", 2},
        {"title.dwg", 5}, {"foot.dwg", 6}, {"NULL.dwg", 0}};
    // Every board count of the catalogue's outdoor units, single units and modules alike.
    std::ifstream odus(VELISK_SOURCE_DIR "/data/catalogue/odus.tsv");
    std::string line;
    // The header row is consumed here. The loop counts tab-separated fields until one starts with
    // Con_Boards, which gives that column's index.
    std::getline(odus, line);
    size_t column = 0;
    for (size_t pos = 0; line.substr(pos).find("Con_Boards") != 0; pos = line.find('\t', pos) + 1) ++column;
    std::set<int> boards;
    while (std::getline(odus, line)) {
        size_t pos = 0;
        // The loop steps past `column` tabs to reach that field in each data row.
        for (size_t i = 0; i < column; ++i) pos = line.find('\t', pos) + 1;
        // atoi reads an empty or non-numeric field as 0. max then counts it as one board.
        boards.insert(std::max(1, std::atoi(line.c_str() + pos)));
    }
    ASSERT_FALSE(boards.empty());
    for (int n : boards) {
        inserted.emplace_back("SigODU_" + std::to_string(n) + ".dwg", 9);
        inserted.emplace_back("MultiODU_" + std::to_string(n) + ".dwg", 7);
    }
    for (const auto& [file, values] : inserted)
        for (const CBlockLibrary* pLibrary : {&m_english, &m_chinese}) {
            const SBlockDefinition* pBlock = pLibrary->Find(file);
            ASSERT_NE(pBlock, nullptr) << file;
            EXPECT_EQ(pBlock->m_attributes.size(), values) << file;
        }
}

// Both languages must hold the same blocks in the same order, with equal entity and attribute
// counts and equal connection points. English texts never contain Chinese. Every text that
// differs, and every Chinese prompt, must contain Chinese. At least 10 texts must be translated.
TEST_F(GeneratedLibraryTest, LanguagesDifferOnlyInTextsAndTheChineseTextsAreChinese) {
    ASSERT_EQ(m_english.Blocks().size(), m_chinese.Blocks().size());
    int nTranslated = 0;
    for (size_t i = 0; i < m_english.Blocks().size(); ++i) {
        const SBlockDefinition& en = m_english.Blocks()[i];
        const SBlockDefinition& zh = m_chinese.Blocks()[i];
        ASSERT_EQ(en.m_strName, zh.m_strName);
        ASSERT_EQ(en.m_entities.size(), zh.m_entities.size()) << en.m_strName;
        ASSERT_EQ(en.m_attributes.size(), zh.m_attributes.size()) << en.m_strName;
        EXPECT_EQ(ConnectionPointText(en), ConnectionPointText(zh)) << en.m_strName;
        for (size_t k = 0; k < en.m_entities.size(); ++k) {
            const std::string& a = en.m_entities[k].m_strText;
            const std::string& b = zh.m_entities[k].m_strText;
            EXPECT_FALSE(HasChinese(a)) << en.m_strName << ": " << a;
            if (a != b) {
                EXPECT_TRUE(HasChinese(b)) << en.m_strName << ": " << b;
                ++nTranslated;
            }
        }
        for (size_t k = 0; k < en.m_attributes.size(); ++k) {
            EXPECT_EQ(en.m_attributes[k].m_strTag, zh.m_attributes[k].m_strTag);
            EXPECT_FALSE(HasChinese(en.m_attributes[k].m_strPrompt)) << en.m_attributes[k].m_strPrompt;
            EXPECT_TRUE(HasChinese(zh.m_attributes[k].m_strPrompt)) << zh.m_attributes[k].m_strPrompt;
        }
    }
    EXPECT_GE(nTranslated, 10);
}

// Each block's [dwg] key in the shipped pro.dll must list the block's points in order. Any entry
// beyond the block's own points must equal a default SBlockPoint. At least 10 blocks must carry
// points.
TEST_F(GeneratedLibraryTest, SettingsHoldTheLibrarysConnectionPoints) {
    const std::string settings = kProgram + "config/pro.dll";
    int nWithPoints = 0;
    for (const SBlockDefinition& block : m_english.Blocks()) {
        const std::string text =
            ReadProfileString(settings, "dwg", block.m_strName + ".dwg", DefaultConnectionPointText(), 1023);
        const auto points = ParseConnectionPoints(text);
        for (size_t i = 0; i < points.size(); ++i) {
            const SBlockPoint expected = i < block.m_connectionPoints.size() ? block.m_connectionPoints[i] : SBlockPoint{};
            EXPECT_DOUBLE_EQ(points[i].x, expected.x) << block.m_strName << " point " << i;
            EXPECT_DOUBLE_EQ(points[i].y, expected.y) << block.m_strName << " point " << i;
        }
        if (!block.m_connectionPoints.empty()) ++nWithPoints;
    }
    EXPECT_GE(nWithPoints, 10);
}

// For n = 3, the terminals sit at indices 1, 6 and 7. The single-unit and module blocks must agree
// on each terminal, and the set must end with n distinct positions.
TEST_F(GeneratedLibraryTest, OutdoorBlocksShareTheBoardTerminalsTheWiringUses) {
    // Board wiring of a single unit uses the module block's points: both must put the terminals
    // (point 1 for board 0, point j+5 for board j) in the same place.
    for (int n = 1; n <= 3; ++n) {
        const SBlockDefinition* pSingle = m_english.Find("SigODU_" + std::to_string(n));
        const SBlockDefinition* pModule = m_english.Find("MultiODU_" + std::to_string(n));
        ASSERT_TRUE(pSingle && pModule) << n;
        ASSERT_EQ(pSingle->m_connectionPoints.size(), static_cast<size_t>(n + 5)) << n;
        ASSERT_EQ(pModule->m_connectionPoints.size(), static_cast<size_t>(n + 5)) << n;
        std::set<std::pair<double, double>> terminals;
        for (int j = 0; j < n; ++j) {
            const size_t k = j == 0 ? 1 : static_cast<size_t>(j + 5);
            EXPECT_DOUBLE_EQ(pSingle->m_connectionPoints[k].x, pModule->m_connectionPoints[k].x);
            EXPECT_DOUBLE_EQ(pSingle->m_connectionPoints[k].y, pModule->m_connectionPoints[k].y);
            terminals.insert({pModule->m_connectionPoints[k].x, pModule->m_connectionPoints[k].y});
        }
        EXPECT_EQ(terminals.size(), static_cast<size_t>(n)) << "boards share a terminal";
    }
}
