/*
 * Turns a schedule's bytes into checked rooms: the schedule-text helpers decode the bytes, find
 * the separator and split records; the first non-blank record is mapped to the known columns, the
 * file's decimal mark is settled from every row's number cells before any row is read, and each
 * row becomes a CScheduleRoom. Any fault throws a CScheduleError that ReadRoomSchedule catches and
 * returns, so a schedule is stored only whole. ReadRoomScheduleFile checks the path's kind and
 * size before it opens and reads it.
 */
#include "design/RoomSchedule.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Format.h"
#include "base/TextUtil.h"
#include "design/ScheduleText.h"

namespace {

// The only column names a header may use, matched without regard to case; ColumnList shows them in
// this order.
constexpr std::array<const char*, 9> kColumns = {"zone", "room", "type", "area", "load", "indoor", "units", "length", "height"};
// The columns whose cells FindDecimalMark looks at for the file's decimal mark.
constexpr std::array<const char*, 5> kNumberColumns = {"area", "load", "units", "length", "height"};
// Far beyond any schedule; a larger file is a mistake and is not read into memory.
constexpr off_t kLargestFile = 64 << 20;

// Bytes of a space that groups thousands at i: space, U+00A0 or U+202F; 0 for anything else.
size_t GroupSpaceAt(std::string_view s, size_t i) {
    // Callers pass an i inside the text; compare clips its length at the end of the view, so a
    // lone lead byte at the end is no space.
    if (s[i] == ' ') return 1;
    if (s.compare(i, 2, "\xC2\xA0") == 0) return 2;
    return s.compare(i, 3, "\xE2\x80\xAF") == 0 ? 3 : 0;
}

// A number cell read on its own: digits with at most one decimal mark, thousands grouped in threes
// by the other mark or by spaces.
struct CNumberCell {
    bool m_bNumber = false;
    std::string m_strPlain;  // what ParsePlainDecimal reads: "-1200.5"
    char m_cDecimal = 0;     // the decimal mark the cell shows it uses, if it shows one
    // A lone mark between one to three digits and three ("1.200", "1,200") groups thousands or is
    // the decimal mark, as the file's decimal mark says; m_strPlain reads it as the decimal mark.
    char m_cEither = 0;
    std::string m_strIfGroup;  // "1200"
};

// A '+' is dropped and a '-' kept; digits collect into runs split at each separator, and any other
// character makes the cell no number, so "20 m2" fails at the 'm'. An empty cell or a lone sign
// leaves one empty run and is no number.
CNumberCell ReadNumberCell(std::string_view text) {
    CNumberCell cell;
    std::string sign;
    size_t i = 0;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        sign = text[0] == '-' ? "-" : "";
        i = 1;
    }
    std::vector<std::string> runs(1);  // the digits between separators
    std::string seps;                  // the separators: '.', ',' or ' ' for any space
    while (i < text.size()) {
        if (text[i] >= '0' && text[i] <= '9') {
            runs.back() += text[i++];
        } else if (text[i] == '.' || text[i] == ',') {
            seps += text[i++];
            runs.emplace_back();
        } else if (const size_t n = GroupSpaceAt(text, i)) {
            seps += ' ';
            runs.emplace_back();
            i += n;
        } else {
            return cell;
        }
    }
    const size_t n = seps.size();
    auto join = [&](size_t nRuns) {
        std::string s;
        for (size_t k = 0; k < nRuns; ++k) s += runs[k];
        return s;
    };
    // The first nRuns runs are a whole number, grouped in threes when there are several.
    auto whole = [&](size_t nRuns) {
        // Grouped runs need a first run of one to three digits not starting with 0 and every later
        // run of exactly three: "12.345.678" passes, "012.345.678" and "1.23.456" do not.
        if (nRuns == 1) return !runs[0].empty();
        if (runs[0].empty() || runs[0].size() > 3 || runs[0][0] == '0') return false;
        return std::all_of(runs.begin() + 1, runs.begin() + static_cast<std::ptrdiff_t>(nRuns), [](const std::string& r) { return r.size() == 3; });
    };
    const char last = n ? seps.back() : 0;
    // Separators all of one kind count as groups when there are at least two or they are spaces; a
    // single point or comma goes on to be read as a decimal mark.
    if (n == 0 || (seps.find_first_not_of(last) == std::string::npos && (n >= 2 || last == ' '))) {
        // No separator but those that group: a whole number.
        if (!whole(n + 1)) return cell;
        // Points that group imply a comma decimal mark and the other way round: "1.200.000" is
        // 1200000 and shows ','.
        if (last == '.' || last == ',') cell.m_cDecimal = last == '.' ? ',' : '.';
        cell.m_strPlain = sign + join(n + 1);
        cell.m_bNumber = true;
        return cell;
    }
    // The last separator is the decimal mark, after groups of one other kind.
    const std::string groups = seps.substr(0, n - 1);
    // A space cannot be the decimal mark, nor can a mark already used to group, and the groups
    // before it must be one kind: "1.200,5" is 1200.5 showing ',', while "1,200.000,5" is no
    // number.
    if (last == ' ' || groups.find(last) != std::string::npos || (!groups.empty() && groups.find_first_not_of(groups[0]) != std::string::npos))
        return cell;
    const std::string strWhole = join(n), strFraction = runs[n];
    // With groups the whole part must be grouped in threes; a mark with no digit on either side,
    // as ".", is no number.
    if ((n > 1 && !whole(n)) || (strWhole.empty() && strFraction.empty())) return cell;
    cell.m_bNumber = true;
    cell.m_strPlain = sign + strWhole + "." + strFraction;
    // Only one mark after one to three digits not starting with 0 and before exactly three digits
    // stays open: "1,200" is 1.2 or 1200, while "0,500", "12,5" and "1,2000" show their mark as
    // decimal.
    if (n == 1 && !strWhole.empty() && strWhole.size() <= 3 && strWhole[0] != '0' && strFraction.size() == 3) {
        cell.m_cEither = last;
        cell.m_strIfGroup = sign + strWhole + strFraction;
    } else {
        cell.m_cDecimal = last;
    }
    return cell;
}

