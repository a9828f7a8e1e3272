/*
 * Checks the static lookup tables of CSelectorTables by calling each function at and around its
 * row boundaries and comparing with expected outputs. Most cases come in pairs, a bound and the
 * same bound plus kEps, which shows which row owns the bound itself. Several tests pass different
 * refrigerants, heat-recovery flags or series names through one function to show where the choice
 * of table changes the answer. No fixture or catalogue is used here.
 */
#include <gtest/gtest.h>

#include <string>

#include "selection/SelectorTables.h"

using T = CSelectorTables;

// Every case fits the key being x + 1 rounded down to a multiple of 5: 3.99 gives 4.99 and key 0,
// 4 gives 5 and key 5, 23.9 gives 24.9 and key 20, and 179 gives 180.
TEST(SelectorTables, LengthKeyRoundsUpOnlyFromFour) {
    struct Case { double x; int key; };
    for (Case c : {Case{0, 0}, Case{3.99, 0}, Case{4, 5}, Case{8.9, 5}, Case{9, 10}, Case{13.9, 10}, Case{14, 15},
                   Case{23.9, 20}, Case{24.0, 25}, Case{174, 175}, Case{178.9, 175}, Case{179, 180}}) {
        EXPECT_EQ(T::GetLengthKey(c.x), c.key) << c.x;
    }
}

// Cooling falls faster than heating for the same length, e.g. 100 m gives 0.80 cooling against
// 0.965 heating. Lengths up to 8.9 give 1.0 in both modes, and past the last row (179 cooling, 180
// heating) the factor is 0.
TEST(SelectorTables, LengthFactorRows) {
    struct Case { double len; bool cooling; double factor; };
    for (Case c : {Case{4.9, true, 1.0}, Case{5, false, 1.0}, Case{5.5, true, 1.0}, Case{8.9, true, 1.0},
                   Case{9, true, 0.99}, Case{23.9, true, 0.97}, Case{24, true, 0.96}, Case{24, false, 1.0},
                   Case{29, false, 0.995}, Case{50, true, 0.91}, Case{50, false, 0.99}, Case{95, true, 0.82},
                   Case{100, true, 0.80}, Case{100, false, 0.965}, Case{150, true, 0.70}, Case{175, true, 0.65},
                   Case{175, false, 0.94}, Case{178.9, true, 0.65}, Case{179, true, 0}, Case{180, false, 0}}) {
        EXPECT_DOUBLE_EQ(T::GetLengthFactor("R410A", c.cooling, c.len), c.factor) << c.len << " " << c.cooling;
        // The same expected values are checked for R22, so these rows do not depend on the
        // refrigerant.
        EXPECT_DOUBLE_EQ(T::GetLengthFactor("R22", c.cooling, c.len), c.factor) << c.len;
    }
}

// Only the size of the height difference counts: -12 and 12 both give 0.02. Anything under 4 gives
// 0, and so does 54 and above in either direction, e.g. -60.
TEST(SelectorTables, HeightFactorUsesTheMagnitude) {
    struct Case { double h; double factor; };
    for (Case c : {Case{0, 0}, Case{3, 0}, Case{3.99, 0}, Case{4, 0.01}, Case{-12, 0.02}, Case{12, 0.02},
                   Case{49, 0.10}, Case{53.9, 0.10}, Case{54, 0}, Case{-60, 0}}) {
        EXPECT_DOUBLE_EQ(T::GetHeightFactor("R410A", c.h), c.factor) << c.h;
    }
}

TEST(SelectorTables, HumidityClassBoundsAreInclusiveAbove) {
    struct Case { double rh; double cls; };
    for (Case c : {Case{0, 1.0}, Case{0.0001, 0.5}, Case{0.5, 0.5}, Case{0.5001, 0.6}, Case{0.6, 0.6},
                   Case{0.7, 0.7}, Case{0.8, 0.8}, Case{0.9, 0.9}, Case{0.9001, 1.0}, Case{1.0, 1.0}}) {
        EXPECT_DOUBLE_EQ(T::HumidityClassOf(c.rh), c.cls) << c.rh;
    }
}

