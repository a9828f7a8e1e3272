#include "dialogs/DialogTexts.h"

#include "base/Format.h"

std::string FilterNumberText(const std::string& strText, bool bDecimal, bool bSigned) {
    if (strText.empty()) return strText;
    const char c = strText.back();
    const bool bOk = (c >= '0' && c <= '9') || (bDecimal && c == '.') || (bSigned && c == '-');
    if (!bOk) return std::string();
    // Text that arrives whole (pasted, or from a script) keeps only what typing could have given, so
    // the value read is the number the field shows.
    std::string kept;
    bool bPoint = false;
    for (char ch : strText) {
        if (ch >= '0' && ch <= '9') {
            kept += ch;
        } else if (bDecimal && ch == '.' && !bPoint) {
            bPoint = true;
            kept += ch;
        } else if (bSigned && ch == '-' && kept.empty()) {
            kept += ch;
        }
    }
    return kept;
}

std::string FilterElbowsText(const std::string& strText) {
    std::string kept = FilterNumberText(strText, false);
    return ParseDecimal(kept) > kMaxElbows ? std::string() : kept;
}
