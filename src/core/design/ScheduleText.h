#pragma once
// A room schedule's bytes as text and records: the encoding read into UTF-8, and the separated,
// quoted fields as spreadsheets write them, each with where it stands in the file (line and
// column as an editor counts them: CR, LF and CRLF each end a line, a column is a character).
#include <cstdint>
#include <string>
#include <vector>

#include "design/RoomSchedule.h"

// Reads the bytes into UTF-8 as the options say (see CScheduleReadOptions); a leading byte-order
// mark is dropped. False with the line and column of the first byte that does not read, or with
// line 0 for an encoding iconv does not know.
bool DecodeScheduleBytes(const std::string& strBytes, const CScheduleReadOptions& options, std::string& strText, CScheduleError& error);

// A character a text cell may not hold: below U+0020, DEL, or U+0080 to U+009F.
struct CScheduleControl {
    int m_nLine = 0, m_nColumn = 0;
    uint32_t m_nCode = 0;
    bool IsLineBreak() const { return m_nCode == '\r' || m_nCode == '\n'; }
};

struct CScheduleField {
    std::string m_strText;                     // without quotes, trimmed of blanks (space, tab, U+00A0)
    int m_nLine = 0, m_nColumn = 0;            // where it starts (its opening quote when quoted)
    std::vector<CScheduleControl> m_controls;  // those left in m_strText, in order
};

struct CScheduleRecord {
    int m_nLine = 0;  // the line it starts on
    std::vector<CScheduleField> m_fields;
    bool IsBlank() const;
    // Drops the empty fields at the end: spreadsheets write them for columns once used.
    void DropTrailingEmpty();
};

// The separator the header line (the first line with more than separators and blanks) shows outside
// quotes: the most frequent of comma, semicolon and tab, the first of them on a tie; a comma when none.
char FindScheduleSeparator(const std::string& strText);

// Splits the text into records: quoted fields may hold separators, doubled quotes and line breaks
// (each counts as a line). False on a quote left open.
bool SplitScheduleRecords(const std::string& strText, char cSeparator, std::vector<CScheduleRecord>& records, CScheduleError& error);

// Every run of blanks holding a line break becomes one space; then trimmed.
std::string FoldScheduleLineBreaks(const std::string& strText);
