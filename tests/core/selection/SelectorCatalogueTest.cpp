// The engine against a small catalogue made by each test: correction, recommendation, module
// connections, fresh-air charge and performance at the design conditions.
#include "SelectorFixture.h"

#include <cmath>

#include "base/Format.h"
#include "catalogue/DatabaseModels.h"
#include "catalogue/RoomTypes.h"
#include "model/AirConditionSystem.h"

namespace {
// Adds coefficient rows for the correction tests and a fresh-air unit whose presence in the
// subsystem changes query bounds and messages.
class SelectorCatalogue : public SelectorCatalogueFixture {
protected:
    // Coefficients for every humidity class: 1.0 + class for cooling at 35 °C outdoor, 2.0 + class for heating.
    void CoefficientRows() {
        for (double c : {0.5, 0.6, 0.7, 0.8, 0.9, 1.0}) {
            // std::to_string writes six decimals, so class 0.5 is stored as 0.500000 with cooling
            // coefficient 1.5 and heating coefficient 2.5; class 0.9 gives the heating coefficient
            // 2.9 used later.
            Exec("INSERT INTO CoolingCoefficient VALUES (" + std::to_string(c) + ",35,0," + std::to_string(1 + c) + ")");
            Exec("INSERT INTO HeatingCoefficient VALUES (" + std::to_string(c) + ",6," + std::to_string(2 + c) + ")");
        }
    }
    void AddFreshAirUnit() { AddIdu(m_pRoot, "F", 5, 0.5, -1, "NewWind"); }
};
}  // namespace

TEST_F(SelectorCatalogue, HumidityOfTheDesignConditions) {
    // 27 °C / 19 °C: index 39 (21.92 hPa) and 8 K depression give a little under one half.
    double rh = m_selector.GetRelativeHumidity(27, 19);
    EXPECT_LT(rh, 0.5);
    EXPECT_GT(rh, 0.45);
    EXPECT_DOUBLE_EQ(m_selector.GetHumidityClass(rh), 0.5);
    // Shown() is read after all three calls, so exactly one message, 268, comes from this
    // sequence.
    EXPECT_EQ(m_selector.GetHumidityClass(-0.1), 0);
    EXPECT_EQ(Shown(), std::vector<int>{268});
}

TEST_F(SelectorCatalogue, RequiredCapacityDividesByAllThreeCorrections) {
    CoefficientRows();
    // Cooling at 27/19 -> class 0.5 -> coefficient 1.5; 50 m -> 0.91; 10 m -> 0.02.
    EXPECT_DOUBLE_EQ(m_selector.GetConditionCoefficient(false, 35, 27, 0.5), 1.5);
    // 10 / 1.5 / (0.91 − 0.02) ≈ 7.49: the capacity is divided by the condition coefficient and by
    // the length factor less the height deduction.
    EXPECT_DOUBLE_EQ(m_selector.GetRequiredCapacity(10, 50, 10), 10 / 1.5 / (0.91 - 0.02));
    // A height of −10 gives the same result as +10, so the sign of the third argument does not
    // change the correction.
    EXPECT_DOUBLE_EQ(m_selector.GetRequiredCapacity(10, 50, -10), 10 / 1.5 / (0.91 - 0.02));

    // Heating: class of the outdoor 7/6 (0.9) at wet-bulb 6 and indoor 20; length 50 -> 0.99.
    Settings().m_bCoolingLoad = 0;
    // 10 / 2.9 / 0.99 ≈ 3.48; with height 0 nothing is taken off the length factor.
    EXPECT_DOUBLE_EQ(m_selector.GetRequiredCapacity(10, 50, 0), 10 / 2.9 / 0.99);
    EXPECT_TRUE(Shown().empty());

    // Beyond 175 m neither factor applies: L = H = 0.
    EXPECT_EQ(m_selector.GetRequiredCapacity(10, 180, 0), 0);
    // The refused correction returns 0 and shows one message, while the earlier calls showed none.
    EXPECT_EQ(Shown(), std::vector<int>{262});
}

TEST_F(SelectorCatalogue, MissingCoefficientRowRefusesTheCorrection) {
    Settings().m_fOutCoolDry = 40;  // no row for 40 °C
    // Without a matching row the result is 0, not an uncorrected capacity.
    EXPECT_EQ(m_selector.GetRequiredCapacity(10, 10, 0), 0);
    EXPECT_EQ(Shown(), std::vector<int>{262});
}

