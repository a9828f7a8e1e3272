// Diagrams on paper: the scale setting and the sheets a drawing at scale needs.
#include <gtest/gtest.h>

#include "ui/PrintLayout.h"

TEST(PrintLayout, ScaleSettingKeepsOnlyAWholePercentInRange) {
    const std::pair<const char*, int> cases[] = {
        {"", 0},    {"fit", 0}, {"100", 100}, {"10", 10},  {"400", 400}, {"9", 0},
        {"401", 0}, {"-50", 0}, {"50.5", 0},  {"1e2", 0},  {" 100", 0},  {"0100", 0},
    };
    for (const auto& [text, percent] : cases) EXPECT_EQ(PrintScaleFromSetting(text), percent) << '"' << text << '"';
    EXPECT_EQ(PrintScaleSetting(0), "fit");
    EXPECT_EQ(PrintScaleSetting(250), "250");
    EXPECT_EQ(PrintScaleSetting(1000), "fit");
    EXPECT_EQ(PrintScaleFromSetting(PrintScaleSetting(75)), 75);
}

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
        const CPageTiling t = TilePages(c.w, c.h, c.aw, c.ah, c.overlap);
        EXPECT_EQ(t.m_nColumns, c.columns) << c.w << " x " << c.h;
        EXPECT_EQ(t.m_nRows, c.rows) << c.w << " x " << c.h;
        // The last sheet reaches the drawing's far edge; one fewer would not.
        EXPECT_GE((t.m_nColumns - 1) * t.m_dStepX + c.aw, c.w - 1e-9);
        EXPECT_GE((t.m_nRows - 1) * t.m_dStepY + c.ah, c.h - 1e-9);
        if (t.m_nColumns > 1) {
            EXPECT_LT((t.m_nColumns - 2) * t.m_dStepX + c.aw, c.w);
        }
        EXPECT_DOUBLE_EQ(t.m_dStepX, c.aw - t.m_dOverlap);
    }
    EXPECT_DOUBLE_EQ(TilePages(500, 500, 100, 80, 60).m_dOverlap, 20);
}

TEST(PrintLayout, SheetReferencesReadLikeAMapGrid) {
    EXPECT_EQ(SheetReference(0, 0), "A1");
    EXPECT_EQ(SheetReference(1, 2), "B3");
    EXPECT_EQ(SheetReference(25, 0), "Z1");
    EXPECT_EQ(SheetReference(26, 1), "AA2");
}
