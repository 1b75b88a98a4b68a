// Index order of key values, as the engine orders them, for the checks the layer makes itself
// (range bounds, partial-key matches) and the key buffers it hands the engine.
// Strings ignore trailing blanks and zero bytes (and letter case with the case-insensitive flag);
// numbers, dates and times compare by value; the descending flag reverses a segment.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/db/TableDef.h"

namespace db {

// Compares one segment's bytes of two buffers laid out like records (the field's offset applies).
int CompareSegment(const FieldDef& field, uint16_t flags, const uint8_t* a, const uint8_t* b);

// Compares the first `segments` segments of `index` of two record buffers (-1, 0, 1).
int CompareKeys(const TableDef& table, const IndexDef& index, const uint8_t* a, const uint8_t* b, int segments);

// Writes the lowest (or highest) value in index order into a segment's field of a record buffer.
void FillSegmentExtreme(const FieldDef& field, uint16_t flags, uint8_t* record, bool highest);

// The engine key of an index: the segments' bytes of a record, one after another.
std::vector<uint8_t> BuildKey(const TableDef& table, const IndexDef& index, const uint8_t* record);

}  // namespace db
