// A table's layout as data: what the dictionary writer puts into FILE.DDF, FIELD.DDF and INDEX.DDF
// and what the table catalogue of the suite is made of. Layouts are data, not code per table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace db {

struct FieldLayout {
    std::string name;   // as the dictionary spells it; may hold blanks ("Employee Number")
    uint8_t type = 0;   // btrieve::kType... code
    uint16_t size = 0;  // bytes in the record
    int offset = -1;    // byte offset in the record; -1 = right after the previous field
    uint8_t decimals = 0;
};

struct SegmentLayout {
    std::string field;   // name of a field of the same table
    uint16_t flags = 0;  // btrieve::kKey... flags of this segment; the writer adds kKeySegmented itself
};

struct IndexLayout {
    int number = 0;  // dictionary index number; need not be consecutive (0 and 10)
    std::vector<SegmentLayout> segments;
};

struct TableLayout {
    std::string name;      // logical (dictionary) name, at most 20 characters
    std::string location;  // stored file location: a bare file name, or a Windows path
    uint8_t fileFlags = 0;
    uint16_t pageSize = 4096;
    std::vector<FieldLayout> fields;
    std::vector<IndexLayout> indexes;
};

}  // namespace db
