/*
 * Column reads over a result that is already fully loaded. Every typed getter and Read goes
 * through Cell, which resolves the column name, checks the current row and rejects NULL. Cell
 * reports each fault through ReportDatabaseError before returning nullptr. The static To*
 * conversions then turn the variant into text, double or int, which fixes how a cell stored as one
 * type reads as another.
 */
#include "catalogue/Recordset.h"

#include <cmath>
#include <cstdio>
#include <strings.h>

#include "base/Format.h"

namespace {
// Our own error codes for reading faults (the engine's codes are all below 0x1000).
constexpr long kErrNoColumn = 0x800A0CC1;   // item cannot be found in the collection
constexpr long kErrNullValue = 0x80020005;  // type mismatch
constexpr long kErrNoRow = 0x800A0BCD;      // no current record
}  // namespace

void ReportDatabaseError(long code, const std::string& meaning, const std::string& description) {
    const std::string source = "Velisk catalogue";
    // The code is printed twice: once as plain hex, and once masked to 32 bits and padded to eight
    // digits.
    std::string text = StrFormat("\t Error number: %lx\t%s", static_cast<unsigned long>(code), description.c_str());
    text += "Error\n";
    text += StrFormat("\tCode = %08lx\n", static_cast<unsigned long>(code) & 0xFFFFFFFFul);
    text += StrFormat("\tCode meaning = %s\n", meaning.c_str());
    text += StrFormat("\tSource = %s\n", source.c_str());
    text += StrFormat("\tDescription = %s\n", description.c_str());
    // Output goes only to standard output and is flushed at once, so it appears immediately.
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

CRecordset::CRecordset(std::vector<std::string> columns, std::vector<std::vector<CSqlValue>> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows)) {}

int CRecordset::FindColumn(const std::string& column) const {
    // Linear, case-insensitive scan; when two columns differ only in case, the first one wins.
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (strcasecmp(m_columns[i].c_str(), column.c_str()) == 0) return static_cast<int>(i);
    return -1;
}

const CSqlValue* CRecordset::Cell(const std::string& column) const {
    int index = FindColumn(column);
    // The checks run in this order, so a misspelt column is reported as missing even when the
    // position is past the last row.
    if (index < 0) {
        ReportDatabaseError(kErrNoColumn, "Item cannot be found in the collection",
                            "No column named " + column + " in the result");
        return nullptr;
    }
    // m_nRow can exceed the row count because MoveNext does not stop at the end.
    if (m_nRow >= m_rows.size()) {
        ReportDatabaseError(kErrNoRow, "No current record", "Reading " + column + " past the last row");
        return nullptr;
    }
    const CSqlValue& value = m_rows[m_nRow][static_cast<size_t>(index)];
    // NULL counts as a fault rather than an empty value, so Read keeps the target's default and
    // the Get methods return "", 0.0 or 0.
    if (std::holds_alternative<std::monostate>(value)) {
        ReportDatabaseError(kErrNullValue, "Type mismatch", "Column " + column + " is NULL");
        return nullptr;
    }
    return &value;
}

std::string CRecordset::ToText(const CSqlValue& value) {
    if (auto p = std::get_if<std::string>(&value)) return *p;
    if (auto p = std::get_if<long long>(&value)) return StrFormat("%lld", *p);
    // %.15g keeps up to 15 significant digits and drops trailing zeros: 2.5 reads as "2.5" and 3.0
    // as "3".
    if (auto p = std::get_if<double>(&value)) return StrFormat("%.15g", *p);
    return {};
}

double CRecordset::ToDouble(const CSqlValue& value) {
    if (auto p = std::get_if<double>(&value)) return *p;
    if (auto p = std::get_if<long long>(&value)) return static_cast<double>(*p);
    if (auto p = std::get_if<std::string>(&value)) return ParseDouble(*p);
    return 0.0;
}

int CRecordset::ToInt(const CSqlValue& value) {
    if (auto p = std::get_if<long long>(&value)) return static_cast<int>(*p);
    // Doubles convert as the variant conversion does: to the nearest integer, halves to even.
    if (auto p = std::get_if<double>(&value)) return static_cast<int>(std::nearbyint(*p));
    // Text is parsed as a double first and then rounded the same way as a double cell.
    if (auto p = std::get_if<std::string>(&value)) return static_cast<int>(std::nearbyint(ParseDouble(*p)));
    return 0;
}

std::string CRecordset::GetString(const std::string& column) const {
    const CSqlValue* value = Cell(column);
    // Unlike Read, a cell that cannot be read gives the type's default here instead of leaving a
    // target unchanged.
    return value ? ToText(*value) : std::string();
}

double CRecordset::GetDouble(const std::string& column) const {
    const CSqlValue* value = Cell(column);
    return value ? ToDouble(*value) : 0.0;
}

int CRecordset::GetInt(const std::string& column) const {
    const CSqlValue* value = Cell(column);
    return value ? ToInt(*value) : 0;
}

void CRecordset::Read(const std::string& column, std::string& value) const {
    if (const CSqlValue* cell = Cell(column)) value = ToText(*cell);
}

void CRecordset::Read(const std::string& column, double& value) const {
    if (const CSqlValue* cell = Cell(column)) value = ToDouble(*cell);
}

void CRecordset::Read(const std::string& column, int& value) const {
    if (const CSqlValue* cell = Cell(column)) value = ToInt(*cell);
}
