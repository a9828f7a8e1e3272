/*
 * Exercises the CAD helpers the exporter builds on: pipe label numbering, connection point parsing
 * and block positions, block file names, the pipe tables drawn through CScrMan, and text trimming.
 */
#include <gtest/gtest.h>

#include "../output/TempFolder.h"
#include "cad/CadParts.h"
#include "cad/ScrMan.h"

// Labels number distinct gas, liquid, length and third-pipe values as P001, P002 and so on, in
// first-seen order. A repeated specification returns its earlier label.
TEST(CadParts, PipeLabelsNumberDistinctSpecificationsIncludingLength) {
    CPipeSpecList list;
    EXPECT_EQ(list.GetPipeLabel(15.88, 9.52, 10, 0), "P001");
    EXPECT_EQ(list.GetPipeLabel(15.88 + 5e-7, 9.52, 10, 0), "P001");  // within the tolerance
    EXPECT_EQ(list.GetPipeLabel(15.88, 9.52, 12, 0), "P002");         // only the length differs
    // A nonzero fourth value makes a separate, three-pipe specification.
    EXPECT_EQ(list.GetPipeLabel(15.88, 9.52, 10, 19.05), "P003");
    EXPECT_EQ(list.GetPipeLabel(15.88, 9.52, 10, 0), "P001");
    list.Clear();  // a new subsystem starts again at 1
    EXPECT_EQ(list.GetPipeLabel(22.2, 12.7, 5, 0), "P001");
}

// Points are separated by semicolons with x,y inside each. Index 24 still exists for a three-point
// text, holding 0,0, and points past the 25th are dropped.
TEST(CadParts, ConnectionPointsFromTheBlockSettings) {
    auto points = ParseConnectionPoints("1.5,-2;3,4;x,7");
    EXPECT_EQ(points[0], (CCadPoint{1.5, -2}));
    EXPECT_EQ(points[1], (CCadPoint{3, 4}));
    EXPECT_EQ(points[2], (CCadPoint{0, 7}));  // not a number reads as 0
    EXPECT_EQ(points[3], (CCadPoint{0, 0}));
    EXPECT_EQ(points[24], (CCadPoint{0, 0}));
    std::string many;
    for (int i = 0; i < 30; ++i) many += std::to_string(i) + ",1;";
    points = ParseConnectionPoints(many);  // only 25 are used
    EXPECT_EQ(points[24], (CCadPoint{24, 1}));
    for (const CCadPoint& p : ParseConnectionPoints(DefaultConnectionPointText())) EXPECT_EQ(p, (CCadPoint{0, 0}));

    CCadBlockRef block;
    block.m_dX = 100;
    block.m_dY = 50;
    block.m_offsets = ParseConnectionPoints("0,0;2,-3");
    // Point(i) adds offset i to the block's insertion point: 100 + 2, 50 − 3 = 102,47.
    EXPECT_EQ(block.Point(1), (CCadPoint{102, 47}));
    // The flag chooses MultiODU over SigODU, and the number is appended to the name.
    EXPECT_EQ(CadBlockFileName(0, 3, false), "SigODU_3.dwg");
    EXPECT_EQ(CadBlockFileName(0, 2, true), "MultiODU_2.dwg");
    EXPECT_EQ(CadBlockFileName(3), "BRH-2.dwg");
    // The single argument 6 gives an empty name.
    EXPECT_EQ(CadBlockFileName(6), "");
}

// The two-pipe specs P001 and P003 fill the first table in label order. P002, the only one with a
// third value, goes in a second table below it, with that value printed first. Rows are 5 high,
// with text 4.5 below the row top. A fitted text ends at 10 + characters × 0.6 × 4, capped at 70:
// Pipes ends at 10 + 5 × 2.4 = 22, while P002's 32 characters would reach 86.8 and stop at 70.
TEST(CadParts, PipeTablesListTwoAndThreePipeRecords) {
    CTempFolder folder;
    CPipeSpecList list;
    list.GetPipeLabel(15.88, 9.52, 10, 0);
    list.GetPipeLabel(19.05, 12.7, 20, 22.2);
    list.GetPipeLabel(12.7, 6.35, 5, 0);
    CScrMan scr("UTF-8");
    ASSERT_TRUE(scr.Open(folder.File("t.scr")));
    DrawPipeTables(scr, list, 10, 186, {"Pipes", "Label Gas / Liquid Length", "Three pipes", false});
    scr.Close();
    std::string text = ReadFileBytes(folder.File("t.scr"));
    const std::string latin = "_STYLE romans romans.shx 0 0.600 0 n n n\n";
    const std::string expected =
        "_rectang 10.000000,186.000000 70.000000,166.000000\n"
        "_COLOR 253\n" +
        latin + "_TEXT _J _F 10.000,181.500 22.000,181.500 4.000 Pipes\n"
                "_LINE 10.000000,181.000000 70.000000,181.000000 \n" +
        latin + "_TEXT _J _F 10.000,176.500 70.000,176.500 4.000 Label Gas / Liquid Length\n"
                "_LINE 10.000000,176.000000 70.000000,176.000000 \n"
                "_COLOR 106\n" +
        latin + "_TEXT _J _F 10.000,171.500 65.200,171.500 4.000 P001 15.88 / 9.52 10.00\n" +
        latin + "_TEXT _J _F 10.000,166.500 62.800,166.500 4.000 P003 12.70 / 6.35 5.00\n"
                "_COLOR 5\n"
                "_rectang 10.000000,166.000000 70.000000,156.000000\n"
                "_COLOR 253\n" +
        latin + "_TEXT _J _F 10.000,161.500 36.400,161.500 4.000 Three pipes\n"
                "_LINE 10.000000,161.000000 70.000000,161.000000 \n"
                "_COLOR 106\n" +
        latin + "_TEXT _J _F 10.000,156.500 70.000,156.500 4.000 P002 22.20 / 19.05 / 12.70 20.00\n";
    EXPECT_NE(text.find(expected), std::string::npos) << text;
}

// Only leading and trailing blanks and tabs are removed. Inner blanks stay, and all-blank text
// becomes empty.
TEST(CadParts, TrimRemovesOuterBlanksOnly) {
    EXPECT_EQ(TrimText("  System1_ODU \t"), "System1_ODU");
    EXPECT_EQ(TrimText(" a b "), "a b");
    EXPECT_EQ(TrimText("   "), "");
}
