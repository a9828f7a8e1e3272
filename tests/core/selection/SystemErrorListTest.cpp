#include <gtest/gtest.h>

#include "selection/SystemErrorList.h"

TEST(SystemErrorList, RowsShowActualAndLimitInKeyOrder) {
    std::map<std::string, std::vector<double>> violations{
        {"S1_IDU2", {150, 150.5}}, {"LengthSum", {300, 312.25}}, {"Odd", {7}}};
    auto rows = BuildSystemErrorRows("Max length", violations, true, false);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].m_strKey, "LengthSum");
    EXPECT_EQ(rows[0].m_strActual, "312.25");
    EXPECT_EQ(rows[0].m_strLimit, "Max length: 300.00");
    EXPECT_EQ(rows[1].m_strKey, "Odd");
    EXPECT_EQ(rows[1].m_strLimit, "Max length");  // a single number: no limit shown
    EXPECT_EQ(rows[2].m_strActual, "150.50");

    // Lengths turn into feet in imperial mode; counts (length flag clear) never do.
    rows = BuildSystemErrorRows("T", {{"A", {3.048, 30.48}}}, true, true);
    EXPECT_EQ(rows[0].m_strActual, "100.00");
    EXPECT_EQ(rows[0].m_strLimit, "T: 10.00");
    rows = BuildSystemErrorRows("T", {{"System1", {64, 70}}}, false, true);
    EXPECT_EQ(rows[0].m_strActual, "70.00");
}
