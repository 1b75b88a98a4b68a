/*
 * Expands a printf-like format string against a list of tagged arguments. Format wraps the
 * arguments in a Formatter. Its Run copies literal text and hands each specifier to Specifier,
 * which reads index, alignment, width and precision, takes one argument through NextArg and pads
 * what Convert returns. One cursor, next_, is shared by the '*' reads in Number, the explicit
 * indexes and the conversions, so arguments are consumed left to right unless an index moves it.
 * Every failure leaves through FormatError as an EConvertError.
 */
#include "platform/rtl/Format.h"

#include <cstdio>

#include "platform/rtl/Exception.h"
#include "platform/rtl/FloatDecimal.h"

namespace rtl {

namespace {

[[noreturn]] void FormatError(bool missing, std::string_view format) {
    // The message quotes the format text, cut at 31 characters.
    const std::string quoted(format.substr(0, 31));
    if (missing) throw EConvertError("No argument for format '" + quoted + "'");
    throw EConvertError("Format '" + quoted + "' invalid or incompatible with argument");
}

class Formatter {
public:
    Formatter(std::string_view format, const FormatArg* args, size_t count)
        : format_(format), args_(args), count_(count) {}

    std::string Run() {
        std::string result;
        size_t i = 0;
        while (i < format_.size()) {
            const char c = format_[i++];
            if (c != '%') {
                result += c;
                continue;
            }
            // A lone '%' at the very end of the format counts as a malformed specifier.
            if (i >= format_.size()) Invalid();
            if (format_[i] == '%') {
                result += '%';
                ++i;
                continue;
            }
            result += Specifier(i);
        }
        return result;
    }

private:
    [[noreturn]] void Invalid() const { FormatError(false, format_); }

    // Takes the argument at the shared cursor and advances it; running past the end raises the
    // missing-argument message, not the invalid one.
    const FormatArg& NextArg() {
        if (next_ >= count_) FormatError(true, format_);
        return args_[next_++];
    }

    // Digits or "*" at i; -1 when neither is there.
    int Number(size_t& i) {
        // A '*' consumes the next argument as the number; it must be an integer and is narrowed to
        // int.
        if (i < format_.size() && format_[i] == '*') {
            ++i;
            const FormatArg& arg = NextArg();
            if (arg.GetKind() != FormatArg::Kind::Integer) Invalid();
            return static_cast<int>(arg.Integer());
        }
        if (i >= format_.size() || format_[i] < '0' || format_[i] > '9') return -1;
        int value = 0;
        while (i < format_.size() && format_[i] >= '0' && format_[i] <= '9') {
            value = value * 10 + (format_[i++] - '0');
            // Stops the running value once it passes 100000, so a digit run such as "%123456d" is
            // rejected instead of overflowing int.
            if (value > 100000) Invalid();
        }
        return value;
    }

    std::string Specifier(size_t& i) {
        int width = Number(i);
        if (i < format_.size() && format_[i] == ':') {
            // What came first was the argument index.
            ++i;
            if (width < 0) Invalid();
            // An index moves the shared cursor, so later specifiers continue from it: in "%1:s %s"
            // the first takes argument 1 and the second takes argument 2.
            next_ = static_cast<size_t>(width);
            width = -1;
        }
        bool left = false;
        // The '-' flag is looked for only when no width was read yet, so "%-5d" is left-aligned
        // while in "%5-d" the '-' is read as the type and rejected.
        if (width < 0) {
            if (i < format_.size() && format_[i] == '-') {
                left = true;
                ++i;
            }
            width = Number(i);
        }
        int precision = -1;
        if (i < format_.size() && format_[i] == '.') {
            ++i;
            precision = Number(i);
            // A bare '.' means precision 0, so "%.s" of non-empty text prints nothing.
            if (precision < 0) precision = 0;
        }
        if (i >= format_.size()) Invalid();
        // Folds an upper-case type letter to lower case by its ASCII offset, so "%D" behaves as
        // "%d".
        const char type = static_cast<char>(format_[i] >= 'A' && format_[i] <= 'Z' ? format_[i] + 32 : format_[i]);
        ++i;
        std::string text = Convert(type, precision, NextArg());
        // Width only pads; text longer than the width is never cut.
        if (width > static_cast<int>(text.size())) {
            if (left) {
                text.append(width - text.size(), ' ');
            } else {
                text.insert(0, width - text.size(), ' ');
            }
        }
        return text;
    }

    std::string Convert(char type, int precision, const FormatArg& arg) {
        switch (type) {
            case 'd':
            case 'u':
            case 'x': {
                if (arg.GetKind() != FormatArg::Kind::Integer) Invalid();
                std::string digits;
                bool negative = false;
                if (type == 'x') {
                    char buffer[32];
                    // Non-wide integers keep only their low 32 bits, so -1 passed as int prints
                    // FFFFFFFF, while a negative 64-bit value prints 16 hex digits.
                    const uint64_t bits =
                        arg.Wide() ? static_cast<uint64_t>(arg.Integer()) : static_cast<uint32_t>(arg.Integer());
                    std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(bits));
                    digits = buffer;
                } else if (type == 'u' && !arg.Wide()) {
                    // A non-wide value is read as 32-bit unsigned, so -1 passed as int gives
                    // 4294967295.
                    digits = std::to_string(static_cast<uint32_t>(arg.Integer()));
                } else if (type == 'u') {
                    digits = std::to_string(static_cast<uint64_t>(arg.Integer()));
                } else {
                    const int64_t value = arg.Integer();
                    negative = value < 0;
                    digits = std::to_string(value);
                    // The sign is stripped so that precision zero-pads only the digits, then put
                    // back: "%.5d" of -42 gives "-00042".
                    if (negative) digits.erase(0, 1);
                }
                if (precision > static_cast<int>(digits.size())) digits.insert(0, precision - digits.size(), '0');
                return negative ? "-" + digits : digits;
            }
            case 's': {
                if (arg.GetKind() != FormatArg::Kind::Text) Invalid();
                if (precision >= 0 && precision < static_cast<int>(arg.Text().size())) {
                    return arg.Text().substr(0, precision);
                }
                return arg.Text();
            }
            case 'f':
            case 'n':
            case 'e':
            case 'g': {
                if (arg.GetKind() != FormatArg::Kind::Float) Invalid();
                if (type == 'f' || type == 'n') {
                    const auto kind = type == 'f' ? TFloatFormat::ffFixed : TFloatFormat::ffNumber;
                    // For f and n the precision is the number of decimals, 2 when none is given.
                    return FloatToStrF(arg.Float(), kind, 18, precision < 0 ? 2 : precision);
                }
                const auto kind = type == 'e' ? TFloatFormat::ffExponent : TFloatFormat::ffGeneral;
                // For e and g the precision is the number of significant digits, 15 when none is
                // given.
                return FloatToStrF(arg.Float(), kind, precision < 0 ? 15 : precision, 3);
            }
            default:
                Invalid();
        }
    }

    std::string_view format_;
    const FormatArg* args_;
    size_t count_;
    // Index of the next argument to consume; '*' reads, conversions and explicit indexes all move
    // it.
    size_t next_ = 0;
};

}  // namespace

std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
    return Formatter(format, args.begin(), args.size()).Run();
}

std::string Format(std::string_view format, const std::vector<FormatArg>& args) {
    return Formatter(format, args.data(), args.size()).Run();
}

}  // namespace rtl
