// The catalogue the program ships with serves every reader: texts, wizard ranges, branch types,
// model lists for every range, and it passes the full catalogue check.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "CatalogueFixture.h"
#include "app/AppContext.h"
#include "base/Format.h"
#include "catalogue/AccessHelper.h"
#include "catalogue/AllLanguage.h"
#include "catalogue/BranchType.h"
#include "catalogue/CatalogueCheck.h"
#include "catalogue/DatabaseManager.h"
#include "catalogue/DatabaseModels.h"
#include "catalogue/RoomTypes.h"

namespace {
// Counts occurrences of a conversion without overlap; for example "%d to %d" with "%d" gives 2.
int CountFormats(const std::string& text, const std::string& conversion) {
    int n = 0;
    for (size_t pos = 0; (pos = text.find(conversion, pos)) != std::string::npos; pos += conversion.size()) ++n;
    return n;
}
}  // namespace

TEST(ShippedCatalogue, PassesTheCatalogueCheck) {
    CDatabaseManager db(ShippedCatalogue(), "English");
    std::vector<std::string> problems;
    // Problems are appended to the vector, so an empty vector means every check passed, including
    // those against the Pictures folder.
    CheckCatalogue(db, std::string(VELISK_PROGRAM_DIR) + "/Pictures", problems);
    EXPECT_THAT(problems, ::testing::IsEmpty());
}

// Both languages are loaded on one context, Chinese last, so the context is still in Chinese when
// text 74 is checked after the loop.
TEST(ShippedCatalogue, AllTextsInBothLanguagesWithTheirFormats) {
    CAppContext context(VELISK_PROGRAM_DIR);
    for (const char* language : {"English", "Chinese"}) {
        context.SetCatalogueLanguage(language);
        context.LoadCatalogueTexts();
        // The assert ends this language early, so the loop below never reads past a short table.
        ASSERT_EQ(context.Language().Count(), static_cast<size_t>(CAllLanguage::kCount)) << language;
        for (int n = 0; n < CAllLanguage::kCount; ++n) EXPECT_FALSE(context.Text(n).empty()) << language << " text " << n;
        EXPECT_THAT(context.Text(0), ::testing::HasSubstr("Velisk"));
        EXPECT_FALSE(context.Text(85).empty());
        // Texts used as formats carry exactly the arguments their callers pass.
        EXPECT_EQ(CountFormats(context.Text(275), "%d"), 2) << language;
        EXPECT_EQ(CountFormats(context.Text(276), "%s"), 1) << language;
        // Filling both %d with numbers must leave no '%' behind, which shows the text has no
        // conversion beyond the two filled.
        EXPECT_EQ(StrFormat(context.Text(275).c_str(), 20, 34).find('%'), std::string::npos);
        ASSERT_EQ(context.BranchTypes().Count(), static_cast<size_t>(CBranchType::kCount));
        for (int n = 0; n < CBranchType::kCount; ++n) EXPECT_FALSE(context.BranchTypes().GetText(n).empty());
        // Each branch type has its description for the report.
        EXPECT_FALSE(context.Database().GetBranchTypeDescription(context.BranchTypes().GetText(3), language).empty());
    }
    // Every text of the catalogue's source is read (a number beyond the count would read as "").
    std::ifstream source(std::string(VELISK_SOURCE_DIR) + "/data/catalogue/language.txt");
    // Lines of the source that start with a digit begin with the number of their text. For the
    // largest number N, N + 1 texts are expected.
    int nLast = -1;
    for (std::string line; std::getline(source, line);)
        if (!line.empty() && line[0] >= '0' && line[0] <= '9') nLast = std::max(nLast, std::stoi(line));
    EXPECT_EQ(nLast + 1, CAllLanguage::kCount);
    // A language switch replaces every text.
    EXPECT_EQ(context.Text(74), "确定");
    context.SetCatalogueLanguage("English");
    context.LoadCatalogueTexts();
    EXPECT_EQ(context.Text(74), "OK");
}