TEST_F(SelectorCatalogue, IndoorQueryWindowAndFunctionType) {
    CSqlParams params;
    // The window for 10 runs from 10 / 1.35 = 7.407407 to 10 × 2 = 20; series and refrigerant are
    // bound parameters in that order, not part of the text.
    std::string sql = m_selector.BuildRecommendQuery("Duct", false, 0, 10, params);
    EXPECT_EQ(sql, "Select Name From idus where CoolCap between 7.407407 and 20.000000 and SeriesName=? and "
                   "Freq=50 and Refrigerant=? and FuncType <> 3");
    EXPECT_EQ(params, (CSqlParams{std::string("Duct"), std::string("R410A")}));

    Settings().m_bCoolingLoad = 0;
    Settings().m_nSystemType = 0;
    m_ctx.Settings().m_strIsChooseCoolingIDU = "0";
    // Fresh-air units are sized on air volume with a narrower window, 1000 / 1.2 = 833.333333 to
    // 1000 × 1.25 = 1250, and these settings ask for function type 1.
    sql = m_selector.BuildRecommendQuery("NewWind", false, 0, 1000, params);
    EXPECT_EQ(sql, "Select Name From idus where WindVol between 833.333333 and 1250.000000 and SeriesName=? and "
                   "Freq=50 and Refrigerant=? and FuncType=1");
    sql = m_selector.BuildRecommendQuery("Duct", false, 0, 10, params);
    // Only the start is compared: under a heating load a duct unit is sized on heating capacity.
    EXPECT_EQ(sql.substr(0, 40), "Select Name From idus where HeatCap betw");

    // Heat recovery always asks for its own function type.
    m_ctx.Settings().m_strIsChooseCoolingIDU = "1";
    Settings().m_nSystemType = 3;
    sql = m_selector.BuildRecommendQuery("Duct", false, 0, 10, params);
    EXPECT_NE(sql.find("FuncType=3"), std::string::npos);

    // A fresh-air unit anywhere in the subsystem raises the lower bound to the value itself.
    AddFreshAirUnit();
    // With the fresh-air unit present the lower bound is 10 itself, while the upper bound stays at
    // 10 × 2.
    sql = m_selector.BuildRecommendQuery("Duct", false, 0, 10, params);
    EXPECT_NE(sql.find("between 10.000000 and 20.000000"), std::string::npos);

    EXPECT_TRUE(Shown().empty());
    Settings().m_nSystemType = 4;
    // System type 4 builds no query and gives no list, and each of the two calls shows message 266
    // once.
    EXPECT_EQ(m_selector.BuildRecommendQuery("Duct", false, 0, 10, params), "");
    EXPECT_EQ(m_selector.RecommendIDUs(10, "Duct"), nullptr);
    EXPECT_EQ(Shown(), (std::vector<int>{266, 266}));
}

TEST_F(SelectorCatalogue, FreshAirUnitKeepsSmallerModelsOut) {
    IduRow("D9", "Duct", 1, 9.0);
    IduRow("D11", "Duct", 1, 11.0);
    // Both models lie in the 7.4 to 20 window for 10 and come back larger first; the fresh-air
    // unit lifts the lower bound to 10 and drops D9.
    EXPECT_EQ(Names(m_selector.RecommendIDUs(10, "Duct")), (std::vector<std::string>{"D11", "D9"}));
    AddFreshAirUnit();
    EXPECT_EQ(Names(m_selector.RecommendIDUs(10, "Duct")), (std::vector<std::string>{"D11"}));
}

TEST_F(SelectorCatalogue, IndoorPickPrefersTheLargerModelOnATie) {
    struct Case { const char* series; double small; const char* pick; bool undersized; };
    // Against a target of 10: 9.0 and 11 are both 1.0 away and the larger wins; 9.6 is closer than
    // 11 and is picked unflagged; 9.4 is also closer but is picked flagged as undersized.
    for (Case c : {Case{"SA", 9.0, "SA11", false}, Case{"SB", 9.6, "SBsmall", false}, Case{"SC", 9.4, "SCsmall", true}}) {
        IduRow(std::string(c.series) + "small", c.series, 1, c.small);
        IduRow(std::string(c.series) + "11", c.series, 1, 11.0);
        bool bUndersized = false;
        std::string pick = m_selector.PickIndoorModel(c.series, m_selector.RecommendIDUs(10, c.series), 10, bUndersized);
        EXPECT_EQ(pick, c.pick) << c.series;
        EXPECT_EQ(bUndersized, c.undersized) << c.series;
    }
    bool bUndersized = false;
    EXPECT_EQ(m_selector.PickIndoorModel("Duct", nullptr, 10, bUndersized), "");
}

