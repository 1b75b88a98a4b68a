// Format: the class library's printf-like formatting of a list of arguments.
//
//   "%" [index ":"] ["-"] [width] ["." precision] type,  width/precision may be "*" (taken from the arguments)
//   d  integer; precision = minimum digits ("%.5d" of 42 is "00042")     u  the same, unsigned
//   x  integer in upper-case hexadecimal; precision = minimum digits    s  text; precision = maximum length
//   f  fixed, precision decimals (2 by default)                         n  the same with thousands separators
//   e  scientific, precision digits (15)                                g  general, precision digits (15)
//   (e and g write at least three exponent digits: "1.5E+003", "1E020")
//   "%%" is a percent sign. Width pads with blanks on the left, or on the right after "-".
// An argument of the wrong kind (a number for %s, an integer for %f) or a malformed specifier raises
// EConvertError "Format '...' invalid or incompatible with argument"; a missing argument raises
// "No argument for format '...'" (both quote the format text, at most 31 characters).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

// One argument: an integer, a floating-point number or text (a char is one-character text).
class FormatArg {
public:
    enum class Kind { Integer, Float, Text };

    FormatArg(int value) : kind_(Kind::Integer), integer_(value) {}
    FormatArg(unsigned value) : kind_(Kind::Integer), integer_(value) {}
    FormatArg(long value) : kind_(Kind::Integer), integer_(value), wide_(true) {}
    FormatArg(unsigned long value) : kind_(Kind::Integer), integer_(static_cast<int64_t>(value)), wide_(true) {}
    FormatArg(long long value) : kind_(Kind::Integer), integer_(value), wide_(true) {}
    FormatArg(unsigned long long value) : kind_(Kind::Integer), integer_(static_cast<int64_t>(value)), wide_(true) {}
    FormatArg(double value) : kind_(Kind::Float), float_(value) {}
    FormatArg(char value) : kind_(Kind::Text), text_(1, value) {}
    FormatArg(const char* value) : kind_(Kind::Text), text_(value ? value : "") {}
    FormatArg(std::string value) : kind_(Kind::Text), text_(std::move(value)) {}
    FormatArg(std::string_view value) : kind_(Kind::Text), text_(value) {}

    Kind GetKind() const { return kind_; }
    int64_t Integer() const { return integer_; }
    // 64-bit integers print in hexadecimal with 64 bits, the others with 32.
    bool Wide() const { return wide_; }
    double Float() const { return float_; }
    const std::string& Text() const { return text_; }

private:
    Kind kind_;
    int64_t integer_ = 0;
    bool wide_ = false;
    double float_ = 0;
    std::string text_;
};

// rtl::Format("%s has %d hours", {name, hours}).
std::string Format(std::string_view format, std::initializer_list<FormatArg> args);
std::string Format(std::string_view format, const std::vector<FormatArg>& args);

}  // namespace rtl
