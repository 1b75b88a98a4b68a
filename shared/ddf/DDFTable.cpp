#include "shared/ddf/DDFTable.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/btrieve/Status.h"
#include "platform/btrieve/btrieve.h"
#include "platform/rtl/StringUtils.h"

namespace shared {
namespace {

constexpr uint8_t kKeyBufferSize = 255;
constexpr int kFileRecordSize = 97;
constexpr int kSpecSize = 16;
constexpr size_t kMaxCreatePath = 80;
constexpr int16_t kStatusMemory = btrieve::kStatusCreateIoError;  // what the create reports when memory runs short

void Write16(uint8_t* p, uint16_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

// The folder with its separator: a backslash unless it ends in one already (or in "/", or is a Linux path).
std::string FolderPrefix(const std::string& folder) {
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder;
    if (!folder.empty() && folder.front() == '/') return folder + '/';
    return folder + '\\';
}

// One dictionary file open through the engine, with its position block and zeroed key buffer; closed when
// the object goes, so that a failure that raises leaves no file open.
class DictionaryFile {
public:
    DictionaryFile() = default;
    ~DictionaryFile() {
        if (open_) Close();
    }
    DictionaryFile(const DictionaryFile&) = delete;
    DictionaryFile& operator=(const DictionaryFile&) = delete;

    int16_t Open(const std::string& path) {
        std::memset(key_, 0, sizeof key_);
        // The path must fit the key buffer with its terminating zero; a longer one cannot name a file.
        if (path.size() >= kKeyBufferSize) return btrieve::kStatusInvalidFileName;
        std::memcpy(key_, path.data(), path.size());
        uint32_t length = 0;
        const int16_t status =
            BTRCALL(btrieve::kOpOpen, positionBlock_, nullptr, &length, key_, kKeyBufferSize, btrieve::kOpenNormal);
        open_ = status == btrieve::kStatusSuccess;
        return status;
    }

    int16_t Get(uint16_t operation, void* record, uint32_t recordSize, int8_t keyNumber) {
        uint32_t length = recordSize;
        return BTRCALL(operation, positionBlock_, record, &length, key_, kKeyBufferSize, keyNumber);
    }

    void Close() {
        uint32_t length = 0;
        BTRCALL(btrieve::kOpClose, positionBlock_, nullptr, &length, key_, kKeyBufferSize, 0);
        open_ = false;
    }

    uint8_t* Key() { return key_; }

private:
    uint8_t positionBlock_[btrieve::kPositionBlockSize] = {};
    uint8_t key_[kKeyBufferSize] = {};
    bool open_ = false;
};

// An error about a dictionary file, with the engine's reason where it gives one (a database server that
// cannot be reached: its service and why).
std::string WithReason(const std::string& text) {
    const std::string& reason = btrieve::LastErrorText();
    return reason.empty() ? text : text + ": " + reason;
}

}  // namespace

TDDFTable::TDDFTable(const std::string& tableName, const std::string& ddfDirectory) {
    const std::string folder = FolderPrefix(ddfDirectory);
    ReadFileEntry(tableName, folder);
    ReadFields(folder);
    ReadSegments(folder);

    std::stable_sort(segments_.begin(), segments_.end(), [](const DdfIndexRecord& a, const DdfIndexRecord& b) {
        if (a.IndexNumber() != b.IndexNumber()) return a.IndexNumber() < b.IndexNumber();
        return a.SegmentNumber() < b.SegmentNumber();
    });
    // A key built on a field the table does not have would be wrong silently; call the dictionary damaged.
    for (const DdfIndexRecord& segment : segments_) {
        if (!FindField(segment.FieldId()))
            throw EBtrException("Damaged dictionary: index " + std::to_string(segment.IndexNumber()) + " of " +
                                rtl::Trim(tableName_) + " uses field " + std::to_string(segment.FieldId()) +
                                ", which FIELD.DDF does not hold.");
    }

    for (const DdfFieldRecord& field : fields_) recordLength_ = static_cast<uint16_t>(recordLength_ + field.Size());
    fieldCount_ = static_cast<uint16_t>(fields_.size());
}

TDDFTable::~TDDFTable() = default;

void TDDFTable::ReadFileEntry(const std::string& tableName, const std::string& folder) {
    DictionaryFile file;
    uint8_t record[kFileRecordSize] = {};
    if (file.Open(folder + "FILE.DDF") != btrieve::kStatusSuccess)
        throw EBtrException(WithReason("Error opening FILE.DDF"));
    if (file.Get(btrieve::kOpGetFirst, record, sizeof record, 1) != btrieve::kStatusSuccess)
        throw EBtrException(WithReason("Error moving to first record of FILE.DDF"));
    std::memset(file.Key(), 0, kKeyBufferSize);
    std::memcpy(file.Key(), tableName.data(), std::min<size_t>(tableName.size(), kKeyBufferSize));
    if (file.Get(btrieve::kOpGetEqual, record, sizeof record, 1) != btrieve::kStatusSuccess)
        throw EBtrException("Error cold not locate entry " + tableName + ".");

    tableId_ = ddfdetail::Read16(record);
    tableName_.assign(reinterpret_cast<const char*>(record + 2), 20);
    // The engine's key may ignore letter case; only an exact name (blanks aside) gives the location.
    if (rtl::Trim(tableName_) == rtl::Trim(tableName)) {
        storedLocation_.assign(reinterpret_cast<const char*>(record + 22), 64);
        // The file-name part: after the last backslash or colon ("/" too, which separates folders here).
        const size_t cut = storedLocation_.find_last_of("\\:/");
        const std::string fileName = cut == std::string::npos ? storedLocation_ : storedLocation_.substr(cut + 1);
        filePath_ = rtl::Trim(folder + fileName);
        fileFlags_ = record[86];
    }
}

void TDDFTable::ReadFields(const std::string& folder) {
    DictionaryFile file;
    DdfFieldRecord record;
    if (file.Open(folder + "FIELD.DDF") != btrieve::kStatusSuccess)
        throw EBtrException(WithReason("Error opening FIELD.DDF"));
    if (file.Get(btrieve::kOpGetFirst, record.bytes.data(), DdfFieldRecord::kSize, 1) != btrieve::kStatusSuccess)
        throw EBtrException(WithReason("Error moving to first record of FIELD.DDF"));
    Write16(file.Key(), tableId_);
    int16_t status = file.Get(btrieve::kOpGetGreaterOrEqual, record.bytes.data(), DdfFieldRecord::kSize, 1);
    if (status != btrieve::kStatusSuccess)
        throw EBtrException("Error cold not locate entry " + std::to_string(tableId_) + "in FIELD.DDF.");
    while (status == btrieve::kStatusSuccess && record.TableId() == tableId_) {
        fields_.push_back(record);
        status = file.Get(btrieve::kOpGetNext, record.bytes.data(), DdfFieldRecord::kSize, 1);
    }
}

void TDDFTable::ReadSegments(const std::string& folder) {
    DictionaryFile file;
    DdfIndexRecord record;
    if (file.Open(folder + "Index.DDF") != btrieve::kStatusSuccess)
        throw EBtrException(WithReason("Error opening INDEX.DDF"));
    // A table without indexes is valid: running off the end of INDEX.DDF (also an empty one) before reaching
    // the table's id means it has no segments, not that the dictionary is unreadable.
    int16_t status = file.Get(btrieve::kOpGetFirst, record.bytes.data(), DdfIndexRecord::kSize, 0);
    if (status == btrieve::kStatusEndOfFile) return;
    if (status != btrieve::kStatusSuccess)
        throw EBtrException(WithReason("Error moving to first record of INDEX.DDF"));
    Write16(file.Key(), tableId_);
    status = file.Get(btrieve::kOpGetGreaterOrEqual, record.bytes.data(), DdfIndexRecord::kSize, 0);
    if (status == btrieve::kStatusEndOfFile) return;
    if (status != btrieve::kStatusSuccess)
        throw EBtrException("Error cold not locate entry " + std::to_string(tableId_) + "in Index.DDF.");
    while (status == btrieve::kStatusSuccess && record.TableId() == tableId_) {
        segments_.push_back(record);
        status = file.Get(btrieve::kOpGetNext, record.bytes.data(), DdfIndexRecord::kSize, 0);
    }
}

const DdfFieldRecord* TDDFTable::FindField(uint16_t fieldId) const {
    for (const DdfFieldRecord& field : fields_)
        if (field.FieldId() == fieldId) return &field;
    return nullptr;
}

std::vector<uint8_t> TDDFTable::CreationBuffer(uint16_t pageSize) const {
    std::vector<uint8_t> buffer(kSpecSize + kSpecSize * segments_.size(), 0);
    uint8_t* spec = buffer.data();
    Write16(spec + 0, recordLength_);
    Write16(spec + 2, pageSize);
    // Index numbers may skip (0 and 2): the count is the highest number + 1.
    uint16_t indexes = 0;
    for (const DdfIndexRecord& segment : segments_)
        indexes = std::max<uint16_t>(indexes, static_cast<uint16_t>(segment.IndexNumber() + 1));
    Write16(spec + 4, indexes);
    Write16(spec + 10, fileFlags_);

    uint8_t* key = spec + kSpecSize;
    for (const DdfIndexRecord& segment : segments_) {
        const DdfFieldRecord* field = FindField(segment.FieldId());  // present: checked when the table was read
        uint16_t length = field->Size();
        // Integer keys come in even sizes only; an odd-sized integer field's key takes the byte after it.
        if (field->DataType() == btrieve::kTypeInteger && length % 2 == 1) ++length;
        Write16(key + 0, static_cast<uint16_t>(field->Offset() + 1));
        Write16(key + 2, length);
        Write16(key + 4, segment.Flags());
        key[10] = field->DataType();
        key += kSpecSize;
    }
    return buffer;
}

int TDDFTable::CreateFile(const std::string& path, uint16_t pageSize) const {
    std::vector<uint8_t> buffer;
    std::vector<uint8_t> keyBuffer;
    std::vector<uint8_t> positionBlock;
    try {
        buffer = CreationBuffer(pageSize);
        keyBuffer.assign(kKeyBufferSize, 0);
        positionBlock.assign(btrieve::kPositionBlockSize, 0);
    } catch (const std::bad_alloc&) {
        return kStatusMemory;
    }
    // The limit applies to the path as the caller gives it (its Windows form), not to where it maps.
    if (path.size() > kMaxCreatePath) throw EBtrException("The path cannot be greate then 80 characters");
    std::memcpy(keyBuffer.data(), path.data(), path.size());
    uint32_t length = static_cast<uint32_t>(buffer.size());
    return BTRCALL(btrieve::kOpCreate, positionBlock.data(), buffer.data(), &length, keyBuffer.data(), kKeyBufferSize,
                   btrieve::kCreateNoReplace);
}

}  // namespace shared
