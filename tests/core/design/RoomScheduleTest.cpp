// The room-schedule reader: what spreadsheets write (encodings, separators, quoting, line ends,
// thousands separators) is read, and every fault is refused with its line, its column and a reason.
#include <gtest/gtest.h>

#include <cmath>
#include <iconv.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "../base/TempFolder.h"
#include "design/RoomSchedule.h"

namespace {

using namespace std::string_literals;

// The UTF-8 text in another encoding, as a spreadsheet would have written it.
std::string Encode(const std::string& utf8, const char* encoding) {
    // Converts UTF-8 test text into another encoding with iconv, so a case can hold the exact
    // bytes a spreadsheet writes. A failing open or conversion is flagged with the encoding's name
    // but does not stop the test.
    iconv_t cd = iconv_open(encoding, "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << encoding;
    // The buffer allows four output bytes per input byte plus eight spare, so one iconv call
    // converts all of this text into UTF-16 or GB18030.
    std::string out(utf8.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(utf8.data());
    char* dst = out.data();
    size_t inLeft = utf8.size(), outLeft = out.size();
    // iconv moves in and dst forward and counts down inLeft and outLeft as it converts; a return
    // of (size_t)-1 means the conversion failed.
    EXPECT_NE(iconv(cd, &in, &inLeft, &dst, &outLeft), static_cast<size_t>(-1)) << encoding;
    iconv_close(cd);
    // outLeft is the unused tail, so trimming it leaves only the bytes written. For example, 10
    // ASCII bytes to UTF-16LE gives a 48-byte buffer, 20 bytes written, outLeft 28, and a result
    // of 20 bytes.
    out.resize(out.size() - outLeft);
    return out;
}

// Keeps the reader's verdict, the schedule and the error together, so every case can check
// whichever one applies.
struct CRead {
    bool m_bRead = false;
    CRoomSchedule m_schedule;
    CScheduleError m_error;
};

// Default options are used unless a case passes its own. The schedule and error come back whether
// or not the read succeeded.
CRead Read(const std::string& bytes, const CScheduleReadOptions& options = {}) {
    CRead r;
    r.m_bRead = ReadRoomSchedule(bytes, r.m_schedule, r.m_error, options);
    return r;
}

// Formats a failure as line:column: message, for example "2:8: ..." for a fault in the third field
// of "A,Hall,x".
std::string Describe(const CScheduleError& e) { return std::to_string(e.m_nLine) + ":" + std::to_string(e.m_nColumn) + ": " + e.m_strMessage; }

struct CFault {
    std::string m_strText;
    int m_nLine, m_nColumn;
    const char* m_pszMessage;
};

// Line and column must match exactly. The message only has to contain the expected fragment, so
// the wording around it may change.
void ExpectRefused(const CFault& c, const CScheduleReadOptions& options = {}) {
    const CRead r = Read(c.m_strText, options);
    EXPECT_FALSE(r.m_bRead) << c.m_strText;
    EXPECT_EQ(r.m_error.m_nLine, c.m_nLine) << c.m_strText << " → " << Describe(r.m_error);
    EXPECT_EQ(r.m_error.m_nColumn, c.m_nColumn) << c.m_strText << " → " << Describe(r.m_error);
    EXPECT_NE(r.m_error.m_strMessage.find(c.m_pszMessage), std::string::npos) << c.m_strText << " → " << Describe(r.m_error);
}

TEST(RoomSchedule, FaultyFilesAreRefusedWithTheLineColumnAndReason) {
    // Columns count characters from 1 within the physical line. In "zone,room,floor" the unknown
    // name starts at column 11: "zone" is 1 to 4, a comma, "room" 6 to 9, a comma, then "floor".
    // In "A,Hall,5,7" the fourth field is at column 10.
    const CFault cases[] = {
        // The header and the rows.
        {"", 1, 0, "the file is empty"},
        {"zone,room,floor\n", 1, 11, "unknown column \"floor\""},
        {"zone,area\nA,10\n", 1, 0, "lacks the column \"room\""},
        {"zone,room,Room\n", 1, 11, "the column \"room\" is named twice"},
        {"zone,,room,load\n", 1, 6, "column 2 of the header has no name"},
        {"zone,room,load\n", 1, 0, "lists no room"},
        {"zone,room,load\n,Hall,5\n", 2, 0, "needs its \"zone\""},
        {"zone,room,type,area,load\nA,Hall,Office,20,5\n", 2, 0, "not both"},
        {"zone,room,type\nA,Hall,Office\n", 2, 0, "needs an \"area\""},
        {"zone,room,area\nA,Hall,20\n", 2, 0, "an \"area\" needs the room \"type\""},
        {"zone,room,type,load\nA,Hall,Office,5\n", 2, 0, "goes with an \"area\""},
        {"zone,room,load\nA,Hall,5,7\n", 2, 10, "4 fields where the header names 3"},
        {"zone,room,load,,\nA,Hall,5,,7\n", 2, 11, "5 fields where the header names 3"},
        {"zone,room,load\nA,Hall,5\n\nB,Desk,2\nA,Hall,3\n", 5, 0, "room \"Hall\" of zone \"A\" is already on line 2"},
        {"zone,room,load\nFloor 1,Hall,5\n\"Floor 1 \", \"Hall\xC2\xA0\",3\n", 3, 0, "room \"Hall\" of zone \"Floor 1\" is already on line 2"},
        {"zone,room,load\nA,\"Hall\n2\",5\nA,\"Open,3\n", 4, 3, "a quoted field is not closed"},
        // Numbers.
        {"zone,room,type,area\nA,Hall,Office,20 m2\n", 2, 15, "\"area\" must be a number above 0 (m²), not \"20 m2\""},
        {"zone,room,load\nA,Hall,0\n", 2, 8, "\"load\" must be a number above 0"},
        {"zone,room,load\nA,Hall,0.0000000001\n", 2, 8, "\"load\" must be at least 0.01 (kW), not \"0.0000000001\""},
        {"zone,room,type,area\nA,Hall,Office,0.004\n", 2, 15, "\"area\" must be at least 0.01 (m²)"},
        {"zone,room,load,units\nA,Hall,5,0\n", 2, 10, "\"units\" must be a number from 1 to 16"},
        {"zone,room,load,units\nA,Hall,5,2.5\n", 2, 10, "whole number"},
        {"zone;room;load;units\nA;Hall;5;1.000\n", 2, 10, "from 1 to 16"},
        {"zone,room,load,length\nA,Hall,5,-3\n", 2, 10, "\"length\" must be a number above 0"},
        {"zone,room,load,height\nA,Hall,5,1e3\n", 2, 10, "\"height\" must be a number"},
        {"zone;room;load\nA;Hall;1.20.0\n", 2, 8, "must be a number"},
        {"zone;room;load\nA;Hall;12 34\n", 2, 8, "must be a number"},
        {"zone;room;load\nA;Hall;1.200 300\n", 2, 8, "must be a number"},
        // A thousands separator is never taken for a decimal mark: where the file leaves it open, refused.
        {"zone\troom\tload\nA\tHall\t1.200\n", 2, 8, "\"load\" \"1.200\" could be 1200 or 1.2"},
        {"zone;room;load\nA;Hall;1.200\nA;Desk;2.5\n", 2, 8, "could be 1200 or 1.2"},
        {"zone,room,load\nA,Hall,1.200\nA,Desk,\"2,5\"\n", 2, 8, "could be 1200 or 1.2"},
        // Control characters, where they stand.
        {"zone,room,load\nA,Ha\x07ll,5\n", 2, 5, "\"room\" holds the control character U+0007"},
        {"zone,room,load\nA,Hall\xC2\x85,5\n", 2, 7, "the control character U+0085"},
        {"zone,room,load\nA\x7F,Hall,5\n", 2, 2, "\"zone\" holds the control character U+007F"},
        {"zone,room,load\nA,Hall\tEast,5\n", 2, 7, "\"room\" holds a tab"},
        {"zone,room,load\nA,Ha\0ll,5\n"s, 2, 5, "U+0000 (is the file UTF-16 without its byte-order mark?)"},
        {"zone,room,type,area\nA,Hall,\"Off\nice\",20\n", 2, 12, "\"type\" holds a line break"},
        {"zone,room,load\nA,\"Hall\n\x01\",5\n", 3, 1, "\"room\" holds the control character U+0001"},
        {"zo\x02ne,room,load\nA,Hall,5\n", 1, 3, "the header holds the control character U+0002"},
        // Bytes that do not read.
        {"zone,room,load\nA,Hall\x81,5\n", 2, 7, "byte 0x81 reads neither as UTF-8 nor as WINDOWS-1252"},
        {"\xEF\xBB\xBFzone,room,load\nA,Hall\xFF,5\n", 2, 7, "byte 0xFF does not read as UTF-8"},
    };
    for (const CFault& c : cases) ExpectRefused(c);
}

TEST(RoomSchedule, LinesAreCountedWhateverTheLineEnds) {
    // A quoted line break counts as a line: the faulty row starts on line 4 with each kind of end.
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        const std::string text = "zone,room,load" + end + "A,\"Hall" + end + "East\",5" + end + "B,Desk,x" + end;
        ExpectRefused({text, 4, 8, "\"load\" must be a number above 0"});
        const CRead r = Read("zone,room,load" + end + "A,\"Hall" + end + "East\",5" + end + end + "B,Desk,2" + end);
        ASSERT_TRUE(r.m_bRead) << Describe(r.m_error);
        EXPECT_EQ(r.m_schedule.m_rooms[0].m_strRoom, "Hall East");
        EXPECT_EQ(r.m_schedule.m_rooms[1].m_nLine, 5);
    }
}

// The separator decides what a dot or comma means. A semicolon file takes the comma as its decimal
// mark, so "1.200" is 1200. A comma file takes the dot, so "1.200" is 1.2. A tab file settles it
// from its other numbers: "2,5" makes "1.200" mean 1200.
TEST(RoomSchedule, ThousandsSeparatorsAreReadAsSuch) {
    const struct {
        const char* m_pszText;
        double m_dLoad;
    } cases[] = {
        {"zone;room;load\nA;Hall;1.200\n", 1200},                           // decimal commas: a dot groups
        {"zone;room;load\nA;Hall;1.234,5\n", 1234.5},
        {"zone;room;load\nA;Hall;1 200,5\n", 1200.5},
        {"zone;room;load\nA;Hall;1\xC2\xA0" "200\n", 1200},
        {"zone;room;load\nA;Hall;1,200\n", 1.2},
        {"zone;room;load\nA;Hall;2.5\n", 2.5},                              // a dot that cannot group
        {"zone,room,load\nA,Hall,\"1,200\"\n", 1200},                       // decimal points: a quoted comma groups
        {"zone,room,load\nA,Hall,\"1,234.5\"\n", 1234.5},
        {"zone,room,load\nA,Hall,1.200\n", 1.2},
        {"zone,room,load\nA,Hall,1 200\n", 1200},
        {"zone\troom\tload\nA\tHall\t1.200\nB\tDesk\t2,5\n", 1200},         // tabs: the file's other numbers settle it
        {"zone\troom\tload\nA\tHall\t1,200\nB\tDesk\t2.5\n", 1200},
        {"zone\troom\tload\nA\tHall\t1,200\nB\tDesk\t1 200,5\n", 1.2},
        {"zone\troom\tload\nA\tHall\t0,5\n", 0.5},
        {"zone,room,load\nA,Hall,+.5\n", 0.5},
        {"zone,room,load\nA,Hall,0.01\n", 0.01},
    };
    for (const auto& c : cases) {
        const CRead r = Read(c.m_pszText);
        ASSERT_TRUE(r.m_bRead) << c.m_pszText << " → " << Describe(r.m_error);
        // Only the first room's load is checked. It is held in an optional value, so a successful
        // read must have set it.
        EXPECT_DOUBLE_EQ(*r.m_schedule.m_rooms[0].m_dLoad, c.m_dLoad) << c.m_pszText;
    }
}

TEST(RoomSchedule, ReadsWhatSpreadsheetsWrite) {
    // A byte-order mark, semicolons with decimal commas, Windows line ends, a quoted name with a
    // separator and a line break (the next row's line counts it), blank rows, any column order,
    // columns and fields left empty at the end.
    const std::string text =
        "\xEF\xBB\xBFRoom;Zone;Load;Units;Length;Height;;\r\n"
        "\"Hall; east\";Floor 1;12,5;2;;-3,5;;;\r\n"
        "\r\n"
        "\"Desk\n2\";Floor 2;3;;14,25;\r\n"
        ";;;;;\r\n"
        "Lobby;Floor 1;4;;;\r\n";
    const CRead r = Read(text);
    ASSERT_TRUE(r.m_bRead) << Describe(r.m_error);
    const CRoomSchedule& schedule = r.m_schedule;
    ASSERT_EQ(schedule.m_rooms.size(), 3u);
    const CScheduleRoom& hall = schedule.m_rooms[0];
    EXPECT_EQ(hall.m_nLine, 2);
    EXPECT_EQ(hall.m_strRoom, "Hall; east");
    EXPECT_EQ(hall.m_strZone, "Floor 1");
    EXPECT_DOUBLE_EQ(*hall.m_dLoad, 12.5);
    EXPECT_EQ(*hall.m_nUnits, 2);
    // An empty length cell leaves the optional value unset, while height is read straight into a
    // double.
    EXPECT_FALSE(hall.m_dLength);
    EXPECT_DOUBLE_EQ(hall.m_dHeight, -3.5);
    EXPECT_EQ(schedule.m_rooms[1].m_strRoom, "Desk 2");
    EXPECT_EQ(schedule.m_rooms[1].m_nLine, 4);
    EXPECT_DOUBLE_EQ(*schedule.m_rooms[1].m_dLength, 14.25);
    EXPECT_EQ(schedule.m_rooms[2].m_nLine, 7);
    // Zones() lists each zone once, in the order it first appears, so the second "Floor 1" adds
    // nothing.
    EXPECT_EQ(schedule.Zones(), (std::vector<std::string>{"Floor 1", "Floor 2"}));
}

TEST(RoomSchedule, CellsAreTrimmedAndLineBreaksInNamesFolded) {
    // Spaces, tabs and the other leading or trailing characters shown are trimmed from each cell.
    // A line break inside a name, with the spaces around it, becomes one space.
    const CRead r = Read(
        "zone,room,type,area,indoor\n"
        "\"Floor 1 \",\" Hall\",\" Office \xC2\xA0\",20,\tWallMounted \n"
        "Floor 1,\"Meeting \r\n  room\",Office,30,\n"
        "\xC2\xA0" "Floor 1,\"Desk\n\n2 \",Office,10,\n");
    ASSERT_TRUE(r.m_bRead) << Describe(r.m_error);
    ASSERT_EQ(r.m_schedule.m_rooms.size(), 3u);
    std::vector<std::string> names;
    for (const CScheduleRoom& room : r.m_schedule.m_rooms) {
        names.push_back(room.m_strRoom);
        EXPECT_EQ(room.m_strRoomType, "Office");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Hall", "Meeting room", "Desk 2"}));
    EXPECT_EQ(r.m_schedule.m_rooms[0].m_strIndoorType, "WallMounted");
    EXPECT_EQ(r.m_schedule.m_rooms[2].m_nLine, 5);
    EXPECT_EQ(r.m_schedule.Zones(), (std::vector<std::string>{"Floor 1"}));
}

// Zone and room names in French and Chinese, and a decimal point: what the rows must read back as.
const char* const kUnicodeRows[][3] = {{"Étage 1", "Salle de réunion", "2.5"}, {"一楼", "会议室", "3"}};

// Builds a header and two rows with Windows line ends, using the given separator between fields.
std::string UnicodeSchedule(char cSeparator) {
    std::string text = "zone"s + cSeparator + "room" + cSeparator + "load\r\n";
    for (const auto& row : kUnicodeRows) text += std::string(row[0]) + cSeparator + row[1] + cSeparator + row[2] + "\r\n";
    return text;
}

void ExpectUnicodeRows(const CRead& r, const std::string& strWhat) {
    ASSERT_TRUE(r.m_bRead) << strWhat << ": " << Describe(r.m_error);
    ASSERT_EQ(r.m_schedule.m_rooms.size(), 2u) << strWhat;
    for (size_t i = 0; i < 2; ++i) {
        const CScheduleRoom& room = r.m_schedule.m_rooms[i];
        EXPECT_EQ(room.m_strZone, kUnicodeRows[i][0]) << strWhat;
        EXPECT_EQ(room.m_strRoom, kUnicodeRows[i][1]) << strWhat;
        EXPECT_EQ(room.m_nLine, static_cast<int>(i) + 2) << strWhat;
    }
    EXPECT_DOUBLE_EQ(*r.m_schedule.m_rooms[0].m_dLoad, 2.5) << strWhat;
}

TEST(RoomSchedule, ReadsUnicodeTextByItsByteOrderMark) {
    // A spreadsheet's "Unicode text" is UTF-16 with tabs; some write commas.
    const struct {
        const char* m_pszEncoding;
        const char* m_pszMark;
    } encodings[] = {{"UTF-16LE", "\xFF\xFE"}, {"UTF-16BE", "\xFE\xFF"}, {"UTF-8", "\xEF\xBB\xBF"}, {"UTF-8", ""}};
    for (const auto& e : encodings)
        for (char cSeparator : {'\t', ','}) {
            // The byte-order mark is added separately because iconv's UTF-16LE and UTF-16BE write
            // none. The last entry tests UTF-8 without a mark.
            const std::string bytes = std::string(e.m_pszMark) + Encode(UnicodeSchedule(cSeparator), e.m_pszEncoding);
            ExpectUnicodeRows(Read(bytes), std::string(e.m_pszEncoding) + (cSeparator == ',' ? " with commas" : " with tabs"));
        }
}

TEST(RoomSchedule, TextThatIsNotUtf8IsReadInTheLegacyEncodingOrTheOneGiven) {
    // Windows-1252 (é is one byte) unless the catalogue speaks Chinese: then GB18030.
    const CRead latin = Read("zone;room;load\r\n\xC9tage 1;Caf\xE9;2,5\r\n");
    ASSERT_TRUE(latin.m_bRead) << Describe(latin.m_error);
    EXPECT_EQ(latin.m_schedule.m_rooms[0].m_strZone, "Étage 1");
    EXPECT_EQ(latin.m_schedule.m_rooms[0].m_strRoom, "Café");
    EXPECT_EQ(ScheduleReadOptionsFor("English").m_strLegacyEncoding, "WINDOWS-1252");

    const std::string chinese = Encode(UnicodeSchedule(','), "GB18030");
    // GB18030 bytes do not read as UTF-8, so the options for a Chinese catalogue make the reader
    // fall back to GB18030.
    ExpectUnicodeRows(Read(chinese, ScheduleReadOptionsFor("Chinese")), "GB18030 for a Chinese catalogue");

    // A given encoding is used as given, even over text that would read as UTF-8.
    CScheduleReadOptions given;
    given.m_strEncoding = "GB18030";
    ExpectUnicodeRows(Read(chinese, given), "GB18030 given");
    given.m_strEncoding = "windows-1252";
    // A given encoding wins over UTF-8. Each byte of the two-byte é is decoded on its own, which
    // is why the expected name differs from the bytes' UTF-8 reading.
    const CRead asLatin = Read("zone,room,load\nA,Caf\xC3\xA9,2\n", given);
    ASSERT_TRUE(asLatin.m_bRead) << Describe(asLatin.m_error);
    EXPECT_EQ(asLatin.m_schedule.m_rooms[0].m_strRoom, "CafÃ©");
    given.m_strEncoding = "NO-SUCH-ENCODING";
    ExpectRefused({"zone,room,load\nA,Hall,2\n", 0, 0, "unknown encoding \"NO-SUCH-ENCODING\""}, given);
}

TEST(RoomSchedule, ABytethatDoesNotReadIsRefusedWhereItStands) {
    std::string latin = "zone,room,load\r\n";
    for (int i = 2; i <= 6; ++i) latin += "Z,Caf\xE9 " + std::to_string(i) + ",1\r\n";
    std::string quoted = latin.substr(0, latin.rfind("Z,"));  // line 6 opens a quoted name that runs on
    quoted += "Z,\"Desk\r\n\x81\",1\r\n";
    const std::string utf16 = "\xFF\xFE" + Encode("zone\troom\tload\nA\tHall\t1\nB\tX", "UTF-16LE") + "\x00\xD8"s + Encode("\t2\n", "UTF-16LE");
    CScheduleReadOptions given;
    given.m_strEncoding = "WINDOWS-1252";
    const struct {
        CFault m_fault;
        CScheduleReadOptions m_options;
    } cases[] = {
        {{latin + "Z,Caf\xE9 \x81,5\r\n", 7, 8, "byte 0x81 reads neither as UTF-8 nor as WINDOWS-1252"}, {}},
        {{quoted, 7, 1, "byte 0x81 reads neither as UTF-8 nor as WINDOWS-1252"}, {}},
        {{latin + "Z,Caf\xE9 \x8D,5\r\n", 7, 8, "byte 0x8D does not read as WINDOWS-1252"}, given},
        {{Encode(UnicodeSchedule(',') + "二楼,x", "GB18030") + "\xFF", 4, 5, "byte 0xFF reads neither as UTF-8 nor as GB18030"},
         ScheduleReadOptionsFor("Chinese")},
        {{utf16, 3, 4, "bytes 0x00 0xD8 do not read as UTF-16LE"}, {}},
    };
    for (const auto& c : cases) ExpectRefused(c.m_fault, c.m_options);
}

TEST(RoomSchedule, TheFileIsRefusedWhenItIsNoFile) {
    CTempFolder folder;
    // Writes UTF-16LE with its mark, so this first check covers reading from disk and the
    // byte-order-mark detection together.
    folder.Write("rooms.csv", "\xFF\xFE" + Encode(UnicodeSchedule('\t'), "UTF-16LE"));
    CRoomSchedule schedule;
    CScheduleError error;
    ASSERT_TRUE(ReadRoomScheduleFile(folder.File("rooms.csv"), schedule, error)) << Describe(error);
    ASSERT_EQ(schedule.m_rooms.size(), 2u);
    EXPECT_EQ(schedule.m_rooms[1].m_strRoom, "会议室");

    // A pipe is refused, not waited on.
    ASSERT_EQ(::mkfifo(folder.File("pipe").c_str(), 0600), 0);
    const struct {
        std::string m_strPath;
        const char* m_pszMessage;
    } cases[] = {
        {folder.Dir(), "is a folder, not a room schedule"},
        {folder.File("missing.csv"), "cannot be read: No such file or directory"},
        {folder.File("pipe"), "is not a regular file"},
        {"/dev/null", "is not a regular file"},
    };
    for (const auto& c : cases) {
        // The error is reset each time, so a message left from an earlier case cannot satisfy the
        // check.
        error = {};
        EXPECT_FALSE(ReadRoomScheduleFile(c.m_strPath, schedule, error)) << c.m_strPath;
        EXPECT_EQ(error.m_nLine, 0) << c.m_strPath;
        EXPECT_NE(error.m_strMessage.find(c.m_pszMessage), std::string::npos) << c.m_strPath << " → " << error.m_strMessage;
        // A refused path must leave the schedule read earlier unchanged, still holding its two
        // rooms.
        EXPECT_EQ(schedule.m_rooms.size(), 2u) << "a refused file changed the schedule read before";
    }
}

}  // namespace
