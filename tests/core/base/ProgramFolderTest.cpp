// Where a run's files live: the program folder when it can be written, the user's folders when it
// is installed or forced read-only; per-user settings start from the shipped defaults; a catalogue
// edit goes to the user's copy and leaves the shipped catalogue as installed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "TempFolder.h"
#include "app/AppContext.h"
#include "base/ProgramFolder.h"
#include "catalogue/DatabaseManager.h"
#include "catalogue/RoomTypes.h"

namespace fs = std::filesystem;

namespace {
// Sets (or with nullopt removes) an environment variable for one scope.
class CEnvSetting {
public:
    // The previous value is saved before the change. Passing nullopt removes the variable instead
    // of setting it to an empty string.
    CEnvSetting(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    // This restores the saved value, or removes the variable if it had none. Objects are destroyed
    // in reverse order, so settings nested in a scope unwind back to the outer values.
    ~CEnvSetting() {
        if (m_old) setenv(m_name, m_old->c_str(), 1);
        else unsetenv(m_name);
    }

private:
    // Only the pointer is kept. The name must outlive this object, which holds for the string
    // literals passed here.
    const char* m_name;
    // This is empty when the variable was unset before construction.
    std::optional<std::string> m_old;
};

// A program folder with shipped settings, and the user's folders, all under one temporary folder.
struct CPerUserSetup {
    // The root is declared first because every path below is built from it. The XDG variables
    // point into the root, so no test reaches the real home folders.
    CTempFolder root;
    std::string program = root.File("usr/share/velisk/");
    CEnvSetting config{"XDG_CONFIG_HOME", root.File("home/config")};
    CEnvSetting data{"XDG_DATA_HOME", root.File("home/data")};
    // The override is unset, so the program folder's location alone decides per-user mode. The
    // test at 151 shows that usr/share/velisk counts as installed.
    CEnvSetting force{"VELISK_READONLY_PROGRAM_DIR", std::nullopt};
    CPerUserSetup() {
        fs::create_directories(program + "config");
        // These are the shipped defaults, with CRLF line endings. The language and IDU_WIDTH
        // values are checked later, after they have been copied to the user folder.
        root.Write("usr/share/velisk/config/App.dll", "[General]\r\nbSI=0\r\nlanguage=Chinese\r\n");
        root.Write("usr/share/velisk/config/pro.dll", "[info]\r\nIDU_WIDTH=20\r\n");
    }
};

// This builds a minimal catalogue: the two tables the room-type code reads, and one 'Office' row.
// ASSERT in a void helper returns only from the helper, so the calling test carries on after a
// failure.
void MakeCatalogue(const std::string& path) {
    // sqlite3_open creates the file but not its folders.
    fs::create_directories(fs::path(path).parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    int rc = sqlite3_exec(db, R"(
        create table AllLanguage (ID integer primary key, Langu_ID integer, English text);
        create table Room (ID integer primary key, Type_English text collate nocase not null default '',
                           CoolLoad integer not null, WindLoad integer not null);
        insert into Room (Type_English, CoolLoad, WindLoad) values ('Office', 160, 4);)",
                          nullptr, nullptr, nullptr);
    // The handle is closed before the result is asserted. A failing ASSERT returns at once and
    // would otherwise leave the handle open.
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK);
}
}  // namespace

// Per-user mode is on when the override is "1", or when the folder is under usr/share/velisk. That
// holds with a trailing slash and through "..". Setting "0" turns it off even there, and a name
// that merely starts the same ("veliskx") does not count. The shipped catalogue always stays under
// the program folder.
TEST(ProgramFolder, PerUserFilesWhenInstalledOrForced) {
    CTempFolder root;
    CEnvSetting config("XDG_CONFIG_HOME", root.File("cfg"));
    CEnvSetting data("XDG_DATA_HOME", root.File("dat"));
    fs::create_directories(root.File("usr/share/velisk"));
    struct Case {
        std::string m_strFolder;
        std::optional<std::string> m_force;
        bool m_bPerUser;
    } cases[] = {
        {root.File("build/bin"), std::nullopt, false},
        {root.File("build/bin"), "1", true},
        {root.File("usr/share/velisk"), std::nullopt, true},
        {root.File("usr/share/velisk/"), std::nullopt, true},
        {root.File("usr/share/velisk"), "0", false},
        {root.File("usr/share/velisk/../velisk"), std::nullopt, true},
        {root.File("share/veliskx"), std::nullopt, false},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE tags every failure inside this iteration with its folder and override
        // value.
        SCOPED_TRACE(c.m_strFolder + " force=" + c.m_force.value_or("(unset)"));
        // The override is declared inside the loop, so each case's value is undone before the next
        // case.
        CEnvSetting force("VELISK_READONLY_PROGRAM_DIR", c.m_force);
        CFileLocations files = LocateFiles(c.m_strFolder);
        // Joining with an empty part gives the program folder with a trailing separator. The
        // expected paths are appended straight to it.
        const std::string program = JoinPath(c.m_strFolder, "");
        EXPECT_EQ(files.m_bPerUser, c.m_bPerUser);
        EXPECT_EQ(files.m_strShippedCatalogue, program + "data/Data.db");
        EXPECT_EQ(files.m_strSettingsDir, c.m_bPerUser ? root.File("cfg/velisk/") : program + "config/");
        EXPECT_EQ(files.m_strWorkDir, c.m_bPerUser ? root.File("dat/velisk/work/") : program + "work/");
        // Without per-user mode there is no user catalogue, and the path is empty.
        EXPECT_EQ(files.m_strUserCatalogue, c.m_bPerUser ? root.File("dat/velisk/data/Data.db") : "");
    }
}

