#include "script/EditScript.h"

#include <algorithm>
#include <cmath>

#include "base/Format.h"
#include "base/TextUtil.h"
#include "catalogue/DeviceInfo.h"
#include "catalogue/RoomTypes.h"
#include "dialogs/AddBranchDlgModel.h"
#include "dialogs/AddHydroBoxDlgModel.h"
#include "dialogs/AddIDUDlgModel.h"
#include "dialogs/AddODUDlgModel.h"
#include "dialogs/DelUnitDlgModel.h"
#include "dialogs/EditDialogs.h"
#include "dialogs/EditPipeDlgModel.h"
#include "dialogs/HydroBoxConfig.h"
#include "dialogs/IdusAssignDlgModel.h"
#include "dialogs/OtherModelSelDlgModel.h"
#include "dialogs/RecomModsDlgModel.h"
#include "document/VeliskDoc.h"
#include "editing/DiagramEditor.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/ProjectSettings.h"
#include "model/SubAirConditionSystem.h"
#include "model/TBoxBitMap.h"
#include "script/EditScriptSetup.h"
#include "selection/EngineContext.h"
#include "selection/SelectorLogic.h"

// ---------------------------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------------------------

namespace {

struct CToken {
    std::string m_strText;
    bool m_bQuoted = false;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Splits a line into words and quoted names; a '#' where a word would start ends the line.
bool Tokenize(std::string_view line, std::vector<CToken>& tokens, std::string& strError) {
    size_t i = 0;
    while (i < line.size()) {
        if (IsSpace(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        CToken token;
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
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    token.m_strText += line[i++];
                    continue;
                }
                token.m_strText += c;
            }
            if (!bClosed) {
                strError = "a quoted name is not closed";
                return false;
            }
            if (i < line.size() && !IsSpace(line[i]) && line[i] != '#') {
                strError = "a space is missing after the quoted name \"" + token.m_strText + "\"";
                return false;
            }
        } else {
            // A '#' inside a word belongs to it: pasted units are named "Lobby#0".
            while (i < line.size() && !IsSpace(line[i])) {
                if (line[i] == '"') {
                    strError = "a quote inside the word \"" + token.m_strText + "\"; quote the whole name";
                    return false;
                }
                token.m_strText += line[i++];
            }
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

// How a value is written. The number rules follow what can be typed into the dialog's field: only
// the height takes a minus sign, elbows are whole numbers.
enum class EValueKind { Decimal, SignedDecimal, Count, Text };

struct CValueKey {
    const char* m_szKey;
    EValueKind m_kind;
    std::optional<std::string> CEditScriptValues::*m_pMember;
};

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

bool IsSetupOp(EEditScriptOp op) {
    return op == EEditScriptOp::Project || op == EEditScriptOp::Room || op == EEditScriptOp::Electrical ||
           op == EEditScriptOp::Monitor;
}

// An empty string when the text is a number of that kind, else what is wrong.
std::string CheckNumber(const std::string& strKey, const std::string& strText, EValueKind kind) {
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
    if (nDigits == 0 || bOther || nPoints > 1) return strKey + " takes " + what + ", not \"" + strText + "\"";
    // Whole numbers stay in the range of an int; decimals must stay finite.
    if ((kind == EValueKind::Count && nDigits > 9) || !std::isfinite(ParseDouble(strText)))
        return strKey + " " + strText + " is too large";
    return {};
}

const char* OpWord(EEditScriptOp op) {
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

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// One line's words after the command, read front to back.
class CLineParser {
public:
    CLineParser(const std::vector<CToken>& tokens, CEditScriptCommand& command)
        : m_tokens(tokens), m_command(command) {}

    bool Parse(std::string& strError) {
        const CToken& first = m_tokens[0];
        m_i = 1;
        if (first.m_bQuoted) return Fail(strError, "a line starts with a command, not the name " + Quoted(first.m_strText));
        struct CSimple { const char* m_szWord; EEditScriptOp m_op; };
        static const CSimple kSimple[] = {{"copy", EEditScriptOp::Copy}, {"cut", EEditScriptOp::Cut},
                                          {"paste", EEditScriptOp::Paste}, {"undo", EEditScriptOp::Undo},
                                          {"redo", EEditScriptOp::Redo}};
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
            m_command.m_op = EEditScriptOp::Unit;
            // The type is optional here: a unit keeps its own unless the line names another.
            if (const CToken* t = Peek(); t && !t->m_bQuoted && FindIduSubKindByType(TypeOf(t->m_strText)) && !TypeWord(strError))
                return false;
            if (!UnitValues(strError)) return false;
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
            m_command.m_values.m_bRecommend = m_bRecommendWord;
            if (m_i == 1) return Fail(strError, "outdoor needs something to change, such as model recommend");
            return true;
        }
        if (EqualsNoCase(word, "reselect")) return ParseReselect(strError);
        if (IsSetupWord(word)) {
            std::vector<std::string> words;
            for (size_t i = 1; i < m_tokens.size(); ++i) words.push_back(m_tokens[i].m_strText);
            return ParseSetupLine(word, words, m_command, strError);
        }
        if (EqualsNoCase(word, "hotwater")) {
            m_command.m_op = EEditScriptOp::HotWater;
            if (!Values(strError, {"option", "generator", "tank", "load", "area", "index"})) return false;
            const CEditScriptValues& v = m_command.m_values;
            if (v.m_strArea && v.m_strLoad) return Fail(strError, "give an area or a load, not both");
            if (v.m_strIndex && !v.m_strArea) return Fail(strError, "an index goes with an area");
            return true;
        }
        return Fail(strError, "unknown command " + Quoted(word) +
                                  "; the commands are subsystem, select, add branch, add unit, unit, outdoor, insert, "
                                  "replace, delete, copy, cut, paste, rename, pipe, reselect, hotwater, project, room, undo and redo");
    }

private:
    static bool Fail(std::string& strError, std::string strMessage) {
        strError = std::move(strMessage);
        return false;
    }
    const CToken* Peek() const { return m_i < m_tokens.size() ? &m_tokens[m_i] : nullptr; }
    bool IsKeyword(const char* psz) const {
        const CToken* t = Peek();
        return t && !t->m_bQuoted && EqualsNoCase(t->m_strText, psz);
    }
    bool End(std::string& strError) {
        if (const CToken* t = Peek())
            return Fail(strError, std::string("unexpected ") + Quoted(t->m_strText) + " after " + OpWord(m_command.m_op));
        return true;
    }
    bool Name(std::string& strError, const char* pszMissing, std::string& strName) {
        const CToken* t = Peek();
        if (!t) return Fail(strError, pszMissing);
        if (t->m_strText.empty()) return Fail(strError, "a name cannot be empty");
        strName = t->m_strText;
        ++m_i;
        return true;
    }
    bool Outlet(std::string& strError) {
        ++m_i;  // "outlet"
        const CToken* t = Peek();
        if (!t || !CheckNumber("outlet", t->m_strText, EValueKind::Count).empty() || ParseInt(t->m_strText) < 1)
            return Fail(strError, "outlet takes a number from 1, such as outlet 2");
        m_command.m_nOutlet = ParseInt(t->m_strText);
        ++m_i;
        return true;
    }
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
    bool ParseDelete(std::string& strError) {
        m_command.m_op = EEditScriptOp::Delete;
        if (IsKeyword("all")) {
            m_command.m_nDeleteOption = 1;
            ++m_i;
        } else if (IsKeyword("keep")) {
            ++m_i;
        }
        if (const CToken* t = Peek())
            return Fail(strError, "delete takes keep (the unit downstream moves up) or all (everything downstream goes), not " +
                                      Quoted(t->m_strText));
        return true;
    }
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
        v.m_bRecommend = m_bRecommendWord;
        return true;
    }
    // The type word a token names, matched without case ("" for none).
    static std::string TypeOf(const std::string& strText) {
        for (const CIduSubKind& kind : IduSubKinds())
            if (EqualsNoCase(strText, kind.m_szType)) return kind.m_szType;
        return {};
    }
    bool TypeWord(std::string& strError) {
        const CToken* t = Peek();
        if (!t) return Fail(strError, std::string(OpWord(m_command.m_op)) + " needs an indoor type: " + EditScriptTypeWords());
        for (const CIduSubKind& kind : IduSubKinds()) {
            if (EqualsNoCase(t->m_strText, kind.m_szType)) {
                m_command.m_nSubKind = kind.m_nSubKind;
                ++m_i;
                return true;
            }
        }
        return Fail(strError, "unknown indoor type " + Quoted(t->m_strText) + "; the types are " + EditScriptTypeWords());
    }
    // "key value" pairs in any order, each at most once.
    bool Values(std::string& strError, std::initializer_list<const char*> allowed) {
        while (const CToken* t = Peek()) {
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
                return Fail(strError, std::string(OpWord(m_command.m_op)) + " takes " + list + ", not " + Quoted(t->m_strText));
            }
            std::optional<std::string>& value = m_command.m_values.*(key->m_pMember);
            if (value) return Fail(strError, std::string(key->m_szKey) + " is given twice");
            ++m_i;
            const CToken* v = Peek();
            if (!v) return Fail(strError, std::string(key->m_szKey) + " needs a value");
            if (key->m_kind == EValueKind::Text) {
                if (v->m_strText.empty()) return Fail(strError, std::string(key->m_szKey) + " cannot be empty");
                // An unquoted "recommend" asks the dialog for its model; a quoted one is a model name.
                if (key->m_pMember == &CEditScriptValues::m_strModel)
                    m_bRecommendWord = !v->m_bQuoted && EqualsNoCase(v->m_strText, "recommend");
            } else if (std::string problem = CheckNumber(key->m_szKey, v->m_strText, key->m_kind); !problem.empty()) {
                return Fail(strError, problem);
            }
            value = v->m_strText;
            ++m_i;
        }
        return true;
    }

    const std::vector<CToken>& m_tokens;
    CEditScriptCommand& m_command;
    size_t m_i = 0;
    bool m_bRecommendWord = false;
};

}  // namespace

std::string EditScriptTypeWords() {
    std::string words;
    for (const CIduSubKind& kind : IduSubKinds()) {
        const std::string word = kind.m_szType;
        const bool bQuote = word.find(' ') != std::string::npos;
        words += (words.empty() ? "" : ", ") + (bQuote ? Quoted(word) : word);
    }
    return words;
}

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
        std::vector<CToken> tokens;
        std::string strError;
        CEditScriptCommand command;
        command.m_nLine = nLine;
        if (Tokenize(line, tokens, strError) && (tokens.empty() || CLineParser(tokens, command).Parse(strError))) {
            if (!tokens.empty()) result.m_commands.push_back(std::move(command));
            continue;
        }
        result.m_error = CEditScriptError{nLine, strError, -1};
        break;
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Running
// ---------------------------------------------------------------------------------------------

namespace {

// Keeps every message shown while a script runs and passes it on to the service installed before.
class CMessageTap : public CMessageService {
public:
    explicit CMessageTap(CMessageService& next) : m_next(next) {}
    EMsgAnswer Show(const CMessage& message) override {
        m_messages.push_back(message);
        return m_next.Show(message);
    }
    std::vector<CMessage> m_messages;

private:
    CMessageService& m_next;
};

std::string MessageText(const CMessage& message) {
    if (!message.m_strText.empty()) return message.m_strText;
    return message.m_nTextId >= 0 ? StrFormat("language text %d", message.m_nTextId) : std::string("(empty message)");
}

// Answers the dialogs a command opens with the values of the command's line, through the dialog
// models: a field is typed only when the line changes it, and a refusal keeps the dialog's message.
class CScriptDialogs : public CEditDialogs {
public:
    CScriptDialogs(CEngineContext& context, CMessageTap& tap) : m_context(context), m_tap(tap) {}

