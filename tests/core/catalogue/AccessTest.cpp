// The access contract: count-exact results, conversions, error report, bound values, case-insensitive
// text comparison, the dialect rewrites and the registered functions of the random tips query.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "catalogue/AccessHelper.h"
#include "catalogue/AllLanguage.h"
#include "catalogue/BranchType.h"
#include "catalogue/DatabaseManager.h"

using ::testing::HasSubstr;

// The fixture builds a small catalogue. Its units table has a case-insensitive Name, a NULL Note
// and an apostrophe in one name. AllLanguage stores its two rows out of Langu_ID order, and
// BranchType holds one row.
class AccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeDatabase(m_folder.File("t.db"), R"(
            create table units (ID integer primary key, Name text collate nocase, Cap real, Count integer, Note text);
            insert into units (Name, Cap, Count, Note) values ('Duct', 2.8, 0, 'a'), ('Wall''s', 3.6, 2, null), ('duct2', 2.5, 7, 'c');
            create table AllLanguage (ID integer primary key, Langu_ID integer, English text, Chinese text);
            insert into AllLanguage (Langu_ID, English, Chinese) values (1, 'second', '第二'), (0, 'first', '第一');
            create table BranchType (ID integer primary key, English text, Chinese text, Description_CHS text, Description_ENU text);
            insert into BranchType (English, Chinese, Description_CHS, Description_ENU) values ('Y1', 'Y1c', '描述', 'described');
        )");
    }
    CTempFolder m_folder;
    // m_folder is declared first, so it exists when m_db is built from its path and is destroyed
    // after m_db. The database file itself is written later, in SetUp.
    CDatabaseManager m_db{m_folder.File("t.db"), "English"};
};

TEST_F(AccessTest, ResultKnowsItsExactCountAndConvertsColumns) {
    CRecordsetPtr rs = m_db.OpenRecordset("select * from units order by ID");
    ASSERT_TRUE(rs);
    // The count is exact before any row has been read.
    EXPECT_EQ(rs->GetRecordCount(), 3);
    rs->MoveFirst();
    EXPECT_EQ(rs->GetString("Count"), "0");  // the database's own text form of an integer
    EXPECT_EQ(rs->GetString("cap"), "2.8");  // column names are case-insensitive
    EXPECT_DOUBLE_EQ(rs->GetDouble("Cap"), 2.8);
    // 2.8 read as an integer gives 3, so the conversion rounds rather than truncates.
    EXPECT_EQ(rs->GetInt("Cap"), 3);
    rs->MoveNext();
    EXPECT_EQ(rs->GetString("Name"), "Wall's");
    EXPECT_EQ(rs->GetInt("Count"), 2);

    CRecordsetPtr none = m_db.OpenRecordset("select * from units where Count > 100");
    ASSERT_TRUE(none);
    // A query that matches nothing still returns a recordset, with count 0.
    EXPECT_EQ(none->GetRecordCount(), 0);
}

// Every case must print an Error block with Code and Description on standard output. The failing
// call yields a null recordset, 0 or an empty default rather than stopping the test.
TEST_F(AccessTest, FaultsAreReportedOnStandardOutputAndReadAsDefaults) {
    struct Case {
        const char* m_szWhat;
        std::function<void(CDatabaseManager&)> m_run;
    } cases[] = {
        {"syntax error", [](CDatabaseManager& db) { EXPECT_FALSE(db.OpenRecordset("selec Name frm units")); }},
        {"missing column", [](CDatabaseManager& db) {
             CRecordsetPtr rs = db.OpenRecordset("select Name from units");
             rs->MoveFirst();
             EXPECT_EQ(rs->GetDouble("WindVol"), 0.0);
         }},
        {"NULL cell", [](CDatabaseManager& db) {
             CRecordsetPtr rs = db.OpenRecordset("select Note from units where Name = 'Wall''s'");
             rs->MoveFirst();
             EXPECT_EQ(rs->GetString("Note"), "");
             EXPECT_EQ(rs->GetInt("Note"), 0);
         }},
        {"read past the last row", [](CDatabaseManager& db) {
             CRecordsetPtr rs = db.OpenRecordset("select Name from units where 0");
             rs->MoveFirst();
             EXPECT_EQ(rs->GetString("Name"), "");
         }},
        {"missing table in a statement", [](CDatabaseManager& db) { EXPECT_EQ(db.ExecuteSql("delete from nothing"), 0); }},
        {"second statement smuggled in", [](CDatabaseManager& db) { EXPECT_EQ(db.ExecuteSql("delete from units where 0; drop table units"), 0); }},
    };
    // Output is captured separately for each case, so every case has to print its own report.
    for (auto& c : cases) {
        testing::internal::CaptureStdout();
        c.m_run(m_db);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_THAT(out, HasSubstr("Error\n\tCode = ")) << c.m_szWhat;
        EXPECT_THAT(out, HasSubstr("\tDescription = ")) << c.m_szWhat;
    }
    // The smuggled statement did not run.
    EXPECT_EQ(m_db.OpenRecordset("select * from units")->GetRecordCount(), 3);
}

