// Unit record loading (column mapping, function-type normalisation, module lists, defaults) and the
// model lists built from them (filters by function type, the fresh-air series rule, the apply step).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "CatalogueFixture.h"
#include "catalogue/AccessHelper.h"
#include "catalogue/DatabaseManager.h"
#include "catalogue/DatabaseModels.h"
#include "catalogue/DeviceInfoHelper.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The fixture runs on a private copy of the shipped catalogue. Extra rows are made by copying one
// existing indoor row and one outdoor row and changing a few columns.
class CatalogueCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The added rows are copied from existing rows in the copy. Each update changes the
        // temporary row before it is inserted again, so the changes build on each other. The
        // result is an indoor unit with function type 7, a second KLT-D28W/Na-M with CoolCap 99
        // and type 2, and four outdoor units whose Components are '-', 'A', 'A,,B' and ''. The
        // last of these also has type -3.
        m_strPath = CopyShippedCatalogue(m_folder);
        // Rows the shipped catalogue does not have: odd function types, a duplicate name, apostrophes, module lists.
        MakeDatabase(m_strPath, R"(
            create temp table i as select * from idus where Name = 'KLT-D28W/Na-M';
            update i set ID = NULL, Name = 'KLT-O''Brien28', FuncType = 7;
            insert into idus select * from i;
            update i set ID = NULL, Name = 'KLT-D28W/Na-M', CoolCap = 99, FuncType = 2;
            insert into idus select * from i;
            create temp table o as select * from odus where Name = 'KLT-Venom280W/Na-M';
            update o set ID = NULL, Name = 'Mods-dash', Components = '-';
            insert into odus select * from o;
            update o set ID = NULL, Name = 'Mods-one', Components = 'A';
            insert into odus select * from o;
            update o set ID = NULL, Name = 'Mods-gap', Components = 'A,,B';
            insert into odus select * from o;
            update o set ID = NULL, Name = 'Mods-empty', Components = '', FuncType = -3;
            insert into odus select * from o;
        )");
    }
    // m_folder is declared before m_strPath, and its destructor removes the copied catalogue with
    // the folder.
    CTempFolder m_folder;
    std::string m_strPath;
};

using RecordLoading = CatalogueCopyTest;

// LoadRecord matches the name in any case and returns 1. Of the two rows with this name it takes
// the first, so CoolCap is 2.8 and not the 99 of the added row.
TEST_F(RecordLoading, IndoorRecordTakesEveryColumnOfTheFirstRow) {
    CDatabaseManager db(m_strPath, "English");
    CAccessHelper helper(db);
    CDeviceIDUInfo record;
    ASSERT_EQ(CDeviceIDUInfoHelper(helper).LoadRecord("klt-d28w/na-m", record), 1);
    EXPECT_EQ(record.m_strName, "KLT-D28W/Na-M");
    EXPECT_DOUBLE_EQ(record.m_dCoolCap, 2.8);  // the first of the two rows with this name
    EXPECT_EQ(record.m_nFuncType, 1);
    EXPECT_EQ(record.m_strSeriesName, "Duct");
    EXPECT_EQ(record.m_strRefrigerant, "R410A");
    EXPECT_EQ(record.m_strClass, "28");
    EXPECT_DOUBLE_EQ(record.m_dHeatCap, 3.1);
    EXPECT_EQ(record.m_nWindVol, 480);
    EXPECT_EQ(record.m_nStaSurPres, 50);
    EXPECT_EQ(record.m_nAdjSurPres, 100);
    EXPECT_DOUBLE_EQ(record.m_dGasPipeDia, 12.7);
    EXPECT_DOUBLE_EQ(record.m_dLiPipeDia, 6.35);
    EXPECT_DOUBLE_EQ(record.m_dDrPipeODia, 25.0);
    EXPECT_EQ(record.m_nVolt, 220);
    EXPECT_EQ(record.m_nFreq, 50);
    EXPECT_EQ(record.m_nPhases, 1);
    EXPECT_EQ(record.m_nPLineCount, 3);
    EXPECT_EQ(record.m_strDPipe_Unit, "mm");
    EXPECT_EQ(record.m_strBreaker, "10");
    EXPECT_EQ(record.m_strPDF_Name, "KLT-D28W_Na-M.pdf");

    CDeviceIDUInfo odd;
    // The apostrophe in the name does not break the lookup.
    ASSERT_EQ(CDeviceIDUInfoHelper(helper).LoadRecord("KLT-O'Brien28", odd), 1);
    EXPECT_EQ(odd.m_nFuncType, 4);  // 7 is not a known function type
}

