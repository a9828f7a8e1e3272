/*
 * Converts between calendar dates and the stored day count. The two helpers map civil dates to and
 * from a count of days from 1970-01-01. kEpochOffset shifts that count so that 1899-12-30 becomes
 * day 0. FromParts and GetParts add the time of day as a fraction of 86400 seconds.
 */
#include "model/OleDate.h"

#include <cmath>
#include <ctime>

namespace {
// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
long long DaysFromCivil(int y, int m, int d) {
    // Moving January and February into the previous year makes each counted year start in March,
    // so a leap day always falls at the end of the year.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// 1899-12-30 is day 0 of the date count.
const long long kEpochOffset = DaysFromCivil(1899, 12, 30);
}  // namespace

COleDate COleDate::FromParts(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond) {
    COleDate date;
    // Worked example: 1899-12-31 at 12:00 gives 1 day plus 43200/86400, so 1.5. 1899-12-29 at
    // 06:00 gives -1 day and 0.25, so -1.25.
    long long days = DaysFromCivil(nYear, nMonth, nDay) - kEpochOffset;
    double fraction = (nHour * 3600.0 + nMinute * 60.0 + nSecond) / 86400.0;
    // Before the epoch the fraction counts away from zero, as the stored format does.
    date.m_dDate = days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
    return date;
}

COleDate COleDate::Now() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills a caller-owned tm, and its broken-down local time is converted as-is, with
    // no time-zone offset.
    localtime_r(&now, &local);
    return FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

bool COleDate::GetParts(int& nYear, int& nMonth, int& nDay, int& nHour, int& nMinute, int& nSecond) const {
    // Refuses a non-finite value and any magnitude above 3e6 days before converting.
    if (m_nStatus != 0 || !std::isfinite(m_dDate) || std::fabs(m_dDate) > 3e6) return false;
    double whole = std::trunc(m_dDate);
    double fraction = std::fabs(m_dDate - whole);
    long long seconds = std::llround(fraction * 86400.0);
    long long days = static_cast<long long>(whole);
    // Rounding can push the fraction to a full 86400 seconds. That day is carried away from zero,
    // so it follows the sign, just as FromParts stored it.
    if (seconds >= 86400) {
        seconds -= 86400;
        days += m_dDate >= 0 ? 1 : -1;
    }
    CivilFromDays(days + kEpochOffset, nYear, nMonth, nDay);
    nHour = static_cast<int>(seconds / 3600);
    nMinute = static_cast<int>(seconds / 60 % 60);
    nSecond = static_cast<int>(seconds % 60);
    return true;
}