// Diameters match a row within a small window: 12.65 and 12.75 count as 12.7, 12.8 does not, and
// 19.1 counts as 19.05. The smallest sizes, 6.35 and 9.52, and 0 have no elbow length.
TEST(SelectorTables, ElbowLengthOpenIntervals) {
    struct Case { double d; double len; };
    for (Case c : {Case{12.7, 0.1}, Case{12.75, 0.1}, Case{12.65, 0.1}, Case{12.8, 0}, Case{15.9, 0.1},
                   Case{19.05, 0.15}, Case{22.2, 0.15}, Case{25.4, 0.15}, Case{28.6, 0.2}, Case{34.9, 0.25},
                   Case{41.3, 0.25}, Case{54.1, 0.3}, Case{63.5, 0.4}, Case{69.9, 0.5}, Case{6.35, 0},
                   Case{9.52, 0}, Case{0, 0}, Case{19.1, 0.15}}) {
        EXPECT_DOUBLE_EQ(T::GetElbowLength(c.d), c.len) << c.d;
    }
}

TEST(SelectorTables, JointAllowanceByKind) {
    EXPECT_DOUBLE_EQ(T::GetJointAllowance(3), 0.5);
    EXPECT_DOUBLE_EQ(T::GetJointAllowance(4), 1.0);
    EXPECT_DOUBLE_EQ(T::GetJointAllowance(5), 1.0);
    // Every other kind tried here gives no allowance.
    for (int kind : {0, 1, 2, 6, 7, 8, 9}) EXPECT_DOUBLE_EQ(T::GetJointAllowance(kind), 0) << kind;
}

namespace {
// Two-value cases leave the high-pressure size to whatever CPipeSizes gives an omitted member, and
// ExpectSizes compares all three fields anyway.
struct SizeCase {
    double v;
    CPipeSizes sizes;
};
// Takes one table function by pointer and compares each field within EXPECT_DOUBLE_EQ's few-ULP
// tolerance, tagging a failure with the table name and the input.
void ExpectSizes(CPipeSizes (*table)(double), std::initializer_list<SizeCase> cases, const char* name) {
    for (const SizeCase& c : cases) {
        CPipeSizes s = table(c.v);
        EXPECT_DOUBLE_EQ(s.m_dGas, c.sizes.m_dGas) << name << " v=" << c.v;
        EXPECT_DOUBLE_EQ(s.m_dLiquid, c.sizes.m_dLiquid) << name << " v=" << c.v;
        EXPECT_DOUBLE_EQ(s.m_dHighPressure, c.sizes.m_dHighPressure) << name << " v=" << c.v;
    }
}
// Added to a bound, it gives a value just above it, so each pair of cases shows the bound belongs
// to the lower row.
constexpr double kEps = 1e-9;
}  // namespace

// Inputs above 150 still get 69.9 and 25.4, so unlike the C tables this one has no cut-off that
// returns zeros.
TEST(SelectorTables, TableA) {
    ExpectSizes(&T::GetR410APipeSizes,
                {{8, {15.9, 9.52}}, {8 + kEps, {19.05, 12.7}}, {18, {19.05, 12.7}}, {18 + kEps, {25.4, 12.7}},
                 {22.4, {25.4, 12.7}}, {22.4 + kEps, {28.6, 12.7}}, {33.5, {28.6, 12.7}}, {33.5 + kEps, {34.9, 15.9}},
                 {50.4, {34.9, 15.9}}, {50.4 + kEps, {41.3, 19.05}}, {78.4, {41.3, 19.05}},
                 {78.4 + kEps, {41.3, 22.2}}, {100.5, {41.3, 22.2}}, {100.5 + kEps, {54.1, 22.2}},
                 {135, {54.1, 22.2}}, {135 + kEps, {63.5, 25.4}}, {150, {63.5, 25.4}}, {150 + kEps, {69.9, 25.4}}},
                "A");
}

