// New-project wizard: typing filters, defaults in both unit systems, the series page's checks in
// order with their focus, the confirmation text and what Finish writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../catalogue/CatalogueFixture.h"
#include "app/AppContext.h"
#include "base/Format.h"
#include "dialogs/ProjWizardModel.h"
#include "model/ProjectSettings.h"

using ::testing::ElementsAre;
using W = CProjWizardModel;

// Fixture that builds the wizard over the shipped catalogue with English texts and records every
// message, so tests compare text ids rather than dialogs.
class ProjWizard : public ::testing::Test {
protected:
    // The catalogue path and language are set before LoadCatalogueTexts, so the texts are loaded
    // from that catalogue in that language.
    void SetUp() override {
        m_context.SetCataloguePath(ShippedCatalogue());
        m_context.SetCatalogueLanguage("English");
        m_context.LoadCatalogueTexts();
        m_context.SetMessageService(&m_messages);
    }
    // The unit system is set before construction, so the wizard shows its defaults in it: 1 shows
    // 27 (°C) and 0 shows 80 (°F) for the same stored indoor dry bulb.
    W Wizard(int nUnitSystem = 1) {
        m_context.Settings().SetUnitSystem(nUnitSystem);
        return W(m_context, m_defaults);
    }
    // Clears the record after reading it, so each case in a loop sees only the messages it caused.
    std::vector<int> Shown() {
        std::vector<int> ids = m_messages.TextIds();
        m_messages.m_messages.clear();
        return ids;
    }

    // Declared before m_context because m_context is initialised from m_folder.File(""), and
    // members are initialised in declaration order.
    CTempFolder m_folder;
    CAppContext m_context{m_folder.File("")};
    CRecordingMessageService m_messages;
    CProjectSettings m_defaults;
};

// Temperature fields keep a sign, digits and one point but empty a text with a letter or a plus
// ("2a", "6+" become ""). Phone and fax fields keep "+", parentheses and dashes but empty on
// letters, while Location keeps free text.
TEST_F(ProjWizard, TypingFilters) {
    W wizard = Wizard();
    struct Case {
        bool m_bTemp;
        int m_nField;
        std::string m_strTyped, m_strKept;
    } cases[] = {
        {true, W::InCoolDry, "2a", ""},   {true, W::InCoolDry, "-", "-"},  {true, W::OutHeatDry, "-1.", "-1."},
        {true, W::OutHeatWet, "6+", ""},  {false, W::CustPhone, "+", "+"}, {false, W::DesFax, "(0)12-3", "(0)12-3"},
        {false, W::CustFax, "12x", ""},   {false, W::Location, "Rue 5b", "Rue 5b"},
    };
    for (const Case& c : cases) {
        if (c.m_bTemp) {
            wizard.SetTempText(c.m_nField, c.m_strTyped);
            EXPECT_EQ(wizard.TempText(c.m_nField), c.m_strKept) << c.m_strTyped;
        } else {
            wizard.SetInfoText(c.m_nField, c.m_strTyped);
            EXPECT_EQ(wizard.m_info[c.m_nField], c.m_strKept) << c.m_strTyped;
        }
    }
}

// Whole degrees are cut, not rounded: 7 °C is 44.6 °F and shows 44, and 19 °C is 66.2 °F and shows
// 66. The humidity shows with two decimals in either unit.
TEST_F(ProjWizard, DefaultsShowAsWholeDegreesOfTheUnit) {
    for (auto [nUnits, expected] : {std::pair{1, std::vector<std::string>{"27", "19", "35", "20", "7", "6"}},
                                    std::pair{0, std::vector<std::string>{"80", "66", "95", "68", "44", "42"}}}) {
        W wizard = Wizard(nUnits);
        std::vector<std::string> shown;
        for (int i = 0; i < W::kTempCount; ++i) shown.push_back(wizard.TempText(i));
        EXPECT_EQ(shown, expected) << nUnits;
        EXPECT_EQ(wizard.InCoolRH(), StrFormat("%.2f", m_defaults.m_fInCoolRH));
    }
}

