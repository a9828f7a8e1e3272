#pragma once
// The result of one catalogue query: every row read at once, so the record count is exact and
// readers can loop by the count. Columns are read by name (case-insensitive, as the catalogue's
// field names are) and converted to text, double or 32-bit integer. A missing column, a NULL cell
// or a read past the last row is reported on standard output and reads as the type's default.
#include <memory>
#include <string>
#include <variant>
#include <vector>

// A cell or a bound parameter: NULL, integer, double or text.
using CSqlValue = std::variant<std::monostate, long long, double, std::string>;
using CSqlParams = std::vector<CSqlValue>;

class CRecordset {
public:
    CRecordset(std::vector<std::string> columns, std::vector<std::vector<CSqlValue>> rows);

    long GetRecordCount() const { return static_cast<long>(m_rows.size()); }
    void MoveFirst() { m_nRow = 0; }
    void MoveNext() { ++m_nRow; }
    bool IsEOF() const { return m_nRow >= m_rows.size(); }

    const std::vector<std::string>& GetColumnNames() const { return m_columns; }
    bool HasColumn(const std::string& column) const { return FindColumn(column) >= 0; }

    std::string GetString(const std::string& column) const;
    double GetDouble(const std::string& column) const;
    int GetInt(const std::string& column) const;

    // The same, leaving the target unchanged when the cell cannot be read (the record keeps its default).
    void Read(const std::string& column, std::string& value) const;
    void Read(const std::string& column, double& value) const;
    void Read(const std::string& column, int& value) const;

    // The conversions of one value, shared with the command-line checker.
    static std::string ToText(const CSqlValue& value);
    static double ToDouble(const CSqlValue& value);
    static int ToInt(const CSqlValue& value);

private:
    int FindColumn(const std::string& column) const;
    // The current row's cell, or nullptr after reporting why it cannot be read.
    const CSqlValue* Cell(const std::string& column) const;

    std::vector<std::string> m_columns;
    std::vector<std::vector<CSqlValue>> m_rows;
    size_t m_nRow = 0;
};

using CRecordsetPtr = std::shared_ptr<CRecordset>;

// Writes the catalogue error report to standard output (never shown in a window).
void ReportDatabaseError(long code, const std::string& meaning, const std::string& description);
