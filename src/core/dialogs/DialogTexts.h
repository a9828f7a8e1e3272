#pragma once
// Small pieces every editing dialog model shares: the typing filters of number fields.
#include <string>

// The largest elbow count a pipe field takes; more clears the field.
inline constexpr double kMaxElbows = 1000000;

// The typing rule of number fields: when the last character typed is not a digit (nor "." where
// bDecimal, nor "-" where bSigned), the whole field is cleared; otherwise only digits, the first "."
// (bDecimal) and a leading "-" (bSigned) are kept.
std::string FilterNumberText(const std::string& strText, bool bDecimal, bool bSigned = false);
// An elbow count: digits only, cleared beyond kMaxElbows.
std::string FilterElbowsText(const std::string& strText);