TEST_F(RecordLoading, UnknownModelsAndFailedQueries) {
    CDatabaseManager db(m_strPath, "English");
    CAccessHelper helper(db);
    CDeviceIDUInfo indoor;
    EXPECT_EQ(CDeviceIDUInfoHelper(helper).LoadRecord("no such model", indoor), 1);  // found nothing, still 1
    // An indoor model that is not found keeps its defaults: an empty name, capacity 0, function
    // type 4, and -1 for values such as WindVol and AiHeatPower.
    EXPECT_EQ(indoor.m_strName, "");
    EXPECT_EQ(indoor.m_dCoolCap, 0.0);
    EXPECT_EQ(indoor.m_nFuncType, 4);
    EXPECT_EQ(indoor.m_nWindVol, -1);
    EXPECT_EQ(indoor.m_dAiHeatPower, -1.0);
    CDeviceODUInfo outdoor;
    // Unlike the indoor helper, the outdoor helper returns 0 for an unknown model.
    EXPECT_EQ(CDeviceODUInfoHelper(helper).LoadRecord("no such model", outdoor), 0);
    EXPECT_EQ(outdoor.m_nMaxIDUs, -1);

    CDatabaseManager missing(m_folder.File("absent.db"), "English");
    CAccessHelper brokenHelper(missing);
    testing::internal::CaptureStdout();
    // A missing database makes both helpers return 0 after printing a report, which is captured
    // and discarded.
    EXPECT_EQ(CDeviceIDUInfoHelper(brokenHelper).LoadRecord("KLT-D28W/Na-M", indoor), 0);
    EXPECT_EQ(CDeviceODUInfoHelper(brokenHelper).LoadRecord("KLT-Venom280W/Na-M", outdoor), 0);  // no crash, just "not found"
    testing::internal::GetCapturedStdout();

    // CCatalogueRecordLoader follows the two helpers, so an unknown indoor model still gives a
    // record and an unknown outdoor model does not.
    CCatalogueRecordLoader loader(helper);
    EXPECT_TRUE(loader.LoadIDU("no such model"));   // the cache keeps a default record
    EXPECT_FALSE(loader.LoadODU("no such model"));  // and no outdoor record
    ASSERT_TRUE(loader.LoadODU("KLT-Venom280W/Na-M"));
}

