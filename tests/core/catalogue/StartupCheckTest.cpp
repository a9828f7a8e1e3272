// The start-up check of the catalogue: every way a catalogue can be unusable gives one reason that
// names the fault, without the catalogue error report; the shipped catalogue passes.
#include <filesystem>
#include <fstream>

#include "CatalogueFixture.h"
#include "catalogue/AllLanguage.h"
#include "catalogue/CatalogueCheck.h"

namespace {

struct CDamage {
    const char* m_pszName;
    const char* m_pszSql;       // run on a copy of the shipped catalogue ("" for none)
    const char* m_pszLanguage;  // the configured language
    const char* m_pszReason;    // expected reason
};

// FewerTexts deletes every id from 300 up, leaving ids 0 to 299, which is the 300 texts the reason
// names.
const CDamage kDamages[] = {
    {"NoTexts", "delete from AllLanguage", "English", "the table AllLanguage holds 0 English texts, the program reads 329"},
    {"FewerTexts", "delete from AllLanguage where Langu_ID >= 300", "Chinese", "the table AllLanguage holds 300 Chinese texts, the program reads 329"},
    {"BranchTexts", "delete from BranchType where ID > 3", "English", "the table BranchType holds 3 English texts, the program reads 13"},
    {"NoTable", "drop table Tips", "English", "the table Tips is missing"},
    {"NoColumn", "alter table odus drop column MaxIDUs", "English", "the table odus has no column MaxIDUs"},
    {"NoLanguageColumn", "alter table Tips drop column Tips_Chinese", "Chinese", "the table Tips has no column Tips_Chinese"},
    {"NoModels", "delete from odus", "English", "the table odus has no rows"},
    {"UnknownLanguage", "", "Klingon", "it has no texts in the language \"Klingon\" (languages: English, Chinese)"},
};

// Names the case in test output.
void PrintTo(const CDamage& damage, std::ostream* os) { *os << damage.m_pszName; }

class CStartupCheckTest : public ::testing::TestWithParam<CDamage> {};

}  // namespace

TEST_P(CStartupCheckTest, namesTheFault) {
    const CDamage& damage = GetParam();
    CTempFolder folder;
    const std::string path = CopyShippedCatalogue(folder);
    // A case with no SQL checks the shipped catalogue unchanged, in the given language.
    if (*damage.m_pszSql) MakeDatabase(path, damage.m_pszSql);
    testing::internal::CaptureStdout();
    const CCatalogueStartupCheck check = CheckCatalogueAtStartup(path, damage.m_pszLanguage);
    // Captured output must be empty, so the check reports only through its result.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // one message, no error reports
    EXPECT_FALSE(check.m_bOk);
    EXPECT_NE(check.m_strReason.find(damage.m_pszReason), std::string::npos) << check.m_strReason;
    // Only the unknown language case sets the unknown-language flag; every other damage leaves it
    // false.
    EXPECT_EQ(check.m_bUnknownLanguage, std::string(damage.m_pszName) == "UnknownLanguage");
}

// Each case is named after its m_pszName, which therefore has to be a valid test name.
INSTANTIATE_TEST_SUITE_P(Damages, CStartupCheckTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.m_pszName); });

// Four files that are no catalogue: a missing path, the folder itself (File("") names it), a text
// file, and a truncated copy. The reasons must match exactly, including SQLite's own wording in
// parentheses.
TEST(StartupCheck, filesThatAreNoCatalogue) {
    CTempFolder folder;
    const std::string text = folder.File("notes.db");
    std::ofstream(text) << "not a database at all, but long enough to have a header of sorts....................................";
    // Half of the shipped catalogue: its first pages (and schema) are there, the rest is cut off.
    const std::string cut = CopyShippedCatalogue(folder);
    // Halving the copy keeps its first pages and schema, so opening succeeds and reading fails.
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
    const std::pair<std::string, std::string> cases[] = {
        {folder.File("none.db"), "the file does not exist"},
        {folder.File(""), "it is not a file"},
        {text, "it cannot be read (file is not a database)"},
        {cut, "it cannot be read (database disk image is malformed)"},
    };
    for (const auto& [path, reason] : cases) {
        testing::internal::CaptureStdout();
        const CCatalogueStartupCheck check = CheckCatalogueAtStartup(path, "English");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << path;
        EXPECT_FALSE(check.m_bOk) << path;
        EXPECT_EQ(check.m_strReason, reason) << path;
    }
    EXPECT_EQ(CatalogueStartupMessage("/x/Data.db", "the file does not exist"),
              "The catalogue /x/Data.db cannot be used: the file does not exist.");
}

TEST(StartupCheck, shippedCatalogueIsUsableInEveryLanguage) {
    // The lowercase "english" passes as well, so the language name is matched without regard to
    // case. The languages are reported in catalogue order in every case.
    for (const char* language : {"English", "Chinese", "english"}) {
        const CCatalogueStartupCheck check = CheckCatalogueAtStartup(ShippedCatalogue(), language);
        EXPECT_TRUE(check.m_bOk) << language << ": " << check.m_strReason;
        EXPECT_EQ(check.m_languages, (std::vector<std::string>{"English", "Chinese"}));
    }
}
