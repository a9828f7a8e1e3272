// Room-type windows over a private copy of the catalogue: the list follows the table, the edit
// window's checks, names with a quote, and a catalogue that cannot be written.
#include <sqlite3.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../catalogue/CatalogueFixture.h"
#include "app/AppContext.h"
#include "catalogue/DatabaseManager.h"
#include "dialogs/RoomTypeDlgModels.h"

using ::testing::ElementsAre;

class RoomTypeDialogs : public ::testing::Test {
protected:
    // Each test works on a fresh copy of the shipped catalogue inside its own temporary folder, so
    // adds and deletes never reach the shipped file. The room-type table is loaded in English
    // before any dialog is built, and messages go to the recorder instead of a window.
    void SetUp() override {
        m_strCatalogue = CopyShippedCatalogue(m_folder);
        m_context.SetCataloguePath(m_strCatalogue);
        m_context.SetCatalogueLanguage("English");
        m_context.LoadCatalogueTexts();
        m_context.RoomTypes().Load(m_context.Database(), "English");
        m_context.SetMessageService(&m_messages);
    }
    // Returns the text ids shown since the last call and then clears them, so each check sees only
    // the messages of its own step.
    std::vector<int> Shown() {
        std::vector<int> ids = m_messages.TextIds();
        m_messages.m_messages.clear();
        return ids;
    }
    // The name goes in as a bound parameter, so quotes and other SQL text in it are matched
    // literally and need no escaping.
    long Rows(const std::string& name) {
        return m_context.Database().OpenRecordset("select * from Room where Type_English = ?", {name})->GetRecordCount();
    }
    // Reads the whole catalogue file as raw bytes, so a refused write can be shown to have left
    // the file exactly as it was.
    std::string FileBytes() {
        std::ifstream in(m_strCatalogue, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Adds through the list's Add button as typed into the edit window.
    bool Add(CRoomTypeListDlgModel& list, const std::string& name, const std::string& cool, const std::string& wind) {
        // The list is refreshed only after the edit window accepts OK, so a refused add leaves the
        // list's rows as they were.
        CRoomTypeEditDlgModel edit = list.BeginAdd();
        edit.m_strName = name;
        edit.SetCoolLoadText(cool);
        edit.SetWindLoadText(wind);
        if (!edit.OnOK()) return false;
        list.Refresh();
        return true;
    }

    CTempFolder m_folder;
    std::string m_strCatalogue;
    // Members are built in declaration order, so m_folder exists before the context is given a
    // path inside it.
    CAppContext m_context{m_folder.File("")};
    CRecordingMessageService m_messages;
};

TEST_F(RoomTypeDialogs, AddChecksAndTheListFollows) {
    CRoomTypeListDlgModel list(m_context);
    const size_t nStart = list.Rows().size();
    ASSERT_GT(nStart, 0u);
    struct Case {
        std::string m_strName, m_strCool, m_strWind;
        int m_nText;  // -1: added
    } cases[] = {
        {"Lab", "10001", "1", 87},         {"Lab", "10000", "10000", -1},     {"Lab", "1", "1", 86},
        {std::string(51, 'n'), "1", "1", 88}, {std::string(50, 'n'), "1", "1", -1}, {"Gym", "1", "10001", 89},
        {"", "1", "1", 84},
    };
    // The cases run in order against one list, so the second case's "Lab" makes the third a
    // duplicate. Cool 10001 is refused and 10000 accepted; a 51-character name is refused and 50
    // accepted; wind 10001 and an empty name are refused. Only two cases add, hence nStart + 2.
    for (const Case& c : cases) {
        EXPECT_EQ(Add(list, c.m_strName, c.m_strCool, c.m_strWind), c.m_nText < 0) << c.m_strName;
        EXPECT_EQ(Shown(), c.m_nText < 0 ? std::vector<int>{} : std::vector<int>{c.m_nText}) << c.m_strName;
    }
    EXPECT_EQ(list.Rows().size(), nStart + 2);
    ASSERT_TRUE(list.SelectName("Lab"));
    EXPECT_EQ(list.Rows()[list.Selected()].m_strCoolLoad, "10000");
    EXPECT_EQ(Rows("Lab"), 1);

    // Edit: the name is fixed, the numbers take digits only.
    std::optional<CRoomTypeEditDlgModel> edit = list.BeginEdit();
    ASSERT_TRUE(edit);
    EXPECT_FALSE(edit->IsNameEnabled());
    EXPECT_EQ(edit->Caption(), "Edit room type");
    // The letter is dropped and the digits around it are kept: "12a0" becomes "120".
    edit->SetCoolLoadText("12a0");
    EXPECT_EQ(edit->m_strCoolLoad, "120");
    ASSERT_TRUE(edit->OnOK());
    list.Refresh();
    EXPECT_EQ(list.Rows()[list.Selected()].m_strCoolLoad, "120");
    // OK writes the change to the shared room-type table as well as to the catalogue.
    EXPECT_EQ(m_context.RoomTypes().Find("Lab")->m_nCoolLoad, 120);
}

TEST_F(RoomTypeDialogs, NothingSelectedAsksNothing) {
    CRoomTypeListDlgModel list(m_context);
    // With no row selected, edit and delete each show text 90 and change nothing.
    EXPECT_FALSE(list.BeginEdit());
    EXPECT_FALSE(list.OnDelete());
    EXPECT_THAT(Shown(), ElementsAre(90, 90));
}

TEST_F(RoomTypeDialogs, NameWithAQuoteIsStoredAndDeleted) {
    CRoomTypeListDlgModel list(m_context);
    const std::string name = "Doctor's room'; drop table Room; --";
    ASSERT_TRUE(Add(list, name, "120", "3"));
    EXPECT_EQ(Rows(name), 1);
    ASSERT_TRUE(list.SelectName(name));
    ASSERT_TRUE(list.OnDelete());
    // The delete shows text 91, then removes the row from the catalogue, the table and the list,
    // leaving no selection.
    EXPECT_THAT(Shown(), ElementsAre(91));
    EXPECT_EQ(Rows(name), 0);
    EXPECT_FALSE(m_context.RoomTypes().Find(name));
    EXPECT_FALSE(list.SelectName(name));
    EXPECT_EQ(list.Selected(), -1);
}

TEST_F(RoomTypeDialogs, UnwritableCatalogueSaysSoAndChangesNothing) {
    CRoomTypeListDlgModel list(m_context);
    const std::vector<CRoomTypeListDlgModel::CRow> rowsBefore = list.Rows();
    const auto tableBefore = m_context.RoomTypes().Types();
    const std::string strName = rowsBefore.front().m_strName;
    ASSERT_EQ(Rows(strName), 1);  // opens our connection before the lock
    const std::string bytesBefore = FileBytes();

    // Another program holds the catalogue for writing.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_strCatalogue.c_str(), &other), SQLITE_OK);
    // An exclusive transaction on a second sqlite connection blocks every write from the program's
    // own connection until the rollback below.
    ASSERT_EQ(sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    // Whatever is printed while the writes are refused is captured and thrown away, keeping it out
    // of the test log.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Add(list, "Lab", "100", "1"));
    list.SelectName(strName);
    std::optional<CRoomTypeEditDlgModel> edit = list.BeginEdit();
    ASSERT_TRUE(edit);
    edit->SetCoolLoadText("999");
    EXPECT_FALSE(edit->OnOK());
    EXPECT_FALSE(list.OnDelete());
    testing::internal::GetCapturedStdout();
    sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Each refused write shows 326. The delete first shows 91, as a successful delete does, and
    // only then fails with 326.
    EXPECT_THAT(Shown(), ElementsAre(326, 326, 91, 326));
    EXPECT_EQ(m_context.RoomTypes().Types().size(), tableBefore.size());
    EXPECT_EQ(m_context.RoomTypes().Find(strName)->m_nCoolLoad, tableBefore.at(strName).m_nCoolLoad);
    EXPECT_EQ(list.Rows().size(), rowsBefore.size());
    EXPECT_EQ(FileBytes(), bytesBefore);
}
