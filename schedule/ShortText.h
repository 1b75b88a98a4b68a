// A length-counted text of a fixed capacity, as the day model's records hold them: a longer text is cut
// to the capacity when it is put in, so a record never carries more than its table field can store.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace schedule {

template <std::size_t Capacity>
class ShortText {
public:
    ShortText() = default;
    ShortText(std::string_view text) : text_(text.substr(0, Capacity)) {}
    ShortText(const std::string& text) : ShortText(std::string_view(text)) {}
    ShortText(const char* text) : ShortText(std::string_view(text)) {}

    static constexpr std::size_t kCapacity = Capacity;

    const std::string& Str() const { return text_; }
    operator const std::string&() const { return text_; }
    bool Empty() const { return text_.empty(); }

    friend bool operator==(const ShortText& a, const ShortText& b) = default;

private:
    std::string text_;
};

}  // namespace schedule
