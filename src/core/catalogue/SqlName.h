#pragma once
// A table or column name as an SQL identifier: in double quotes, inner quotes doubled, so that a
// catalogue's own names (with spaces or keywords) read as names and never as SQL.
#include <string>

inline std::string QuoteSqlName(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}
