/*
 * Audits a catalogue database in two ways that share the table list from Tables(). CheckCatalogue
 * runs a full audit through the application's database manager and appends one text line per
 * problem it finds. It covers missing columns, NULL or wrongly typed cells, per-language text
 * columns, row minimums, the outdoor range texts, module and picture references, gaps in the
 * performance grids and gaps in the coefficient tables. CheckCatalogueAtStartup instead opens the
 * file read-only straight through SQLite and stops at the first reason the catalogue cannot be
 * used, also collecting the language names it finds. The audit needs at least one language from
 * ListLanguages before it runs any other check.
 */
#include "catalogue/CatalogueCheck.h"

#include <array>
#include <filesystem>
#include <set>
#include <strings.h>

#include <sqlite3.h>

#include "base/Format.h"
#include "catalogue/AllLanguage.h"
#include "catalogue/BranchType.h"
#include "catalogue/DatabaseManager.h"
#include "catalogue/PerformanceGrids.h"
#include "catalogue/SqlName.h"

namespace {
// How a column is judged: Text cells must not be NULL; NullableText cells are not checked at all;
// FormattedText cells must not be NULL or stored as integer or real; Double cells must not be
// NULL, text or blob; Int cells are held to the Double rule and, if real, must also be whole.
enum class EKind { Text, NullableText, FormattedText, Double, Int };

struct CColumnSpec {
    std::string m_strName;
    EKind m_kind;
};

struct CTableSpec {
    const char* m_szTable;
    std::vector<CColumnSpec> m_columns;
};

// Lists the columns each table must have, for both the full audit and the startup check.
// Per-language columns are added separately, by name pattern. The static vector is built once, on
// the first call.
const std::vector<CTableSpec>& Tables() {
    using K = EKind;
    static const std::vector<CTableSpec> tables{
        {"odus", {{"Name", K::Text}, {"SeriesName", K::Text}, {"CoolCap", K::Double}, {"HeatCap", K::Double}, {"LtHtCap", K::Double},
                  {"Refrigerant", K::Text}, {"RefVol", K::Double}, {"Length", K::Int}, {"Width", K::Int}, {"Height", K::Int},
                  {"Weight", K::Int}, {"HPGasPipeDia", K::Double}, {"GasPipeDia", K::Double}, {"LiPipeDia", K::Double},
                  {"RatedCoPower", K::Double}, {"RatedHtPower", K::Double}, {"LtHtRatedPow", K::Double}, {"RatedCoCurr", K::Double},
                  {"RatedHtCurr", K::Double}, {"LtHtRatedCurr", K::Double}, {"Volt", K::Int}, {"Freq", K::Int}, {"Phases", K::Int},
                  {"PLineDia", K::Double}, {"PLineCount", K::Int}, {"GPipe_Unit", K::Text}, {"Breaker", K::Text},
                  {"Components", K::Text}, {"Con_Boards", K::Int}, {"MaxIDUs", K::Int}, {"PDF_Name", K::Text}, {"Pic_Name", K::Text},
                  {"FuncType", K::Int}, {"Climate", K::Text}, {"FitTFA", K::Int}, {"ModulesBranchName", K::Text}}},
        {"idus", {{"Name", K::Text}, {"SeriesName", K::Text}, {"Refrigerant", K::Text}, {"Class", K::Text}, {"FuncType", K::Int},
                  {"CoolCap", K::Double}, {"HeatCap", K::Double}, {"AiHeatPower", K::Double}, {"AiHeat_Curr", K::Double},
                  {"Fan_Power", K::Double}, {"Fan_Curr", K::Double}, {"WindVol", K::Int}, {"StaSurPres", K::Int}, {"AdjSurPres", K::Int},
                  {"HighPressure", K::Double}, {"GasPipeDia", K::Double}, {"LiPipeDia", K::Double}, {"DrPipeThickness", K::Double},
                  {"DrPipeODia", K::Double}, {"Length", K::Int}, {"Width", K::Int}, {"Height", K::Int}, {"Weight", K::Int},
                  {"Volt", K::Int}, {"Freq", K::Int}, {"Phases", K::Int}, {"PLineDia", K::Double}, {"PLineCount", K::Int},
                  {"GPipe_Unit", K::Text}, {"DPipe_Unit", K::Text}, {"Breaker", K::Text}, {"PDF_Name", K::Text},
                  {"AddRefrigerant", K::Double}}},
        {"odusmodify", {{"OutName", K::Text}, {"Type", K::FormattedText}, {"Capacity", K::FormattedText}, {"OutTemp", K::FormattedText},
                        {"InTemp", K::FormattedText}, {"Q", K::Double}, {"P", K::Double}}},
        {"idusmodify", {{"InName", K::Text}, {"Type", K::FormattedText}, {"OutTemp", K::FormattedText}, {"InTempDB", K::FormattedText},
                        {"TC", K::Double}, {"SC", K::Double}}},
        {"CoolingCoefficient", {{"I_RelHumid", K::Double}, {"Odoor_DBT", K::Int}}},
        {"HeatingCoefficient", {{"O_RelHumid", K::Double}, {"Odoor_WBT", K::Int}}},
        {"Venos", {{"Name", K::Text}, {"LoLim", K::Int}, {"HiLim", K::Int}, {"HydroBox_1", K::Text}, {"HydroBox_2", K::Text},
                   {"HydroBox_3", K::Text}, {"HydroBox_4", K::Text}, {"HydroBox_5", K::Text}, {"WaterTank_1", K::Text},
                   {"WaterTank_2", K::Text}, {"WaterTank_3", K::Text}, {"WaterTank_4", K::Text}, {"WaterTank_5", K::Text},
                   {"VLS7HD31M5_1", K::Int}, {"VLS7HD31M5_2", K::Int}, {"VLS7HD31M5_3", K::Int}, {"VLS7HD31M5_4", K::Int},
                   {"VLS7HD31M5_5", K::Int}, {"LiquidPipe", K::Double}, {"GasPipe", K::Double}}},
        {"Series", {{"Series_ID", K::Int}}},
        {"Outdoor", {{"Outdoor_ID", K::Int}, {"Series_ID", K::Int}, {"Parameter", K::Text}}},
        {"AllLanguage", {{"ID", K::Int}, {"Langu_ID", K::Int}}},
        {"BranchType", {{"Description_CHS", K::Text}, {"Description_ENU", K::Text}}},
        {"Room", {{"CoolLoad", K::Int}, {"WindLoad", K::Int}}},
        {"Tips", {{"ID", K::Int}}},
    };
    return tables;
}

class CChecker {
public:
    // Holds references only, so the database manager and the problem list must outlive the
    // checker. Problems are appended to the caller's vector and are never cleared.
    CChecker(CDatabaseManager& db, std::vector<std::string>& problems) : m_db(db), m_problems(problems) {}