    void Begin(const CEditScriptCommand& command) {
        m_pCommand = &command;
        m_bOpened = false;
        m_failure.reset();
    }
    bool Opened() const { return m_bOpened; }
    const std::optional<CEditScriptError>& Failure() const { return m_failure; }

    bool RunBranchDialog(CAddBranchDlgModel& dialog) override {
        if (!Open()) return false;
        const CEditScriptValues& v = m_pCommand->m_values;
        const std::optional<std::string> name = NewName();
        const size_t nFirst = m_tap.m_messages.size();
        if (v.m_strLength && *v.m_strLength != dialog.m_strLength) {
            dialog.SetLengthText(*v.m_strLength);
            dialog.LeaveLength(false);
        }
        if (v.m_strElbows && *v.m_strElbows != dialog.m_strElbows) {
            dialog.SetElbowsText(*v.m_strElbows);
            dialog.LeaveElbows(false);
        }
        if (name && *name != dialog.m_strName) {
            dialog.m_strName = *name;
            if (!dialog.LeaveName(false)) return Refused(nFirst);
        }
        if (!dialog.OnOK()) return Refused(nFirst);
        // OK closes the dialog but may still refuse a rename (with a warning): the line fails.
        if (HasWarning(nFirst)) Refused(nFirst);
        return true;
    }

