#pragma once
// Number formatting and parsing that never depend on the user's locale: every printf-style
// format of the program goes through StrFormat, every number read from text through ParseDouble/ParseInt.
#include <cstdarg>
#include <string>
#include <string_view>

std::string StrFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string StrFormatV(const char* fmt, va_list args);

// atof/atoi semantics in the "C" locale: leading blanks skipped, the longest valid prefix read, 0 when none.
double ParseDouble(std::string_view text);
int ParseInt(std::string_view text);
// The leading plain decimal number of a field's text ("-12.5" of "-12.5x"): no exponent, no
// hexadecimal, no "inf"; 0 when there is none. What a dialog's number field shows is what it reads.
double ParseDecimal(std::string_view text);
// A plain decimal number and nothing else ("-12.5", "3", ".5"; not "", "1e3", "12 m"): what a
// spreadsheet cell or a number field holds. False, and dValue left as it is, otherwise.
bool ParsePlainDecimal(std::string_view text, double& dValue);

// Formats with "%.2f" and reads the text back, so the result is the value of the shown decimal text.
double RoundTo2(double value);
