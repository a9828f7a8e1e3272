/*
 * Formats and parses numbers in the "C" locale, so the decimal point is '.' whatever locale the
 * program runs under. CLocaleGuard switches only the calling thread, and only for the duration of
 * one call.
 */
#include "base/Format.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace {
// A thread-local switch to the "C" locale for the duration of one call.
class CLocaleGuard {
public:
    CLocaleGuard() {
        // The locale is created once and kept for the whole run; uselocale affects only the
        // current thread.
        static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        m_previous = uselocale(cLocale);
    }
    ~CLocaleGuard() { uselocale(m_previous); }
    CLocaleGuard(const CLocaleGuard&) = delete;
    CLocaleGuard& operator=(const CLocaleGuard&) = delete;

private:
    locale_t m_previous;
};
}  // namespace

std::string StrFormatV(const char* fmt, va_list args) {
    CLocaleGuard guard;
    char buffer[256];
    va_list copy;
    // vsnprintf consumes the va_list, so the first pass uses a copy and the full-size second pass
    // can still use args.
    va_copy(copy, args);
    int n = std::vsnprintf(buffer, sizeof buffer, fmt, copy);
    va_end(copy);
    if (n < 0) return {};
    // n is the full length needed, so a result too long for the buffer gets exactly n + 1 bytes.
    if (static_cast<size_t>(n) < sizeof buffer) return std::string(buffer, static_cast<size_t>(n));
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), fmt, args);
    return std::string(big.data(), static_cast<size_t>(n));
}

std::string StrFormat(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string result = StrFormatV(fmt, args);
    va_end(args);
    return result;
}

double ParseDouble(std::string_view text) {
    CLocaleGuard guard;
    std::string s(text);
    return std::strtod(s.c_str(), nullptr);
}

int ParseInt(std::string_view text) {
    std::string s(text);
    // atoi's behaviour is undefined beyond int: a long digit string reads as the nearest limit.
    const long long n = std::strtoll(s.c_str(), nullptr, 10);
    // "99999999999" gives INT_MAX, and text without digits gives 0.
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

bool ParsePlainDecimal(std::string_view text, double& dValue) {
    // The text must be an optional sign, digits and an optional fraction, with at least one digit
    // in total. "-12.5", ".5" and "5." pass; "", "+.", "1e3" and " 1" fail.
    size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0, nDigits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++nDigits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++nDigits;
    if (i != text.size() || nDigits == 0) return false;
    dValue = ParseDecimal(text);
    return true;
}

double ParseDecimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const size_t start = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    }
    // Only the leading number is passed on: "  12.5 kg" gives 12.5, and "1e3" gives 1 because an
    // exponent is not taken.
    return ParseDouble(text.substr(start, i - start));
}

double RoundTo2(double value) {
    // Rounds by printing with two decimals and reading the text back, so 3.14159 becomes "3.14"
    // and then 3.14.
    return ParseDouble(StrFormat("%.2f", value));
}
