#pragma once
// One fuzz input for room schedules, shared by the libFuzzer target and the test that replays the
// seeds and every input that once failed. The reader must refuse with a line of the file and a
// reason, or keep only rooms as the format promises them: a zone and a name, unique together, an
// area with its room type or a load, numbers in their ranges, lines in file order.
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "design/RoomSchedule.h"

inline bool CheckScheduleInput(const uint8_t* data, size_t size, std::string& strProblem) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CRoomSchedule schedule;
    CScheduleError error;
    int nLines = 1;
    for (char c : text) nLines += c == '\n' || c == '\r';
    if (!ReadRoomSchedule(text, schedule, error)) {
        if (error.m_nLine < 1 || error.m_nLine > nLines || error.m_strMessage.empty()) {
            strProblem = "a refusal without a line of the file or a reason: line " + std::to_string(error.m_nLine) + ": " + error.m_strMessage;
            return false;
        }
        return true;
    }
    std::set<std::pair<std::string, std::string>> seen;
    int nLast = 1;
    for (const CScheduleRoom& room : schedule.m_rooms) {
        auto broken = [&](const std::string& why) {
            strProblem = "line " + std::to_string(room.m_nLine) + ": " + why;
            return false;
        };
        if (room.m_nLine <= nLast || room.m_nLine > nLines) return broken("a line out of order or beyond the file");
        nLast = room.m_nLine;
        if (room.m_strZone.empty() || room.m_strRoom.empty()) return broken("a room without zone or name");
        if (!seen.emplace(room.m_strZone, room.m_strRoom).second) return broken("a room kept twice");
        if (room.m_dArea.has_value() == room.m_dLoad.has_value()) return broken("not exactly one of area and load");
        if (room.m_dArea && (!(*room.m_dArea > 0) || room.m_strRoomType.empty())) return broken("an area without its type or not above 0");
        if (room.m_dLoad && (!(*room.m_dLoad > 0) || !room.m_strRoomType.empty())) return broken("a load not above 0 or with a type");
        if (room.m_nUnits && (*room.m_nUnits < 1 || *room.m_nUnits > 16)) return broken("a unit count out of range");
        if (room.m_dLength && !(*room.m_dLength > 0 && *room.m_dLength <= 1000)) return broken("a length out of range");
        if (!(room.m_dHeight >= -1000 && room.m_dHeight <= 1000)) return broken("a height out of range");
    }
    if (schedule.m_rooms.empty()) {
        strProblem = "a schedule kept without rooms";
        return false;
    }
    return true;
}
