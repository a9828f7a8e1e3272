#pragma once
// Small text helpers shared by the model and the settings code.
#include <string>
#include <string_view>
#include <vector>

// Splits at every separator; empty pieces are kept ("a,,b" → "a", "", "b"; "" → one empty piece).
std::vector<std::string> SplitText(const std::string& strText, char chSeparator);

// Equal apart from the case of ASCII letters, as the catalogue's NOCASE columns and the script's
// keywords compare (other characters compare as they are).
bool EqualsNoCase(std::string_view a, std::string_view b);
