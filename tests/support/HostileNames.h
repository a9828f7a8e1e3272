#pragma once
// Names that try to leave their place in a written file: line breaks and other control characters,
// markup, a spreadsheet formula, quotes, header codes, separators, CJK and a very long one. Every
// writer is run over all of them.
#include <string>
#include <vector>

struct CHostileName {
    const char* m_szWhat;
    std::string m_strName;
};

inline const std::vector<CHostileName>& HostileNames() {
    static const std::vector<CHostileName> names = {
        {"line break", "Hall\n_erase _all"},
        {"carriage return", "Hall\r\n=1+2"},
        {"markup", "</title><script>x</script><title>"},
        {"formula", "=cmd|' /C calc'!A0"},
        {"leading apostrophe", "'Lobby'"},
        {"control character", "Lobby\x01\x1B\x7F"},
        {"ampersand", "R&D Centre"},
        {"separators", "a,b;\"c\""},
        {"comment", ";rest"},
        {"Chinese", "办公室"},
        {"long", std::string(40000, 'L')},
    };
    return names;
}
