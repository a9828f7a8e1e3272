/*
 * Turns a line-based block source into two block languages, English and Chinese, and writes
 * finished blocks out as library text, DXF drawings and a settings section. ReadStatements splits
 * lines into words and nests the bodies of block, part and repeat statements. ParseBlockSource
 * collects parts by name, then ExpandLanguage expands each block, once per value of its range
 * variable, through CExpander, which evaluates expressions over loop variables, places used parts
 * by offset and scale, and gathers entities, attributes and connection points. Any source fault is
 * thrown as CSourceError and reported once as "line N: reason". Each expanded language is then
 * written with BlockLibraryText and read back through CBlockLibrary, whose blocks replace the
 * expanded ones.
 */
#include "BlockSource.h"

#include <cctype>
#include <cmath>
#include <map>
#include <stdexcept>

#include "base/Format.h"
#include "output/OutputFile.h"

namespace {
// A fault in the source: thrown while expanding, caught once and turned into "line N: reason".
struct CSourceError : std::runtime_error {
    CSourceError(int nLine, const std::string& what) : std::runtime_error(what), m_nLine(nLine) {}
    // Line number counted from 1 as ReadStatements counts lines; ParseBlockSource puts it before
    // the message.
    int m_nLine;
};

// One word of a line; m_bQuoted marks text that stood between double quotes, so ReadArguments
// keeps it as text rather than an option key or expression, and repeat and attr refuse it where a
// name is needed.
struct CWord {
    std::string m_strText;
    bool m_bQuoted = false;
};

// One statement of the source with the statements of its body (block, part, repeat).
struct CStatement {
    int m_nLine = 0;
    std::vector<CWord> m_words;
    std::vector<CStatement> m_body;
};

// Spaces, tabs and carriage returns separate words. A '#' starts a comment only where a word would
// begin, so "a#b" stays one word. A '"' there opens quoted text, which may hold spaces and '#'.
std::vector<CWord> SplitLine(std::string_view line, int nLine) {
    std::vector<CWord> words;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            CWord word{{}, true};
            ++i;
            while (i < line.size() && line[i] != '"') {
                // A backslash keeps the next character whatever it is, so "a\"b" reads as a"b. A
                // backslash that is the line's last character is kept and the text then counts as
                // not closed.
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                word.m_strText += line[i++];
            }
            if (i >= line.size()) throw CSourceError(nLine, "quoted text not closed");
            ++i;
            words.push_back(std::move(word));
        } else {
            CWord word;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word.m_strText += line[i++];
            words.push_back(std::move(word));
        }
    }
    return words;
}

// Statements that open a body closed by "end".
bool OpensBody(const std::vector<CWord>& words) {
    // Never called with an empty word list, since ReadStatements skips empty lines first.
    const std::string& w = words[0].m_strText;
    return w == "block" || w == "part" || w == "repeat";
}

// Builds the statement tree. open holds the statements whose bodies are still being filled,
// innermost last. Each pointer sits in the body of the one before it, and new statements go only
// into the innermost body, so a push never moves a statement that is still open.
std::vector<CStatement> ReadStatements(std::string_view source) {
    std::vector<CStatement> top;
    std::vector<CStatement*> open;
    size_t start = 0;
    int nLine = 0;
    // The <= gives one last pass for the text after the final newline; when the source ends with a
    // newline that text is empty and is skipped.
    while (start <= source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        ++nLine;
        std::vector<CWord> words = SplitLine(source.substr(start, end - start), nLine);
        start = end + 1;
        if (words.empty()) continue;
        // Only a lone "end" closes a body; "end" followed by more words is kept as an ordinary
        // statement.
        if (words[0].m_strText == "end" && words.size() == 1) {
            if (open.empty()) throw CSourceError(nLine, "'end' without a block, part or repeat");
            open.pop_back();
            continue;
        }
        std::vector<CStatement>& list = open.empty() ? top : open.back()->m_body;
        list.push_back({nLine, std::move(words), {}});
        if (OpensBody(list.back().m_words)) {
            // Inside an open body only repeat may open another body. Repeats nest in blocks, parts
            // and each other, but a block or part never sits inside anything.
            if (!open.empty() && list.back().m_words[0].m_strText != "repeat")
                throw CSourceError(nLine, "blocks and parts cannot be nested");
            open.push_back(&list.back());
        }
    }
    // The error names the line of the innermost statement still open.
    if (!open.empty()) throw CSourceError(open.back()->m_nLine, "no 'end' for this statement");
    return top;
}

using CVariables = std::map<std::string, double>;