// Gives gas, liquid and high-pressure sizes, e.g. 14.2 gives 15.9, 9.52 and 12.7, and just above
// it gives 19.1, 9.52 and 15.9.
TEST(SelectorTables, TableB) {
    ExpectSizes(&T::GetHeatRecoveryPipeSizes,
                {{5.6, {12.7, 9.52, 12.7}}, {5.6 + kEps, {15.9, 9.52, 12.7}}, {14.2, {15.9, 9.52, 12.7}},
                 {14.2 + kEps, {19.1, 9.52, 15.9}}, {22, {19.1, 9.52, 15.9}}, {22 + kEps, {22.2, 9.52, 19.1}},
                 {30, {22.2, 9.52, 19.1}}, {30 + kEps, {28.6, 12.7, 25.4}}, {50, {28.6, 12.7, 25.4}},
                 {50 + kEps, {28.6, 15.9, 28.6}}, {68, {28.6, 15.9, 28.6}}, {68 + kEps, {34.9, 19.1, 28.6}},
                 {96, {34.9, 19.1, 28.6}}, {96 + kEps, {41.3, 19.1, 34.9}}, {135, {41.3, 19.1, 34.9}},
                 {135 + kEps, {44.5, 22.2, 41.3}}, {158, {44.5, 22.2, 41.3}}, {158 + kEps, {44.5, 25.4, 41.3}}},
                "B");
}

// Past 210 the result is all zeros, so inputs above the last row get no size.
TEST(SelectorTables, TableC1) {
    ExpectSizes(&T::GetVenoPipeSizes,
                {{5.6, {12.7, 6.35}}, {5.6 + kEps, {15.9, 9.52}}, {14.2, {15.9, 9.52}}, {14.2 + kEps, {19.05, 9.52}},
                 {22, {19.05, 9.52}}, {22 + kEps, {22.2, 9.52}}, {30, {22.2, 9.52}}, {30 + kEps, {28.6, 12.7}},
                 {45, {28.6, 12.7}}, {45 + kEps, {28.6, 15.9}}, {67, {28.6, 15.9}}, {67 + kEps, {34.9, 19.05}},
                 {95, {34.9, 19.05}}, {95 + kEps, {41.3, 19.05}}, {135, {41.3, 19.05}}, {135 + kEps, {44.5, 22.2}},
                 {160, {44.5, 22.2}}, {160 + kEps, {54.1, 25.4}}, {210, {54.1, 25.4}}, {210 + kEps, {0, 0}}},
                "C1");
}

// The lower bounds differ from C1 (5 and 7 instead of 5.6 and 14.2), while the top row and the
// zero result past 210 are the same.
TEST(SelectorTables, TableC2) {
    ExpectSizes(&T::GetKtPipeSizes,
                {{5, {12.7, 6.35}}, {5 + kEps, {15.9, 9.52}}, {7, {15.9, 9.52}}, {7 + kEps, {19.05, 9.52}},
                 {18, {19.05, 9.52}}, {18 + kEps, {22.2, 9.52}}, {30, {22.2, 9.52}}, {30 + kEps, {28.6, 12.7}},
                 {45, {28.6, 12.7}}, {45 + kEps, {28.6, 15.9}}, {210, {54.1, 25.4}}, {210 + kEps, {0, 0}}},
                "C2");
}

// Two of the cases single out one table each. At 10, Kt gives 19.05/9.52, C2's row above 7, and
// Venos gives 15.9/9.52, C1's row up to 14.2. R410A with heat recovery at 18 matches table A with
// no high-pressure size, and R22 with heat recovery matches table B. An unknown series gives all
// zeros.
TEST(SelectorTables, BranchPipeTableChoice) {
    // The same capacity gives different sizes by refrigerant, heat recovery and series family.
    EXPECT_EQ(T::GetBranchPipeSizes("R410A", true, "Kt", 18), (CPipeSizes{19.05, 12.7, 0}));
    EXPECT_EQ(T::GetBranchPipeSizes("R22", true, "Kt", 6), (CPipeSizes{15.9, 9.52, 12.7}));
    EXPECT_EQ(T::GetBranchPipeSizes("R22", false, "Ktm", 6), (CPipeSizes{15.9, 9.52, 0}));
    EXPECT_EQ(T::GetBranchPipeSizes("R22", false, "Venom", 6), (CPipeSizes{15.9, 9.52, 0}));
    EXPECT_EQ(T::GetBranchPipeSizes("R22", false, "Kt", 10), (CPipeSizes{19.05, 9.52, 0}));
    EXPECT_EQ(T::GetBranchPipeSizes("R407C", false, "Venos", 10), (CPipeSizes{15.9, 9.52, 0}));
    EXPECT_EQ(T::GetBranchPipeSizes("R22", false, "Other", 10), (CPipeSizes{0, 0, 0}));
}