// An absolute XDG value gets "velisk/" appended. An unset, relative or empty value falls back to
// .config and .local/share under HOME.
TEST(ProgramFolder, UserFoldersFollowTheXdgRules) {
    CTempFolder root;
    struct Case {
        std::optional<std::string> m_config, m_data;
        std::string m_strConfigDir, m_strDataDir;
    } cases[] = {
        {root.File("c"), root.File("d"), root.File("c/velisk/"), root.File("d/velisk/")},
        {std::nullopt, std::nullopt, root.File("home/.config/velisk/"), root.File("home/.local/share/velisk/")},
        // Relative values are not valid XDG folders: the defaults under HOME apply.
        {"rel/config", "", root.File("home/.config/velisk/"), root.File("home/.local/share/velisk/")},
    };
    // HOME is set once for the whole loop. Only the fallback cases read it.
    CEnvSetting home("HOME", root.File("home"));
    for (const Case& c : cases) {
        CEnvSetting config("XDG_CONFIG_HOME", c.m_config);
        CEnvSetting data("XDG_DATA_HOME", c.m_data);
        EXPECT_EQ(UserConfigDir(), c.m_strConfigDir);
        EXPECT_EQ(UserDataDir(), c.m_strDataDir);
    }
}

// The first run copies the shipped settings into the user's config folder; pro.dll arrives byte
// for byte. Writes then go to that copy. The inner block ends the first context before the shipped
// file is compared and before a second run starts.
TEST(ProgramFolder, PerUserSettingsStartFromTheShippedDefaultsAndAreWrittenThere) {
    CPerUserSetup setup;
    const std::string shippedApp = setup.root.Read("usr/share/velisk/config/App.dll");
    {
        CAppContext context(setup.program);
        EXPECT_EQ(context.Settings().GetSettingsPath(), setup.root.File("home/config/velisk/App.dll"));
        EXPECT_EQ(context.Settings().GetLanguage(), "Chinese");
        EXPECT_EQ(context.Settings().ReadProFileValue("info", "IDU_WIDTH", ""), "20");
        EXPECT_EQ(setup.root.Read("home/config/velisk/pro.dll"), setup.root.Read("usr/share/velisk/config/pro.dll"));
        context.Settings().SetLanguage("English");
        EXPECT_TRUE(context.Settings().WriteProFileValue("info", "IDU_WIDTH", "30"));
        // The work folder follows XDG_DATA_HOME, not the program folder.
        EXPECT_EQ(context.WorkDir(), setup.root.File("home/data/velisk/work/"));
    }
    EXPECT_EQ(setup.root.Read("usr/share/velisk/config/App.dll"), shippedApp);
    // The next run keeps the user's values rather than copying the defaults again.
    CAppContext again(setup.program);
    EXPECT_EQ(again.Settings().GetLanguage(), "English");
    EXPECT_EQ(again.Settings().ReadProFileValue("info", "IDU_WIDTH", ""), "30");
}

