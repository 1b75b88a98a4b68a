/*
 * Converts between strings and numbers. ParseInt reads an optional sign, an optional "$", "x" or
 * "0x" prefix and decimal or hex digits into a 32-bit int. TryStrToFloat accepts only the current
 * decimal separator as the point and rewrites the text with '.' for strtod. The public functions
 * wrap these two parsers, either throwing EConvertError, returning a default or reporting success.
 */
#include "platform/rtl/Conversions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/rtl/Exception.h"
#include "platform/rtl/FloatDecimal.h"
#include "platform/rtl/FormatSettings.h"

namespace rtl {

namespace {

// Returns -1 for anything that is not a hex digit, which ParseInt treats as failure.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Leading spaces are skipped but trailing ones fail. The sign must come before the prefix, so
// "-$1" parses and "$-1" does not.
bool ParseInt(const std::string& s, int& value) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    bool hex = false;
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // An empty string, a lone sign or a lone prefix fails here.
    if (i >= s.size()) return false;
    uint64_t magnitude = 0;
    for (; i < s.size(); ++i) {
        const int digit = hex ? HexValue(s[i]) : (s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1);
        if (digit < 0) return false;
        magnitude = magnitude * (hex ? 16 : 10) + digit;
        // Checking after every digit keeps the 64-bit magnitude far from overflowing, however long
        // the input.
        if (magnitude > 0xFFFFFFFFull) return false;
    }
    if (hex) {
        // Hexadecimal fills all 32 bits: "$FFFFFFFF" is -1.
        const auto bits = static_cast<uint32_t>(magnitude);
        // Negation wraps in unsigned arithmetic, so "-$1" gives 0xFFFFFFFF, which is -1, and
        // "$80000000" gives INT_MIN.
        value = static_cast<int>(negative ? 0u - bits : bits);
        return true;
    }
    // The decimal range is asymmetric: "-2147483648" is accepted but "2147483648" fails.
    if (negative ? magnitude > 2147483648ull : magnitude > 2147483647ull) return false;
    value = static_cast<int>(negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
    return true;
}

// Leading and trailing spaces are allowed. With ',' as the separator, "1.5" fails at the '.'.
// Integer and fraction digits are counted together, so ",5" and "5," pass while "," alone fails.
bool TryStrToFloat(const std::string& s, double& value) {
    const char decimalSeparator = FormatSettings().DecimalSeparator;
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    std::string normal;  // the number rewritten for strtod with '.' as the point
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) normal += s[i++];
    int digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') normal += s[i++], ++digits;
    if (i < s.size() && s[i] == decimalSeparator) {
        normal += '.';
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') normal += s[i++], ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        normal += 'e';
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) normal += s[i++];
        int exponentDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') normal += s[i++], ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    while (i < s.size() && s[i] == ' ') ++i;
    if (i != s.size()) return false;
    errno = 0;
    const double parsed = std::strtod(normal.c_str(), nullptr);
    // Overflow to infinity fails. An underflow that also sets ERANGE still returns the tiny or
    // zero result.
    if (errno == ERANGE && std::isinf(parsed)) return false;
    value = parsed;
    return true;
}

}  // namespace

std::string IntToStr(int64_t value) { return std::to_string(value); }

int StrToInt(const std::string& s) {
    int value = 0;
    if (!ParseInt(s, value)) throw EConvertError("'" + s + "' is not a valid integer value");
    return value;
}

int StrToIntDef(const std::string& s, int defaultValue) {
    int value = 0;
    return ParseInt(s, value) ? value : defaultValue;
}

bool TryStrToInt(const std::string& s, int& value) { return ParseInt(s, value); }

double StrToFloat(const std::string& s) {
    double value = 0;
    if (!TryStrToFloat(s, value)) throw EConvertError("'" + s + "' is not a valid floating point value");
    return value;
}

std::string FloatToStr(double value) { return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0); }

// llrint follows the current rounding mode, which by default rounds halves to even: 2.5 gives 2.
int64_t Round(double value) { return std::llrint(value); }

int64_t Trunc(double value) { return static_cast<int64_t>(std::trunc(value)); }

double Frac(double value) { return value - std::trunc(value); }

}  // namespace rtl
