#pragma once
// Small text helpers shared by the model, the readers of outside input and the writers.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Splits at every separator; empty pieces are kept ("a,,b" → "a", "", "b"; "" → one empty piece).
std::vector<std::string> SplitText(const std::string& strText, char chSeparator);

// Equal apart from the case of ASCII letters, as the catalogue's NOCASE columns and the script's
// keywords compare (other characters compare as they are).
bool EqualsNoCase(std::string_view a, std::string_view b);
// Without the blanks (spaces, tabs, line breaks) at either end.
std::string TrimText(const std::string& text);

// One character of UTF-8 text at a byte offset. A malformed sequence (stray or missing continuation
// byte, overlong form, surrogate, beyond U+10FFFF) reads as U+FFFD taking one byte, not valid.
struct CUtf8Char {
    char32_t m_ch = 0;
    size_t m_nBytes = 1;
    bool m_bValid = true;
};
CUtf8Char DecodeUtf8At(std::string_view utf8, size_t i);
void AppendUtf8(std::string& out, char32_t ch);
// Byte offset of the first malformed sequence, npos when the whole text is valid UTF-8.
size_t FirstInvalidUtf8(std::string_view bytes);

// Characters that end or break a line for some reader, or that no text format holds: C0 controls
// (tab and line feed included), DEL, C1 controls, the Unicode line and paragraph separators and the
// noncharacters U+FFFE and U+FFFF (which XML cannot hold).
bool IsControlCharacter(char32_t ch);
// The first such character of the text, 0 when there is none.
char32_t FirstControlCharacter(std::string_view utf8);
// How a message names one: "a line break", "a tab" or "the control character U+0007".
std::string ControlCharacterName(char32_t ch);
// The text with every control character replaced (by a space for a one-line field, by nothing to
// drop it) and every malformed sequence made U+FFFD, so it is valid UTF-8 of one line.
std::string ReplaceControlCharacters(std::string_view utf8, std::string_view replacement);

// At most nUnits UTF-16 code units (the unit Excel and Qt count in), cut between characters; a cut
// text ends in "…" within the limit.
std::string CutToUtf16Units(std::string_view utf8, size_t nUnits);
size_t Utf16UnitCount(std::string_view utf8);

// Case folded for comparing names without case, beyond ASCII too ("Étage" and "étage" fold alike):
// each character lowered after raising, which also joins forms such as final sigma.
std::string FoldCase(std::string_view utf8);
