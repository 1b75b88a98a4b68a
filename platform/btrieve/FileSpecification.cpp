/*
 * Parses and validates a client's file specification buffer and echoes it back in stat form. The
 * buffer holds a 16-byte header (record length, page size and index count, each 16-bit
 * little-endian) and then one 16-byte specification per key segment. Consecutive segments make up
 * one key until a segment without the segmented flag ends it. Parse keeps the raw bytes, with
 * bytes 6 to 9 zeroed. StatBuffer returns those bytes with the record count written into that gap.
 */
#include "platform/btrieve/FileSpecification.h"

#include <cstring>

#include "platform/btrieve/KeyTypes.h"
#include "platform/btrieve/Status.h"

namespace btrieve {
namespace {

// Little-endian: the bytes 0x34 then 0x12 read as 0x1234.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void Write32(uint8_t* p, uint32_t v) {
    // Stores the least significant byte first.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The lengths a segment of each type may have; false for a type the engine does not order.
bool LengthFits(uint8_t type, uint16_t length) {
    // A type not listed here falls to default and the whole specification is rejected.
    switch (type) {
        case kTypeString:
        case kTypeLString:
        case kTypeZString:
        case kTypeUnsignedBinary:
        case kTypeNumeric:
            return length >= 1 && length <= 255;
        case kTypeInteger:
            return length >= 1 && length <= 8;
        case kTypeFloat:
            return length == 4 || length == 8;
        case kTypeDate:
        case kTypeTime:
            return length == 4;
        case kTypeLogical:
            return length == 1 || length == 2;
        case kTypeAutoIncrement:
            return length == 2 || length == 4;
        case kTypeCurrency:
            return length == 8;
        default:
            return false;
    }
}

}  // namespace

bool SegmentSpec::Descending() const { return flags & kKeyDescending; }
bool SegmentSpec::CaseInsensitive() const { return flags & kKeyCaseInsensitive; }

bool KeySpec::Duplicates() const { return Flags() & kKeyDuplicates; }
bool KeySpec::Modifiable() const { return Flags() & kKeyModifiable; }
bool KeySpec::NullAll() const { return Flags() & kKeyNullAll; }
bool KeySpec::NullAny() const { return Flags() & kKeyNullAny; }

int16_t FileSpec::Parse(const uint8_t* buffer, uint32_t length, FileSpec& out) {
    out = FileSpec();
    // A buffer shorter than the 16-byte header, or a null one, is too short.
    if (!buffer || length < 16) return kStatusDataBufferTooShort;
    std::memcpy(out.header_.data(), buffer, 16);
    // Bytes 6 to 9 are zeroed in the stored header and filled with the record count by StatBuffer.
    std::memset(out.header_.data() + 6, 0, 4);
    out.recordLength_ = Read16(buffer);
    out.pageSize_ = Read16(buffer + 2);
    out.declaredIndexes_ = Read16(buffer + 4);
    if (out.recordLength_ == 0) return kStatusInvalidRecordLength;
    // The page size must be a multiple of 512 from 512 to 16384: 4096 passes, while 1000 and 16896
    // fail.
    if (out.pageSize_ < 512 || out.pageSize_ > 16384 || out.pageSize_ % 512 != 0) return kStatusPageSizeError;

    KeySpec current;
    uint32_t offset = 16;
    // The loop counts keys, not segments, so a key of three segments consumes three
    // specifications.
    while (static_cast<int>(out.keys_.size()) < out.declaredIndexes_ && offset + 16 <= length) {
        const uint8_t* p = buffer + offset;
        offset += 16;
        SegmentSpec s;
        std::memcpy(s.raw.data(), p, 16);
        // The same four bytes are zeroed in each stored segment.
        std::memset(s.raw.data() + 6, 0, 4);
        s.position = Read16(p);
        s.length = Read16(p + 2);
        s.flags = Read16(p + 4);
        // With the extended-type flag, byte 10 gives the type; without it, the binary flag chooses
        // between unsigned binary and string.
        if (s.flags & kKeyExtendedType)
            s.type = p[10];
        else
            s.type = (s.flags & kKeyBinary) ? kTypeUnsignedBinary : kTypeString;
        s.nullValue = p[11];
        // The offset is the sum of the earlier segments' lengths: segments of 4 and 6 bytes get
        // offsets 0 and 4, and the key is 10 bytes long.
        s.keyOffset = current.length;
        if (!LengthFits(s.type, s.length)) return kStatusInvalidKeyLength;
        // Positions are 1-based. In an 8-byte record, position 5 with length 4 ends on byte 8 and
        // passes; length 5 would need byte 9 and fails.
        if (s.position < 1 || s.position + s.length - 1 > out.recordLength_) return kStatusInvalidKeyPosition;
        // All segments of one key together may span at most 255 bytes.
        if (current.length + s.length > 255) return kStatusInvalidKeyLength;
        current.length = static_cast<uint16_t>(current.length + s.length);
        current.segments.push_back(s);
        // A segment without the segmented flag ends the key, and the next specification starts a
        // new one.
        if (!(s.flags & kKeySegmented)) {
            out.keys_.push_back(std::move(current));
            current = KeySpec();
        }
    }
    // A key whose last specification still announces another segment is incomplete.
    if (!current.segments.empty()) return kStatusInvalidKeyLength;
    return kStatusSuccess;
}

std::string FileSpec::StatBuffer(uint32_t recordCount) const {
    std::string out(reinterpret_cast<const char*>(header_.data()), header_.size());
    // The record count goes into bytes 6 to 9, least significant byte first.
    Write32(reinterpret_cast<uint8_t*>(out.data()) + 6, recordCount);
    for (const KeySpec& key : keys_)
        for (const SegmentSpec& s : key.segments) out.append(reinterpret_cast<const char*>(s.raw.data()), 16);
    return out;
}

}  // namespace btrieve
