// velisk-catalogue-builder: builds the catalogue database from the text sources.
//   velisk-catalogue-builder --source data/catalogue --out bin/data/Data.db [--pictures bin/Pictures]
// schema.sql creates the tables; every <Table>.tsv holds rows (first line: column names, fields
// separated by tabs; the column types convert the texts); language.txt holds the language texts
// one per line ("number | English | Chinese"); the performance and coefficient tables are generated.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PerformanceModel.h"
#include "PictureWriter.h"

namespace fs = std::filesystem;

namespace {
// Runs the whole text through sqlite3_exec, so one call can carry several statements separated by
// semicolons; the first failing statement stops it, its message goes to standard error and is then
// freed.
bool Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "catalogue builder: %s\n", error ? error : "error");
        sqlite3_free(error);
        return false;
    }
    return true;
}

// Binary mode keeps every byte, including the '\r' of CRLF files, which SplitLines removes later.
// A file that cannot be opened reads as empty text, and callers treat that as a file with no
// lines.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// std::getline yields no extra empty entry after a final newline, and the trailing '\r' is
// stripped so CRLF and LF sources give the same fields: "a\r\nb\n" gives {"a", "b"}.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Empty fields are kept, so n separators always give n + 1 parts: "a\t\tb" gives {"a", "", "b"},
// and an empty line gives {""}.
std::vector<std::string> Split(const std::string& line, const std::string& sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t pos; (pos = line.find(sep, start)) != std::string::npos; start = pos + sep.size())
        parts.push_back(line.substr(start, pos - start));
    parts.push_back(line.substr(start));
    return parts;
}

// Builds one "insert into T (c1, c2) values (?, ?)" and binds every field as text; the column
// types declared in schema.sql then decide how SQLite stores each value. Any bad row stops the
// load.
bool InsertRows(sqlite3* db, const std::string& table, const std::vector<std::string>& columns,
                const std::vector<std::vector<std::string>>& rows, const std::string& source) {
    std::string sql = "insert into " + table + " (";
    for (size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + columns[i];
    sql += ") values (";
    for (size_t i = 0; i < columns.size(); ++i) sql += i ? ", ?" : "?";
    sql += ")";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "catalogue builder: %s: %s\n", source.c_str(), sqlite3_errmsg(db));
        return false;
    }
    size_t lineNo = 1;
    for (const auto& row : rows) {
        ++lineNo;
        if (row.size() != columns.size()) {
            std::fprintf(stderr, "catalogue builder: %s line %zu: %zu fields, %zu expected\n", source.c_str(), lineNo, row.size(),
                         columns.size());
            sqlite3_finalize(st);
            return false;
        }
        for (size_t i = 0; i < row.size(); ++i)
            sqlite3_bind_text(st, static_cast<int>(i + 1), row[i].c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "catalogue builder: %s line %zu: %s\n", source.c_str(), lineNo, sqlite3_errmsg(db));
            sqlite3_finalize(st);
            return false;
        }
        // Resetting lets the same prepared statement run for the next row; that row's binds
        // overwrite every parameter, because each row has exactly one field per column.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return true;
}

// The table is named by the file stem, so "odus.tsv" fills the table odus. Blank lines are
// skipped, and an empty file or one with only the header line inserts nothing and succeeds.
bool LoadTable(sqlite3* db, const fs::path& file) {
    std::vector<std::string> lines = SplitLines(ReadFile(file));
    if (lines.empty()) return true;
    std::vector<std::string> columns = Split(lines[0], "\t");
    std::vector<std::vector<std::string>> rows;
    for (size_t i = 1; i < lines.size(); ++i)
        if (!lines[i].empty()) rows.push_back(Split(lines[i], "\t"));
    return InsertRows(db, file.stem().string(), columns, rows, file.filename().string());
}

