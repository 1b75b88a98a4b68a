/*
 * Writes a whole dictionary from table layouts and creates each table's data file. Every layout is
 * checked and resolved first: offsets are filled in, fields are sorted by offset, field ids are
 * numbered across all tables and segment flags are completed, so a bad layout throws before any
 * file is touched. The FILE, FIELD and INDEX records are then built in memory. Each dictionary
 * file is built under a temporary name and put in place by ReplaceDataFileFrom. Last, each table's
 * data file is created from a specification of 16-byte blocks.
 */
#include "platform/db/DictionaryWriter.h"


#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <set>

#include "platform/btrieve/FileCopy.h"
#include "platform/btrieve/KeyTypes.h"
#include "platform/db/DdfFormat.h"
#include "platform/db/Dictionary.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/EngineFile.h"
#include "platform/win/Paths.h"

namespace db {
namespace {

using namespace btrieve;
using namespace ddf;

// One 16-byte key block as PutKeySpec lays it out: position at byte 0, length at 2, flags at 4 and
// type at byte 10, the rest zero.
struct KeySpec {
    uint16_t position;  // 1-based
    uint16_t length;
    uint16_t flags;
    uint8_t type;
};

// Appends the block to `spec`, so blocks follow one another in the order of the calls.
void PutKeySpec(std::vector<uint8_t>& spec, const KeySpec& k) {
    size_t at = spec.size();
    spec.resize(at + 16, 0);
    Put16(spec.data(), static_cast<int>(at), k.position);
    Put16(spec.data(), static_cast<int>(at + 2), k.length);
    Put16(spec.data(), static_cast<int>(at + 4), k.flags);
    spec[at + 10] = k.type;
}

// A 16-byte header (record length at 0, page size at 2, key count at 4, file flags at 10) followed
// by one block per segment. `keyCount` counts keys, not blocks: one key of two segments gives a
// count of 1 and two blocks.
std::vector<uint8_t> Specification(uint16_t recordLength, uint16_t pageSize, int keyCount, uint8_t fileFlags,
                                   const std::vector<KeySpec>& keys) {
    std::vector<uint8_t> spec(16, 0);
    Put16(spec.data(), 0, recordLength);
    Put16(spec.data(), 2, pageSize);
    Put16(spec.data(), 4, static_cast<uint16_t>(keyCount));
    Put16(spec.data(), 10, fileFlags);
    for (const KeySpec& k : keys) PutKeySpec(spec, k);
    return spec;
}

// Blank-pads the field, then copies at most `size` bytes, so longer text is cut. "AB" in a field
// of 20 gives "AB" and 18 blanks.
void PutText(uint8_t* p, int at, int size, const std::string& text) {
    std::memset(p + at, ' ', size);
    std::memcpy(p + at, text.data(), std::min<size_t>(text.size(), size));
}

// A layout resolved for writing: offsets fixed, fields in record order, segment flags complete.
struct Resolved {
    // Points into the caller's layouts, which must outlive this value.
    const TableLayout* layout;
    uint16_t id;
    std::vector<FieldLayout> fields;
    // Parallel to `fields`: fieldIds[i] is the dictionary id of fields[i] after the sort by
    // offset.
    std::vector<uint16_t> fieldIds;
    struct Segment {
        int field;
        int number;
        int segment;
        uint16_t flags;
    };
    // Each segment's `field` is an index into `fields` in sorted order, so it also selects its id
    // in `fieldIds`.
    std::vector<Segment> segments;  // ascending index number, then segment
    int keyCount = 0;
    uint16_t recordLength = 0;
};

// Matches without regard to case and returns the first match, or -1.
int FindFieldByName(const std::vector<FieldLayout>& fields, const std::string& name) {
    for (size_t i = 0; i < fields.size(); ++i)
        if (win::SameName(fields[i].name, name)) return static_cast<int>(i);
    return -1;
}

// `nextFieldId` is shared by all the tables of one dictionary, so field ids never repeat across
// tables.
Resolved Resolve(const TableLayout& t, uint16_t id, uint16_t& nextFieldId) {
    auto fail = [&](const std::string& what) { throw EDatabaseError("Table layout " + t.name + ": " + what); };
    if (t.name.empty() || t.name.size() > kFileNameSize) fail("the name must have 1 to 20 characters");
    if (t.location.empty() || t.location.size() > kFileLocationSize) fail("the location must have 1 to 64 characters");
    Resolved r{&t, id, {}, {}, {}, 0, 0};
    int next = 0;
    for (FieldLayout f : t.fields) {
        if (f.name.empty() || f.name.size() > kFieldNameSize) fail("field names must have 1 to 20 characters");
        if (f.size == 0) fail("field " + f.name + " has no size");
        // A negative offset continues after the field listed just before it. For A (size 4, offset
        // -1), B (size 2, offset -1) and C (size 3, offset 10), A lands at 0 and B at 4, and C
        // stays at 10.
        if (f.offset < 0) f.offset = next;
        next = f.offset + f.size;
        r.fields.push_back(f);
    }
    // Stable, so fields at equal offsets keep their listed order.
    std::stable_sort(r.fields.begin(), r.fields.end(),
                     [](const FieldLayout& a, const FieldLayout& b) { return a.offset < b.offset; });
    for (const FieldLayout& f : r.fields) {
        r.fieldIds.push_back(nextFieldId++);
        // The record length is the furthest field end, not the sum of the sizes: 13 in the example
        // above.
        r.recordLength = std::max<uint16_t>(r.recordLength, static_cast<uint16_t>(f.offset + f.size));
    }
    std::vector<IndexLayout> indexes = t.indexes;
    // Key numbers are checked and counted in ascending order; the stable sort keeps the listed
    // order among equal numbers, and the duplicate check below rejects those.
    std::stable_sort(indexes.begin(), indexes.end(),
                     [](const IndexLayout& a, const IndexLayout& b) { return a.number < b.number; });
    std::set<int> numbers;
    for (const IndexLayout& index : indexes) {
        if (index.segments.empty()) fail("index " + std::to_string(index.number) + " has no segments");
        if (!numbers.insert(index.number).second) fail("index " + std::to_string(index.number) + " twice");
        // Duplicates and modifiability belong to the whole key: every segment carries the first one's.
        uint16_t keyFlags = index.segments.front().flags & (kKeyDuplicates | kKeyModifiable);
        for (size_t s = 0; s < index.segments.size(); ++s) {
            int field = FindFieldByName(r.fields, index.segments[s].field);
            if (field < 0) fail("index " + std::to_string(index.number) + " names no field " + index.segments[s].field);
            // A segment's own duplicate, modifiable and segmented bits are replaced: it takes the
            // whole key's bits plus the extended-type flag.
            uint16_t flags = (index.segments[s].flags & ~(kKeyDuplicates | kKeyModifiable | kKeySegmented)) | keyFlags |
                             kKeyExtendedType;
            // Every segment but the last is marked segmented. A two-segment key gives segment 0
            // with the flag and segment 1 without it.
            if (s + 1 < index.segments.size()) flags |= kKeySegmented;
            r.segments.push_back({field, index.number, static_cast<int>(s), flags});
        }
        ++r.keyCount;
    }
    return r;
}

void InsertAll(const std::string& path, const std::vector<std::vector<uint8_t>>& records) {
    const auto check = [&path](int status) {
        if (status != kStatusOk) throw EBtrieveError(status, path);
    };
    EngineFile file;
    check(file.Open(path, kOpenNormal));
    std::array<uint8_t, kKeyBufferSize> key{};
    // The loop takes each record by value because Call is given a non-const data pointer.
    for (std::vector<uint8_t> record : records) {
        uint32_t length = static_cast<uint32_t>(record.size());
        check(file.Call(Op::Insert, record.data(), &length, key.data(), 0));
    }
    check(file.Close());
}

// Builds one dictionary file under a temporary name, then puts it in place of the final one in one step
// (ReplaceDataFileFrom), so a reader never meets half a dictionary, whichever back-end keeps the folder.
void WriteDdf(const std::string& folder, const std::string& name, const std::vector<uint8_t>& spec,
              const std::vector<std::vector<uint8_t>>& records) {
    // Errors name the final path even when the temporary one failed.
    const std::string final = JoinPath(folder, name);
    std::string temporary;
    if (const int status = TemporaryDataFilePath(final, temporary); status != kStatusOk)
        throw EBtrieveError(status, final);
    std::error_code ec;
    // Clears any temporary left by an earlier run before creating it; a failure to remove is
    // ignored here.
    std::filesystem::remove(temporary, ec);
    if (const int status = CreateEngineFile(temporary, spec, true); status != kStatusOk)
        throw EBtrieveError(status, final);
    try {
        InsertAll(temporary, records);
    } catch (...) {
        // Removes the half-filled temporary so it never replaces the final file.
        std::filesystem::remove(temporary, ec);
        throw;
    }
    if (const int status = ReplaceDataFileFrom(temporary, final); status != kStatusOk)
        throw EBtrieveError(status, final);
}

}  // namespace

// "\DATA\X.DAT" and "C:X.DAT" stand as they are (a leading separator, or any ':'), while
// "DATA\X.DAT" becomes "<folder>\DATA\X.DAT".
std::string DataFilePath(const std::string& folder, const std::string& location) {
    // A location with a drive or from a root stands as it is; any other, a folder in it or not, is taken from
    // the dictionary's folder, so that every program finds the same file whatever its current directory.
    const bool fromRoot = !location.empty() && (location.front() == '\\' || location.front() == '/');
    const bool withDrive = location.find(':') != std::string::npos;
    return fromRoot || withDrive ? location : JoinPath(folder, location);
}

void WriteDictionary(const std::string& folder, const std::vector<TableLayout>& tables) {
    std::vector<Resolved> resolved;
    uint16_t nextFieldId = 1;
    std::set<std::string> names;
    // Names are compared in upper case, so "Hour" and "HOUR" count as the same table. Ids are 1,
    // 2, ... in the order given.
    for (size_t i = 0; i < tables.size(); ++i) {
        std::string upper = tables[i].name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!names.insert(upper).second) throw EDatabaseError("Table layout " + tables[i].name + " given twice");
        resolved.push_back(Resolve(tables[i], static_cast<uint16_t>(i + 1), nextFieldId));
    }