// Only the chosen season is checked: an emptied heating field passes under cooling and the
// reverse. Out of range gives 275, an empty wet bulb 254, and a wet bulb at or above the dry bulb
// 252. The metric indoor cooling dry bulb passes 34 and refuses 35, and the imperial one passes 93
// and refuses 94 (34 °C is 93.2 °F).
TEST_F(ProjWizard, SeriesNextChecksTheChosenGroupOnly) {
    struct Case {
        const char* m_pName;
        int m_nUnits;
        bool m_bCooling;
        std::vector<std::pair<int, std::string>> m_typed;
        int m_nText;   // -1: passes
        int m_nFocus;  // after a refusal
    } cases[] = {
        {"cooling 34 passes, heating never checked", 1, true, {{W::InCoolDry, "34"}, {W::OutHeatDry, ""}}, -1, -1},
        {"cooling 35", 1, true, {{W::InCoolDry, "35"}}, 275, W::InCoolDry},
        {"cooling outdoor 55", 1, true, {{W::OutCoolDry, "55"}}, 275, W::OutCoolDry},
        {"cooling empty wet bulb", 1, true, {{W::InCoolWet, ""}}, 254, W::InCoolWet},
        {"cooling 27/28 keeps focus", 1, true, {{W::InCoolWet, "28"}}, 252, -1},
        {"cooling wet at the top", 1, true, {{W::InCoolDry, "30"}, {W::InCoolWet, "34"}}, 252, W::InCoolWet},
        {"heating -15 passes", 1, false, {{W::OutHeatDry, "-15"}, {W::OutHeatWet, "-16"}}, -1, -1},
        {"heating -16", 1, false, {{W::OutHeatDry, "-16"}, {W::OutHeatWet, "-17"}}, 275, W::OutHeatDry},
        {"heating empty wet bulb", 1, false, {{W::OutHeatWet, ""}}, 254, W::OutHeatWet},
        {"heating indoor 25", 1, false, {{W::InHeatDry, "25"}}, 275, W::InHeatDry},
        {"heating 5/6 focuses the dry bulb", 1, false, {{W::OutHeatDry, "5"}}, 252, W::OutHeatDry},
        {"heating wet at the top", 1, false, {{W::OutHeatDry, "10"}, {W::OutHeatWet, "15"}}, 252, W::OutHeatWet},
        {"cooling empty heating field", 1, false, {{W::InCoolDry, ""}}, -1, -1},
        {"imperial 93 passes", 0, true, {{W::InCoolDry, "93"}}, -1, -1},
        {"imperial 94", 0, true, {{W::InCoolDry, "94"}}, 275, W::InCoolDry},
        {"imperial heating 5 passes", 0, false, {{W::OutHeatDry, "5"}, {W::OutHeatWet, "4"}}, -1, -1},
    };
    // A new wizard per case, so text typed in one case never reaches the next.
    for (const Case& c : cases) {
        W wizard = Wizard(c.m_nUnits);
        wizard.SetCoolingLoad(c.m_bCooling);
        for (const auto& [nField, strText] : c.m_typed) wizard.SetTempText(nField, strText);
        EXPECT_EQ(wizard.OnSeriesNext(), c.m_nText < 0) << c.m_pName;
        EXPECT_EQ(Shown(), c.m_nText < 0 ? std::vector<int>{} : std::vector<int>{c.m_nText}) << c.m_pName;
        // The focus is checked only after a refusal, and -1 there means the focus is left where it
        // was, as in the 27/28 case.
        if (c.m_nText >= 0) {
            EXPECT_EQ(wizard.FocusField(), c.m_nFocus) << c.m_pName;
        }
    }
}

// An imperial outdoor cooling dry bulb of 130 is above 129. The message joins the field's label
// with both bounds and uses caption 85.
TEST_F(ProjWizard, RangeMessageNamesTheFieldAndTheBounds) {
    W wizard = Wizard(0);
    wizard.SetTempText(W::OutCoolDry, "130");
    EXPECT_FALSE(wizard.OnSeriesNext());
    ASSERT_EQ(m_messages.m_messages.size(), 1u);
    EXPECT_EQ(m_messages.m_messages[0].m_strText, "Outdoor-Dry bulb: The value must lie between 50 and 129.");
    EXPECT_EQ(m_messages.m_messages[0].m_nCaptionId, 85);
}

