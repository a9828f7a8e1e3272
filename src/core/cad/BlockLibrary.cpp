/*
 * Reads a line-based block library: a 'velisk-blocks 1' header, then groups running from 'block'
 * to 'end' whose records add lines, polylines, solids, circles, arcs, texts, attributes and
 * connection points. Parse cuts the text into lines and Tokenize splits each line into words and
 * quoted texts. Record checks one record and stores it in the open block, and ComputeBounds works
 * out that block's drawing bounds at its 'end'. The parser keeps two pieces of state: whether the
 * header has been seen, and which block is open. CBlockLibrary loads the library from text or from
 * a folder's blocks.lib, and finds blocks by file name while ignoring ASCII case.
 */
#include "cad/BlockLibrary.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include "base/Format.h"
#include "cad/DxfWriter.h"

namespace {
// Limits of a sane library: a hostile file must not make the reader allocate without bound.
constexpr double kMaxCoordinate = 1e6;
// Upper bound on the corners of a polyline; a solid takes 3 or 4.
constexpr size_t kMaxVertices = 4096;
// 16u << 20 is 16 MiB, the largest library file read.
constexpr size_t kMaxFileBytes = 16u << 20;

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        // Only ASCII letters compare without case. Each byte of a multi-byte character must match
        // exactly, so "É" and "é" are different names.
        if (ca < 0x80 && cb < 0x80) {
            if (std::tolower(ca) != std::tolower(cb)) return false;
        } else if (ca != cb) {
            return false;
        }
    }
    return true;
}