    bool RunPipeDialog(CEditPipeDlgModel&) override {
        Open();
        return Fail("a pipe's own dialog only shows its values; change them on the unit or joint it feeds");
    }

    bool RunDeleteDialog(CDelUnitDlgModel& dialog) override {
        if (!Open()) return false;
        dialog.m_nOption = m_pCommand->m_nDeleteOption;
        return true;
    }

    bool RunIDUDialog(CAddIDUDlgModel& dialog) override {
        if (!Open()) return false;
        const size_t nFirst = m_tap.m_messages.size();
        const CEditScriptValues& v = m_pCommand->m_values;
        const std::optional<std::string> name = NewName();
        // The fields the line gives, typed and left as in the window; the pipe first, since leaving
        // its fields writes it into the unit, whose path the calculation walks.
        if (v.m_strLength) {
            dialog.SetLengthText(*v.m_strLength);
            dialog.LeaveLength(false);
        }
        if (v.m_strElbows) {
            dialog.SetElbowsText(*v.m_strElbows);
            dialog.LeaveElbows(false);
        }
        if (!FillUnitFields(dialog)) return false;
        if (name && *name != dialog.m_strName) {
            dialog.m_strName = *name;
            if (!dialog.LeaveName(false)) return Refused(nFirst);
        }
        if (v.m_bRecommend) {
            if (!dialog.Recommend()) return Refused(nFirst, "no " + dialog.m_strType + " model was recommended");
        } else if (v.m_strModel) {
            // What Recommend computes before a model is taken. A faulty pipe run or switch-box pipe
            // refuses the values; so does a load that cannot be corrected in area mode, where OK
            // would store it (in load mode OK stores the load as entered).
            if (!dialog.CalculateLoad() || (dialog.m_nSelectMode == 0 && m_tap.m_messages.size() > nFirst))
                return Refused(nFirst);
            if (!ChooseModel(dialog, *v.m_strModel)) return false;
        }
        // OK remembers the selection mode in the settings file; a script leaves the settings alone.
        CAppSettings& settings = m_context.Settings();
        const std::string strSavedMode = settings.m_strIDUSelectorBy;
        const bool bOk = dialog.OnOK();
        settings.m_strIDUSelectorBy = strSavedMode;
        if (!bOk) return Refused(nFirst);
        // OK closes the dialog but may still refuse a rename (with a warning): the line fails.
        if (name && HasWarning(nFirst)) Refused(nFirst);
        return true;
    }