    std::vector<std::vector<uint8_t>> fileRecords, fieldRecords, indexRecords;
    for (const Resolved& r : resolved) {
        std::vector<uint8_t> file(kFileRecord, 0);
        Put16(file.data(), kFileId, r.id);
        PutText(file.data(), kFileName, kFileNameSize, r.layout->name);
        PutText(file.data(), kFileLocation, kFileLocationSize, r.layout->location);
        file[kFileFlags] = r.layout->fileFlags;
        fileRecords.push_back(file);
        for (size_t f = 0; f < r.fields.size(); ++f) {
            std::vector<uint8_t> field(kFieldRecord, 0);
            Put16(field.data(), kFieldId, r.fieldIds[f]);
            Put16(field.data(), kFieldTable, r.id);
            PutText(field.data(), kFieldName, kFieldNameSize, r.fields[f].name);
            field[kFieldType] = r.fields[f].type;
            Put16(field.data(), kFieldOffset, static_cast<uint16_t>(r.fields[f].offset));
            Put16(field.data(), kFieldSize, r.fields[f].size);
            field[kFieldDecimals] = r.fields[f].decimals;
            fieldRecords.push_back(field);
        }
        for (const auto& s : r.segments) {
            std::vector<uint8_t> index(kIndexRecord, 0);
            Put16(index.data(), kIndexTable, r.id);
            Put16(index.data(), kIndexField, r.fieldIds[s.field]);
            Put16(index.data(), kIndexNumber, static_cast<uint16_t>(s.number));
            Put16(index.data(), kIndexSegment, static_cast<uint16_t>(s.segment));
            Put16(index.data(), kIndexFlags, s.flags);
            indexRecords.push_back(index);
        }
    }

