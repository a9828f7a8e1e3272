#pragma once
// Small text helpers shared by the model and the settings code.
#include <string>
#include <vector>

// Splits at every separator; empty pieces are kept ("a,,b" → "a", "", "b"; "" → one empty piece).
std::vector<std::string> SplitText(const std::string& strText, char chSeparator);