    // Opened from the indoor dialog's "Other..." for the model the line names.
    bool RunOtherModelDialog(COtherModelSelDlgModel& dialog) override {
        const std::vector<std::string>& models = dialog.Models();
        const auto it = std::find(models.begin(), models.end(), m_strOtherModel);
        dialog.OnOK(it == models.end() ? -1 : static_cast<int>(it - models.begin()));
        return it != models.end();
    }

    bool RunODUDialog(CAddODUDlgModel& dialog) override {
        if (!Open()) return false;
        const size_t nFirst = m_tap.m_messages.size();
        const CEditScriptValues& v = m_pCommand->m_values;
        if (v.m_strRatio) {
            if (!dialog.ShowsRatio()) return Fail("the project's series has no capacity ratio to choose");
            const std::vector<std::string>& ratios = dialog.RatioChoices();
            if (std::find(ratios.begin(), ratios.end(), *v.m_strRatio) == ratios.end())
                return Fail("ratio takes one of " + ratios.front() + ", " + ratios[1] + ", … " + ratios.back() + ", not " +
                            *v.m_strRatio);
            dialog.PickRatio(*v.m_strRatio);
        }
        if (v.m_strLength) {
            dialog.SetLengthText(*v.m_strLength);
            dialog.LeaveLength(false);
        }
        if (v.m_strElbows) {
            dialog.SetElbowsText(*v.m_strElbows);
            dialog.LeaveElbows(false);
        }
        if (v.m_strSubsystemName && *v.m_strSubsystemName != dialog.m_strSubsystem) {
            dialog.m_strSubsystem = *v.m_strSubsystemName;
            if (!dialog.LeaveSubsystem(false)) return Refused(nFirst);
        }
        if (const std::optional<std::string> name = NewName(); name && *name != dialog.m_strName) {
            dialog.m_strName = *name;
            if (!dialog.LeaveName(false)) return Refused(nFirst);
        }
        if (v.m_strModel) {
            // As in the window: Recommend works the connected capacity out; the model is then the
            // recommended one, one from the list, or one taken through "Other...".
            dialog.OnRecommend();
            if (m_tap.m_messages.size() > nFirst && HasWarning(nFirst)) return Refused(nFirst);
            if (!v.m_bRecommend && !ChooseOutdoorModel(dialog, *v.m_strModel)) return false;
            if (dialog.SelectedModel().empty()) return Refused(nFirst, "no outdoor model was recommended");
        }
        if (v.m_strModules && !OrderModules(dialog, *v.m_strModules)) return false;
        if (!dialog.OnOK()) return Refused(nFirst);
        return true;
    }

    // The boards of a model with several: the grid's own proposal is taken as it stands.
    bool RunIdusAssignDialog(CIdusAssignDlgModel& dialog) override {
        dialog.OnOK();
        return true;
    }

    // The rows the line names (or all) are checked and recommended again; OK takes the proposals.
    bool RunReselectDialog(CRecomModsDlgModel& dialog) override {
        if (!Open()) return false;
        const std::vector<std::string>& names = m_pCommand->m_units;
        const auto& rows = dialog.Rows();
        for (const std::string& name : names) {
            if (std::none_of(rows.begin(), rows.end(), [&](const auto& row) { return row.m_strName == name; }))
                return Fail(Quoted(name) + " is not an indoor unit below " + Quoted(dialog.Node().GetName()));
        }
        for (size_t i = 0; i < rows.size(); ++i)
            dialog.SetChecked(i, names.empty() || std::find(names.begin(), names.end(), rows[i].m_strName) != names.end());
        dialog.RecommendAgain();
        dialog.OnOK();
        return true;
    }