TEST_F(RecordLoading, OutdoorRecordWithModuleList) {
    CDatabaseManager db(m_strPath, "English");
    CAccessHelper helper(db);
    CCatalogueRecordLoader loader(helper);
    // A combination outdoor unit takes its modules from the comma-separated Components column and
    // sets m_bCombination.
    auto combo = loader.LoadODU("KLT-Venom615W/Na-M");
    ASSERT_TRUE(combo);
    EXPECT_DOUBLE_EQ(combo->m_dCoolCap, 61.5);
    EXPECT_EQ(combo->m_nCon_Boards, 2);
    EXPECT_EQ(combo->m_nMaxIDUs, 36);
    EXPECT_EQ(combo->m_strPic_Name, "odu_double.png");
    EXPECT_TRUE(combo->m_bCombination);
    EXPECT_THAT(combo->m_componentList, ElementsAre("KLT-Venom280W/Na-M", "KLT-Venom335W/Na-M"));
    EXPECT_EQ(combo->m_nFuncType, 1);
    EXPECT_GT(combo->m_dRatedCoPower, 0.0);

    struct Case {
        const char* m_szModel;
        bool m_bCombination;
        std::vector<std::string> m_modules;
    } cases[] = {
        {"Mods-dash", false, {}},
        {"Mods-empty", false, {}},
        {"Mods-one", true, {"A"}},
        {"Mods-gap", true, {"A", "", "B"}},  // an empty piece between two commas stays
    };
    // Both '-' and an empty column mean no modules. A single module name already counts as a
    // combination. Splitting keeps empty pieces, so 'A,,B' gives three entries.
    for (const auto& c : cases) {
        auto record = loader.LoadODU(c.m_szModel);
        ASSERT_TRUE(record) << c.m_szModel;
        EXPECT_EQ(record->m_bCombination, c.m_bCombination) << c.m_szModel;
        EXPECT_EQ(record->m_componentList, c.m_modules) << c.m_szModel;
    }
    // Like the indoor function type 7, the outdoor type -3 is stored as 4.
    EXPECT_EQ(loader.LoadODU("Mods-empty")->m_nFuncType, 4);
}

TEST_F(RecordLoading, MissingColumnKeepsTheDefaultAndIsReported) {
    // Dropping the column from the copy makes only this one read fail, and the record as a whole
    // still loads.
    MakeDatabase(m_strPath, "alter table idus drop column WindVol;");
    CDatabaseManager db(m_strPath, "English");
    CAccessHelper helper(db);
    CDeviceIDUInfo record;
    testing::internal::CaptureStdout();
    EXPECT_EQ(CDeviceIDUInfoHelper(helper).LoadRecord("KLT-D28W/Na-M", record), 1);
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("WindVol"));
    EXPECT_EQ(record.m_nWindVol, -1);
    EXPECT_DOUBLE_EQ(record.m_dCoolCap, 2.8);  // the other columns are still read
}

using ModelLists = CatalogueCopyTest;

namespace {
// Settings for the Venom-Veno range: R410A, climate T1, 50, function type 1, and an empty last
// field.
CModelListSettings VenomVeno() { return {"R410A", "Venom-Veno", "T1", 50, 1, ""}; }

// Looks up a built model list by a key made from series, refrigerant, frequency and function type.
// An unknown key leaves models empty.
std::vector<std::string> List(const CDatabaseModelsVer30& lists, const std::string& series, const CModelListSettings& s) {
    std::vector<std::string> models;
    lists.GetModelList(CIniFileData::ListKey(series, s.m_strRefrigerant, s.m_nFrequency, s.m_nFunctionType), models);
    return models;
}
}  // namespace

TEST_F(ModelLists, FreshAirUnitsOnlyWithTheirOwnSeries) {
    CDatabaseManager db(m_strPath, "English");
    CAccessHelper helper(db);
    CDatabaseModelsVer30 lists(helper);
    // Apply builds every list for the settings and returns the series palette. The NewWind
    // fresh-air series is expected only with the Venom-Veno series.
    std::vector<std::string> palette = lists.Apply(VenomVeno());
    EXPECT_THAT(palette, Contains("NewWind"));
    EXPECT_THAT(*lists.GetNamedList(CIniFileData::kIduSeriesKey), Contains("NewWind"));
    EXPECT_EQ(palette.front(), "OneWayCassette");  // palette order
    EXPECT_THAT(palette, Not(Contains("Compact cassette(Heat recovery series)")));

    CModelListSettings t3 = VenomVeno();
    t3.m_strSeries = "Venom-T3";
    t3.m_strClimate = "T3";
    palette = lists.Apply(t3);  // the second apply replaces everything
    EXPECT_THAT(palette, Not(Contains("NewWind")));
    EXPECT_THAT(*lists.GetNamedList(CIniFileData::kIduSeriesKey), Not(Contains("NewWind")));
    // HasModelList returns 0 for lists that the latest apply did not build, so the NewWind and
    // Venom-Veno lists are gone after the T3 apply.
    EXPECT_EQ(lists.HasModelList("NewWind", "R410A", 50, 1), 0);
    EXPECT_EQ(lists.HasModelList("Venom-Veno", "R410A", 50, 1), 0);
    EXPECT_EQ(lists.HasModelList("Venom-T3", "R410A", 50, 1), 1);
}

