#include "platform/db/TtbTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/btrieve/KeyTypes.h"
#include "platform/db/Dictionary.h"
#include "platform/db/DictionaryWriter.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/FieldCodec.h"
#include "platform/db/IndexName.h"
#include "platform/db/KeyOrder.h"
#include "platform/db/StringPadding.h"
#include "platform/db/TtbDatabase.h"
#include "platform/db/TtbSession.h"
#include "platform/db/ValueText.h"
#include "platform/win/Paths.h"

namespace db {
namespace {

constexpr int kStatusInvalidPositioning = 8;

bool IsPath(const std::string& name) { return name.find_first_of("\\/:") != std::string::npos; }

std::string FileNameOf(const std::string& path) {
    size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string VariantText(const Variant& v) {
    struct Visitor {
        std::string operator()(std::monostate) { return std::string(); }
        std::string operator()(const std::string& s) { return s; }
        std::string operator()(int64_t i) { return std::to_string(i); }
        std::string operator()(double d) { return FloatText(d); }
        std::string operator()(bool b) { return b ? "True" : "False"; }
    };
    return std::visit(Visitor{}, v.Value());
}

}  // namespace

int TtbTable::KeyValues::Count(const IndexDef& index) const {
    int n = 0;
    for (const SegmentDef& s : index.segments) {
        if (s.field >= static_cast<int>(assigned.size()) || !assigned[s.field]) break;
        ++n;
    }
    return n;
}

TtbTable::TtbTable() = default;

TtbTable::~TtbTable() {
    try {
        Close();
    } catch (...) {
        // Closing only discards; an engine failure on close leaves nothing to save.
    }
}

// ---- binding -------------------------------------------------------------------------------------

void TtbTable::CheckActive() const {
    if (state_ == TDataSetState::dsInactive) throw EDatabaseError("Cannot perform this operation on a closed dataset");
}

void TtbTable::CheckInactive() const {
    if (state_ != TDataSetState::dsInactive) throw EDatabaseError("Cannot perform this operation on an open dataset");
}

void TtbTable::CheckWritable() const {
    if (readOnly_) throw EDatabaseError("Cannot modify a read-only dataset");
}

void TtbTable::SetDatabaseName(const std::string& name) {
    CheckInactive();
    databaseName_ = name;
}

void TtbTable::SetSessionName(const std::string& name) {
    CheckInactive();
    sessionName_ = name;
}

void TtbTable::SetTableName(const std::string& name) {
    CheckInactive();
    tableName_ = name;
}

void TtbTable::SetReadOnly(bool value) {
    CheckInactive();
    readOnly_ = value;
}

void TtbTable::SetIndexName(const std::string& name) {
    if (!Active()) {
        indexName_ = name;
        indexFieldNames_.clear();
        return;
    }
    CheckBrowseMode();
    std::string oldName = indexName_, oldFields = indexFieldNames_;
    indexName_ = name;
    indexFieldNames_.clear();
    int rank;
    try {
        rank = ResolveIndex(def_);
    } catch (...) {
        indexName_ = oldName;
        indexFieldNames_ = oldFields;
        throw;
    }
    ApplyIndex(rank);
}

void TtbTable::SetIndexFieldNames(const std::string& names) {
    if (!Active()) {
        indexFieldNames_ = names;
        indexName_.clear();
        return;
    }
    CheckBrowseMode();
    std::string oldName = indexName_, oldFields = indexFieldNames_;
    indexFieldNames_ = names;
    indexName_.clear();
    int rank;
    try {
        rank = ResolveIndex(def_);
    } catch (...) {
        indexName_ = oldName;
        indexFieldNames_ = oldFields;
        throw;
    }
    ApplyIndex(rank);
}

TtbDatabase& TtbTable::ResolveDatabase() {
    if (databaseName_.empty()) throw EDatabaseError("Missing DatabaseName for table " + tableName_);
    return Sessions(sessionName_).OpenDatabase(databaseName_);
}

void TtbTable::ResolveTable(TtbDatabase& database, TableDef& def, std::string& path) {
    if (tableName_.empty()) throw EDatabaseError("Missing TableName");
    const Dictionary& dictionary = database.GetDictionary();
    if (IsPath(tableName_)) {
        // A file opened by path takes the layout of the entry stored under the same file name.
        const TableDef* t = dictionary.FindByFileName(FileNameOf(tableName_));
        if (!t) throw EBtrieveError(kStatusFileNotFound, tableName_);
        def = *t;
        path = tableName_;
        return;
    }
    const TableDef* t = dictionary.FindTable(tableName_);
    if (!t) t = dictionary.FindByFileName(tableName_);
    if (!t) throw EBtrieveError(kStatusFileNotFound, JoinPath(dictionary.Folder(), tableName_));
    def = *t;
    path = DataFilePath(dictionary.Folder(), t->location);
}

int TtbTable::ResolveIndex(const TableDef& def) const {
    if (!indexFieldNames_.empty()) {
        std::vector<std::string> names = SplitIndexFieldNames(indexFieldNames_);
        for (size_t rank = 0; rank < def.indexes.size() && !names.empty(); ++rank) {
            const IndexDef& index = def.indexes[rank];
            if (index.segments.size() < names.size()) continue;
            bool match = true;
            for (size_t i = 0; i < names.size() && match; ++i)
                match = win::SameName(def.fields[index.segments[i].field].name, names[i]);
            if (match) return static_cast<int>(rank);
        }
        throw EDatabaseError("No index for fields '" + indexFieldNames_ + "'");
    }
    if (indexName_.find_first_not_of(' ') != std::string::npos) {
        std::optional<int> number = ParseIndexNumber(indexName_);
        int rank = number ? def.FindIndex(*number) : -1;
        if (rank < 0) throw EDatabaseError("Index '" + indexName_ + "' not found");
        return rank;
    }
    return def.indexes.empty() ? -1 : 0;
}

std::vector<std::string> TtbTable::GetIndexNames() {
    TableDef def;
    if (Active()) {
        def = def_;
    } else {
        std::string path;
        ResolveTable(ResolveDatabase(), def, path);
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < def.indexes.size(); ++i) names.push_back(def.IndexName(static_cast<int>(i)));
    return names;
}

std::vector<std::string> TtbTable::GetFieldNames() {
    TableDef def;
    if (Active()) {
        def = def_;
    } else {
        std::string path;
        ResolveTable(ResolveDatabase(), def, path);
    }
    std::vector<std::string> names;
    for (const FieldDef& f : def.fields) names.push_back(f.name);
    return names;
}

// ---- open and close ------------------------------------------------------------------------------

void TtbTable::Open() {
    if (Active()) return;
    TtbDatabase& database = ResolveDatabase();
    TableDef def;
    std::string path;
    ResolveTable(database, def, path);
    int rank = ResolveIndex(def);

    auto file = std::make_unique<EngineFile>(&database);
    int status = file->Open(path, readOnly_ ? kOpenReadOnly : kOpenNormal);
    if (status == kStatusFileNotFound) throw EBtrieveError(status, path);
    if (status != kStatusOk) throw EBtrieveError(status);
    uint32_t count = 0;
    uint16_t length = 0;
    status = file->Stat(count, length);
    if (status != kStatusOk) throw EBtrieveError(status);

    def_ = std::move(def);
    filePath_ = path;
    file_ = std::move(file);
    database_ = &database;
    engineLength_ = length;
    recordLength_ = std::max<uint16_t>(def_.RecordLength(), length);
    current_.assign(recordLength_, 0);
    fetch_.assign(recordLength_, 0);
    edit_.clear();
    for (KeyValues* k : {&search_, &rangeStart_, &rangeEnd_, &keyBackup_}) {
        k->record.assign(recordLength_, 0);
        k->assigned.assign(def_.fields.size(), false);
    }
    fields_.clear();
    for (size_t i = 0; i < def_.fields.size(); ++i)
        fields_.push_back(std::make_unique<TField>(*this, static_cast<int>(i)));
    rank_ = rank;
    rangeActive_ = false;
    modified_ = false;
    state_ = TDataSetState::dsBrowse;
    try {
        SeekFirst();
        bof_ = true;
    } catch (...) {
        Close();
        throw;
    }
}

void TtbTable::Close() {
    if (!Active()) return;
    state_ = TDataSetState::dsInactive;
    modified_ = false;
    hasCurrent_ = false;
    positioned_ = false;
    eof_ = bof_ = true;
    rangeActive_ = false;
    fields_.clear();
    std::unique_ptr<EngineFile> file = std::move(file_);
    database_ = nullptr;
    if (file) file->Close();
}

// ---- fields --------------------------------------------------------------------------------------

TField* TtbTable::Fields(int index) const {
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError("List index out of bounds (" + std::to_string(index) + ")");
    return fields_[index].get();
}

TField* TtbTable::FindField(const std::string& name) const {
    for (const auto& f : fields_)
        if (win::SameName(f->FieldName(), name)) return f.get();
    return nullptr;
}

TField* TtbTable::FieldByName(const std::string& name) const {
    TField* f = FindField(name);
    if (!f)
        throw EDatabaseError((tableName_.empty() ? std::string() : tableName_ + ": ") + "Field '" + name +
                             "' not found");
    return f;
}

const uint8_t* TtbTable::ReadBuffer() const {
    switch (state_) {
        case TDataSetState::dsEdit:
        case TDataSetState::dsInsert:
            return edit_.data();
        case TDataSetState::dsSetKey:
            return const_cast<TtbTable*>(this)->KeyValuesOf(editingKey_).record.data();
        default:
            return current_.data();
    }
}

uint8_t* TtbTable::WriteBuffer(int fieldIndex) {
    switch (state_) {
        case TDataSetState::dsEdit:
        case TDataSetState::dsInsert:
            modified_ = true;
            return edit_.data();
        case TDataSetState::dsSetKey: {
            KeyValues& k = KeyValuesOf(editingKey_);
            k.assigned[fieldIndex] = true;
            return k.record.data();
        }
        case TDataSetState::dsBrowse:
            throw EDatabaseError("Dataset not in edit or insert mode");
        default:
            throw EDatabaseError("Cannot perform this operation on a closed dataset");
    }
}

std::vector<uint8_t> TtbTable::BlankRecord() const {
    std::vector<uint8_t> record(recordLength_, 0);
    bool padded = StringPaddedSpaces();
    for (const FieldDef& f : def_.fields)
        if (KindOf(f) == ValueKind::Text) ClearField(f, record.data(), padded);
    return record;
}

// ---- engine access -------------------------------------------------------------------------------

int TtbTable::Get(Op op, const std::vector<uint8_t>* key) {
    if (key) {
        keyBuffer_.fill(0);
        std::memcpy(keyBuffer_.data(), key->data(), std::min(key->size(), keyBuffer_.size()));
    }
    uint32_t length = recordLength_;
    return file_->Call(op, fetch_.data(), &length, keyBuffer_.data(), static_cast<int8_t>(rank_ < 0 ? 0 : rank_));
}

int TtbTable::Walk(bool forward) {
    if (rank_ < 0) return Get(forward ? Op::StepNext : Op::StepPrevious);
    return Get(forward ? Op::GetNext : Op::GetPrevious);
}

std::vector<uint8_t> TtbTable::Position() {
    std::vector<uint8_t> position(4, 0);
    uint32_t length = 4;
    if (file_->Call(Op::GetPosition, position.data(), &length, keyBuffer_.data(), 0) != kStatusOk) position.clear();
    return position;
}

std::vector<uint8_t> TtbTable::KeyFrom(const uint8_t* record) const { return BuildKey(def_, *CurrentIndex(), record); }

std::vector<uint8_t> TtbTable::BoundRecord(const KeyValues& values, bool highest) const {
    std::vector<uint8_t> record = values.record;
    const IndexDef& index = *CurrentIndex();
    int count = values.Count(index);
    for (size_t i = count; i < index.segments.size(); ++i) {
        const SegmentDef& s = index.segments[i];
        FillSegmentExtreme(def_.fields[s.field], s.flags, record.data(), highest);
    }
    return record;
}

// Puts the engine's position block back on the current row: by physical position in a table
// without index, else by key (walking duplicates to the row with the same bytes).
bool TtbTable::EnsurePositioned() {
    if (positioned_) return true;
    if (!hasCurrent_) return false;
    if (rank_ < 0) {
        if (physical_.size() != 4) return false;
        std::memcpy(fetch_.data(), physical_.data(), 4);
        uint32_t length = recordLength_;
        int status = file_->Call(Op::GetDirect, fetch_.data(), &length, keyBuffer_.data(), -1);
        positioned_ = status == kStatusOk;
        return positioned_;
    }
    const IndexDef& index = *CurrentIndex();
    bool duplicates = std::any_of(index.segments.begin(), index.segments.end(),
                                  [](const SegmentDef& s) { return s.flags & btrieve::kKeyDuplicates; });
    std::vector<uint8_t> key = KeyFrom(current_.data());
    int status = Get(Op::GetEqual, &key);
    const int all = static_cast<int>(index.segments.size());
    while (status == kStatusOk) {
        // A unique key names the row even when another client changed its other fields.
        if (!duplicates || std::memcmp(fetch_.data(), current_.data(), recordLength_) == 0) {
            positioned_ = true;
            return true;
        }
        status = Get(Op::GetNext);
        if (status == kStatusOk && CompareKeys(def_, index, fetch_.data(), current_.data(), all) != 0) break;
    }
    return false;
}

// ---- row checks and seeks ------------------------------------------------------------------------

bool TtbTable::InRange(const uint8_t* record) const {
    if (!rangeActive_ || rank_ < 0) return true;
    const IndexDef& index = *CurrentIndex();
    int startCount = rangeStart_.Count(index), endCount = rangeEnd_.Count(index);
    if (startCount > 0 && CompareKeys(def_, index, record, rangeStart_.record.data(), startCount) < 0) return false;
    if (endCount > 0 && CompareKeys(def_, index, record, rangeEnd_.record.data(), endCount) > 0) return false;
    return true;
}

TtbTable::Verdict TtbTable::Check(const uint8_t* record, bool forward) const {
    if (rangeActive_ && rank_ >= 0) {
        const IndexDef& index = *CurrentIndex();
        int startCount = rangeStart_.Count(index), endCount = rangeEnd_.Count(index);
        if (startCount > 0 && CompareKeys(def_, index, record, rangeStart_.record.data(), startCount) < 0)
            return forward ? Verdict::Skip : Verdict::Stop;
        if (endCount > 0 && CompareKeys(def_, index, record, rangeEnd_.record.data(), endCount) > 0)
            return forward ? Verdict::Stop : Verdict::Skip;
    }
    return Passes(record) ? Verdict::Accept : Verdict::Skip;
}

bool TtbTable::Settle(int status, bool forward) {
    while (status == kStatusOk) {
        Verdict v = Check(fetch_.data(), forward);
        if (v == Verdict::Accept) return true;
        if (v == Verdict::Stop) break;
        status = Walk(forward);
    }
    if (status != kStatusOk && status != kStatusEndOfFile && status != kStatusKeyNotFound) {
        positioned_ = false;
        throw EBtrieveError(status);
    }
    positioned_ = false;
    return false;
}

void TtbTable::SetCurrentFromFetch() {
    current_ = fetch_;
    hasCurrent_ = true;
    positioned_ = true;
    eof_ = bof_ = false;
    if (rank_ < 0) physical_ = Position();
}

void TtbTable::SetEmpty() {
    hasCurrent_ = false;
    positioned_ = false;
    eof_ = bof_ = true;
    std::fill(current_.begin(), current_.end(), 0);
    physical_.clear();
}

bool TtbTable::SeekFirst() {
    int status;
    if (rank_ < 0) {
        status = Get(Op::StepFirst);
    } else if (rangeActive_ && rangeStart_.Count(*CurrentIndex()) > 0) {
        std::vector<uint8_t> key = KeyFrom(BoundRecord(rangeStart_, false).data());
        status = Get(Op::GetGreaterOrEqual, &key);
    } else {
        status = Get(Op::GetFirst);
    }
    if (Settle(status, true)) {
        SetCurrentFromFetch();
        return true;
    }
    SetEmpty();
    return false;
}

bool TtbTable::SeekLast() {
    int status;
    if (rank_ < 0) {
        status = Get(Op::StepLast);
    } else if (rangeActive_ && rangeEnd_.Count(*CurrentIndex()) > 0) {
        std::vector<uint8_t> key = KeyFrom(BoundRecord(rangeEnd_, true).data());
        status = Get(Op::GetLessOrEqual, &key);
    } else {
        status = Get(Op::GetLast);
    }
    if (Settle(status, false)) {
        SetCurrentFromFetch();
        return true;
    }
    SetEmpty();
    return false;
}

// ---- cursor --------------------------------------------------------------------------------------

void TtbTable::CheckBrowseMode() {
    CheckActive();
    switch (state_) {
        case TDataSetState::dsEdit:
        case TDataSetState::dsInsert:
            if (modified_)
                Post();
            else
                Cancel();
            break;
        case TDataSetState::dsSetKey:
            state_ = TDataSetState::dsBrowse;
            break;
        default:
            break;
    }
}

void TtbTable::First() {
    CheckBrowseMode();
    SeekFirst();
    bof_ = true;
}

void TtbTable::Last() {
    CheckBrowseMode();
    SeekLast();
    eof_ = true;
}

void TtbTable::Next() {
    CheckBrowseMode();
    if (!hasCurrent_) {
        eof_ = bof_ = true;
        return;
    }
    if (eof_) return;
    int status;
    if (EnsurePositioned()) {
        status = Walk(true);
    } else if (rank_ >= 0) {
        // The current row is gone (another client deleted or re-keyed it): go on after its key.
        std::vector<uint8_t> key = KeyFrom(current_.data());
        status = Get(Op::GetGreater, &key);
    } else {
        status = kStatusEndOfFile;
    }
    if (Settle(status, true)) {
        SetCurrentFromFetch();
    } else {
        eof_ = true;
        bof_ = false;
    }
}

void TtbTable::Prior() {
    CheckBrowseMode();
    if (!hasCurrent_) {
        eof_ = bof_ = true;
        return;
    }
    if (bof_) return;
    int status;
    if (EnsurePositioned()) {
        status = Walk(false);
    } else if (rank_ >= 0) {
        std::vector<uint8_t> key = KeyFrom(current_.data());
        status = Get(Op::GetLess, &key);
    } else {
        status = kStatusEndOfFile;
    }
    if (Settle(status, false)) {
        SetCurrentFromFetch();
    } else {
        bof_ = true;
        eof_ = false;
    }
}

int TtbTable::MoveBy(int distance) {
    CheckBrowseMode();
    int moved = 0;
    while (distance > 0 && !eof_) {
        Next();
        if (!eof_) ++moved;
        --distance;
    }
    while (distance < 0 && !bof_) {
        Prior();
        if (!bof_) --moved;
        ++distance;
    }
    return moved;
}

int TtbTable::RecordCount() {
    CheckActive();
    if (!rangeActive_ || rank_ < 0) {
        uint32_t count = 0;
        uint16_t length = 0;
        db::Check(file_->Stat(count, length));
        return static_cast<int>(count);
    }
    // Counting walks the engine cursor; the current row is found again by key when needed.
    int count = 0;
    int status;
    if (rangeStart_.Count(*CurrentIndex()) > 0) {
        std::vector<uint8_t> key = KeyFrom(BoundRecord(rangeStart_, false).data());
        status = Get(Op::GetGreaterOrEqual, &key);
    } else {
        status = Get(Op::GetFirst);
    }
    while (Settle(status, true)) {
        ++count;
        status = Walk(true);
    }
    positioned_ = false;
    return count;
}

void TtbTable::Refresh() {
    CheckBrowseMode();
    if (!hasCurrent_) {
        First();
        return;
    }
    positioned_ = false;
    if (EnsurePositioned() && Passes(fetch_.data()) && InRange(fetch_.data())) {
        SetCurrentFromFetch();
        return;
    }
    int status;
    if (rank_ >= 0) {
        std::vector<uint8_t> key = KeyFrom(current_.data());
        status = Get(Op::GetGreaterOrEqual, &key);
    } else {
        status = Get(Op::StepFirst);
    }
    if (Settle(status, true))
        SetCurrentFromFetch();
    else if (SeekLast())
        eof_ = true;
}

TBookmark TtbTable::GetBookmark() const {
    CheckActive();
    if (!hasCurrent_) return TBookmark{};
    return TBookmark{current_, physical_};
}

void TtbTable::GotoBookmark(const TBookmark& bookmark) {
    CheckBrowseMode();
    if (!bookmark.Valid() || bookmark.record.size() != current_.size()) throw EDatabaseError("Invalid bookmark");
    current_ = bookmark.record;
    physical_ = bookmark.position;
    hasCurrent_ = true;
    positioned_ = false;
    if (!EnsurePositioned()) {
        Refresh();
        throw EDatabaseError("Record not found");
    }
    SetCurrentFromFetch();
}

// ---- keys ----------------------------------------------------------------------------------------

TtbTable::KeyValues& TtbTable::KeyValuesOf(KeyBuffer which) {
    switch (which) {
        case KeyBuffer::RangeStart:
            return rangeStart_;
        case KeyBuffer::RangeEnd:
            return rangeEnd_;
        default:
            return search_;
    }
}

void TtbTable::BeginKey(KeyBuffer which, bool clear) {
    CheckBrowseMode();
    if (rank_ < 0) throw EDatabaseError("Table " + tableName_ + " has no index");
    KeyValues& k = KeyValuesOf(which);
    keyBackup_ = k;
    if (clear) {
        std::fill(k.record.begin(), k.record.end(), 0);
        std::fill(k.assigned.begin(), k.assigned.end(), false);
    }
    editingKey_ = which;
    state_ = TDataSetState::dsSetKey;
}

void TtbTable::FillKey(KeyValues& key, const std::vector<Variant>& values) {
    const IndexDef& index = *CurrentIndex();
    try {
        if (values.size() > index.segments.size())
            throw EDatabaseError("Too many key values for index " + def_.IndexName(rank_));
        for (size_t i = 0; i < values.size(); ++i) fields_[index.segments[i].field]->SetValue(values[i]);
    } catch (...) {
        key = keyBackup_;
        state_ = TDataSetState::dsBrowse;
        throw;
    }
}

void TtbTable::SetKey() { BeginKey(KeyBuffer::Search, true); }

void TtbTable::EditKey() { BeginKey(KeyBuffer::Search, false); }

bool TtbTable::GotoKey() {
    CheckBrowseMode();
    return SeekKey(search_, true);
}

void TtbTable::GotoNearest() {
    CheckBrowseMode();
    SeekKey(search_, false);
}

bool TtbTable::FindKey(const std::vector<Variant>& values) {
    BeginKey(KeyBuffer::Search, true);
    FillKey(search_, values);
    state_ = TDataSetState::dsBrowse;
    return SeekKey(search_, true);
}

void TtbTable::FindNearest(const std::vector<Variant>& values) {
    BeginKey(KeyBuffer::Search, true);
    FillKey(search_, values);
    state_ = TDataSetState::dsBrowse;
    SeekKey(search_, false);
}

// Finds the first row at or after the key values (the leading segments given, the rest open) that
// lies inside the range; `exact` also asks the given segments to be equal. A failed exact search
// leaves the cursor where it was; a failed nearest search stands at Eof.
bool TtbTable::SeekKey(const KeyValues& values, bool exact) {
    if (rank_ < 0) throw EDatabaseError("Table " + tableName_ + " has no index");
    const IndexDef& index = *CurrentIndex();
    const int count = values.Count(index);
    const int all = static_cast<int>(index.segments.size());
    std::vector<uint8_t> low = BoundRecord(values, false);
    if (rangeActive_ && rangeStart_.Count(index) > 0) {
        std::vector<uint8_t> start = BoundRecord(rangeStart_, false);
        if (CompareKeys(def_, index, start.data(), low.data(), all) > 0) low = start;
    }
    std::vector<uint8_t> key = KeyFrom(low.data());
    int status = Get(Op::GetGreaterOrEqual, &key);
    bool found = false;
    while (status == kStatusOk) {
        if (exact && count > 0 && CompareKeys(def_, index, fetch_.data(), values.record.data(), count) != 0) break;
        Verdict v = Check(fetch_.data(), true);
        if (v == Verdict::Accept) {
            found = true;
            break;
        }
        if (v == Verdict::Stop) break;
        status = Walk(true);
    }
    if (status != kStatusOk && status != kStatusEndOfFile && status != kStatusKeyNotFound) {
        positioned_ = false;
        throw EBtrieveError(status);
    }
    if (found) {
        SetCurrentFromFetch();
        return true;
    }
    positioned_ = false;
    if (!exact) {
        SeekLast();
        eof_ = true;
    }
    return false;
}

bool TtbTable::Locate(const std::string& keyFields, const std::vector<Variant>& values, TLocateOptions options) {
    CheckBrowseMode();
    std::vector<std::string> names = SplitIndexFieldNames(keyFields);
    if (names.empty() || names.size() != values.size())
        throw EDatabaseError("Locate needs one value for each of the fields '" + keyFields + "'");
    std::vector<const FieldDef*> fields;
    for (const std::string& n : names) fields.push_back(&FieldByName(n)->Def());

    auto matches = [&](const uint8_t* record) {
        for (size_t i = 0; i < fields.size(); ++i) {
            const FieldDef& f = *fields[i];
            const Variant& v = values[i];
            ValueKind kind = KindOf(f);
            if (kind == ValueKind::Text || kind == ValueKind::Bytes || std::holds_alternative<std::string>(v.Value())) {
                std::string have, want = TrimRight(VariantText(v));
                if (kind == ValueKind::Text || kind == ValueKind::Bytes)
                    have = ReadText(f, record);
                else if (kind == ValueKind::Date)
                    have = IsZero(f, record) ? std::string() : DateText(ReadDateTime(f, record));
                else if (kind == ValueKind::Integer)
                    have = std::to_string(ReadInteger(f, record));
                else if (kind == ValueKind::Boolean)
                    have = ReadBoolean(f, record) ? "True" : "False";
                else
                    have = FloatText(ReadNumber(f, record));
                if (options & loCaseInsensitive) {
                    have = Upper(have);
                    want = Upper(want);
                }
                bool ok = (options & loPartialKey) ? have.starts_with(want) : have == want;
                if (!ok) return false;
                continue;
            }
            double want = 0;
            if (auto* i64 = std::get_if<int64_t>(&v.Value()))
                want = static_cast<double>(*i64);
            else if (auto* d = std::get_if<double>(&v.Value()))
                want = *d;
            else if (auto* b = std::get_if<bool>(&v.Value()))
                want = *b ? 1 : 0;
            double have = kind == ValueKind::Integer   ? static_cast<double>(ReadInteger(f, record))
                          : kind == ValueKind::Boolean ? (ReadBoolean(f, record) ? 1 : 0)
                                                       : ReadNumber(f, record);
            if (kind == ValueKind::Date) want = std::floor(want);
            if (have != want) return false;
        }
        return true;
    };

    int status;
    if (rank_ < 0) {
        status = Get(Op::StepFirst);
    } else if (rangeActive_ && rangeStart_.Count(*CurrentIndex()) > 0) {
        std::vector<uint8_t> key = KeyFrom(BoundRecord(rangeStart_, false).data());
        status = Get(Op::GetGreaterOrEqual, &key);
    } else {
        status = Get(Op::GetFirst);
    }
    while (Settle(status, true)) {
        if (matches(fetch_.data())) {
            SetCurrentFromFetch();
            return true;
        }
        status = Walk(true);
    }
    positioned_ = false;
    return false;
}

// ---- ranges --------------------------------------------------------------------------------------

void TtbTable::SetRangeStart() { BeginKey(KeyBuffer::RangeStart, true); }

void TtbTable::SetRangeEnd() { BeginKey(KeyBuffer::RangeEnd, true); }

void TtbTable::EditRangeStart() { BeginKey(KeyBuffer::RangeStart, false); }

void TtbTable::EditRangeEnd() { BeginKey(KeyBuffer::RangeEnd, false); }

void TtbTable::ApplyRange() {
    CheckBrowseMode();
    if (rank_ < 0) throw EDatabaseError("Table " + tableName_ + " has no index");
    rangeActive_ = true;
    First();
}

void TtbTable::SetRange(const std::vector<Variant>& startValues, const std::vector<Variant>& endValues) {
    // A value that does not convert leaves the range as it was.
    KeyValues oldStart = rangeStart_, oldEnd = rangeEnd_;
    SetRangeStart();
    try {
        FillKey(rangeStart_, startValues);
        SetRangeEnd();
        FillKey(rangeEnd_, endValues);
    } catch (...) {
        rangeStart_ = std::move(oldStart);
        rangeEnd_ = std::move(oldEnd);
        throw;
    }
    ApplyRange();
}

void TtbTable::CancelRange() {
    CheckBrowseMode();
    if (!rangeActive_) return;
    rangeActive_ = false;
    if (!hasCurrent_) First();
}

void TtbTable::ApplyIndex(int rank) {
    rangeActive_ = false;
    for (KeyValues* k : {&search_, &rangeStart_, &rangeEnd_}) {
        std::fill(k->record.begin(), k->record.end(), 0);
        std::fill(k->assigned.begin(), k->assigned.end(), false);
    }
    bool keyed = rank_ >= 0 && rank >= 0;
    rank_ = rank;
    positioned_ = false;
    // The current row stays current in the new order; it is found again by its new key.
    if (!hasCurrent_ || !keyed || !EnsurePositioned()) SeekFirst();
}

// ---- editing -------------------------------------------------------------------------------------

void TtbTable::Append() { Insert(); }

void TtbTable::Insert() {
    CheckBrowseMode();
    CheckWritable();
    edit_ = BlankRecord();
    state_ = TDataSetState::dsInsert;
    modified_ = false;
}

void TtbTable::Edit() {
    CheckActive();
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return;
    CheckBrowseMode();
    CheckWritable();
    if (!hasCurrent_) {
        Insert();
        return;
    }
    edit_ = current_;
    state_ = TDataSetState::dsEdit;
    modified_ = false;
}

void TtbTable::Post() {
    CheckActive();
    if (state_ == TDataSetState::dsSetKey) {
        state_ = TDataSetState::dsBrowse;
        return;
    }
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
    CheckWritable();
    std::vector<uint8_t> data = edit_;
    uint32_t length = engineLength_;
    int8_t keyNumber = static_cast<int8_t>(rank_ < 0 ? -1 : rank_);
    keyBuffer_.fill(0);
    int status;
    if (state_ == TDataSetState::dsEdit) {
        if (!EnsurePositioned()) throw EBtrieveError(kStatusInvalidPositioning);
        status = file_->Call(Op::Update, data.data(), &length, keyBuffer_.data(), keyNumber);
    } else {
        status = file_->Call(Op::Insert, data.data(), &length, keyBuffer_.data(), keyNumber);
    }
    if (status != kStatusOk) {
        // Nothing was written; the row stays in edit or insert state for the caller to fix or cancel.
        positioned_ = false;
        throw EBtrieveError(status);
    }
    current_ = data;  // carries the values the engine assigned (autoincrement)
    hasCurrent_ = true;
    eof_ = bof_ = false;
    state_ = TDataSetState::dsBrowse;
    modified_ = false;
    if (rank_ < 0) {
        physical_ = Position();
        positioned_ = physical_.size() == 4;
    } else {
        positioned_ = false;
    }
}

void TtbTable::Cancel() {
    CheckActive();
    switch (state_) {
        case TDataSetState::dsEdit:
        case TDataSetState::dsInsert:
            edit_.clear();
            modified_ = false;
            state_ = TDataSetState::dsBrowse;
            break;
        case TDataSetState::dsSetKey:
            KeyValuesOf(editingKey_) = keyBackup_;
            state_ = TDataSetState::dsBrowse;
            break;
        default:
            break;
    }
}

void TtbTable::Delete() {
    CheckActive();
    if (state_ == TDataSetState::dsInsert || state_ == TDataSetState::dsSetKey) {
        Cancel();
        return;
    }
    CheckWritable();
    if (!hasCurrent_) throw EDatabaseError("Cannot perform this operation on an empty dataset");
    if (!EnsurePositioned()) throw EBtrieveError(kStatusInvalidPositioning);

    // The row after the deleted one becomes current; find it first.
    bool hasSuccessor = Settle(Walk(true), true);
    std::vector<uint8_t> successor, successorPosition;
    if (hasSuccessor) {
        successor = fetch_;
        if (rank_ < 0) successorPosition = Position();
    }
    positioned_ = false;
    if (!EnsurePositioned()) throw EBtrieveError(kStatusInvalidPositioning);
    uint32_t length = engineLength_;
    int status =
        file_->Call(Op::Delete, fetch_.data(), &length, keyBuffer_.data(), static_cast<int8_t>(rank_ < 0 ? -1 : rank_));
    positioned_ = false;
    if (status != kStatusOk) throw EBtrieveError(status);
    edit_.clear();
    modified_ = false;
    state_ = TDataSetState::dsBrowse;

    if (hasSuccessor) {
        current_ = successor;
        physical_ = successorPosition;
        hasCurrent_ = true;
        eof_ = bof_ = false;
    } else if (SeekLast()) {
        // The last row went: the new last one is current, and Eof stays false.
        eof_ = bof_ = false;
    }
}

void TtbTable::EmptyTable() {
    bool wasActive = Active();
    if (!wasActive) Open();
    try {
        CheckWritable();
        CheckBrowseMode();
        uint32_t length = recordLength_;
        for (;;) {
            int status = Get(rank_ < 0 ? Op::StepFirst : Op::GetFirst);
            if (status == kStatusEndOfFile) break;
            if (status != kStatusOk) throw EBtrieveError(status);
            length = engineLength_;
            status = file_->Call(Op::Delete, fetch_.data(), &length, keyBuffer_.data(),
                                 static_cast<int8_t>(rank_ < 0 ? -1 : rank_));
            if (status != kStatusOk) throw EBtrieveError(status);
        }
        SetEmpty();
    } catch (...) {
        positioned_ = false;
        if (!wasActive) Close();
        throw;
    }
    if (!wasActive) Close();
}

}  // namespace db
