/*
 * Tests the conversions between text and numbers. StrToInt accepts decimal and the $, 0x and x hex
 * forms and raises EConvertError with the library's message for anything else, while StrToIntDef
 * returns its default instead. StrToFloat and FloatToStr follow the process-wide DecimalSeparator.
 * Round, Trunc and Frac are checked at halfway values and with negative values. Tests that change
 * FormatSettings use the SettingsTest fixture, so the default settings are back for later tests.
 */
#include "platform/rtl/Conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"

namespace {

// Restores the process-wide settings a test changed.
class SettingsTest : public ::testing::Test {
protected:
    // FormatSettings() is assigned to as an lvalue, so a default-built TFormatSettings resets
    // every field in one step.
    ~SettingsTest() override { rtl::FormatSettings() = rtl::TFormatSettings{}; }
};

// Returns the EConvertError message, or "<no error>" so that a missing throw shows up as a string
// mismatch rather than a passing test; any other exception type propagates.
std::string ConvertMessage(void (*call)(const std::string&), const std::string& s) {
    try {
        call(s);
    } catch (const rtl::EConvertError& e) {
        return e.Message();
    }
    return "<no error>";
}

TEST(ConversionsTest, StrToIntReadsDecimalAndHex) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"-42", -42},
        {"+7", 7},
        {"  12", 12},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"$FF", 255},
        {"$ff", 255},
        {"0x1A", 26},
        {"x10", 16},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"$80000000", INT_MIN},
    };
    // Hex text is read as 32 bits and wraps into int: $FFFFFFFF is -1 and $80000000 is INT_MIN,
    // while a ninth digit ($100000000) is rejected.
    for (const auto& c : cases) EXPECT_EQ(rtl::StrToInt(c.text), c.value) << c.text;
}

TEST(ConversionsTest, StrToIntRejectsWithTheLibraryText) {
    // Leading blanks are accepted but trailing ones are not, and values one past INT_MAX or
    // INT_MIN fail instead of wrapping.
    const char* bad[] = {"",  "abc",        "12 ",         "1.5",        "- 1", "-",
                         "$", "2147483648", "-2147483649", "$100000000", "1e3", "12a"};
    for (const char* text : bad) {
        EXPECT_EQ(ConvertMessage([](const std::string& s) { rtl::StrToInt(s); }, text),
                  std::string("'") + text + "' is not a valid integer value");
        EXPECT_EQ(rtl::StrToIntDef(text, -99), -99) << text;
    }
    EXPECT_EQ(rtl::StrToIntDef("17", -99), 17);
}

TEST_F(SettingsTest, StrToFloatUsesTheDecimalSeparator) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5},  {"-0.25", -0.25},  {" 3 ", 3}, {".5", 0.5},   {"5.", 5},
        {"1e3", 1000}, {"1.5E-2", 0.015}, {"+2", 2},  {"1E+2", 100},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(rtl::StrToFloat(c.text), c.value) << c.text;
    // "1,5" fails under the default '.' separator, and "1e999" overflows a double and is reported
    // as invalid text rather than returned as infinity.
    const char* bad[] = {"", "x", "1,5", "1,000.5", ".", "e5", "1e", "1.5.2", "1 5", "--1", "1e999"};
    for (const char* text : bad) {
        EXPECT_EQ(ConvertMessage([](const std::string& s) { rtl::StrToFloat(s); }, text),
                  std::string("'") + text + "' is not a valid floating point value");
    }
    rtl::FormatSettings().DecimalSeparator = ',';
    EXPECT_DOUBLE_EQ(rtl::StrToFloat("1,5"), 1.5);
    // Once the separator is ',', a '.' is no longer accepted.
    EXPECT_THROW(rtl::StrToFloat("1.5"), rtl::EConvertError);
}

TEST(ConversionsTest, FloatToStrGeneralFormWith15Digits) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, "1"},
        {-1.5, "-1.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},  // 0.30000000000000004 has 15 digits "0.3"
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123456789012345.0, "123456789012345"},
        {100000000000000.0, "100000000000000"},  // 15 integer digits: still fixed
        {1e15, "1E15"},
        {1234567890123456.0, "1.23456789012346E15"},
        {-2.5e20, "-2.5E20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {0.000123, "0.000123"},
        {1.5e-7, "1.5E-7"},
        {9999999999999.99, "9999999999999.99"},
        {99999999999999.99, "100000000000000"},  // 16 digits round to 15
        {999999999999999.9, "1E15"},             // rounds up to 16 integer digits
        {12.5, "12.5"},
        {-0.0, "0"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
        {std::nan(""), "NAN"},
    };
    // Fixed notation holds up to 15 integer digits and down to 0.0001; outside that the exponent
    // form is used. The digit count is judged after rounding to 15 significant digits, which is
    // why 999999999999999.9 prints as 1E15.
    for (const auto& c : cases) EXPECT_EQ(rtl::FloatToStr(c.value), c.text) << c.value;
}

TEST_F(SettingsTest, FloatToStrUsesTheDecimalSeparator) {
    rtl::FormatSettings().DecimalSeparator = ',';
    EXPECT_EQ(rtl::FloatToStr(1.25), "1,25");
    // The separator also appears inside the exponent form.
    EXPECT_EQ(rtl::FloatToStr(1.5e20), "1,5E20");
}

TEST(ConversionsTest, RoundHalvesToEvenTruncAndFracTowardsZero) {
    struct Case {
        double value;
        int64_t rounded;
    } cases[] = {{0.5, 0},
                 {1.5, 2},
                 {2.5, 2},
                 {3.5, 4},
                 {-0.5, 0},
                 {-1.5, -2},
                 {-2.5, -2},
                 {2.4999, 2},
                 {2.5001, 3},
                 {-2.6, -3},
                 {1e12 + 0.5, 1000000000000}};
    // Exact halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while 2.5001 gives 3
    // and the negative cases mirror the positive ones.
    for (const auto& c : cases) EXPECT_EQ(rtl::Round(c.value), c.rounded) << c.value;
    EXPECT_EQ(rtl::Trunc(2.9), 2);
    EXPECT_EQ(rtl::Trunc(-2.9), -2);
    EXPECT_DOUBLE_EQ(rtl::Frac(2.75), 0.75);
    // Frac keeps the sign of its argument, matching Trunc towards zero: -2.75 splits into -2 and
    // -0.75.
    EXPECT_DOUBLE_EQ(rtl::Frac(-2.75), -0.75);
    // IntToStr takes 64-bit values beyond the range of int.
    EXPECT_EQ(rtl::IntToStr(-1234567890123LL), "-1234567890123");
}

}  // namespace
