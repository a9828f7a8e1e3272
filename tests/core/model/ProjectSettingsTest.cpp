/*
 * Tests the psychrometric helpers and the project settings that use them. GetRelativeHumidity is
 * checked against a saturation-pressure table entry minus a depression term, divided by
 * SaturationPressure at the dry bulb in kelvin. The checks cover rounding and clamping at the
 * table ends and the final clamp to 0..1. Separate tests cover the fixture defaults, the parsing
 * of comma-separated range parameters into frequency, refrigerant, climate, series and system
 * type, and the OLE date conversion.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ModelFixture.h"
#include "base/Psychrometrics.h"

TEST(RelativeHumidity, TwentySevenOverNineteenIsJustUnderHalf) {
    // Table index 39 (21.92 hPa) minus the psychrometer depression of 8 K.
    const double e = 2192.0 - 8.0 * 0.000666875 * 101325.0;
    const double rh = GetRelativeHumidity(27.0, 19.0);
    // 300.15 K is the 27 °C dry bulb; the 1e-12 tolerance means the formula has to match term by
    // term.
    EXPECT_NEAR(rh, e / SaturationPressure(300.15), 1e-12);
    EXPECT_LT(rh, 0.5);
    EXPECT_GT(rh, 0.45);
}

TEST(RelativeHumidity, WetBulbIsRoundedInsideTheTableAndClampedOutside) {
    // 19.6 uses index 40 and 20 in the depression.
    EXPECT_NEAR(GetRelativeHumidity(27.0, 19.6), (2331.0 - 7.0 * 0.000666875 * 101325.0) / SaturationPressure(300.15), 1e-12);
    // 60 uses the last entry with the unrounded wet bulb; the saturation pressure at 65 °C is 25 kPa.
    EXPECT_NEAR(GetRelativeHumidity(65.0, 60.0), (12304.0 - 5.0 * 0.000666875 * 101325.0) / SaturationPressure(338.15), 1e-12);
    // Below the table: first entry and the unrounded wet bulb (over ice).
    EXPECT_NEAR(GetRelativeHumidity(-21.0, -21.4), (102.0 - 0.4 * 0.000666875 * 101325.0) / SaturationPressure(252.15), 1e-12);
    // Rounding just past either end of the table stays on the table.
    EXPECT_GE(GetRelativeHumidity(51.0, 50.6), 0.0);
    EXPECT_GE(GetRelativeHumidity(-20.0, -20.6), 0.0);
}

TEST(RelativeHumidity, ClampedToZeroAndOne) {
    EXPECT_EQ(GetRelativeHumidity(40.0, 5.0), 0.0);   // large depression gives a negative pressure
    EXPECT_EQ(GetRelativeHumidity(10.0, 30.0), 1.0);  // wet above dry
    // A NaN dry bulb ends at the lower clamp instead of passing NaN through.
    EXPECT_EQ(GetRelativeHumidity(NAN, 19.0), 0.0);
}

TEST(RelativeHumidity, SaturationPressureMatchesKnownValues) {
    EXPECT_NEAR(SaturationPressure(273.15 + 20.0), 2339.0, 1.0);
    EXPECT_NEAR(SaturationPressure(273.15 - 10.0), 259.9, 0.5);  // over ice
    EXPECT_NEAR(SaturationPressure(273.15 + 100.0), 101418.0, 50.0);
    EXPECT_EQ(SaturationPressure(273.15 + 250.0), 1.0);  // outside both ranges
    EXPECT_EQ(SaturationPressure(273.15 - 150.0), 1.0);
}

TEST_F(ModelTest, ProjectWithoutWizardKeepsDefaults) {
    // Without running the wizard every setting keeps its default; the two humidity getters are
    // derived from the default temperatures as percentages.
    const CProjectSettings& s = Settings();
    EXPECT_EQ(s.GetProjectName(), "default");
    EXPECT_EQ(s.GetSystemType(), 0);
    EXPECT_FALSE(s.IsHeatRecovery());
    EXPECT_EQ(s.GetClimate(), "T1");
    EXPECT_TRUE(s.IsCoolingLoad());
    EXPECT_EQ(s.m_strPendingFirst, "");
    EXPECT_FLOAT_EQ(s.GetInCoolDry(), 27.0f);
    EXPECT_FLOAT_EQ(s.GetInCoolWet(), 19.0f);
    EXPECT_FLOAT_EQ(s.GetOutCoolDry(), 35.0f);
    EXPECT_FLOAT_EQ(s.GetInHeatDry(), 20.0f);
    EXPECT_FLOAT_EQ(s.GetOutHeatDry(), 7.0f);
    EXPECT_FLOAT_EQ(s.GetOutHeatWet(), 6.0f);
    EXPECT_FLOAT_EQ(s.GetInCoolRH(), static_cast<float>(GetRelativeHumidity(27, 19) * 100));
    EXPECT_FLOAT_EQ(s.GetOutHeatRH(), static_cast<float>(GetRelativeHumidity(7, 6) * 100));
    int y, mo, d, h, mi, sec;
    // The design date is stamped when the project is created, so only a lower bound on the year
    // can be checked.
    ASSERT_TRUE(s.m_dtDesign.GetParts(y, mo, d, h, mi, sec));
    EXPECT_GE(y, 2024);
}

TEST(ProjectSettings, RangeParametersFillTheRangeMembers) {
    // Each case pairs a range string with the values it should leave: Heat Pump gives type 1,
    // Cooling Only 0 and Heat Recovery 3, while the lower-case text is not recognised and leaves
    // 4.
    struct Case { const char* text; int freq; const char* refrigerant; const char* climate; const char* series; int type; };
    const Case cases[] = {
        {"50Hz,R410A,T3,Kt,Heat Pump", 50, "R410A", "T3", "Kt", 1},
        {"60Hz,R22,T1,Venos,Cooling Only", 60, "R22", "T1", "Venos", 0},
        {"50Hz,R410A,T1,Hr,Heat Recovery", 50, "R410A", "T1", "Hr", 3},
        {"50Hz,R410A,T1,Kt,heat pump", 50, "R410A", "T1", "Kt", 4},  // exact texts only
    };
    for (const Case& c : cases) {
        CProjectSettings s;
        s.ApplyRangeParameters(c.text);
        EXPECT_EQ(s.GetFrequency(), c.freq) << c.text;
        EXPECT_EQ(s.GetRefrigerant(), c.refrigerant);
        EXPECT_EQ(s.GetClimate(), c.climate);
        EXPECT_EQ(s.GetSeries(), c.series);
        // Applying range parameters also stores the series in m_strPendingFirst, which is consumed
        // when the first subsystem is created.
        EXPECT_EQ(s.m_strPendingFirst, c.series);
        EXPECT_EQ(s.GetSystemType(), c.type) << c.text;
    }
}

TEST(ProjectSettings, MissingTokensKeepPreviousValues) {
    CProjectSettings s;
    s.ApplyRangeParameters("50Hz,R410A,T3,Kt,Heat Recovery");
    // A shorter list updates only the leading tokens; climate, series and type keep the values
    // from the first call.
    s.ApplyRangeParameters("60Hz,R22");
    EXPECT_EQ(s.GetFrequency(), 60);
    EXPECT_EQ(s.GetRefrigerant(), "R22");
    EXPECT_EQ(s.GetClimate(), "T3");
    EXPECT_EQ(s.GetSeries(), "Kt");
    EXPECT_TRUE(s.IsHeatRecovery());
    // An empty string changes nothing.
    s.ApplyRangeParameters("");
    EXPECT_EQ(s.GetFrequency(), 60);
}

TEST(OleDate, CalendarRoundTrip) {
    COleDate d = COleDate::FromParts(2026, 12, 12, 18, 30, 15);
    int y, mo, day, h, mi, s;
    ASSERT_TRUE(d.GetParts(y, mo, day, h, mi, s));
    EXPECT_EQ(std::vector<int>({y, mo, day, h, mi, s}), std::vector<int>({2026, 12, 12, 18, 30, 15}));
    // Day zero of the scale is 1899-12-30 and the fraction is the time of day, so noon two days
    // later gives 2.5.
    EXPECT_DOUBLE_EQ(COleDate::FromParts(1899, 12, 30).m_dDate, 0.0);
    EXPECT_DOUBLE_EQ(COleDate::FromParts(1900, 1, 1, 12).m_dDate, 2.5);
    // When the first member is 1, GetParts refuses to split the value and returns false.
    COleDate bad{1, 0.0};
    EXPECT_FALSE(bad.GetParts(y, mo, day, h, mi, s));
}