// The file's decimal mark: the separator's (a comma with semicolons, a point with commas, none with
// tabs) unless its numbers show another or both; 0 when unsettled.
char FileDecimalMark(char cSeparator, bool bShowsPoint, bool bShowsComma) {
    // The separator's default: semicolons mean a comma, commas a point, tabs none.
    const char cDefault = cSeparator == ';' ? ',' : cSeparator == ',' ? '.' : 0;
    // Cells showing both marks leave it unsettled; showing neither leaves the default.
    if (bShowsPoint == bShowsComma) return bShowsPoint ? 0 : cDefault;
    const char cShown = bShowsPoint ? '.' : ',';
    // One mark shown settles it unless it contradicts the separator's default: a semicolon file
    // whose cells show a point is unsettled.
    return !cDefault || cDefault == cShown ? cShown : 0;
}

std::string ColumnList() {
    std::string known;
    for (const char* column : kColumns) known += std::string(known.empty() ? "" : ", ") + column;
    return known;
}

CScheduleError FieldError(const CScheduleField& field, const std::string& strWhy) { return {field.m_nLine, strWhy, field.m_nColumn}; }

// The first control character the field may not hold, refused where it stands.
void CheckControls(const CScheduleField& field, const std::string& strWhere, bool bFoldLineBreaks) {
    for (const CScheduleControl& control : field.m_controls) {
        if (bFoldLineBreaks && control.IsLineBreak()) continue;
        std::string what = control.IsLineBreak() ? "a line break" : control.m_nCode == '\t' ? "a tab" : StrFormat("the control character U+%04X", control.m_nCode);
        if (control.m_nCode == 0) what += " (is the file UTF-16 without its byte-order mark?)";
        throw CScheduleError{control.m_nLine, strWhere + " holds " + what, control.m_nColumn};
    }
}

// Reads one record's cells by column name for ReadRow; it keeps references, so it must not outlive
// the record and the column map it was made from.
class CRowReader {
public:
    CRowReader(const CScheduleRecord& record, const std::map<std::string, size_t>& columns, char cDecimal)
        : m_record(record), m_columns(columns), m_cDecimal(cDecimal) {}

    const CScheduleField* Field(const char* column) const {
        auto it = m_columns.find(column);
        // No field when the header lacks the column or the row stops before it.
        return it == m_columns.end() || it->second >= m_record.m_fields.size() ? nullptr : &m_record.m_fields[it->second];
    }
    std::string Text(const char* column) const {
        const CScheduleField* field = Field(column);
        return field ? field->m_strText : std::string();
    }

