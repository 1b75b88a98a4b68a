// A value handed to key searches, ranges and Locate: nothing, text, a whole number, a number
// (dates as date-time serials) or a Boolean. Each field converts it by its own type.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace db {

class Variant {
public:
    Variant() = default;
    Variant(const char* text) : value_(std::string(text)) {}
    Variant(std::string text) : value_(std::move(text)) {}
    Variant(int number) : value_(static_cast<int64_t>(number)) {}
    Variant(long number) : value_(static_cast<int64_t>(number)) {}
    Variant(long long number) : value_(static_cast<int64_t>(number)) {}
    Variant(double number) : value_(number) {}
    Variant(bool flag) : value_(flag) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    const std::variant<std::monostate, std::string, int64_t, double, bool>& Value() const { return value_; }

private:
    std::variant<std::monostate, std::string, int64_t, double, bool> value_;
};

}  // namespace db