// Each call fails with a report, the language load leaves the text list empty, and no file is
// created at the path.
TEST_F(AccessTest, MissingCatalogueFileIsNeitherCreatedNorFatal) {
    std::string path = m_folder.File("absent.db");
    CDatabaseManager db(path, "English");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(db.OpenRecordset("select 1"));
    EXPECT_EQ(db.ExecuteSql("delete from units"), 0);
    CAllLanguage texts;
    db.LoadLanguageTexts(texts, "English");
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("Error\n"));
    EXPECT_EQ(texts.Count(), 0u);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(AccessTest, BoundValuesWithApostrophesAndCaseInsensitiveComparison) {
    // The bound value keeps its apostrophe without any quoting, and the nocase column matches
    // WALL'S to Wall's.
    CRecordsetPtr rs = m_db.OpenRecordset("select Count from units where Name = ?", {std::string("WALL'S")});
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->GetRecordCount(), 1);
    rs->MoveFirst();
    EXPECT_EQ(rs->GetInt("Count"), 2);
    // ExecuteSql returns 1 on success even when no row matches, so its result is not a count of
    // changed rows.
    EXPECT_EQ(m_db.ExecuteSql("update units set Count = ? where Name = ?", {42LL, std::string("o'neil")}), 1);  // no row changes
    // Under nocase, 'duct' matches 'Duct' but not 'duct2', so exactly one row gets Count 42.
    EXPECT_EQ(m_db.ExecuteSql("update units set Count = ? where Name = ?", {42LL, std::string("duct")}), 1);
    EXPECT_EQ(m_db.OpenRecordset("select * from units where Count = 42")->GetRecordCount(), 1);
}

TEST_F(AccessTest, TopClauseIsRewritten) {
    // The top N clause is removed and LIMIT N is appended at the end. The keyword is matched in
    // any case, and DISTINCT stays where it was.
    EXPECT_EQ(RewriteTopClause("select top 15 * from Tips order by ID"), "select * from Tips order by ID LIMIT 15");
    EXPECT_EQ(RewriteTopClause("SELECT DISTINCT TOP 2 Name FROM idus"), "SELECT DISTINCT Name FROM idus LIMIT 2");
    // top10 is a table name, not a clause, so the statement is left unchanged.
    EXPECT_EQ(RewriteTopClause("select Name from top10"), "select Name from top10");
    // OpenRecordset applies the rewrite itself, so the top clause limits the real query to two
    // rows.
    EXPECT_EQ(m_db.OpenRecordset("select top 2 * from units order by ID")->GetRecordCount(), 2);
    // Only the call right( is quoted; the string literal 'right(' and the right join keyword stay
    // as they are.
    EXPECT_EQ(QuoteRightFunction("select right(Name, 2), 'right(' from a right join b"), "select \"right\"(Name, 2), 'right(' from a right join b");
}