    // A number within [dLow, dHigh] (dLow itself excluded when bAboveLow), or none for an empty field.
    std::optional<double> Number(const char* column, double dLow, double dHigh, bool bAboveLow, const char* pszRange) const {
        const CScheduleField* field = Field(column);
        // An empty cell gives no value, so optional columns may be left blank.
        if (!field || field->m_strText.empty()) return std::nullopt;
        const std::string& text = field->m_strText;
        const CNumberCell cell = ReadNumberCell(text);
        std::string plain = cell.m_strPlain;
        // An open cell follows the file's mark: in a comma file "1.200" reads 1200 and "1,200"
        // reads 1.2; an unsettled file refuses it and shows both readings.
        if (cell.m_bNumber && cell.m_cEither) {
            if (!m_cDecimal) {
                std::string decimal = cell.m_strPlain;
                while (decimal.back() == '0') decimal.pop_back();
                if (decimal.back() == '.') decimal.pop_back();
                throw FieldError(*field, StrFormat("\"%s\" \"%s\" could be %s or %s: the file does not settle its decimal mark; write the number "
                                                   "without a thousands separator",
                                                   column, text.c_str(), cell.m_strIfGroup.c_str(), decimal.c_str()));
            }
            if (cell.m_cEither != m_cDecimal) plain = cell.m_strIfGroup;
        }
        double d = 0;
        // A cell that is no number, not finite or out of range fails with the column's range in
        // the message.
        if (!cell.m_bNumber || !ParsePlainDecimal(plain, d) || !std::isfinite(d) || d < dLow || (bAboveLow && d <= dLow) || d > dHigh)
            throw FieldError(*field, StrFormat("\"%s\" must be a number %s, not \"%s\"", column, pszRange, text.c_str()));
        return d;
    }

    // What the engine keeps of an area or a load is rounded to two decimals: it must not be 0.
    void CheckKept(const char* column, const std::optional<double>& value, const char* pszUnit) const {
        // A load of 0.004 passes "above 0" but rounds to 0; Field is not null here since the value
        // came from that field.
        if (value && RoundTo2(*value) < 0.01)
            throw FieldError(*Field(column), StrFormat("\"%s\" must be at least 0.01 (%s), not \"%s\"", column, pszUnit, Text(column).c_str()));
    }

private:
    const CScheduleRecord& m_record;
    const std::map<std::string, size_t>& m_columns;
    char m_cDecimal;
};

