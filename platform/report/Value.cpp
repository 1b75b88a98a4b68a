#include "platform/report/Value.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/StringUtils.h"

namespace report {
namespace {

bool ReadNumber(const std::string& text, double& number) {
    std::string trimmed = rtl::Trim(text);
    if (trimmed.empty()) return false;
    char* end = nullptr;
    number = std::strtod(trimmed.c_str(), &end);
    return end && *end == '\0';
}

bool Numeric(Value::Kind kind) { return kind != Value::Kind::Text && kind != Value::Kind::Null; }

int CompareTexts(const std::string& a, const std::string& b) {
    const int c = TrimmedView(a).compare(TrimmedView(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

std::string_view TrimmedView(const std::string& text, bool left, bool right) {
    size_t begin = 0, end = text.size();
    if (left)
        while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
    if (right)
        while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    return std::string_view(text).substr(begin, end - begin);
}

double Value::AsNumber() const {
    if (kind_ == Kind::Text) {
        double number = 0;
        return ReadNumber(text_, number) ? number : 0;
    }
    return number_;
}

bool Value::AsBool() const {
    switch (kind_) {
        case Kind::Null:
            return false;
        case Kind::Text:
            return !text_.empty();
        default:
            return number_ != 0;
    }
}

std::string Value::AsText() const {
    switch (kind_) {
        case Kind::Null:
            return {};
        case Kind::Text:
            return text_;
        case Kind::Bool:
            return number_ != 0 ? "True" : "False";
        case Kind::Date:
            return number_ == 0 ? std::string() : rtl::DateToStr(number_);
        case Kind::Time:
            return rtl::TimeToStr(number_);
        case Kind::Number:
            if (std::fabs(number_) < 1e15 && number_ == std::trunc(number_))
                return rtl::IntToStr(static_cast<int64_t>(number_));
            return rtl::FloatToStr(number_);
    }
    return {};
}

std::string FormatNumber(const std::string& mask, double number) {
    return rtl::FormatFloat(mask, number, rtl::TFloatDigits::AsWritten);
}

std::string Value::Format(const std::string& mask) && {
    if (kind_ == Kind::Text) return std::move(text_);
    return static_cast<const Value&>(*this).Format(mask);
}

std::string Value::Format(const std::string& mask) const& {
    if (mask.empty()) return AsText();
    switch (kind_) {
        case Kind::Number:
            return FormatNumber(mask, number_);
        case Kind::Date:
            if (number_ == 0) return {};
            return rtl::FormatDateTime(mask, number_);
        case Kind::Time:
            return rtl::FormatDateTime(mask, number_);
        default:
            return AsText();
    }
}

int Compare(const Value& a, const Value& b) {
    if (a.IsNull() || b.IsNull()) return (a.IsNull() ? 0 : 1) - (b.IsNull() ? 0 : 1);
    if (Numeric(a.kind()) && Numeric(b.kind())) {
        double x = a.AsNumber(), y = b.AsNumber();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.kind() == Value::Kind::Text && b.kind() == Value::Kind::Text) return CompareTexts(a.TextRef(), b.TextRef());
    // A number against a text: by number when the text reads as one.
    double x = 0, y = 0;
    const Value& text = a.kind() == Value::Kind::Text ? a : b;
    if (ReadNumber(text.AsText(), a.kind() == Value::Kind::Text ? x : y)) {
        if (a.kind() != Value::Kind::Text) x = a.AsNumber();
        if (b.kind() != Value::Kind::Text) y = b.AsNumber();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return CompareTexts(a.AsText(), b.AsText());
}

OrderKey::OrderKey(const Value& value) : value_(&value) {
    if (value.IsNull()) {
        class_ = Class::Null;
    } else if (value.kind() == Value::Kind::Text) {
        class_ = Class::Text;
        text_ = TrimmedView(value.TextRef());
        for (size_t i = 0; i < sizeof prefix_; ++i)
            prefix_ = prefix_ << 8 | (i < text_.size() ? static_cast<unsigned char>(text_[i]) : 0);
    } else {
        class_ = Class::Numeric;
        number_ = value.AsNumber();
    }
}

int Compare(const OrderKey& a, const OrderKey& b) {
    if (a.class_ != b.class_) return Compare(*a.value_, *b.value_);
    switch (a.class_) {
        case OrderKey::Class::Null:
            return 0;
        case OrderKey::Class::Numeric:
            return a.number_ < b.number_ ? -1 : (a.number_ > b.number_ ? 1 : 0);
        case OrderKey::Class::Text: {
            if (a.prefix_ != b.prefix_) return a.prefix_ < b.prefix_ ? -1 : 1;
            // Equal prefixes: texts of at most eight bytes are equal up to the shorter one's end.
            constexpr size_t kPrefix = sizeof a.prefix_;
            if (a.text_.size() <= kPrefix && b.text_.size() <= kPrefix)
                return a.text_.size() < b.text_.size() ? -1 : (a.text_.size() > b.text_.size() ? 1 : 0);
            const int c = a.text_.compare(b.text_);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
    }
    return 0;
}

}  // namespace report
