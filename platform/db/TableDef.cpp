/*
 * Lookups over one dictionary table definition: the record length from where the fields end, a
 * field found by name without regard to case, an index rank found by its dictionary number, and
 * the dictionary's spelling of an index name built from its segments' field names.
 */
#include "platform/db/TableDef.h"

#include <algorithm>

#include "platform/db/IndexName.h"
#include "platform/win/Paths.h"

namespace db {

uint16_t TableDef::RecordLength() const {
    int length = 0;
    // Fields need not be in offset order, so the furthest end wins: a field at 0 of size 20 and
    // one at 10 of size 4 give 20.
    for (const FieldDef& f : fields) length = std::max(length, f.offset + f.size);
    return static_cast<uint16_t>(length);
}

int TableDef::FindField(std::string_view fieldName) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (win::SameName(fields[i].name, fieldName)) return static_cast<int>(i);
    return -1;
}

int TableDef::FindIndex(int number) const {
    for (size_t i = 0; i < indexes.size(); ++i)
        if (indexes[i].number == number) return static_cast<int>(i);
    return -1;
}

std::string TableDef::IndexName(int rank) const {
    const IndexDef& index = indexes.at(rank);
    std::vector<std::string> names;
    for (const SegmentDef& s : index.segments) names.push_back(fields.at(s.field).name);
    return FormatIndexName(index.number, names);
}

std::string TableDef::FileName() const {
    size_t cut = location.find_last_of("\\/:");
    return cut == std::string::npos ? location : location.substr(cut + 1);
}

}  // namespace db
