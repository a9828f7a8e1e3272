/*
 * Tests that FormatOleDate applies the given format, returns "Invalid DateTime" for status 1 and
 * an empty string for status 2, and that ConductorText names L1N for one phase and L1L2L3N for
 * three.
 */
#include <gtest/gtest.h>

#include "catalogue/DeviceInfo.h"
#include "model/OleDate.h"
#include "output/OutputText.h"

TEST(OutputText, DatesInTheirFormatInvalidAndNull) {
    const COleDate date = COleDate::FromParts(2026, 3, 4, 9, 5, 0);
    EXPECT_EQ(FormatOleDate(date, "%Y-%m-%d"), "2026-03-04");
    EXPECT_EQ(FormatOleDate(date, "%Y/%m/%d"), "2026/03/04");
    COleDate invalid = date;
    invalid.m_nStatus = 1;
    EXPECT_EQ(FormatOleDate(invalid, "%Y-%m-%d"), "Invalid DateTime");
    COleDate null;
    null.m_nStatus = 2;
    EXPECT_EQ(FormatOleDate(null, "%Y-%m-%d"), "");
}

TEST(OutputText, ConductorsFollowThePhaseCount) {
    CDeviceInfo record;
    record.m_nPhases = 1;
    EXPECT_EQ(ConductorText(record), "L1N");
    record.m_nPhases = 3;
    EXPECT_EQ(ConductorText(record), "L1L2L3N");
}
