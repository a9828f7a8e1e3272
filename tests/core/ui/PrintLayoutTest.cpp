// Diagrams on paper: the scale setting and the sheets a drawing at scale needs.
#include <gtest/gtest.h>

#include "../base/TempFolder.h"
#include "app/AppContext.h"
#include "ui/PrintLayout.h"

// Only plain digits from 10 to 400 with no sign, decimals, exponent, spaces or leading zero count;
// anything else is 0, which means fit.
TEST(PrintLayout, ScaleSettingKeepsOnlyAWholePercentInRange) {
    const std::pair<const char*, int> cases[] = {
        {"", 0},    {"fit", 0}, {"100", 100}, {"10", 10},  {"400", 400}, {"9", 0},
        {"401", 0}, {"-50", 0}, {"50.5", 0},  {"1e2", 0},  {" 100", 0},  {"0100", 0},
    };
    for (const auto& [text, percent] : cases) EXPECT_EQ(PrintScaleFromSetting(text), percent) << '"' << text << '"';
    EXPECT_EQ(PrintScaleSetting(0), "fit");
    EXPECT_EQ(PrintScaleSetting(250), "250");
    // A percent outside the range is written as "fit", and a valid one reads back unchanged, as 75
    // does.
    EXPECT_EQ(PrintScaleSetting(1000), "fit");
    EXPECT_EQ(PrintScaleFromSetting(PrintScaleSetting(75)), 75);
}

// Each sheet after the first moves on by the page size less the overlap, so the overlap is printed
// twice.
TEST(PrintLayout, SheetsCoverTheDrawingWithTheOverlapRepeated) {
    struct Case {
        double w, h, aw, ah, overlap;
        int columns, rows;
    };
    const Case cases[] = {
        {100, 50, 100, 80, 10, 1, 1},   // fits exactly
        {101, 50, 100, 80, 10, 2, 1},   // a little wider: a second column
        {190, 50, 100, 80, 10, 2, 1},   // 100 + 90 reaches exactly
        {191, 150, 100, 80, 10, 3, 2},  // 80 + 70 = 150 is two rows
        {191, 151, 100, 80, 10, 3, 3},
        {0, 0, 100, 80, 10, 1, 1},      // an empty drawing still prints its page
        {500, 500, 100, 80, 60, 6, 8},  // overlap limited to a quarter of the smaller side (20)
    };
    for (const Case& c : cases) {
        // Example: 500 x 500 on 100 x 80 pages with an asked overlap of 60 is cut to 20, so steps
        // of 80 and 60 give 6 columns and 8 rows.
        const CPageTiling t = TilePages(c.w, c.h, c.aw, c.ah, c.overlap);
        EXPECT_EQ(t.m_nColumns, c.columns) << c.w << " x " << c.h;
        EXPECT_EQ(t.m_nRows, c.rows) << c.w << " x " << c.h;
        // The last sheet reaches the drawing's far edge; one fewer would not.
        EXPECT_GE((t.m_nColumns - 1) * t.m_dStepX + c.aw, c.w - 1e-9);
        EXPECT_GE((t.m_nRows - 1) * t.m_dStepY + c.ah, c.h - 1e-9);
        if (t.m_nColumns > 1) {
            // With one column fewer, the drawing's far edge would be missed.
            EXPECT_LT((t.m_nColumns - 2) * t.m_dStepX + c.aw, c.w);
        }
        EXPECT_DOUBLE_EQ(t.m_dStepX, c.aw - t.m_dOverlap);
    }
    EXPECT_DOUBLE_EQ(TilePages(500, 500, 100, 80, 60).m_dOverlap, 20);
}

TEST(PrintLayout, SheetReferencesReadLikeAMapGrid) {
    // Columns are letters that roll over like a spreadsheet's (25 is Z, 26 is AA), and rows count
    // from 1.
    EXPECT_EQ(SheetReference(0, 0), "A1");
    EXPECT_EQ(SheetReference(1, 2), "B3");
    EXPECT_EQ(SheetReference(25, 0), "Z1");
    EXPECT_EQ(SheetReference(26, 1), "AA2");
}