// Reading uses the shipped catalogue. The first edit made through the editor moves the open
// database to the user's copy. The shipped bytes stay unchanged, and the next run opens the copy,
// which holds both the shipped and the added room types.
TEST(ProgramFolder, CatalogueEditsGoToTheUsersCopy) {
    CPerUserSetup setup;
    const std::string shipped = setup.program + "data/Data.db";
    MakeCatalogue(shipped);
    const std::string shippedBytes = setup.root.Read("usr/share/velisk/data/Data.db");
    const std::string userCopy = setup.root.File("home/data/velisk/data/Data.db");
    {
        CAppContext context(setup.program);
        EXPECT_EQ(context.CataloguePath(), shipped);
        // Reading opens the shipped file read-only, so even a write that skips the preparation fails.
        EXPECT_EQ(context.Database().ExecuteSql("delete from Room"), 0);
        CRoomTypeTable table;
        table.Load(context.Database(), "English");
        CRoomTypeEditor editor(context, context.Database(), table, "English");
        ASSERT_TRUE(editor.Add("Lab", "200", "5"));
        // After Add, the open database points at the user's copy. The editor switched to it before
        // the row was written.
        EXPECT_EQ(context.Database().GetCataloguePath(), userCopy);
    }
    EXPECT_EQ(setup.root.Read("usr/share/velisk/data/Data.db"), shippedBytes);
    CAppContext next(setup.program);
    // Once the copy exists, a new context opens it directly.
    EXPECT_EQ(next.CataloguePath(), userCopy);
    CRoomTypeTable table;
    table.Load(next.Database(), "English");
    ASSERT_NE(table.Find("Lab"), nullptr);
    EXPECT_NE(table.Find("Office"), nullptr);
}

// Replacing the shipped catalogue with a newer one makes the next run copy it again. The user's
// room types replace the new file's room types, while the rest of the new file (the Marker table)
// is kept.
TEST(ProgramFolder, ANewShippedCatalogueIsCopiedAgainWithTheUsersRoomTypes) {
    CPerUserSetup setup;
    const std::string shipped = setup.program + "data/Data.db";
    MakeCatalogue(shipped);
    {
        CAppContext context(setup.program);
        CRoomTypeTable table;
        table.Load(context.Database(), "English");
        ASSERT_TRUE(CRoomTypeEditor(context, context.Database(), table, "English").Add("Lab", "200", "5"));
    }
    // An upgrade: another catalogue with a new language column, other unit data and its own room types.
    fs::remove(shipped);
    MakeCatalogue(shipped);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(shipped.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "alter table Room add column Type_Chinese text not null default '';"
                               "insert into Room (Type_English, CoolLoad, WindLoad) values ('Shop', 250, 6);"
                               "create table Marker (Version integer); insert into Marker values (2);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // The shipped file's time is pushed an hour ahead. It then counts as newer than the user's
    // copy, even if both were written within one tick of the file clock.
    fs::last_write_time(shipped, fs::last_write_time(shipped) + std::chrono::hours(1));

    // The lambda lists which of the three names the loaded table holds, in a fixed order and
    // joined by commas. For example, Office and Lab present gives "Office,Lab".
    auto roomTypes = [&](CAppContext& context) {
        CRoomTypeTable table;
        table.Load(context.Database(), "English");
        std::string names;
        for (const char* name : {"Office", "Lab", "Shop"})
            if (table.Find(name)) names += std::string(names.empty() ? "" : ",") + name;
        return names;
    };
    {
        CAppContext context(setup.program);
        EXPECT_EQ(context.CataloguePath(), setup.root.File("home/data/velisk/data/Data.db"));
        // Shop, which exists only in the new shipped file, is absent. Office and Lab come from the
        // user's earlier copy.
        EXPECT_EQ(roomTypes(context), "Office,Lab");
        // Marker exists only in the new shipped file, so finding its one row shows the copy was
        // taken from it.
        CRecordsetPtr marker = context.Database().OpenRecordset("select Version from Marker");
        ASSERT_TRUE(marker);
        EXPECT_EQ(marker->GetRecordCount(), 1);
        // Made once per upgrade: a later edit stays.
        CRoomTypeTable table;
        ASSERT_TRUE(CRoomTypeEditor(context, context.Database(), table, "English").Delete("Office"));
    }
    CAppContext later(setup.program);
    // Office stays deleted. Without a newer shipped file, the copy is not made again.
    EXPECT_EQ(roomTypes(later), "Lab");
}

// The XDG data folder cannot be created because a plain file holds its name. The edit therefore
// fails. Neither the table in memory nor a fresh read shows the new row, so nothing was written to
// the shipped catalogue instead.
TEST(ProgramFolder, AFailedCopyLeavesTheShippedCatalogueUnwritten) {
    CPerUserSetup setup;
    MakeCatalogue(setup.program + "data/Data.db");
    // A file where the user's data folder should be: the copy cannot be made.
    fs::create_directories(setup.root.File("home"));
    setup.root.Write("home/data", "not a folder");
    CAppContext context(setup.program);
    CRoomTypeTable table;
    table.Load(context.Database(), "English");
    CRoomTypeEditor editor(context, context.Database(), table, "English");
    EXPECT_FALSE(editor.Add("Lab", "200", "5"));
    EXPECT_EQ(table.Find("Lab"), nullptr);
    CRoomTypeTable reread;
    reread.Load(context.Database(), "English");
    EXPECT_EQ(reread.Find("Lab"), nullptr);
}
