// Key flags and key types of the keyed-record engine, with the record manager's published values.
// FIELD.DDF's data-type byte uses the same type codes. Shared by the engine, the dictionary writer
// and the table catalogue.
#pragma once

#include <cstdint>

namespace btrieve {

// Key flags (key specification offset 4; INDEX.DDF offset 8).
inline constexpr uint16_t kKeyDuplicates = 0x0001;
inline constexpr uint16_t kKeyModifiable = 0x0002;
inline constexpr uint16_t kKeyBinary = 0x0004;
inline constexpr uint16_t kKeyNullAll = 0x0008;
inline constexpr uint16_t kKeySegmented = 0x0010;  // the next specification is the next segment of this key
inline constexpr uint16_t kKeyAltCollating = 0x0020;
inline constexpr uint16_t kKeyDescending = 0x0040;
inline constexpr uint16_t kKeyExtendedType = 0x0100;  // the type is in byte 10 of the key specification
inline constexpr uint16_t kKeyNullAny = 0x0200;
inline constexpr uint16_t kKeyCaseInsensitive = 0x0400;

// Key and field types (extended type byte).
inline constexpr uint8_t kTypeString = 0;
inline constexpr uint8_t kTypeInteger = 1;
inline constexpr uint8_t kTypeFloat = 2;
inline constexpr uint8_t kTypeDate = 3;
inline constexpr uint8_t kTypeTime = 4;
inline constexpr uint8_t kTypeDecimal = 5;
inline constexpr uint8_t kTypeMoney = 6;
inline constexpr uint8_t kTypeLogical = 7;
inline constexpr uint8_t kTypeNumeric = 8;
inline constexpr uint8_t kTypeBFloat = 9;
inline constexpr uint8_t kTypeLString = 10;
inline constexpr uint8_t kTypeZString = 11;
inline constexpr uint8_t kTypeUnsignedBinary = 14;
inline constexpr uint8_t kTypeAutoIncrement = 15;
inline constexpr uint8_t kTypeCurrency = 19;  // 8-byte integer scaled by 10,000

}  // namespace btrieve
