/*
 * Formats a double through a picture mask of up to three sections. FormatFloat splits the mask on
 * unquoted semicolons and picks a section by the value's sign. Scan turns that section into tokens
 * and placeholder counts, Decimal rounds the magnitude to a TFloatRec from those counts, and
 * Render lays the digits into the tokens. A value that rounds to no digits is redone with the zero
 * section, or the first one. NaN, infinities, an empty mask and very large fixed values go to
 * FloatToStrF instead.
 */
#include "platform/rtl/FormatFloat.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/rtl/FloatDecimal.h"
#include "platform/rtl/FormatSettings.h"

namespace rtl {

namespace {

// One section of a mask, split into what the renderer needs.
struct Token {
    // Ignored marks the point and commas, whose effect Section carries instead of printing them
    // where they stand.
    enum class Type { Literal, Zero, Hash, Exponent, Ignored } type;
    std::string text;  // Literal: the text; Exponent: "E+" / "e-" as written
    // Exponent only: the zeros after the sign, at most 4, used as the minimum exponent width.
    int exponentDigits = 0;
};

struct Section {
    std::vector<Token> tokens;
    int integerPlaces = 0;   // placeholders before the point
    int fractionPlaces = 0;  // placeholders after it
    int forcedInteger = 0;   // integer digits always shown (from the first 0 to the point)
    int forcedFraction = 0;  // fraction digits always shown (up to the last 0)
    bool thousands = false;
    bool scientific = false;
};

// Quotes stay in the section text for Scan; a ';' inside quotes is kept, and an unterminated quote
// swallows every later ';'. "0;;" yields three sections, the last two empty.
std::vector<std::string> SplitSections(const std::string& format) {
    std::vector<std::string> sections(1);
    char quote = 0;
    for (char c : format) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

Section Scan(const std::string& text) {
    Section section;
    bool pointSeen = false;
    int placeholders = 0;
    int firstZero = -1;
    int lastZero = -1;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Placeholders are numbered left to right across both halves; firstZero and lastZero hold
        // those numbers, not text positions.
        if (c == '0' || c == '#') {
            if (c == '0') {
                if (firstZero < 0) firstZero = placeholders;
                lastZero = placeholders;
            }
            ++placeholders;
            (pointSeen ? section.fractionPlaces : section.integerPlaces)++;
            section.tokens.push_back({c == '0' ? Token::Type::Zero : Token::Type::Hash, {}});
            ++i;
        } else if (c == '.') {
            // The point itself prints with the first fraction digit; later points are ignored.
            pointSeen = true;
            section.tokens.push_back({Token::Type::Ignored, {}});
            ++i;
        } else if (c == ',') {
            // A comma anywhere turns grouping on; its position plays no part.
            section.thousands = true;
            section.tokens.push_back({Token::Type::Ignored, {}});
            ++i;
        } else if ((c == 'E' || c == 'e') && i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-')) {
            Token token{Token::Type::Exponent, text.substr(i, 2)};
            i += 2;
            // The zeros after the sign are consumed here, so they do not become digit
            // placeholders.
            while (i < text.size() && text[i] == '0') {
                ++token.exponentDigits;
                ++i;
            }
            if (token.exponentDigits > 4) token.exponentDigits = 4;
            section.scientific = true;
            section.tokens.push_back(token);
        } else if (c == '"' || c == '\'') {
            const size_t end = text.find(c, i + 1);
            const size_t stop = end == std::string::npos ? text.size() : end;
            section.tokens.push_back({Token::Type::Literal, text.substr(i + 1, stop - i - 1)});
            i = end == std::string::npos ? text.size() : end + 1;
        } else {
            section.tokens.push_back({Token::Type::Literal, std::string(1, c)});
            ++i;
        }
    }
    // For "#0.0#": integerPlaces 2 and firstZero 1 give forcedInteger 1, and lastZero 2 gives
    // forcedFraction 1.
    if (firstZero >= 0 && firstZero < section.integerPlaces) section.forcedInteger = section.integerPlaces - firstZero;
    if (lastZero >= section.integerPlaces) section.forcedFraction = lastZero + 1 - section.integerPlaces;
    return section;
}

TFloatRec Decimal(const Section& section, double value, TFloatDigits from) {
    if (section.scientific) {
        // A scientific section rounds to as many significant digits as it has placeholders, at
        // least 1; a fixed one rounds at its fraction places with 15 significant digits.
        const int precision = section.integerPlaces + section.fractionPlaces;
        return FloatToDecimal(value, precision < 1 ? 1 : precision, 9999, from);
    }
    return FloatToDecimal(value, 15, section.fractionPlaces, from);
}

std::string Render(const Section& section, const TFloatRec& rec, bool minus) {
    const TFormatSettings& settings = FormatSettings();
    std::string integer;
    std::string fraction;
    int exponent = 0;
    if (section.scientific) {
        // The integer placeholders take the leading significant digits; the exponent makes up the rest.
        integer = rec.Digits.substr(0, section.integerPlaces);
        integer.append(section.integerPlaces - integer.size(), '0');
        if (static_cast<int>(rec.Digits.size()) > section.integerPlaces)
            fraction = rec.Digits.substr(section.integerPlaces);
        // For "0.00E+00" with Digits "123" and Exponent 5: integer "1", fraction "23", exponent 4,
        // printed "1.23E+04".
        exponent = rec.Digits.empty() ? 0 : rec.Exponent - section.integerPlaces;
        size_t leadingZeros = 0;
        // Leading zeros are dropped down to forcedInteger, so an integer of "0" under "#.0E+0"
        // disappears.
        while (leadingZeros < integer.size() && integer[leadingZeros] == '0' &&
               static_cast<int>(integer.size() - leadingZeros) > section.forcedInteger) {
            ++leadingZeros;
        }
        integer.erase(0, leadingZeros);
    } else if (!rec.Digits.empty()) {
        // Exponent is the count of digits before the point and may exceed Digits: Digits "12" with
        // Exponent 4 gives "1200".
        if (rec.Exponent > 0) {
            integer = rec.Digits.substr(0, rec.Exponent);
            integer.append(rec.Exponent - integer.size(), '0');
            if (static_cast<int>(rec.Digits.size()) > rec.Exponent) fraction = rec.Digits.substr(rec.Exponent);
        } else {
            // Below 1 the Exponent is 0 or less: Digits "5" with Exponent -1 gives the fraction
            // "05".
            fraction = std::string(-rec.Exponent, '0') + rec.Digits;
        }
    }
    // Pads to the mask's forced zeros; this is also what gives a zero, whose Digits are empty, its
    // 0 placeholders.
    if (static_cast<int>(integer.size()) < section.forcedInteger) {
        integer.insert(0, section.forcedInteger - integer.size(), '0');
    }
    if (static_cast<int>(fraction.size()) < section.forcedFraction) {
        fraction.append(section.forcedFraction - fraction.size(), '0');
    }

    const int integerCount = static_cast<int>(integer.size());
    const int fractionCount = static_cast<int>(fraction.size());
    const bool group = section.thousands && !section.scientific && settings.ThousandSeparator != '\0';
    std::string out = minus ? "-" : "";
    // place counts integer digits from the right, 0 for units; a separator follows each positive
    // multiple of 3, so "1234567" prints "1,234,567".
    auto putInteger = [&](int place) {
        out += integer[integerCount - 1 - place];
        if (group && place > 0 && place % 3 == 0) out += settings.ThousandSeparator;
    };
    int placeholder = 0;
    // Digits come out only at placeholders, so a mask without any prints only its literals and the
    // sign.
    for (const Token& token : section.tokens) {
        switch (token.type) {
            case Token::Type::Literal:
                out += token.text;
                break;
            case Token::Type::Ignored:
                break;
            case Token::Type::Exponent: {
                out += token.text[0];
                if (exponent < 0) {
                    out += '-';
                } else if (token.text[1] == '+') {
                    out += '+';
                }
                std::string digits = std::to_string(std::abs(exponent));
                if (static_cast<int>(digits.size()) < token.exponentDigits) {
                    digits.insert(0, token.exponentDigits - digits.size(), '0');
                }
                out += digits;
                break;
            }
            case Token::Type::Zero:
            case Token::Type::Hash: {
                // With integerPlaces 3, placeholders 0, 1, 2 map to places 2, 1, 0; fraction
                // placeholders get -1.
                const bool isInteger = placeholder < section.integerPlaces;
                const int place = isInteger ? section.integerPlaces - 1 - placeholder : -1;
                if (placeholder == 0) {
                    // Digits the mask has no places for come out at its first placeholder.
                    for (int q = integerCount - 1; q > place; --q) putInteger(q);
                }
                if (isInteger) {
                    // A placeholder beyond the digits prints nothing here; forced zeros were
                    // already padded in.
                    if (place < integerCount) putInteger(place);
                } else {
                    const int j = placeholder - section.integerPlaces;
                    if (j < fractionCount) {
                        // The separator is written only with the first fraction digit, so an empty
                        // fraction leaves no point.
                        if (j == 0) out += settings.DecimalSeparator;
                        out += fraction[j];
                    }
                }
                ++placeholder;
                break;
            }
        }
    }
    return out;
}

}  // namespace

std::string FormatFloat(const std::string& format, double value, TFloatDigits from) {
    if (format.empty() || std::isnan(value) || std::isinf(value))
        return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0);
    const std::vector<std::string> sections = SplitSections(format);
    auto present = [&](size_t index) { return index < sections.size() && !sections[index].empty(); };
    size_t index = 0;
    // The negative section serves only values below zero and the zero section only exact zero,
    // when they are present.
    if (value < 0 && present(1)) {
        index = 1;
    } else if (value == 0 && present(2)) {
        index = 2;
    }
    Section section = Scan(sections[index]);
    TFloatRec rec = Decimal(section, std::fabs(value), from);
    if (rec.Digits.empty() && index != 2) {
        // Zero at the section's decimals: the zero section, or the first one without a sign.
        const size_t zeroIndex = present(2) ? 2 : 0;
        // With "0.0;(0.0);zero", -0.01 rounds to no digits at one decimal and prints "zero"; with
        // "0.0" alone the section stays, no '-' is added and the result is "0.0".
        if (zeroIndex != index) {
            index = zeroIndex;
            section = Scan(sections[index]);
            // Re-rounds, since the new section may have other places.
            rec = Decimal(section, 0, from);
        }
    }
    // A fixed section hands values with more than 18 integer digits, such as 1e20, to the general
    // format.
    if (!section.scientific && rec.Exponent > 18) return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0);
    // Only the first section gets an automatic '-', and only while digits remain; a negative
    // section writes its own sign.
    return Render(section, rec, value < 0 && index == 0 && !rec.Digits.empty());
}

}  // namespace rtl
