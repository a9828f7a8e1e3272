/*
 * Implements the catalogue connection on SQLite. The connection opens on the first query and
 * registers scalar SQL functions that share one state per manager. Reads go through OpenRecordset,
 * which rewrites TOP and right( texts, binds parameters and copies every row into a CRecordset.
 * ExecuteSql runs a single write statement and records its changed rows, while BeginReads and
 * EndReads wrap runs of queries in one counted transaction. The language, series and outdoor
 * helpers build column names only from CheckLanguage's cached list of AllLanguage columns.
 */
#include "catalogue/DatabaseManager.h"

#include <sqlite3.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <random>
#include <regex>

#include "base/Format.h"
#include "catalogue/AllLanguage.h"
#include "catalogue/BranchType.h"

// State of the random tips query's functions: one generator per connection, so tests that open
// their own catalogue never share it.
struct CDatabaseManager::CFunctionState {
    // Seeded from the clock once per manager, so rnd() sequences differ between runs. The state
    // survives SwitchFile, so a reopened file continues the same sequence.
    std::mt19937_64 m_generator{static_cast<unsigned long long>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count())};
    // What rnd(0) returns: 0.0 until some call with a positive argument has run.
    double m_dLast = 0.0;
};

namespace {

double SqlArgDouble(sqlite3_value* value) { return sqlite3_value_double(value); }

// Text form used by cstr and right: integers as %lld, reals with 15 significant digits, NULL as an
// empty string.
std::string SqlArgText(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER: return StrFormat("%lld", static_cast<long long>(sqlite3_value_int64(value)));
        case SQLITE_FLOAT: return StrFormat("%.15g", sqlite3_value_double(value));
        case SQLITE_NULL: return {};
        default: {
            const unsigned char* text = sqlite3_value_text(value);
            return text ? reinterpret_cast<const char*>(text) : std::string();
        }
    }
}

// rnd(x): x < 0 gives the same number for the same x, x = 0 repeats the last number, otherwise the next one.
void FnRnd(sqlite3_context* context, int argc, sqlite3_value** argv) {
    auto* state = static_cast<CDatabaseManager::CFunctionState*>(sqlite3_user_data(context));
    // The zero-argument registration arrives with argc 0 and acts as rnd(1).
    double x = argc > 0 ? SqlArgDouble(argv[0]) : 1.0;
    // A negative x seeds a throwaway generator from x's bit pattern mixed with a fixed constant.
    // As a result rnd(-3) always gives the same value and leaves the shared sequence untouched.
    if (x < 0) {
        unsigned long long bits = 0;
        std::memcpy(&bits, &x, sizeof bits);
        std::mt19937_64 seeded(bits ^ 0x9E3779B97F4A7C15ull);
        state->m_dLast = std::generate_canonical<double, 53>(seeded);
    } else if (x > 0) {
        state->m_dLast = std::generate_canonical<double, 53>(state->m_generator);
    }
    sqlite3_result_double(context, state->m_dLast);
}

// timer(): seconds since local midnight.
void FnTimer(sqlite3_context* context, int, sqlite3_value**) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // At 01:02:03 this returns 3723; the value restarts at 0 every midnight.
    sqlite3_result_double(context, local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec);
}

// now(): the current local time as a day number counted from 1899-12-30, fraction = time of day.
void FnNow(sqlite3_context* context, int, sqlite3_value**) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff shifts UTC seconds to local wall-clock seconds, and 25569 is the day number of
    // 1970-01-01 on this scale. For example, noon of that day at zero offset gives 25569.5.
    double days = static_cast<double>(now + local.tm_gmtoff) / 86400.0 + 25569.0;
    sqlite3_result_double(context, days);
}

// int(x): the largest integer not above x.
void FnInt(sqlite3_context* context, int, sqlite3_value** argv) {
    // NULL stays NULL; anything else is floored as a double, so int(-1.5) is -2 and int('7.9') is
    // 7.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    sqlite3_result_double(context, std::floor(SqlArgDouble(argv[0])));
}

