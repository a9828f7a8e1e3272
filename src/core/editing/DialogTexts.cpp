/*
 * Applies the typing filter that number fields share.
 */
#include "editing/DialogTexts.h"

// Only the last character is checked: "12a" gives "", and "1.5" is kept only with bDecimal.
std::string FilterNumberText(const std::string& strText, bool bDecimal, bool bSigned) {
    if (strText.empty()) return strText;
    const char c = strText.back();
    const bool bOk = (c >= '0' && c <= '9') || (bDecimal && c == '.') || (bSigned && c == '-');
    return bOk ? strText : std::string();
}
