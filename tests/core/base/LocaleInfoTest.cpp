/*
 * Tests the unit conversions and unit labels of the locale object that a context reports. The
 * fixture builds a context on a fresh temporary folder, and that context starts in metric mode.
 * Imperial() then switches the shared settings to imperial. The locale reference reads the current
 * settings on each call, so one reference serves both modes. The imperial cases pin how each
 * conversion rounds, and a round trip through area shows the loss that rounding causes. Labels
 * follow both the unit system and the language. Pipe-size text is a static lookup and needs no
 * context.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "app/AppContext.h"

namespace {
// Members are built in declaration order. The folder must exist before the context is built on it,
// and the context must exist before its locale can be bound.
struct LocaleFixture : ::testing::Test {
    CTempFolder dir;
    CAppContext context{dir.Dir()};
    // This reference is bound once. A later SetUnitSystem or language override still changes what
    // it returns, as the tests below rely on.
    const CLocaleInfo& locale = context.Locale();
    // Unit system 0 is imperial. The label test sets 1 and gets the metric "℃" back.
    void Imperial() { context.Settings().SetUnitSystem(0); }
};
}  // namespace

// A fresh context converts with the identity in every direction. EXPECT_EQ is exact, so metric
// mode does no rounding either: 1.234567 comes back unchanged, and so do zero and the negative
// value.
TEST_F(LocaleFixture, MetricModeChangesNothing) {
    for (double x : {0.0, 1.234567, 100.0, -3.5}) {
        EXPECT_EQ(locale.LengthToModel(x), x);
        EXPECT_EQ(locale.LengthToDisplay(x), x);
        EXPECT_EQ(locale.AreaToDisplay(x), x);
        EXPECT_EQ(locale.AreaToModel(x), x);
        EXPECT_EQ(locale.CapacityToDisplay(x), x);
        EXPECT_EQ(locale.CapacityToModel(x), x);
        EXPECT_EQ(locale.AirflowToDisplay(x), x);
        EXPECT_EQ(locale.AirflowToModel(x), x);
        EXPECT_EQ(locale.TempToModel(x), x);
    }
}

// The expected values show where rounding applies. Length to model is 10 × 0.3048 = 3.048. Length
// to display stays unrounded. Capacity and airflow are rounded, and the trailing comments give the
// raw products, for example 9.5536 shown as 9.55.
TEST_F(LocaleFixture, ImperialConversionsRoundWhereTheyShould) {
    Imperial();
    EXPECT_DOUBLE_EQ(locale.LengthToModel(10.0), 3.048);
    EXPECT_DOUBLE_EQ(locale.LengthToDisplay(1.0), 1.0 / 0.3048);  // not rounded
    EXPECT_DOUBLE_EQ(locale.CapacityToDisplay(2.8), 9.55);        // 9.5536
    EXPECT_DOUBLE_EQ(locale.CapacityToModel(10.0), 2.93);         // 2.931
    EXPECT_DOUBLE_EQ(locale.AirflowToDisplay(1000.0), 583.6);
    EXPECT_DOUBLE_EQ(locale.AirflowToModel(100.0), 171.35);       // 171.3502…
    // Fahrenheit to Celsius: (80.6 − 32) × 5 / 9 = 48.6 × 5 / 9 = 27. The freezing point 32 maps
    // to exactly 0.
    EXPECT_DOUBLE_EQ(locale.TempToModel(80.6), 27.0);
    EXPECT_DOUBLE_EQ(locale.TempToModel(32.0), 0.0);
}

// Area is stored rounded to two decimals, so 100 sq ft becomes 9.29 m². Shown again, it is 99.99,
// not 100. The test pins this loss of 0.01 as expected.
TEST_F(LocaleFixture, HundredSquareFeetComeBackSlightlyLess) {
    Imperial();
    const double stored = locale.AreaToModel(100.0);
    EXPECT_DOUBLE_EQ(stored, 9.29);
    const double shown = locale.AreaToDisplay(stored);
    EXPECT_DOUBLE_EQ(shown, 99.99);  // 9.29 × 10.7636 = 99.9938…
    EXPECT_LT(shown, 100.0);
}

TEST_F(LocaleFixture, LabelsFollowUnitSystemAndLanguage) {
    CUnitLabels metric = locale.GetUnitLabels();
    EXPECT_EQ(metric.m_strArea, "sq.m.");
    EXPECT_EQ(metric.m_strCapacity, "kW");
    EXPECT_EQ(metric.m_strTemperature, "°C");
    EXPECT_EQ(metric.m_strAirflow, "cu.m/h");
    Imperial();
    CUnitLabels imperial = locale.GetUnitLabels();
    EXPECT_EQ(imperial.m_strLength, "ft");
    EXPECT_EQ(imperial.m_strArea, "sq.ft.");
    EXPECT_EQ(imperial.m_strCapacity, "kBtu/h");
    EXPECT_EQ(imperial.m_strTemperature, "°F");
    EXPECT_EQ(imperial.m_strAirflow, "cfm{cu.ft/min}");
    // With Chinese chosen, the temperature label becomes a single symbol character instead of a
    // degree sign followed by a letter. This holds in both unit systems.
    context.Settings().OverrideLanguage("Chinese");
    EXPECT_EQ(locale.GetUnitLabels().m_strTemperature, "℉");
    context.Settings().SetUnitSystem(1);
    EXPECT_EQ(locale.GetUnitLabels().m_strTemperature, "℃");
}

// Metric texts come from the same table. Inch texts use fractions with a leading space. 6.349 and
// 6.0 get the same inch text as 6.35. Sizes the table doesn't match, such as 10 and 0, come back
// with two decimals in both modes, and so does 15.88 in the inch column.
TEST(PipeSizeText, TableLookupWithTheSmallLift) {
    struct Case { double mm; const char* metric; const char* inch; };
    const Case cases[] = {
        {6.35, "6.35", " 1/4"},   {6.349, "6.35", " 1/4"},  {6.0, "6", " 1/4"},       {9.52, "9.52", " 3/8"},
        {12.7, "12.7", " 1/2"},   {15.88, "15.88", "15.88"}, {19.05, "19.05", " 3/4"}, {22.2, "22.2", " 7/8"},
        {28.6, "28.6", " 1 1/8"}, {41.3, "41.3", " 1 5/8"}, {69.9, "69.9", " 2 3/4"}, {10.0, "10.00", "10.00"},
        {0.0, "0.00", "0.00"},
    };
    for (const Case& c : cases) {
        // Streaming c.mm adds the failing input to the failure message.
        EXPECT_EQ(CLocaleInfo::PipeSizeText(c.mm, true), c.metric) << c.mm;
        EXPECT_EQ(CLocaleInfo::PipeSizeText(c.mm, false), c.inch) << c.mm;
    }
}