TEST_F(SelectorCatalogue, CoolingOnlyModelsAreNeitherListedNorPicked) {
    IduRow("Z10", "Duct", 0, 10.0);
    IduRow("Z12", "Duct", 1, 12.0);
    // Z10 is left out even though it sits exactly on the target, because of its third IduRow
    // argument; the list and the pick hold only Z12.
    CIduRecommendation r = m_selector.CommendIDU("Duct", true, 10);
    EXPECT_TRUE(r.m_bRan);
    EXPECT_EQ(r.m_models, std::vector<std::string>{"Z12"});
    EXPECT_EQ(r.m_strPick, "Z12");
    EXPECT_EQ(r.m_strNote, "");
}

TEST_F(SelectorCatalogue, IndoorDialogRecommendation) {
    IduRow("D94", "Duct", 1, 9.4);
    CIduRecommendation r = m_selector.CommendIDU("Duct", true, 10);
    EXPECT_EQ(r.m_strPick, "D94");
    // The 9.4 pick for 10 is the flagged case of the tie test, and here it carries the note T294.
    EXPECT_EQ(r.m_strNote, "T294");

    // Only the messages are checked for these calls: together they show 118 and then 119.
    r = m_selector.CommendIDU("Duct", true, 0);
    EXPECT_FALSE(r.m_bRan);
    r = m_selector.CommendIDU("Duct", false, 0);
    r = m_selector.CommendIDU("Cassette", false, 10);  // nothing in that series
    EXPECT_FALSE(r.m_bRan);
    EXPECT_EQ(Shown(), (std::vector<int>{118, 119}));
}

TEST_F(SelectorCatalogue, OutdoorQueryReturnsTheNeighboursOfTheTarget) {
    for (auto [name, cap] : {std::pair{"O14", 14.0}, {"O18", 18.0}, {"O20", 20.0}, {"O20b", 20.0}, {"O224", 22.4},
                             {"O28", 28.0}, {"O50", 50.0}}) {
        OduRow(name, "Kt", cap);
    }
    // For 20 the list holds the exact matches and the next size up, and leaves out 14, 18, 28 and
    // 50.
    EXPECT_EQ(Names(m_selector.RecommendODUs(20, "Kt", 4)), (std::vector<std::string>{"O20", "O20b", "O224"}));
    // The exact 20 is picked first; from 14 and 18, which both fall short, the nearer one below,
    // 18, is picked; from an empty list, an empty name.
    EXPECT_EQ(m_selector.PickOutdoorModel(m_selector.RecommendODUs(20, "Kt", 4), 20), "O20");
    EXPECT_EQ(m_selector.PickOutdoorModel(std::vector<std::string>{"O18", "O20", "O224"}, 20), "O20");
    EXPECT_EQ(m_selector.PickOutdoorModel(std::vector<std::string>{"O14", "O18"}, 20), "O18");
    EXPECT_EQ(m_selector.PickOutdoorModel(std::vector<std::string>{}, 20), "");

    // Chosen ratio 120 on 24 kW: target 20, window 24/1.35 .. 48.
    m_selector.PickCapacityRatio(120);
    CSqlParams params;
    std::string sql = m_selector.BuildRecommendQuery("Kt", true, 4, 24, params);
    EXPECT_NE(sql.find("CoolCap<=20.000000"), std::string::npos);
    EXPECT_NE(sql.find("CoolCap between 17.777778 and 48.000000"), std::string::npos);
    EXPECT_EQ(params.size(), 12u);
    // Asking for 24 under ratio 120 finds the same neighbours as asking for 20 at the plain ratio.
    EXPECT_EQ(Names(m_selector.RecommendODUs(24, "Kt", 4)), (std::vector<std::string>{"O20", "O20b", "O224"}));
    EXPECT_EQ(sql.back(), ' ');
    m_selector.ResetCapacityRatios();
    EXPECT_EQ(m_selector.m_nChosenRatio, 100);
}