    // Without an error code this throws std::filesystem::error on failure, before any dictionary
    // file is written.
    std::filesystem::create_directories(win::MapPath(folder));
    const uint16_t idFlags = kKeyExtendedType | kKeyModifiable;
    // The FILE key 0 is the 2-byte id at position 1; key 1 is the 20-character name at kFileName +
    // 1, compared without regard to case.
    WriteDdf(folder, "FILE.DDF",
             Specification(kFileRecord, 1024, 2, 0,
                           {{1, 2, idFlags, kTypeInteger},
                            {kFileName + 1, kFileNameSize, idFlags | kKeyCaseInsensitive, kTypeString}}),
             fileRecords);
    // FIELD.DDF key 1 is the table id at kFieldTable + 1, with duplicates, since one table has
    // many fields.
    WriteDdf(
        folder, "FIELD.DDF",
        Specification(kFieldRecord, 1024, 2, 0,
                      {{1, 2, idFlags, kTypeInteger}, {kFieldTable + 1, 2, idFlags | kKeyDuplicates, kTypeInteger}}),
        fieldRecords);
    // The three files are replaced one after another, each in a single step of its own.
    WriteDdf(folder, "INDEX.DDF",
             Specification(kIndexRecord, 1024, 1, 0, {{1, 2, idFlags | kKeyDuplicates, kTypeInteger}}), indexRecords);

    for (const Resolved& r : resolved) {
        std::vector<KeySpec> keys;
        for (const auto& s : r.segments) {
            const FieldLayout& f = r.fields[s.field];
            // Key positions are counted from 1, hence offset + 1; the key type is the field's
            // type.
            keys.push_back({static_cast<uint16_t>(f.offset + 1), f.size, s.flags, f.type});
        }
        const std::string path = DataFilePath(folder, r.layout->location);
        std::error_code ec;
        // Errors here are ignored; a folder that cannot be made shows up as CreateEngineFile's
        // status.
        std::filesystem::create_directories(std::filesystem::path(win::MapPath(path)).parent_path(), ec);
        int status = CreateEngineFile(
            path, Specification(r.recordLength, r.layout->pageSize, r.keyCount, r.layout->fileFlags, keys), false);
        // A data file that already exists is left as it is, whatever keys or record length the new
        // layout gives.
        if (status == kStatusFileExists) continue;  // existing data is kept
        if (status != kStatusOk) throw EBtrieveError(status, path);
    }
}

}  // namespace db
