/*
 * Checks rtl::Format against a printf-like specifier language: width, precision, left alignment,
 * hex, strings, fixed, number with thousands, general and exponent forms, and indexed and star
 * arguments. Each case's result is computed while the table is built and compared afterwards, so
 * one wrong case does not hide the rest. One test changes the shared FormatSettings and puts back
 * a default TFormatSettings at its end. Another checks the message texts of the EConvertError
 * raised for mismatched, unknown or missing arguments.
 */
#include "platform/rtl/Format.h"

#include <gtest/gtest.h>

#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"

namespace {

TEST(FormatTest, Specifiers) {
    // Each entry pairs the wanted text with the call's result, formed during array initialisation,
    // so an exception from any call ends the whole test rather than one case.
    struct Case {
        std::string expected;
        std::string actual;
    } cases[] = {
        {"42", rtl::Format("%d", {42})},
        {"-42", rtl::Format("%d", {-42})},
        {"00042", rtl::Format("%.5d", {42})},
        {"-00042", rtl::Format("%.5d", {-42})},
        {"   42", rtl::Format("%5d", {42})},
        {"42   |", rtl::Format("%-5d|", {42})},
        {"   42", rtl::Format("%05d", {42})},  // no zero flag: "05" is a width
        {"9876543210", rtl::Format("%d", {9876543210LL})},
        {"4294967295", rtl::Format("%u", {-1})},
        {"FF", rtl::Format("%x", {255})},
        {"0F", rtl::Format("%.2x", {15})},
        {"00AB", rtl::Format("%.4x", {0xAB})},
        {"FFFFFFFF", rtl::Format("%x", {-1})},
        {"FFFFFFFFFFFFFFFF", rtl::Format("%x", {-1LL})},
        {"abc", rtl::Format("%s", {"abc"})},
        {"  abc", rtl::Format("%5s", {std::string("abc")})},
        {"abc  |", rtl::Format("%-5s|", {"abc"})},
        {"ab", rtl::Format("%.2s", {"abc"})},
        {"x", rtl::Format("%s", {'x'})},
        {"3.14", rtl::Format("%f", {3.14159})},
        {"3.142", rtl::Format("%.3f", {3.14159})},
        {"3", rtl::Format("%.0f", {3.14159})},
        {"0.13", rtl::Format("%.2f", {0.125})},  // halves round away from zero
        {"1.00", rtl::Format("%.2f", {1.005})},  // 1.005 is stored below the half
        {"-1.50", rtl::Format("%.2f", {-1.5})},
        {"0.00", rtl::Format("%.2f", {-0.001})},  // no "-0.00"
        {"  1.50", rtl::Format("%6.2f", {1.5})},
        {"1,234,567.89", rtl::Format("%n", {1234567.891})},
        {"1,234.6", rtl::Format("%.1n", {1234.56})},
        {"0.1", rtl::Format("%g", {0.1})},
        {"1234.5", rtl::Format("%g", {1234.5})},
        {"1.2E003", rtl::Format("%.2g", {1234.5})},
        {"1.23450000000000E+003", rtl::Format("%e", {1234.5})},
        {"1.2E+003", rtl::Format("%.2e", {1234.5})},
        {"100%", rtl::Format("%d%%", {100})},
        {"Btrieve Status 4 - Key not found", rtl::Format("Btrieve Status %d - %s", {4, "Key not found"})},
        {"EMP00042 ", rtl::Format("%s%.5d ", {"EMP", 42})},
        {"b a b", rtl::Format("%1:s %0:s %s", {"a", "b"})},
        {"[b  ]", rtl::Format("[%1:-3s]", {"a", "b"})},
        {"   ab", rtl::Format("%*s", {5, "ab"})},
        {"3.1", rtl::Format("%.*f", {1, 3.14})},
    };
    // EXPECT_EQ keeps going after a mismatch, so every differing case is reported in one run.
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(FormatTest, FloatsFollowTheSettings) {
    // FormatSettings() returns shared, writable settings, so these changes reach every later
    // Format call until the assignment at the end restores the defaults.
    rtl::FormatSettings().DecimalSeparator = ',';
    rtl::FormatSettings().ThousandSeparator = '.';
    EXPECT_EQ(rtl::Format("%.2f", {1.5}), "1,50");
    // With ',' as the decimal separator and '.' as the thousand separator the roles swap:
    // 1234567.5 at two places is grouped as 1.234.567 and ends in ,50.
    EXPECT_EQ(rtl::Format("%.2n", {1234567.5}), "1.234.567,50");
    rtl::FormatSettings() = rtl::TFormatSettings{};
}

// Runs Format only for its exception and answers the EConvertError's message, or "<no error>" when
// the call returns; other exception types pass through and fail the test.
std::string FormatMessage(const std::string& format, std::initializer_list<rtl::FormatArg> args) {
    try {
        rtl::Format(format, args);
    } catch (const rtl::EConvertError& e) {
        return e.Message();
    }
    return "<no error>";
}

TEST(FormatTest, WrongArgumentsRaiseTheLibraryTexts) {
    EXPECT_EQ(FormatMessage("%d", {"x"}), "Format '%d' invalid or incompatible with argument");
    EXPECT_EQ(FormatMessage("%f", {1}), "Format '%f' invalid or incompatible with argument");
    EXPECT_EQ(FormatMessage("%s", {1.5}), "Format '%s' invalid or incompatible with argument");
    EXPECT_EQ(FormatMessage("%d", {1.5}), "Format '%d' invalid or incompatible with argument");
    EXPECT_EQ(FormatMessage("%q", {1}), "Format '%q' invalid or incompatible with argument");
    // A lone '%' at the end of the format is refused rather than taken as a literal.
    EXPECT_EQ(FormatMessage("100%", {}), "Format '100%' invalid or incompatible with argument");
    // The '-' flag is accepted only before the width digits, not after them.
    EXPECT_EQ(FormatMessage("%5-d", {1}), "Format '%5-d' invalid or incompatible with argument");
    EXPECT_EQ(FormatMessage("%d and %d", {1}), "No argument for format '%d and %d'");
    // An explicit index past the last argument gives the same missing-argument text as running out
    // of arguments.
    EXPECT_EQ(FormatMessage("%3:d", {1}), "No argument for format '%3:d'");
    // The message quotes at most 31 characters of the format.
    EXPECT_EQ(FormatMessage("%d 123456789012345678901234567890", {}),
              "No argument for format '%d 1234567890123456789012345678'");
}

}  // namespace
