/*
 * Tests of the edit-script parser on text alone. Each case feeds text to ParseEditScript and
 * checks either the commands it returns, with their operation, names, outlets and values, or the
 * first error it stops at, with the error's line and message. ParseOne wraps the common case of
 * one valid line. Lines are numbered as written, so blank and comment lines still count. Values
 * are kept as the typed text and are not converted to numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "script/EditScript.h"

namespace {

// Records a failure when the line fails to parse or yields anything but exactly one command. It
// returns a default command when none was parsed, so the caller's field checks fail instead of
// reading past an empty vector.
CEditScriptCommand ParseOne(const std::string& strLine) {
    CParsedEditScript parsed = ParseEditScript(strLine);
    // gtest builds the streamed message only when the expectation fails, which is exactly when
    // m_error is set, so the dereference runs only then.
    EXPECT_FALSE(parsed.m_error) << strLine << ": " << parsed.m_error->m_strMessage;
    EXPECT_EQ(parsed.m_commands.size(), 1u) << strLine;
    return parsed.m_commands.empty() ? CEditScriptCommand{} : parsed.m_commands.front();
}

}  // namespace

// Mixed line endings, whitespace-only lines, full-line and trailing comments, and upper-case
// keywords must all parse into four commands.
TEST(ParseEditScript, CommentsBlankLinesAndLineNumbers) {
    const CParsedEditScript parsed = ParseEditScript(
        "# a tree\r\n"
        "\n"
        "   subsystem \"Ground floor\"   # the first one\r\n"
        "\t\n"
        "SELECT Root Outlet 1\n"
        "add branch length 5 # elbows 3 is commented out\n"
        "undo");
    ASSERT_FALSE(parsed.m_error);
    ASSERT_EQ(parsed.m_commands.size(), 4u);
    // Line numbers count every physical line, blank, comment and "\r\n" lines included, so the
    // subsystem line is 3 and the select line is 5.
    EXPECT_EQ(parsed.m_commands[0].m_nLine, 3);
    EXPECT_EQ(parsed.m_commands[0].m_op, EEditScriptOp::Subsystem);
    EXPECT_EQ(parsed.m_commands[0].m_strName, "Ground floor");
    EXPECT_EQ(parsed.m_commands[1].m_nLine, 5);
    // "Root" and "Outlet" match as keywords despite their case, which sets m_bRoot rather than a
    // node name.
    EXPECT_TRUE(parsed.m_commands[1].m_bRoot);
    EXPECT_EQ(parsed.m_commands[1].m_nOutlet, 1);
    EXPECT_EQ(parsed.m_commands[2].m_nLine, 6);
    EXPECT_EQ(parsed.m_commands[2].m_values.m_strLength, "5");
    // The trailing "# elbows 3" is dropped as a comment, so elbows stays unset while length keeps
    // the text "5".
    EXPECT_FALSE(parsed.m_commands[2].m_values.m_strElbows);
    EXPECT_EQ(parsed.m_commands[3].m_nLine, 7);
    EXPECT_EQ(parsed.m_commands[3].m_op, EEditScriptOp::Undo);
    // Empty text gives no commands, and text that is only blank and comment lines gives no error
    // either.
    EXPECT_TRUE(ParseEditScript("").m_commands.empty());
    EXPECT_FALSE(ParseEditScript("\n\n# nothing\n").m_error);
}

// Each case states which of root, a name and an outlet a select line sets; an outlet of 0 and an
// empty name mean the part was not given.
TEST(ParseEditScript, SelectForms) {
    struct CCase { const char* m_szLine; bool m_bRoot; const char* m_szName; int m_nOutlet; };
    const CCase cases[] = {
        {"select root", true, "", 0},
        {"select root outlet 2", true, "", 2},
        {"select outlet 10", false, "", 10},
        {"select S_Branch1", false, "S_Branch1", 0},
        {"select \"S_Branch1\" outlet 2", false, "S_Branch1", 2},
        // Quoted words are names, never keywords.
        {"select \"root\"", false, "root", 0},
        {"select \"outlet\" outlet 1", false, "outlet", 1},
        // '#' begins a comment only where a word would begin: pasted copies are named "Lobby#0".
        {"select Lobby#0 # the pasted copy", false, "Lobby#0", 0},
        {"select \"say \\\"hi\\\" \\\\ there\"", false, "say \"hi\" \\ there", 0},
    };
    // Every form must parse to a single Select command, checked field by field against the case.
    for (const CCase& c : cases) {
        const CEditScriptCommand command = ParseOne(c.m_szLine);
        EXPECT_EQ(command.m_op, EEditScriptOp::Select) << c.m_szLine;
        EXPECT_EQ(command.m_bRoot, c.m_bRoot) << c.m_szLine;
        EXPECT_EQ(command.m_strName, c.m_szName) << c.m_szLine;
        EXPECT_EQ(command.m_nOutlet, c.m_nOutlet) << c.m_szLine;
    }
}

// Covers each command's keywords and checks that values are stored exactly as typed: "4.5", ".5"
// and "-3.5" keep their spelling for the dialogs to read later.
TEST(ParseEditScript, EveryCommandWithItsValues) {
    const CEditScriptCommand unit = ParseOne(
        "add unit \"Compact cassette(Heat recovery series)\" model KLT-QR22WR/Na-M length 4.5 elbows 2 height -3.5 "
        "area 20 room \"Meeting room\" box-length 2 box-elbows 1 name \"GF Lobby\"");
    EXPECT_EQ(unit.m_op, EEditScriptOp::AddUnit);
    // The long quoted type name maps to the same kind number the indoor dialogs use. Quotes are
    // needed because the name holds spaces.
    EXPECT_EQ(unit.m_nSubKind, 11);
    EXPECT_EQ(unit.m_values.m_strModel, "KLT-QR22WR/Na-M");
    EXPECT_EQ(unit.m_values.m_strLength, "4.5");
    EXPECT_EQ(unit.m_values.m_strElbows, "2");
    // A negative height is accepted, whereas a negative length is refused in the fault cases
    // below.
    EXPECT_EQ(unit.m_values.m_strHeight, "-3.5");
    EXPECT_EQ(unit.m_values.m_strArea, "20");
    EXPECT_EQ(unit.m_values.m_strRoom, "Meeting room");
    EXPECT_EQ(unit.m_values.m_strBoxLength, "2");
    EXPECT_EQ(unit.m_values.m_strBoxElbows, "1");
    EXPECT_EQ(unit.m_values.m_strName, "GF Lobby");
    // Load is left unset because this line gives an area with its room instead, and the two are
    // exclusive.
    EXPECT_FALSE(unit.m_values.m_strLoad);

    const CEditScriptCommand load = ParseOne("add unit duct load 3.2 model M");
    // Lower-case "duct" resolves to the same kind as "Duct".
    EXPECT_EQ(load.m_nSubKind, 2);  // type words ignore case
    EXPECT_EQ(load.m_values.m_strLoad, "3.2");

    const CEditScriptCommand branch = ParseOne("add branch name J1 elbows 0 length .5");
    EXPECT_EQ(branch.m_op, EEditScriptOp::AddBranch);
    EXPECT_EQ(branch.m_values.m_strName, "J1");
    EXPECT_EQ(branch.m_values.m_strLength, ".5");

    const CEditScriptCommand insert = ParseOne("insert length 3 elbows 1 name \"New joint\"");
    EXPECT_EQ(insert.m_op, EEditScriptOp::Insert);
    EXPECT_EQ(insert.m_values.m_strName, "New joint");

    const CEditScriptCommand replace = ParseOne("replace WallMounted");
    EXPECT_EQ(replace.m_op, EEditScriptOp::Replace);
    EXPECT_EQ(replace.m_nSubKind, 4);

    struct CDelete { const char* m_szLine; int m_nOption; };
    // A bare delete and "delete keep" both give option 0. "ALL" is matched regardless of case and
    // gives 1.
    for (const CDelete& d : {CDelete{"delete", 0}, CDelete{"delete keep", 0}, CDelete{"Delete ALL", 1}}) {
        const CEditScriptCommand command = ParseOne(d.m_szLine);
        EXPECT_EQ(command.m_op, EEditScriptOp::Delete) << d.m_szLine;
        EXPECT_EQ(command.m_nDeleteOption, d.m_nOption) << d.m_szLine;
    }

    const CEditScriptCommand rename = ParseOne("rename \"Lobby west\"");
    EXPECT_EQ(rename.m_op, EEditScriptOp::Rename);
    EXPECT_EQ(rename.m_strName, "Lobby west");

    const CEditScriptCommand pipe = ParseOne("pipe elbows 3");
    EXPECT_EQ(pipe.m_op, EEditScriptOp::Pipe);
    EXPECT_EQ(pipe.m_values.m_strElbows, "3");
    // A pipe line sets only the values it names, so length stays unset here.
    EXPECT_FALSE(pipe.m_values.m_strLength);

    struct CSimple { const char* m_szLine; EEditScriptOp m_op; };
    // These commands take no words after them and are checked only for their operation.
    for (const CSimple& s : {CSimple{"copy", EEditScriptOp::Copy}, CSimple{"cut", EEditScriptOp::Cut},
                             CSimple{"paste", EEditScriptOp::Paste}, CSimple{"undo", EEditScriptOp::Undo},
                             CSimple{"redo", EEditScriptOp::Redo}})
        EXPECT_EQ(ParseOne(s.m_szLine).m_op, s.m_op) << s.m_szLine;
}

// The first faulty line stops the parse with its number and a message that says what is wrong; the
// commands before it are kept.
TEST(ParseEditScript, FaultsNameTheirLine) {
    struct CCase { const char* m_szScript; int m_nLine; const char* m_szMessage; };
    const CCase cases[] = {
        {"frobnicate", 1, "unknown command \"frobnicate\""},
        {"copy\n\n  add", 3, "add takes branch or unit"},
        {"add joint", 1, "add takes branch or unit"},
        {"select", 1, "select needs a name, root or outlet N"},
        {"select root outlet 0", 1, "outlet takes a number from 1"},
        {"select outlet two", 1, "outlet takes a number from 1"},
        {"select root extra", 1, "unexpected \"extra\" after select"},
        {"add branch length 4m", 1, "length takes a number such as 4.5, not \"4m\""},
        {"add branch length -4", 1, "length takes a number"},
        {"add branch length 1.2.3", 1, "length takes a number"},
        {"add branch elbows 1.5", 1, "elbows takes a whole number such as 2"},
        {"add branch elbows 12345678901", 1, "elbows 12345678901 is too large"},
        {"add branch length 4 length 5", 1, "length is given twice"},
        {"add branch colour red", 1, "add branch takes length, elbows, name, not \"colour\""},
        {"add branch height 3", 1, "add branch takes length, elbows, name, not \"height\""},
        {"add branch length", 1, "length needs a value"},
        {"add branch name \"\"", 1, "name cannot be empty"},
        {"add unit", 1, "add unit needs an indoor type: OneWayCassette, FourWayCassette"},
        {"add unit Sofa model M", 1, "unknown indoor type \"Sofa\"; the types are OneWayCassette"},
        {"add unit Duct length 4", 1, "add unit needs a model"},
        {"add unit Duct model M area 10 load 3", 1, "give an area or a load, not both"},
        {"add unit Duct model M area 10", 1, "an area needs its room type"},
        {"insert name", 1, "name needs a value"},
        {"replace", 1, "replace needs an indoor type"},
        {"replace Duct now", 1, "unexpected \"now\" after replace"},
        {"delete some", 1, "delete takes keep"},
        {"rename", 1, "rename needs the new name"},
        {"rename A B", 1, "unexpected \"B\" after rename"},
        {"pipe", 1, "pipe needs a length, elbows or both"},
        {"pipe name X", 1, "pipe takes length, elbows, not \"name\""},
        {"copy now", 1, "unexpected \"now\" after copy"},
        {"subsystem", 1, "subsystem needs the subsystem's name"},
        {"\"select\" root", 1, "a line starts with a command, not the name \"select\""},
        {"select \"open", 1, "a quoted name is not closed"},
        {"select ab\"c\"", 1, "a quote inside the word \"ab\""},
        {"select \"a\"b", 1, "a space is missing after the quoted name \"a\""},
        // Names travel into one-line texts of drawings, scripts and reports.
        {"copy\nrename \"Hall\r_erase _all\"", 2, "a name holds a line break"},
        {"add branch name \"J\x01\"", 1, "a name holds the control character U+0001"},
        {"rename \"a\tb\"", 1, "a name holds a tab"},
        {"rename Hall\x1B", 1, "a word holds the control character U+001B"},
        {"subsystem \"S\xC2\x85\"", 1, "a name holds a line break"},
        {"project name \"P\x0B\"", 1, "the control character U+000B"},
        {"room add \"Office\x7F\" cool 100", 1, "the control character U+007F"},
        // Bytes that are not UTF-8 are refused rather than read as replacement characters.
        {"copy\nrename \"Caf\xE9\"", 2, "the line is not UTF-8 text (byte 0xE9 at column 12)"},
        {"# \xFF\xFE", 1, "not UTF-8"},
    };
    // Each script must fail on the expected line with a message containing the expected text.
    for (const CCase& c : cases) {
        const CParsedEditScript parsed = ParseEditScript(c.m_szScript);
        ASSERT_TRUE(parsed.m_error) << c.m_szScript;
        EXPECT_EQ(parsed.m_error->m_nLine, c.m_nLine) << c.m_szScript;
        // Messages are matched as substrings, so a case may give only the telling part, such as
        // "not UTF-8".
        EXPECT_NE(parsed.m_error->m_strMessage.find(c.m_szMessage), std::string::npos)
            << c.m_szScript << " → " << parsed.m_error->m_strMessage;
        // Parse faults carry no text id (-1). Only dialog refusals at run time carry one.
        EXPECT_EQ(parsed.m_error->m_nTextId, -1);
    }
    const CParsedEditScript partly = ParseEditScript("copy\npaste\nadd branch length x\nundo");
    ASSERT_TRUE(partly.m_error);
    EXPECT_EQ(partly.m_error->m_nLine, 3);
    EXPECT_EQ(partly.m_commands.size(), 2u);
    // Numbers too large for the dialog's arithmetic are refused before they reach it.
    const CParsedEditScript huge = ParseEditScript("add branch length " + std::string(400, '9'));
    ASSERT_TRUE(huge.m_error);
    EXPECT_NE(huge.m_error->m_strMessage.find("too large"), std::string::npos);
}
