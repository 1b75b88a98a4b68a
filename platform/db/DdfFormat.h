// Record layouts of the dictionary files (offsets from 0, integers little-endian 16-bit).
// FILE.DDF: key 0 the table id, key 1 the name (case-insensitive). FIELD.DDF: key 0 the field id,
// key 1 the table id with duplicates. INDEX.DDF: key 0 the table id with duplicates.
#pragma once

#include <cstdint>

namespace db::ddf {

inline constexpr int kFileRecord = 97;
inline constexpr int kFileId = 0;
inline constexpr int kFileName = 2;  // 20 characters, blank-padded
inline constexpr int kFileNameSize = 20;
inline constexpr int kFileLocation = 22;  // 64 characters, blank-padded
inline constexpr int kFileLocationSize = 64;
inline constexpr int kFileFlags = 86;

inline constexpr int kFieldRecord = 32;
inline constexpr int kFieldId = 0;
inline constexpr int kFieldTable = 2;
inline constexpr int kFieldName = 4;  // 20 characters, blank-padded
inline constexpr int kFieldNameSize = 20;
inline constexpr int kFieldType = 24;
inline constexpr int kFieldOffset = 25;
inline constexpr int kFieldSize = 27;
inline constexpr int kFieldDecimals = 29;
inline constexpr int kFieldFlags = 30;

inline constexpr int kIndexRecord = 10;
inline constexpr int kIndexTable = 0;
inline constexpr int kIndexField = 2;
inline constexpr int kIndexNumber = 4;
inline constexpr int kIndexSegment = 6;
inline constexpr int kIndexFlags = 8;

inline uint16_t Get16(const uint8_t* p, int at) { return static_cast<uint16_t>(p[at] | (p[at + 1] << 8)); }
inline void Put16(uint8_t* p, int at, uint16_t v) {
    p[at] = static_cast<uint8_t>(v);
    p[at + 1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace db::ddf
