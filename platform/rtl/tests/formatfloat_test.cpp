#include "platform/rtl/FormatFloat.h"

#include <gtest/gtest.h>

#include "platform/rtl/FormatSettings.h"

namespace {

TEST(FormatFloatTest, MaskLanguage) {
    struct Case {
        const char* format;
        double value;
        const char* expected;
    } cases[] = {
        // digits and the point
        {"0", 1234.567, "1235"},
        {"0.00", 1234.567, "1234.57"},
        {"0.00", 0.125, "0.13"},  // halves away from zero
        {"0.00", 1.005, "1.00"},  // stored just below the half
        {"0.00", 0, "0.00"},
        {"#.##", 0.5, ".5"},
        {"#.##", 1, "1"},
        {"#.##", 0, ""},
        {"#", 0, ""},
        {"0.0#", 1.5, "1.5"},
        {"0.0#", 1.567, "1.57"},
        {"0.0#", 2, "2.0"},
        {"000", 7, "007"},
        {"#00", 7, "07"},
        {"00", 12345, "12345"},  // digits beyond the mask come out at its first placeholder
        {".00", 12.5, "12.50"},
        {"0.", 3, "3"},
        {"0.00", -1.5, "-1.50"},
        {"0", -0.4, "0"},  // rounds to zero: no sign
        // thousands
        {"#,##0", 1234567, "1,234,567"},
        {"#,##0.00", 1234.5, "1,234.50"},
        {"#,##0.00", -1234567.891, "-1,234,567.89"},
        {"#,##0", 0, "0"},
        {"#,##0", 999, "999"},
        {"0,000", 5, "0,005"},
        {"#,#", 1234, "1,234"},
        {"0.00,", 1234.5, "1,234.50"},  // a comma anywhere groups
        // literals
        {"$#,##0.00", -5, "-$5.00"},
        {"0.00 'hrs'", 7.5, "7.50 hrs"},
        {"\"#\"0", 5, "#5"},
        {"0 \"a;b\"", 1, "1 a;b"},  // a quoted ';' does not split sections
        {"00:00", 1234, "12:34"},
        {"#0:00:00", 12345, "1:23:45"},
        {"#00#0#00:00#00:00", 123456789, "0000012:34567:89"},
        // sections
        {"0.0;(0.0)", -2.25, "(2.3)"},
        {"0.0;(0.0)", 2.25, "2.3"},
        {"0.0;(0.0);'zero'", 0, "zero"},
        {"0.0;(0.0);'zero'", 0.01, "zero"},  // rounds to zero at one decimal
        {"0.0;(0.0);'zero'", -0.01, "zero"},
        {"0.0;;'zero'", -2, "-2.0"},  // empty negative section: the first, with a sign
        {"0.0;(0.0);", 0, "0.0"},     // empty zero section: the first
        {"0;-0", 0, "0"},
        // scientific
        {"0.00E+00", 1234.5, "1.23E+03"},
        {"0.00E+00", 0.00012345, "1.23E-04"},
        {"0.00E-00", 1234.5, "1.23E03"},
        {"0.00e-0", 0.00012345, "1.23e-4"},
        {"00.0E+0", 1234.5, "12.3E+2"},
        {"0.00E+00", 0, "0.00E+00"},
        {"0.0E+0", -5, "-5.0E+0"},
        // an empty mask is FloatToStr
        {"", 1.5, "1.5"},
        {"", 1e20, "1E20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtl::FormatFloat(c.format, c.value), c.expected) << c.format << " " << c.value;
}

TEST(FormatFloatTest, LargeValuesShowFifteenSignificantDigits) {
    EXPECT_EQ(rtl::FormatFloat("0", 123456789012345678.0), "123456789012346000");
    EXPECT_EQ(rtl::FormatFloat("0.00", 1e19), "1E19");  // beyond 18 integer digits: general form
}

TEST(FormatFloatTest, SeparatorsComeFromTheSettings) {
    rtl::FormatSettings().DecimalSeparator = ',';
    rtl::FormatSettings().ThousandSeparator = '.';
    EXPECT_EQ(rtl::FormatFloat("#,##0.00", 1234.5), "1.234,50");
    rtl::FormatSettings().ThousandSeparator = '\0';
    EXPECT_EQ(rtl::FormatFloat("#,##0.00", 1234.5), "1234,50");
    rtl::FormatSettings() = rtl::TFormatSettings{};
}

// Rounded from the value as written, an amount just below its half in binary rounds up as its decimals
// say; everything else comes out as from the binary digits.
TEST(FormatFloatTest, AsWrittenRoundsTheDecimalsHalfAwayFromZero) {
    struct Case {
        const char* format;
        double value;
        const char* binary;
        const char* asWritten;
    } cases[] = {
        {"#,##0.00", 1234.725, "1,234.72", "1,234.73"},
        {"0.00", 1.005, "1.00", "1.01"},
        {"#,##0.00", -1234.725, "-1,234.72", "-1,234.73"},
        {"0.00", 0.125, "0.13", "0.13"},
        {"0.00", 0.1 + 0.2, "0.30", "0.30"},
        {"0.00", 0.004999, "0.00", "0.00"},
        {"0.000", 1.2345, "1.234", "1.235"},
        {"#,##0", 1234567, "1,234,567", "1,234,567"},
        {"0.0;(0.0);'zero'", -0.04, "zero", "zero"},
        {"0.00E+00", 12345, "1.23E+04", "1.23E+04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format + std::string(" ") + std::to_string(c.value));
        EXPECT_EQ(rtl::FormatFloat(c.format, c.value), c.binary);
        EXPECT_EQ(rtl::FormatFloat(c.format, c.value, rtl::TFloatDigits::AsWritten), c.asWritten);
    }
}

}  // namespace
