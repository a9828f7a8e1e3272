#include <gtest/gtest.h>

#include <clocale>

#include "base/Format.h"

TEST(Format, IgnoresTheProcessLocale) {
    // A German locale would print "3,50"; the program's texts and files always use '.'.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous ? previous : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(StrFormat("%.2f", 3.5), "3.50");
    EXPECT_DOUBLE_EQ(ParseDouble("3.25"), 3.25);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Format, ParsesLikeAtof) {
    struct Case { const char* text; double value; };
    for (const Case& c : {Case{"  12.5kW", 12.5}, Case{"", 0.0}, Case{"abc", 0.0}, Case{"-3", -3.0}, Case{"1e2", 100.0}}) {
        EXPECT_DOUBLE_EQ(ParseDouble(c.text), c.value) << c.text;
    }
    EXPECT_EQ(ParseInt("50Hz"), 50);
    EXPECT_EQ(ParseInt(""), 0);
    // Beyond int a digit string reads as the nearest limit, not as whatever overflow gives.
    EXPECT_EQ(ParseInt("99999999999"), 2147483647);
    EXPECT_EQ(ParseInt("-99999999999"), -2147483647 - 1);
}

// A dialog field reads as the plain decimal number it shows: no exponent, hexadecimal or "inf".
TEST(Format, FieldsReadTheLeadingDecimalNumber) {
    struct Case { const char* text; double value; };
    for (const Case& c : {Case{" 12.5kW", 12.5}, Case{"1e3", 1.0}, Case{"0x10", 0.0}, Case{"inf", 0.0}, Case{"-2.5", -2.5},
                          Case{".5", 0.5}, Case{"", 0.0}, Case{"7.", 7.0}}) {
        EXPECT_DOUBLE_EQ(ParseDecimal(c.text), c.value) << c.text;
    }
}

TEST(Format, LongOutputIsNotTruncated) {
    std::string s = StrFormat("%s", std::string(1000, 'x').c_str());
    EXPECT_EQ(s.size(), 1000u);
}

TEST(Format, RoundTo2UsesTheDecimalText) {
    EXPECT_DOUBLE_EQ(RoundTo2(1076.36), 1076.36);
    EXPECT_DOUBLE_EQ(RoundTo2(9.2899999), 9.29);
    EXPECT_DOUBLE_EQ(RoundTo2(0.005), 0.01);  // 0.005 is just above in binary
}
