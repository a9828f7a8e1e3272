#pragma once
// The catalogue connection (SQLite file data/Data.db in the program folder) and the two query
// primitives every caller uses. Values from outside are bound as parameters; language names used
// to form column names are checked against the catalogue's language columns first. Errors print
// the catalogue error report to standard output and read as "no rows" (null result) or 0.
#include <memory>
#include <string>
#include <vector>

#include "catalogue/Recordset.h"

struct sqlite3;
class CAllLanguage;
class CBranchType;

// Default of the catalogue password setting. SQLite files carry no password, so it is only
// handed to the engine when one with encryption support is used; it is never printed.
inline constexpr const char* kDefaultCataloguePassword = "TevRaLu";

class CDatabaseManager {
public:
    // language: the catalogue language at creation; it selects the Name_<language> columns of
    // Series and Outdoor for the manager's whole life.
    CDatabaseManager(std::string cataloguePath, std::string language);
    ~CDatabaseManager();
    CDatabaseManager(const CDatabaseManager&) = delete;
    CDatabaseManager& operator=(const CDatabaseManager&) = delete;

    const std::string& GetCataloguePath() const { return m_strPath; }
    const std::string& GetLanguage() const { return m_strLanguage; }
    void SetPassword(std::string password) { m_strPassword = std::move(password); }
    // Opens the file for reading only (a shipped catalogue that must stay as installed), from the next connection.
    void SetReadOnly(bool bReadOnly) { m_bReadOnly = bReadOnly; }
    // Closes the connection; the next query opens this file (the per-user copy of the same catalogue).
    void SwitchFile(std::string cataloguePath, bool bReadOnly);

    // A result with an exact row count, or null after printing the error report.
    CRecordsetPtr OpenRecordset(const std::string& sql, const CSqlParams& params = {});
    // A run of many reads (a proposal builds hundreds of units) holds one read transaction instead
    // of taking and dropping the file's lock for every query. Nested calls count; a manager that
    // was already in a transaction is left as it is.
    void BeginReads();
    void EndReads();
    // 1 on success (also when no row changes), 0 on a database error.
    int ExecuteSql(const std::string& sql, const CSqlParams& params = {});
    // Rows the last successful ExecuteSql inserted, changed or deleted (0 after a failure).
    int ChangedRows() const { return m_nChangedRows; }

    void GetSeriesNames(std::vector<std::string>& names);
    void GetOutdoorNames(const std::string& series, std::vector<std::string>& names);
    void GetOutdoorParameter(const std::string& outdoor, const std::string& series, std::string& parameter);

    // Fill the text tables for a language (read at call time); a failed query leaves them as they were.
    void LoadLanguageTexts(CAllLanguage& texts, const std::string& language);
    void LoadBranchTypeTexts(CBranchType& texts, const std::string& language);
    // Language names: the columns of AllLanguage other than ID and Langu_ID, in column order.
    void ListLanguages(std::vector<std::string>& languages);
    // Description of a branch-joint type by its text in the given language ("" when none).
    std::string GetBranchTypeDescription(const std::string& branchType, const std::string& language);

    // The catalogue's own spelling of a language name, or "" (after printing the error report)
    // when it is not a language column: the only way a language name gets into a SQL text.
    std::string CheckLanguage(const std::string& language);

    struct CFunctionState;  // state of the registered SQL functions (public for their callbacks)

private:
    sqlite3* Connection();
    int m_nChangedRows = 0;
    int m_nReads = 0;              // BeginReads depth
    bool m_bReadsOpened = false;   // the outermost BeginReads began the transaction
    void ReportEngineError(int code, const std::string& description);

    std::string m_strPath;
    std::string m_strLanguage;
    std::string m_strPassword = kDefaultCataloguePassword;
    sqlite3* m_pDb = nullptr;
    bool m_bReadOnly = false;
    std::unique_ptr<CFunctionState> m_pFunctions;
    std::vector<std::string> m_languageColumns;
    bool m_bLanguagesRead = false;
};

// Rewrites "SELECT [DISTINCT] TOP n …" into "SELECT [DISTINCT] … LIMIT n"; other texts are unchanged.
std::string RewriteTopClause(const std::string& sql);

// Writes the function call right(…) as "right"(…), since RIGHT is a join keyword of SQLite.
std::string QuoteRightFunction(const std::string& sql);

// "Chinese" is shown as "简体中文" when the user's locale abbreviation is "CHS"; other names as they are.
std::string LanguageDisplayName(const std::string& language, const std::string& localeAbbreviation);
// The inverse: "简体中文" → "Chinese", anything else unchanged.
std::string LanguageFromDisplayName(const std::string& displayName);
// The welcome screen's pre-selection among display names: the first that begins with the current
// language (ignoring case), else the first beginning with "简体中文", else the second entry; -1 when
// the list is too short for any of these.
int PreselectLanguage(const std::vector<std::string>& displayNames, const std::string& currentLanguage);

// BeginReads for the scope's life.
class CCatalogueReads {
public:
    explicit CCatalogueReads(CDatabaseManager& manager) : m_manager(manager) { m_manager.BeginReads(); }
    ~CCatalogueReads() { m_manager.EndReads(); }
    CCatalogueReads(const CCatalogueReads&) = delete;
    CCatalogueReads& operator=(const CCatalogueReads&) = delete;

private:
    CDatabaseManager& m_manager;
};