    void Problem(std::string text) { m_problems.push_back(std::move(text)); }

    // Returns -1 when the query cannot be opened or gives no row, so a failed count also falls
    // below every minimum a caller tests. The value is read from the column "n", so each query
    // must alias its count as n.
    long Count(const std::string& sql, const CSqlParams& params = {}) {
        CRecordsetPtr rs = m_db.OpenRecordset(sql, params);
        if (!rs || rs->GetRecordCount() == 0) return -1;
        rs->MoveFirst();
        return rs->GetInt("n");
    }

    // Column names of a table, or false when the table cannot be read.
    bool Columns(const std::string& table, std::vector<std::string>& columns) {
        // The "where 0" filter selects no rows; only the column list of the result is wanted.
        CRecordsetPtr rs = m_db.OpenRecordset("select * from " + table + " where 0");
        if (!rs) return false;
        columns = rs->GetColumnNames();
        return true;
    }

    // Counts NULL cells and cells of the wrong type of every listed column in one pass over the table.
    void CheckColumns(const std::string& table, const std::vector<std::string>& present, const std::vector<CColumnSpec>& columns) {
        std::vector<CColumnSpec> found;
        std::string sql;
        for (const CColumnSpec& column : columns) {
            bool exists = false;
            // Column names are compared without case, as SQLite does for identifiers.
            for (const auto& c : present) exists = exists || strcasecmp(c.c_str(), column.m_strName.c_str()) == 0;
            if (!exists) {
                Problem("table " + table + ": column " + column.m_strName + " is missing");
                continue;
            }
            const std::string q = QuoteSqlName(column.m_strName);
            // The expression "0" sums to zero, so Text and NullableText columns are never counted
            // as wrongly typed.
            std::string bad = "0";
            switch (column.m_kind) {
                case EKind::Text: break;
                case EKind::NullableText: break;
                case EKind::FormattedText: bad = "typeof(" + q + ") = 'integer' or typeof(" + q + ") = 'real'"; break;
                case EKind::Double: bad = "typeof(" + q + ") in ('text','blob')"; break;
                // A real 3.0 equals its integer cast and passes; 3.5 differs from 3 and is counted
                // as a wrong-type cell.
                case EKind::Int: bad = "typeof(" + q + ") in ('text','blob') or (typeof(" + q + ")='real' and " + q + "<>cast(" + q + " as integer))"; break;
            }
            // NullableText columns never report NULL cells.
            std::string nulls = column.m_kind == EKind::NullableText ? "0" : q + " is null";
            // Each present column adds two aggregates named after its index in found: the first
            // present column gives n0 and b0, the next n1 and b1. A missing column takes no index,
            // so found[i] always matches n{i} and b{i}. sum() over a condition counts the rows
            // where it holds, and coalesce turns the NULL sum of an empty table into 0. Each piece
            // starts with ", ", so the pieces follow count(*) directly.
            sql += StrFormat(", coalesce(sum(%s), 0) as n%zu, coalesce(sum(%s), 0) as b%zu", nulls.c_str(), found.size(), bad.c_str(), found.size());
            found.push_back(column);
        }
        // Every listed column is missing, so there is nothing to query.
        if (found.empty()) return;
        // A single scan of the table counts the cells of all columns at once.
        CRecordsetPtr rs = m_db.OpenRecordset("select count(*) as total" + sql + " from " + table);
        if (!rs || rs->GetRecordCount() == 0) return;
        rs->MoveFirst();
        for (size_t i = 0; i < found.size(); ++i) {
            int nulls = rs->GetInt(StrFormat("n%zu", i)), bad = rs->GetInt(StrFormat("b%zu", i));
            const char* name = found[i].m_strName.c_str();
            EKind kind = found[i].m_kind;
            if (nulls > 0) Problem(StrFormat("table %s: column %s has %d NULL cells", table.c_str(), name, nulls));
            if (bad > 0)
                Problem(StrFormat("table %s: column %s has %d cells of the wrong type (%s expected)", table.c_str(), name, bad,
                                  kind == EKind::FormattedText ? "text" : kind == EKind::Double ? "number" : "integer"));
        }
    }