TEST_F(SelectorCatalogue, OutdoorQueryWithFreshAir) {
    // The fourth OduRow argument marks O25 and O18 as fit for total fresh air and O224 as not; O18
    // then falls below the lower bound of 20.
    OduRow("O224", "Kt", 22.4, 0);
    OduRow("O25", "Kt", 25.0, 1);
    OduRow("O18", "Kt", 18.0, 1);
    AddFreshAirUnit();
    // Lower bound = connected capacity and only models fit for total fresh air.
    EXPECT_EQ(Names(m_selector.RecommendODUs(20, "Kt", 4)), (std::vector<std::string>{"O25"}));
}

TEST_F(SelectorCatalogue, OutdoorDialogRecommendation) {
    OduRow("O224", "Kt", 22.4);
    COduRecommendation r = m_selector.CommendODU("Kt", false, 20, 4);
    EXPECT_EQ(r.m_models, std::vector<std::string>{"O224"});
    EXPECT_EQ(r.m_strPick, "O224");

    // With the second argument true an empty result clears the selection and shows nothing; with
    // false the same search shows one message, and its list lines change once a fresh-air unit is
    // present.
    r = m_selector.CommendODU("Kt", true, 100, 4);  // nothing near 100 kW, silent
    EXPECT_TRUE(r.m_bClearSelection);
    EXPECT_TRUE(m_messages.m_messages.empty());
    r = m_selector.CommendODU("Kt", false, 100, 4);
    ASSERT_EQ(m_messages.m_messages.size(), 1u);
    EXPECT_EQ(m_messages.m_messages[0].m_strText, "T180\nT322\n(1) T179\n(2) T321");
    EXPECT_EQ(m_messages.m_messages[0].m_strCaption, "T85");
    AddFreshAirUnit();
    m_selector.CommendODU("Kt", false, 100, 4);
    EXPECT_EQ(m_messages.m_messages[1].m_strText, "T180\nT322\n(1) T295\n(2) T321");
}

TEST_F(SelectorCatalogue, HydroBoxSeriesBand) {
    OduRow("V20", "Venos", 20);
    OduRow("V40", "Venos", 40);
    Exec("INSERT INTO Venos VALUES ('V20', 50, 130)");
    struct Case { double connected; bool ok; };
    // V20 has 20 kW, so 10 and 26 are exactly 50 % and 130 % of it and both fail, while 10.1 and
    // 25.9 pass: both ends of the band are exclusive.
    for (Case c : {Case{10, false}, Case{10.1, true}, Case{25.9, true}, Case{26, false}}) {
        EXPECT_EQ(m_selector.CheckVenosRange("V20", c.connected, 4), c.ok) << c.connected;
    }
    EXPECT_FALSE(m_selector.CheckVenosRange("V40", 30, 4));  // no band

    Settings().m_strSeries = "Venos";
    // 15 kW is 75 % of V20 and inside its band; at 30 kW V20 is out at 150 % and V40 has no band
    // row, so the list is empty and message 180 is shown.
    COduRecommendation r = m_selector.CommendODU("Venos", false, 15, 4);
    EXPECT_EQ(r.m_models, std::vector<std::string>{"V20"});
    EXPECT_EQ(r.m_strPick, "V20");
    r = m_selector.CommendODU("Venos", false, 30, 4);
    EXPECT_TRUE(r.m_models.empty());
    EXPECT_EQ(Shown(), std::vector<int>{180});

    Settings().m_nSystemType = 4;
    EXPECT_FALSE(m_selector.CheckVenosRange("V20", 15, 4));
    EXPECT_EQ(Shown().back(), 266);
}