    // The option, then floor heating with its load worked out by Calculate, then the models.
    bool RunHydroBoxDialog(CAddHydroBoxDlgModel& dialog) override {
        if (!Open()) return false;
        const size_t nFirst = m_tap.m_messages.size();
        const CEditScriptValues& v = m_pCommand->m_values;
        const int nOption = v.m_strOption ? ParseInt(*v.m_strOption) : dialog.Option();
        if (nOption < 1 || nOption > 5) return Fail("option runs from 1 to 5");
        if (!dialog.IsOptionEnabled(nOption))
            return Fail(StrFormat("option %d is not offered for the outdoor model ", nOption) + Quoted(dialog.OutdoorModel()) +
                        "; only option 1 is");
        dialog.SetOption(nOption);
        if (v.m_strLoad || v.m_strArea) {
            if (!dialog.IsFloorHeatingEnabled())
                return Fail(StrFormat("option %d has no floor heating; a load or an area needs option 2, 4 or 5", nOption));
            dialog.SetFloorHeating(true);
            dialog.SetLoadMode(v.m_strLoad.has_value());
            if (v.m_strLoad) dialog.SetLoadText(*v.m_strLoad);
            if (v.m_strArea) dialog.SetAreaText(*v.m_strArea);
            if (v.m_strIndex) dialog.SetIndexText(*v.m_strIndex);
            if (!dialog.Calculate()) return Refused(nFirst);
        }
        if (v.m_strGenerator) {
            const int n = ListIndex(dialog.Generators(), *v.m_strGenerator, "generator");
            if (n < 0) return false;
            dialog.SelectGenerator(n);
        }
        if (v.m_strTank) {
            if (!dialog.ShowsTank()) return Fail("option 5 has no water tank");
            const int n = ListIndex(dialog.Tanks(), *v.m_strTank, "tank");
            if (n < 0) return false;
            dialog.SelectTank(n);
        }
        if (!dialog.OnOK()) return Refused(nFirst);
        return true;
    }

private:
    // The entry of a dialog's list the line names; -1 (and the line fails) when it is not offered.
    int ListIndex(const std::vector<std::string>& entries, const std::string& strWanted, const char* pszWhat) {
        const auto it = std::find(entries.begin(), entries.end(), strWanted);
        if (it != entries.end()) return static_cast<int>(it - entries.begin());
        std::string list;
        for (const std::string& entry : entries) list += (list.empty() ? "" : ", ") + Quoted(entry);
        Fail(std::string(pszWhat) + " " + Quoted(strWanted) + " is not offered" + (list.empty() ? "" : "; choose " + list));
        return -1;
    }
    // One dialog per line: a second one (none of the commands opens two) is refused.
    bool Open() {
        if (!m_pCommand) return false;
        if (m_bOpened) return Fail("the command opened a second dialog");
        m_bOpened = true;
        return true;
    }
    // The name the line gives the node: rename's argument or an add's or insert's "name".
    std::optional<std::string> NewName() const {
        if (m_pCommand->m_op == EEditScriptOp::Rename) return m_pCommand->m_strName;
        return m_pCommand->m_values.m_strName;
    }
    bool Fail(std::string strMessage, int nTextId = -1) {
        if (!m_failure) m_failure = CEditScriptError{m_pCommand ? m_pCommand->m_nLine : 0, std::move(strMessage), nTextId};
        return false;
    }
    // The dialog stayed open: the line fails with the last message the dialog showed.
    bool Refused(size_t nFirst, std::string strSilent = "the dialog refused the values") {
        if (m_tap.m_messages.size() > nFirst) {
            const CMessage& message = m_tap.m_messages.back();
            return Fail(MessageText(message), message.m_nTextId);
        }
        return Fail(std::move(strSilent));
    }
    bool HasWarning(size_t nFirst) const {
        for (size_t i = nFirst; i < m_tap.m_messages.size(); ++i) {
            const EMsgIcon icon = m_tap.m_messages[i].m_icon;
            if (icon == EMsgIcon::Warning || icon == EMsgIcon::Error) return true;
        }
        return false;
    }
    // The indoor fields the line gives besides the pipe and the model; the room must be one the
    // dialog lists.
    bool FillUnitFields(CAddIDUDlgModel& dialog) {
        const CEditScriptValues& v = m_pCommand->m_values;
        if (const CIduSubKind* kind = FindIduSubKind(m_pCommand->m_nSubKind); kind && m_pCommand->m_op == EEditScriptOp::Unit)
            dialog.SelectType(kind->m_szType);
        if (v.m_strArea) dialog.SetSelectMode(0);
        if (v.m_strLoad) dialog.SetSelectMode(1);
        if (v.m_strRoom) {
            if (!m_context.RoomTypes().Find(*v.m_strRoom)) return Fail("unknown room type " + Quoted(*v.m_strRoom));
            dialog.SelectRoom(*v.m_strRoom);
        }
        if (v.m_strArea) dialog.SetValueText(*v.m_strArea);
        if (v.m_strLoad) dialog.SetValueText(*v.m_strLoad);
        if (v.m_strHeight) dialog.SetHeightText(*v.m_strHeight);
        if (v.m_strBoxLength || v.m_strBoxElbows) {
            // The switch-box fields are shown in heat-recovery projects only.
            if (!dialog.ShowsSwitchBoxPipe()) return Fail("box-length and box-elbows belong to heat-recovery projects");
            if (v.m_strBoxLength) dialog.SetChsLengthText(*v.m_strBoxLength);
            if (v.m_strBoxElbows) dialog.SetChsElbowsText(*v.m_strBoxElbows);
        }
        return true;
    }
    // The line's model from the dialog's model list or, when it is not listed there, through "Other...".
    bool ChooseModel(CAddIDUDlgModel& dialog, const std::string& strModel) {
        CAirConditionSystem* list = dialog.Node().GetSystemList();
        const CDeviceIDUInfo* record = list ? list->GetIDURecord(strModel) : nullptr;
        if (!record || record->m_strName.empty()) return Fail("unknown indoor model " + Quoted(strModel));
        if (FindIduSubKindByType(record->m_strSeriesName) && record->m_strSeriesName != dialog.m_strType)
            return Fail(Quoted(record->m_strName) + " is a " + record->m_strSeriesName + " model, not " + dialog.m_strType);
        const std::vector<std::string>& listed = dialog.Models();
        if (std::find(listed.begin(), listed.end(), record->m_strName) != listed.end()) {
            dialog.SelectModel(record->m_strName);
            return true;
        }
        m_strOtherModel = record->m_strName;
        if (dialog.ChooseOther(*this)) return true;
        // Without any list for the series (the synthetic models, a catalogue without model lists)
        // the record alone vouches for the model.
        const CProjectSettings* settings = dialog.Node().m_pDocument ? dialog.Node().m_pDocument->GetSettings() : nullptr;
        if (settings && !COtherModelSelDlgModel(m_context, *settings, dialog.m_strType, false).HasList()) {
            dialog.SelectModel(record->m_strName);
            return true;
        }
        return Fail(Quoted(record->m_strName) + " is not offered for " + dialog.m_strType + " in the project's range");
    }