    // A table that is missing or unreadable is reported once, and its column checks are skipped.
    void CheckTables(const std::vector<std::string>& languages) {
        for (const CTableSpec& spec : Tables()) {
            std::vector<std::string> present;
            if (!Columns(spec.m_szTable, present)) {
                Problem(std::string("table ") + spec.m_szTable + " is missing or unreadable");
                continue;
            }
            std::vector<CColumnSpec> columns = spec.m_columns;
            // Per-language text columns.
            std::string table = spec.m_szTable;
            for (const std::string& lang : languages) {
                std::string column;
                // The naming follows LanguageColumn below: for a language X, Series and Outdoor
                // use Name_X, BranchType and AllLanguage use X, Room uses Type_X and Tips uses
                // Tips_X. Other tables have no language column.
                if (table == "Series" || table == "Outdoor") column = "Name_" + lang;
                else if (table == "BranchType" || table == "AllLanguage") column = lang;
                else if (table == "Room") column = "Type_" + lang;
                else if (table == "Tips") column = "Tips_" + lang;
                if (column.empty()) continue;
                // Room types are per language: a type added under one language has no name in the others.
                columns.push_back({column, table == "Room" ? EKind::NullableText : EKind::Text});
            }
            CheckColumns(table, present, columns);
        }
    }

