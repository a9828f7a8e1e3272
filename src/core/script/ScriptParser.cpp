/*
 * Turns edit-script text into a list of commands, one line at a time. ParseEditScript splits the
 * text at line breaks, rejects a line that is not UTF-8, hands it to TokenizeScriptLine and then
 * runs a fresh CLineParser over the tokens. CLineParser picks the command by its first word and
 * reads the remaining tokens through one shared cursor, filling one CEditScriptCommand. Key-value
 * pairs are checked against kValueKeys and CheckNumber and stored as the text typed. Parsing stops
 * at the first bad line and records its number and message; commands from earlier lines are kept.
 */
#include "script/EditScript.h"

#include <cmath>

#include "base/Format.h"
#include "base/TextUtil.h"
#include "model/TBoxBitMap.h"
#include "script/EditScriptSetup.h"
#include "script/ScriptTokenizer.h"

namespace {

// How a value is written. The number rules follow what can be typed into the dialog's field: only
// the height takes a minus sign, elbows are whole numbers.
enum class EValueKind { Decimal, SignedDecimal, Count, Text };

// One accepted key: how its value is checked, and which optional field of CEditScriptValues it
// fills through a member pointer, so Values can store any key with the same code.
struct CValueKey {
    const char* m_szKey;
    EValueKind m_kind;
    std::optional<std::string> CEditScriptValues::*m_pMember;
};

// Values looks a key up here by its name, so a key that a command allows but that is missing from
// this table is refused as unknown. Every field is a text field, so numbers are stored as written.
const CValueKey kValueKeys[] = {
    {"length", EValueKind::Decimal, &CEditScriptValues::m_strLength},
    {"elbows", EValueKind::Count, &CEditScriptValues::m_strElbows},
    {"height", EValueKind::SignedDecimal, &CEditScriptValues::m_strHeight},
    {"area", EValueKind::Decimal, &CEditScriptValues::m_strArea},
    {"load", EValueKind::Decimal, &CEditScriptValues::m_strLoad},
    {"room", EValueKind::Text, &CEditScriptValues::m_strRoom},
    {"model", EValueKind::Text, &CEditScriptValues::m_strModel},
    {"box-length", EValueKind::Decimal, &CEditScriptValues::m_strBoxLength},
    {"box-elbows", EValueKind::Count, &CEditScriptValues::m_strBoxElbows},
    {"name", EValueKind::Text, &CEditScriptValues::m_strName},
    {"ratio", EValueKind::Count, &CEditScriptValues::m_strRatio},
    {"modules", EValueKind::Text, &CEditScriptValues::m_strModules},
    {"subsystem-name", EValueKind::Text, &CEditScriptValues::m_strSubsystemName},
    {"option", EValueKind::Count, &CEditScriptValues::m_strOption},
    {"generator", EValueKind::Text, &CEditScriptValues::m_strGenerator},
    {"tank", EValueKind::Text, &CEditScriptValues::m_strTank},
    {"index", EValueKind::Decimal, &CEditScriptValues::m_strIndex},
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An empty string when the text is a number of that kind, else what is wrong.
std::string CheckNumber(const std::string& strKey, const std::string& strText, EValueKind kind) {
    // Counts digits and points after an optional leading minus, which only height accepts, and
    // flags any other character. For height, -3.5 passes; for length, -3 fails on the minus; for
    // elbows, 2.0 fails because a point counts as another character there; a lone point fails for
    // having no digits.
    size_t i = 0;
    if (kind == EValueKind::SignedDecimal && !strText.empty() && strText[0] == '-') i = 1;
    size_t nDigits = 0, nPoints = 0;
    bool bOther = false;
    for (size_t k = i; k < strText.size(); ++k) {
        if (IsDigit(strText[k]))
            ++nDigits;
        else if (strText[k] == '.' && kind != EValueKind::Count)
            ++nPoints;
        else
            bOther = true;
    }
    const char* what = kind == EValueKind::Count ? "a whole number such as 2" : "a number such as 4.5";
    // The form is checked before the size, so 1e5 fails as not a number because the e is another
    // character. Nine digits keep a count at most 999999999; leading zeros count as digits too, so
    // 0000000001 is refused.
    if (nDigits == 0 || bOther || nPoints > 1) return strKey + " takes " + what + ", not \"" + strText + "\"";
    // Whole numbers stay in the range of an int; decimals must stay finite.
    if ((kind == EValueKind::Count && nDigits > 9) || !std::isfinite(ParseDouble(strText)))
        return strKey + " " + strText + " is too large";
    return {};
}

// One line's words after the command, read front to back.
class CLineParser {
public:
    // Holds references to the caller's tokens and command, so both must outlive the parser; one
    // parser serves one line.
    CLineParser(const std::vector<CScriptToken>& tokens, CEditScriptCommand& command)
        : m_tokens(tokens), m_command(command) {}

    // Needs at least one token; ParseEditScript calls it only for a non-empty line. The first
    // token picks the command, compared without case, and the handlers consume the rest through
    // m_i. A command that ends with End or Values must use up every token.
    bool Parse(std::string& strError) {
        const CScriptToken& first = m_tokens[0];
        m_i = 1;
        // A quoted first token is refused even when its text is a command word, so a quoted "copy"
        // is not the copy command.
        if (first.m_bQuoted) return Fail(strError, "a line starts with a command, not the name " + QuotedName(first.m_strText));
        struct CSimple { const char* m_szWord; EEditScriptOp m_op; };
        static const CSimple kSimple[] = {{"copy", EEditScriptOp::Copy}, {"cut", EEditScriptOp::Cut},
                                          {"paste", EEditScriptOp::Paste}, {"undo", EEditScriptOp::Undo},
                                          {"redo", EEditScriptOp::Redo}};
        // copy, cut, paste, undo and redo take nothing after them.
        for (const CSimple& simple : kSimple) {
            if (EqualsNoCase(first.m_strText, simple.m_szWord)) {
                m_command.m_op = simple.m_op;
                return End(strError);
            }
        }
        const std::string& word = first.m_strText;
        if (EqualsNoCase(word, "subsystem")) {
            m_command.m_op = EEditScriptOp::Subsystem;
            return Name(strError, "subsystem needs the subsystem's name", m_command.m_strName) && End(strError);
        }
        if (EqualsNoCase(word, "select")) return ParseSelect(strError);
        if (EqualsNoCase(word, "add")) return ParseAdd(strError);
        if (EqualsNoCase(word, "insert")) {
            m_command.m_op = EEditScriptOp::Insert;
            return Values(strError, {"length", "elbows", "name"});
        }
        if (EqualsNoCase(word, "replace")) {
            m_command.m_op = EEditScriptOp::Replace;
            return TypeWord(strError) && End(strError);
        }
        if (EqualsNoCase(word, "delete")) return ParseDelete(strError);
        if (EqualsNoCase(word, "rename")) {
            m_command.m_op = EEditScriptOp::Rename;
            return Name(strError, "rename needs the new name", m_command.m_strName) && End(strError);
        }
        if (EqualsNoCase(word, "unit")) {
            // The next word counts as a type only when it is unquoted and names a known type; any
            // other word is left for UnitValues to read as a key.
            m_command.m_op = EEditScriptOp::Unit;
            // The type is optional here: a unit keeps its own unless the line names another.
            if (const CScriptToken* t = Peek(); t && !t->m_bQuoted && FindIduSubKindByType(TypeOf(t->m_strText)) && !TypeWord(strError))
                return false;
            if (!UnitValues(strError)) return false;
            // UnitValues reads to the line's end, so this fires only when m_i is still 1: the line
            // gave neither a type nor any pair.
            if (!Peek() && m_i == 1) return Fail(strError, "unit needs something to change, such as model recommend");
            return true;
        }
        if (EqualsNoCase(word, "pipe")) {
            m_command.m_op = EEditScriptOp::Pipe;
            if (!Values(strError, {"length", "elbows"})) return false;
            if (!m_command.m_values.m_strLength && !m_command.m_values.m_strElbows)
                return Fail(strError, "pipe needs a length, elbows or both");
            return true;
        }
        if (EqualsNoCase(word, "outdoor")) {
            m_command.m_op = EEditScriptOp::Outdoor;
            if (!Values(strError, {"ratio", "model", "modules", "length", "elbows", "name", "subsystem-name"})) return false;
            // m_bRecommendWord changes only when a model pair is read, so it stays false when the
            // line gives no model.
            m_command.m_values.m_bRecommend = m_bRecommendWord;
            // m_i is still 1 only when Values consumed no pair at all.
            if (m_i == 1) return Fail(strError, "outdoor needs something to change, such as model recommend");
            return true;
        }
        if (EqualsNoCase(word, "reselect")) return ParseReselect(strError);
        // Setup words get the raw texts after the command; whether a word was quoted is not passed
        // on.
        if (IsSetupWord(word)) {
            std::vector<std::string> words;
            for (size_t i = 1; i < m_tokens.size(); ++i) words.push_back(m_tokens[i].m_strText);
            return ParseSetupLine(word, words, m_command, strError);
        }
        if (EqualsNoCase(word, "hotwater")) {
            m_command.m_op = EEditScriptOp::HotWater;
            if (!Values(strError, {"option", "generator", "tank", "load", "area", "index"})) return false;
            const CEditScriptValues& v = m_command.m_values;
            // Area and load exclude each other, and an index is accepted only alongside an area.
            if (v.m_strArea && v.m_strLoad) return Fail(strError, "give an area or a load, not both");
            if (v.m_strIndex && !v.m_strArea) return Fail(strError, "an index goes with an area");
            return true;
        }
        return Fail(strError, "unknown command " + QuotedName(word) +
                                  "; the commands are subsystem, select, add branch, add unit, unit, outdoor, insert, "
                                  "replace, delete, copy, cut, paste, rename, pipe, reselect, hotwater, project, room, undo and redo");
    }

private:
    static bool Fail(std::string& strError, std::string strMessage) {
        strError = std::move(strMessage);
        return false;
    }
    // The next unread token, or null at the line's end; Peek never moves m_i.
    const CScriptToken* Peek() const { return m_i < m_tokens.size() ? &m_tokens[m_i] : nullptr; }
    bool IsKeyword(const char* psz) const {
        const CScriptToken* t = Peek();
        return t && !t->m_bQuoted && EqualsNoCase(t->m_strText, psz);
    }
    // Succeeds only when every token has been consumed, and otherwise names the first leftover
    // word.
    bool End(std::string& strError) {
        if (const CScriptToken* t = Peek())
            return Fail(strError, std::string("unexpected ") + QuotedName(t->m_strText) + " after " + ScriptOpWord(m_command.m_op));
        return true;
    }
    // Takes the next token, quoted or not, as a name and refuses an empty quoted name; pszMissing
    // is used only when the line has ended.
    bool Name(std::string& strError, const char* pszMissing, std::string& strName) {
        const CScriptToken* t = Peek();
        if (!t) return Fail(strError, pszMissing);
        if (t->m_strText.empty()) return Fail(strError, "a name cannot be empty");
        strName = t->m_strText;
        ++m_i;
        return true;
    }
    // Called with m_i on the word outlet. The number must pass as a whole number and be at least
    // 1, so outlet 0 and outlet 1.5 are refused.
    bool Outlet(std::string& strError) {
        ++m_i;  // "outlet"
        const CScriptToken* t = Peek();
        if (!t || !CheckNumber("outlet", t->m_strText, EValueKind::Count).empty() || ParseInt(t->m_strText) < 1)
            return Fail(strError, "outlet takes a number from 1, such as outlet 2");
        m_command.m_nOutlet = ParseInt(t->m_strText);
        ++m_i;
        return true;
    }
    // Accepts select outlet N, select root, select NAME, and either of the last two followed by
    // outlet N. Peek is checked first, so Name here always finds a token.
    bool ParseSelect(std::string& strError) {
        m_command.m_op = EEditScriptOp::Select;
        if (!Peek()) return Fail(strError, "select needs a name, root or outlet N");
        if (IsKeyword("outlet")) return Outlet(strError) && End(strError);
        if (IsKeyword("root")) {
            m_command.m_bRoot = true;
            ++m_i;
        } else if (!Name(strError, "", m_command.m_strName)) {
            return false;
        }
        if (IsKeyword("outlet") && !Outlet(strError)) return false;
        return End(strError);
    }
    // add branch takes length, elbows and name; add unit needs a type word and a model, and an
    // area there also needs a room.
    bool ParseAdd(std::string& strError) {
        if (IsKeyword("branch")) {
            ++m_i;
            m_command.m_op = EEditScriptOp::AddBranch;
            return Values(strError, {"length", "elbows", "name"});
        }
        if (IsKeyword("unit")) {
            ++m_i;
            m_command.m_op = EEditScriptOp::AddUnit;
            if (!TypeWord(strError) || !UnitValues(strError)) return false;
            const CEditScriptValues& v = m_command.m_values;
            if (!v.m_strModel) return Fail(strError, "add unit needs a model (or model recommend)");
            if (v.m_strArea && !v.m_strRoom) return Fail(strError, "an area needs its room type (room NAME)");
            return true;
        }
        return Fail(strError, "add takes branch or unit");
    }
    // delete alone and delete keep leave m_nDeleteOption as it came, while delete all sets it to
    // 1. Nothing may follow either word.
    bool ParseDelete(std::string& strError) {
        m_command.m_op = EEditScriptOp::Delete;
        if (IsKeyword("all")) {
            m_command.m_nDeleteOption = 1;
            ++m_i;
        } else if (IsKeyword("keep")) {
            ++m_i;
        }
        if (const CScriptToken* t = Peek())
            return Fail(strError, "delete takes keep (the unit downstream moves up) or all (everything downstream goes), not " +
                                      QuotedName(t->m_strText));
        return true;
    }
    // reselect all takes nothing else; otherwise every remaining token is a unit name, so reselect
    // with a quoted "all" names a unit called all.
    bool ParseReselect(std::string& strError) {
        m_command.m_op = EEditScriptOp::Reselect;
        if (IsKeyword("all")) {
            ++m_i;
            return End(strError);
        }
        if (!Peek()) return Fail(strError, "reselect takes all or the names of the units to recommend again");
        while (Peek()) {
            std::string strName;
            if (!Name(strError, "", strName)) return false;
            m_command.m_units.push_back(std::move(strName));
        }
        return true;
    }
    // The indoor dialog's fields: model (or recommend), value, room, pipes, height and name.
    bool UnitValues(std::string& strError) {
        if (!Values(strError, {"model", "length", "elbows", "height", "area", "room", "load", "box-length", "box-elbows",
                               "name"}))
            return false;
        CEditScriptValues& v = m_command.m_values;
        if (v.m_strArea && v.m_strLoad) return Fail(strError, "give an area or a load, not both");
        // Copies the flag Values set when the model value was the bare word recommend.
        v.m_bRecommend = m_bRecommendWord;
        return true;
    }
    // The type word a token names, matched without case ("" for none).
    static std::string TypeOf(const std::string& strText) {
        for (const CIduSubKind& kind : IduSubKinds())
            if (EqualsNoCase(strText, kind.m_szType)) return kind.m_szType;
        return {};
    }
    // Requires the next token to name a known type, matched without case, and stores that type's
    // sub-kind; a missing or unknown word fails with the list of types.
    bool TypeWord(std::string& strError) {
        const CScriptToken* t = Peek();
        if (!t) return Fail(strError, std::string(ScriptOpWord(m_command.m_op)) + " needs an indoor type: " + EditScriptTypeWords());
        for (const CIduSubKind& kind : IduSubKinds()) {
            if (EqualsNoCase(t->m_strText, kind.m_szType)) {
                m_command.m_nSubKind = kind.m_nSubKind;
                ++m_i;
                return true;
            }
        }
        return Fail(strError, "unknown indoor type " + QuotedName(t->m_strText) + "; the types are " + EditScriptTypeWords());
    }
    // "key value" pairs in any order, each at most once.
    bool Values(std::string& strError, std::initializer_list<const char*> allowed) {
        while (const CScriptToken* t = Peek()) {
            const CValueKey* key = nullptr;
            if (!t->m_bQuoted) {
                for (const char* psz : allowed) {
                    if (!EqualsNoCase(t->m_strText, psz)) continue;
                    for (const CValueKey& k : kValueKeys)
                        if (EqualsNoCase(k.m_szKey, psz)) key = &k;
                }
            }
            if (!key) {
                std::string list;
                for (const char* psz : allowed) list += (list.empty() ? "" : ", ") + std::string(psz);
                return Fail(strError, std::string(ScriptOpWord(m_command.m_op)) + " takes " + list + ", not " + QuotedName(t->m_strText));
            }
            std::optional<std::string>& value = m_command.m_values.*(key->m_pMember);
            // A key seen a second time is refused instead of overwriting the first value.
            if (value) return Fail(strError, std::string(key->m_szKey) + " is given twice");
            ++m_i;
            const CScriptToken* v = Peek();
            if (!v) return Fail(strError, std::string(key->m_szKey) + " needs a value");
            // Text values only have to be non-empty; the number kinds go through CheckNumber.
            if (key->m_kind == EValueKind::Text) {
                if (v->m_strText.empty()) return Fail(strError, std::string(key->m_szKey) + " cannot be empty");
                // An unquoted "recommend" asks the dialog for its model; a quoted one is a model name.
                if (key->m_pMember == &CEditScriptValues::m_strModel)
                    m_bRecommendWord = !v->m_bQuoted && EqualsNoCase(v->m_strText, "recommend");
            } else if (std::string problem = CheckNumber(key->m_szKey, v->m_strText, key->m_kind); !problem.empty()) {
                return Fail(strError, problem);
            }
            // Numbers are kept as the text typed, not converted.
            value = v->m_strText;
            ++m_i;
        }
        return true;
    }

    const std::vector<CScriptToken>& m_tokens;
    CEditScriptCommand& m_command;
    // Index of the next unread token; token 0 is the command word.
    size_t m_i = 0;
    // Set by Values whenever a model value is read; UnitValues and outdoor copy it into the
    // command.
    bool m_bRecommendWord = false;
};

}  // namespace

// Joins the type words with commas and quotes any type containing a space, so the list reads the
// way a line must write it.
std::string EditScriptTypeWords() {
    std::string words;
    for (const CIduSubKind& kind : IduSubKinds()) {
        const std::string word = kind.m_szType;
        const bool bQuote = word.find(' ') != std::string::npos;
        words += (words.empty() ? "" : ", ") + (bQuote ? QuotedName(word) : word);
    }
    return words;
}

// Numbers lines from 1 and splits at each '\n'. The loop runs while start is at most the size, so
// text ending in a line break yields a last empty line and empty text yields one empty line;
// neither adds a command.
CParsedEditScript ParseEditScript(std::string_view text) {
    CParsedEditScript result;
    int nLine = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++nLine;
        std::vector<CScriptToken> tokens;
        std::string strError;
        CEditScriptCommand command;
        command.m_nLine = nLine;
        // Read as it is, a byte that is not UTF-8 would reach the project as a replacement character.
        if (const size_t nBad = FirstInvalidUtf8(line); nBad != std::string_view::npos) {
            // The column is the byte offset plus one, and the byte is shown in hex.
            result.m_error = CEditScriptError{nLine, StrFormat("the line is not UTF-8 text (byte 0x%02X at column %zu)",
                                                               static_cast<unsigned char>(line[nBad]), nBad + 1), -1};
            break;
        }
        // A line with no tokens, blank or only a comment, adds nothing but still counts for
        // numbering. The command is moved out only when both tokenizing and parsing succeed.
        if (TokenizeScriptLine(line, tokens, strError) && (tokens.empty() || CLineParser(tokens, command).Parse(strError))) {
            if (!tokens.empty()) result.m_commands.push_back(std::move(command));
            continue;
        }
        // The first failing line ends the parse; commands from earlier lines stay in the result.
        result.m_error = CEditScriptError{nLine, strError, -1};
        break;
    }
    return result;
}
