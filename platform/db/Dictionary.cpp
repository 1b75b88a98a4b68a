/*
 * Reads the three dictionary files of a folder into table definitions and looks them up. ReadAll
 * walks one file in the order of a chosen key. The constructor builds tables_ from FILE.DDF in
 * name-key order, attaches fields from FIELD.DDF by table id, and groups INDEX.DDF segments into
 * indexes by index and segment number. A segment whose field is not found throws, while a field of
 * an unknown table is dropped. Lookups scan tables_ linearly in name-key order.
 */
#include "platform/db/Dictionary.h"

#include <algorithm>
#include <array>
#include <map>

#include "platform/db/DdfFormat.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/EngineFile.h"
#include "platform/win/Paths.h"

namespace db {
namespace {

// Cuts at the first NUL, then strips trailing and leading blanks. "  FIELD  " gives "FIELD", and a
// field of only blanks gives "".
std::string Trimmed(const uint8_t* p, int size) {
    std::string s(reinterpret_cast<const char*>(p), size);
    size_t end = s.find('\0');
    if (end != std::string::npos) s.resize(end);
    size_t last = s.find_last_not_of(' ');
    s.resize(last == std::string::npos ? 0 : last + 1);
    size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

// Reads every record of one dictionary file in the order of `keyNumber`.
std::vector<std::vector<uint8_t>> ReadAll(TtbDatabase* client, const std::string& folder, const char* fileName,
                                          int recordSize, int8_t keyNumber) {
    EngineFile file(client);
    std::string path = JoinPath(folder, fileName);
    int status = file.Open(path, kOpenReadOnly);
    if (status != kStatusOk) throw EBtrieveError(status, path);
    std::vector<std::vector<uint8_t>> records;
    std::vector<uint8_t> buffer(recordSize);
    std::array<uint8_t, kKeyBufferSize> key{};
    // Call sets `length` to what it returned, so it is reset to the full record size before each
    // read.
    uint32_t length = recordSize;
    status = file.Call(Op::GetFirst, buffer.data(), &length, key.data(), keyNumber);
    while (status == kStatusOk) {
        buffer.resize(recordSize);
        records.push_back(buffer);
        length = recordSize;
        status = file.Call(Op::GetNext, buffer.data(), &length, key.data(), keyNumber);
    }
    // The loop ends on any status other than OK; only end-of-file is a normal end, and any other
    // status throws with the file's path.
    if (status != kStatusEndOfFile) throw EBtrieveError(status, path);
    return records;
}

}  // namespace

// A folder starting with '/' is taken as Linux. "/data" gives "/data/FILE.DDF" and "C:\DATA" gives
// "C:\DATA\FILE.DDF". A folder already ending in either separator is joined as is, and an empty
// folder gives the name alone.
std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    bool linux = folder.front() == '/';
    char last = folder.back();
    if (last == '/' || last == '\\') return folder + name;
    return folder + (linux ? "/" : "\\") + name;
}

Dictionary::Dictionary(const std::string& folder, TtbDatabase* client) : folder_(folder) {
    using namespace ddf;
    // Key 1 is the name key, so tables_ ends up in name order; INDEX.DDF is read by its table-id
    // key 0.
    auto files = ReadAll(client, folder, "FILE.DDF", kFileRecord, 1);
    auto fields = ReadAll(client, folder, "FIELD.DDF", kFieldRecord, 1);
    auto segments = ReadAll(client, folder, "INDEX.DDF", kIndexRecord, 0);

    // Maps a table id to its place in tables_; if an id repeats, the later record wins.
    std::map<uint16_t, size_t> byId;
    for (const auto& r : files) {
        TableDef t;
        t.id = Get16(r.data(), kFileId);
        t.name = Trimmed(r.data() + kFileName, kFileNameSize);
        t.location = Trimmed(r.data() + kFileLocation, kFileLocationSize);
        t.fileFlags = r[kFileFlags];
        byId[t.id] = tables_.size();
        tables_.push_back(std::move(t));
    }
    // Fields come in the order of the table-id key, which keeps insertion (record) order.
    std::map<std::pair<uint16_t, uint16_t>, int> fieldPosition;
    for (const auto& r : fields) {
        auto it = byId.find(Get16(r.data(), kFieldTable));
        // A field whose table is not in FILE.DDF is skipped without error.
        if (it == byId.end()) continue;
        TableDef& t = tables_[it->second];
        FieldDef f;
        f.id = Get16(r.data(), kFieldId);
        f.name = Trimmed(r.data() + kFieldName, kFieldNameSize);
        f.type = r[kFieldType];
        f.offset = Get16(r.data(), kFieldOffset);
        f.size = Get16(r.data(), kFieldSize);
        f.decimals = r[kFieldDecimals];
        fieldPosition[{t.id, f.id}] = static_cast<int>(t.fields.size());
        t.fields.push_back(std::move(f));
    }
    struct Segment {
        int number, segment, field;
        uint16_t flags;
    };
    // A std::map, so tables receive their indexes in ascending table id.
    std::map<uint16_t, std::vector<Segment>> segmentsOf;
    for (const auto& r : segments) {
        uint16_t table = Get16(r.data(), kIndexTable);
        auto pos = fieldPosition.find({table, Get16(r.data(), kIndexField)});
        // A segment naming a field the table lacks would make every key wrong: the dictionary is damaged.
        if (pos == fieldPosition.end() || !byId.count(table))
            throw EDatabaseError("The dictionary in " + folder + " has an index segment without its field");
        segmentsOf[table].push_back(
            {Get16(r.data(), kIndexNumber), Get16(r.data(), kIndexSegment), pos->second, Get16(r.data(), kIndexFlags)});
    }
    for (auto& [table, list] : segmentsOf) {
        // Orders by index number, then segment number, so the segments of one key are adjacent and
        // in order whatever their record order.
        std::stable_sort(list.begin(), list.end(), [](const Segment& a, const Segment& b) {
            return a.number != b.number ? a.number < b.number : a.segment < b.segment;
        });
        TableDef& t = tables_[byId[table]];
        for (const Segment& s : list) {
            // A new IndexDef starts each time the index number changes. Segments numbered 0/0,
            // 0/1, 1/0 give two indexes, of two segments and one.
            if (t.indexes.empty() || t.indexes.back().number != s.number) t.indexes.push_back(IndexDef{s.number, {}});
            t.indexes.back().segments.push_back(SegmentDef{s.field, s.flags});
        }
    }
}

std::vector<std::string> Dictionary::TableNames() const {
    std::vector<std::string> names;
    for (const TableDef& t : tables_) names.push_back(t.name);
    return names;
}

// The exact match is tried over all tables first, so of "Hour" and "HOUR" a search for "HOUR"
// finds "HOUR" even if "Hour" comes first.
const TableDef* Dictionary::FindTable(std::string_view name) const {
    for (const TableDef& t : tables_)
        if (t.name == name) return &t;
    for (const TableDef& t : tables_)
        if (win::SameName(t.name, name)) return &t;
    return nullptr;
}

// Returns the first match in name-key order when several tables share a file name.
const TableDef* Dictionary::FindByFileName(std::string_view fileName) const {
    for (const TableDef& t : tables_)
        if (win::SameName(t.FileName(), fileName)) return &t;
    return nullptr;
}

}  // namespace db