// Metric: raising the wet bulb from 19 to 22 raises the humidity. Imperial: 44.6 °F and 42.8 °F
// are the default 7 °C and 6 °C, so the humidity equals the stored one, and the rejected "4x"
// leaves it unchanged.
TEST_F(ProjWizard, HumidityFollowsTheTemperaturesInEitherUnit) {
    W metric = Wizard(1);
    metric.SetTempText(W::InCoolWet, "22");
    EXPECT_GT(std::stod(metric.InCoolRH()), std::stod(StrFormat("%.2f", m_defaults.m_fInCoolRH)));
    W imperial = Wizard(0);
    imperial.SetTempText(W::OutHeatDry, "44.6");
    imperial.SetTempText(W::OutHeatWet, "42.8");
    EXPECT_EQ(imperial.OutHeatRH(), StrFormat("%.2f", m_defaults.m_fOutHeatRH));
    imperial.SetTempText(W::OutHeatWet, "4x");  // cleared: the humidity stays as it was
    EXPECT_EQ(imperial.OutHeatRH(), StrFormat("%.2f", m_defaults.m_fOutHeatRH));
}

// A field of the season not chosen, emptied, keeps its stored temperature; the humidity shown was
// then worked out from an empty field, and Finish stores the one of the temperatures it keeps.
TEST_F(ProjWizard, FinishStoresTheHumidityOfTheTemperaturesItKeeps) {
    // Cooling is the default design load, so the heating fields belong to the season not chosen,
    // and emptying one changes only the humidity shown.
    W wizard = Wizard(1);
    ASSERT_TRUE(wizard.IsCoolingLoad());
    const std::string strShown = wizard.OutHeatRH();
    wizard.SetTempText(W::OutHeatWet, "");
    ASSERT_NE(wizard.OutHeatRH(), strShown);
    CProjectSettings settings;
    wizard.OnFinish(settings);
    EXPECT_FLOAT_EQ(settings.m_fOutHeatWet, 6.0f);
    EXPECT_FLOAT_EQ(settings.m_fOutHeatRH, std::stof(strShown));
}

// Imperial, so the confirmation shows °F with two decimals. It lists only the outdoor dry bulb
// while the load is cooling.
TEST_F(ProjWizard, SeriesListsRangesAndFinishWritesTheSettings) {
    W wizard = Wizard(0);
    wizard.OpenSeriesPage();
    ASSERT_GE(wizard.SeriesNames().size(), 2u);
    EXPECT_EQ(wizard.SeriesIndex(), 0);
    EXPECT_EQ(wizard.RangeIndex(), 0);
    EXPECT_EQ(wizard.RangeParameters(), "50Hz,R410A,T1,Venom-Veno,Heat Pump");
    ASSERT_TRUE(wizard.SelectSeries(wizard.SeriesNames()[1]));
    EXPECT_THAT(wizard.RangeNames(), ElementsAre("Ktm-Kt heat pump R22, 50Hz"));
    wizard.OpenSeriesPage();  // coming back keeps the choice
    EXPECT_EQ(wizard.SeriesIndex(), 1);

    wizard.SetInfoText(W::ProjectName, "Tower");
    wizard.SetInfoText(W::DesPhone, "+86 20");
    wizard.SetTempText(W::InCoolDry, "80.6");
    EXPECT_EQ(wizard.ConfirmationText(),
              "Project name:Tower\r\nFrequency:50Hz\r\nRefrigerant:R22\r\nDesign load:Cooling load\r\nIndoor:\r\n"
              "Dry bulb:80.60°F\r\nWet bulb:66.00°F\r\nRelative humidity:" + wizard.InCoolRH() + "%\r\nOutdoor:\r\n"
              "Dry bulb:95.00°F\r\n");
    // Switching to heating after the text was built still makes Finish store the typed 80.6 °F as
    // 27 °C. The untouched outdoor heating wet bulb is stored from its shown 42 °F, about 5.56 °C,
    // not from the original 6 °C.
    wizard.SetCoolingLoad(false);
    CProjectSettings settings;
    wizard.OnFinish(settings);
    EXPECT_EQ(settings.m_strProjectName, "Tower");
    EXPECT_EQ(settings.m_strDesPhone, "+86 20");
    EXPECT_EQ(settings.m_bCoolingLoad, 0);
    EXPECT_FLOAT_EQ(settings.m_fInCoolDry, 27.0f);
    EXPECT_NEAR(settings.m_fOutHeatWet, (42 - 32) * 5.0 / 9.0, 1e-5);
    EXPECT_EQ(settings.m_strRefrigerant, "R22");
    EXPECT_EQ(settings.m_strSeries, "Ktm-Kt");
    EXPECT_EQ(settings.m_strPendingFirst, "Ktm-Kt");
    EXPECT_EQ(settings.m_nFrequency, 50);
    EXPECT_EQ(settings.m_nSystemType, 1);
}
