/*
 * Produces the rounded decimal digits of a double as a TFloatRec and formats them as text.
 * FloatToDecimal takes 18 starting digits, from printf's exact expansion or from ShortestDecimal's
 * to_chars output. It rounds them half up at the limit set by precision and decimals, then strips
 * trailing zeros. FloatToStrF and General place those digits around the settings' decimal
 * separator, padding with zeros, grouping thousands or adding an exponent.
 */
#include "platform/rtl/FloatDecimal.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/rtl/FormatSettings.h"

namespace rtl {

namespace {

constexpr int kMaxDigits = 18;

std::string PadNumber(int value, int minDigits) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < minDigits) text.insert(0, minDigits - text.size(), '0');
    return text;
}

std::string GroupThousands(const std::string& digits) {
    const char separator = FormatSettings().ThousandSeparator;
    if (separator == '\0') return digits;
    std::string result;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        result += digits[i];
        const int placesLeft = n - 1 - i;
        // "1234567" becomes "1,234,567" with a comma separator; a zero separator turns grouping
        // off.
        if (placesLeft > 0 && placesLeft % 3 == 0) result += separator;
    }
    return result;
}

// Integer and fraction digits of a rounded value: "" integer part for values below 1.
std::string IntegerDigits(const TFloatRec& rec) {
    if (rec.Exponent <= 0) return {};
    std::string digits = rec.Digits.substr(0, rec.Exponent);
    // Digits "1" with Exponent 3 gives "100".
    digits.append(rec.Exponent - digits.size(), '0');
    return digits;
}

std::string FractionDigits(const TFloatRec& rec) {
    if (rec.Digits.empty()) return {};
    // 0.001 is Digits "1" with Exponent -2, giving "001".
    if (rec.Exponent < 0) return std::string(-rec.Exponent, '0') + rec.Digits;
    return static_cast<int>(rec.Digits.size()) > rec.Exponent ? rec.Digits.substr(rec.Exponent) : std::string();
}

std::string Special(const TFloatRec& rec) {
    if (rec.Nan) return "NAN";
    return rec.Negative ? "-INF" : "INF";
}

std::string General(double value, int precision, int digits) {
    const TFloatRec rec = FloatToDecimal(value, precision, 9999);
    if (rec.Nan || rec.Infinite) return Special(rec);
    if (rec.Digits.empty()) return "0";
    std::string text = rec.Negative ? "-" : "";
    // With precision 15, 1e15 has Exponent 16 and prints "1E15". 1e-5 has Exponent -4 and prints
    // "1E-5", while 0.0001 (Exponent -3) stays "0.0001".
    if (rec.Exponent > precision || rec.Exponent < -3) {
        text += rec.Digits[0];
        if (rec.Digits.size() > 1) text += FormatSettings().DecimalSeparator + rec.Digits.substr(1);
        const int exponent = rec.Exponent - 1;
        text += 'E';
        if (exponent < 0) text += '-';
        text += PadNumber(std::abs(exponent), digits);
        return text;
    }
    const std::string integer = IntegerDigits(rec);
    text += integer.empty() ? "0" : integer;
    const std::string fraction = FractionDigits(rec);
    if (!fraction.empty()) text += FormatSettings().DecimalSeparator + fraction;
    return text;
}

}  // namespace

TFloatRec ShortestDecimal(double value) {
    TFloatRec rec;
    if (value == 0) return rec;
    char buffer[64];  // "d.ddde+xx"
    *std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value), std::chars_format::scientific).ptr = '\0';
    const char* e = std::strchr(buffer, 'e');
    rec.Digits = buffer[0];
    if (buffer[1] == '.') rec.Digits.append(buffer + 2, e - (buffer + 2));
    while (rec.Digits.back() == '0') rec.Digits.pop_back();
    rec.Exponent = std::atoi(e + 1) + 1;
    rec.Negative = value < 0;
    return rec;
}

