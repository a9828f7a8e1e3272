/*
 * Checks that cable section and breaker rating are looked up from the design current, with -1 past
 * the end of a table, and that the wire count is 5 for three-phase and 3 otherwise.
 */
#include <gtest/gtest.h>

#include "report/ElectricalFigures.h"

TEST(ElectricalFigures, SectionAndBreakerFollowTheDesignCurrent) {
    struct CCase {
        double dCurrent;
        double dSection;
        const char* breaker;
    } cases[] = {
        {0, 1.5, "10"},       {4, 1.5, "10"},         {20.0 / 3, 1.5, "20"},  // x = 10 exactly still 1.5
        {9, 4, "32"},         {20, 6, "50"},          {200, 150, "500"},
        {400.0 / 1.5, 240, "630"}, {355.5, -1, "800"}, {400, -1, "-1"},
    };
    // 355.5 A already lies beyond the section table but still has an 800 breaker, while 400 A lies
    // beyond both.
    for (const CCase& c : cases) {
        EXPECT_DOUBLE_EQ(CableSectionForCurrent(c.dCurrent), c.dSection) << c.dCurrent;
        EXPECT_EQ(BreakerTextForCurrent(c.dCurrent), c.breaker) << c.dCurrent;
    }
    EXPECT_EQ(WireCountFor(true), 5);
    EXPECT_EQ(WireCountFor(false), 3);
}
