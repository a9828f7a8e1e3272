#pragma once
// A room schedule: the CSV file an engineer's project starts from, one row per room, as
// spreadsheets write it. UTF-8 (with or without its byte-order mark), UTF-16 with its mark, else the
// legacy encoding of the user's spreadsheets; separated by commas, semicolons or tabs (the header
// line decides; with semicolons the decimal mark is a comma); fields quoted as spreadsheets quote
// them and trimmed; a header row naming the columns in any order:
//
//   zone    rooms of one zone are never served by one subsystem with another zone's   required
//   room    the room's name, unique within its zone                                    required
//   type    a catalogue room type, with area                                           } one of
//   area    floor area in m²                                                           } the two
//   load    design load in kW (cooling or heating as the project's design load says)   }
//   indoor  indoor type word (as the indoor dialog lists them)                         optional
//   units   number of indoor units sharing the room's load evenly (1 to 16)            optional
//   length  pipe run from the zone's first branch joint to the unit in m               optional
//   height  the unit's height difference to the outdoor unit in m                      optional
#include <optional>
#include <string>
#include <vector>

// Texts are trimmed and hold no control character (a line break in a quoted zone or name is one space).
struct CScheduleRoom {
    int m_nLine = 0;  // line of the file the row starts on
    std::string m_strZone;
    std::string m_strRoom;
    std::string m_strRoomType;          // with an area
    std::optional<double> m_dArea;      // m²
    std::optional<double> m_dLoad;      // kW
    std::string m_strIndoorType;        // "" for the proposal's default
    std::optional<int> m_nUnits;        // none: as many as the load needs, at least one
    std::optional<double> m_dLength;    // m
    double m_dHeight = 0;               // m
};

struct CRoomSchedule {
    std::vector<CScheduleRoom> m_rooms;
    // The zones in the order they first appear.
    std::vector<std::string> Zones() const;
};

struct CScheduleError {
    int m_nLine = 0;  // 0: the file as a whole (it cannot be read, its encoding is unknown)
    std::string m_strMessage;
    int m_nColumn = 0;  // the character of the line, from 1; 0: none
};

// How the schedule's bytes are read.
struct CScheduleReadOptions {
    // The file's encoding as iconv names it ("GB18030", "UTF-16LE" …), used as given. "": UTF-16 by
    // its byte-order mark, else UTF-8 (with or without its mark), else the legacy encoding.
    std::string m_strEncoding;
    // What bytes that are not UTF-8 are read as: what the user's spreadsheets write.
    std::string m_strLegacyEncoding = "WINDOWS-1252";
};

// The options for a catalogue language: spreadsheets in Chinese write GB18030, others Windows-1252.
CScheduleReadOptions ScheduleReadOptionsFor(const std::string& strCatalogueLanguage);

// Reads the schedule's bytes. Every row is checked before anything is kept: the first fault comes
// back with its line, its column where it has one, and the reason ("line 7, column 12: \"area\"
// must be a number above 0 (m²), not \"20 m2\"").
bool ReadRoomSchedule(const std::string& strBytes, CRoomSchedule& schedule, CScheduleError& error,
                      const CScheduleReadOptions& options = {});

// Reads the schedule file. A missing or unreadable file, a folder, a device or a pipe is refused
// with line 0 and the cause, without waiting on it.
bool ReadRoomScheduleFile(const std::string& strPath, CRoomSchedule& schedule, CScheduleError& error,
                          const CScheduleReadOptions& options = {});