// The record is taken by copy so its trailing empty fields can be dropped and its name fields
// folded.
CScheduleRoom ReadRow(CScheduleRecord record, const std::vector<std::string>& header, const std::map<std::string, size_t>& columns, char cDecimal) {
    auto fail = [&](const std::string& strWhy) { throw CScheduleError{record.m_nLine, strWhy}; };
    record.DropTrailingEmpty();
    // Fields past the header's count make the row too long; the error points at the first of them
    // that holds text.
    if (record.m_fields.size() > header.size()) {
        const auto extra = std::find_if(record.m_fields.begin() + static_cast<std::ptrdiff_t>(header.size()), record.m_fields.end(),
                                        [](const CScheduleField& f) { return !f.m_strText.empty(); });
        throw FieldError(*extra, StrFormat("%zu fields where the header names %zu", record.m_fields.size(), header.size()));
    }
    for (size_t i = 0; i < record.m_fields.size(); ++i) {
        // ReadHeader has made sure zone and room exist, so at cannot throw here.
        const bool bName = i == columns.at("zone") || i == columns.at("room");
        // header has an entry for every field left, since rows longer than it were refused above.
        CheckControls(record.m_fields[i], "\"" + header[i] + "\"", bName);
        // Only the zone and room fold line breaks into a space; a break in any other field was
        // refused by CheckControls.
        if (bName) record.m_fields[i].m_strText = FoldScheduleLineBreaks(record.m_fields[i].m_strText);
    }
    const CRowReader row(record, columns, cDecimal);
    CScheduleRoom room;
    room.m_nLine = record.m_nLine;
    room.m_strZone = row.Text("zone");
    room.m_strRoom = row.Text("room");
    if (room.m_strZone.empty()) fail("the room needs its \"zone\"");
    if (room.m_strRoom.empty()) fail("the room needs its name under \"room\"");
    room.m_strRoomType = row.Text("type");
    // Both numbers are read before the rules below, so a malformed area or load is reported ahead
    // of a missing or doubled one.
    room.m_dArea = row.Number("area", 0, 100000, true, "above 0 (m²)");
    room.m_dLoad = row.Number("load", 0, 10000, true, "above 0 (kW)");
    row.CheckKept("area", room.m_dArea, "m²");
    row.CheckKept("load", room.m_dLoad, "kW");
    // Exactly one of area and load is given, and a type exactly when there is an area.
    if (room.m_dArea && room.m_dLoad) fail("give an \"area\" or a \"load\", not both");
    if (!room.m_dArea && !room.m_dLoad) fail("the room needs an \"area\" (with its \"type\") or a \"load\"");
    if (room.m_dArea && room.m_strRoomType.empty()) fail("an \"area\" needs the room \"type\"");
    if (room.m_dLoad && !room.m_strRoomType.empty()) fail("a room \"type\" goes with an \"area\", not with a \"load\"");
    room.m_strIndoorType = row.Text("indoor");
    // Read with 1 allowed, then a value such as 2.5 is refused as not whole.
    if (const auto units = row.Number("units", 1, 16, false, "from 1 to 16")) {
        if (*units != std::floor(*units))
            throw FieldError(*row.Field("units"), "\"units\" must be a whole number from 1 to 16, not \"" + row.Text("units") + "\"");
        room.m_nUnits = static_cast<int>(*units);
    }
    room.m_dLength = row.Number("length", 0, 1000, true, "above 0 up to 1000 (m)");
    // A missing height counts as 0; it may be negative.
    room.m_dHeight = row.Number("height", -1000, 1000, false, "from -1000 to 1000 (m)").value_or(0);
    return room;
}

// The header's columns by name; the names as the header writes them, by position.
void ReadHeader(CScheduleRecord header, std::map<std::string, size_t>& columns, std::vector<std::string>& names) {
    header.DropTrailingEmpty();
    for (size_t i = 0; i < header.m_fields.size(); ++i) {
        const CScheduleField& field = header.m_fields[i];
        CheckControls(field, "the header", false);
        if (field.m_strText.empty()) throw FieldError(field, StrFormat("column %zu of the header has no name (the columns are %s)", i + 1, ColumnList().c_str()));
        const auto column = std::find_if(kColumns.begin(), kColumns.end(), [&](const char* c) { return EqualsNoCase(c, field.m_strText); });
        if (column == kColumns.end()) throw FieldError(field, "unknown column \"" + field.m_strText + "\" (the columns are " + ColumnList() + ")");
        if (!columns.emplace(*column, i).second) throw FieldError(field, std::string("the column \"") + *column + "\" is named twice");
        names.push_back(*column);
    }
    for (const char* required : {"zone", "room"})
        if (!columns.count(required)) throw CScheduleError{header.m_nLine, std::string("the header lacks the column \"") + required + "\""};
}

// What the rows' numbers show of the file's decimal mark.
char FindDecimalMark(const std::vector<CScheduleRecord>& rows, const std::map<std::string, size_t>& columns, char cSeparator) {
    bool bShows[2] = {false, false};  // point, comma
    for (const CScheduleRecord& row : rows)
        for (const char* column : kNumberColumns) {
            const auto it = columns.find(column);
            if (it == columns.end() || it->second >= row.m_fields.size()) continue;
            const char c = ReadNumberCell(row.m_fields[it->second].m_strText).m_cDecimal;
            if (c) bShows[c == ','] = true;
        }
    return FileDecimalMark(cSeparator, bShows[0], bShows[1]);
}

}  // namespace

// Zones are compared as exact text, so names differing only in case are distinct zones.
std::vector<std::string> CRoomSchedule::Zones() const {
    std::vector<std::string> zones;
    for (const CScheduleRoom& room : m_rooms)
        if (std::find(zones.begin(), zones.end(), room.m_strZone) == zones.end()) zones.push_back(room.m_strZone);
    return zones;
}

CScheduleReadOptions ScheduleReadOptionsFor(const std::string& strCatalogueLanguage) {
    CScheduleReadOptions options;
    // Only a Chinese catalogue changes the legacy encoding; any other language keeps the default.
    if (EqualsNoCase(strCatalogueLanguage, "Chinese")) options.m_strLegacyEncoding = "GB18030";
    return options;
}