    // AllLanguage and BranchType must hold at least as many rows as their text classes read, and
    // Tips at least 15. A failed count is reported as -1 rows.
    void CheckRowCounts() {
        long n = Count("select count(*) as n from AllLanguage");
        if (n < CAllLanguage::kCount) Problem(StrFormat("table AllLanguage: %ld rows, at least %d needed", n, CAllLanguage::kCount));
        n = Count("select count(*) as n from BranchType");
        if (n < CBranchType::kCount) Problem(StrFormat("table BranchType: %ld rows, at least %d needed", n, CBranchType::kCount));
        n = Count("select count(*) as n from Tips");
        if (n < 15) Problem(StrFormat("table Tips: %ld rows, at least 15 needed", n));
        // The test "<= 0" catches both an empty table and a count that failed.
        for (const char* table : {"odus", "idus", "Series", "Outdoor", "Room"})
            if (Count(std::string("select count(*) as n from ") + table) <= 0) Problem(std::string("table ") + table + " has no rows");
    }

    // Splits each Outdoor Parameter text at its commas. Token 0 must contain "Hz" and parse to a
    // positive number, and token 4 must be one of three system types. The range must also match at
    // least one odus model. Example: "50Hz,R,C,S,Heat Pump" passes the text checks and then needs
    // an odus row with SeriesName S, Refrigerant R, Freq 50 and Climate C.
    void CheckRanges() {
        CRecordsetPtr rs = m_db.OpenRecordset("select Outdoor_ID, Parameter from Outdoor");
        if (!rs) return;
        // The loop moves with MoveNext in its increment and stops after GetRecordCount rows.
        rs->MoveFirst();
        for (long i = 0; i < rs->GetRecordCount(); ++i, rs->MoveNext()) {
            std::string parameter = rs->GetString("Parameter");
            std::vector<std::string> tokens;
            size_t start = 0;
            // Tokens are not trimmed, so a space after a comma stays in the token and breaks the
            // exact system-type match. An empty Parameter gives one empty token and fails the
            // count of 5.
            for (size_t pos; (pos = parameter.find(',', start)) != std::string::npos; start = pos + 1) tokens.push_back(parameter.substr(start, pos - start));
            tokens.push_back(parameter.substr(start));
            std::string id = rs->GetString("Outdoor_ID");
            if (tokens.size() < 5 || tokens[0].find("Hz") == std::string::npos || ParseInt(tokens[0]) <= 0) {
                Problem("table Outdoor: range " + id + " has the parameter text \"" + parameter + "\" (frequency,refrigerant,climate,series,system type expected)");
                continue;
            }
            if (tokens[4] != "Heat Pump" && tokens[4] != "Cooling Only" && tokens[4] != "Heat Recovery")
                Problem("table Outdoor: range " + id + " has the unknown system type \"" + tokens[4] + "\"");
            // The bind order follows the placeholders: series is token 3, refrigerant token 1,
            // frequency token 0 (as an integer) and climate token 2.
            if (Count("select count(*) as n from odus where SeriesName=? and Refrigerant=? and Freq=? and Climate=?",
                      {tokens[3], tokens[1], static_cast<long long>(ParseInt(tokens[0])), tokens[2]}) <= 0)
                Problem("table Outdoor: range " + id + " (" + parameter + ") has no outdoor models in odus");
        }
    }

