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