TEST(SelectorTables, YBranchRows) {
    struct Case { const char* refrigerant; bool hr; double v; int row; };
    for (Case c : {Case{"R410A", false, 9, 0}, Case{"R410A", false, 9 + kEps, 1}, Case{"R410A", true, 18, 1},
                   Case{"R410A", false, 18 + kEps, 2}, Case{"R410A", false, 33.5, 2}, Case{"R410A", false, 33.5 + kEps, 3},
                   Case{"R410A", false, 78.4, 3}, Case{"R410A", false, 78.4 + kEps, 4}, Case{"R410A", false, 135, 4},
                   Case{"R410A", false, 135 + kEps, 5},
                   Case{"R22", true, 5.6, 6}, Case{"R22", true, 5.6 + kEps, 7}, Case{"R22", true, 22, 7},
                   Case{"R22", true, 22 + kEps, 8}, Case{"R22", true, 30, 8}, Case{"R22", true, 30 + kEps, 9},
                   Case{"R22", true, 68, 9}, Case{"R22", true, 68 + kEps, 10}, Case{"R22", true, 96, 10},
                   Case{"R22", true, 96 + kEps, 11}, Case{"R22", true, 135, 11}, Case{"R22", true, 135 + kEps, 12},
                   Case{"R22", false, 20, 0}, Case{"R22", false, 20 + kEps, 1}, Case{"R407C", false, 30, 1},
                   Case{"R22", false, 30 + kEps, 2}, Case{"R22", false, 70, 2}, Case{"R22", false, 70 + kEps, 3},
                   Case{"R22", false, 135, 3}, Case{"R22", false, 135 + kEps, 4}}) {
        // R410A uses rows 0 to 5 whatever the heat-recovery flag, e.g. 18 gives row 1 with it set.
        // R22 with heat recovery uses rows 6 to 12, and without it rows 0 to 4, which R407C shares
        // at 30.
        EXPECT_EQ(T::GetYBranchRow(c.refrigerant, c.hr, c.v), c.row) << c.refrigerant << " " << c.hr << " " << c.v;
    }
}

TEST(SelectorTables, Header4Models) {
    // For R410A, inputs up to 15 give BR10, up to 30 give BR11, and higher ones give no model; R22
    // gets no model here.
    EXPECT_EQ(T::GetHeader4Model("R410A", 15), "BR10");
    EXPECT_EQ(T::GetHeader4Model("R410A", 15 + kEps), "BR11");
    EXPECT_EQ(T::GetHeader4Model("R410A", 30), "BR11");
    EXPECT_EQ(T::GetHeader4Model("R410A", 30 + kEps), "");
    EXPECT_EQ(T::GetHeader4Model("R22", 10), "");
}

TEST(SelectorTables, SwitchBoxByTenthsOfKilowatt) {
    struct Case { double cap; const char* model; double capTest; };
    // There are gaps between models: 2.9, 3.0, 5.5 and 14.1 get no box. At 4.2 the model is CHS36
    // but the capacity function returns 0, so the two functions need not agree.
    for (Case c : {Case{2.1, "", 0}, Case{2.2, "CHS22", 2.2}, Case{2.8, "CHS22", 2.8}, Case{2.9, "", 0},
                   Case{3.0, "", 0}, Case{3.2, "CHS36", 3.2}, Case{5.0, "CHS36", 5.0}, Case{5.5, "", 0},
                   Case{5.6, "CHS71", 5.6}, Case{8.0, "CHS71", 8.0}, Case{9.0, "CHS90", 9.0}, Case{14.0, "CHS90", 14.0},
                   Case{14.1, "", 0}, Case{22.4, "CHS224", 22.4}, Case{28.0, "CHS224", 28.0}, Case{28.1, "", 0},
                   Case{4.2, "CHS36", 0}, Case{0, "", 0}}) {
        EXPECT_EQ(T::GetSwitchBoxModel(c.cap), c.model) << c.cap;
        EXPECT_DOUBLE_EQ(T::GetSwitchBoxCapacity(c.cap), c.capTest) << c.cap;
    }
}

