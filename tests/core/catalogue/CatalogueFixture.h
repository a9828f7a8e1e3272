#pragma once
// Test catalogues: a small hand-made one in a temporary folder, or a private copy of the shipped one.
#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

class CTempFolder {
public:
    CTempFolder() {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() / ("velisk-catalogue-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~CTempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

inline std::string ShippedCatalogue() { return std::string(VELISK_PROGRAM_DIR) + "/data/Data.db"; }

// Creates a database file from SQL statements (schema and rows).
inline void MakeDatabase(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // No journal and no syncing: the file is scratch data of one test.
    int rc = sqlite3_exec(db, ("pragma journal_mode=off; pragma synchronous=off; " + sql).c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// A writable copy of the shipped catalogue, for tests that change it.
inline std::string CopyShippedCatalogue(const CTempFolder& folder) {
    std::string copy = folder.File("Data.db");
    std::filesystem::copy_file(ShippedCatalogue(), copy, std::filesystem::copy_options::overwrite_existing);
    return copy;
}
