#pragma once
// Rows of the system-error list: one per violation entry, in key order.
#include <map>
#include <string>
#include <vector>

struct CSystemErrorRow {
    std::string m_strKey;     // unit name, "LengthSum" or subsystem name
    std::string m_strActual;  // the entry's last number
    std::string m_strLimit;   // title, or title + ": " + the limit
};

// Numbers are shown with two decimals, lengths in feet when the flag is set and the display is imperial.
std::vector<CSystemErrorRow> BuildSystemErrorRows(const std::string& strTitle,
                                                  const std::map<std::string, std::vector<double>>& violations,
                                                  bool bLengthFlag, bool bImperial);