    // For each odus model, every name in its comma-separated Components list must also be an odus
    // Name; an empty list or "-" means no modules. Models of the Venos series need a row in Venos.
    // Picture names go into a set, so each distinct name is checked once, and only when a pictures
    // directory is given.
    void CheckUnits(const std::string& picturesDir) {
        CRecordsetPtr rs = m_db.OpenRecordset("select Name, SeriesName, Components, Pic_Name from odus");
        if (!rs) return;
        std::set<std::string> pictures;
        rs->MoveFirst();
        for (long i = 0; i < rs->GetRecordCount(); ++i, rs->MoveNext()) {
            std::string name = rs->GetString("Name"), components = rs->GetString("Components");
            if (!components.empty() && components != "-") {
                size_t start = 0;
                for (;;) {
                    size_t pos = components.find(',', start);
                    std::string module = components.substr(start, pos == std::string::npos ? std::string::npos : pos - start);
                    // An empty piece, from a doubled or trailing comma, is skipped.
                    if (!module.empty() && Count("select count(*) as n from odus where Name=?", {module}) <= 0)
                        Problem("table odus: " + name + " names the module " + module + ", which is not in odus");
                    if (pos == std::string::npos) break;
                    start = pos + 1;
                }
            }
            if (rs->GetString("SeriesName") == "Venos" && Count("select count(*) as n from Venos where Name=?", {name}) <= 0)
                Problem("table Venos: no row for the hot-water outdoor model " + name);
            pictures.insert(rs->GetString("Pic_Name"));
        }
        if (picturesDir.empty()) return;
        for (const std::string& picture : pictures) {
            std::error_code ec;
            // Empty names and names that contain ".." are reported as missing without looking them
            // up. With the error_code overload, a path that cannot be examined also counts as
            // missing instead of throwing.
            if (picture.empty() || picture.find("..") != std::string::npos ||
                !std::filesystem::is_regular_file(std::filesystem::path(picturesDir) / picture, ec))
                Problem("picture \"" + picture + "\" is missing in " + picturesDir);
        }
    }

    // For each model in the units table, every pairing of an outdoor value in outs with an indoor
    // value in ins must have a row of the given Type. Rows are keyed as lowercase model, tab,
    // outdoor text, tab, indoor text. Temperatures are compared as text after printf formatting,
    // so a grid value of 35 with "%.2f" matches only a stored "35.00". Model names are compared
    // without case.
    template <size_t NO, size_t NI>
    void CheckGrid(const std::string& table, const char* modelColumn, const char* outColumn, const char* inColumn, const char* extra,
                   const char* unitsTable, const char* type, const std::array<double, NO>& outs, const char* outFormat,
                   const std::array<double, NI>& ins, const char* inFormat) {
        std::set<std::string> rows;
        // The type is bound as a parameter, while extra is pasted into the SQL after the Type
        // filter.
        CRecordsetPtr rs = m_db.OpenRecordset(StrFormat("select %s as m, %s as o, %s as i from %s where Type=? %s", modelColumn, outColumn,
                                                        inColumn, table.c_str(), extra),
                                              {std::string(type)});
        if (!rs) return;
        rs->MoveFirst();
        for (long r = 0; r < rs->GetRecordCount(); ++r, rs->MoveNext())
            rows.insert(ToLower(rs->GetString("m")) + "\t" + rs->GetString("o") + "\t" + rs->GetString("i"));
        CRecordsetPtr units = m_db.OpenRecordset(std::string("select distinct Name from ") + unitsTable);
        if (!units) return;
        units->MoveFirst();
        for (long u = 0; u < units->GetRecordCount(); ++u, units->MoveNext()) {
            std::string model = units->GetString("Name");
            int missing = 0;
            std::string first;
            for (double o : outs)
                for (double in : ins)
                    if (!rows.count(ToLower(model) + "\t" + StrFormat(outFormat, o) + "\t" + StrFormat(inFormat, in)) && missing++ == 0)
                        first = StrFormat(outFormat, o) + "/" + StrFormat(inFormat, in);
            if (missing)
                Problem(StrFormat("table %s: model %s lacks %d rows of Type %s (first: %s)", table.c_str(), model.c_str(), missing, type,
                                  first.c_str()));
        }
    }

