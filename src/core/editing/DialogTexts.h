#pragma once
// Small pieces every editing dialog model shares: the typing filters of number fields.
#include <string>

// The typing rule of number fields: when the last character typed is not a digit (nor "." where
// bDecimal, nor "-" where bSigned), the whole field is cleared.
std::string FilterNumberText(const std::string& strText, bool bDecimal, bool bSigned = false);
