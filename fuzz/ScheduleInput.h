#pragma once
// One fuzz input for room schedules, shared by the libFuzzer target and the test that replays the
// seeds and every input that once failed. Read as an English and as a Chinese catalogue would
// (Windows-1252 or GB18030 for what is not UTF-8), the reader must refuse with a line of the file,
// a column that is none or within the file, and a reason, or keep only rooms as the format promises
// them: a zone and a name, unique together, texts trimmed, UTF-8 and free of control characters, an
// area with its room type or a load, numbers in their ranges (an area or load that is not 0 when
// rounded to two decimals), lines in file order.
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "base/Archive.h"
#include "base/Format.h"
#include "design/RoomSchedule.h"

// Why a kept text breaks the promise, or "".
inline std::string ScheduleTextFault(const std::string& text) {
    if (Utf8FromUtf16(Utf16FromUtf8(text)) != text) return "a text that is not UTF-8";
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F || (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0))
            return "a control character in a text";
    }
    auto blank = [&](size_t i, size_t n) {
        return n == 1 ? text[i] == ' ' || text[i] == '\t' : text.compare(i, 2, "\xC2\xA0") == 0;
    };
    if (!text.empty() && (blank(0, 1) || blank(text.size() - 1, 1) || blank(0, 2) || (text.size() >= 2 && blank(text.size() - 2, 2))))
        return "a text not trimmed";
    return "";
}

inline bool CheckScheduleRead(const std::string& text, const CScheduleReadOptions& options, std::string& strProblem) {
    CRoomSchedule schedule;
    CScheduleError error;
    // An upper bound for any encoding the reader picks: each line break holds a CR or LF byte.
    int nLines = 1;
    for (char c : text) nLines += c == '\n' || c == '\r';
    if (!ReadRoomSchedule(text, schedule, error, options)) {
        if (error.m_nLine < 1 || error.m_nLine > nLines || error.m_strMessage.empty() || error.m_nColumn < 0 ||
            static_cast<size_t>(error.m_nColumn) > text.size() + 1) {
            strProblem = "a refusal without a line of the file or a reason: line " + std::to_string(error.m_nLine) + ", column " +
                         std::to_string(error.m_nColumn) + ": " + error.m_strMessage;
            return false;
        }
        return true;
    }
    std::set<std::pair<std::string, std::string>> seen;
    int nLast = 1;
    for (const CScheduleRoom& room : schedule.m_rooms) {
        auto broken = [&](const std::string& why) {
            strProblem = options.m_strLegacyEncoding + ": line " + std::to_string(room.m_nLine) + ": " + why;
            return false;
        };
        if (room.m_nLine <= nLast || room.m_nLine > nLines) return broken("a line out of order or beyond the file");
        nLast = room.m_nLine;
        if (room.m_strZone.empty() || room.m_strRoom.empty()) return broken("a room without zone or name");
        for (const std::string* text : {&room.m_strZone, &room.m_strRoom, &room.m_strRoomType, &room.m_strIndoorType})
            if (const std::string why = ScheduleTextFault(*text); !why.empty()) return broken(why + ": \"" + *text + "\"");
        if (!seen.emplace(room.m_strZone, room.m_strRoom).second) return broken("a room kept twice");
        if (room.m_dArea.has_value() == room.m_dLoad.has_value()) return broken("not exactly one of area and load");
        if (room.m_dArea && (!(RoundTo2(*room.m_dArea) >= 0.01) || room.m_strRoomType.empty())) return broken("an area without its type or rounding to 0");
        if (room.m_dLoad && (!(RoundTo2(*room.m_dLoad) >= 0.01) || !room.m_strRoomType.empty())) return broken("a load rounding to 0 or with a type");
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

inline bool CheckScheduleInput(const uint8_t* data, size_t size, std::string& strProblem) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    return CheckScheduleRead(text, ScheduleReadOptionsFor("English"), strProblem) && CheckScheduleRead(text, ScheduleReadOptionsFor("Chinese"), strProblem);
}