    void CheckPerformance() {
        using G = CPerformanceGrids;
        // Outdoor-unit rows are checked only at Capacity '100'. Type "0" is checked against the
        // cooling grids and "1" against the heating grids. Outdoor units store outdoor
        // temperatures with two decimals and indoor temperatures with one; indoor units use one
        // decimal and none.
        CheckGrid("odusmodify", "OutName", "OutTemp", "InTemp", "and Capacity='100'", "odus", "0", G::kOduCoolOutdoor, "%.2f",
                  G::kOduCoolIndoorWB, "%.1f");
        CheckGrid("odusmodify", "OutName", "OutTemp", "InTemp", "and Capacity='100'", "odus", "1", G::kHeatOutdoor, "%.2f",
                  G::kHeatIndoorDB, "%.1f");
        CheckGrid("idusmodify", "InName", "OutTemp", "InTempDB", "", "idus", "0", G::kIduCoolOutdoor, "%.1f", G::kIduCoolIndoorDB, "%.0f");
        CheckGrid("idusmodify", "InName", "OutTemp", "InTempDB", "", "idus", "1", G::kHeatOutdoor, "%.1f", G::kHeatIndoorDB, "%.0f");
    }

    // Requires a Double column InDBT_t for each indoor temperature t from inMin to inMax. With
    // inMin 16 and inMax 18, that means InDBT_16, InDBT_17 and InDBT_18. It also requires a row
    // for each humidity class and each outdoor temperature from outMin to outMax. It returns
    // silently when the table cannot be read, because CheckTables has already reported that.
    void CheckCoefficients(const char* table, const char* humidity, const char* outdoor, int inMin, int inMax, int outMin, int outMax) {
        std::vector<std::string> present;
        if (!Columns(table, present)) return;
        std::vector<CColumnSpec> columns;
        for (int t = inMin; t <= inMax; ++t) columns.push_back({StrFormat("InDBT_%d", t), EKind::Double});
        CheckColumns(table, present, columns);
        // Rows are matched as the selection queries do: humidity within ±0.0001 of the class.
        std::vector<std::pair<double, int>> rows;
        CRecordsetPtr rs = m_db.OpenRecordset(StrFormat("select %s as h, %s as o from %s", humidity, outdoor, table));
        if (!rs) return;
        rs->MoveFirst();
        for (long r = 0; r < rs->GetRecordCount(); ++r, rs->MoveNext()) rows.emplace_back(rs->GetDouble("h"), rs->GetInt("o"));
        for (double rh : CPerformanceGrids::kHumidityClasses)
            for (int o = outMin; o <= outMax; ++o) {
                bool found = false;
                // Every pairing scans all rows, so the cost grows with classes × temperatures ×
                // rows.
                for (const auto& [h, out] : rows) found = found || (out == o && h > rh - 0.0001 && h < rh + 0.0001);
                if (!found) Problem(StrFormat("table %s: no row for humidity class %.1f and outdoor temperature %d", table, rh, o));
            }
    }

private:
    // Lowers ASCII letters only; every other byte, including those of multibyte characters, is
    // left unchanged.
    static std::string ToLower(std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return text;
    }

    CDatabaseManager& m_db;
    std::vector<std::string>& m_problems;
};
}  // namespace

