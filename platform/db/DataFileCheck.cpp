#include "platform/db/DataFileCheck.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

#include "platform/btrieve/FileCopy.h"
#include "platform/btrieve/FileSpecification.h"
#include "platform/btrieve/Status.h"
#include "platform/db/DdfFormat.h"
#include "platform/db/EngineFile.h"
#include "platform/win/Paths.h"

namespace db {
namespace {

// A key as positions (from 1) and lengths of its segments.
using KeyShape = std::vector<std::pair<uint16_t, uint16_t>>;

TableDef Def(const char* name, std::vector<FieldDef> fields, std::vector<std::vector<int>> indexes) {
    TableDef def;
    def.name = name;
    def.location = name;
    def.fields = std::move(fields);
    for (size_t i = 0; i < indexes.size(); ++i) {
        IndexDef index;
        index.number = static_cast<int>(i);
        for (int field : indexes[i]) index.segments.push_back({field, 0});
        def.indexes.push_back(index);
    }
    return def;
}

FieldDef Field(const char* name, int offset, int size) {
    FieldDef f;
    f.name = name;
    f.offset = static_cast<uint16_t>(offset);
    f.size = static_cast<uint16_t>(size);
    return f;
}

// What is wrong with the header of a file the engine does not open, where the file is, or was, a data file of the
// format (an SQLite database, docs/engine-file-format.md): "" when it reads as none at all (text, another
// program's file) or its header is whole.
std::string HeaderFault(const std::string& path) {
    const std::string file = win::MapPath(path);
    struct stat st;
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
    if (st.st_size == 0) return "it is empty (0 bytes)";
    constexpr size_t kHeader = 100;
    unsigned char header[kHeader] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(header), kHeader);
    const size_t got = static_cast<size_t>(in.gcount());
    bool zeros = true;
    for (size_t i = 0; i < got && zeros; ++i) zeros = header[i] == 0;
    if (zeros) return "its first page is blank: it holds no header";
    if (got < kHeader || std::memcmp(header, "SQLite format 3", 16) != 0) return "";
    uint64_t pageSize = header[16] << 8 | header[17];
    if (pageSize == 1) pageSize = 65536;
    // The page count counts only while the header says it is current (bytes 24 and 92 agree).
    const uint64_t pages =
        uint64_t{header[28]} << 24 | uint64_t{header[29]} << 16 | uint64_t{header[30]} << 8 | header[31];
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || pages == 0 ||
        std::memcmp(header + 24, header + 92, 4) != 0)
        return "";
    if (pages * pageSize > static_cast<uint64_t>(st.st_size))
        return "its header counts " + std::to_string(pages) + " pages of " + std::to_string(pageSize) +
               " bytes, but the file ends after " + std::to_string(st.st_size) + " bytes";
    return "";
}

}  // namespace

const TableDef* DictionaryFileDef(const std::string& fileName) {
    using namespace ddf;
    static const TableDef file =
        Def("FILE.DDF",
            {Field("Id", kFileId, 2), Field("Name", kFileName, kFileNameSize),
             Field("Location", kFileLocation, kFileLocationSize), Field("Flags", kFileFlags, kFileRecord - kFileFlags)},
            {{0}, {1}});
    static const TableDef field =
        Def("FIELD.DDF",
            {Field("Id", kFieldId, 2), Field("Table", kFieldTable, 2), Field("Name", kFieldName, kFieldNameSize),
             Field("Rest", kFieldType, kFieldRecord - kFieldType)},
            {{0}, {1}});
    static const TableDef index =
        Def("INDEX.DDF", {Field("Table", kIndexTable, 2), Field("Rest", kIndexField, kIndexRecord - 2)}, {{0}});
    for (const TableDef* def : {&file, &field, &index})
        if (win::SameName(def->name, fileName)) return def;
    return nullptr;
}

std::string DataFileDamage(const std::string& path) {
    const int status = btrieve::CheckDataFile(path);
    // A data file cut short, emptied or with its header overwritten no longer opens at all: that is damage too.
    // A missing file and one that never was a data file are what DataFileMisfit tells.
    if (status == btrieve::kStatusNotADataFile) {
        const std::string fault = HeaderFault(path);
        return fault.empty() ? "" : "is damaged: " + fault;
    }
    if (status == kStatusOk || status == btrieve::kStatusFileNotFound) return "";
    if (status == btrieve::kStatusIoError) return "is damaged: " + btrieve::LastErrorText();
    return "cannot be checked: " + EngineStatusText(status);
}

std::string DataFileMisfit(const std::string& path, const TableDef* table) {
    // Every page first: a damaged one may make the reads below fail for another reason.
    if (const std::string damage = DataFileDamage(path); !damage.empty()) return damage;
    EngineFile file;
    const int status = file.Open(path, kOpenReadOnly);
    if (status == btrieve::kStatusNotADataFile) return "is not a data file";
    if (status != kStatusOk) return "cannot be opened: " + EngineStatusText(status);
    std::vector<uint8_t> buffer(33455, 0);
    uint32_t length = static_cast<uint32_t>(buffer.size());
    std::vector<uint8_t> key(kKeyBufferSize, 0);
    btrieve::FileSpec spec;
    if (file.Call(Op::Stat, buffer.data(), &length, key.data(), 0) != kStatusOk ||
        btrieve::FileSpec::Parse(buffer.data(), length, spec) != 0)
        return "is not a data file";
    file.Close();
    if (!table) return "";

    std::vector<KeyShape> expected;
    for (const IndexDef& index : table->indexes) {
        KeyShape shape;
        for (const SegmentDef& s : index.segments) {
            const FieldDef& f = table->fields.at(static_cast<size_t>(s.field));
            shape.emplace_back(static_cast<uint16_t>(f.offset + 1), f.size);
        }
        expected.push_back(shape);
    }
    std::vector<KeyShape> found;
    for (const btrieve::KeySpec& k : spec.Keys()) {
        KeyShape shape;
        for (const btrieve::SegmentSpec& s : k.segments) shape.emplace_back(s.position, s.length);
        found.push_back(shape);
    }
    if (spec.RecordLength() < table->RecordLength() || found != expected)
        return "holds records of another table than " + table->name;
    return "";
}

}  // namespace db