TEST(SelectorTables, ModuleOwnPipes) {
    struct Case { const char* refrigerant; bool hr; double x; CPipeSizes sizes; };
    // With heat recovery only certain capacities match: 33.4, between 28 and 33.5, gives all
    // zeros. Without it, R410A inputs above 55 keep the 41.3/19.05 row, while R22 inputs above 67
    // give zeros.
    for (Case c : {Case{"R22", true, 22.4, {22.2, 9.5, 19.1}}, Case{"R410A", true, 28, {22.2, 9.5, 19.1}},
                   Case{"R22", true, 33.5, {28.6, 12.7, 19.1}}, Case{"R22", true, 40, {28.6, 12.7, 22.2}},
                   Case{"R22", true, 45, {28.6, 12.7, 22.2}}, Case{"R22", true, 33.4, {0, 0, 0}},
                   Case{"R410A", false, 22, {25.4, 12.7}}, Case{"R410A", false, 22 + kEps, {28.6, 12.7}},
                   Case{"R410A", false, 35, {28.6, 12.7}}, Case{"R410A", false, 35 + kEps, {34.9, 15.9}},
                   Case{"R410A", false, 45, {34.9, 15.9}}, Case{"R410A", false, 45 + kEps, {34.9, 19.05}},
                   Case{"R410A", false, 55, {34.9, 19.05}}, Case{"R410A", false, 55 + kEps, {41.3, 19.05}},
                   Case{"R22", false, 28, {22.2, 9.52}}, Case{"R22", false, 28 + kEps, {28.6, 12.7}},
                   Case{"R22", false, 33.5, {28.6, 12.7}}, Case{"R22", false, 45, {28.6, 12.7}},
                   Case{"R22", false, 45 + kEps, {28.6, 15.9}}, Case{"R22", false, 67, {28.6, 15.9}},
                   Case{"R22", false, 67 + kEps, {0, 0}}}) {
        EXPECT_EQ(T::GetModulePipeSizes(c.refrigerant, c.hr, c.x), c.sizes) << c.refrigerant << " " << c.hr << " " << c.x;
    }
}

TEST(SelectorTables, ModuleJointPipes) {
    struct Case { const char* refrigerant; bool hr; double c; CPipeSizes sizes; };
    // Without heat recovery, R22 at 61.5 falls in the band from 45 to 67, and inputs above 135
    // take 41.3/22.2.
    for (Case c : {Case{"R22", true, 45, {28.6, 12.7, 28.6}}, Case{"R22", true, 45 + kEps, {34.9, 19.1, 34.9}},
                   Case{"R22", true, 96, {34.9, 19.1, 34.9}}, Case{"R22", true, 96 + kEps, {41.3, 22.2, 41.3}},
                   Case{"R22", true, 158, {41.3, 22.2, 41.3}}, Case{"R22", true, 158 + kEps, {54.1, 25.4, 41.3}},
                   Case{"R410A", false, 45, {34.9, 15.9}}, Case{"R410A", false, 45 + kEps, {34.9, 19.05}},
                   Case{"R410A", false, 55, {34.9, 19.05}}, Case{"R410A", false, 55 + kEps, {41.3, 19.05}},
                   Case{"R410A", false, 72, {41.3, 19.05}}, Case{"R410A", false, 72 + kEps, {41.3, 22.2}},
                   Case{"R410A", false, 95, {41.3, 22.2}}, Case{"R410A", false, 95 + kEps, {54.1, 22.2}},
                   Case{"R22", false, 28, {22.2, 9.52}}, Case{"R22", false, 28 + kEps, {28.6, 12.7}},
                   Case{"R22", false, 45, {28.6, 12.7}}, Case{"R22", false, 45 + kEps, {28.6, 15.9}},
                   Case{"R22", false, 61.5, {28.6, 15.9}}, Case{"R22", false, 67, {28.6, 15.9}},
                   Case{"R22", false, 67 + kEps, {34.9, 19.1}}, Case{"R22", false, 95, {34.9, 19.1}},
                   Case{"R22", false, 95 + kEps, {41.3, 19.1}}, Case{"R22", false, 135, {41.3, 19.1}},
                   Case{"R22", false, 135 + kEps, {41.3, 22.2}}}) {
        EXPECT_EQ(T::GetModuleJointPipeSizes(c.refrigerant, c.hr, c.c), c.sizes) << c.refrigerant << " " << c.c;
    }
    // VK51P covers 22.4 to 96 with both ends included; anything below or above gets VK52P.
    EXPECT_EQ(T::GetHeatRecoveryBranchKit(22.4), "VK51P");
    EXPECT_EQ(T::GetHeatRecoveryBranchKit(96), "VK51P");
    EXPECT_EQ(T::GetHeatRecoveryBranchKit(22.3), "VK52P");
    EXPECT_EQ(T::GetHeatRecoveryBranchKit(96.1), "VK52P");
}