// Arithmetic over numbers and loop variables: + - * / and parentheses, e.g. "30-5*j".
class CExpression {
public:
    CExpression(std::string_view text, const CVariables& vars, int nLine) : m_text(text), m_vars(vars), m_nLine(nLine) {}
    // Recursive descent: Sum handles + and -, Product * and /, Unary handles signs, parentheses,
    // names and numbers. With j = 2, "30-5*j" gives 30-(5*2) = 20. No spaces are skipped and
    // anything left over fails, so "1e3" fails after reading 1, and "{ n }" fails in Substitute.
    double Value() {
        const double v = Sum();
        if (m_pos != m_text.size()) Fail();
        return v;
    }

private:
    // The message quotes the whole expression, not the spot where reading stopped.
    [[noreturn]] void Fail() const { throw CSourceError(m_nLine, "cannot read the number '" + std::string(m_text) + "'"); }
    bool Take(char c) {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // Left to right, so "10-3-2" is (10-3)-2 = 5.
    double Sum() {
        double v = Product();
        for (;;) {
            if (Take('+')) v += Product();
            else if (Take('-')) v -= Product();
            else return v;
        }
    }
    double Product() {
        double v = Unary();
        for (;;) {
            if (Take('*')) {
                v *= Unary();
            } else if (Take('/')) {
                const double d = Unary();
                // A zero divisor fails here instead of giving an infinity.
                if (d == 0) Fail();
                v /= d;
            } else {
                return v;
            }
        }
    }
    double Unary() {
        // Signs bind tighter than * and /, so "-2*3" is (-2)*3; repeated signs stack, "--2" being
        // 2.
        if (Take('-')) return -Unary();
        if (Take('+')) return Unary();
        if (Take('(')) {
            const double v = Sum();
            if (!Take(')')) Fail();
            return v;
        }
        const size_t start = m_pos;
        // A name starts with a letter and goes on with letters and digits. It must be a current
        // variable: a block's range variable or an enclosing repeat variable.
        if (m_pos < m_text.size() && std::isalpha(static_cast<unsigned char>(m_text[m_pos]))) {
            while (m_pos < m_text.size() && std::isalnum(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
            auto it = m_vars.find(std::string(m_text.substr(start, m_pos - start)));
            if (it == m_vars.end()) Fail();
            return it->second;
        }
        // Digits and dots are gathered together and the whole run goes to ParseDouble.
        while (m_pos < m_text.size() && (std::isdigit(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '.'))
            ++m_pos;
        if (m_pos == start) Fail();
        return ParseDouble(m_text.substr(start, m_pos - start));
    }

    std::string_view m_text;
    const CVariables& m_vars;
    int m_nLine;
    size_t m_pos = 0;
};

// Prints four decimals, then drops trailing zeros and a bare dot, so 2.5 gives "2.5", 10 gives
// "10" and 1234.56789 gives "1234.5679". -0.00001 prints "-0.0000" and trims to "-0", which is
// turned into "0".
std::string FormatNumber(double v) {
    std::string text = StrFormat("%.4f", v);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    if (text == "-0") text = "0";
    return text;
}

// Replaces every "{expression}" of a text by its whole-number value.
std::string Substitute(const std::string& text, const CVariables& vars, int nLine) {
    // Values go through FormatNumber, so a fraction keeps up to four decimals: "{7/2}" gives 3.5.
    // A '}' outside braces is copied as is, and "{}" fails as an empty expression.
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '{') {
            out += text[i++];
            continue;
        }
        const size_t close = text.find('}', i);
        if (close == std::string::npos) throw CSourceError(nLine, "'{' without '}' in \"" + text + "\"");
        out += FormatNumber(CExpression(std::string_view(text).substr(i + 1, close - i - 1), vars, nLine).Value());
        i = close + 1;
    }
    return out;
}

// Where a part is placed: offset and scale of the geometry.
struct CPlacement {
    double m_dX = 0;
    double m_dY = 0;
    double m_dScale = 1;
    // Scales first, then offsets: with offset (10, 5) and scale 2, the local point (1, 3) lands at
    // (12, 11).
    SBlockPoint At(double x, double y) const { return {m_dX + x * m_dScale, m_dY + y * m_dScale}; }
};

// Holds the part table and the language choice for one ExpandLanguage run. Expand walks a body,
// and Statement appends to the block being built and to its map of connection points.
class CExpander {
public:
    CExpander(const std::map<std::string, const CStatement*>& parts, bool bChinese)
        : m_parts(parts), m_bChinese(bChinese) {}

    // nDepth counts the part uses enclosing body; a block's own body is expanded at 0.
    void Expand(const std::vector<CStatement>& body, CVariables& vars, const CPlacement& at, SBlockDefinition& block,
                std::map<int, SBlockPoint>& points, int nDepth);

private:
    void Statement(const CStatement& s, CVariables& vars, const CPlacement& at, SBlockDefinition& block,
                   std::map<int, SBlockPoint>& points, int nDepth);

    const std::map<std::string, const CStatement*>& m_parts;
    bool m_bChinese;
};

// Reads the leading numbers of a statement (after the keyword) and its "key value" options.
struct CArguments {
    // Every unquoted word that is neither an option key nor its value, wherever it stands,
    // evaluated in order.
    std::vector<double> m_numbers;
    std::vector<std::string> m_texts;  // quoted texts in order
    // A key given twice keeps its last value.
    std::map<std::string, CWord> m_options;
};

// Only these keys consume the following word; any other unquoted word is read as a number.
bool IsOptionKey(const std::string& word) {
    return word == "color" || word == "rot" || word == "zh" || word == "default";
}

// first is the index of the first argument word: after the keyword, or after the part name or
// attribute tag. Quoted texts and quoted option values are substituted here. An unquoted option
// value stays as written for color and rot to evaluate later.
CArguments ReadArguments(const CStatement& s, size_t first, const CVariables& vars) {
    CArguments args;
    size_t i = first;
    for (; i < s.m_words.size(); ++i) {
        const CWord& w = s.m_words[i];
        if (w.m_bQuoted) {
            args.m_texts.push_back(Substitute(w.m_strText, vars, s.m_nLine));
        } else if (IsOptionKey(w.m_strText)) {
            if (i + 1 >= s.m_words.size()) throw CSourceError(s.m_nLine, "'" + w.m_strText + "' needs a value");
            CWord value = s.m_words[i + 1];
            if (value.m_bQuoted) value.m_strText = Substitute(value.m_strText, vars, s.m_nLine);
            args.m_options[w.m_strText] = value;
            ++i;
        } else {
            args.m_numbers.push_back(CExpression(w.m_strText, vars, s.m_nLine).Value());
        }
    }
    return args;
}

void CExpander::Expand(const std::vector<CStatement>& body, CVariables& vars, const CPlacement& at,
                       SBlockDefinition& block, std::map<int, SBlockPoint>& points, int nDepth) {
    for (const CStatement& s : body) Statement(s, vars, at, block, points, nDepth);
}

// Handles repeat and use first, since their words are not ordinary arguments, then reads arguments
// once for all drawing statements.
void CExpander::Statement(const CStatement& s, CVariables& vars, const CPlacement& at, SBlockDefinition& block,
                          std::map<int, SBlockPoint>& points, int nDepth) {
    const std::string& word = s.m_words[0].m_strText;
    auto fail = [&](const std::string& why) { throw CSourceError(s.m_nLine, why); };

    if (word == "repeat") {
        if (s.m_words.size() != 4 || s.m_words[1].m_bQuoted) fail("repeat VARIABLE FROM TO");
        const std::string var = s.m_words[1].m_strText;
        const double from = CExpression(s.m_words[2].m_strText, vars, s.m_nLine).Value();
        const double to = CExpression(s.m_words[3].m_strText, vars, s.m_nLine).Value();
        // Steps by 1 from FROM while within TO, the 1e-9 allowing for rounding: "repeat j 0 3"
        // runs 0, 1, 2, 3, "repeat j 0 2.5" runs 0, 1, 2, and FROM above TO runs no pass.
        for (double v = from; v <= to + 1e-9; v += 1) {
            // The loop value hides any outer variable of the same name; the erase afterwards
            // removes the name entirely, so an outer value with that name is gone after the loop.
            vars[var] = v;
            Expand(s.m_body, vars, at, block, points, nDepth);
        }
        vars.erase(var);
        return;
    }
    // Part bodies see the caller's variables, so a part used inside a repeat can use the loop
    // variable.
    if (word == "use") {
        if (s.m_words.size() < 2) fail("use PART [dx dy [scale]]");
        auto it = m_parts.find(s.m_words[1].m_strText);
        if (it == m_parts.end()) fail("no part named '" + s.m_words[1].m_strText + "'");
        // Uses at depth 0 to 8 are expanded, so at most nine uses nest; a part that uses itself
        // stops with this error.
        if (nDepth > 8) fail("parts used too deep");
        const CArguments args = ReadArguments(s, 2, vars);
        if (args.m_numbers.size() != 0 && args.m_numbers.size() != 2 && args.m_numbers.size() != 3)
            fail("use PART [dx dy [scale]]");
        CPlacement inner = at;
        // The offset is placed through the outer placement, so it is scaled and shifted too. With
        // outer offset (10, 0) and scale 2, "use P 1 1 3" gives inner offset (12, 2) and scale 6.
        if (args.m_numbers.size() >= 2) {
            const SBlockPoint p = at.At(args.m_numbers[0], args.m_numbers[1]);
            inner.m_dX = p.x;
            inner.m_dY = p.y;
        }
        if (args.m_numbers.size() == 3) inner.m_dScale *= args.m_numbers[2];
        Expand(it->second->m_body, vars, inner, block, points, nDepth + 1);
        return;
    }

    // An attribute's tag stands before its numbers.
    const bool bAttribute = word == "attr";
    // The tag must be a plain word right after "attr"; arguments start after it.
    if (bAttribute && (s.m_words.size() < 2 || s.m_words[1].m_bQuoted)) fail("attr TAG X Y HEIGHT WIDTH \"Prompt\"");
    const CArguments args = ReadArguments(s, bAttribute ? 2 : 1, vars);
    const std::vector<double>& v = args.m_numbers;
    // Each shape takes an exact count of numbers; the message shows the expected form.
    auto need = [&](size_t n, const char* form) {
        if (v.size() != n) fail(std::string(word) + " " + form);
    };
    SBlockEntity e;
    // The value is evaluated and truncated toward zero; without the option the entity keeps
    // SBlockEntity's own color.
    if (auto it = args.m_options.find("color"); it != args.m_options.end())
        e.m_nColor = static_cast<int>(CExpression(it->second.m_strText, vars, s.m_nLine).Value());
    // Rotation defaults to 0 and is used only by text and attr.
    const double rot =
        args.m_options.count("rot") ? CExpression(args.m_options.at("rot").m_strText, vars, s.m_nLine).Value() : 0.0;
    // The language's text: the Chinese variant when there is one and Chinese is wanted.
    auto localText = [&](const std::string& english) {
        auto it = args.m_options.find("zh");
        return m_bChinese && it != args.m_options.end() ? it->second.m_strText : english;
    };

    if (word == "line") {
        need(4, "X1 Y1 X2 Y2");
        e.m_kind = SBlockEntity::EKind::Line;
        e.m_points = {at.At(v[0], v[1]), at.At(v[2], v[3])};
    } else if (word == "rect") {
        need(4, "X1 Y1 X2 Y2");
        e.m_kind = SBlockEntity::EKind::Polyline;
        e.m_bClosed = true;
        // Corners go (X1,Y1), (X2,Y1), (X2,Y2), (X1,Y2) as a closed polyline.
        e.m_points = {at.At(v[0], v[1]), at.At(v[2], v[1]), at.At(v[2], v[3]), at.At(v[0], v[3])};
    } else if (word == "polyline" || word == "polygon") {
        // At least two points and an even count: X and Y in pairs.
        if (v.size() < 4 || v.size() % 2) fail(word + " X Y X Y …");
        e.m_kind = SBlockEntity::EKind::Polyline;
        e.m_bClosed = word == "polygon";
        for (size_t i = 0; i < v.size(); i += 2) e.m_points.push_back(at.At(v[i], v[i + 1]));
    } else if (word == "triangle") {
        // A filled triangle becomes a three-point Solid; BlockDxfText supplies the fourth corner.
        need(6, "X1 Y1 X2 Y2 X3 Y3 (filled)");
        e.m_kind = SBlockEntity::EKind::Solid;
        for (size_t i = 0; i < v.size(); i += 2) e.m_points.push_back(at.At(v[i], v[i + 1]));
    } else if (word == "circle") {
        need(3, "X Y RADIUS");
        e.m_kind = SBlockEntity::EKind::Circle;
        e.m_points = {at.At(v[0], v[1])};
        // Radius and text height scale with the placement; arc angles are taken as given.
        e.m_dRadius = v[2] * at.m_dScale;
    } else if (word == "arc") {
        need(5, "X Y RADIUS START END");
        e.m_kind = SBlockEntity::EKind::Arc;
        e.m_points = {at.At(v[0], v[1])};
        e.m_dRadius = v[2] * at.m_dScale;
        e.m_dStartAngle = v[3];
        e.m_dEndAngle = v[4];
    } else if (word == "text") {
        need(3, "X Y HEIGHT \"English\" [zh \"中文\"]");
        // Exactly one quoted text; the zh option, if any, is read by localText.
        if (args.m_texts.size() != 1) fail("text needs one quoted English text");
        e.m_kind = SBlockEntity::EKind::Text;
        e.m_points = {at.At(v[0], v[1])};
        e.m_dHeight = v[2] * at.m_dScale;
        e.m_dRotation = rot;
        e.m_strText = localText(args.m_texts[0]);
    } else if (bAttribute) {
        if (v.size() != 4 || args.m_texts.size() != 1) fail("attr TAG X Y HEIGHT WIDTH \"Prompt\"");
        SBlockAttribute attr;
        attr.m_strTag = s.m_words[1].m_strText;
        attr.m_strPrompt = localText(args.m_texts[0]);
        if (auto it = args.m_options.find("default"); it != args.m_options.end()) attr.m_strDefault = it->second.m_strText;
        attr.m_position = at.At(v[0], v[1]);
        attr.m_dHeight = v[2] * at.m_dScale;
        attr.m_dWidth = v[3] * at.m_dScale;
        attr.m_dRotation = rot;
        block.m_attributes.push_back(std::move(attr));
        return;
    } else if (word == "point") {
        need(3, "INDEX X Y");
        // The index must be a whole number from 0 to 24 and may appear once per block; a point
        // with a fixed index inside a repeat fails on the second pass.
        const int index = static_cast<int>(v[0]);
        if (index < 0 || index >= 25 || index != v[0]) fail("connection points are numbered 0 to 24");
        if (!points.emplace(index, at.At(v[1], v[2])).second) fail(StrFormat("point %d given twice", index));
        return;
    } else {
        // fail throws, so an unknown statement never reaches the push below.
        fail("unknown statement '" + word + "'");
    }
    block.m_entities.push_back(std::move(e));
}

// The block names a "block" statement stands for: one, or one per value of its variable.
struct CBlockHeader {
    // The name, which may hold "{expression}" over the range variable, e.g. "NAME_{n}".
    std::string m_strPattern;
    std::string m_strVariable;
    int m_nFrom = 0;
    int m_nTo = 0;
};

// Two forms: "block NAME" with a single name, or "block PATTERN for VAR FROM TO" with FROM and TO
// read as whole numbers.
CBlockHeader ReadBlockHeader(const CStatement& s) {
    CBlockHeader h;
    const auto& w = s.m_words;
    if (w.size() == 2) {
        h.m_strPattern = w[1].m_strText;
        return h;
    }
    if (w.size() != 6 || w[2].m_strText != "for")
        throw CSourceError(s.m_nLine, "block NAME  or  block NAME_{n} for n FROM TO");
    h.m_strPattern = w[1].m_strText;
    h.m_strVariable = w[3].m_strText;
    h.m_nFrom = ParseInt(w[4].m_strText);
    h.m_nTo = ParseInt(w[5].m_strText);
    // A range holds at most 25 names, e.g. 1 to 25, and TO may not be below FROM.
    if (h.m_nTo < h.m_nFrom || h.m_nTo - h.m_nFrom > 24) throw CSourceError(s.m_nLine, "bad block range");
    return h;
}

// Expands every block statement for one language into out. Each name of a range starts with fresh
// variables holding only the range value, a fresh point map and a placement at the origin with
// scale 1.
void ExpandLanguage(const std::vector<CStatement>& top, const std::map<std::string, const CStatement*>& parts,
                    bool bChinese, SBlockLanguage& out) {
    CExpander expander(parts, bChinese);
    out.m_blocks.clear();
    for (const CStatement& s : top) {
        // Parts are skipped here; they only take effect through use.
        if (s.m_words[0].m_strText != "block") continue;
        const CBlockHeader h = ReadBlockHeader(s);
        const bool bRange = !h.m_strVariable.empty();
        for (int n = h.m_nFrom; n <= h.m_nTo; ++n) {
            CVariables vars;
            if (bRange) vars[h.m_strVariable] = n;
            SBlockDefinition block;
            block.m_strName = Substitute(h.m_strPattern, vars, s.m_nLine);
            std::map<int, SBlockPoint> points;
            expander.Expand(s.m_body, vars, CPlacement{}, block, points, 0);
            // The map runs in ascending index, so the points must be 0, 1, 2 and so on without
            // gaps: indices 0, 1 and 3 fail with point 2 missing. A block with no points is
            // accepted.
            int expected = 0;
            for (const auto& [index, point] : points) {
                if (index != expected)
                    throw CSourceError(s.m_nLine, StrFormat("%s: connection point %d is missing", block.m_strName.c_str(),
                                                            expected));
                block.m_connectionPoints.push_back(point);
                ++expected;
            }
            // Names must be unique across the whole language, range names included: "block A_{n}
            // for n 1 2" and a later "block A_1" clash.
            for (const SBlockDefinition& other : out.m_blocks)
                if (other.m_strName == block.m_strName)
                    throw CSourceError(s.m_nLine, "block '" + block.m_strName + "' defined twice");
            out.m_blocks.push_back(std::move(block));
        }
    }
}
}  // namespace

// Reads the tree once, collects parts, and expands it twice, once per language. Returns false with
// error set on any fault; english and chinese may then hold partial results.
bool ParseBlockSource(std::string_view source, SBlockLanguage& english, SBlockLanguage& chinese, std::string& error) {
    try {
        const std::vector<CStatement> top = ReadStatements(source);
        std::map<std::string, const CStatement*> parts;
        for (const CStatement& s : top) {
            const std::string& word = s.m_words[0].m_strText;
            if (word == "part") {
                if (s.m_words.size() != 2) throw CSourceError(s.m_nLine, "part NAME");
                // Parts are gathered before any expansion, so a block may use a part defined below
                // it; a repeated part name keeps the later definition. The pointers stay valid
                // because top is not changed afterwards.
                parts[s.m_words[1].m_strText] = &s;
            } else if (word != "block") {
                throw CSourceError(s.m_nLine, "only blocks and parts stand outside a block");
            }
        }
        english.m_strFolder = "ENG";
        chinese.m_strFolder = "CHS";
        ExpandLanguage(top, parts, false, english);
        ExpandLanguage(top, parts, true, chinese);
    } catch (const CSourceError& e) {
        error = StrFormat("line %d: ", e.m_nLine) + e.what();
        return false;
    }
    // The library reader computes the extents; going through it also proves the text reads back.
    for (SBlockLanguage* pLanguage : {&english, &chinese}) {
        CBlockLibrary library;
        std::string problem;
        if (!library.LoadText(BlockLibraryText(pLanguage->m_blocks), &problem)) {
            error = pLanguage->m_strFolder + " library does not read back: " + problem;
            return false;
        }
        pLanguage->m_blocks = library.Blocks();
    }
    return true;
}

namespace {
// Puts a backslash before each quote and backslash, the form SplitLine reads back.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Each point as " X Y", each with a leading space, so the result can follow a keyword directly.
std::string Coordinates(const std::vector<SBlockPoint>& points) {
    std::string out;
    for (const SBlockPoint& p : points) out += " " + FormatNumber(p.x) + " " + FormatNumber(p.y);
    return out;
}
}  // namespace

// Per block: the quoted name, its entities in order, then attributes, then connection points in
// index order, then "end". Attributes are written as tag, prompt, default, position, height,
// rotation, width, so width comes after rotation, unlike the source order.
std::string BlockLibraryText(const std::vector<SBlockDefinition>& blocks) {
    std::string out = "velisk-blocks 1\n# Generated from data/blocks/blocks.txt at build time; edit the source, not this file.\n";
    for (const SBlockDefinition& b : blocks) {
        out += "block " + Quoted(b.m_strName) + "\n";
        for (const SBlockEntity& e : b.m_entities) {
            const std::string color = " " + std::to_string(e.m_nColor);
            switch (e.m_kind) {
                case SBlockEntity::EKind::Line: out += "line" + Coordinates(e.m_points) + color + "\n"; break;
                case SBlockEntity::EKind::Polyline:
                    out += std::string("polyline ") + (e.m_bClosed ? "1" : "0") + color + " " +
                           std::to_string(e.m_points.size()) + Coordinates(e.m_points) + "\n";
                    break;
                case SBlockEntity::EKind::Solid:
                    out += "solid" + color + " " + std::to_string(e.m_points.size()) + Coordinates(e.m_points) + "\n";
                    break;
                case SBlockEntity::EKind::Circle:
                    out += "circle" + Coordinates(e.m_points) + " " + FormatNumber(e.m_dRadius) + color + "\n";
                    break;
                case SBlockEntity::EKind::Arc:
                    out += "arc" + Coordinates(e.m_points) + " " + FormatNumber(e.m_dRadius) + " " +
                           FormatNumber(e.m_dStartAngle) + " " + FormatNumber(e.m_dEndAngle) + color + "\n";
                    break;
                case SBlockEntity::EKind::Text:
                    out += "text" + Coordinates(e.m_points) + " " + FormatNumber(e.m_dHeight) + " " +
                           FormatNumber(e.m_dRotation) + color + " " + Quoted(e.m_strText) + "\n";
                    break;
            }
        }
        for (const SBlockAttribute& a : b.m_attributes)
            out += "attr " + Quoted(a.m_strTag) + " " + Quoted(a.m_strPrompt) + " " + Quoted(a.m_strDefault) +
                   Coordinates({a.m_position}) + " " + FormatNumber(a.m_dHeight) + " " + FormatNumber(a.m_dRotation) +
                   " " + FormatNumber(a.m_dWidth) + "\n";
        for (const SBlockPoint& p : b.m_connectionPoints) out += "point" + Coordinates({p}) + "\n";
        out += "end\n";
    }
    return out;
}

std::string ConnectionPointText(const SBlockDefinition& block) {
    std::string out;
    // One "X,Y;" per point, e.g. "0,0;10,5;"; empty when the block has none.
    for (const SBlockPoint& p : block.m_connectionPoints) out += FormatNumber(p.x) + "," + FormatNumber(p.y) + ";";
    return out;
}

namespace {
// DXF R12 carries text in the drawing's code page ($DWGCODEPAGE); a character the code page lacks
// travels as \U+XXXX, which CAD programs turn back into the character.
std::string DxfText(const std::string& utf8, const std::string& codeSet) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // The lead byte gives the count of continuation bytes: 3 from F0, 2 from E0, otherwise 1.
        const size_t n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        const std::string character = utf8.substr(i, n + 1);
        const std::string converted = ConvertToCodeSet(character, codeSet);
        // An empty result or a bare "?" is treated as the character not being in the code page.
        if (!converted.empty() && converted != "?") {
            out += converted;
        } else {
            // The lead byte keeps 5, 4 or 3 payload bits for 1, 2 or 3 continuation bytes. For
            // example, the bytes C3 A9 give (3 << 6) | 0x29 = 0xE9 and "\U+00E9".
            unsigned code = c & (0x3Fu >> n);
            for (size_t k = 1; k <= n && i + k < utf8.size(); ++k)
                code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
            // Code points above 0xFFFF do not fit the four hex digits and become "?".
            out += code <= 0xFFFF ? StrFormat("\\U+%04X", code) : std::string("?");
        }
        i += n + 1;
    }
    return out;
}

