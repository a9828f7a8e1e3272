#pragma once
// Private-profile (INI) files as the settings files use them: section and key names compare
// case-insensitively, the first matching section and key win, values are trimmed and lose one pair
// of enclosing quotes, and a write changes only the line it concerns.
#include <string>

// Value of [section] key, at most nMaxChars characters (the rest is cut off); strDefault when absent.
std::string ReadProfileString(const std::string& strPath, const std::string& strSection, const std::string& strKey,
                              const std::string& strDefault, size_t nMaxChars);

// Integer value: absent or empty → nDefault; otherwise the leading decimal number (sign allowed,
// blanks skipped), 0 when there is none.
int ReadProfileInt(const std::string& strPath, const std::string& strSection, const std::string& strKey, int nDefault);

// Writes key=value into the section, creating the file, the section or the key when missing and
// replacing the first matching key in place. Every other line is kept; lines end with "\r\n".
// False when the file cannot be written (it is then left as it was).
bool WriteProfileString(const std::string& strPath, const std::string& strSection, const std::string& strKey,
                        const std::string& strValue);
