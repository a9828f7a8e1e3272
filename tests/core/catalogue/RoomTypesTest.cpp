// Room types: every check of the edit and list dialogs with its language text, per-language
// storage, and the rule that the table changes only after the catalogue statement succeeded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "app/AppContext.h"
#include "catalogue/DatabaseManager.h"
#include "catalogue/RoomTypes.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test starts from a fresh file holding two room types, Office and Shop, with the English
// table loaded from it and every message sent to the recorder.
class RoomTypes : public ::testing::Test {
protected:
    void SetUp() override {
        // The type name columns compare without regard to case, and the Chinese name defaults to
        // '', so a row added through the English editor keeps an empty Chinese name.
        MakeDatabase(m_folder.File("rooms.db"), R"(
            create table AllLanguage (ID integer primary key, Langu_ID integer, English text, Chinese text);
            create table Room (ID integer primary key, Type_English text collate nocase not null default '',
                               Type_Chinese text collate nocase not null default '', CoolLoad integer not null, WindLoad integer not null);
            insert into Room (Type_English, Type_Chinese, CoolLoad, WindLoad) values ('Office', '办公室', 160, 4), ('Shop', '商店', 250, 6);
        )");
        // The table is read only after the rows exist, so Find("Office") and Find("Shop") succeed
        // from the first check.
        m_table.Load(m_db, "English");
        m_context.SetMessageService(&m_messages);
    }
    // Returns the text ids shown since the last call and clears them, so each check sees only the
    // messages of its own step.
    std::vector<int> Shown() {
        std::vector<int> ids = m_messages.TextIds();
        m_messages.m_messages.clear();
        return ids;
    }
    // Counts matching rows straight from the file, bypassing the in-memory table, so the two can
    // be compared.
    long Rows(const std::string& where) { return m_db.OpenRecordset("select * from Room where " + where)->GetRecordCount(); }

    CTempFolder m_folder;
    CAppContext m_context{m_folder.File("")};
    CRecordingMessageService m_messages;
    CDatabaseManager m_db{m_folder.File("rooms.db"), "English"};
    CRoomTypeTable m_table;
    // Members are built in declaration order, and the editor holds the context, database and
    // table, so it must stay declared after them.
    CRoomTypeEditor m_editor{m_context, m_db, m_table, "English"};
};

// The cases run in order on one editor, and the rejected "Lab" cases come before the accepted one;
// otherwise they would fail as duplicates with 86. Expected texts: 88 for a name over 50
// characters, 89 for a wind load over 10000, 84 for an empty field, 87 for a cool load over 10000,
// and 86 for a duplicate.
TEST_F(RoomTypes, AddChecksInOrderAndWritesOnlyWhenValid) {
    std::string name50(50, 'n'), name51(51, 'n');
    struct Case {
        std::string m_strName, m_strCool, m_strWind;
        int m_nText;  // -1: accepted
    } cases[] = {
        {name51, "100", "1", 88},
        {"Lab", "100", "10001", 89},
        {"", "100", "1", 84},
        {"Lab", "", "1", 84},
        {"Lab", "10001", "1", 87},
        {"Office", "100", "1", 86},
        {"oFFICE", "100", "1", 86},  // the catalogue's names ignore case
        {"Lab", "10000", "10000", -1},
        {name50, "1", "0", -1},
        {"Doctor's room", "120", "2", -1},
        {std::string(50, 'x') + "é", "1", "0", 88},  // 51 characters, more bytes
    };
    for (const auto& c : cases) {
        bool closed = m_editor.Add(c.m_strName, c.m_strCool, c.m_strWind);
        EXPECT_EQ(closed, c.m_nText < 0) << c.m_strName;
        EXPECT_EQ(Shown(), c.m_nText < 0 ? std::vector<int>{} : std::vector<int>{c.m_nText}) << c.m_strName;
        // The expectation for "oFFICE" is not found: the in-memory lookup matches case exactly,
        // while the duplicate check before it ignores case.
        EXPECT_EQ(m_table.Find(c.m_strName) != nullptr, c.m_nText < 0 || c.m_strName == "Office") << c.m_strName;
    }
    EXPECT_EQ(m_table.Find("Lab")->m_nCoolLoad, 10000);
    EXPECT_EQ(Rows("Type_English = 'Lab' and CoolLoad = 10000 and WindLoad = 10000"), 1);
    EXPECT_EQ(Rows("Type_English = 'Doctor''s room'"), 1);
    // Only one row matches 'office' under the nocase column, so the rejected "oFFICE" added no
    // row.
    EXPECT_EQ(Rows("Type_English = 'office'"), 1);
    // Stored for this language only; the other language does not see it.
    EXPECT_EQ(Rows("Type_English = 'Lab' and Type_Chinese = ''"), 1);
    // Only two types are listed in Chinese, although three new rows exist, because their Chinese
    // names are empty.
    CRoomTypeTable chinese;
    chinese.Load(m_db, "Chinese");
    EXPECT_EQ(chinese.Types().size(), 2u);
}

