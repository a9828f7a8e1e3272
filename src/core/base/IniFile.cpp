/*
 * Reads and edits settings files held as a vector of text lines. Every read goes through Lookup,
 * which loads the file, finds the first matching section with FindSection and the first matching
 * key in its body with FindKey, then strips the value with CleanValue. The public readers then
 * apply the default, the character cut or the integer conversion. WriteProfileString loads the
 * same line vector, replaces or inserts one entry, and writes the whole file again through a
 * temporary file that is renamed over the target. Nothing is cached, so each call reads the file
 * afresh.
 */
#include "base/IniFile.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

// Only spaces and tabs count as blanks here; a line of blanks alone gives an empty string.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Only ASCII letters are folded; bytes of 0x80 and above, such as UTF-8 sequences, must match
// exactly, so non-ASCII names compare case-sensitively.
bool EqualsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x < 0x80) x = static_cast<unsigned char>(std::tolower(x));
        if (y < 0x80) y = static_cast<unsigned char>(std::tolower(y));
        if (x != y) return false;
    }
    return true;
}

// The file as lines without their end-of-line characters (LF or CRLF); false when it cannot be read.
bool ReadLines(const std::string& strPath, std::vector<std::string>& lines) {
    std::error_code ec;
    // A folder or a missing path gives false, which the readers treat as an absent key.
    if (!std::filesystem::is_regular_file(strPath, ec)) return false;
    std::ifstream in(strPath, std::ios::binary);
    if (!in) return false;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that starts with exactly these three bytes has them dropped, so its first line can
    // still be recognised as a section header.
    if (content.compare(0, 3, "\xEF\xBB\xBF") == 0) content.erase(0, 3);
    size_t start = 0;
    // A final line break adds no empty last line: "a\r\nb\n" gives "a" and "b", and an empty file
    // gives no lines but still returns true.
    while (start < content.size()) {
        size_t nl = content.find('\n', start);
        std::string line = content.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return true;
}

// "[name]" → true and the trimmed name.
bool ParseSection(const std::string& line, std::string& name) {
    std::string t = Trim(line);
    if (t.empty() || t.front() != '[') return false;
    size_t close = t.find(']');
    // A header without ']' still counts, its name running to the end of the line; text after ']'
    // is ignored, so "[ Main ] x" gives "Main".
    name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// "key=value" → true with the trimmed key and the raw value text after '='.
bool ParseKey(const std::string& line, std::string& key, std::string& value) {
    std::string t = Trim(line);
    // Lines starting with ';' are comments and never match a key.
    if (t.empty() || t.front() == ';') return false;
    size_t eq = t.find('=');
    if (eq == std::string::npos) return false;
    key = Trim(t.substr(0, eq));
    // The whole line was trimmed, so only leading blanks can remain in the value, and CleanValue
    // removes them.
    value = t.substr(eq + 1);
    return true;
}

std::string CleanValue(const std::string& raw) {
    std::string v = Trim(raw);
    // Only one matching pair is removed: "\"x\"" gives x, while "\"x'" and a lone quote are kept
    // as they are.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    return v;
}

// Cuts the text after nMaxChars UTF-8 characters.
std::string CutToChars(const std::string& s, size_t nMaxChars) {
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Continuation bytes (10xxxxxx) are not counted, so a cut never splits a character: "äbc"
        // with nMaxChars 2 gives "äb", and 0 gives "".
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (chars == nMaxChars) return s.substr(0, i);
            ++chars;
        }
    }
    return s;
}

// Finds the first section of that name; [begin, end) are its body lines. False when absent.
bool FindSection(const std::vector<std::string>& lines, const std::string& section, size_t& headerLine, size_t& end) {
    std::string name;
    for (size_t i = 0; i < lines.size(); ++i) {
        // A later section of the same name is never searched, so its keys are invisible to reads
        // and writes.
        if (ParseSection(lines[i], name) && EqualsNoCase(name, section)) {
            headerLine = i;
            // The body ends at the next header line or at the end of the file.
            end = i + 1;
            while (end < lines.size() && !ParseSection(lines[end], name)) ++end;
            return true;
        }
    }
    return false;
}

