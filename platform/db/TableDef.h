// One table's definition as the dictionary holds it: fields in record order, indexes by number.
// Built by the dictionary reader; the table component reads and writes records through it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace db {

struct FieldDef {
    uint16_t id = 0;
    std::string name;  // trimmed dictionary name; may hold blanks
    uint8_t type = 0;  // btrieve::kType... code
    uint16_t offset = 0;
    uint16_t size = 0;
    uint8_t decimals = 0;
};

struct SegmentDef {
    int field = 0;       // position in TableDef::fields
    uint16_t flags = 0;  // key flags as the dictionary stores them
};

struct IndexDef {
    int number = 0;  // dictionary number; the engine key is the index's rank in TableDef::indexes
    std::vector<SegmentDef> segments;
};

struct TableDef {
    uint16_t id = 0;
    std::string name;      // trimmed dictionary name, exact case
    std::string location;  // trimmed stored location ("f_empmst.btr", "c:\horalis\f_acremp.btr")
    uint8_t fileFlags = 0;
    std::vector<FieldDef> fields;   // record order
    std::vector<IndexDef> indexes;  // ascending numbers

    // Bytes a record needs: the end of the field that ends last.
    uint16_t RecordLength() const;
    // Position of the field named `name` without regard to case, or -1.
    int FindField(std::string_view name) const;
    // Rank of the index with dictionary number `number`, or -1.
    int FindIndex(int number) const;
    // The dictionary spelling of an index name: " 0 - EmpNo", "10 - EmpNo+CalcDate".
    std::string IndexName(int rank) const;
    // The file-name part of the stored location (after the last backslash, slash or colon).
    std::string FileName() const;
};

}  // namespace db