void FnCstr(sqlite3_context* context, int, sqlite3_value** argv) {
    // NULL becomes an empty text, not NULL. SQLITE_TRANSIENT makes SQLite copy the local string
    // before it is destroyed.
    std::string text = SqlArgText(argv[0]);
    sqlite3_result_text(context, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// right(s, n): the last n characters (UTF-8 aware).
void FnRight(sqlite3_context* context, int, sqlite3_value** argv) {
    std::string text = SqlArgText(argv[0]);
    long long n = sqlite3_value_int64(argv[1]);
    size_t pos = text.size();
    // Each pass steps back one character, skipping UTF-8 continuation bytes (10xxxxxx), so
    // right('aé', 1) returns both bytes of é. An n of 0 or less gives an empty text, and an n
    // beyond the length gives the whole text.
    for (long long taken = 0; taken < n && pos > 0; ++taken) {
        --pos;
        while (pos > 0 && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) --pos;
    }
    std::string tail = text.substr(pos);
    sqlite3_result_text(context, tail.c_str(), static_cast<int>(tail.size()), SQLITE_TRANSIENT);
}

// Text and blobs both become std::string with the byte count, so bytes after an embedded zero are
// kept. sqlite3_column_bytes follows sqlite3_column_text so it measures the text form.
CSqlValue ColumnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: return static_cast<long long>(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
        case SQLITE_NULL: return std::monostate{};
        default: {
            const unsigned char* text = sqlite3_column_text(statement, column);
            return std::string(text ? reinterpret_cast<const char*>(text) : "",
                               static_cast<size_t>(sqlite3_column_bytes(statement, column)));
        }
    }
}

// Binds in order to placeholders 1, 2, …, with a monostate binding NULL. It stops at the first
// failing code, and SQLite copies text, so params need not outlive the call.
int BindParams(sqlite3_stmt* statement, const CSqlParams& params) {
    int index = 1;
    for (const CSqlValue& value : params) {
        int rc = SQLITE_OK;
        if (auto p = std::get_if<long long>(&value)) rc = sqlite3_bind_int64(statement, index, *p);
        else if (auto d = std::get_if<double>(&value)) rc = sqlite3_bind_double(statement, index, *d);
        else if (auto s = std::get_if<std::string>(&value))
            rc = sqlite3_bind_text(statement, index, s->c_str(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        else rc = sqlite3_bind_null(statement, index);
        if (rc != SQLITE_OK) return rc;
        ++index;
    }
    return SQLITE_OK;
}

// A null tail counts as blank, and so do semicolons, so one statement followed by ';' is accepted.
bool OnlyBlanks(const char* text) {
    for (; text && *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n' && *text != ';') return false;
    return true;
}

}  // namespace

std::string RewriteTopClause(const std::string& sql) {
    // The expression is slow and nearly every statement lacks a TOP near its start.
    const size_t nHead = std::min<size_t>(sql.size(), 48);
    bool bMaybe = false;
    for (size_t i = 0; i + 3 <= nHead && !bMaybe; ++i) bMaybe = strncasecmp(sql.c_str() + i, "top", 3) == 0;
    if (!bMaybe) return sql;
    // Matches TOP only directly after a leading SELECT or SELECT DISTINCT. Group 1 keeps that
    // prefix and group 2 the count.
    static const std::regex top(R"(^(\s*select\s+(?:distinct\s+)?)top\s+(\d+)\s+)", std::regex::icase);
    std::smatch match;
    if (!std::regex_search(sql, match, top)) return sql;
    std::string rest = match.suffix().str();
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == ';' || rest.back() == '\n')) rest.pop_back();
    return match[1].str() + rest + " LIMIT " + match[2].str();
}

std::string QuoteRightFunction(const std::string& sql) {
    // RIGHT is a join keyword for SQLite; quoted, the name calls the registered function.
    std::string out;
    out.reserve(sql.size() + 8);
    // Every single quote toggles this flag, so a doubled quote inside a literal toggles twice and
    // leaves it correct. A right( inside a string literal is never rewritten.
    bool bInString = false;
    // Quote and $ count as word characters, so an already quoted "right" or a name like x_right(
    // stays as it is.
    auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '"' || c == '$'; };
    for (size_t i = 0; i < sql.size(); ++i) {
        char c = sql[i];
        if (c == '\'') bInString = !bInString;
        // At least one character must follow the five letters, then only whitespace up to '('.
        // 'RIGHT JOIN' fails this test and stays a keyword.
        if (!bInString && (i == 0 || !isWordChar(sql[i - 1])) && sql.size() - i > 5 && strncasecmp(sql.c_str() + i, "right", 5) == 0) {
            size_t j = i + 5;
            while (j < sql.size() && std::isspace(static_cast<unsigned char>(sql[j]))) ++j;
            if (j < sql.size() && sql[j] == '(') {
                out += "\"" + sql.substr(i, 5) + "\"";
                // Together with the loop's ++i this skips the remaining four letters, which were
                // copied inside the quotes in their original case.
                i += 4;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// The function state is created once here and handed to every connection this manager opens.
CDatabaseManager::CDatabaseManager(std::string cataloguePath, std::string language)
    : m_strPath(std::move(cataloguePath)), m_strLanguage(std::move(language)),
      m_pFunctions(std::make_unique<CFunctionState>()) {}

CDatabaseManager::~CDatabaseManager() {
    if (m_pDb) sqlite3_close_v2(m_pDb);
}

// m_nReads is kept, so pending EndReads calls still count down, but none of them commits on the
// new connection.
void CDatabaseManager::SwitchFile(std::string cataloguePath, bool bReadOnly) {
    if (m_pDb) sqlite3_close_v2(m_pDb);
    m_pDb = nullptr;
    m_bReadsOpened = false;  // closing ended it
    m_strPath = std::move(cataloguePath);
    m_bReadOnly = bReadOnly;
}

void CDatabaseManager::ReportEngineError(int code, const std::string& description) {
    ReportDatabaseError(code, sqlite3_errstr(code), description);
}

sqlite3* CDatabaseManager::Connection() {
    if (m_pDb) return m_pDb;
    sqlite3* db = nullptr;
    // Never create the file: a missing catalogue must fail, not turn into an empty one.
    int rc = SQLITE_READONLY;
    // Read-only mode starts from SQLITE_READONLY and skips the read-write attempt; otherwise a
    // failed read-write open falls back to read-only. Neither open passes SQLITE_OPEN_CREATE.
    if (!m_bReadOnly) rc = sqlite3_open_v2(m_strPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        rc = sqlite3_open_v2(m_strPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    }
    // m_pDb stays null on failure, so the next query tries to open again and reports again.
    if (rc != SQLITE_OK) {
        ReportEngineError(rc, "Cannot open the catalogue " + m_strPath + (db ? ": " + std::string(sqlite3_errmsg(db)) : ""));
        if (db) sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    void* state = m_pFunctions.get();
    // rnd, timer and now are left non-deterministic so SQLite evaluates them on each call, while
    // int, cstr and right are marked deterministic. All of them receive the same state pointer.
    sqlite3_create_function(db, "rnd", 1, SQLITE_UTF8, state, FnRnd, nullptr, nullptr);
    sqlite3_create_function(db, "rnd", 0, SQLITE_UTF8, state, FnRnd, nullptr, nullptr);
    sqlite3_create_function(db, "timer", 0, SQLITE_UTF8, state, FnTimer, nullptr, nullptr);
    sqlite3_create_function(db, "now", 0, SQLITE_UTF8, state, FnNow, nullptr, nullptr);
    sqlite3_create_function(db, "int", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, state, FnInt, nullptr, nullptr);
    sqlite3_create_function(db, "cstr", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, state, FnCstr, nullptr, nullptr);
    sqlite3_create_function(db, "right", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, state, FnRight, nullptr, nullptr);
    m_pDb = db;
    return m_pDb;
}

void CDatabaseManager::BeginReads() {
    // Only the outermost call begins a transaction. The count rises even when the connection
    // fails, so each BeginReads still needs its EndReads.
    if (m_nReads++ > 0) return;
    sqlite3* db = Connection();
    // When a transaction is already open (autocommit off), none is begun and m_bReadsOpened stays
    // false, so EndReads leaves that transaction alone.
    m_bReadsOpened = db && sqlite3_get_autocommit(db) && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
}

void CDatabaseManager::EndReads() {
    // An EndReads with no matching BeginReads is ignored, and inner calls only decrement.
    if (m_nReads == 0 || --m_nReads > 0 || !m_bReadsOpened) return;
    m_bReadsOpened = false;
    // COMMIT is sent only while a transaction is still open on the current connection.
    if (m_pDb && !sqlite3_get_autocommit(m_pDb)) sqlite3_exec(m_pDb, "COMMIT", nullptr, nullptr, nullptr);
}

CRecordsetPtr CDatabaseManager::OpenRecordset(const std::string& sql, const CSqlParams& params) {
    sqlite3* db = Connection();
    if (!db) return nullptr;
    // Reads pass through both rewrites, TOP first; ExecuteSql sends its text unchanged.
    std::string text = QuoteRightFunction(RewriteTopClause(sql));
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db, text.c_str(), static_cast<int>(text.size()), &statement, &tail);
    // SQLite reports success with no statement for text holding only whitespace or comments.
    if (rc == SQLITE_OK && !statement) {
        ReportEngineError(SQLITE_MISUSE, "Empty query text");
        return nullptr;
    }
    if (rc == SQLITE_OK && !OnlyBlanks(tail)) {
        sqlite3_finalize(statement);
        ReportEngineError(SQLITE_MISUSE, "Characters found after the end of the SQL statement");
        return nullptr;
    }
    if (rc == SQLITE_OK) rc = BindParams(statement, params);
    if (rc != SQLITE_OK) {
        ReportEngineError(rc, sqlite3_errmsg(db));
        sqlite3_finalize(statement);
        return nullptr;
    }
    // Names are taken before stepping, so an empty result such as CheckLanguage's 'where 0' still
    // carries them.
    std::vector<std::string> columns;
    int count = sqlite3_column_count(statement);
    for (int i = 0; i < count; ++i) {
        const char* name = sqlite3_column_name(statement, i);
        columns.emplace_back(name ? name : "");
    }
    std::vector<std::vector<CSqlValue>> rows;
    // All rows are copied now, which gives the exact record count and lets the statement be
    // finalized before returning.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<CSqlValue> row;
        row.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) row.push_back(ColumnValue(statement, i));
        rows.push_back(std::move(row));
    }
    // An error partway through discards the rows already read.
    if (rc != SQLITE_DONE) {
        ReportEngineError(rc, sqlite3_errmsg(db));
        sqlite3_finalize(statement);
        return nullptr;
    }
    sqlite3_finalize(statement);
    return std::make_shared<CRecordset>(std::move(columns), std::move(rows));
}

int CDatabaseManager::ExecuteSql(const std::string& sql, const CSqlParams& params) {
    // Reset first, so any failure, including a failed open, leaves ChangedRows at 0.
    m_nChangedRows = 0;
    sqlite3* db = Connection();
    if (!db) return 0;
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, &tail);
    // Rejects empty text and anything after the first statement. sqlite3_finalize on a null
    // statement does nothing.
    if (rc == SQLITE_OK && (!statement || !OnlyBlanks(tail))) {
        sqlite3_finalize(statement);
        ReportEngineError(SQLITE_MISUSE, "Exactly one SQL statement expected");
        return 0;
    }
    if (rc == SQLITE_OK) rc = BindParams(statement, params);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    // sqlite3_changes counts the rows of the last INSERT, UPDATE or DELETE on this connection.
    if (rc == SQLITE_OK) m_nChangedRows = sqlite3_changes(db);
    if (rc != SQLITE_OK) ReportEngineError(rc, sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    return rc == SQLITE_OK ? 1 : 0;
}

// Appends without clearing languages; a failed query adds nothing.
void CDatabaseManager::ListLanguages(std::vector<std::string>& languages) {
    CRecordsetPtr rs = OpenRecordset("select * from AllLanguage");
    if (!rs) return;
    for (const std::string& column : rs->GetColumnNames())
        if (column != "ID" && column != "Langu_ID") languages.push_back(column);
}

std::string CDatabaseManager::CheckLanguage(const std::string& language) {
    // The column list is cached after the first successful read. A failed read leaves it unread,
    // so the next call retries, and the no-such-column report is skipped because the failed open
    // already reported.
    if (!m_bLanguagesRead) {
        // Only the column names are wanted; the result rows are not.
        CRecordsetPtr rs = OpenRecordset("select * from AllLanguage where 0");
        if (rs) {
            for (const std::string& column : rs->GetColumnNames())
                if (column != "ID" && column != "Langu_ID") m_languageColumns.push_back(column);
            m_bLanguagesRead = true;
        }
    }
    // Matching ignores case and answers in the catalogue's spelling: with a column 'English',
    // 'english' returns 'English'.
    for (const std::string& column : m_languageColumns)
        if (strcasecmp(column.c_str(), language.c_str()) == 0) return column;
    if (m_bLanguagesRead)
        ReportEngineError(SQLITE_ERROR, "No such language column: " + language);
    return {};
}

void CDatabaseManager::GetSeriesNames(std::vector<std::string>& names) {
    // Uses the language fixed at construction, not the current setting.
    std::string lang = CheckLanguage(m_strLanguage);
    if (lang.empty()) return;
    CRecordsetPtr rs = OpenRecordset("select Name_" + lang + " from Series order by Series_ID asc");
    if (!rs) return;
    long count = rs->GetRecordCount();
    rs->MoveFirst();
    for (long i = 0; i < count; ++i, rs->MoveNext()) names.push_back(rs->GetString("Name_" + lang));
}

void CDatabaseManager::GetOutdoorNames(const std::string& series, std::vector<std::string>& names) {
    std::string lang = CheckLanguage(m_strLanguage);
    if (lang.empty()) return;
    // The series name is bound as a parameter; only the checked column name is built into the
    // text.
    CRecordsetPtr rs = OpenRecordset("select Name_" + lang + " from Outdoor where Series_ID in(select Series_ID from Series where Name_" +
                                         lang + "=?) order by Outdoor_ID asc",
                                     {series});
    if (!rs) return;
    long count = rs->GetRecordCount();
    rs->MoveFirst();
    for (long i = 0; i < count; ++i, rs->MoveNext()) names.push_back(rs->GetString("Name_" + lang));
}

void CDatabaseManager::GetOutdoorParameter(const std::string& outdoor, const std::string& series, std::string& parameter) {
    std::string lang = CheckLanguage(m_strLanguage);
    if (lang.empty()) return;
    // Only the first matching row is read. parameter is unchanged when the language check or the
    // query fails.
    CRecordsetPtr rs = OpenRecordset(StrFormat("select Parameter from Outdoor where Name_%s=? and Series_ID in(select Series_ID from Series where Name_%s=?)",
                                               lang.c_str(), lang.c_str()),
                                     {outdoor, series});
    if (!rs) return;
    rs->MoveFirst();
    parameter = rs->GetString("Parameter");
}

void CDatabaseManager::LoadLanguageTexts(CAllLanguage& texts, const std::string& language) {
    std::string lang = CheckLanguage(language);
    if (lang.empty()) return;
    // Ordering by Langu_ID makes row n fill text n, and the first kCount rows are taken.
    CRecordsetPtr rs = OpenRecordset(StrFormat("select %s from AllLanguage order by Langu_ID asc", lang.c_str()));
    if (!rs) return;
    std::vector<std::string> values(CAllLanguage::kCount);
    rs->MoveFirst();
    for (int n = 0; n < CAllLanguage::kCount; ++n, rs->MoveNext()) values[static_cast<size_t>(n)] = rs->GetString(lang);
    texts.SetTexts(std::move(values));
}

void CDatabaseManager::LoadBranchTypeTexts(CBranchType& texts, const std::string& language) {
    std::string lang = CheckLanguage(language);
    if (lang.empty()) return;
    CRecordsetPtr rs = OpenRecordset(StrFormat("select %s from BranchType", lang.c_str()));
    if (!rs) return;
    std::vector<std::string> values(CBranchType::kCount);
    rs->MoveFirst();
    for (int n = 0; n < CBranchType::kCount; ++n, rs->MoveNext()) values[static_cast<size_t>(n)] = rs->GetString(lang);
    texts.SetTexts(std::move(values));
}

std::string CDatabaseManager::GetBranchTypeDescription(const std::string& branchType, const std::string& language) {
    // Only the exact name 'Chinese' selects the Chinese text column and the CHS description. Every
    // other language searches the English column and returns the ENU description.
    bool bChinese = language == "Chinese";
    const char* column = bChinese ? "Description_CHS" : "Description_ENU";
    CRecordsetPtr rs = OpenRecordset(bChinese ? "Select DISTINCT Description_CHS FROM BranchType where Chinese=?"
                                              : "Select DISTINCT Description_ENU FROM BranchType where English=?",
                                     {branchType});
    if (!rs || rs->GetRecordCount() == 0) return {};
    // The last matching row wins, as the report expects.
    std::string description;
    rs->MoveFirst();
    for (long i = 0; i < rs->GetRecordCount(); ++i, rs->MoveNext()) description = rs->GetString(column);
    return description;
}

std::string LanguageDisplayName(const std::string& language, const std::string& localeAbbreviation) {
    if (language == "Chinese" && localeAbbreviation == "CHS") return "简体中文";
    return language;
}

std::string LanguageFromDisplayName(const std::string& displayName) {
    return displayName == "简体中文" ? std::string("Chinese") : displayName;
}

int PreselectLanguage(const std::vector<std::string>& displayNames, const std::string& currentLanguage) {
    auto beginsWith = [](const std::string& text, const std::string& prefix, bool ignoreCase) {
        if (text.size() < prefix.size()) return false;
        return ignoreCase ? strncasecmp(text.c_str(), prefix.c_str(), prefix.size()) == 0
                          : text.compare(0, prefix.size(), prefix) == 0;
    };
    // An empty current language is a prefix of every name, so it selects entry 0 of any non-empty
    // list.
    for (size_t i = 0; i < displayNames.size(); ++i)
        if (beginsWith(displayNames[i], currentLanguage, true)) return static_cast<int>(i);
    for (size_t i = 0; i < displayNames.size(); ++i)
        if (beginsWith(displayNames[i], "简体中文", false)) return static_cast<int>(i);
    // With no match, a one-entry or empty list gives -1 and a longer one gives index 1.
    return displayNames.size() >= 2 ? 1 : -1;
}
