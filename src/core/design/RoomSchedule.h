#pragma once
// A room schedule: the CSV file an engineer's project starts from, one row per room. UTF-8 (a
// byte-order mark is skipped), comma- or semicolon-separated (the header line decides; with
// semicolons a decimal comma is read too), fields quoted as spreadsheets write them, a header row
// naming the columns in any order:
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
    int m_nLine = 0;
    std::string m_strMessage;
};

// Reads the schedule's text. Every row is checked before anything is kept: the first fault comes
// back with its line and reason ("line 7: \"area\" must be a number above 0").
bool ReadRoomSchedule(const std::string& strText, CRoomSchedule& schedule, CScheduleError& error);