TEST(PrintLayout, ScaleTextsReadAsFitPercentOrPagesWide) {
    const struct {
        const char* text;
        EPrintScaleMode mode;
        int value;
    } cases[] = {{"fit", EPrintScaleMode::Fit, 0},         {"150", EPrintScaleMode::Percent, 150},
                 {" 150 ", EPrintScaleMode::Percent, 150}, {"2 wide", EPrintScaleMode::PagesWide, 2},
                 {"20 WIDE", EPrintScaleMode::PagesWide, 20}, {"21 wide", EPrintScaleMode::Fit, 0},
                 {"0 wide", EPrintScaleMode::Fit, 0},      {"x wide", EPrintScaleMode::Fit, 0},
                 {"2 tall", EPrintScaleMode::Fit, 0},      {"5", EPrintScaleMode::Fit, 0}};
    for (const auto& c : cases) {
        CPrintSetup setup;
        // A bare number needs the same 10 to 400 range, so "5" falls back to fit; "N wide" takes 1
        // to 20 pages in any letter case.
        ParsePrintScale(c.text, setup);
        EXPECT_EQ(setup.m_mode, c.mode) << c.text;
        if (c.mode == EPrintScaleMode::Percent) {
            EXPECT_EQ(setup.m_nPercent, c.value) << c.text;
        }
        if (c.mode == EPrintScaleMode::PagesWide) {
            EXPECT_EQ(setup.m_nPagesWide, c.value) << c.text;
        }
        if (c.mode != EPrintScaleMode::Fit) {
            // Each setup that is not fit must survive being written back to text and parsed again.
            CPrintSetup again;
            ParsePrintScale(PrintScaleText(setup), again);
            EXPECT_EQ(again, setup) << c.text;
        }
    }
}

TEST(PrintLayout, PageSetupIsRememberedAndADamagedValueFallsBackAlone) {
    CTempFolder dir;
    CPrintSetup setup;
    setup.m_strPaper = "Letter";
    setup.m_bLandscape = true;
    setup.m_marginsMm = {12.7, 5, 0, 20};
    setup.m_mode = EPrintScaleMode::PagesWide;
    setup.m_nPagesWide = 3;
    {
        // Two contexts on the same folder show that the setup was stored and not just kept in
        // memory.
        CAppContext context(dir.Dir());
        EXPECT_EQ(ReadPrintSetup(context.Settings()), CPrintSetup());  // nothing set: the defaults
        ASSERT_TRUE(WritePrintSetup(context.Settings(), setup));
    }
    {
        CAppContext context(dir.Dir());
        EXPECT_EQ(ReadPrintSetup(context.Settings()), setup);
        // Values edited by hand: each unreadable one takes its default, the others stay.
        CAppSettings& s = context.Settings();
        ASSERT_TRUE(s.WriteProFileValue("Print", "Paper", "A7"));
        // The 99 mm margin makes the whole margin list fall back to the default.
        ASSERT_TRUE(s.WriteProFileValue("Print", "Margins", "10,10,99,10"));
        const CPrintSetup read = ReadPrintSetup(s);
        EXPECT_EQ(read.m_strPaper, "A4");
        EXPECT_EQ(read.m_marginsMm, CPrintSetup().m_marginsMm);
        EXPECT_TRUE(read.m_bLandscape);
        EXPECT_EQ(read.m_nPagesWide, 3);
    }
}

TEST(PrintLayout, PagesWideFillsThatManySheetsAcross) {
    CPrintSetup setup;
    setup.m_mode = EPrintScaleMode::PagesWide;
    for (int n : {1, 2, 5}) {
        setup.m_nPagesWide = n;
        // The factor is picked so that the scaled 3000 width needs exactly n sheets of 1000 with a
        // 40 overlap.
        const double factor = PrintScaleFactor(setup, 3000, 400, 1000, 1400, 40);
        const CPageTiling tiling = TilePages(3000 * factor, 400 * factor, 1000, 1400, 40);
        EXPECT_EQ(tiling.m_nColumns, n) << n;
        // The width must pass what n - 1 columns cover; for n = 2 that is 2000 - 40 = 1960.
        EXPECT_GT(3000 * factor, n * 1000 - (n - 1) * 40 - 1) << n;
    }
    setup.m_mode = EPrintScaleMode::Fit;
    // Fit is limited by the width, since 400 / 3 is well under 1400.
    EXPECT_DOUBLE_EQ(PrintScaleFactor(setup, 3000, 400, 1000, 1400, 40), 1000.0 / 3000);
    EXPECT_DOUBLE_EQ(PrintScaleFactor(setup, 300, 400, 1000, 1400, 40), 1.0);  // never enlarged
}
