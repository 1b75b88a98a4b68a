// Number conversions with the class library's semantics and error texts.
#pragma once

#include <cstdint>
#include <string>

namespace rtl {

std::string IntToStr(int64_t value);

// Decimal with optional sign, or hexadecimal after "$", "x" or "0x"; leading blanks are skipped,
// anything after the digits is an error. Raises EConvertError "'abc' is not a valid integer value"
// for text that is not an integer or does not fit 32 bits.
int StrToInt(const std::string& s);
int StrToIntDef(const std::string& s, int defaultValue);
// As StrToInt; false (value unchanged) for text that is not an integer.
bool TryStrToInt(const std::string& s, int& value);

// Sign, digits with the settings' decimal separator, optional exponent; blanks around are allowed,
// thousands separators are not. Raises EConvertError "'x' is not a valid floating point value".
double StrToFloat(const std::string& s);

// General format with 15 significant digits: "0.1", "100000000000000", "1E15", "1E-5".
std::string FloatToStr(double value);

// Nearest integer, halves to the even neighbour: Round(2.5) = 2, Round(3.5) = 4, Round(-2.5) = -2.
int64_t Round(double value);
// Integer part towards zero, and what is left (with the value's sign).
int64_t Trunc(double value);
double Frac(double value);

}  // namespace rtl
