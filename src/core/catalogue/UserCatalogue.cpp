/*
 * Rebuilds a per-user catalogue copy when the shipped catalogue it was made from has changed. The
 * shipped file is copied beside the user's copy as "<copy>.new". CarryRoomTypes attaches the old
 * copy and moves its Room rows into the new file. Only then is the new file renamed over the copy
 * and the new source stamp written. On any failure the ".new" file is removed and the old copy
 * stays in use.
 */
#include "catalogue/UserCatalogue.h"

#include <sqlite3.h>

#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "base/ProgramFolder.h"
#include "catalogue/SqlName.h"

namespace fs = std::filesystem;

namespace {
std::vector<std::string> RoomColumns(sqlite3* db, const char* schema) {
    std::vector<std::string> columns;
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = std::string("PRAGMA ") + schema + ".table_info(Room)";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return columns;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        if (const unsigned char* name = sqlite3_column_text(stmt, 1)) columns.emplace_back(reinterpret_cast<const char*>(name));
    sqlite3_finalize(stmt);
    return columns;
}
}  // namespace

bool CarryRoomTypes(const std::string& from, const std::string& to) {
    sqlite3* db = nullptr;
    // The handle is closed even when opening fails, because sqlite3_open_v2 can hand back a handle
    // on error.
    if (sqlite3_open_v2(to.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    bool ok = false;
    sqlite3_stmt* attach = nullptr;
    if (sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS old", -1, &attach, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(attach, 1, from.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(attach) == SQLITE_DONE;
    }
    sqlite3_finalize(attach);
    std::string columns;
    if (ok) {
        const std::vector<std::string> oldColumns = RoomColumns(db, "old");
        const std::set<std::string> kept(oldColumns.begin(), oldColumns.end());
        // Only columns that both tables have are copied, in the new table's order. A column that
        // only the shipped catalogue has keeps its default, and one only the old copy had is left
        // out. With no shared column the carry fails.
        for (const std::string& column : RoomColumns(db, "main"))
            if (kept.count(column)) columns += (columns.empty() ? "" : ",") + QuoteSqlName(column);
        ok = !columns.empty();
    }
    if (ok) {
        // The delete and the insert run in one transaction. If either fails, ROLLBACK undoes
        // whatever already ran, so `to` keeps its shipped rows.
        const std::string sql = "BEGIN; DELETE FROM main.Room; INSERT INTO main.Room (" + columns + ") SELECT " + columns +
                                " FROM old.Room; COMMIT;";
        ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(db);
    return ok;
}

void RefreshUserCatalogue(const CFileLocations& files) {
    std::error_code ec;
    if (!files.m_bPerUser || !fs::is_regular_file(files.m_strUserCatalogue, ec)) return;
    const std::string stamp = ShippedCatalogueStamp(files);
    if (stamp.empty() || UserCatalogueSource(files) == stamp) return;
    fs::path fresh = files.m_strUserCatalogue;
    fresh += ".new";
    fs::copy_file(files.m_strShippedCatalogue, fresh, fs::copy_options::overwrite_existing, ec);
    // The user must be able to write the copy so that CarryRoomTypes can replace its rows,
    // whatever permissions the shipped file had.
    if (!ec) fs::permissions(fresh, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    if (ec || !CarryRoomTypes(files.m_strUserCatalogue, fresh.string())) {
        fs::remove(fresh, ec);
        return;
    }
    // The rename happens only after the rows have been carried over, so the user's copy is swapped
    // in one step. The stamp is written last: if the rename fails, the stamp still differs and the
    // refresh is tried again on the next run.
    fs::rename(fresh, files.m_strUserCatalogue, ec);
    if (ec) {
        fs::remove(fresh, ec);
        return;
    }
    WriteUserCatalogueSource(files);
}
