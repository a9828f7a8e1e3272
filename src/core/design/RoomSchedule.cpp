#include "design/RoomSchedule.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "base/Archive.h"
#include "base/Format.h"
#include "base/TextUtil.h"

namespace {

struct CRecord {
    int m_nLine = 0;
    std::vector<std::string> m_fields;
};

std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// UTF-8 decodes to UTF-16 and back unchanged; a broken byte would come back as U+FFFD.
bool IsValidUtf8(const std::string& s) { return Utf8FromUtf16(Utf16FromUtf8(s)) == s; }

constexpr std::array<const char*, 9> kColumns = {"zone", "room", "type", "area", "load", "indoor", "units", "length", "height"};

// The separator of the file: the first comma or semicolon of the header line outside quotes.
char FindSeparator(const std::string& strText) {
    bool bQuoted = false;
    for (char c : strText) {
        if (c == '"') bQuoted = !bQuoted;
        if (bQuoted) continue;
        if (c == '\n') break;
        if (c == ',' || c == ';') return c;
    }
    return ',';
}

// Splits the text into records as spreadsheets write them: quoted fields may hold separators,
// doubled quotes and line breaks. False on a quote left open.
bool SplitRecords(const std::string& strText, char cSeparator, std::vector<CRecord>& records, CScheduleError& error) {
    CRecord record;
    std::string field;
    bool bQuoted = false, bWasQuoted = false;
    int nLine = 1;
    record.m_nLine = 1;
    auto endField = [&] {
        record.m_fields.push_back(bWasQuoted ? field : Trim(field));
        field.clear();
        bWasQuoted = false;
    };
    for (size_t i = 0; i < strText.size(); ++i) {
        const char c = strText[i];
        if (bQuoted) {
            if (c == '"' && i + 1 < strText.size() && strText[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                bQuoted = false;
            } else {
                if (c == '\n') ++nLine;
                field += c;
            }
        } else if (c == '"' && Trim(field).empty()) {
            field.clear();
            bQuoted = bWasQuoted = true;
        } else if (c == cSeparator) {
            endField();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < strText.size() && strText[i + 1] == '\n') ++i;
            endField();
            records.push_back(std::move(record));
            record = CRecord{};
            record.m_nLine = ++nLine;
        } else {
            field += c;
        }
    }
    if (bQuoted) {
        error = {record.m_nLine, "a quoted field is not closed"};
        return false;
    }
    if (!field.empty() || !record.m_fields.empty()) {
        endField();
        records.push_back(std::move(record));
    }
    return true;
}

bool IsBlank(const CRecord& record) {
    return std::all_of(record.m_fields.begin(), record.m_fields.end(), [](const std::string& f) { return f.empty(); });
}

// A number as the file writes it: a decimal point, or with semicolons a decimal comma.
bool ReadNumber(std::string strText, char cSeparator, double& dValue) {
    if (cSeparator == ';') std::replace(strText.begin(), strText.end(), ',', '.');
    return ParsePlainDecimal(strText, dValue) && std::isfinite(dValue);
}

class CRowReader {
public:
    CRowReader(const CRecord& record, const std::map<std::string, size_t>& columns, char cSeparator)
        : m_record(record), m_columns(columns), m_cSeparator(cSeparator) {}

    std::string Text(const char* column) const {
        auto it = m_columns.find(column);
        return it == m_columns.end() || it->second >= m_record.m_fields.size() ? std::string() : m_record.m_fields[it->second];
    }

