#pragma once
// A date as the project file keeps it: a status (0 valid) and days since 30 December 1899,
// the fraction being the time of day.

struct COleDate {
    int m_nStatus = 0;
    double m_dDate = 0.0;

    // The current local date and time.
    static COleDate Now();
    // Calendar parts of the date (local time as stored); false when the status is not valid.
    bool GetParts(int& nYear, int& nMonth, int& nDay, int& nHour, int& nMinute, int& nSecond) const;
    static COleDate FromParts(int nYear, int nMonth, int nDay, int nHour = 0, int nMinute = 0, int nSecond = 0);

    bool operator==(const COleDate&) const = default;
};