TEST_F(SelectorCatalogue, ModuleConnections) {
    OduRow("A", "Kt", 28, 0, 1, "KIT-A");
    OduRow("B", "Kt", 33.5);
    Exec("UPDATE odus SET ModulesBranchName='KIT-AB' WHERE Name='A'");
    OduRow("AB", "Kt", 61.5, 0, 1, "KIT-AB");
    Settings().m_strRefrigerant = "R22";
    // Each connection carries its module's own pipe sizes, and only the second has a joint pipe,
    // sized for the combined capacity.
    std::vector<CModuleConnection> c = m_selector.GetModuleConnections("AB", {"A", "B"});
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].m_strBranchKit, "KIT-AB");
    EXPECT_EQ(c[0].m_modulePipe, (CPipeSizes{22.2, 9.52, 0}));
    EXPECT_EQ(c[0].m_jointPipe, (CPipeSizes{}));
    EXPECT_EQ(c[1].m_modulePipe, (CPipeSizes{28.6, 12.7, 0}));
    EXPECT_EQ(c[1].m_jointPipe, (CPipeSizes{28.6, 15.9, 0}));  // for 61.5 kW

    Settings().m_nSystemType = 3;
    c = m_selector.GetModuleConnections("AB", {"A", "B"});
    // Heat recovery gives kit VK51P and a third pipe size on both module pipes and on the joint;
    // the module liquid pipe reads 9.5 here against 9.52 above.
    EXPECT_EQ(c[0].m_strBranchKit, "VK51P");
    EXPECT_EQ(c[0].m_modulePipe, (CPipeSizes{22.2, 9.5, 19.1}));
    EXPECT_EQ(c[1].m_modulePipe, (CPipeSizes{28.6, 12.7, 19.1}));
    EXPECT_EQ(c[1].m_jointPipe, (CPipeSizes{34.9, 19.1, 34.9}));
    EXPECT_TRUE(m_selector.GetModuleConnections("", {"A"}).empty());
}

TEST_F(SelectorCatalogue, FreshAirUnitsAddTheirOwnCharge) {
    IduRow("FA", "NewWind", 1, 3, 3, 500, 0.5);
    CDeviceNode* pA = Add(m_pRoot, NODE_IDU, "A", 10, 0, 12.7, 6.35);
    pA->m_strType = "NewWind";
    pA->m_pControlInfo->m_strModel = "FA";
    CDeviceNode* pB = Add(m_pRoot, NODE_IDU, "B", 10, 0, 12.7, 6.35);
    pB->m_strType = "NewWind";
    pB->m_pControlInfo->m_strModel = "FA";
    CDeviceNode* pC = Add(m_pRoot, NODE_IDU, "C", 10, 0, 12.7, 6.35);
    pC->m_strType = "NewWind";
    pC->m_pControlInfo->m_strModel = "Unknown";
    // Three 10 m pipes at 0.022 per metre give 0.66, and each of the two FA units adds its 0.5,
    // for 1.66 in all; C's unknown model adds nothing of its own, but its pipe still counts.
    EXPECT_NEAR(m_selector.GetAdditionalCharge(m_pSub), 30 * 0.022 + 0.5 + 0.5, 1e-9);
}

namespace {
// Writes grid rows straight into the performance tables, with grid temperatures stored as text in
// the decimal form shown, so look-ups have to use that same text form.
class SelectorPerformance : public SelectorCatalogue {
protected:
    void Odu(const std::string& name, int type, const char* out, const char* in, double q, double p) {
        Exec("INSERT INTO odusmodify VALUES ('" + name + "','" + std::to_string(type) + "','100','" + out + "','" + in +
             "'," + std::to_string(q) + "," + std::to_string(p) + ")");
    }
    void Idu(const std::string& name, int type, const char* out, const char* in, double tc, double sc) {
        Exec("INSERT INTO idusmodify VALUES ('" + name + "','" + std::to_string(type) + "','" + out + "','" + in +
             "'," + std::to_string(tc) + "," + std::to_string(sc) + ")");
    }
    // at() throws when the model has no entry, so a store that wrote nothing fails the test.
    const CAirConditionSystem::CCorrection& Entry(const std::string& model) {
        return m_doc.GetSystemList()->m_mapCorrection.at(model);
    }
};
}  // namespace

TEST_F(SelectorPerformance, OutdoorUnitBetweenGridPoints) {
    OduRow("O", "Kt", 20);
    Odu("O", 0, "35.00", "19.0", 20, 6);
    Odu("O", 0, "37.00", "19.0", 18, 7);
    Odu("O", 1, "-7.00", "20.0", 14, 5);
    Odu("O", 1, "-5.00", "20.0", 16, 6);
    Settings().m_fOutCoolDry = 36;
    Settings().m_fInCoolWet = 19;
    Settings().m_fOutHeatDry = -6;
    Settings().m_fInHeatDry = 20;
    m_selector.StoreOutdoorPerformance("O");
    // Cooling at 36 lies halfway between 35 (20, 6) and 37 (18, 7), giving 19 and 6.5; heating at
    // −6 lies halfway between −7 (14, 5) and −5 (16, 6), giving 15 and 5.5; the three indoor
    // fields stay 0.
    EXPECT_EQ(Entry("O"), (CAirConditionSystem::CCorrection{0, 0, 0, 19, 6.5, 15, 5.5}));

    // On the grid: one look-up per value.
    Settings().m_fOutCoolDry = 35;
    EXPECT_DOUBLE_EQ(m_selector.Interpolate(true, "Q", "O", 0, 35, 19, EGrid::OduCoolOutdoor, EGrid::OduCoolIndoor), 20);
}