    // The line's outdoor model: listed by the recommendation, or taken through "Other...".
    bool ChooseOutdoorModel(CAddODUDlgModel& dialog, const std::string& strModel) {
        const std::vector<std::string>& listed = dialog.Models();
        if (std::find(listed.begin(), listed.end(), strModel) != listed.end()) {
            dialog.ChooseModel(strModel);
            return true;
        }
        m_strOtherModel = strModel;
        if (dialog.OnOther(*this)) return true;
        return Fail(Quoted(strModel) + " is not an outdoor model offered in the project's range");
    }
    // Brings the modules into the line's order with the window's one-place moves.
    bool OrderModules(CAddODUDlgModel& dialog, const std::string& strOrder) {
        std::vector<std::string> wanted;
        for (size_t start = 0; start <= strOrder.size();) {
            size_t end = strOrder.find(',', start);
            if (end == std::string::npos) end = strOrder.size();
            std::string item = strOrder.substr(start, end - start);
            while (!item.empty() && IsSpace(item.front())) item.erase(item.begin());
            while (!item.empty() && IsSpace(item.back())) item.pop_back();
            wanted.push_back(item);
            start = end + 1;
        }
        if (!dialog.CanReorderModules()) return Fail("the outdoor model's modules have no order to confirm");
        std::vector<std::string> have = dialog.Modules();
        std::vector<std::string> sortedHave = have, sortedWanted = wanted;
        std::sort(sortedHave.begin(), sortedHave.end());
        std::sort(sortedWanted.begin(), sortedWanted.end());
        if (sortedHave != sortedWanted) {
            std::string list;
            for (const std::string& m : have) list += (list.empty() ? "" : ",") + m;
            return Fail("modules must name the model's modules " + Quoted(list) + " in the wanted order");
        }
        // Any move confirms the order; one already right is confirmed by a move there and back.
        if (have == wanted && have.size() > 1) dialog.MoveModule(dialog.MoveModule(0, 1), -1);
        for (size_t i = 0; i < wanted.size(); ++i) {
            int at = static_cast<int>(std::find(dialog.Modules().begin() + i, dialog.Modules().end(), wanted[i]) -
                                      dialog.Modules().begin());
            while (at > static_cast<int>(i)) {
                const int next = dialog.MoveModule(at, -1);
                if (next == at) return Fail("the modules cannot be moved into that order");
                at = next;
            }
        }
        return true;
    }

    CEngineContext& m_context;
    CMessageTap& m_tap;
    const CEditScriptCommand* m_pCommand = nullptr;
    bool m_bOpened = false;
    std::optional<CEditScriptError> m_failure;
    std::string m_strOtherModel;  // what the other-model dialog is to take
};

std::string Describe(const CDeviceNode* node) {
    if (!node) return "nothing";
    const std::string name = Quoted(node->GetName());
    switch (node->m_nKind) {
        case NODE_ODU: return "the outdoor unit " + name;
        case NODE_IDU: return "indoor unit " + name;
        case NODE_PIPE: return "a pipe";
        case NODE_BRANCH2:
        case NODE_HEADER4:
        case NODE_HEADER10: return "joint " + name;
        case NODE_EMPTY: return node->m_pParent && !node->m_pParent->GetName().empty()
                                    ? "an empty outlet of " + Quoted(node->m_pParent->GetName())
                                    : "an empty outlet";
        case NODE_CHS: return "switch box " + name;
        case NODE_HYDROBOX: return "the hot-water generator " + name;
        case NODE_WATERTANK: return "the water tank " + name;
        default: return "node " + name;
    }
}

// Named units and joints of a tree, pre-order (pipes are not in the child lists).
CDeviceNode* FindInTree(CDeviceNode* node, const std::string& strName) {
    if (!node) return nullptr;
    if (node->GetName() == strName && node->m_nKind != NODE_EMPTY) return node;
    for (const auto& child : node->m_childList)
        if (CDeviceNode* found = FindInTree(child.get(), strName)) return found;
    return nullptr;
}

class CScriptRunner {
public:
    explicit CScriptRunner(CDiagramEditor& editor)
        : m_editor(editor),
          m_context(editor.Context()),
          m_pPreviousMessages(&m_context.Messages()),
          m_pPreviousDialogs(editor.Dialogs()),
          m_tap(*m_pPreviousMessages),
          m_dialogs(m_context, m_tap) {
        m_context.SetMessageService(&m_tap);
        m_editor.SetDialogs(&m_dialogs);
    }
    ~CScriptRunner() {
        m_editor.SetDialogs(m_pPreviousDialogs);
        m_context.SetMessageService(m_pPreviousMessages);
    }
    CScriptRunner(const CScriptRunner&) = delete;
    CScriptRunner& operator=(const CScriptRunner&) = delete;

