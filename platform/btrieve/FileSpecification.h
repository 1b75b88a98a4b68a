// A data file's specification: the 16-byte file specification and the 16-byte key specifications that
// create takes in its data buffer and stat hands back.
//
// File specification: 0 record length (16 bits), 2 page size, 4 number of indexes, 6 record count (stat
// only; create ignores it), 10 file flags, 12..15 kept as given. Key specification, one per segment:
// 0 position (from 1), 2 length, 4 flags, 6 unique values (stat only; ignored), 10 extended type,
// 11 null value, 12..15 kept as given. The segmented flag joins a specification to the next one as the
// next segment of the same key; keys are numbered 0, 1, 2 ... in buffer order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace btrieve {

struct SegmentSpec {
    uint16_t position = 1;  // from 1
    uint16_t length = 0;
    uint16_t flags = 0;
    uint8_t type = 0;  // effective type: the extended type, else unsigned binary or string by flags
    uint8_t nullValue = 0;
    uint16_t keyOffset = 0;  // offset of this segment in the key buffer
    std::array<uint8_t, 16> raw{};

    bool Descending() const;
    bool CaseInsensitive() const;
};

struct KeySpec {
    std::vector<SegmentSpec> segments;
    uint16_t length = 0;  // bytes in the key buffer: the sum of the segments' lengths

    // Key-level flags are those of the first segment.
    uint16_t Flags() const { return segments.front().flags; }
    bool Duplicates() const;
    bool Modifiable() const;
    bool NullAll() const;
    bool NullAny() const;
};

class FileSpec {
public:
    // Reads a create buffer of `length` bytes. Specifications are read while whole ones remain and fewer
    // key groups are complete than the file specification declares; the rest of the buffer is ignored.
    // Returns 0, or the status that describes the fault (22, 24, 27, 28, 29).
    static int16_t Parse(const uint8_t* buffer, uint32_t length, FileSpec& out);

    // The stat layout: the file specification as created, with the record count at offset 6.
    std::string StatBuffer(uint32_t recordCount) const;

    uint16_t RecordLength() const { return recordLength_; }
    uint16_t PageSize() const { return pageSize_; }
    uint16_t DeclaredIndexes() const { return declaredIndexes_; }
    const std::vector<KeySpec>& Keys() const { return keys_; }
    int KeyCount() const { return static_cast<int>(keys_.size()); }

private:
    uint16_t recordLength_ = 0;
    uint16_t pageSize_ = 0;
    uint16_t declaredIndexes_ = 0;
    std::array<uint8_t, 16> header_{};
    std::vector<KeySpec> keys_;
};

}  // namespace btrieve
