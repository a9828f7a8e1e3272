/*
 * UTF-8 text helpers over std::string: splitting, trimming and ASCII case comparison, plus a
 * family built on DecodeUtf8At. Each scanning loop advances by the byte count DecodeUtf8At
 * reports. A malformed byte counts as one byte read as U+FFFD, so damaged input is walked through
 * instead of ending the scan. AppendUtf8 is the inverse, used whenever text is rebuilt. On top of
 * these sit validity checks, finding and replacing control characters, UTF-16 length counting and
 * cutting, and locale-based case folding.
 */
#include "base/TextUtil.h"

#include <cwctype>
#include <locale.h>

#include "base/Format.h"

std::vector<std::string> SplitText(const std::string& strText, char chSeparator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t at = strText.find(chSeparator, start);
        // The last piece runs to the end of the text, so a trailing separator yields a final empty
        // piece.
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

CUtf8Char DecodeUtf8At(std::string_view utf8, size_t i) {
    // Reads relative to i without a bounds check. byte(0) needs i < size, and continuation bytes
    // are read only after the length test below.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(utf8[i + k]); };
    const unsigned char b0 = byte(0);
    if (b0 < 0x80) return {b0, 1, true};
    size_t n = 0;
    char32_t ch = 0, min = 0;
    // Lead bytes C0 and C1 could only start overlong forms and F5 to FF only values beyond
    // U+10FFFF, so they keep n = 0 and read as malformed. Example: C3 A9 gives (0x03 << 6) | 0x29
    // = 0xE9, "é".
    if (b0 >= 0xC2 && b0 < 0xE0) n = 2, ch = b0 & 0x1Fu, min = 0x80;
    else if (b0 >= 0xE0 && b0 < 0xF0) n = 3, ch = b0 & 0x0Fu, min = 0x800;
    else if (b0 >= 0xF0 && b0 < 0xF5) n = 4, ch = b0 & 0x07u, min = 0x10000;
    const CUtf8Char bad{0xFFFD, 1, false};
    if (n == 0 || i + n > utf8.size()) return bad;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return bad;
        ch = (ch << 6) | (byte(k) & 0x3Fu);
    }
    // min rejects overlong forms: E0 80 80 decodes to 0, below 0x800, and is refused.
    if (ch < min || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return bad;
    return {ch, n, true};
}

// Encodes without checking the value; e.g. U+20AC gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

size_t FirstInvalidUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const CUtf8Char c = DecodeUtf8At(bytes, i);
        if (!c.m_bValid) return i;
        i += c.m_nBytes;
    }
    return std::string_view::npos;
}

bool IsControlCharacter(char32_t ch) {
    return ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || ch == 0x2028 || ch == 0x2029 || ch == 0xFFFE || ch == 0xFFFF;
}

char32_t FirstControlCharacter(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const CUtf8Char c = DecodeUtf8At(utf8, i);
        if (c.m_bValid && IsControlCharacter(c.m_ch)) return c.m_ch;
        i += c.m_nBytes;
    }
    return 0;
}

std::string ControlCharacterName(char32_t ch) {
    if (ch == '\n' || ch == '\r' || ch == 0x85 || ch == 0x2028 || ch == 0x2029) return "a line break";
    if (ch == '\t') return "a tab";
    if (ch >= 0xFFFE) return StrFormat("the noncharacter U+%04X", static_cast<unsigned>(ch));
    return StrFormat("the control character U+%04X", static_cast<unsigned>(ch));
}

std::string ReplaceControlCharacters(std::string_view utf8, std::string_view replacement) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const CUtf8Char c = DecodeUtf8At(utf8, i);
        // The control test comes first. A malformed byte decodes to U+FFFD, which is not a control
        // character, so it is written out as the three-byte encoding of U+FFFD.
        if (IsControlCharacter(c.m_ch)) out += replacement;
        else if (c.m_bValid) out.append(utf8.substr(i, c.m_nBytes));
        else AppendUtf8(out, c.m_ch);
        i += c.m_nBytes;
    }
    return out;
}

size_t Utf16UnitCount(std::string_view utf8) {
    size_t n = 0;
    for (size_t i = 0; i < utf8.size();) {
        const CUtf8Char c = DecodeUtf8At(utf8, i);
        // Characters above U+FFFF take a surrogate pair in UTF-16. A malformed byte counts as one
        // unit, like the U+FFFD it stands for.
        n += c.m_ch >= 0x10000 ? 2 : 1;
        i += c.m_nBytes;
    }
    return n;
}

std::string CutToUtf16Units(std::string_view utf8, size_t nUnits) {
    if (Utf16UnitCount(utf8) <= nUnits) return std::string(utf8);
    if (nUnits == 0) return {};
    // Room for the mark, which is one unit.
    size_t n = 0, i = 0;
    while (i < utf8.size()) {
        const CUtf8Char c = DecodeUtf8At(utf8, i);
        const size_t units = c.m_ch >= 0x10000 ? 2 : 1;
        // Stops before the character that would pass nUnits - 1, leaving one unit for the
        // ellipsis. Example: "abcdef" with nUnits 4 keeps "abc" and adds "…", four units in all.
        if (n + units > nUnits - 1) break;
        n += units;
        i += c.m_nBytes;
    }
    return std::string(utf8.substr(0, i)) + "\xE2\x80\xA6";
}

std::string FoldCase(std::string_view utf8) {
    // The C library's case tables of a UTF-8 locale; the plain "C" locale knows ASCII only.
    static const locale_t kUtf8 = [] {
        locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return loc ? loc : newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    }();
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const CUtf8Char c = DecodeUtf8At(utf8, i);
        const wint_t w = static_cast<wint_t>(c.m_ch);
        // Raising first sends final sigma ς to Σ, whose lowering is σ, so both sigma forms fold
        // alike.
        const wint_t folded = kUtf8 ? towlower_l(towupper_l(w, kUtf8), kUtf8) : towlower(towupper(w));
        AppendUtf8(out, static_cast<char32_t>(folded));
        i += c.m_nBytes;
    }
    return out;
}

std::string TrimText(const std::string& text) {
    const char* blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    // The end is the last non-blank, so "  ab \n" gives "ab"; an all-blank text returned empty
    // above.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
