/*
 * Checks the script text that CScrMan writes by opening a script in a temporary folder, running
 * drawing operations and comparing the file with the exact command lines expected. The Script
 * helper checks the fixed lines that Open writes first and that Close writes last, and returns
 * only the lines in between, so each test compares just what its own operations wrote. Other tests
 * cover calls while the script is closed, code page conversion, launching the CAD program through
 * a recording shell service, the program path rule, and names that hold control or comment
 * characters.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "HostileNames.h"
#include "../output/TempFolder.h"
#include "base/ShellService.h"
#include "cad/ScrMan.h"

namespace {
// Splits at '\n' and drops the separators, so a final newline adds no empty line and an empty text
// gives no lines; for example "a\nb\n" yields {"a", "b"}. When no newline is left, find returns
// npos and substr takes the rest of the text.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// Runs the operations between Open and Close and returns the lines between the fixed start and end.
template <class F>
std::string Script(const CTempFolder& folder, F&& body) {
    // Every script here uses the UTF-8 code page, so the UTF-8 literals in these tests appear in
    // the file byte for byte.
    CScrMan scr("UTF-8");
    EXPECT_TRUE(scr.Open(folder.File("temp.scr")));
    body(scr);
    scr.Close();
    // The file is read only after Close, which writes the final UNDO A line checked below.
    std::string text = ReadFileBytes(folder.File("temp.scr"));
    const std::string start = "UNDO C N\n_LINE 0,0 1,1 \n_erase _all \n";
    const std::string end = "UNDO A\n";
    EXPECT_EQ(text.substr(0, start.size()), start);
    // This check reports a file too short to hold both fixed parts before the slices below remove
    // them.
    EXPECT_GE(text.size(), start.size() + end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    return text.substr(start.size(), text.size() - start.size() - end.size());
}
}  // namespace

// Line, Limits and Rectangle print six decimals, while Text and LinetypeScale print three. The
// rectangle corners stay in the order given, not sorted. DashedLine switches back to CONTINUOUS
// after its line, but Linetype leaves DASHED in force.
TEST(ScrMan, EveryOperationWritesItsFixedTextForm) {
    CTempFolder folder;
    std::string text = Script(folder, [](CScrMan& s) {
        s.WriteRaw("_new\n");
        s.Line(1, 2.5, 3, 4);
        s.DashedLine(0, 0, 10, 0);
        s.Text("abc", 1, 2, 4, 0);
        s.ObjectSnapOff();
        s.Limits(0, 0, 143, 246);
        s.Rectangle(10, 186, 70, 166);
        s.MakeLayer("0_Devices");
        s.SetLayer("1_Cooling");
        s.Color(253);
        s.LinetypeScale(0.5);
        s.Linetype("DASHED");
    });
    EXPECT_EQ(text,
              "_new\n"
              "_LINE 1.000000,2.500000 3.000000,4.000000 \n"
              "_LINETYPE _S DASHED \n_LINE 0.000000,0.000000 10.000000,0.000000 \n_LINETYPE _S CONTINUOUS \n"
              "_text 1.000,2.000 4.000 0.000 abc\n"
              "Osmode 0\n"
              "_limits 0.000000,0.000000 143.000000,246.000000\n"
              "_rectang 10.000000,186.000000 70.000000,166.000000\n"
              "_layer _m 0_Devices \n"
              "_layer _s 1_Cooling \n"
              "_COLOR 253\n"
              "_ltscale 0.500\n"
              "_LINETYPE _S DASHED \n");
}

// In all three cases the label sits one unit left of the line's midpoint: (120,136)-(120,62) has
// midpoint (120,99) and gives 119,99, and (0,0)-(10,10) has midpoint (5,5) and gives 4,5. The
// angle follows the line, and the vertical line drawn downwards still gives 90.
TEST(ScrMan, LabelledLineTextFollowsTheLineAngle) {
    struct CCase {
        double x1, y1, x2, y2;
        const char* expected;
    } cases[] = {
        {120, 136, 120, 62, "_text j c 119.000,99.000 4.000 90.000 P001\n"},  // vertical
        {0, 5, 10, 5, "_text j c 4.000,5.000 4.000 0.000 P001\n"},            // horizontal
        {0, 0, 10, 10, "_text j c 4.000,5.000 4.000 45.000 P001\n"},
    };
    for (const CCase& c : cases) {
        CTempFolder folder;
        std::string text = Script(folder, [&](CScrMan& s) { s.DashedLineWithText("P001", c.x1, c.y1, c.x2, c.y2, 4); });
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        // rfind with position 0 can only match at the start, so this checks that the dashed line
        // type and then the line come first.
        EXPECT_EQ(text.rfind("_LINETYPE _S DASHED \n_LINE ", 0), 0u);
        EXPECT_TRUE(text.ends_with("_LINETYPE _S CONTINUOUS \n"));
    }
}

// The fitted length is characters × 0.6 × height, capped by the last argument, and it runs from
// the start point along the given angle.
TEST(ScrMan, FittedTextIsAsLongAsItsCharactersUpToTheMaximum) {
    CTempFolder folder;
    std::string text = Script(folder, [](CScrMan& s) {
        s.FitTextChinese("0123456789", 10, 20, 2.5, 0, 100);  // 10 × 0.6 × 2.5 = 15
        s.FitTextLatin("0123456789", 10, 20, 2.5, 90, 6);     // capped at 6, straight up
        s.FitTextLatin("管路规格", 0, 0, 5, 0, 60);             // four characters, not twelve bytes
    });
    // Each text is preceded by its style line: simfang.ttf for the Chinese form and romans.shx for
    // the Latin form. The text capped at 6 and drawn at 90 degrees ends at 10,26. The four
    // characters at height 5 end at 12,0, where counting twelve bytes would have given 36.
    EXPECT_EQ(text,
              "_STYLE quor simfang.ttf 0 0.600 0 n n\n_TEXT _J _F 10.000,20.000 25.000,20.000 2.500 0123456789\n"
              "_STYLE romans romans.shx 0 0.600 0 n n n\n_TEXT _J _F 10.000,20.000 10.000,26.000 2.500 0123456789\n"
              "_STYLE romans romans.shx 0 0.600 0 n n n\n_TEXT _J _F 0.000,0.000 12.000,0.000 5.000 管路规格\n");
}

// The missing file makes both calls write nothing. InsertBlock prints six decimals, while
// InsertBlockUnit prints three and fixes both scales at 1. Each attribute follows on its own line,
// so the empty first attribute gives an empty line.
TEST(ScrMan, BlocksAreInsertedOnlyWhenTheirFileExists) {
    CTempFolder folder;
    WriteFileBytes(folder.File("IDU.dwg"), "block");
    std::string idu = folder.File("IDU.dwg");
    std::string text = Script(folder, [&](CScrMan& s) {
        s.InsertBlock(folder.File("missing.dwg"), 1, 2, 1, 1, 0, {"a", "b"});
        s.InsertBlockUnit(folder.File("missing.dwg"), 1, 2, 0, {"a"});
        s.InsertBlock(idu, 120, 62, 1, 1, 0, {"A1", "Name"});
        s.InsertBlockUnit(idu, 120, 62, 0, {"", "x"});
    });
    EXPECT_EQ(text, "_INSERT \"" + idu + "\" 120.000000,62.000000 1.000000 1.000000 0.000000\nA1\nName\n" +
                        "_INSERT \"" + idu + "\" 120.000,62.000 1.000 1.000 0.000\n\nx\n");
}

// Open fails because the folder does not exist, so the Line calls before and after it and the
// Close are all ignored, and no file appears.
TEST(ScrMan, NothingIsWrittenWhileClosed) {
    CTempFolder folder;
    CScrMan scr("UTF-8");
    scr.Line(0, 0, 1, 1);  // not open yet: ignored, no crash
    EXPECT_FALSE(scr.Open(folder.File("no/such/folder/temp.scr")));
    scr.Line(0, 0, 1, 1);
    scr.Close();
    EXPECT_FALSE(std::filesystem::exists(folder.File("no/such/folder/temp.scr")));
}

TEST(ScrMan, ScriptTextsAreConvertedToTheCodePage) {
    CTempFolder folder;
    // With the GBK code page the Chinese text is converted before it is written, so the expected
    // bytes differ from the UTF-8 literal passed in.
    CScrMan scr("GBK");
    ASSERT_TRUE(scr.Open(folder.File("temp.scr")));
    scr.Text("系统", 0, 0, 4, 0);
    scr.Close();
    std::string text = ReadFileBytes(folder.File("temp.scr"));
    EXPECT_NE(text.find("_text 0.000,0.000 4.000 0.000 \xCF\xB5\xCD\xB3\n"), std::string::npos);
}

TEST(ScrMan, LaunchStartsTheProgramDetachedWithTheScript) {
    CTempFolder folder;
    CScrMan scr("UTF-8");
    scr.Open(folder.File("temp.scr"));
    scr.Close();
    // The recording shell only stores each requested start, so nothing runs; the test checks that
    // the script path follows the -b option.
    CRecordingShellService shell;
    scr.Launch("/opt/cad/acad.exe", shell);
    ASSERT_EQ(shell.m_started.size(), 1u);
    EXPECT_EQ(shell.m_started[0].m_strProgram, "/opt/cad/acad.exe");
    EXPECT_EQ(shell.m_started[0].m_arguments, (std::vector<std::string>{"-b", folder.File("temp.scr")}));
}

TEST(ScrMan, CadProgramPathTest) {
    CTempFolder folder;
    for (const char* name : {"acad.exe", "ACAD.EXE", "notexec-acad.exe", "draw"}) WriteFileBytes(folder.File(name), "x");
    namespace fs = std::filesystem;
    // notexec-acad.exe is written but never given the owner execute bit, so it stands for a file
    // that exists but is not executable.
    for (const char* name : {"acad.exe", "ACAD.EXE", "draw"})
        fs::permissions(folder.File(name), fs::perms::owner_exec, fs::perm_options::add);

    // The name rule is case-sensitive; every rule wants an existing executable.
    EXPECT_TRUE(CadProgramPathPasses(folder.File("acad.exe"), true));
    // With true the file name must be acad.exe in exactly this case, so ACAD.EXE and draw fail
    // even though they are executable.
    EXPECT_FALSE(CadProgramPathPasses(folder.File("ACAD.EXE"), true));
    EXPECT_FALSE(CadProgramPathPasses(folder.File("draw"), true));
    EXPECT_FALSE(CadProgramPathPasses(folder.File("notexec-acad.exe"), true));
    EXPECT_FALSE(CadProgramPathPasses(folder.File("gone/acad.exe"), true));
    // With false, any existing executable file passes whatever its name, but a folder or an empty
    // path does not.
    EXPECT_TRUE(CadProgramPathPasses(folder.File("draw"), false));
    EXPECT_FALSE(CadProgramPathPasses(folder.Path(), false));
    EXPECT_FALSE(CadProgramPathPasses("", false));
}

// A text answer ends at its line end: whatever a name holds, it stays one answer on its own line and
// the commands around it keep their lines.
TEST(ScrMan, NamesStayOneAnswerOnTheirLine) {
    CTempFolder folder;
    WriteFileBytes(folder.File("IDU.dwg"), "block");
    const std::string idu = folder.File("IDU.dwg");
    auto lines = [&](const std::string& name) {
        const std::string text = Script(folder, [&](CScrMan& s) {
            s.Text(name, 1, 2, 4, 0);
            s.FitTextLatin(name, 0, 0, 4, 0, 50);
            s.DashedLineWithText(name, 0, 0, 10, 0, 4);
            s.InsertBlockUnit(idu, 1, 2, 0, {"A1", name, "KLT"});
            s.MakeLayer(name);
        });
        return SplitLines(text);
    };
    // "%" holds no control, comment or space character, so it gives the baseline, and any line
    // containing it is a line that carries the name.
    const std::vector<std::string> plain = lines("%");
    for (const CHostileName& hostile : HostileNames()) {
        const std::vector<std::string> written = lines(hostile.m_strName);
        ASSERT_EQ(written.size(), plain.size()) << hostile.m_szWhat;
        for (size_t i = 0; i < written.size(); ++i) {
            // Only the lines that carry the name differ, and none holds a control character.
            if (plain[i].find('%') == std::string::npos) {
                EXPECT_EQ(written[i], plain[i]) << hostile.m_szWhat;
            }
            // SplitLines has already removed the newlines, so any control byte found here sits
            // inside a single line.
            for (unsigned char c : written[i]) EXPECT_FALSE(c < 0x20 || c == 0x7F) << hostile.m_szWhat << " line " << i;
        }
        EXPECT_NE(written[0].find("4.000 0.000 "), std::string::npos);
        EXPECT_NE(written[9][0], ';') << "the attribute value would be read as a comment";
    }
    // Control characters become spaces; the rest of the name is kept as it is.
    EXPECT_EQ(lines("Hall\n_erase _all")[0], "_text 1.000,2.000 4.000 0.000 Hall _erase _all");
    // A leading ';' gets a space in front of it, so the attribute answer does not start with ';'.
    // A space in a layer name becomes an underscore.
    EXPECT_EQ(lines(";rest")[9], " ;rest");
    EXPECT_EQ(lines("Ground floor").back(), "_layer _m Ground_floor ");
}