// Runs every check in order and keeps going after a problem, so one call can report many. Without
// language columns the per-language checks have nothing to name, so the audit stops after a single
// problem.
void CheckCatalogue(CDatabaseManager& db, const std::string& picturesDir, std::vector<std::string>& problems) {
    CChecker check(db, problems);
    std::vector<std::string> languages;
    db.ListLanguages(languages);
    if (languages.empty()) {
        problems.push_back("table AllLanguage is missing or has no language columns; nothing else can be checked");
        return;
    }
    check.CheckTables(languages);
    check.CheckRowCounts();
    check.CheckRanges();
    check.CheckUnits(picturesDir);
    check.CheckPerformance();
    using G = CPerformanceGrids;
    check.CheckCoefficients("CoolingCoefficient", "I_RelHumid", "Odoor_DBT", G::kCoolIndoorMin, G::kCoolIndoorMax, G::kCoolOutdoorMin,
                            G::kCoolOutdoorMax);
    check.CheckCoefficients("HeatingCoefficient", "O_RelHumid", "Odoor_WBT", G::kHeatIndoorMin, G::kHeatIndoorMax, G::kHeatOutdoorWBMin,
                            G::kHeatOutdoorWBMax);
}

namespace {
// Reads the shape of a catalogue straight through SQLite, so that a broken file gives one reason
// instead of a catalogue error report per query.
class CShapeReader {
public:
    // If the open fails, the error is kept and every later Query returns false at once. SQLite
    // usually still returns a handle that carries the message.
    explicit CShapeReader(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &m_pDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) m_strError = Error();
    }
    // A handle from a failed open must be closed as well; closing a null handle does nothing.
    ~CShapeReader() { sqlite3_close_v2(m_pDb); }
    CShapeReader(const CShapeReader&) = delete;
    CShapeReader& operator=(const CShapeReader&) = delete;

    const std::string& LastError() const { return m_strError; }

    // Column names of a table (empty when it is missing); false when the file cannot be read.
    bool Columns(const std::string& table, std::vector<std::string>& columns) {
        columns.clear();
        return Query("pragma table_info(" + QuoteSqlName(table) + ")", [&](sqlite3_stmt* st) {
            const unsigned char* name = sqlite3_column_text(st, 1);
            columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "");
        });
    }

    // The single number a query gives; false when the file cannot be read.
    bool Count(const std::string& sql, long& n) {
        n = 0;
        // Only column 0 of the last row is kept; the count queries give exactly one row.
        return Query(sql, [&](sqlite3_stmt* st) { n = static_cast<long>(sqlite3_column_int64(st, 0)); });
    }

private:
    template <class F>
    bool Query(const std::string& sql, F row) {
        if (!m_strError.empty()) return false;
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(m_pDb, sql.c_str(), -1, &st, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            row(st);
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_DONE) m_strError = Error();
        sqlite3_finalize(st);
        return m_strError.empty();
    }

    // A null handle after the open means SQLite could not allocate one.
    std::string Error() const { return m_pDb ? sqlite3_errmsg(m_pDb) : "out of memory"; }

    sqlite3* m_pDb = nullptr;
    std::string m_strError;
};

// Names are compared without case, like SQLite identifiers.
bool Contains(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names)
        if (strcasecmp(n.c_str(), name.c_str()) == 0) return true;
    return false;
}

// Example: {"A", "B"} gives "A, B", and an empty list gives "none".
std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "none" : text;
}

// The column of a per-language table that holds the texts of one language ("" for other tables).
std::string LanguageColumn(const std::string& table, const std::string& language) {
    if (table == "Series" || table == "Outdoor") return "Name_" + language;
    if (table == "BranchType" || table == "AllLanguage") return language;
    if (table == "Room") return "Type_" + language;
    if (table == "Tips") return "Tips_" + language;
    return "";
}

