/*
 * Turns a room schedule's raw bytes into UTF-8 text and then into records of trimmed fields, each
 * tagged with the line and column where it starts. DecodeScheduleBytes takes the encoding from the
 * options, a byte-order mark, a check that the bytes are valid UTF-8, or else the legacy fallback.
 * It decodes through iconv unless the encoding is UTF-8, and places an error by running the
 * decoded prefix through CTextPos. FindScheduleSeparator picks the separator from the first
 * content line, and SplitScheduleRecords then walks the text once with its own CTextPos,
 * collecting fields and the control characters left in them.
 */
#include "design/ScheduleText.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <iterator>
#include <string_view>

#include "base/Format.h"
#include "base/TextUtil.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Line and column of the next character, fed byte by byte.
class CTextPos {
public:
    int Line() const { return m_nLine; }
    int Column() const { return m_nColumn; }
    // The column counts characters, not bytes: continuation bytes (10xxxxxx) leave it alone, so
    // "é" (C3 A9) moves it by one. CR, LF and CRLF each add exactly one line.
    void Feed(char c) {
        if (c == '\n' && m_bAfterCR) {
            // the LF of a CRLF: the CR ended the line
        } else if (c == '\r' || c == '\n') {
            ++m_nLine;
            m_nColumn = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++m_nColumn;
        }
        m_bAfterCR = c == '\r';
    }

private:
    int m_nLine = 1, m_nColumn = 1;
    bool m_bAfterCR = false;
};

// Gives the position of the character that would follow the text; DecodeScheduleBytes uses it to
// place the first undecodable byte.
CTextPos PositionAfter(std::string_view text) {
    CTextPos pos;
    for (char c : text) pos.Feed(c);
    return pos;
}

// Offset of the first byte that is not well-formed UTF-8 (no overlong forms, no surrogates, nothing
// above U+10FFFF), or npos.
size_t Utf8Fault(std::string_view s) {
    // Past the end this reads 0, so a sequence cut short by the end of input fails the
    // continuation check and reports its lead byte.
    auto at = [&](size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    size_t i = 0;
    while (i < s.size()) {
        const unsigned c = at(i);
        size_t n = 0;
        // lo and hi bound only the second byte: E0 needs A0 or more (no overlong forms), ED at
        // most 9F (no surrogates), F0 at least 90 and F4 at most 8F (within U+10FFFF). Lead bytes
        // C0, C1 and F5 to FF are refused outright, so ED A0 80 fails at ED.
        unsigned lo = 0x80, hi = 0xBF;
        if (c < 0x80) n = 1;
        else if (c >= 0xC2 && c <= 0xDF) n = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            n = 3;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return i;
        }
        for (size_t k = 1; k < n; ++k) {
            const unsigned t = at(i + k);
            if (t < (k == 1 ? lo : 0x80) || t > (k == 1 ? hi : 0xBF)) return i;
        }
        i += n;
    }
    return std::string_view::npos;
}

// Decodes the bytes into UTF-8 with iconv. False with the offset of the first byte that does not
// read; the text holds what came before it.
bool Decode(iconv_t cd, std::string_view bytes, std::string& text, size_t& nBad) {
    text.clear();
    char buffer[4096];
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        // A -1 result with E2BIG only means the buffer filled, so the loop keeps what was written
        // and goes on. Any other failure stops, and the bytes consumed so far give the offset of
        // the failing byte.
        const size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
        text.append(buffer, static_cast<size_t>(out - buffer));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            nBad = bytes.size() - inLeft;
            return false;
        }
    }
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    // Null input asks iconv to write out any pending shift state to end the text.
    iconv(cd, nullptr, nullptr, &out, &outLeft);
    text.append(buffer, static_cast<size_t>(out - buffer));
    return true;
}

// Names that match here skip iconv and are checked by Utf8Fault instead.
bool IsUtf8Name(const std::string& name) { return EqualsNoCase(name, "UTF-8") || EqualsNoCase(name, "UTF8"); }

void DropUtf8Mark(std::string& text) {
    if (text.compare(0, kUtf8Mark.size(), kUtf8Mark) == 0) text.erase(0, kUtf8Mark.size());
}

// Bytes of a blank at i: space, tab or U+00A0; 0 for anything else.
size_t BlankAt(std::string_view s, size_t i) {
    if (s[i] == ' ' || s[i] == '\t') return 1;
    return s.compare(i, 2, "\xC2\xA0") == 0 ? 2 : 0;
}

// Bytes of a blank that ends just before end; 0 for anything else.
size_t BlankBefore(std::string_view s, size_t end) {
    if (end >= 1 && (s[end - 1] == ' ' || s[end - 1] == '\t')) return 1;
    return end >= 2 && s.compare(end - 2, 2, "\xC2\xA0") == 0 ? 2 : 0;
}

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// Length of the (well-formed) UTF-8 character that starts at i.
size_t CharLength(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte alone sets the length. The result is clamped to the bytes left, so a cut
    // sequence at the end cannot run past the text.
    const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return std::min(n, s.size() - i);
}

