/*
 * Converts between decimal badge text and the packed binary-coded-decimal forms of ReaderId.h.
 * AllDigits screens the text, and PackBcd lays it out right-aligned, both for the 5-byte ID and
 * for the 4-byte value. IdToBadge and IdHex read an ID back.
 */
#include "platform/handreader/ReaderId.h"

#include <cstdio>

namespace handreader {
namespace {

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The digits right-aligned in `size` bytes, two digits a byte, the first byte most significant.
template <size_t N>
std::array<uint8_t, N> PackBcd(std::string_view digits) {
    std::array<uint8_t, N> bytes{};
    // Takes at most 2N digits, which both callers check first. Each digit goes one nibble further
    // left, an even nibble being a byte's high half. For N = 5 and "1234", '4' goes to nibble 9
    // (the low half of byte 4) and '3' to nibble 8 (its high half), giving 00 00 00 12 34.
    size_t nibble = 2 * N;  // counts down from the last nibble
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        --nibble;
        const uint8_t d = static_cast<uint8_t>(*it - '0');
        bytes[nibble / 2] |= (nibble % 2 == 0) ? static_cast<uint8_t>(d << 4) : d;
    }
    return bytes;
}

}  // namespace

std::optional<ReaderId> BadgeToId(std::string_view digits) {
    if (!AllDigits(digits) || digits.size() > 10) return std::nullopt;
    return PackBcd<5>(digits);
}

std::optional<std::string> IdToBadge(const uint8_t* id) {
    std::string text;
    for (size_t i = 0; i < 5; ++i) {
        for (const int d : {id[i] >> 4, id[i] & 0x0F}) {
            if (d > 9) return std::nullopt;
            // Leading zero nibbles are skipped; a zero after the first non-zero digit is kept.
            if (d != 0 || !text.empty()) text += static_cast<char>('0' + d);
        }
    }
    if (text.empty()) return std::nullopt;
    return text;
}

std::string IdHex(const uint8_t* id) {
    char text[11];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x%02x", id[0], id[1], id[2], id[3], id[4]);
    return text;
}

std::optional<uint32_t> BcdValue(std::string_view digits) {
    if (!AllDigits(digits) || digits.size() > 8) return std::nullopt;
    const auto bytes = PackBcd<4>(digits);
    // Byte 0 is the lowest, so "1234" (bytes 00 00 12 34) gives 0x34120000.
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

}  // namespace handreader