class CDxfOut {
public:
    // Each group is its code right-aligned in three columns on one line and the value on the next.
    void Group(int code, const std::string& value) { m_text += StrFormat("%3d\n", code) + value + "\n"; }
    void Group(int code, double value) { Group(code, FormatNumber(value)); }
    // X goes under the given code, Y under code+10 and a zero Z under code+20, e.g. 10, 20, 30.
    void Point(int code, SBlockPoint p) {
        Group(code, p.x);
        Group(code + 10, p.y);
        Group(code + 20, 0.0);
    }
    // Starts an entity of the given type on layer "0" with the given color.
    void Entity(const char* type, int color) {
        Group(0, type);
        Group(8, "0");
        Group(62, std::to_string(color));
    }
    std::string m_text;
};
}  // namespace

// Writes one block as a whole R12 drawing: a header with version, code page, base point and the
// extents m_min and m_max, then tables with one linetype, one layer and one text style, then the
// block's geometry as plain entities and attribute definitions.
std::string BlockDxfText(const SBlockDefinition& block, bool bChinese) {
    const std::string codeSet = bChinese ? "CP936" : "CP1252";
    CDxfOut d;
    d.Group(0, "SECTION");
    d.Group(2, "HEADER");
    d.Group(9, "$ACADVER");
    d.Group(1, "AC1009");
    d.Group(9, "$DWGCODEPAGE");
    d.Group(3, bChinese ? "ANSI_936" : "ANSI_1252");
    d.Group(9, "$INSBASE");
    d.Point(10, {0, 0});
    d.Group(9, "$EXTMIN");
    d.Point(10, block.m_min);
    d.Group(9, "$EXTMAX");
    d.Point(10, block.m_max);
    d.Group(0, "ENDSEC");
    d.Group(0, "SECTION");
    d.Group(2, "TABLES");
    d.Group(0, "TABLE");
    d.Group(2, "LTYPE");
    d.Group(70, "1");
    d.Group(0, "LTYPE");
    d.Group(2, "CONTINUOUS");
    d.Group(70, "0");
    d.Group(3, "Solid line");
    d.Group(72, "65");
    d.Group(73, "0");
    d.Group(40, 0.0);
    d.Group(0, "ENDTAB");
    d.Group(0, "TABLE");
    d.Group(2, "LAYER");
    d.Group(70, "1");
    d.Group(0, "LAYER");
    d.Group(2, "0");
    d.Group(70, "0");
    d.Group(62, "7");
    d.Group(6, "CONTINUOUS");
    d.Group(0, "ENDTAB");
    d.Group(0, "TABLE");
    d.Group(2, "STYLE");
    d.Group(70, "1");
    d.Group(0, "STYLE");
    d.Group(2, "STANDARD");
    d.Group(70, "0");
    d.Group(40, 0.0);
    d.Group(41, 1.0);
    d.Group(50, 0.0);
    d.Group(71, "0");
    d.Group(42, 2.5);
    d.Group(3, bChinese ? "simfang.ttf" : "romans.shx");  // the fonts the script's text styles use
    d.Group(4, "");
    d.Group(0, "ENDTAB");
    d.Group(0, "ENDSEC");
    d.Group(0, "SECTION");
    d.Group(2, "ENTITIES");
    for (const SBlockEntity& e : block.m_entities) {
        switch (e.m_kind) {
            case SBlockEntity::EKind::Line:
                d.Entity("LINE", e.m_nColor);
                d.Point(10, e.m_points[0]);
                d.Point(11, e.m_points[1]);
                break;
            case SBlockEntity::EKind::Polyline:
                d.Entity("POLYLINE", e.m_nColor);
                // Group 66 = 1 says VERTEX entities follow, ending at SEQEND; group 70 holds the
                // closed flag.
                d.Group(66, "1");
                d.Point(10, {0, 0});
                d.Group(70, e.m_bClosed ? "1" : "0");
                for (const SBlockPoint& p : e.m_points) {
                    d.Entity("VERTEX", e.m_nColor);
                    d.Point(10, p);
                }
                d.Group(0, "SEQEND");
                d.Group(8, "0");
                break;
            case SBlockEntity::EKind::Solid: {
                d.Entity("SOLID", e.m_nColor);
                // The fourth corner repeats the third for a triangle; DXF takes corners 3 and 4 crosswise.
                const SBlockPoint& p3 = e.m_points.size() > 3 ? e.m_points[3] : e.m_points[2];
                d.Point(10, e.m_points[0]);
                d.Point(11, e.m_points[1]);
                d.Point(12, p3);
                d.Point(13, e.m_points[2]);
                break;
            }
            case SBlockEntity::EKind::Circle:
            case SBlockEntity::EKind::Arc:
                d.Entity(e.m_kind == SBlockEntity::EKind::Arc ? "ARC" : "CIRCLE", e.m_nColor);
                d.Point(10, e.m_points[0]);
                d.Group(40, e.m_dRadius);
                if (e.m_kind == SBlockEntity::EKind::Arc) {
                    d.Group(50, e.m_dStartAngle);
                    d.Group(51, e.m_dEndAngle);
                }
                break;
            case SBlockEntity::EKind::Text:
                d.Entity("TEXT", e.m_nColor);
                d.Point(10, e.m_points[0]);
                d.Group(40, e.m_dHeight);
                d.Group(1, DxfText(e.m_strText, codeSet));
                d.Group(50, e.m_dRotation);
                break;
        }
    }
    for (const SBlockAttribute& a : block.m_attributes) {
        // Color 0, which DXF reads as BYBLOCK.
        d.Entity("ATTDEF", 0);
        d.Point(10, a.m_position);
        d.Group(40, a.m_dHeight);
        // Default goes in group 1, prompt in 3 and tag in 2; the tag is written without code-page
        // conversion.
        d.Group(1, DxfText(a.m_strDefault, codeSet));
        d.Group(3, DxfText(a.m_strPrompt, codeSet));
        d.Group(2, a.m_strTag);
        d.Group(70, "0");
        d.Group(50, a.m_dRotation);
    }
    d.Group(0, "ENDSEC");
    d.Group(0, "EOF");
    return d.m_text;
}