TEST_F(SelectorPerformance, ClampingAndBothAxes) {
    Odu("O", 0, "48.00", "19.0", 30, 3);
    Odu("O", 1, "-19.80", "20.0", 8, 4);
    Settings().m_fOutCoolDry = 50;   // clamped to 48
    Settings().m_fInCoolWet = 19;
    Settings().m_fOutHeatDry = -19.9f;  // clamped to -19.8
    Settings().m_fInHeatDry = 20;
    m_selector.StoreOutdoorPerformance("O");
    // Values beyond the grid take the edge rows, so the entry holds those rows' figures unchanged.
    EXPECT_EQ(Entry("O"), (CAirConditionSystem::CCorrection{0, 0, 0, 30, 3, 8, 4}));

    // Between grid points on both axes: indoor first at each outdoor neighbour, then outdoor.
    Odu("B", 0, "35.00", "19.0", 10, 0);
    Odu("B", 0, "35.00", "20.0", 12, 0);
    Odu("B", 0, "37.00", "19.0", 14, 0);
    Odu("B", 0, "37.00", "20.0", 20, 0);
    // At 35 the indoor 19.5 gives (10 + 12) / 2 = 11, at 37 it gives (14 + 20) / 2 = 17, and
    // halfway between the two outdoor points it gives 14.
    EXPECT_DOUBLE_EQ(m_selector.Interpolate(true, "Q", "B", 0, 36, 19.5, EGrid::OduCoolOutdoor, EGrid::OduCoolIndoor),
                     (11 + 17) / 2.0);
    // A missing row reads as 0 and enters the interpolation.
    EXPECT_DOUBLE_EQ(m_selector.Interpolate(true, "Q", "B", 0, 38, 19, EGrid::OduCoolOutdoor, EGrid::OduCoolIndoor), 7);
}

TEST_F(SelectorPerformance, CombinationSumsItsModules) {
    OduRow("AB", "Kt", 50);
    m_loader.m_odus["AB"].SetComponents("A,B");
    Odu("A", 0, "35.00", "19.0", 20, 5);
    Odu("B", 0, "35.00", "19.0", 25, 6);
    Odu("AB", 0, "35.00", "19.0", 99, 99);
    // The combination's own row of 99 and 99 is ignored: the stored figures are A's plus B's, 20 +
    // 25 = 45 and 5 + 6 = 11.
    m_selector.StoreOutdoorPerformance("AB");
    EXPECT_DOUBLE_EQ(Entry("AB")[3], 45);
    EXPECT_DOUBLE_EQ(Entry("AB")[4], 11);
}

TEST_F(SelectorPerformance, IndoorUnitAndReplacement) {
    Idu("I", 0, "14.0", "27", 4, 3);
    Idu("I", 0, "16.0", "27", 6, 5);
    Idu("I", 1, "7.0", "20", 7, 0);
    Settings().m_fOutCoolDry = 15;  // not on the indoor grid: 14 and 16
    Settings().m_fInCoolDry = 27;
    m_doc.GetSystemList()->m_mapCorrection["I"] = {9, 9, 9, 9, 9, 9, 9};
    // Cooling at 15 lies halfway between the 14 and 16 rows, giving (4 + 6) / 2 = 5 and (3 + 5) /
    // 2 = 4; the store replaces the whole entry, so the 9s put there beforehand become zeros in
    // the outdoor fields.
    m_selector.StoreIndoorPerformance("I");
    EXPECT_EQ(Entry("I"), (CAirConditionSystem::CCorrection{5, 4, 7, 0, 0, 0, 0}));
    size_t before = m_doc.GetSystemList()->m_mapCorrection.size();
    m_selector.StoreIndoorPerformance("");
    EXPECT_EQ(m_doc.GetSystemList()->m_mapCorrection.size(), before);
}

