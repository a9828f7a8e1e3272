#pragma once
// Rows of the system-error list: one per violation entry, in key order.
#include <map>
#include <string>
#include <vector>

struct CSystemErrorRow {
    std::string m_strKey;     // unit name, "LengthSum" or subsystem name
    std::string m_strActual;  // the entry's last number
    std::string m_strLimit;   // title, or title + ": " + the limit
    std::string m_strLimitValue;  // the limit alone ("" when the entry has none)
};

// Numbers are shown with two decimals, lengths in feet when the flag is set and the display is imperial.
std::vector<CSystemErrorRow> BuildSystemErrorRows(const std::string& strTitle,
                                                  const std::map<std::string, std::vector<double>>& violations,
                                                  bool bLengthFlag, bool bImperial);

class CModelContext;
// Caption, button texts and column titles of the system-error list.
struct CSystemErrorListTexts {
    std::string m_strCaption;  // language text 120
    std::string m_strOk;       // 74
    std::string m_strCancel;   // 75
    std::vector<std::string> m_columns;  // "ID", 121, 122, four blanks
};
CSystemErrorListTexts GetSystemErrorListTexts(const CModelContext& context);