bool FindKey(const std::vector<std::string>& lines, size_t begin, size_t end, const std::string& key, size_t& index,
             std::string& rawValue) {
    std::string k;
    for (size_t i = begin; i < end; ++i) {
        // rawValue is overwritten by every key line scanned, so it holds the match only when true
        // is returned.
        if (ParseKey(lines[i], k, rawValue) && EqualsNoCase(k, key)) {
            index = i;
            return true;
        }
    }
    return false;
}

bool Lookup(const std::string& strPath, const std::string& strSection, const std::string& strKey, std::string& value) {
    std::vector<std::string> lines;
    if (!ReadLines(strPath, lines)) return false;
    size_t header = 0, end = 0, index = 0;
    std::string raw;
    if (!FindSection(lines, strSection, header, end)) return false;
    if (!FindKey(lines, header + 1, end, strKey, index, raw)) return false;
    // Any failure (no file, section or key) leaves value untouched and returns false, so callers
    // fall back to their default.
    value = CleanValue(raw);
    return true;
}

}  // namespace

std::string ReadProfileString(const std::string& strPath, const std::string& strSection, const std::string& strKey,
                              const std::string& strDefault, size_t nMaxChars) {
    std::string value;
    if (!Lookup(strPath, strSection, strKey, value)) value = strDefault;
    // The default is cut in the same way as a value found in the file.
    return CutToChars(value, nMaxChars);
}

int ReadProfileInt(const std::string& strPath, const std::string& strSection, const std::string& strKey, int nDefault) {
    std::string value;
    // Only a missing or empty value gives nDefault; non-numeric text such as "abc" gives 0.
    if (!Lookup(strPath, strSection, strKey, value) || value.empty()) return nDefault;
    // Blank skipping matters only for blanks kept inside quotes: "\" 5\"" is cleaned to " 5" and
    // reads as 5.
    size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
    // Overlong numbers wrap like the 32-bit conversion of the platform's profile reader.
    uint32_t result = 0;
    // Digits stop at the first other character: "-12x" gives -12 and "- 5" gives 0, while
    // 4294967297 wraps to 1.
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) result = result * 10u + static_cast<uint32_t>(value[i] - '0');
    if (negative) result = 0u - result;
    return static_cast<int>(result);
}

bool WriteProfileString(const std::string& strPath, const std::string& strSection, const std::string& strKey,
                        const std::string& strValue) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> lines;
    // A missing file is not an error: lines stay empty and the file is created with the new
    // section.
    bool exists = fs::exists(strPath, ec);
    if (exists) {
        if (!ReadLines(strPath, lines)) return false;  // a folder or unreadable file
        // Checked before anything is written, so a read-only file fails without a temporary file
        // being made.
        if (access(strPath.c_str(), W_OK) != 0) return false;
    }
    // A line break in a value would smuggle further keys or sections into the file.
    auto oneLine = [](std::string text) {
        for (char& c : text)
            if (c == '\r' || c == '\n') c = ' ';
        return text;
    };
    const std::string section = oneLine(strSection);
    std::string entry = oneLine(strKey) + "=" + oneLine(strValue);
    size_t header = 0, end = 0, index = 0;
    std::string raw;
    if (FindSection(lines, section, header, end)) {
        // The key is cleaned in the same way as in the entry, so a later write of the same key
        // finds and replaces this line.
        if (FindKey(lines, header + 1, end, oneLine(strKey), index, raw)) {
            // The whole line is replaced, so quotes or other text on the old line are lost.
            lines[index] = entry;
        } else {
            // After the section's last non-blank line, so blank separators stay between sections.
            size_t at = end;
            while (at > header + 1 && Trim(lines[at - 1]).empty()) --at;
            // Example: header at 0, "a=1" at 1, blank lines at 2 and 3, end 4; at steps back to 2,
            // so the entry lands right after "a=1".
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
        }
    } else {
        // One blank line separates the new section from a non-blank last line.
        if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
        lines.push_back("[" + section + "]");
        lines.push_back(entry);
    }
    std::string content;
    // Every line, the last one too, ends with "\r\n", so a file with LF endings comes back with
    // CRLF throughout.
    for (const std::string& line : lines) content += line + "\r\n";

    // Write beside the target and rename over it, so a failed write never leaves half a file.
    fs::path target(strPath);
    fs::path temp = target;
    // The temporary name is the target's name plus ".tmp" in the same folder, so the rename stays
    // within one folder.
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    // rename replaces an existing target; on failure the temporary file is removed and the
    // original file is kept.
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}