namespace {
// ODU ─10 m─ J ─5 m─ I: 15.5 m equivalent to the unit (length factor 0.98 when cooling).
class SelectorDialogLoad : public SelectorCatalogue {
protected:
    // Places J 10 m from the outdoor unit and I 5 m beyond it, and gives Office 150 per m² for
    // cooling and 30 per m² for fresh air, as the room-load test shows.
    SelectorDialogLoad() {
        CoefficientRows();
        m_ctx.RoomTypes().Set("Office", CRoomType{150, 30});
        CDeviceNode* pJ = Add(m_pRoot, NODE_BRANCH2, "J", 10);
        m_pUnit = AddIdu(pJ, "I", 5, 3.6);
    }
    // Mode 0 takes an area and works from the Office room type, while mode 1 takes a capacity
    // directly, as the load cases below show.
    CIduLoadInput Input(int nMode, double dValue, const std::string& type = "Duct") {
        CIduLoadInput in;
        in.m_strType = type;
        in.m_nSelectMode = nMode;
        in.m_dValue = dValue;
        in.m_strRoom = "Office";
        return in;
    }
    CDeviceNode* m_pUnit = nullptr;
};
}  // namespace

TEST_F(SelectorDialogLoad, RoomLoads) {
    // 20 m² × 150 = 3000 for cooling and 10 % more, 3300, for heating; the overload without a mode
    // gives the fresh-air figure 20 × 30 = 600, and an unknown room gives 0.
    EXPECT_DOUBLE_EQ(m_selector.GetRoomLoad(true, 20, "Office"), 3000);
    EXPECT_DOUBLE_EQ(m_selector.GetRoomLoad(false, 20, "Office"), 3300);  // heating: 10 % more
    EXPECT_DOUBLE_EQ(m_selector.GetRoomLoad(20, "Office"), 600);
    EXPECT_EQ(m_selector.GetRoomLoad(true, 20, "Nowhere"), 0);
}

TEST_F(SelectorDialogLoad, CalculatedLoadInBothModes) {
    struct Case { int mode; double value; const char* type; double expected; };
    for (Case c : {Case{0, 20, "Duct", 2.04},      // 3000 W / 1.5 / 0.98, in kW with two decimals
                   Case{1, 10, "Duct", 6.80},      // 10 kW / 1.5 / 0.98
                   Case{0, 20, "NewWind", 600},    // 30 per m², no correction
                   Case{1, 850, "NewWind", 850}}) {
        double d = -1;
        EXPECT_TRUE(m_selector.CalIDUCapability(m_pUnit, Input(c.mode, c.value, c.type), true, d)) << c.mode << c.type;
        EXPECT_DOUBLE_EQ(d, c.expected) << c.mode << c.type;
    }
    EXPECT_TRUE(Shown().empty());

    // Imperial: 34.12 kBtu/h is 10 kW; the result goes back to kBtu/h.
    m_ctx.Settings().SetUnitSystem(0);
    double d = -1;
    // 34.12 / 3.412 = 10 kW goes through the same corrections to 6.8027 kW and back to kBtu/h,
    // 6.8027 × 3.412 ≈ 23.21, rounded to two decimals twice as the expected value shows.
    EXPECT_TRUE(m_selector.CalIDUCapability(m_pUnit, Input(1, 34.12), true, d));
    EXPECT_DOUBLE_EQ(d, RoundTo2(RoundTo2(10 / 1.5 / 0.98 * 3.412)));
}

