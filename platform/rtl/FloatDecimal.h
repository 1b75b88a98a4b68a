// The decimal digits of a floating-point value, rounded as the class library rounds them, and
// the general, exponent, fixed and number text forms built on them. FloatToStr, Format and
// FormatFloat all go through here, so they agree digit for digit.
//
// Rounding: the value is first taken to 18 significant digits (the class library's extended
// precision), then rounded half away from zero to the precision and decimals asked for. So
// FormatFloat("0.00", 0.125) gives "0.13" while 1.005 (stored as 1.00499999...) gives "1.00".
// Rounded from the value as written instead (its shortest digits that read back as the same value),
// 1.005 gives "1.01": amounts that stand for decimals round at their half as a reader of them expects.
#pragma once

#include <string>

namespace rtl {

struct TFloatRec {
    // The value is 0.Digits * 10^Exponent; Digits has no trailing zeros and is empty for zero.
    int Exponent = 0;
    bool Negative = false;  // never set for a value that rounds to zero
    bool Nan = false;
    bool Infinite = false;
    std::string Digits;
};

// The shortest digits that read back as the value (at most 17), as the value is written; a finite
// value only.
TFloatRec ShortestDecimal(double value);

// Which digits a value is rounded from: its binary value's first 18, or the value as written.
enum class TFloatDigits { Binary, AsWritten };

// At most `precision` significant digits (up to 18) and at most `decimals` digits after the point.
TFloatRec FloatToDecimal(double value, int precision, int decimals, TFloatDigits from = TFloatDigits::Binary);

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber };

// ffGeneral: shortest of fixed and scientific with `precision` significant digits; scientific when
//   the value has more integer digits than `precision` or is below 0.0001; `digits` is the minimum
//   number of exponent digits ("1E15", "1.5E-5").
// ffExponent: "d.ddddE+xxx" with `precision` digits and at least `digits` exponent digits.
// ffFixed: `digits` decimals; ffNumber: the same with thousands separators. Both fall back to
//   ffGeneral when the value has more integer digits than `precision`.
// Separators come from FormatSettings(). NaN and infinities give "NAN", "INF", "-INF".
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);

}  // namespace rtl