TEST_F(RoomTypes, EditAndDelete) {
    // Edit applies the same cool-load limit as Add and writes nothing when it refuses.
    EXPECT_FALSE(m_editor.Edit("Office", "10001", "5"));
    EXPECT_THAT(Shown(), ElementsAre(87));
    EXPECT_TRUE(m_editor.Edit("Office", "180", "5"));
    EXPECT_EQ(m_table.Find("Office")->m_nCoolLoad, 180);
    EXPECT_EQ(Rows("Type_English = 'Office' and CoolLoad = 180 and WindLoad = 5"), 1);

    EXPECT_FALSE(m_editor.CanEdit(""));
    EXPECT_FALSE(m_editor.Delete(""));
    // CanEdit and Delete each report 90 for an empty selection.
    EXPECT_THAT(Shown(), ElementsAre(90, 90));  // nothing selected: no question asked

    // The queued Cancel declines the confirmation 91. The next Delete has no queued answer, and
    // the recorder's default lets it go ahead.
    m_messages.m_answers.push_back(EMsgAnswer::Cancel);
    EXPECT_FALSE(m_editor.Delete("Shop"));
    EXPECT_THAT(Shown(), ElementsAre(91));
    EXPECT_TRUE(m_table.Find("Shop"));

    EXPECT_TRUE(m_editor.Delete("Shop"));
    EXPECT_FALSE(m_table.Find("Shop"));
    EXPECT_EQ(Rows("Type_English = 'Shop'"), 0);
}

TEST_F(RoomTypes, FailedStatementLeavesTheTableAsItWas) {
    // The Room table disappears from the file while the editor still holds it in memory. Output
    // printed by the failing statements is captured so it stays out of the test log.
    MakeDatabase(m_folder.File("rooms.db"), "drop table Room;");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_editor.Add("Lab", "100", "1"));
    EXPECT_FALSE(m_editor.Edit("Office", "1", "1"));
    EXPECT_FALSE(m_editor.Delete("Office"));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(m_table.Find("Lab"));
    EXPECT_EQ(m_table.Find("Office")->m_nCoolLoad, 160);
}

// A room type that is no longer in the catalogue (removed by another program meanwhile): the
// statement reaches no row, which is reported and changes nothing, instead of counting as done.
TEST_F(RoomTypes, AChangeThatReachesNoRowFails) {
    // Shop is removed from the file only. Edit fails straight away, while Delete first asks 91 and
    // then fails.
    MakeDatabase(m_folder.File("rooms.db"), "delete from Room where Type_English = 'Shop';");
    EXPECT_FALSE(m_editor.Edit("Shop", "1", "1"));
    EXPECT_FALSE(m_editor.Delete("Shop"));
    EXPECT_THAT(Shown(), ElementsAre(CRoomTypeEditor::kWriteFailedText, 91, CRoomTypeEditor::kWriteFailedText));
    EXPECT_EQ(m_table.Find("Shop")->m_nCoolLoad, 250);
}