TEST(SelectorTables, ChargePerMetre) {
    struct Case { const char* refrigerant; double d; bool found; double kg; };
    // Diameters match within a window: 9.55 counts as 9.52 and 19.1 as 19.05, but 9.62 does not.
    // R410A has no row for 28.6.
    for (Case c : {Case{"R22", 6.35, true, 0.03}, Case{"R410A", 6.35, true, 0.022}, Case{"R407C", 9.52, true, 0.06},
                   Case{"R410A", 9.55, true, 0.054}, Case{"R22", 12.7, true, 0.12}, Case{"R410A", 12.7, true, 0.11},
                   Case{"R22", 15.9, true, 0.2}, Case{"R410A", 15.9, true, 0.17}, Case{"R22", 19.05, true, 0.28},
                   Case{"R410A", 19.1, true, 0.25}, Case{"R22", 22.2, true, 0.4}, Case{"R410A", 22.2, true, 0.35},
                   Case{"R22", 25.4, true, 0.53}, Case{"R410A", 25.4, true, 0.45}, Case{"R22", 28.6, true, 0.75},
                   Case{"R410A", 28.6, false, 0}, Case{"R22", 0, false, 0}, Case{"R22", 9.62, false, 0}}) {
        // The output starts at -1, and the expected value on a miss is 0, so a miss must also
        // write 0 to kg.
        double kg = -1;
        EXPECT_EQ(T::LookUpChargePerMetre(c.refrigerant, c.d, kg), c.found) << c.refrigerant << " " << c.d;
        EXPECT_DOUBLE_EQ(kg, c.kg) << c.refrigerant << " " << c.d;
    }
}

TEST(SelectorTables, OutdoorClassBoundaries) {
    struct Case { double c; const char* cls; };
    // Each class includes its lower bound (20 gives "20kw", 60 gives "60kw"); zero and negative
    // capacities give no class.
    for (Case c : {Case{0, ""}, Case{-1, ""}, Case{0.1, "0kw"}, Case{19.9, "0kw"}, Case{20, "20kw"},
                   Case{59.9, "20kw"}, Case{60, "60kw"}, Case{61.5, "60kw"}}) {
        EXPECT_EQ(T::GetOutdoorClass(c.c), c.cls) << c.c;
    }
}