TEST_F(AccessTest, LanguageNamesAreCheckedBeforeTheyBecomeColumnNames) {
    std::vector<std::string> languages;
    // The languages come out as the text columns of AllLanguage, in table order, and CheckLanguage
    // returns the stored spelling for a name given in any case.
    m_db.ListLanguages(languages);
    EXPECT_EQ(languages, (std::vector<std::string>{"English", "Chinese"}));
    EXPECT_EQ(m_db.CheckLanguage("chinese"), "Chinese");

    CAllLanguage texts;
    texts.SetTexts({"kept"});
    testing::internal::CaptureStdout();
    // A name that is not a language column is rejected with a report before it can become part of
    // the query, and the texts loaded earlier stay in place.
    m_db.LoadLanguageTexts(texts, "English from units; --");
    m_db.LoadLanguageTexts(texts, "German");
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("Error\n"));
    EXPECT_EQ(texts.GetText(0), "kept");  // a failed load leaves the previous texts

    // Too few rows: the rows present are read, the rest stay empty (after a report).
    testing::internal::CaptureStdout();
    // Only two rows exist, so two texts are read and the remaining entries up to kCount are empty.
    m_db.LoadLanguageTexts(texts, "Chinese");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(texts.Count(), static_cast<size_t>(CAllLanguage::kCount));
    EXPECT_EQ(texts.GetText(0), "第一");  // ordered by Langu_ID
    EXPECT_EQ(texts.GetText(1), "第二");
    EXPECT_EQ(texts.GetText(2), "");
}

TEST(AccessShipped, RandomTipsQueryRunsAsWritten) {
    CDatabaseManager db(ShippedCatalogue(), "English");
    CAccessHelper helper(db);
    // The query calls right, cstr, rnd, int, timer and Now, which must be registered with the
    // database, and uses top, which is rewritten to LIMIT.
    const char* sql = "select top 15 * from Tips order by right(cstr(rnd(-int(rnd(-timer())*100+ID)))*1000*Now(),2)";
    CRecordsetPtr rs = helper.GetRecordset(sql);
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->GetRecordCount(), 15);
    std::set<int> ids;
    rs->MoveFirst();
    for (long i = 0; i < rs->GetRecordCount(); ++i, rs->MoveNext()) {
        ids.insert(rs->GetInt("ID"));
        EXPECT_FALSE(rs->GetString("Tips_English").empty());
    }
    // Fifteen distinct IDs show that no row was returned twice.
    EXPECT_EQ(ids.size(), 15u);
    EXPECT_GE(helper.GetRecordset("Select * FROM Tips")->GetRecordCount(), 15);
}

TEST(LanguageDisplay, ChineseShownByItsOwnNameUnderTheChineseLocale) {
    // Only Chinese under the CHS locale gets a different display name, and LanguageFromDisplayName
    // maps that name back while other names pass through unchanged.
    EXPECT_EQ(LanguageDisplayName("Chinese", "CHS"), "简体中文");
    EXPECT_EQ(LanguageDisplayName("Chinese", "ENU"), "Chinese");
    EXPECT_EQ(LanguageDisplayName("English", "CHS"), "English");
    EXPECT_EQ(LanguageFromDisplayName("简体中文"), "Chinese");
    EXPECT_EQ(LanguageFromDisplayName("English"), "English");
}

TEST(LanguageDisplay, WelcomeScreenPreselection) {
    struct Case {
        std::vector<std::string> m_names;
        std::string m_strCurrent;
        int m_nExpected;
    } cases[] = {
        {{"English", "简体中文"}, "english", 0},
        {{"English", "简体中文"}, "Chinese", 1},       // shown as 简体中文: found by the fallback
        {{"English", "Chinese"}, "Chin", 1},          // prefix, ignoring case
        {{"English", "Chinese", "Deutsch"}, "Français", 1},  // neither: the second entry
        {{"English"}, "Français", -1},
    };
    // Each case finds the current language a different way: by its name ignoring case, by its
    // display name, or by a prefix ignoring case. When nothing matches, the second entry is
    // chosen, and with only one entry the result is -1.
    for (const auto& c : cases) EXPECT_EQ(PreselectLanguage(c.m_names, c.m_strCurrent), c.m_nExpected) << c.m_strCurrent;
}
