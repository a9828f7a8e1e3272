#pragma once
// The words of an edit-script line: the split into words and quoted names, and the words the
// parser and the runner both write into their messages.
#include <string>
#include <string_view>
#include <vector>

#include "script/EditScript.h"

struct CScriptToken {
    std::string m_strText;
    bool m_bQuoted = false;
};

// Blanks between words (a line break never reaches the tokenizer).
bool IsScriptSpace(char c);
// Splits a line into words and quoted names; a '#' where a word would start ends the line.
bool TokenizeScriptLine(std::string_view line, std::vector<CScriptToken>& tokens, std::string& strError);

// The command as it is written ("add branch").
const char* ScriptOpWord(EEditScriptOp op);
// A name in double quotes, as the messages show names.
std::string QuotedName(const std::string& s);
// The project-level commands (project, room, electrical, monitor), which the setup lines run.
bool IsSetupOp(EEditScriptOp op);