TEST(SelectorTables, LimitTables) {
    // Values depend on refrigerant, class and limit name together, e.g. the 60kw maximum length is
    // 175 for R410A and 150 for R22.
    EXPECT_DOUBLE_EQ(T::GetLimit("R410A", "60kw", "Max_PipeLength"), 175);
    EXPECT_DOUBLE_EQ(T::GetLimit("R22", "60kw", "Max_PipeLength"), 150);
    EXPECT_DOUBLE_EQ(T::GetLimit("R407C", "60kw", "Total_PipeLength"), 500);
    EXPECT_DOUBLE_EQ(T::GetLimit("R410A", "20kw", "Total_PipeLength"), 300);
    EXPECT_DOUBLE_EQ(T::GetLimit("R22", "20kw", "ODUUp_HeightDelta"), 50);
    EXPECT_DOUBLE_EQ(T::GetLimit("R22", "20kw", "ODUDown_HeightDelta"), 40);
    EXPECT_DOUBLE_EQ(T::GetLimit("R410A", "20kw", "IDUs_HeightDelta"), 15);
    EXPECT_DOUBLE_EQ(T::GetLimit("R410A", "0kw", "Total_PipeLength"), 150);
    EXPECT_DOUBLE_EQ(T::GetLimit("R410A", "0kw", "Max_PipeLength"), 80);
    EXPECT_DOUBLE_EQ(T::GetLimit("R410A", "0kw", "Max_PipeLengthFromFirBranch"), 25);
    EXPECT_DOUBLE_EQ(T::GetLimit("R410A", "0kw", "ODUUp_HeightDelta"), 30);
    EXPECT_DOUBLE_EQ(T::GetLimit("R410A", "0kw", "ODUDown_HeightDelta"), 25);
    EXPECT_DOUBLE_EQ(T::GetLimit("R410A", "0kw", "IDUs_HeightDelta"), 10);
    // An empty class or an unknown limit name gives 0.
    EXPECT_DOUBLE_EQ(T::GetLimit("R410A", "", "Total_PipeLength"), 0);
    EXPECT_DOUBLE_EQ(T::GetLimit("R410A", "20kw", "NoSuchLimit"), 0);
}

TEST(SelectorTables, GridLocation) {
    struct Case { EGrid grid; double value; bool on; double used; double lo; double hi; };
    // A value outside a grid is clamped to its nearest end and reported as on the grid: 50 becomes
    // 48 and 5 becomes 10 for outdoor cooling. Off-grid values get the neighbours around them,
    // which can be unevenly spaced, e.g. -17.5 lies between -18.8 and -16.7.
    for (Case c : {Case{EGrid::OduCoolOutdoor, 35, true, 35, 0, 0}, Case{EGrid::OduCoolOutdoor, 36, false, 36, 35, 37},
                   Case{EGrid::OduCoolOutdoor, 50, true, 48, 0, 0}, Case{EGrid::OduCoolOutdoor, 5, true, 10, 0, 0},
                   Case{EGrid::OduCoolOutdoor, 47.5, false, 47.5, 47, 48},
                   Case{EGrid::OduCoolIndoor, 19, true, 19, 0, 0}, Case{EGrid::OduCoolIndoor, 19.5, false, 19.5, 19, 20},
                   Case{EGrid::IduCoolOutdoor, 15, false, 15, 14, 16}, Case{EGrid::IduCoolIndoor, 24, false, 24, 23, 26},
                   Case{EGrid::HeatOutdoor, -6, false, -6, -7, -5}, Case{EGrid::HeatOutdoor, -19.9, true, -19.8, 0, 0},
                   Case{EGrid::HeatOutdoor, -16.7, true, -16.7, 0, 0}, Case{EGrid::HeatOutdoor, -17.5, false, -17.5, -18.8, -16.7},
                   Case{EGrid::HeatOutdoor, 6, false, 6, 5, 7}, Case{EGrid::HeatOutdoor, -0.5, false, -0.5, -3, 0},
                   Case{EGrid::HeatIndoor, 19, false, 19, 18, 20}, Case{EGrid::HeatIndoor, 30, true, 24, 0, 0}}) {
        CGridNeighbours n = T::LocateOnGrid(c.grid, c.value);
        EXPECT_EQ(n.m_bOnGrid, c.on) << c.value;
        EXPECT_DOUBLE_EQ(n.m_dValue, c.used) << c.value;
        // The neighbours are compared only for off-grid cases.
        if (!c.on) {
            EXPECT_DOUBLE_EQ(n.m_dLower, c.lo) << c.value;
            EXPECT_DOUBLE_EQ(n.m_dUpper, c.hi) << c.value;
        }
    }
    // A single-precision design temperature still counts as on the grid.
    EXPECT_TRUE(T::LocateOnGrid(EGrid::HeatOutdoor, static_cast<float>(-12.6)).m_bOnGrid);
}
