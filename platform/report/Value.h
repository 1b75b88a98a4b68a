// The values that report expressions compute with: nothing, a number, a text, a truth value, a date
// or a time of day (date-time serials of the run-time layer). Fields of the tables convert into
// them; items print them with a format or in their default text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace report {

class Value {
public:
    enum class Kind { Null, Number, Text, Bool, Date, Time };

    Value() = default;
    static Value Number(double number) { return Value(Kind::Number, number, {}); }
    static Value Text(std::string text) { return Value(Kind::Text, 0, std::move(text)); }
    static Value Bool(bool flag) { return Value(Kind::Bool, flag ? 1 : 0, {}); }
    static Value Date(double serial) { return Value(Kind::Date, serial, {}); }
    static Value Time(double serial) { return Value(Kind::Time, serial, {}); }

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    // Numbers, truth values (1/0), dates and times as their serial; text as its number when it reads
    // as one, else 0; nothing as 0.
    double AsNumber() const;
    // Truth: a Bool, a non-zero number or date, a non-empty text.
    bool AsBool() const;
    // The default text: whole numbers without decimals, others as FloatToStr; dates in the short date
    // format, times in the long time format; "True"/"False"; nothing as "".
    std::string AsText() const;
    // The text of a Text value without a copy ("" for other kinds).
    const std::string& TextRef() const { return text_; }
    // Through a number mask (numbers) or a date format (dates and times); other kinds as AsText.
    std::string Format(const std::string& mask) const&;
    // The same from a value about to go: a text is handed over rather than copied.
    std::string Format(const std::string& mask) &&;

private:
    Value(Kind kind, double number, std::string text) : kind_(kind), number_(number), text_(std::move(text)) {}

    Kind kind_ = Kind::Null;
    double number_ = 0;
    std::string text_;
};

// The text without its blanks (bytes up to the space, as rtl::Trim) at the start and/or the end, without
// a copy.
std::string_view TrimmedView(const std::string& text, bool left = true, bool right = true);

// A number through a mask of the run-time layer, rounded half away from zero from the number as
// written (1234.725 at two decimals is 1234.73), as a reader of the amounts rounds them.
std::string FormatNumber(const std::string& mask, double number);

// Order of two values for sorting and comparisons: nothing first; numbers, dates, times and truth
// values by their number; texts by their bytes after trimming; a number against a text by the text's
// number when it reads as one, else by their texts. Returns <0, 0 or >0.
int Compare(const Value& a, const Value& b);

// A value prepared for the many comparisons of a sort: texts keep their trimmed bytes and numbers
// their number, so that comparing two of a kind neither trims nor converts again. Compares as
// Compare does its values; the value must outlive the key.
class OrderKey {
public:
    explicit OrderKey(const Value& value);
    friend int Compare(const OrderKey& a, const OrderKey& b);

private:
    enum class Class : unsigned char { Null, Numeric, Text };
    const Value* value_;
    Class class_;
    double number_ = 0;
    std::string_view text_;
    // The text's first eight bytes, the first the highest, zeros after its end: keys whose prefixes
    // differ compare without reading their texts, which lie scattered in the rows' records.
    uint64_t prefix_ = 0;
};

}  // namespace report