// Builds a fresh "[dwg]" section with CRLF line ends, listing only blocks that have connection
// points as "NAME.dwg=X,Y;…". It replaces an existing section or appends one.
std::string ReplaceDwgSection(const std::string& settings, const std::vector<SBlockDefinition>& blocks) {
    std::string section = "[dwg]\r\n";
    for (const SBlockDefinition& b : blocks)
        if (!b.m_connectionPoints.empty()) section += b.m_strName + ".dwg=" + ConnectionPointText(b) + "\r\n";

    // Find "[dwg]" (any case) at the start of a line, and the next section after it.
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // Lowercasing keeps every offset, so positions found in low apply to settings.
    const std::string low = lower(settings);
    size_t begin = std::string::npos;
    for (size_t pos = 0; pos < low.size();) {
        const size_t eol = low.find('\n', pos);
        const size_t end = eol == std::string::npos ? low.size() : eol + 1;
        // The header may be indented; first can lie past this line or be npos, hence the check
        // against end.
        const size_t first = low.find_first_not_of(" \t", pos);
        if (first < end && low.compare(first, 5, "[dwg]") == 0) {
            begin = pos;
            break;
        }
        pos = end;
    }
    // No section yet: the text is made to end with a newline, then a blank line is added if there
    // is none. "a=1" becomes "a=1\r\n\r\n" before the section.
    if (begin == std::string::npos) {
        std::string out = settings;
        if (!out.empty() && out.back() != '\n') out += "\r\n";
        const bool bBlankLineBefore = out.empty() || out.ends_with("\n\r\n") || out.ends_with("\n\n");
        if (!bBlankLineBefore) out += "\r\n";
        return out + section;
    }
    size_t after = low.find('\n', begin);
    after = after == std::string::npos ? low.size() : after + 1;
    // The old section runs from its header up to a line whose first non-blank character is '[', so
    // its blank lines before the next header are replaced too.
    while (after < low.size()) {
        const size_t first = low.find_first_not_of(" \t", after);
        if (first < low.size() && low[first] == '[') break;
        const size_t eol = low.find('\n', after);
        after = eol == std::string::npos ? low.size() : eol + 1;
    }
    // Keep the blank line that separated [dwg] from the next section.
    std::string tail = settings.substr(after);
    if (after < settings.size()) section += "\r\n";
    return settings.substr(0, begin) + section + tail;
}