TFloatRec FloatToDecimal(double value, int precision, int decimals, TFloatDigits from) {
    TFloatRec rec;
    if (std::isnan(value)) {
        rec.Nan = true;
        return rec;
    }
    if (std::isinf(value)) {
        rec.Infinite = true;
        rec.Negative = value < 0;
        return rec;
    }
    if (value == 0) return rec;

    // 18 significant digits of the exact binary value, or the digits as written followed by zeros.
    std::string digits18;
    int exponent = 0;
    if (from == TFloatDigits::Binary) {
        char buffer[64];  // "d.ddddddddddddddddde+xx"
        std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(value));
        digits18 += buffer[0];
        digits18.append(buffer + 2, kMaxDigits - 1);
        // "%.17e" writes one digit, a point and 17 digits, so the exponent text starts at index
        // 20.
        exponent = std::atoi(buffer + kMaxDigits + 2) + 1;
    } else {
        const TFloatRec written = ShortestDecimal(value);
        digits18 = written.Digits;
        digits18.resize(kMaxDigits, '0');
        exponent = written.Exponent;
    }

    int keep = precision < kMaxDigits ? precision : kMaxDigits;
    // 0.125 with 2 decimals has Exponent 0, so keep is 2 and the third digit 5 rounds "12" up to
    // "13". 1.005 is stored as 1.00499..., its fourth digit is 4, and it stays "1.00".
    if (decimals < 9999 && exponent + decimals < keep) keep = exponent + decimals;
    // A negative keep means the value is under a tenth of the last decimal's unit, as with 0.004
    // to 1 decimal, so it rounds to zero.
    if (keep < 0) return rec;

    std::string digits = digits18.substr(0, keep);
    if (keep < kMaxDigits && digits18[keep] >= '5') {
        int i = keep - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            // A carry through all nines turns "999" into "1000", cut back to keep digits with the
            // exponent one higher. With keep 0 (0.06 to 1 decimal) the digits stay empty, so they
            // are set to "1", giving 0.1.
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            if (keep == 0) digits = "1";
            ++exponent;
        }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) return rec;
    rec.Digits = digits;
    rec.Exponent = exponent;
    rec.Negative = value < 0;
    return rec;
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
    // Precision is clamped to 1..18 and digits to at least 0; the exponent digits are further
    // capped at 4 below.
    if (precision > kMaxDigits) precision = kMaxDigits;
    if (precision < 1) precision = 1;
    if (digits < 0) digits = 0;
    const char decimalSeparator = FormatSettings().DecimalSeparator;
    switch (format) {
        case TFloatFormat::ffGeneral:
            return General(value, precision, digits > 4 ? 4 : digits);
        case TFloatFormat::ffExponent: {
            const TFloatRec rec = FloatToDecimal(value, precision, 9999);
            if (rec.Nan || rec.Infinite) return Special(rec);
            std::string mantissa = rec.Digits;
            mantissa.append(precision - mantissa.size(), '0');
            // Zero has no digits, so its mantissa is all zeros and its exponent 0.
            const int exponent = rec.Digits.empty() ? 0 : rec.Exponent - 1;
            std::string text = rec.Negative ? "-" : "";
            text += mantissa[0];
            if (precision > 1) text += decimalSeparator + mantissa.substr(1);
            text += exponent < 0 ? "E-" : "E+";
            text += PadNumber(std::abs(exponent), digits > 4 ? 4 : digits);
            return text;
        }
        case TFloatFormat::ffFixed:
        case TFloatFormat::ffNumber: {
            if (digits > kMaxDigits) digits = kMaxDigits;
            const TFloatRec rec = FloatToDecimal(value, precision, digits);
            if (rec.Nan || rec.Infinite) return Special(rec);
            // A value with more integer digits than precision cannot be shown fixed, so General
            // writes it with no minimum of exponent digits.
            if (rec.Exponent > precision) return General(value, precision, 0);
            std::string integer = IntegerDigits(rec);
            if (integer.empty()) integer = "0";
            if (format == TFloatFormat::ffNumber) integer = GroupThousands(integer);
            std::string text = rec.Negative ? "-" : "";
            text += integer;
            if (digits > 0) {
                std::string fraction = FractionDigits(rec);
                // The fraction is padded, so 2.5 with 2 decimals shows "2.50".
                fraction.append(digits - fraction.size(), '0');
                text += decimalSeparator + fraction;
            }
            return text;
        }
    }
    return {};
}

}  // namespace rtl