// The control character at i (its code point), or -1.
long ControlAt(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7F) return c;
    if (c == 0xC2 && i + 1 < s.size()) {
        const auto t = static_cast<unsigned char>(s[i + 1]);
        if (t >= 0x80 && t < 0xA0) return t;
    }
    return -1;
}

}  // namespace

bool DecodeScheduleBytes(const std::string& strBytes, const CScheduleReadOptions& options, std::string& strText, CScheduleError& error) {
    std::string_view bytes = strBytes;
    std::string encoding = options.m_strEncoding;
    bool bFallback = false;
    // This is reached only when the options name no encoding. FF FE selects UTF-16LE, FE FF
    // selects UTF-16BE, and a UTF-8 mark or fully valid UTF-8 selects UTF-8. Anything else takes
    // the legacy encoding, and bFallback records that for the message.
    if (encoding.empty()) {
        if (bytes.substr(0, 2) == "\xFF\xFE") {
            encoding = "UTF-16LE";
        } else if (bytes.substr(0, 2) == "\xFE\xFF") {
            encoding = "UTF-16BE";
        } else if (bytes.substr(0, 3) == kUtf8Mark || Utf8Fault(bytes) == std::string_view::npos) {
            encoding = "UTF-8";
        } else {
            encoding = options.m_strLegacyEncoding;
            bFallback = true;
        }
    }
    size_t nBad = std::string_view::npos;
    if (IsUtf8Name(encoding)) {
        nBad = Utf8Fault(bytes);
        // substr with npos keeps all of the bytes when nothing is at fault.
        strText.assign(bytes.substr(0, nBad));
    } else {
        iconv_t cd = iconv_open("UTF-8", encoding.c_str());
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            error = {0, "unknown encoding \"" + encoding + "\" (`iconv -l` lists the names)"};
            return false;
        }
        if (Decode(cd, bytes, strText, nBad)) nBad = std::string_view::npos;
        iconv_close(cd);
    }
    DropUtf8Mark(strText);  // also the U+FEFF an explicit UTF-16LE/BE keeps
    if (nBad == std::string_view::npos) return true;
    const CTextPos pos = PositionAfter(strText);
    // UTF-16 fails on a unit of two bytes: both are named.
    const bool bUnit = encoding.find("16") != std::string::npos && nBad + 1 < bytes.size();
    std::string what = bUnit ? StrFormat("bytes 0x%02X 0x%02X", static_cast<unsigned char>(bytes[nBad]), static_cast<unsigned char>(bytes[nBad + 1]))
                             : StrFormat("byte 0x%02X", static_cast<unsigned char>(bytes[nBad]));
    // The verb is plural when two bytes are named. A fallback message says the bytes failed both
    // UTF-8 and the legacy encoding.
    if (bFallback) what += std::string(bUnit ? " read" : " reads") + " neither as UTF-8 nor as " + encoding;
    else what += std::string(bUnit ? " do" : " does") + " not read as " + encoding;
    error = {pos.Line(), what, pos.Column()};
    return false;
}

bool CScheduleRecord::IsBlank() const {
    // A record with no fields counts as blank too.
    return std::all_of(m_fields.begin(), m_fields.end(), [](const CScheduleField& f) { return f.m_strText.empty(); });
}

void CScheduleRecord::DropTrailingEmpty() {
    while (!m_fields.empty() && m_fields.back().m_strText.empty()) m_fields.pop_back();
}

// Quotes toggle a flag, so separators inside quoted values are not counted. A line of only
// separators and spaces resets the counts, and the scan stops at the first line break after other
// content.
char FindScheduleSeparator(const std::string& strText) {
    const std::string candidates = ",;\t";
    size_t counts[3] = {0, 0, 0}, firstAt[3] = {0, 0, 0};
    bool bQuoted = false, bContent = false;
    for (size_t i = 0; i < strText.size(); ++i) {
        const char c = strText[i];
        if (c == '"') bQuoted = !bQuoted;
        if (bQuoted) continue;
        if (IsLineBreak(c)) {
            if (bContent) break;
            std::fill(std::begin(counts), std::end(counts), 0);  // a line of separators and blanks only
            continue;
        }
        const size_t k = candidates.find(c);
        if (k != std::string::npos && counts[k]++ == 0) firstAt[k] = i;
        if (k == std::string::npos && c != ' ') bContent = true;
    }
    size_t best = 0;
    for (size_t k = 1; k < 3; ++k)
        if (counts[k] > counts[best] || (counts[k] == counts[best] && counts[k] > 0 && firstAt[k] < firstAt[best])) best = k;
    return candidates[best];
}