TEST_F(ModelLists, FunctionTypeFilters) {
    CDatabaseManager db(m_strPath, "English");
    CAccessHelper helper(db);
    CDatabaseModelsVer30 lists(helper);
    CModelListSettings s = VenomVeno();
    lists.Apply(s);
    // The duct list is found under the same refrigerant, frequency and function type as the
    // settings that were applied.
    std::vector<std::string> duct = List(lists, "Duct", s);
    // Any function type but heat recovery, and never 0; a name with two types is listed twice.
    EXPECT_THAT(duct, Contains("KLT-D56WH/Na-M"));  // 2
    EXPECT_THAT(duct, Contains("KLT-D90WX/Na-M"));  // 4
    EXPECT_THAT(duct, Not(Contains("KLT-D28C/Na-M")));   // 0
    EXPECT_THAT(duct, Not(Contains("KLT-D28WR/Na-M")));  // 3
    // Two rows of that name, each listed once per function type the name has (1 and 2).
    EXPECT_EQ(std::count(duct.begin(), duct.end(), "KLT-D28W/Na-M"), 4);
    // Returns the index of the first match, or the list size when the model is absent.
    auto at = [&](const char* model) { return std::find(duct.begin(), duct.end(), model) - duct.begin(); };
    EXPECT_LT(at("KLT-D22W/Na-M"), at("KLT-D36W/Na-M"));  // ascending cooling capacity
    EXPECT_LT(at("KLT-D112W/Na-M"), at("KLT-D140W/Na-M"));

    // With the cooling choice set to "0", KLT-D56WH (type 2) drops out of the duct list while
    // KLT-D28W stays.
    s.m_strChooseCoolingIDU = "0";
    lists.Apply(s);
    duct = List(lists, "Duct", s);
    EXPECT_THAT(duct, Not(Contains("KLT-D56WH/Na-M")));
    EXPECT_THAT(duct, Contains("KLT-D28W/Na-M"));

    // Cooling only: every outdoor model of the range has function type 0, so there is no outdoor list.
    CModelListSettings cooling{"R410A", "Venom-C", "T3", 50, 0, ""};
    lists.Apply(cooling);
    EXPECT_EQ(lists.HasModelList("Venom-C", "R410A", 50, 0), 0);

    // Heat recovery always asks for function type 3 itself.
    CModelListSettings recovery{"R410A", "Venom-HR", "T1", 50, 3, "1"};
    // The recovery palette adds the heat-recovery cassette series, and its duct list holds the
    // type 3 model instead of KLT-D28W.
    std::vector<std::string> palette = lists.Apply(recovery);
    EXPECT_THAT(palette, Contains("Compact cassette(Heat recovery series)"));
    EXPECT_THAT(List(lists, "Duct", recovery), Contains("KLT-D28WR/Na-M"));
    EXPECT_THAT(List(lists, "Duct", recovery), Not(Contains("KLT-D28W/Na-M")));
    EXPECT_FALSE(List(lists, "Venom-HR", recovery).empty());

    std::vector<std::string> untouched{"kept"};
    // An unknown key returns 0 and leaves the output vector as it was, without clearing it.
    EXPECT_EQ(lists.GetModelList("Nothing_R410A_50_3", untouched), 0);
    EXPECT_THAT(untouched, ElementsAre("kept"));
}
