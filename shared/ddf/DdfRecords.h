// Records of the data dictionary files as stored (offsets from 0, integers little-endian): the 32-byte
// FIELD.DDF record and the 10-byte INDEX.DDF record. Only the parts the work-table builder reads have
// accessors; the bytes are kept whole.
#pragma once

#include <array>
#include <cstdint>

namespace shared {

namespace ddfdetail {
inline uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace ddfdetail

// FIELD.DDF: 0 field id, 2 table id, 4 name (20), 24 data type, 25 offset in the record, 27 size, 29..31 unread.
struct DdfFieldRecord {
    static constexpr int kSize = 32;
    std::array<uint8_t, kSize> bytes{};

    uint16_t FieldId() const { return ddfdetail::Read16(&bytes[0]); }
    uint16_t TableId() const { return ddfdetail::Read16(&bytes[2]); }
    uint8_t DataType() const { return bytes[24]; }
    uint16_t Offset() const { return ddfdetail::Read16(&bytes[25]); }
    uint16_t Size() const { return ddfdetail::Read16(&bytes[27]); }

    // Two records stand for the same field when field and table ids agree.
    bool operator==(const DdfFieldRecord& other) const {
        return FieldId() == other.FieldId() && TableId() == other.TableId();
    }
};

// INDEX.DDF: 0 table id, 2 field id of the segment, 4 index number, 6 segment number, 8 key flags.
struct DdfIndexRecord {
    static constexpr int kSize = 10;
    std::array<uint8_t, kSize> bytes{};

    uint16_t TableId() const { return ddfdetail::Read16(&bytes[0]); }
    uint16_t FieldId() const { return ddfdetail::Read16(&bytes[2]); }
    uint16_t IndexNumber() const { return ddfdetail::Read16(&bytes[4]); }
    uint16_t SegmentNumber() const { return ddfdetail::Read16(&bytes[6]); }
    uint16_t Flags() const { return ddfdetail::Read16(&bytes[8]); }
};

}  // namespace shared