bool SplitScheduleRecords(const std::string& strText, char cSeparator, std::vector<CScheduleRecord>& records, CScheduleError& error) {
    const std::string_view text = strText;
    // pos always describes text[i]. take is the only step that moves i, so the two stay in step.
    CTextPos pos;  // of text[i]
    CScheduleRecord record;
    record.m_nLine = 1;
    CScheduleField field;
    field.m_nLine = field.m_nColumn = 1;
    bool bQuoted = false, bStarted = false;  // bStarted: past the field's leading blanks
    size_t i = 0;
    auto take = [&](size_t n) {
        for (size_t k = 0; k < n; ++k) pos.Feed(text[i + k]);
        i += n;
    };
    auto append = [&] {
        const size_t n = CharLength(text, i);
        // A field's start is set by its first non-blank character, so leading blanks do not move
        // m_nColumn.
        if (!bStarted && !BlankAt(text, i)) {
            bStarted = true;
            field.m_nLine = pos.Line();
            field.m_nColumn = pos.Column();
        }
        if (const long code = ControlAt(text, i); code >= 0)
            field.m_controls.push_back({pos.Line(), pos.Column(), static_cast<uint32_t>(code)});
        field.m_strText.append(text.substr(i, n));
        take(n);
    };
    auto endField = [&] {
        // Trimmed; the tabs cut off leave the control characters too.
        std::string& s = field.m_strText;
        size_t first = 0, last = s.size();
        while (first < last && BlankAt(s, first)) first += BlankAt(s, first);
        while (last > first && BlankBefore(s, last)) last -= BlankBefore(s, last);
        auto tabs = [&](size_t from, size_t to) { return std::count(s.begin() + static_cast<std::ptrdiff_t>(from), s.begin() + static_cast<std::ptrdiff_t>(to), '\t'); };
        // For "\tA\t" the two tab controls are dropped, leaving "A" with none. This works because
        // controls are kept in order and the trimmed tabs are the outermost ones.
        field.m_controls.erase(field.m_controls.end() - tabs(last, s.size()), field.m_controls.end());
        field.m_controls.erase(field.m_controls.begin(), field.m_controls.begin() + tabs(0, first));
        s = s.substr(first, last - first);
        record.m_fields.push_back(std::move(field));
        field = CScheduleField{};
        // The next field starts just after this one ended, until its first non-blank character
        // moves the start.
        field.m_nLine = pos.Line();
        field.m_nColumn = pos.Column();
        bStarted = false;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (bQuoted) {
            // Inside quotes a doubled quote stands for one quote and a single quote closes the
            // quoting. Characters after the closing quote go on into the same field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field.m_strText += '"';
                take(2);
            } else if (c == '"') {
                bQuoted = false;
                take(1);
            } else {
                append();
            }
        } else if (c == '"' && !bStarted) {
            field.m_strText.clear();
            field.m_controls.clear();
            field.m_nLine = pos.Line();
            field.m_nColumn = pos.Column();
            bQuoted = bStarted = true;
            take(1);
        } else if (c == cSeparator) {
            take(1);
            endField();
        } else if (IsLineBreak(c)) {
            // A CRLF is consumed as one break. Breaks inside quotes go through append instead, so
            // they stay in the field as controls.
            take(c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1);
            endField();
            records.push_back(std::move(record));
            record = CScheduleRecord{};
            record.m_nLine = pos.Line();
        } else {
            append();
        }
    }
    if (bQuoted) {
        error = {field.m_nLine, "a quoted field is not closed", field.m_nColumn};
        return false;
    }
    // The final record is pushed only when it holds something, so a text ending in a line break
    // gives no extra empty record and an empty text gives none at all.
    if (bStarted || !field.m_strText.empty() || !record.m_fields.empty()) {
        endField();
        records.push_back(std::move(record));
    }
    return true;
}

std::string FoldScheduleLineBreaks(const std::string& strText) {
    std::string out;
    const std::string_view s = strText;
    for (size_t i = 0; i < s.size();) {
        size_t j = i;
        bool bBreak = false;
        // A run of blanks without a line break is copied as it is. A run holding one or more
        // breaks becomes one space, so "Hall\r\n  North" becomes "Hall North".
        while (j < s.size() && (IsLineBreak(s[j]) || BlankAt(s, j))) {
            bBreak = bBreak || IsLineBreak(s[j]);
            j += IsLineBreak(s[j]) ? 1 : BlankAt(s, j);
        }
        if (j == i) {
            out += s[i++];
            continue;
        }
        if (bBreak) out += ' ';
        else out.append(s.substr(i, j - i));
        i = j;
    }
    size_t first = 0, last = out.size();
    // Removes at most one space at each end.
    if (!out.empty() && out.front() == ' ') first = 1;
    if (last > first && out.back() == ' ') --last;
    return out.substr(first, last - first);
}