TEST_F(SelectorDialogLoad, QuietRecomputationShowsNothing) {
    Settings().m_fOutCoolDry = 40;  // no coefficient row
    double d = -1;
    // With the message flag false, a failed correction still returns true with a load of 0 and
    // shows nothing; with the flag true the same call shows 262.
    EXPECT_TRUE(m_selector.CalAndSetLoad(m_pUnit, Input(0, 20), false, d));
    EXPECT_EQ(d, 0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(m_selector.CalAndSetLoad(m_pUnit, Input(0, 20), true, d));
    EXPECT_EQ(Shown(), std::vector<int>{262});
}

TEST_F(SelectorDialogLoad, FaultyPipingComputesNothing) {
    m_pUnit->m_pPipe->m_dLength = 0;
    double d = -1;
    // A zero-length pipe fails both calls and leaves the output at −1; only the call with the flag
    // true shows the single error message.
    EXPECT_FALSE(m_selector.CalIDUCapability(m_pUnit, Input(1, 10), true, d));
    EXPECT_FALSE(m_selector.CalAndSetLoad(m_pUnit, Input(0, 20), false, d));
    EXPECT_EQ(d, -1);
    ASSERT_EQ(m_messages.m_messages.size(), 1u);
    EXPECT_EQ(m_messages.m_messages[0].m_nTextId, 117);
    EXPECT_EQ(m_messages.m_messages[0].m_icon, EMsgIcon::Error);
}

TEST_F(SelectorDialogLoad, HeatRecoveryChecksTheSwitchBoxPipe) {
    Settings().m_nSystemType = 3;
    CIduLoadInput in = Input(1, 10);
    in.m_dChsLength = 12;
    double d = -1;
    // A 12 m switch-box pipe makes the check refuse with message 235 and give no result.
    EXPECT_FALSE(m_selector.CalIDUCapability(m_pUnit, in, true, d));
    EXPECT_EQ(Shown(), std::vector<int>{235});
    // 2 m more pipe: 17.5 m equivalent, still the 15 m row of the length factor.
    in.m_dChsLength = 2;
    EXPECT_TRUE(m_selector.CalIDUCapability(m_pUnit, in, true, d));
    EXPECT_DOUBLE_EQ(d, RoundTo2(10 / 1.5 / 0.98));
}

namespace {
// The catalogue the program ships: the engine's queries must match its tables and text formats.
class SelectorShippedCatalogue : public SelectorFixture {
protected:
    SelectorShippedCatalogue() {
        // The settings below set the frequency, refrigerant, climate and series the queries filter
        // on.
        m_ctx.SetCataloguePath(std::string(VELISK_PROGRAM_DIR) + "/data/Data.db");
        Settings().m_nFrequency = 50;
        Settings().m_strRefrigerant = "R410A";
        Settings().m_strClimate = "T1";
        Settings().m_strSeries = "Venom-Veno";
        Settings().m_nSystemType = 1;
    }
};
}  // namespace

TEST_F(SelectorShippedCatalogue, QueriesFindTheirRows) {
    // Both load modes must find their coefficient rows and give a positive capacity without any
    // message.
    EXPECT_GT(m_selector.GetRequiredCapacity(10, 10, 0), 0);
    Settings().m_bCoolingLoad = 0;
    EXPECT_GT(m_selector.GetRequiredCapacity(10, 10, 0), 0);
    EXPECT_TRUE(Shown().empty());

    std::vector<std::string> odus = Names(m_selector.RecommendODUs(12, "Venom-Veno", 4));
    EXPECT_NE(std::find(odus.begin(), odus.end(), "KLT-Venom120W/Na"), odus.end());
    std::vector<std::string> idus = Names(m_selector.RecommendIDUs(2.5f, "OneWayCassette"));
    EXPECT_NE(std::find(idus.begin(), idus.end(), "KLT-Q1-28W/Na-M"), idus.end());

    m_selector.StoreOutdoorPerformance("KLT-Venom120W/Na");
    const auto& entry = m_doc.GetSystemList()->m_mapCorrection.at("KLT-Venom120W/Na");
    EXPECT_GT(entry[3], 0);
    EXPECT_DOUBLE_EQ(entry[3], m_selector.GetOduValue("Q", "KLT-Venom120W/Na", 0, 35, 19));
    EXPECT_GT(entry[6], 0);
    m_selector.StoreIndoorPerformance("KLT-Q1-28W/Na-M");
    EXPECT_GT(m_doc.GetSystemList()->m_mapCorrection.at("KLT-Q1-28W/Na-M")[0], 0);
}

TEST_F(SelectorShippedCatalogue, TypeAvailabilityFollowsTheModelLists) {
    CModelListSettings lists;
    lists.m_strRefrigerant = "R410A";
    lists.m_strSeries = "Venom-Veno";
    lists.m_strClimate = "T1";
    lists.m_nFrequency = 50;
    lists.m_nFunctionType = 1;
    m_ctx.ModelLists().Apply(lists);
    // Availability is asked by type name and by index, and a name not in the lists is unavailable.
    EXPECT_TRUE(m_selector.IsTypeAvailable("OneWayCassette"));
    EXPECT_TRUE(m_selector.IsTypeAvailable(0));
    EXPECT_FALSE(m_selector.IsTypeAvailable("NoSuchType"));
    Settings().m_nFrequency = 60;  // the key carries the project's frequency
    // The lists were applied for 50 Hz, so at 60 the same type is unavailable.
    EXPECT_FALSE(m_selector.IsTypeAvailable("OneWayCassette"));
}
