/*
 * Splits one script line into tokens, and supplies the command words and quoted names that the
 * parser and the runner put into their messages. TokenizeScriptLine walks the line once with a
 * single index: it skips blanks, stops at a '#' that begins a token, and reads either a quoted
 * name with backslash escapes or a bare word up to the next blank. Each token is checked for
 * control characters before it is kept.
 */
#include "script/ScriptTokenizer.h"

#include "base/TextUtil.h"

// A newline is absent because ParseEditScript already splits at '\n'; '\r' counts as a blank, so
// CRLF text leaves no trailing character in the last word.
bool IsScriptSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

bool TokenizeScriptLine(std::string_view line, std::vector<CScriptToken>& tokens, std::string& strError) {
    size_t i = 0;
    while (i < line.size()) {
        if (IsScriptSpace(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        CScriptToken token;
        if (line[i] == '"') {
            token.m_bQuoted = true;
            ++i;
            bool bClosed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    bClosed = true;
                    break;
                }
                // Inside quotes, a backslash followed by a quote or a backslash yields that second
                // character alone; before any other character the backslash is kept, so
                // backslash-n stays two characters.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    token.m_strText += line[i++];
                    continue;
                }
                token.m_strText += c;
            }
            // Reaching the line's end without the closing quote fails the whole line.
            if (!bClosed) {
                strError = "a quoted name is not closed";
                return false;
            }
            // A closing quote must be followed by a blank, a '#' or the line's end, so a quoted
            // name with a word glued to it is refused instead of becoming two tokens.
            if (i < line.size() && !IsScriptSpace(line[i]) && line[i] != '#') {
                strError = "a space is missing after the quoted name \"" + token.m_strText + "\"";
                return false;
            }
        } else {
            // A '#' inside a word belongs to it: pasted units are named "Lobby#0".
            while (i < line.size() && !IsScriptSpace(line[i])) {
                // A quote inside a bare word fails the line instead of opening a quoted name in
                // mid-word.
                if (line[i] == '"') {
                    strError = "a quote inside the word \"" + token.m_strText + "\"; quote the whole name";
                    return false;
                }
                token.m_strText += line[i++];
            }
        }
        // Names travel into drawings, scripts and reports, which keep one text to a line.
        if (const char32_t c = FirstControlCharacter(token.m_strText)) {
            strError = std::string(token.m_bQuoted ? "a name" : "a word") + " holds " + ControlCharacterName(c) +
                       "; names are one line without control characters";
            return false;
        }
        // An empty quoted name is kept here as an empty token; the parser refuses it wherever a
        // name or text value is read.
        tokens.push_back(std::move(token));
    }
    return true;
}

// Returns an empty string for any value none of the cases covers.
const char* ScriptOpWord(EEditScriptOp op) {
    switch (op) {
        case EEditScriptOp::Subsystem: return "subsystem";
        case EEditScriptOp::Select: return "select";
        case EEditScriptOp::AddBranch: return "add branch";
        case EEditScriptOp::AddUnit: return "add unit";
        case EEditScriptOp::Unit: return "unit";
        case EEditScriptOp::Insert: return "insert";
        case EEditScriptOp::Replace: return "replace";
        case EEditScriptOp::Delete: return "delete";
        case EEditScriptOp::Copy: return "copy";
        case EEditScriptOp::Cut: return "cut";
        case EEditScriptOp::Paste: return "paste";
        case EEditScriptOp::Rename: return "rename";
        case EEditScriptOp::Pipe: return "pipe";
        case EEditScriptOp::Undo: return "undo";
        case EEditScriptOp::Redo: return "redo";
        case EEditScriptOp::Outdoor: return "outdoor";
        case EEditScriptOp::Reselect: return "reselect";
        case EEditScriptOp::HotWater: return "hotwater";
        case EEditScriptOp::Project: return "project";
        case EEditScriptOp::Room: return "room";
        case EEditScriptOp::Electrical: return "electrical";
        case EEditScriptOp::Monitor: return "monitor";
    }
    return "";
}

std::string QuotedName(const std::string& s) { return "\"" + s + "\""; }

bool IsSetupOp(EEditScriptOp op) {
    return op == EEditScriptOp::Project || op == EEditScriptOp::Room || op == EEditScriptOp::Electrical ||
           op == EEditScriptOp::Monitor;
}