// Well-formed UTF-8 without control characters: texts end up in DXF group values one line each.
bool IsCleanText(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t n = 0;
        // Refuses C0 controls and DEL. A byte of 0x80 or above is accepted as a lead byte when its
        // bit pattern fits, and n is the number of continuation bytes it announces.
        if (c < 0x20 || c == 0x7F) return false;
        if (c < 0x80) n = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2) n = 1;
        else if ((c & 0xF0) == 0xE0) n = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4) n = 3;
        else return false;
        // The n continuation bytes sit at i+1 to i+n, so i + n must be below the size; a lead byte
        // C3 in the last position fails.
        if (n > 0 && i + n >= text.size()) return false;
        for (size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

struct CToken {
    std::string m_strText;
    bool m_bQuoted = false;
};

// Splits one line into words and "quoted texts" (\" and \\ escape inside quotes).
bool Tokenize(std::string_view line, std::vector<CToken>& tokens, std::string& error) {
    // Tokens are separated by spaces or tabs. A quote inside an unquoted word is an ordinary
    // character, and "" gives an empty quoted token.
    tokens.clear();
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        CToken token;
        if (line[i] == '"') {
            token.m_bQuoted = true;
            ++i;
            bool bClosed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    bClosed = true;
                    break;
                }
                if (c == '\\') {
                    if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
                        error = "unknown escape in a quoted text";
                        return false;
                    }
                    c = line[i++];
                }
                token.m_strText += c;
            }
            if (!bClosed) {
                error = "quoted text not closed";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') token.m_strText += line[i++];
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

std::optional<double> Number(const CToken& token) {
    // A quoted token is never a number, so a quoted 5 stays text.
    if (token.m_bQuoted || token.m_strText.empty()) return std::nullopt;
    const char* first = token.m_strText.data();
    const char* last = first + token.m_strText.size();
    // std::from_chars does not accept a leading '+', so one is skipped; a '-' is left for
    // from_chars to read.
    if (*first == '+') ++first;
    double value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole token must be read ("1.5m" fails). Infinities, NaN and magnitudes above 1e6 are
    // refused.
    if (ec != std::errc() || ptr != last || !std::isfinite(value) || std::fabs(value) > kMaxCoordinate)
        return std::nullopt;
    return value;
}

// bFirst makes the first point both corners, so the bounds only ever cover points that entities
// actually have.
void Extend(SBlockDefinition& block, bool& bFirst, double x, double y) {
    if (bFirst) {
        block.m_min = block.m_max = {x, y};
        bFirst = false;
        return;
    }
    block.m_min.x = std::min(block.m_min.x, x);
    block.m_min.y = std::min(block.m_min.y, y);
    block.m_max.x = std::max(block.m_max.x, x);
    block.m_max.y = std::max(block.m_max.y, y);
}

void ExtendText(SBlockDefinition& block, bool& bFirst, SBlockPoint at, double width, double height, double rotation) {
    // The text box is width by height from the insertion point, turned about that point by
    // rotation degrees, and each of its four corners is added. Example: width 2, height 1 at 90°
    // puts corners at (0,2), (-1,0) and (-1,2) from the point.
    const double a = rotation * M_PI / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    for (auto [u, v] : {std::pair{0.0, 0.0}, {width, 0.0}, {0.0, height}, {width, height}})
        Extend(block, bFirst, at.x + u * c - v * s, at.y + u * s + v * c);
}

void ExtendArc(SBlockDefinition& block, bool& bFirst, const SBlockEntity& e) {
    const SBlockPoint c = e.m_points[0];
    const double r = e.m_dRadius;
    auto at = [&](double deg) {
        // Quarter turns exactly, so that an arc ending at 0° reaches its centre's height.
        const double quarters = deg / 90.0;
        if (std::fabs(quarters - std::round(quarters)) < 1e-12) {
            static const double kCos[] = {1, 0, -1, 0}, kSin[] = {0, 1, 0, -1};
            // & 3 maps any whole number of quarter turns, negative ones included, onto the four
            // table entries; -90° gives -1 & 3 = 3, the bottom point.
            const auto k = static_cast<size_t>(static_cast<long long>(std::round(quarters)) & 3);
            Extend(block, bFirst, c.x + r * kCos[k], c.y + r * kSin[k]);
            return;
        }
        const double a = deg * M_PI / 180.0;
        Extend(block, bFirst, c.x + r * std::cos(a), c.y + r * std::sin(a));
    };
    // A full circle reaches its extent at the four quarter points.
    if (e.m_kind == SBlockEntity::EKind::Circle) {
        for (double deg : {0.0, 90.0, 180.0, 270.0}) at(deg);
        return;
    }
    // The start is brought into 0..360 and the sweep into (0, 360]. An arc from 350° to 10° has
    // start 350 and sweep 20, and equal start and end angles make a full turn.
    double start = std::fmod(e.m_dStartAngle, 360.0);
    if (start < 0) start += 360.0;
    double sweep = std::fmod(e.m_dEndAngle - e.m_dStartAngle, 360.0);
    if (sweep <= 0) sweep += 360.0;
    at(start);
    at(start + sweep);
    // Besides both ends, every quarter angle strictly inside the arc extends the bounds. deg runs
    // to 630 because start + sweep stays below 720; for the 350° to 10° arc, deg = 360 adds the
    // point at 0°.
    for (double deg = 0; deg < 720.0; deg += 90.0)
        if (deg > start && deg < start + sweep) at(deg);
}

void ComputeBounds(SBlockDefinition& block) {
    bool bFirst = true;
    // Bounds start at the origin, so a block with no entities and no attributes has zero bounds at
    // (0,0); otherwise the first point added replaces them.
    block.m_min = block.m_max = {};
    for (const SBlockEntity& e : block.m_entities) {
        switch (e.m_kind) {
            case SBlockEntity::EKind::Circle:
            case SBlockEntity::EKind::Arc: ExtendArc(block, bFirst, e); break;
            case SBlockEntity::EKind::Text:
                ExtendText(block, bFirst, e.m_points[0], EstimatedTextWidth(e.m_strText, e.m_dHeight), e.m_dHeight,
                           e.m_dRotation);
                break;
            // Lines, polylines and solids extend the bounds by their corner points.
            default:
                for (const SBlockPoint& p : e.m_points) Extend(block, bFirst, p.x, p.y);
        }
    }
    for (const SBlockAttribute& a : block.m_attributes) {
        // A stated width above 0 is used; a width of 0 is estimated from the default text.
        const double width = a.m_dWidth > 0 ? a.m_dWidth : EstimatedTextWidth(a.m_strDefault, a.m_dHeight);
        ExtendText(block, bFirst, a.m_position, width, a.m_dHeight, a.m_dRotation);
    }
}

bool IsTagText(std::string_view tag) {
    // A tag needs at least one character, and each character must be an ASCII letter, a digit, '_'
    // or '-'.
    if (tag.empty()) return false;
    return std::all_of(tag.begin(), tag.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

class CLibraryParser {
public:
    bool Parse(std::string_view text, std::vector<SBlockDefinition>& blocks, std::string& error);

private:
    bool Record(const std::vector<CToken>& t, std::vector<SBlockDefinition>& blocks, std::string& error);
    bool Numbers(const std::vector<CToken>& t, size_t first, size_t count, std::vector<double>& out,
                 std::string& error) const;
    bool Color(const CToken& token, int& color, std::string& error) const;

    // Set by the first record; until then only the header line is accepted.
    bool m_bHeader = false;
    SBlockDefinition* m_pBlock = nullptr;  // the open block: always blocks.back()
};

// Reads count number tokens starting at index first. Every caller checks the token count before
// calling, so t[i] stays in range.
bool CLibraryParser::Numbers(const std::vector<CToken>& t, size_t first, size_t count, std::vector<double>& out,
                             std::string& error) const {
    out.clear();
    for (size_t i = first; i < first + count; ++i) {
        auto value = Number(t[i]);
        if (!value) {
            error = "'" + t[i].m_strText + "' is not a number";
            return false;
        }
        out.push_back(*value);
    }
    return true;
}

bool CLibraryParser::Color(const CToken& token, int& color, std::string& error) const {
    auto value = Number(token);
    // Only whole values from 0 to 256 are colours.
    if (!value || *value != std::floor(*value) || *value < 0 || *value > 256) {
        error = "colour '" + token.m_strText + "' is not 0 to 256";
        return false;
    }
    color = static_cast<int>(*value);
    return true;
}

bool CLibraryParser::Record(const std::vector<CToken>& t, std::vector<SBlockDefinition>& blocks, std::string& error) {
    const std::string& word = t[0].m_strText;
    // n counts the record word too, while the message reports fields without it: a 'line' needs 6
    // tokens and is said to need 5 fields.
    auto wantFields = [&](size_t n) {
        if (t.size() == n) return true;
        error = StrFormat("'%s' needs %zu fields, found %zu", word.c_str(), n - 1, t.size() - 1);
        return false;
    };
    if (!m_bHeader) {
        // The header must be exactly these two tokens; any other first record fails the whole
        // library.
        if (t.size() != 2 || word != "velisk-blocks" || t[1].m_strText != "1") {
            error = "not a block library (the first line must be 'velisk-blocks 1')";
            return false;
        }
        m_bHeader = true;
        return true;
    }
    if (word == "block") {
        // Blocks do not nest, so a new 'block' while one is open is reported as the missing 'end'.
        if (m_pBlock) {
            error = "block '" + m_pBlock->m_strName + "' has no 'end'";
            return false;
        }
        if (!wantFields(2)) return false;
        const std::string& name = t[1].m_strText;
        // Names serve as file names, so '/', '\' and ':' are refused. Names differing only in
        // ASCII case count as the same, matching how Find looks them up.
        if (name.empty() || name.find_first_of("/\\:") != std::string::npos || !IsCleanText(name)) {
            error = "block name '" + name + "' is not a file name";
            return false;
        }
        for (const SBlockDefinition& other : blocks)
            if (SameNameIgnoringCase(other.m_strName, name)) {
                error = "block '" + name + "' defined twice";
                return false;
            }
        blocks.emplace_back();  // no block is open now, so no pointer goes stale
        m_pBlock = &blocks.back();
        m_pBlock->m_strName = name;
        return true;
    }
    if (!m_pBlock) {
        error = "'" + word + "' outside a block";
        return false;
    }
    std::vector<double> v;
    SBlockEntity e;
    if (word == "end") {
        if (!wantFields(1)) return false;
        // Bounds are computed only here, once every entity and attribute of the block is in.
        ComputeBounds(*m_pBlock);
        m_pBlock = nullptr;
        return true;
    }
    if (word == "line") {
        if (!wantFields(6) || !Numbers(t, 1, 4, v, error) || !Color(t[5], e.m_nColor, error)) return false;
        e.m_kind = SBlockEntity::EKind::Line;
        e.m_points = {{v[0], v[1]}, {v[2], v[3]}};
    } else if (word == "polyline" || word == "solid") {
        const bool bPolyline = word == "polyline";
        const size_t nFixed = bPolyline ? 4 : 3;  // word, [closed], colour, count
        // Checked before the count token at nFixed - 1 is read.
        if (t.size() < nFixed) {
            error = "'" + word + "' is incomplete";
            return false;
        }
        if (bPolyline) {
            if (t[1].m_strText != "0" && t[1].m_strText != "1") {
                error = "polyline closed flag must be 0 or 1";
                return false;
            }
            e.m_bClosed = t[1].m_strText == "1";
        }
        if (!Color(t[nFixed - 2], e.m_nColor, error)) return false;
        // The count fixes the record's length: "polyline 1 7 2 0 0 10 0" has nFixed 4 plus two
        // corners of two numbers each, eight tokens.
        auto count = Number(t[nFixed - 1]);
        const size_t nMin = bPolyline ? 2 : 3, nMax = bPolyline ? kMaxVertices : 4;
        if (!count || *count != std::floor(*count) || *count < static_cast<double>(nMin) ||
            *count > static_cast<double>(nMax)) {
            error = StrFormat("'%s' needs %zu to %zu corners", word.c_str(), nMin, nMax);
            return false;
        }
        const size_t n = static_cast<size_t>(*count);
        if (!wantFields(nFixed + 2 * n) || !Numbers(t, nFixed, 2 * n, v, error)) return false;
        e.m_kind = bPolyline ? SBlockEntity::EKind::Polyline : SBlockEntity::EKind::Solid;
        for (size_t i = 0; i < n; ++i) e.m_points.push_back({v[2 * i], v[2 * i + 1]});
    } else if (word == "circle" || word == "arc") {
        const bool bArc = word == "arc";
        const size_t n = bArc ? 5 : 3;
        if (!wantFields(n + 2) || !Numbers(t, 1, n, v, error) || !Color(t[n + 1], e.m_nColor, error)) return false;
        // v[2] is the radius for both kinds; an arc adds start and end angles in degrees as v[3]
        // and v[4].
        if (v[2] <= 0) {
            error = "radius must be above 0";
            return false;
        }
        e.m_kind = bArc ? SBlockEntity::EKind::Arc : SBlockEntity::EKind::Circle;
        e.m_points = {{v[0], v[1]}};
        e.m_dRadius = v[2];
        if (bArc) {
            e.m_dStartAngle = v[3];
            e.m_dEndAngle = v[4];
        }
    } else if (word == "text") {
        if (!wantFields(7) || !Numbers(t, 1, 4, v, error) || !Color(t[5], e.m_nColor, error)) return false;
        if (v[2] <= 0) {
            error = "text height must be above 0";
            return false;
        }
        // A text must be quoted even when it is one word, and may not be empty.
        if (!t[6].m_bQuoted || t[6].m_strText.empty() || !IsCleanText(t[6].m_strText)) {
            error = "text must be a non-empty quoted UTF-8 text without control characters";
            return false;
        }
        e.m_kind = SBlockEntity::EKind::Text;
        e.m_points = {{v[0], v[1]}};
        e.m_dHeight = v[2];
        e.m_dRotation = v[3];
        e.m_strText = t[6].m_strText;
    } else if (word == "attr") {
        // Layout: attr tag prompt default x y height rotation width. The three texts may be quoted
        // or not, and the five numbers start at index 4.
        if (!wantFields(9) || !Numbers(t, 4, 5, v, error)) return false;
        SBlockAttribute a;
        a.m_strTag = t[1].m_strText;
        a.m_strPrompt = t[2].m_strText;
        a.m_strDefault = t[3].m_strText;
        if (!IsTagText(a.m_strTag)) {
            error = "attribute tag '" + a.m_strTag + "' may hold only letters, digits, '_' and '-'";
            return false;
        }
        if (!IsCleanText(a.m_strPrompt) || !IsCleanText(a.m_strDefault)) {
            error = "attribute texts must be UTF-8 without control characters";
            return false;
        }
        for (const SBlockAttribute& other : m_pBlock->m_attributes)
            if (SameNameIgnoringCase(other.m_strTag, a.m_strTag)) {
                error = "attribute '" + a.m_strTag + "' defined twice";
                return false;
            }
        // A width of 0 is allowed and means the width is estimated from the default text when
        // bounds are computed.
        if (v[2] <= 0 || v[4] < 0) {
            error = "attribute height must be above 0 and its width not below 0";
            return false;
        }
        a.m_position = {v[0], v[1]};
        a.m_dHeight = v[2];
        a.m_dRotation = v[3];
        a.m_dWidth = v[4];
        m_pBlock->m_attributes.push_back(std::move(a));
        return true;
    } else if (word == "point") {
        if (!wantFields(3) || !Numbers(t, 1, 2, v, error)) return false;
        // At most 25 connection points per block.
        if (m_pBlock->m_connectionPoints.size() >= 25) {
            error = "more than 25 connection points";
            return false;
        }
        m_pBlock->m_connectionPoints.push_back({v[0], v[1]});
        return true;
    } else {
        error = "unknown record '" + word + "'";
        return false;
    }
    // Only entity records reach this point; attr and point stored their data and returned above.
    m_pBlock->m_entities.push_back(std::move(e));
    return true;
}

bool CLibraryParser::Parse(std::string_view text, std::vector<SBlockDefinition>& blocks, std::string& error) {
    size_t start = 0;
    int nLine = 0;
    std::vector<CToken> tokens;
    while (start < text.size()) {
        // Lines end at '\n' and a '\r' before it is dropped below, so CRLF files read the same.
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // nLine counts every line, blank and comment lines included, so messages point at the
        // right line of the file.
        ++nLine;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t first = line.find_first_not_of(" \t");
        // Blank lines and lines whose first non-blank character is '#' are skipped.
        if (first == std::string_view::npos || line[first] == '#') continue;
        std::string problem;
        if (!Tokenize(line, tokens, problem) || !Record(tokens, blocks, problem)) {
            error = StrFormat("line %d: ", nLine) + problem;
            return false;
        }
    }
    // Text with no records at all, or with only comments, has no header.
    if (!m_bHeader) {
        error = "empty block library";
        return false;
    }
    if (m_pBlock) {
        error = "block '" + m_pBlock->m_strName + "' has no 'end'";
        return false;
    }
    return true;
}
}  // namespace

const char* const CBlockLibrary::kFileName = "blocks.lib";

bool CBlockLibrary::LoadText(std::string_view text, std::string* pError) {
    // Cleared first, so after a failed load the library holds no blocks rather than the previous
    // set.
    m_blocks.clear();
    std::vector<SBlockDefinition> blocks;
    std::string error;
    CLibraryParser parser;
    if (!parser.Parse(text, blocks, error)) {
        if (pError) *pError = error;
        return false;
    }
    m_blocks = std::move(blocks);
    return true;
}

bool CBlockLibrary::LoadFolder(const std::string& folder, std::string* pError) {
    m_blocks.clear();
    std::string path = folder;
    // A folder given without a trailing separator gets '/', so "lib" reads "lib/blocks.lib".
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    path += kFileName;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (pError) *pError = "cannot read the block library " + path;
        return false;
    }
    std::string text;
    char buffer[65536];
    // Reads in 64 KiB pieces. The last, short read fails the stream but still reports gcount()
    // bytes, which the condition lets through once. Reading stops as soon as more than 16 MiB have
    // arrived.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxFileBytes) {
            if (pError) *pError = "the block library " + path + " is too large";
            return false;
        }
    }
    std::string error;
    if (!LoadText(text, &error)) {
        if (pError) *pError = path + ": " + error;
        return false;
    }
    return true;
}

std::string CBlockLibrary::BlockName(std::string_view blockFile) {
    const size_t slash = blockFile.find_last_of("/\\");
    if (slash != std::string_view::npos) blockFile.remove_prefix(slash + 1);
    const size_t dot = blockFile.rfind('.');
    // Drops the folder and the last extension, so "symbols/Valve.dxf" gives "Valve". A dot at the
    // start of the name is kept, so ".hidden" stays whole.
    if (dot != std::string_view::npos && dot > 0) blockFile = blockFile.substr(0, dot);
    return std::string(blockFile);
}

const SBlockDefinition* CBlockLibrary::Find(std::string_view blockFile) const {
    const std::string name = BlockName(blockFile);
    for (const SBlockDefinition& block : m_blocks)
        if (SameNameIgnoringCase(block.m_strName, name)) return &block;
    return nullptr;
}
