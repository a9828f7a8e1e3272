#include "base/TextUtil.h"

std::vector<std::string> SplitText(const std::string& strText, char chSeparator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t at = strText.find(chSeparator, start);
        pieces.push_back(strText.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}