// The first reason the catalogue cannot be used, or "".
std::string FindStartupFault(CShapeReader& reader, const std::string& language, CCatalogueStartupCheck& result) {
    // The lambda reads LastError when it is called, so it reports the error of the query that has
    // just failed.
    auto unreadable = [&] { return "it cannot be read (" + reader.LastError() + ")"; };
    // columns[i] follows the order of Tables(), so the later loops index both with the same i.
    std::vector<std::vector<std::string>> columns;
    for (const CTableSpec& spec : Tables()) {
        columns.emplace_back();
        if (!reader.Columns(spec.m_szTable, columns.back())) return unreadable();
        // An empty column list here means that the table does not exist.
        if (columns.back().empty()) return std::string("the table ") + spec.m_szTable + " is missing";
        for (const CColumnSpec& column : spec.m_columns)
            if (!Contains(columns.back(), column.m_strName))
                return std::string("the table ") + spec.m_szTable + " has no column " + column.m_strName;
        // Every page of the table is read once, so that a cut-off file shows here and not in the middle of a session.
        long rows = 0;
        if (!reader.Count(std::string("select count(*) from ") + QuoteSqlName(spec.m_szTable), rows)) return unreadable();
    }
    // The languages are the AllLanguage columns other than ID and Langu_ID, in table order. They
    // stay in result even if a later step fails.
    for (size_t i = 0; i < Tables().size(); ++i)
        if (std::string(Tables()[i].m_szTable) == "AllLanguage")
            for (const std::string& column : columns[i])
                if (column != "ID" && column != "Langu_ID") result.m_languages.push_back(column);
    // Sets m_bUnknownLanguage so the caller can tell a missing language apart from a broken file.
    if (!Contains(result.m_languages, language)) {
        result.m_bUnknownLanguage = true;
        return "it has no texts in the language \"" + language + "\" (languages: " + JoinNames(result.m_languages) + ")";
    }
    for (size_t i = 0; i < Tables().size(); ++i) {
        const std::string table = Tables()[i].m_szTable;
        const std::string column = LanguageColumn(table, language);
        if (!column.empty() && !Contains(columns[i], column)) return "the table " + table + " has no column " + column;
    }
    // Texts the program reads by number: every one must be there in the configured language.
    const std::pair<const char*, long> texts[] = {{"AllLanguage", CAllLanguage::kCount}, {"BranchType", CBranchType::kCount}};
    for (const auto& [table, needed] : texts) {
        long n = 0;
        // count(column) skips NULL cells, so a NULL text counts as absent. With 329 AllLanguage
        // rows and one NULL cell in the language column, n is 328 and the check fails.
        if (!reader.Count(StrFormat("select count(%s) from %s", QuoteSqlName(language).c_str(), table), n)) return unreadable();
        if (n < needed) return StrFormat("the table %s holds %ld %s texts, the program reads %ld", table, n, language.c_str(), needed);
    }
    // Only these four tables must have rows at startup; the other row minimums were checked above
    // as text counts.
    for (const char* table : {"Series", "Outdoor", "odus", "idus"}) {
        long n = 0;
        if (!reader.Count(std::string("select count(*) from ") + table, n)) return unreadable();
        if (n == 0) return std::string("the table ") + table + " has no rows";
    }
    return "";
}
}  // namespace

// The filesystem calls use error_code overloads, so a path that cannot be examined is reported as
// missing or as not a file instead of throwing. m_bOk is true only when no reason was found. Each
// reason is worded to follow "cannot be used: ".
CCatalogueStartupCheck CheckCatalogueAtStartup(const std::string& cataloguePath, const std::string& language) {
    CCatalogueStartupCheck result;
    std::error_code ec;
    if (!std::filesystem::exists(cataloguePath, ec)) {
        result.m_strReason = "the file does not exist";
    } else if (!std::filesystem::is_regular_file(cataloguePath, ec)) {
        result.m_strReason = "it is not a file";
    } else {
        CShapeReader reader(cataloguePath);
        result.m_strReason = reader.LastError().empty() ? FindStartupFault(reader, language, result)
                                                        : "it cannot be opened (" + reader.LastError() + ")";
    }
    result.m_bOk = result.m_strReason.empty();
    return result;
}

// Example: the reason "the table odus has no rows" gives "The catalogue <path> cannot be used: the
// table odus has no rows."
std::string CatalogueStartupMessage(const std::string& cataloguePath, const std::string& reason) {
    return "The catalogue " + cataloguePath + " cannot be used: " + reason + ".";
}