    // A number within [dLow, dHigh] (dLow itself excluded when bAboveLow), or none for an empty field.
    std::optional<double> Number(const char* column, double dLow, double dHigh, bool bAboveLow, const char* pszRange) const {
        const std::string text = Text(column);
        if (text.empty()) return std::nullopt;
        double d = 0;
        if (!ReadNumber(text, m_cSeparator, d) || d < dLow || (bAboveLow && d <= dLow) || d > dHigh)
            throw CScheduleError{m_record.m_nLine, StrFormat("\"%s\" must be a number %s, not \"%s\"", column, pszRange, text.c_str())};
        return d;
    }

private:
    const CRecord& m_record;
    const std::map<std::string, size_t>& m_columns;
    char m_cSeparator;
};

CScheduleRoom ReadRow(const CRecord& record, const std::map<std::string, size_t>& columns, char cSeparator) {
    const CRowReader row(record, columns, cSeparator);
    CScheduleRoom room;
    room.m_nLine = record.m_nLine;
    auto fail = [&](const std::string& strWhy) { throw CScheduleError{record.m_nLine, strWhy}; };
    if (record.m_fields.size() > columns.size()) fail(StrFormat("%zu fields where the header names %zu", record.m_fields.size(), columns.size()));
    room.m_strZone = row.Text("zone");
    room.m_strRoom = row.Text("room");
    if (room.m_strZone.empty()) fail("the room needs its \"zone\"");
    if (room.m_strRoom.empty()) fail("the room needs its name under \"room\"");
    room.m_strRoomType = row.Text("type");
    room.m_dArea = row.Number("area", 0, 100000, true, "above 0 (m²)");
    room.m_dLoad = row.Number("load", 0, 10000, true, "above 0 (kW)");
    if (room.m_dArea && room.m_dLoad) fail("give an \"area\" or a \"load\", not both");
    if (!room.m_dArea && !room.m_dLoad) fail("the room needs an \"area\" (with its \"type\") or a \"load\"");
    if (room.m_dArea && room.m_strRoomType.empty()) fail("an \"area\" needs the room \"type\"");
    if (room.m_dLoad && !room.m_strRoomType.empty()) fail("a room \"type\" goes with an \"area\", not with a \"load\"");
    room.m_strIndoorType = row.Text("indoor");
    if (const auto units = row.Number("units", 1, 16, false, "from 1 to 16")) {
        if (*units != std::floor(*units)) fail("\"units\" must be a whole number from 1 to 16, not \"" + row.Text("units") + "\"");
        room.m_nUnits = static_cast<int>(*units);
    }
    room.m_dLength = row.Number("length", 0, 1000, true, "above 0 up to 1000 (m)");
    room.m_dHeight = row.Number("height", -1000, 1000, false, "from -1000 to 1000 (m)").value_or(0);
    return room;
}

}  // namespace

std::vector<std::string> CRoomSchedule::Zones() const {
    std::vector<std::string> zones;
    for (const CScheduleRoom& room : m_rooms)
        if (std::find(zones.begin(), zones.end(), room.m_strZone) == zones.end()) zones.push_back(room.m_strZone);
    return zones;
}

bool ReadRoomSchedule(const std::string& strInput, CRoomSchedule& schedule, CScheduleError& error) {
    const std::string strText = strInput.compare(0, 3, "\xEF\xBB\xBF") == 0 ? strInput.substr(3) : strInput;
    if (!IsValidUtf8(strText)) {
        error = {1, "the file is not UTF-8 text"};
        return false;
    }
    const char cSeparator = FindSeparator(strText);
    std::vector<CRecord> records;
    if (!SplitRecords(strText, cSeparator, records, error)) return false;
    records.erase(std::remove_if(records.begin(), records.end(), IsBlank), records.end());
    if (records.empty()) {
        error = {1, "the file is empty: a header row names the columns"};
        return false;
    }
    std::map<std::string, size_t> columns;
    const CRecord& header = records.front();
    for (size_t i = 0; i < header.m_fields.size(); ++i) {
        const auto column = std::find_if(kColumns.begin(), kColumns.end(), [&](const char* c) { return EqualsNoCase(c, header.m_fields[i]); });
        if (column == kColumns.end()) {
            std::string known;
            for (const char* column : kColumns) known += std::string(known.empty() ? "" : ", ") + column;
            error = {header.m_nLine, "unknown column \"" + header.m_fields[i] + "\" (the columns are " + known + ")"};
            return false;
        }
        if (!columns.emplace(*column, i).second) {
            error = {header.m_nLine, std::string("the column \"") + *column + "\" is named twice"};
            return false;
        }
    }
    for (const char* required : {"zone", "room"}) {
        if (!columns.count(required)) {
            error = {header.m_nLine, std::string("the header lacks the column \"") + required + "\""};
            return false;
        }
    }
    CRoomSchedule read;
    std::map<std::pair<std::string, std::string>, int> seen;
    try {
        for (size_t i = 1; i < records.size(); ++i) {
            CScheduleRoom room = ReadRow(records[i], columns, cSeparator);
            const auto [it, bNew] = seen.emplace(std::make_pair(room.m_strZone, room.m_strRoom), room.m_nLine);
            if (!bNew)
                throw CScheduleError{room.m_nLine, StrFormat("room \"%s\" of zone \"%s\" is already on line %d", room.m_strRoom.c_str(),
                                                             room.m_strZone.c_str(), it->second)};
            read.m_rooms.push_back(std::move(room));
        }
    } catch (const CScheduleError& e) {
        error = e;
        return false;
    }
    if (read.m_rooms.empty()) {
        error = {header.m_nLine, "the schedule lists no room"};
        return false;
    }
    schedule = std::move(read);
    return true;
}