    bool Run(const std::vector<CEditScriptCommand>& commands, CEditScriptError& error) {
        for (const CEditScriptCommand& command : commands) {
            m_pCommand = &command;
            m_failure.reset();
            Step(command);
            if (m_failure) {
                error = *m_failure;
                return false;
            }
        }
        return true;
    }

private:
    bool Fail(std::string strMessage) {
        m_failure = CEditScriptError{m_pCommand->m_nLine, std::move(strMessage), -1};
        return false;
    }

    void Step(const CEditScriptCommand& command) {
        CVeliskDoc& doc = m_editor.Document();
        if (IsSetupOp(command.m_op)) {
            // Project, catalogue and system set-up: no selection needed; a refusal keeps the window's message.
            const size_t nFirst = m_tap.m_messages.size();
            std::string strError;
            if (RunSetupLine(m_context, doc, command, strError)) return;
            if (m_tap.m_messages.size() > nFirst) {
                const CMessage& message = m_tap.m_messages.back();
                m_failure = CEditScriptError{command.m_nLine, MessageText(message), message.m_nTextId};
            } else {
                Fail(strError.empty() ? std::string(OpWord(command.m_op)) + " was refused" : strError);
            }
            return;
        }
        if (command.m_op == EEditScriptOp::Subsystem) {
            CSubAirConditionSystem* sub = doc.GetSystemList() ? doc.SelectSubsystem(command.m_strName) : nullptr;
            if (!sub) {
                Fail("the project has no subsystem " + Quoted(command.m_strName));
                return;
            }
            m_editor.Select(sub->m_pRoot.get());
            return;
        }
        CSubAirConditionSystem* sub = m_editor.Subsystem();
        if (!sub || !sub->m_pRoot) {
            Fail("no subsystem is chosen; start with: subsystem NAME");
            return;
        }
        const bool bNeedsSelection = command.m_op != EEditScriptOp::Select && command.m_op != EEditScriptOp::Undo &&
                                     command.m_op != EEditScriptOp::Redo && command.m_op != EEditScriptOp::Outdoor &&
                                     command.m_op != EEditScriptOp::HotWater;
        if (bNeedsSelection && !m_editor.Selected()) {
            Fail("nothing is selected; choose a node with select");
            return;
        }
        const CIduSubKind* kind = FindIduSubKind(command.m_nSubKind);
        if (!kind && (command.m_op == EEditScriptOp::AddUnit || command.m_op == EEditScriptOp::Replace)) {
            Fail("unknown indoor type");
            return;
        }
        switch (command.m_op) {
            case EEditScriptOp::Subsystem: break;
            case EEditScriptOp::Select: Select(*sub, command); break;
            case EEditScriptOp::AddBranch: RunCommand(ID_EDIT_ADDBRANCH, true); break;
            case EEditScriptOp::AddUnit: RunCommand(kind->m_nAddCommand, true); break;
            case EEditScriptOp::Insert: RunCommand(ID_EDIT_INSERT, true); break;
            case EEditScriptOp::Replace: RunCommand(kind->m_nReplaceCommand, false); break;
            case EEditScriptOp::Delete: RunCommand(ID_EDIT_DELETE_UNIT, true); break;
            case EEditScriptOp::Copy: RunCommand(ID_EDIT_COPY_UNIT, false); break;
            case EEditScriptOp::Cut: RunCommand(ID_EDIT_CUT_UNIT, false); break;
            case EEditScriptOp::Paste: RunCommand(ID_EDIT_PASTE_UNIT, false); break;
            case EEditScriptOp::Rename:
            case EEditScriptOp::Pipe: RunCommand(ID_EDIT_PROPERTIES, true); break;
            case EEditScriptOp::Unit:
                if (m_editor.Selected()->m_nKind != NODE_IDU) {
                    Fail("unit needs an indoor unit selected, not " + Describe(m_editor.Selected()));
                    return;
                }
                RunCommand(ID_EDIT_PROPERTIES, true);
                break;
            case EEditScriptOp::Undo: RunCommand(ID_EDIT_UNDO_CMD, false); break;
            case EEditScriptOp::Redo: RunCommand(ID_EDIT_REDO_CMD, false); break;
            case EEditScriptOp::Outdoor:
                // Always the current subsystem's outdoor unit, whatever is selected.
                m_editor.Select(sub->m_pRoot.get());
                RunCommand(ID_EDIT_PROPERTIES, true);
                break;
            case EEditScriptOp::Reselect: Reselect(*sub); break;
            case EEditScriptOp::HotWater: HotWater(*sub); break;
            case EEditScriptOp::Project:
            case EEditScriptOp::Room:
            case EEditScriptOp::Electrical:
            case EEditScriptOp::Monitor: break;  // run before a subsystem is needed
        }
    }

    // The properties of the current subsystem's hot-water generator, whatever is selected.
    void HotWater(CSubAirConditionSystem& sub) {
        if (CDeviceNode* generator = FindHotWaterGenerator(*sub.m_pRoot)) {
            m_editor.Select(generator);
            RunCommand(ID_EDIT_PROPERTIES, true);
            return;
        }
        Fail("subsystem " + Quoted(sub.m_strName) + " has no hot-water generator (only the hot-water series has one)");
    }