// "number | English | Chinese"; '#' starts a comment line. Numbers must run 0, 1, 2 … without gaps.
bool LoadLanguage(sqlite3* db, const fs::path& file) {
    // Each text becomes a row with ID = number + 1 and Langu_ID = number, so "0 | …" is stored as
    // ID 1, Langu_ID "0".
    std::vector<std::vector<std::string>> rows;
    int expected = 0;
    for (const std::string& line : SplitLines(ReadFile(file))) {
        if (line.empty() || line[0] == '#') continue;
        // The separator includes its spaces; a text that itself contains " | " splits into more
        // than three parts and is rejected.
        std::vector<std::string> parts = Split(line, " | ");
        if (parts.size() != 3 || parts[0] != std::to_string(expected)) {
            std::fprintf(stderr, "catalogue builder: %s: text %d expected, found \"%s\"\n", file.filename().string().c_str(), expected,
                         line.c_str());
            return false;
        }
        rows.push_back({std::to_string(expected + 1), parts[0], parts[1], parts[2]});
        ++expected;
    }
    return InsertRows(db, "AllLanguage", {"ID", "Langu_ID", "English", "Chinese"}, rows, file.filename().string());
}

bool WritePictures(sqlite3* db, const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    sqlite3_stmt* st = nullptr;
    // One picture per distinct Pic_Name in odus, however many units share it.
    if (sqlite3_prepare_v2(db, "select distinct Pic_Name from odus", -1, &st, nullptr) != SQLITE_OK) return false;
    bool ok = true;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // Empty names and names with '/' are skipped, so every file written lands directly in the
        // picture folder.
        if (name.empty() || name.find('/') != std::string::npos) continue;
        // The write is evaluated before "&& ok" so that one failed picture does not stop the rest
        // from being written.
        ok = WriteOutdoorPicture((folder / name).string(), name) && ok;
    }
    sqlite3_finalize(st);
    return ok;
}
}  // namespace

int main(int argc, char** argv) {
    fs::path source, out, pictures;
    // Arguments are read in flag/value pairs; unknown flags are ignored, and a trailing flag
    // without a value is dropped.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        if (arg == "--source") source = argv[i + 1];
        else if (arg == "--out") out = argv[i + 1];
        else if (arg == "--pictures") pictures = argv[i + 1];
    }
    if (source.empty() || out.empty()) {
        std::fprintf(stderr, "usage: velisk-catalogue-builder --source DIR --out FILE [--pictures DIR]\n");
        return 2;
    }
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    // Build next to the target and rename, so a failed build never leaves a half catalogue behind.
    fs::path temp = out;
    temp += ".part";
    // Clears a ".part" file left by an earlier failed run, so the build always starts from an
    // empty database.
    fs::remove(temp, ec);
    sqlite3* db = nullptr;
    if (sqlite3_open(temp.string().c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "catalogue builder: cannot create %s\n", temp.string().c_str());
        return 1;
    }
    // Journaling and syncing are off because the ".part" file is discarded on any failure; one
    // transaction around all inserts makes the load run as a single commit.
    bool ok = Exec(db, "pragma journal_mode=off; pragma synchronous=off; begin");
    ok = ok && Exec(db, ReadFile(source / "schema.sql"));
    // A std::set sorts the paths, so tables always load in the same order whatever order the
    // directory lists them in.
    std::set<fs::path> tables;
    for (const auto& entry : fs::directory_iterator(source, ec))
        if (entry.path().extension() == ".tsv") tables.insert(entry.path());
    // Because of "ok &&", nothing further runs after the first failing step.
    for (const fs::path& table : tables) ok = ok && LoadTable(db, table);
    ok = ok && LoadLanguage(db, source / "language.txt");
    // Must come after the .tsv loads: the generated rows are computed from the odus and idus rows
    // already inserted.
    ok = ok && GeneratePerformanceTables(db);
    ok = ok && Exec(db, "commit");
    // Runs after the commit, reading Pic_Name from the committed odus table.
    if (ok && !pictures.empty()) ok = WritePictures(db, pictures);
    // VACUUM cannot run inside a transaction, hence after the commit; it rewrites the file
    // compactly.
    ok = ok && Exec(db, "vacuum");
    sqlite3_close(db);
    if (!ok) {
        fs::remove(temp, ec);
        return 1;
    }
    // std::filesystem::rename replaces an existing file at the target, so the finished catalogue
    // takes the old one's place in one step.
    fs::rename(temp, out, ec);
    if (ec) {
        std::fprintf(stderr, "catalogue builder: cannot write %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}