bool ReadRoomSchedule(const std::string& strBytes, CRoomSchedule& schedule, CScheduleError& error, const CScheduleReadOptions& options) {
    std::string strText;
    if (!DecodeScheduleBytes(strBytes, options, strText, error)) return false;
    const char cSeparator = FindScheduleSeparator(strText);
    std::vector<CScheduleRecord> records;
    if (!SplitScheduleRecords(strText, cSeparator, records, error)) return false;
    // Blank records go before the header is taken, so the header is the first non-blank record;
    // kept records still carry their own line numbers.
    records.erase(std::remove_if(records.begin(), records.end(), [](const CScheduleRecord& r) { return r.IsBlank(); }), records.end());
    if (records.empty()) {
        error = {1, "the file is empty: a header row names the columns"};
        return false;
    }
    CRoomSchedule read;
    try {
        std::map<std::string, size_t> columns;
        std::vector<std::string> header;
        ReadHeader(records.front(), columns, header);
        const std::vector<CScheduleRecord> rows(records.begin() + 1, records.end());
        // The decimal mark is settled from all rows before the first row is read, since an open
        // cell in any row depends on it.
        const char cDecimal = FindDecimalMark(rows, columns, cSeparator);
        std::map<std::pair<std::string, std::string>, int> seen;
        for (const CScheduleRecord& record : rows) {
            CScheduleRoom room = ReadRow(record, header, columns, cDecimal);
            // Zone and room must be unique together, compared as exact text; a repeat names the
            // line of the first.
            const auto [it, bNew] = seen.emplace(std::make_pair(room.m_strZone, room.m_strRoom), room.m_nLine);
            if (!bNew)
                throw CScheduleError{room.m_nLine, StrFormat("room \"%s\" of zone \"%s\" is already on line %d", room.m_strRoom.c_str(),
                                                             room.m_strZone.c_str(), it->second)};
            read.m_rooms.push_back(std::move(room));
        }
    } catch (const CScheduleError& e) {
        // The first fault ends the read; schedule is assigned only after every row passed, so on
        // failure the caller's schedule is left as it was.
        error = e;
        return false;
    }
    // A header with no rows after it fails here, pointing at the header's line.
    if (read.m_rooms.empty()) {
        error = {records.front().m_nLine, "the schedule lists no room"};
        return false;
    }
    schedule = std::move(read);
    return true;
}

bool ReadRoomScheduleFile(const std::string& strPath, CRoomSchedule& schedule, CScheduleError& error, const CScheduleReadOptions& options) {
    auto refuse = [&](const std::string& strWhy) {
        error = {0, strWhy};
        return false;
    };
    // Looked at before it is opened: opening a pipe or a device could wait for ever.
    struct stat st{};
    if (::stat(strPath.c_str(), &st) != 0) return refuse(std::string("cannot be read: ") + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return refuse("is a folder, not a room schedule");
    if (!S_ISREG(st.st_mode)) return refuse("is not a regular file (a device, pipe or socket), not a room schedule");
    // The size shows in whole MB by shifting: a 100 MiB file reads "is 100 MB".
    if (st.st_size > kLargestFile) return refuse(StrFormat("is %lld MB, too large for a room schedule", static_cast<long long>(st.st_size >> 20)));
    // O_NONBLOCK keeps the open from waiting should the path have become a pipe since stat; fstat
    // then checks the opened file is still a regular one.
    const int fd = ::open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(std::string("cannot be read: ") + std::strerror(errno));
    std::string bytes;
    bool bRead = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);  // the same file as looked at
    int nError = bRead ? 0 : EINVAL;
    char buffer[65536];
    while (bRead) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // An interrupted read is retried.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            nError = errno;
            bRead = false;
        } else if (n == 0) {
            break;
        } else if (bytes.size() + static_cast<size_t>(n) > static_cast<size_t>(kLargestFile)) {
            nError = EFBIG;
            bRead = false;
        } else {
            bytes.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    // Any failure after open closes the descriptor first and reports the errno kept.
    if (!bRead) return refuse(std::string("cannot be read: ") + std::strerror(nError));
    return ReadRoomSchedule(bytes, schedule, error, options);
}