TEST(ShippedCatalogue, WizardRangesCoverEverySeriesAndSetting) {
    CDatabaseManager db(ShippedCatalogue(), "English");
    std::vector<std::string> series;
    db.GetSeriesNames(series);
    ASSERT_GE(series.size(), 3u);
    // Every comma-separated field of every range's parameter string, across all series, goes into
    // one set, so each wanted value needs to appear only once anywhere.
    std::set<std::string> tokens;
    for (const std::string& s : series) {
        std::vector<std::string> ranges;
        db.GetOutdoorNames(s, ranges);
        EXPECT_FALSE(ranges.empty()) << s;
        for (const std::string& range : ranges) {
            std::string parameter;
            db.GetOutdoorParameter(range, s, parameter);
            ASSERT_FALSE(parameter.empty()) << range;
            std::stringstream in(parameter);
            for (std::string token; std::getline(in, token, ',');) tokens.insert(token);
        }
    }
    for (const char* wanted : {"50Hz", "60Hz", "R410A", "R22", "R407C", "T1", "T3", "Venom-Veno", "Venos", "Ktm-Kt", "Veno", "Heat Pump",
                               "Heat Recovery", "Cooling Only"})
        EXPECT_TRUE(tokens.count(wanted)) << wanted;

    // The Chinese manager reads the Chinese names.
    CDatabaseManager chinese(ShippedCatalogue(), "Chinese");
    std::vector<std::string> chineseSeries;
    chinese.GetSeriesNames(chineseSeries);
    // The same file read in Chinese gives as many series, under other names.
    ASSERT_EQ(chineseSeries.size(), series.size());
    EXPECT_NE(chineseSeries[0], series[0]);
}

TEST(ShippedCatalogue, EveryHeatPumpRangeOffersOutdoorAndIndoorModels) {
    CDatabaseManager db(ShippedCatalogue(), "English");
    CAccessHelper helper(db);
    // Each Outdoor parameter holds five comma-separated fields. The first is parsed as the
    // frequency, and the fifth picks the function type: Heat Pump is 1, Heat Recovery is 3, and
    // anything else is 0.
    CRecordsetPtr ranges = helper.GetRecordset("select Parameter from Outdoor");
    ASSERT_TRUE(ranges);
    ranges->MoveFirst();
    for (long i = 0; i < ranges->GetRecordCount(); ++i, ranges->MoveNext()) {
        std::vector<std::string> t;
        std::stringstream in(ranges->GetString("Parameter"));
        for (std::string token; std::getline(in, token, ',');) t.push_back(token);
        ASSERT_EQ(t.size(), 5u);
        CModelListSettings settings{t[1], t[3], t[2], ParseInt(t[0]), t[4] == "Heat Pump" ? 1 : t[4] == "Heat Recovery" ? 3 : 0, ""};
        CDatabaseModelsVer30 lists(helper);
        std::vector<std::string> palette = lists.Apply(settings);
        EXPECT_GE(palette.size(), 3u) << ranges->GetString("Parameter");
        std::vector<std::string> outdoor;
        // The list key is built from the fourth and second fields, the frequency and the function
        // type.
        int found = lists.GetModelList(CIniFileData::ListKey(t[3], t[1], settings.m_nFrequency, settings.m_nFunctionType), outdoor);
        // Cooling-only outdoor models have function type 0, which the lists never offer.
        EXPECT_EQ(found, settings.m_nFunctionType == 0 ? 0 : 1) << ranges->GetString("Parameter");
    }
}

TEST(ShippedCatalogue, RoomTypesInBothLanguages) {
    CDatabaseManager db(ShippedCatalogue(), "English");
    for (const char* language : {"English", "Chinese"}) {
        CRoomTypeTable rooms;
        rooms.Load(db, language);
        EXPECT_GE(rooms.Types().size(), 12u) << language;
        for (const auto& [name, type] : rooms.Types()) EXPECT_GT(type.m_nCoolLoad, 0) << name;
    }
}

TEST(ShippedCatalogue, PerformanceFollowsThePhysics) {
    CDatabaseManager db(ShippedCatalogue(), "English");
    // Looks up one distinct value for one outdoor model at capacity 100. Temperatures are
    // formatted as the stored text, so 35 becomes '35.00' and 19 becomes '19.0'. The model name is
    // passed as a bound parameter.
    auto q = [&](const char* column, const char* type, double out, double in) {
        CRecordsetPtr rs = db.OpenRecordset(StrFormat("Select DISTINCT %s FROM odusmodify where OutName=? and Type='%s' and Capacity='100' and "
                                                      "OutTemp='%.2f' and InTemp ='%.1f'", column, type, out, in),
                                            {std::string("KLT-Venom280W/Na-M")});
        EXPECT_EQ(rs->GetRecordCount(), 1);
        rs->MoveFirst();
        return rs->GetDouble(column);
    };
    EXPECT_DOUBLE_EQ(q("Q", "0", 35, 19), 28.0);  // rated point
    // With Type '0', capacity falls and power rises as the outdoor temperature rises. With Type
    // '1', capacity rises with it, even across one degree near -19.
    EXPECT_GT(q("Q", "0", 25, 19), q("Q", "0", 43, 19));
    EXPECT_LT(q("P", "0", 25, 19), q("P", "0", 43, 19));
    EXPECT_LT(q("Q", "1", -7, 20), q("Q", "1", 7, 20));
    EXPECT_LT(q("Q", "1", -19.8, 20), q("Q", "1", -18.8, 20));
}
