// The simulated readers' 5-byte user ID: a badge of one to ten decimal digits held as binary-coded decimal,
// right-aligned (badge 1234 is 00 00 00 12 34), so that the ID written as ten hexadecimal digits in byte
// order reads as the badge with leading zeros. Also the 4-byte binary-coded-decimal values the simulated
// readers report for transfers and entry codes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace handreader {

using ReaderId = std::array<uint8_t, 5>;

// One to ten decimal digits, else nullopt. "0" gives the all-zero ID (no user).
std::optional<ReaderId> BadgeToId(std::string_view digits);
// The badge digits without leading zeros; nullopt for an all-zero ID or one with a nibble above 9.
std::optional<std::string> IdToBadge(const uint8_t* id);
// The ID as ten lower-case hexadecimal digits in byte order (the name of its files).
std::string IdHex(const uint8_t* id);

// One to eight decimal digits as binary-coded decimal read in byte order (1234 gives the bytes 00 00 12 34),
// returned as the 32-bit number whose little-endian bytes those are; nullopt for other text.
std::optional<uint32_t> BcdValue(std::string_view digits);

}  // namespace handreader