    // The main window's re-select command on the selection.
    void Reselect(CSubAirConditionSystem& sub) {
        CDeviceNode* node = m_editor.Selected();
        if (!CRecomModsDlgModel::CanReselect(node)) {
            Fail("reselect does not apply to " + Describe(node));
            return;
        }
        CRecomModsDlgModel dialog(m_context, *node);
        m_dialogs.Begin(*m_pCommand);
        m_dialogs.RunReselectDialog(dialog);
        if (const auto& failure = m_dialogs.Failure()) {
            m_failure = *failure;
            return;
        }
        sub.SetModified();
    }

    void Select(CSubAirConditionSystem& sub, const CEditScriptCommand& command) {
        CDeviceNode* node = nullptr;
        if (command.m_bRoot) {
            node = sub.m_pRoot.get();
        } else if (command.m_strName.empty()) {
            node = m_editor.Selected();
            if (!node) {
                Fail("nothing is selected to take an outlet of");
                return;
            }
        } else {
            node = FindInTree(sub.m_pRoot.get(), command.m_strName);
            if (!node) {
                Fail(NotFound(sub, command.m_strName));
                return;
            }
        }
        if (command.m_nOutlet > 0) {
            const size_t nCount = node->m_childList.size();
            if (static_cast<size_t>(command.m_nOutlet) > nCount) {
                Fail(StrFormat("%s has no outlet %d (it has %d)", Describe(node).c_str(), command.m_nOutlet,
                               static_cast<int>(nCount)));
                return;
            }
            node = node->m_childList[command.m_nOutlet - 1].get();
        }
        m_editor.Select(node);
    }

    std::string NotFound(const CSubAirConditionSystem& sub, const std::string& strName) const {
        if (const CAirConditionSystem* list = m_editor.Document().GetSystemList()) {
            for (const auto& other : list->m_subsystemList) {
                if (other.get() != &sub && FindInTree(other->m_pRoot.get(), strName))
                    return Quoted(strName) + " is in subsystem " + Quoted(other->m_strName) + "; choose it first with: subsystem " +
                           Quoted(other->m_strName);
            }
        }
        return "subsystem " + Quoted(sub.m_strName) + " has no unit or joint named " + Quoted(strName);
    }

    void RunCommand(int nCommandId, bool bOpensDialog) {
        if (!m_editor.IsEnabled(nCommandId)) {
            Fail(DisabledReason(nCommandId));
            return;
        }
        m_dialogs.Begin(*m_pCommand);
        m_editor.Run(nCommandId);
        if (const auto& failure = m_dialogs.Failure()) {
            m_failure = *failure;
            return;
        }
        if (bOpensDialog && !m_dialogs.Opened())
            Fail(std::string(OpWord(m_pCommand->m_op)) + " did nothing on " + Describe(m_editor.Selected()));
    }

    std::string DisabledReason(int nCommandId) const {
        const CDeviceNode* selected = m_editor.Selected();
        const std::string word = OpWord(m_pCommand->m_op);
        const std::string what = Describe(selected);
        const bool bNoneOrEmpty = !selected || selected->m_nKind == NODE_EMPTY;
        switch (m_pCommand->m_op) {
            case EEditScriptOp::AddBranch:
            case EEditScriptOp::AddUnit:
                if (!bNoneOrEmpty) return word + " needs an empty outlet selected, not " + what;
                break;
            case EEditScriptOp::Replace:
                if (!selected || selected->m_nKind != NODE_IDU) return "replace needs an indoor unit selected, not " + what;
                break;
            case EEditScriptOp::Cut:
                if (m_editor.Document().IsHeatRecovery() && CDiagramEditor::IsPlacedUnit(selected))
                    return "cut is not available in heat-recovery projects";
                break;
            case EEditScriptOp::Paste:
                if (!m_editor.CopyBuffer() || m_editor.CopyBuffer()->GetName().empty()) return "nothing has been copied";
                return "paste needs an empty outlet outside what was copied, not " + what;
            case EEditScriptOp::Undo: return "nothing to undo";
            case EEditScriptOp::Redo: return "nothing to redo";
            default: break;
        }
        if (const CIduSubKind* kind = FindIduSubKind(m_pCommand->m_nSubKind);
            kind && (nCommandId == kind->m_nAddCommand || nCommandId == kind->m_nReplaceCommand))
            return std::string("indoor type ") + kind->m_szType + " is not offered for the project's range";
        return word + " does not apply to " + what;
    }

    CDiagramEditor& m_editor;
    CEngineContext& m_context;
    CMessageService* m_pPreviousMessages;
    CCommandDialogs* m_pPreviousDialogs;
    CMessageTap m_tap;
    CScriptDialogs m_dialogs;
    const CEditScriptCommand* m_pCommand = nullptr;
    std::optional<CEditScriptError> m_failure;
};

}  // namespace

bool RunEditScript(CDiagramEditor& editor, const std::vector<CEditScriptCommand>& commands, CEditScriptError& error) {
    CScriptRunner runner(editor);
    return runner.Run(commands, error);
}
