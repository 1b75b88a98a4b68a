/*
 * A dataset over one engine file: it resolves its database and dictionary entry, opens the file,
 * and keeps the current row in current_, the row being edited in edit_, and search and range
 * values in KeyValues buffers, all recordLength_ bytes long. Every move fetches into fetch_
 * through Get or Walk and runs the row through Check, which applies the key window that
 * UpdateWindow merges from the range, the master link and the filter's bounds, then the filter
 * itself. positioned_ says whether the engine cursor still stands on current_; EnsurePositioned
 * finds it again before walks, updates and deletes. Fields read and write through ReadBuffer and
 * WriteBuffer, which follow state_ unless readTarget_ or writeTarget_ redirects them.
 */
#include "platform/db/TtbTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/btrieve/KeyTypes.h"
#include "platform/db/Dictionary.h"
#include "platform/db/DictionaryWriter.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/FieldCodec.h"
#include "platform/db/FilterExpression.h"
#include "platform/db/IndexName.h"
#include "platform/db/KeyOrder.h"
#include "platform/db/StringPadding.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TtbDatabase.h"
#include "platform/db/TtbSession.h"
#include "platform/db/ValueText.h"
#include "platform/win/Paths.h"

namespace db {
namespace {

constexpr int kStatusInvalidPositioning = 8;

// Any backslash, slash or colon makes a table name a path rather than a dictionary name:
// "data\f.btr" and "c:f.btr" both count.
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

// Gives the text Locate compares a value with: empty for no value, "True"/"False" for logicals,
// numbers through to_string or FloatText.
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
        // Only a leading run of assigned segments counts: values for segments 1 and 3 but not 2
        // give a count of 1.
        if (s.field >= static_cast<int>(assigned.size()) || !assigned[s.field]) break;
        ++n;
    }
    return n;
}

// The detail's link to its master's data source: every change of the master's row, activity or
// linked field brings the detail to the rows of the master's current values.
class TtbTable::MasterLink : public TDataLink {
public:
    explicit MasterLink(TtbTable& detail) : detail_(detail) {}

protected:
    // Each master notice recomputes the link without forcing, so MasterChanged moves the detail
    // only when the linked values actually changed.
    void ActiveChanged() override { detail_.MasterChanged(false); }
    void DataSetChanged() override { detail_.MasterChanged(false); }
    void DataSetScrolled() override { detail_.MasterChanged(false); }
    void RecordChanged(TField* field) override {
        // A change of an unlinked master field is ignored; a null field stands for the whole
        // record.
        if (!field || detail_.IsMasterField(field)) detail_.MasterChanged(false);
    }

private:
    TtbTable& detail_;
};

TtbTable::TtbTable() = default;

TtbTable::~TtbTable() {
    // Handlers belong to the owner, which is going away: no events while closing.
    BeforeClose = AfterClose = nullptr;
    try {
        Close();
    } catch (...) {
        // Closing only discards; an engine failure on close leaves nothing to save.
    }
    // The master link goes before the data sources are detached, so no master notice reaches a
    // table being destroyed.
    masterLink_.reset();
    // A copy is walked, so sources leaving the list during the call do not disturb the loop.
    for (TDataSource* source : std::vector<TDataSource*>(dataSources_)) source->SetDataSet(nullptr);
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
    // Database, session, table and read-only settings change only while closed; an open table
    // keeps the file and layout it opened with.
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

void TtbTable::SetIndexName(const std::string& name) { SelectIndex(name, std::string()); }

void TtbTable::SetIndexFieldNames(const std::string& names) { SelectIndex(std::string(), names); }

// Index name and index field names exclude each other: the one set clears the other. On an open table the
// index changes only when the new choice resolves; otherwise both stay as they were.
void TtbTable::SelectIndex(const std::string& name, const std::string& fieldNames) {
    // A closed table only records the choice; it is resolved against the dictionary at Open.
    if (!Active()) {
        indexName_ = name;
        indexFieldNames_ = fieldNames;
        physicalOrder_ = false;
        return;
    }
    // A pending edit is posted (or cancelled when nothing was written) before the order changes.
    CheckBrowseMode();
    std::string oldName = indexName_, oldFields = indexFieldNames_;
    const bool oldPhysical = physicalOrder_;
    indexName_ = name;
    indexFieldNames_ = fieldNames;
    physicalOrder_ = false;
    int rank;
    try {
        // Resolving before ApplyIndex means a choice that does not match leaves the old order, key
        // buffers and range untouched.
        rank = ResolveIndex(def_);
    } catch (...) {
        indexName_ = oldName;
        indexFieldNames_ = oldFields;
        physicalOrder_ = oldPhysical;
        throw;
    }
    ApplyIndex(rank);
}

void TtbTable::SetPhysicalOrder(bool value) {
    if (!Active()) {
        physicalOrder_ = value;
        return;
    }
    // The same value again causes no repositioning and no events.
    if (value == physicalOrder_) return;
    CheckBrowseMode();
    physicalOrder_ = value;
    ApplyIndex(ResolveIndex(def_));
}

TtbDatabase& TtbTable::ResolveDatabase() {
    if (databaseName_.empty()) throw EDatabaseError("Missing DatabaseName for table " + tableName_);
    // The database comes from the session named by sessionName_, which may create an alias
    // database for the name.
    return Sessions(sessionName_).OpenDatabase(databaseName_);
}

void TtbTable::ResolveTable(TtbDatabase& database, TableDef& def, std::string& path) {
    if (tableName_.empty()) throw EDatabaseError("Missing TableName");
    const Dictionary& dictionary = database.GetDictionary();
    if (IsPath(tableName_)) {
        // A file opened by path takes the layout of the entry stored under the same file name.
        const TableDef* t = dictionary.FindByFileName(FileNameOf(tableName_));
        // The error names the path as given, since no dictionary folder was involved.
        if (!t) throw EBtrieveError(kStatusFileNotFound, tableName_);
        def = *t;
        path = tableName_;
        return;
    }
    const TableDef* t = dictionary.FindTable(tableName_);
    // A dictionary table name is tried first, then a stored file name: "f_empmst.btr" finds the
    // entry whose location ends so.
    if (!t) t = dictionary.FindByFileName(tableName_);
    if (!t) throw EBtrieveError(kStatusFileNotFound, JoinPath(dictionary.Folder(), tableName_));
    def = *t;
    // The path joins the dictionary folder and the stored location, which may be a bare file name
    // or a path of its own.
    path = DataFilePath(dictionary.Folder(), t->location);
}

int TtbTable::ResolveIndex(const TableDef& def) const {
    // Rank -1 means physical order, walked with step operations instead of an index.
    if (physicalOrder_) return -1;
    if (!indexFieldNames_.empty()) {
        // Index field names win over the index name: the first index, in rank order, whose leading
        // segments are the named fields in that order is taken, so "EmpNo" picks "10 -
        // EmpNo+CalcDate" when no earlier index starts with EmpNo.
        std::vector<std::string> names = SplitIndexFieldNames(indexFieldNames_);
        for (size_t rank = 0; rank < def.indexes.size() && !names.empty(); ++rank) {
            const IndexDef& index = def.indexes[rank];
            if (index.segments.size() < names.size()) continue;
            bool match = true;
            for (size_t i = 0; i < names.size() && match; ++i)
                match = win::SameName(def.fields[index.segments[i].field].name, names[i]);
            if (match) return static_cast<int>(rank);
        }
        // A list that splits into no names also ends here, since the loop does not run.
        throw EDatabaseError("No index for fields '" + indexFieldNames_ + "'");
    }
    // An index name made only of blanks counts as unset.
    if (indexName_.find_first_not_of(' ') != std::string::npos) {
        std::optional<int> number = ParseIndexNumber(indexName_);
        // The name selects by the number read from it; an unreadable number or one the dictionary
        // lacks raises.
        int rank = number ? def.FindIndex(*number) : -1;
        if (rank < 0) throw EDatabaseError("Index '" + indexName_ + "' not found");
        return rank;
    }
    // With no choice made, rank 0 (the lowest-numbered index) is used, or physical order when the
    // table has no index.
    return def.indexes.empty() ? -1 : 0;
}

std::vector<std::string> TtbTable::GetIndexNames() {
    TableDef def;
    // A closed table resolves its dictionary entry afresh, so the names can be listed before Open;
    // an unknown database or table raises.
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
    // BeforeOpen fires before anything is resolved, so its handler can still set the names.
    Fire(BeforeOpen);
    TtbDatabase& database = ResolveDatabase();
    TableDef def;
    std::string path;
    ResolveTable(database, def, path);
    // The index is resolved before the file opens, so a bad index choice raises with nothing
    // opened.
    int rank = ResolveIndex(def);

    // Until Stat succeeds the file lives only in this local, so a failure raises with the table's
    // members unchanged.
    auto file = std::make_unique<EngineFile>(&database);
    int status = file->Open(path, readOnly_ ? kOpenReadOnly : kOpenNormal);
    if (status != kStatusOk) throw EBtrieveError(status, path);
    uint32_t count = 0;
    uint16_t length = 0;
    status = file->Stat(count, length);
    if (status != kStatusOk) throw EBtrieveError(status, path);

    def_ = std::move(def);
    filePath_ = path;
    file_ = std::move(file);
    database_ = &database;
    engineLength_ = length;
    // The buffers cover the longer of the dictionary record and the file's own length: 120 and 128
    // give 128; engineLength_ is what writes send.
    recordLength_ = std::max<uint16_t>(def_.RecordLength(), length);
    current_.assign(recordLength_, 0);
    fetch_.assign(recordLength_, 0);
    edit_.clear();
    // Each key buffer gets a full-width record and one assigned flag per field, indexed like
    // def_.fields.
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
    // Browse state comes first because the filter, the link and the window read fields and rank_.
    state_ = TDataSetState::dsBrowse;
    try {
        CompileFilter(filterText_, filtered_, filterOptions_);
        link_ = ComputeLink(linkValues_, linkCount_);
        UpdateWindow();
        // SeekFirst clears bof_ when it finds a row; it is set again so a freshly opened table
        // reports Bof.
        SeekFirst();
        bof_ = true;
    } catch (...) {
        // The close handlers are taken away so the cleanup Close fires none for an open the caller
        // never saw finish, then put back.
        TDataSetNotifyEvent beforeClose = std::move(BeforeClose), afterClose = std::move(AfterClose);
        BeforeClose = AfterClose = nullptr;
        Close();
        BeforeClose = std::move(beforeClose);
        AfterClose = std::move(afterClose);
        throw;
    }
    DataEvent(TDataEvent::deUpdateState);
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterOpen);
    // Scroll events follow only when a first row was found.
    if (hasCurrent_) {
        Fire(BeforeScroll);
        Fire(AfterScroll);
    }
}

void TtbTable::Close() {
    if (!Active()) return;
    Fire(BeforeClose);
    // The table is marked inactive before the file closes, so a failing close still leaves it
    // closed.
    state_ = TDataSetState::dsInactive;
    modified_ = false;
    hasCurrent_ = false;
    positioned_ = false;
    eof_ = bof_ = true;
    rangeActive_ = false;
    filter_.reset();
    link_ = Link::None;
    hasLow_ = hasHigh_ = noRows_ = false;
    std::unique_ptr<EngineFile> file = std::move(file_);
    database_ = nullptr;
    if (file) file->Close();
    // Links learn of the close while the fields still exist; they are dropped afterwards.
    DataEvent(TDataEvent::deUpdateState);
    fields_.clear();
    Fire(AfterClose);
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

const TPictureMask* TtbTable::FindPictureMask(const std::string& fieldName) const {
    for (const TPictureMask& mask : PictureMasks)
        if (win::SameName(mask.FieldName, fieldName)) return &mask;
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
    // readTarget_ overrides the state: it is set while a filter handler reads a candidate row and
    // while a detail reads this table as its master.
    if (readTarget_) return readTarget_;
    switch (state_) {
        case TDataSetState::dsEdit:
        case TDataSetState::dsInsert:
            return edit_.data();
        case TDataSetState::dsSetKey:
            // KeyValuesOf returns a mutable reference, hence the const_cast; the buffer is only
            // read here.
            return const_cast<TtbTable*>(this)->KeyValuesOf(editingKey_).record.data();
        default:
            return current_.data();
    }
}

uint8_t* TtbTable::WriteBuffer(int fieldIndex) {
    // writeTarget_ sends writes into a detail's link values while ComputeLink converts the
    // master's values: no modified flag, no assigned flag, no notice.
    if (writeTarget_) return writeTarget_;
    // A filter handler may only read: writing a field of the candidate row raises.
    if (readTarget_) throw EDatabaseError("Cannot modify a field while the filter reads a row");
    switch (state_) {
        case TDataSetState::dsEdit:
        case TDataSetState::dsInsert:
            // Any write in edit or insert marks the row modified, which CheckBrowseMode uses to
            // choose Post over Cancel.
            modified_ = true;
            return edit_.data();
        case TDataSetState::dsSetKey: {
            KeyValues& k = KeyValuesOf(editingKey_);
            // A key write marks its field assigned; KeyValues::Count turns these marks into the
            // number of leading segments a search or range gives.
            k.assigned[fieldIndex] = true;
            return k.record.data();
        }
        case TDataSetState::dsBrowse:
            throw EDatabaseError("Dataset not in edit or insert mode");
        default:
            throw EDatabaseError("Cannot perform this operation on a closed dataset");
    }
}

void TtbTable::FieldChanged(int fieldIndex) {
    // Writes into link values and into key or range values send no field-change notice.
    if (writeTarget_) return;
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
    DataEvent(TDataEvent::deFieldChange, Fields(fieldIndex));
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
    // Without a key argument the key buffer keeps what the previous call left, which the next and
    // previous operations continue from.
    if (key) {
        keyBuffer_.fill(0);
        // A key longer than the buffer is cut; a shorter one is padded with zeros.
        std::memcpy(keyBuffer_.data(), key->data(), std::min(key->size(), keyBuffer_.size()));
    }
    uint32_t length = recordLength_;
    // Physical order (rank -1) is sent as key number 0.
    return file_->Call(op, fetch_.data(), &length, keyBuffer_.data(), static_cast<int8_t>(rank_ < 0 ? 0 : rank_));
}

int TtbTable::Walk(bool forward) {
    // Without an index rows are stepped in physical order; with one they are walked in key order.
    if (rank_ < 0) return Get(forward ? Op::StepNext : Op::StepPrevious);
    return Get(forward ? Op::GetNext : Op::GetPrevious);
}

std::vector<uint8_t> TtbTable::Position() {
    std::vector<uint8_t> position(4, 0);
    uint32_t length = 4;
    // An empty result means the position could not be read; callers test for the 4 bytes.
    if (file_->Call(Op::GetPosition, position.data(), &length, keyBuffer_.data(), 0) != kStatusOk) position.clear();
    return position;
}

std::vector<uint8_t> TtbTable::KeyFrom(const uint8_t* record) const { return BuildKey(def_, *CurrentIndex(), record); }

std::vector<uint8_t> TtbTable::BoundRecord(const KeyValues& values, bool highest) const {
    std::vector<uint8_t> record = values.record;
    const IndexDef& index = *CurrentIndex();
    int count = values.Count(index);
    // Segments past the assigned prefix take their lowest or highest value, so a bound EmpNo = 5
    // on EmpNo+CalcDate spans every date of employee 5.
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
        // The saved 4-byte position goes at the start of the data buffer, where GetDirect takes
        // it.
        if (physical_.size() != 4) return false;
        std::memcpy(fetch_.data(), physical_.data(), 4);
        uint32_t length = recordLength_;
        int status = file_->Call(Op::GetDirect, fetch_.data(), &length, keyBuffer_.data(), -1);
        positioned_ = status == kStatusOk;
        return positioned_;
    }
    const IndexDef& index = *CurrentIndex();
    // With duplicates allowed GetEqual may land on a sibling, so rows of equal key are walked
    // until one matches current_ byte for byte.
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
        // The walk ends once the full key changes: no further duplicate can follow.
        if (status == kStatusOk && CompareKeys(def_, index, fetch_.data(), current_.data(), all) != 0) break;
    }
    // Not found: positioned_ stays false and callers fall back to a key search or raise.
    return false;
}

// ---- row checks and seeks ------------------------------------------------------------------------

bool TtbTable::InWindow(const uint8_t* record) const {
    // Physical order has no key window.
    if (rank_ < 0) return true;
    const IndexDef& index = *CurrentIndex();
    const int all = static_cast<int>(index.segments.size());
    if (hasLow_ && CompareKeys(def_, index, record, windowLow_.data(), all) < 0) return false;
    if (hasHigh_ && CompareKeys(def_, index, record, windowHigh_.data(), all) > 0) return false;
    return true;
}

bool TtbTable::FilterAccepts(const uint8_t* record) const {
    // The compiled expression runs first; OnFilterRecord sees only rows it accepted.
    if (!filtered_) return true;
    if (filter_ && !filter_->Evaluate(record)) return false;
    if (!OnFilterRecord) return true;
    // The handler reads the candidate row through the fields.
    const uint8_t* saved = readTarget_;
    // Pointing readTarget_ at the candidate makes the handler's field reads see it; the old target
    // is restored on both normal and raising exit.
    readTarget_ = record;
    bool accept = true;
    try {
        OnFilterRecord(const_cast<TtbTable&>(*this), accept);
    } catch (...) {
        readTarget_ = saved;
        throw;
    }
    readTarget_ = saved;
    return accept;
}

TtbTable::Verdict TtbTable::Check(const uint8_t* record, bool forward) const {
    // A linked master without a row shows no rows at all.
    if (noRows_) return Verdict::Stop;
    if (rank_ >= 0) {
        const IndexDef& index = *CurrentIndex();
        const int all = static_cast<int>(index.segments.size());
        // A row below the low bound may still be followed by rows in the window when walking
        // forward; walking backward none can come.
        if (hasLow_ && CompareKeys(def_, index, record, windowLow_.data(), all) < 0)
            return forward ? Verdict::Skip : Verdict::Stop;
        if (hasHigh_ && CompareKeys(def_, index, record, windowHigh_.data(), all) > 0)
            return forward ? Verdict::Stop : Verdict::Skip;
    }
    // Inside the window the filter decides, and a rejected row is only skipped, not an end.
    return FilterAccepts(record) ? Verdict::Accept : Verdict::Skip;
}

// The interval is the intersection of the range, the master link and the interval that the
// filter's AND-terms bound. Bounds are whole records with the open segments at their extremes.
void TtbTable::UpdateWindow() {
    hasLow_ = hasHigh_ = false;
    // A link whose master has no row leaves no rows.
    noRows_ = link_ == Link::NoRows;
    // Physical order cannot be bounded by key, so range, link and filter bounds are not applied.
    if (rank_ < 0) return;
    const IndexDef& index = *CurrentIndex();
    const int all = static_cast<int>(index.segments.size());
    auto lower = [&](const std::vector<uint8_t>& bound) {
        // A lower bound replaces the kept one only when higher: range start 3, then link 5, gives
        // 5; upper bounds keep the lower one likewise.
        if (!hasLow_ || CompareKeys(def_, index, bound.data(), windowLow_.data(), all) > 0) windowLow_ = bound;
        hasLow_ = true;
    };
    auto upper = [&](const std::vector<uint8_t>& bound) {
        if (!hasHigh_ || CompareKeys(def_, index, bound.data(), windowHigh_.data(), all) < 0) windowHigh_ = bound;
        hasHigh_ = true;
    };
    if (rangeActive_) {
        // A side with no assigned leading segment gives no bound.
        if (rangeStart_.Count(index) > 0) lower(BoundRecord(rangeStart_, false));
        if (rangeEnd_.Count(index) > 0) upper(BoundRecord(rangeEnd_, true));
    }
    if (link_ == Link::Values) {
        KeyValues linked;
        linked.record = linkValues_;
        linked.assigned.assign(def_.fields.size(), false);
        // The linked fields are the first linkCount_ segments; marking them assigned makes
        // BoundRecord open only the rest.
        for (int i = 0; i < linkCount_; ++i) linked.assigned[index.segments[i].field] = true;
        lower(BoundRecord(linked, false));
        upper(BoundRecord(linked, true));
    }
    if (filtered_ && filter_ && !filter_->Bounds().empty()) {
        std::vector<uint8_t> low, high;
        bool any = false;
        // any stays false when the filter fixes nothing on this index, and then no filter bound is
        // applied.
        NarrowByFilter(index, low, high, any);
        if (any) {
            lower(low);
            upper(high);
        }
    }
}

// Walks the index segments: each one fixed to a single value (by an equality of the filter, the
// master link, or a range whose start and end agree on it) joins the prefix; the first one that is
// not fixed takes the filter's lower and upper bounds on its field, and the rest stay open. A text
// segment that orders by case gives no bound to a filter that ignores case (its matches would not
// lie together in the index).
void TtbTable::NarrowByFilter(const IndexDef& index, std::vector<uint8_t>& low, std::vector<uint8_t>& high,
                              bool& any) const {
    low.assign(recordLength_, 0);
    high.assign(recordLength_, 0);
    const auto& bounds = filter_->Bounds();
    const int all = static_cast<int>(index.segments.size());
    const int startCount = rangeActive_ ? rangeStart_.Count(index) : 0;
    const int endCount = rangeActive_ ? rangeEnd_.Count(index) : 0;
    int i = 0;
    for (; i < all; ++i) {
        const SegmentDef& seg = index.segments[i];
        const FieldDef& f = def_.fields[seg.field];
        // A descending segment ends narrowing here; it and every later segment stay open.
        if (seg.flags & btrieve::kKeyDescending) break;
        bool usable =
            KindOf(f) != ValueKind::Text || !filter_->CaseInsensitive() || (seg.flags & btrieve::kKeyCaseInsensitive);
        const uint8_t* equal = nullptr;
        bool fromFilter = false;
        if (usable)
            for (const auto& b : bounds)
                if (b.field == seg.field && b.op == CompareOp::Equal) {
                    equal = b.value.data();
                    fromFilter = true;
                    break;
                }
        // The link, or a range whose start and end agree, can also fix a segment, but without
        // setting any: the filter must add a bound of its own for the result to apply.
        if (!equal && link_ == Link::Values && i < linkCount_) equal = linkValues_.data();
        if (!equal && i < startCount && i < endCount &&
            CompareSegment(f, seg.flags, rangeStart_.record.data(), rangeEnd_.record.data()) == 0)
            equal = rangeStart_.record.data();
        if (equal) {
            std::memcpy(low.data() + f.offset, equal + f.offset, f.size);
            std::memcpy(high.data() + f.offset, equal + f.offset, f.size);
            any = any || fromFilter;
            continue;
        }
        // The first open segment: the tightest filter bounds on its field.
        FillSegmentExtreme(f, seg.flags, low.data(), false);
        FillSegmentExtreme(f, seg.flags, high.data(), true);
        if (usable)
            for (const auto& b : bounds) {
                if (b.field != seg.field) continue;
                if (b.op == CompareOp::Greater || b.op == CompareOp::GreaterEqual) {
                    // Of several bounds on the field the tightest wins: > 3 and >= 7 give a low of
                    // 7; strict and non-strict bounds are both applied as inclusive, and Check
                    // still runs the filter on each row.
                    if (CompareSegment(f, seg.flags, b.value.data(), low.data()) > 0) {
                        std::memcpy(low.data() + f.offset, b.value.data() + f.offset, f.size);
                        any = true;
                    }
                } else if (b.op == CompareOp::Less || b.op == CompareOp::LessEqual) {
                    if (CompareSegment(f, seg.flags, b.value.data(), high.data()) < 0) {
                        std::memcpy(high.data() + f.offset, b.value.data() + f.offset, f.size);
                        any = true;
                    }
                }
            }
        // Segments after the first open one stay at their extremes: a bound on a later segment
        // cannot narrow a walk in key order.
        ++i;
        break;
    }
    for (; i < all; ++i) {
        const SegmentDef& seg = index.segments[i];
        FillSegmentExtreme(def_.fields[seg.field], seg.flags, low.data(), false);
        FillSegmentExtreme(def_.fields[seg.field], seg.flags, high.data(), true);
    }
}

// Walks on from a fetched row until Check accepts or stops it; end of file and key not found mean
// no row, any other status raises. The engine cursor is trusted again only once the caller takes
// the fetched row.
bool TtbTable::Settle(int status, bool forward) {
    while (status == kStatusOk) {
        Verdict v = Check(fetch_.data(), forward);
        if (v == Verdict::Accept) return true;
        if (v == Verdict::Stop) break;
        status = Walk(forward);
    }
    if (status != kStatusOk && status != kStatusEndOfFile && status != kStatusKeyNotFound) {
        positioned_ = false;
        throw EBtrieveError(status, filePath_);
    }
    positioned_ = false;
    return false;
}

void TtbTable::SetCurrentFromFetch() {
    current_ = fetch_;
    hasCurrent_ = true;
    positioned_ = true;
    eof_ = bof_ = false;
    // In physical order the position is saved so EnsurePositioned, bookmarks and RereadLocked can
    // return to the row.
    if (rank_ < 0) physical_ = Position();
}

void TtbTable::SetEmpty() {
    hasCurrent_ = false;
    positioned_ = false;
    eof_ = bof_ = true;
    // A zeroed current_ makes fields read as zero or empty while there is no row.
    std::fill(current_.begin(), current_.end(), 0);
    physical_.clear();
}

int TtbTable::FetchEnd(bool forward) {
    if (rank_ < 0) return Get(forward ? Op::StepFirst : Op::StepLast);
    // With a bound on that side the seek starts at the bound's key rather than at the index's end.
    if (forward ? hasLow_ : hasHigh_) {
        std::vector<uint8_t> key = KeyFrom(forward ? windowLow_.data() : windowHigh_.data());
        return Get(forward ? Op::GetGreaterOrEqual : Op::GetLessOrEqual, &key);
    }
    return Get(forward ? Op::GetFirst : Op::GetLast);
}

bool TtbTable::SeekEnd(bool forward) {
    if (noRows_) {
        SetEmpty();
        return false;
    }
    if (Settle(FetchEnd(forward), forward)) {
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
            // Leaving edit or insert posts only when a field was written; an untouched insert is
            // dropped.
            UpdateRecord();
            if (modified_)
                Post();
            else
                Cancel();
            break;
        case TDataSetState::dsSetKey:
            // The key values typed so far are kept, unlike Cancel, which restores the backup.
            state_ = TDataSetState::dsBrowse;
            break;
        default:
            break;
    }
}

bool TtbTable::Scroll(const std::function<bool()>& move) {
    Fire(BeforeScroll);
    // BeforeScroll fires either way; the scroll notice and AfterScroll follow only a move that
    // reports success.
    bool moved = move();
    if (moved) {
        DataEvent(TDataEvent::deDataSetScroll);
        Fire(AfterScroll);
    }
    return moved;
}

void TtbTable::First() {
    CheckBrowseMode();
    Scroll([this] {
        SeekFirst();
        // SeekFirst clears bof_ on finding a row; First still reports Bof.
        bof_ = true;
        return true;
    });
}

void TtbTable::Last() {
    CheckBrowseMode();
    Scroll([this] {
        SeekLast();
        eof_ = true;
        return true;
    });
}

void TtbTable::Next() {
    CheckBrowseMode();
    Scroll([this] {
        StepForward();
        return true;
    });
}

void TtbTable::Prior() {
    CheckBrowseMode();
    Scroll([this] {
        StepBackward();
        return true;
    });
}

void TtbTable::Step(bool forward) {
    // No current row: both ends are reached.
    if (!hasCurrent_) {
        eof_ = bof_ = true;
        return;
    }
    bool& atEnd = forward ? eof_ : bof_;
    bool& atOtherEnd = forward ? bof_ : eof_;
    // Already at that end: no engine call and the flags stay.
    if (atEnd) return;
    int status;
    if (EnsurePositioned()) {
        status = Walk(forward);
    } else if (rank_ >= 0) {
        // The current row is gone (another client deleted or re-keyed it): go on after (before) its key.
        std::vector<uint8_t> key = KeyFrom(current_.data());
        status = Get(forward ? Op::GetGreater : Op::GetLess, &key);
    } else {
        // Physical order cannot go on from a row that vanished, so this counts as the end.
        status = kStatusEndOfFile;
    }
    if (Settle(status, forward)) {
        SetCurrentFromFetch();
    } else {
        // The row before the end stays current; only this end's flag is set, and the other is
        // cleared.
        atEnd = true;
        atOtherEnd = false;
    }
}

int TtbTable::MoveBy(int distance) {
    CheckBrowseMode();
    int moved = 0;
    Scroll([&] {
        // Only real steps count: MoveBy(5) with 3 rows after the current returns 3, and the fourth
        // step sets Eof.
        while (distance > 0 && !eof_) {
            StepForward();
            if (!eof_) ++moved;
            --distance;
        }
        while (distance < 0 && !bof_) {
            StepBackward();
            if (!bof_) --moved;
            ++distance;
        }
        return true;
    });
    return moved;
}

int TtbTable::RecordCount() {
    CheckActive();
    if (noRows_) return 0;
    // No window and no filter: the engine's own record count is exact; otherwise passing rows are
    // counted one by one.
    if (!hasLow_ && !hasHigh_ && !filtered_) {
        uint32_t count = 0;
        uint16_t length = 0;
        if (const int status = file_->Stat(count, length); status != kStatusOk) throw EBtrieveError(status, filePath_);
        return static_cast<int>(count);
    }
    // Counting walks the engine cursor; the current row is found again by key when needed.
    int count = 0;
    int status = FetchEnd(true);
    while (Settle(status, true)) {
        ++count;
        status = Walk(true);
    }
    // The count left the engine cursor elsewhere; the next move finds the current row by key
    // again.
    positioned_ = false;
    return count;
}

void TtbTable::Refresh() {
    CheckBrowseMode();
    RefreshRow();
    DataEvent(TDataEvent::deDataSetChange);
}

// The current row read again; when it no longer passes, the next one that does (or the last).
void TtbTable::RefreshRow() {
    // Without a current row, a refresh is the same as First.
    if (!hasCurrent_) {
        SeekFirst();
        bof_ = true;
        return;
    }
    // Forcing a fresh fetch picks up changes other clients made to the row.
    positioned_ = false;
    if (EnsurePositioned() && Passes(fetch_.data())) {
        SetCurrentFromFetch();
        return;
    }
    int status;
    if (rank_ >= 0) {
        std::vector<uint8_t> key = KeyFrom(current_.data());
        // The row is gone or fails the window or filter: continue from its old key onward, or from
        // the first row in physical order.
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
    // A bookmark from a table with another record length is refused.
    if (!bookmark.Valid() || bookmark.record.size() != current_.size()) throw EDatabaseError("Invalid bookmark");
    bool found = false;
    Scroll([&] {
        current_ = bookmark.record;
        physical_ = bookmark.position;
        hasCurrent_ = true;
        positioned_ = false;
        // Not found: the row at or after the bookmark's key becomes current, and the call still
        // raises after the scroll events.
        found = EnsurePositioned();
        if (found)
            SetCurrentFromFetch();
        else
            RefreshRow();
        return true;
    });
    if (!found) throw EDatabaseError("Record not found");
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
    // The backup lets Cancel, or a failing FillKey, restore the values as they were before this
    // key edit.
    keyBackup_ = k;
    if (clear) {
        // SetKey and SetRange* start from nothing; EditKey and EditRange* keep the previous values
        // to change some of them.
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
        // Values go through the fields while in dsSetKey, so each is converted into its field's
        // type and marks the field assigned.
        for (size_t i = 0; i < values.size(); ++i) fields_[index.segments[i].field]->SetValue(values[i]);
    } catch (...) {
        key = keyBackup_;
        // The state returns to browse so a failed fill leaves no key edit open.
        state_ = TDataSetState::dsBrowse;
        throw;
    }
}

void TtbTable::SetKey() { BeginKey(KeyBuffer::Search, true); }

void TtbTable::EditKey() { BeginKey(KeyBuffer::Search, false); }

bool TtbTable::GotoKey() {
    CheckBrowseMode();
    return Scroll([this] { return SeekKey(search_, true); });
}

void TtbTable::GotoNearest() {
    CheckBrowseMode();
    Scroll([this] {
        SeekKey(search_, false);
        return true;
    });
}

bool TtbTable::FindKey(const std::vector<Variant>& values) {
    BeginKey(KeyBuffer::Search, true);
    FillKey(search_, values);
    // Browse is restored without Post; the values stay in search_, where GotoKey can use them
    // again.
    state_ = TDataSetState::dsBrowse;
    return Scroll([this] { return SeekKey(search_, true); });
}

void TtbTable::FindNearest(const std::vector<Variant>& values) {
    BeginKey(KeyBuffer::Search, true);
    FillKey(search_, values);
    state_ = TDataSetState::dsBrowse;
    Scroll([this] {
        SeekKey(search_, false);
        return true;
    });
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
    // The search starts at the later of the key and the window's low bound, so rows below the
    // range are never visited.
    if (hasLow_ && CompareKeys(def_, index, windowLow_.data(), low.data(), all) > 0) low = windowLow_;
    std::vector<uint8_t> key = KeyFrom(low.data());
    int status = Get(Op::GetGreaterOrEqual, &key);
    bool found = false;
    while (status == kStatusOk) {
        // An exact search stops at the first row whose given segments differ; equal-key rows the
        // filter rejects are walked past.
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
        throw EBtrieveError(status, filePath_);
    }
    if (found) {
        SetCurrentFromFetch();
        return true;
    }
    positioned_ = false;
    if (!exact) {
        // A nearest search with nothing at or after the key lands on the last row with Eof.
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
    // An unknown field name raises through FieldByName before the cursor moves.
    for (const std::string& n : names) fields.push_back(&FieldByName(n)->Def());

    auto matches = [&](const uint8_t* record) {
        for (size_t i = 0; i < fields.size(); ++i) {
            const FieldDef& f = *fields[i];
            const Variant& v = values[i];
            ValueKind kind = KindOf(f);
            // Text comparison is used when the field is text or bytes, or the given value is a
            // string: the field is rendered as text (a zero date as empty), and trailing blanks
            // are cut from the given value.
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
                // With a partial key the field's text need only start with the value: "Smi"
                // matches "Smith".
                bool ok = (options & loPartialKey) ? have.starts_with(want) : have == want;
                if (!ok) return false;
                continue;
            }
            // A value holding nothing compares as 0.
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
            // A wanted date drops its time of day: 45000.75 is compared as 45000.
            if (kind == ValueKind::Date) want = std::floor(want);
            if (have != want) return false;
        }
        return true;
    };

    return Scroll([&] {
        int status;
        if (rank_ < 0) {
            status = Get(Op::StepFirst);
        } else if (hasLow_) {
            std::vector<uint8_t> key = KeyFrom(windowLow_.data());
            status = Get(Op::GetGreaterOrEqual, &key);
        } else {
            status = Get(Op::GetFirst);
        }
        // Rows are tried in order within window and filter; when none matches, current_ stays as
        // it was and no AfterScroll fires.
        while (!noRows_ && Settle(status, true)) {
            if (matches(fetch_.data())) {
                SetCurrentFromFetch();
                return true;
            }
            status = Walk(true);
        }
        positioned_ = false;
        return false;
    });
}

// ---- ranges --------------------------------------------------------------------------------------

void TtbTable::SetRangeStart() { BeginKey(KeyBuffer::RangeStart, true); }

void TtbTable::SetRangeEnd() { BeginKey(KeyBuffer::RangeEnd, true); }

void TtbTable::EditRangeStart() { BeginKey(KeyBuffer::RangeStart, false); }

void TtbTable::EditRangeEnd() { BeginKey(KeyBuffer::RangeEnd, false); }

void TtbTable::ApplyRange() {
    CheckBrowseMode();
    if (rank_ < 0) throw EDatabaseError("Table " + tableName_ + " has no index");
    // The range takes effect and the cursor goes to the first row inside it.
    rangeActive_ = true;
    UpdateWindow();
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
    // Dropping the range only widens the bounds; the current row stays current.
    rangeActive_ = false;
    UpdateWindow();
    if (!hasCurrent_) {
        First();
        return;
    }
    DataEvent(TDataEvent::deDataSetChange);
}

void TtbTable::ApplyIndex(int rank) {
    // Search and range values were given in the old index's segments, so a new index clears them
    // and ends the range.
    rangeActive_ = false;
    for (KeyValues* k : {&search_, &rangeStart_, &rangeEnd_}) {
        std::fill(k->record.begin(), k->record.end(), 0);
        std::fill(k->assigned.begin(), k->assigned.end(), false);
    }
    // Finding the row again by key needs both the old and new orders to be keyed; to or from
    // physical order the cursor goes to the first row.
    bool keyed = rank_ >= 0 && rank >= 0;
    rank_ = rank;
    positioned_ = false;
    // The link names the leading fields of the index: it is taken again in the new order.
    link_ = ComputeLink(linkValues_, linkCount_);
    UpdateWindow();
    // The current row stays current in the new order; it is found again by its new key.
    if (!hasCurrent_ || !keyed || !EnsurePositioned() || !Passes(fetch_.data())) {
        SeekFirst();
        bof_ = true;
    }
    DataEvent(TDataEvent::deDataSetChange);
}

// ---- editing -------------------------------------------------------------------------------------

void TtbTable::Append() { Insert(); }

void TtbTable::Insert() {
    CheckBrowseMode();
    CheckWritable();
    Fire(BeforeInsert);
    Fire(BeforeScroll);
    // The new row starts blank, not as a copy of the current row.
    edit_ = BlankRecord();
    // A detail's new row carries the master's values in the linked fields.
    if (link_ == Link::Values && rank_ >= 0) {
        const IndexDef& index = *CurrentIndex();
        for (int i = 0; i < linkCount_; ++i) {
            const FieldDef& f = def_.fields[index.segments[i].field];
            std::memcpy(edit_.data() + f.offset, linkValues_.data() + f.offset, f.size);
        }
    }
    state_ = TDataSetState::dsInsert;
    try {
        // OnNewRecord may set defaults; if it raises, the insert is given up and browse restored.
        Fire(OnNewRecord);
    } catch (...) {
        edit_.clear();
        state_ = TDataSetState::dsBrowse;
        modified_ = false;
        throw;
    }
    // Cleared after OnNewRecord, so defaults set there alone do not make CheckBrowseMode post the
    // row.
    modified_ = false;
    DataEvent(TDataEvent::deUpdateState);
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterInsert);
    Fire(AfterScroll);
}

void TtbTable::Edit() {
    CheckActive();
    // Already editing or inserting: nothing to do.
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return;
    CheckBrowseMode();
    CheckWritable();
    if (!hasCurrent_) {
        // Editing an empty dataset becomes an insert.
        Insert();
        return;
    }
    Fire(BeforeEdit);
    // Inside a transaction the row is read again under the file's lock: the values edited are the
    // committed ones, and no other client can change them until the transaction ends.
    if (database_ && database_->InTransaction()) RereadLocked();
    edit_ = current_;
    state_ = TDataSetState::dsEdit;
    modified_ = false;
    DataEvent(TDataEvent::deUpdateState);
    DataEvent(TDataEvent::deRecordChange);
    Fire(AfterEdit);
}

void TtbTable::RereadLocked() {
    // The wait-lock bias is added to each read operation code below, so the reread takes the row's
    // lock.
    const uint16_t bias = kBiasSingleWait;
    int status;
    if (rank_ < 0) {
        if (physical_.size() != 4) throw EBtrieveError(kStatusInvalidPositioning, filePath_);
        std::memcpy(fetch_.data(), physical_.data(), 4);
        uint32_t length = recordLength_;
        status = file_->Call(static_cast<Op>(static_cast<uint16_t>(Op::GetDirect) + bias), fetch_.data(), &length,
                             keyBuffer_.data(), -1);
    } else {
        const IndexDef& index = *CurrentIndex();
        bool duplicates = std::any_of(index.segments.begin(), index.segments.end(),
                                      [](const SegmentDef& s) { return s.flags & btrieve::kKeyDuplicates; });
        if (!duplicates) {
            // A unique key names the row even when another client changed its other fields.
            std::vector<uint8_t> key = KeyFrom(current_.data());
            status = Get(static_cast<Op>(static_cast<uint16_t>(Op::GetEqual) + bias), &key);
        } else {
            // Among duplicates the row is found by its bytes, then read again by its position.
            positioned_ = false;
            if (!EnsurePositioned()) throw EBtrieveError(kStatusInvalidPositioning, filePath_);
            std::vector<uint8_t> position = Position();
            if (position.size() != 4) throw EBtrieveError(kStatusInvalidPositioning, filePath_);
            std::memcpy(fetch_.data(), position.data(), 4);
            uint32_t length = recordLength_;
            status = file_->Call(static_cast<Op>(static_cast<uint16_t>(Op::GetDirect) + bias), fetch_.data(), &length,
                                 keyBuffer_.data(), static_cast<int8_t>(rank_));
        }
    }
    // On failure the cursor is left untrusted; on success SetCurrentFromFetch marks it positioned
    // again.
    positioned_ = false;
    if (status != kStatusOk) throw EBtrieveError(status, filePath_);
    SetCurrentFromFetch();
}

void TtbTable::Post() {
    CheckActive();
    // Post while setting a key only ends the key edit and keeps the typed values.
    if (state_ == TDataSetState::dsSetKey) {
        state_ = TDataSetState::dsBrowse;
        return;
    }
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
    CheckWritable();
    UpdateRecord();
    Fire(BeforePost);
    // A copy is sent, and it becomes current_ after the write.
    std::vector<uint8_t> data = edit_;
    // The engine is given the file's own record length, not the possibly longer buffer length.
    uint32_t length = engineLength_;
    int8_t keyNumber = static_cast<int8_t>(rank_ < 0 ? -1 : rank_);
    keyBuffer_.fill(0);
    int status;
    if (state_ == TDataSetState::dsEdit) {
        // Update acts on the row under the engine cursor, so that row is found again first.
        if (!EnsurePositioned()) throw EBtrieveError(kStatusInvalidPositioning, filePath_);
        status = file_->Call(Op::Update, data.data(), &length, keyBuffer_.data(), keyNumber);
    } else {
        status = file_->Call(Op::Insert, data.data(), &length, keyBuffer_.data(), keyNumber);
    }
    if (status != kStatusOk) {
        // Nothing was written; the row stays in edit or insert state for the caller to fix or cancel.
        positioned_ = false;
        throw EBtrieveError(status, filePath_);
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
        // In key order the written row is found again by key on the next move.
        positioned_ = false;
    }
    DataEvent(TDataEvent::deUpdateState);
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterPost);
}

void TtbTable::Cancel() {
    CheckActive();
    switch (state_) {
        case TDataSetState::dsEdit:
        case TDataSetState::dsInsert:
            Fire(BeforeCancel);
            edit_.clear();
            modified_ = false;
            state_ = TDataSetState::dsBrowse;
            DataEvent(TDataEvent::deUpdateState);
            DataEvent(TDataEvent::deDataSetChange);
            Fire(AfterCancel);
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
    // In insert or key-setting state, Delete only cancels.
    if (state_ == TDataSetState::dsInsert || state_ == TDataSetState::dsSetKey) {
        Cancel();
        return;
    }
    CheckWritable();
    if (!hasCurrent_) throw EDatabaseError("Cannot perform this operation on an empty dataset");
    Fire(BeforeDelete);
    Fire(BeforeScroll);
    if (!EnsurePositioned()) throw EBtrieveError(kStatusInvalidPositioning, filePath_);

    // The row after the deleted one becomes current; find it first.
    bool hasSuccessor = Settle(Walk(true), true);
    std::vector<uint8_t> successor, successorPosition;
    if (hasSuccessor) {
        successor = fetch_;
        if (rank_ < 0) successorPosition = Position();
    }
    positioned_ = false;
    if (!EnsurePositioned()) throw EBtrieveError(kStatusInvalidPositioning, filePath_);
    uint32_t length = engineLength_;
    int status =
        file_->Call(Op::Delete, fetch_.data(), &length, keyBuffer_.data(), static_cast<int8_t>(rank_ < 0 ? -1 : rank_));
    positioned_ = false;
    if (status != kStatusOk) throw EBtrieveError(status, filePath_);
    edit_.clear();
    modified_ = false;
    // A delete while editing discards the edit.
    bool wasEditing = state_ != TDataSetState::dsBrowse;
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
    if (wasEditing) DataEvent(TDataEvent::deUpdateState);
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterDelete);
    Fire(AfterScroll);
}

void TtbTable::EmptyTable() {
    bool wasActive = Active();
    if (!wasActive) Open();
    try {
        CheckWritable();
        CheckBrowseMode();
        uint32_t length = recordLength_;
        for (;;) {
            // Taking the first row each time empties the whole file, whatever the window or
            // filter.
            int status = Get(rank_ < 0 ? Op::StepFirst : Op::GetFirst);
            if (status == kStatusEndOfFile) break;
            if (status != kStatusOk) throw EBtrieveError(status, filePath_);
            length = engineLength_;
            status = file_->Call(Op::Delete, fetch_.data(), &length, keyBuffer_.data(),
                                 static_cast<int8_t>(rank_ < 0 ? -1 : rank_));
            if (status != kStatusOk) throw EBtrieveError(status, filePath_);
        }
        SetEmpty();
        DataEvent(TDataEvent::deDataSetChange);
    } catch (...) {
        positioned_ = false;
        // A table opened here only for the emptying is closed again, also on failure.
        if (!wasActive) Close();
        throw;
    }
    if (!wasActive) Close();
}

// ---- filter --------------------------------------------------------------------------------------

void TtbTable::CompileFilter(const std::string& text, bool filtered, TFilterOptions options) {
    if (!Active()) return;
    std::unique_ptr<FilterExpression> compiled;
    // Blank text with Filtered on compiles to no expression; OnFilterRecord still applies through
    // FilterAccepts.
    if (filtered && text.find_first_not_of(" \t\r\n") != std::string::npos)
        compiled = std::make_unique<FilterExpression>(text, def_, (options & foCaseInsensitive) != 0);
    filter_ = std::move(compiled);
}

void TtbTable::FilterChanged() {
    UpdateWindow();
    SeekFirst();
    bof_ = true;
    DataEvent(TDataEvent::deDataSetChange);
}

void TtbTable::SetFilter(const std::string& text) {
    if (!Active()) {
        filterText_ = text;
        return;
    }
    CheckBrowseMode();
    if (text == filterText_) return;
    CompileFilter(text, filtered_, filterOptions_);
    filterText_ = text;
    // Text changed while unfiltered is compiled, but the rows stay as they are until Filtered is
    // set.
    if (filtered_) FilterChanged();
}

void TtbTable::SetFiltered(bool value) {
    if (!Active()) {
        filtered_ = value;
        return;
    }
    CheckBrowseMode();
    if (value == filtered_) return;
    CompileFilter(filterText_, value, filterOptions_);
    filtered_ = value;
    FilterChanged();
}

void TtbTable::SetFilterOptions(TFilterOptions options) {
    if (!Active()) {
        filterOptions_ = options;
        return;
    }
    CheckBrowseMode();
    if (options == filterOptions_) return;
    CompileFilter(filterText_, filtered_, options);
    filterOptions_ = options;
    if (filtered_) FilterChanged();
}

// ---- master-detail -------------------------------------------------------------------------------

TDataSource* TtbTable::MasterSource() const { return masterLink_ ? masterLink_->DataSource() : nullptr; }

void TtbTable::SetMasterSource(TDataSource* source) {
    if (source == MasterSource()) return;
    if (Active()) CheckBrowseMode();
    if (!source) {
        masterLink_.reset();
    } else {
        // The link object is made on first use and reused for later sources.
        if (!masterLink_) masterLink_ = std::make_unique<MasterLink>(*this);
        masterLink_->SetDataSource(source);
    }
    // Forced, so the detail moves to the first linked row even when the computed link equals the
    // old one.
    MasterChanged(true);
}

void TtbTable::SetMasterFields(const std::string& fields) {
    if (Active()) CheckBrowseMode();
    // Fields that cannot link (unknown, more than the index holds) raise and leave the old ones.
    std::string old = std::exchange(masterFields_, fields);
    try {
        MasterChanged(true);
    } catch (...) {
        masterFields_ = old;
        throw;
    }
}

bool TtbTable::IsMasterField(const TField* field) const {
    for (const std::string& name : SplitIndexFieldNames(masterFields_))
        if (win::SameName(field->FieldName(), name)) return true;
    return false;
}

TtbTable::Link TtbTable::ComputeLink(std::vector<uint8_t>& values, int& count) {
    values.assign(recordLength_, 0);
    count = 0;
    std::vector<std::string> names = SplitIndexFieldNames(masterFields_);
    // The link's source, not a pointer of our own: a source that is destroyed lets its links go first.
    TDataSource* source = MasterSource();
    // No source, no master fields or a disabled source: unlinked, all rows show.
    if (!source || names.empty() || !source->Enabled()) return Link::None;
    TtbTable* master = source->DataSet();
    // An inactive master, or one without a row that is not editing: the detail shows no rows.
    if (!master || !master->Active()) return Link::NoRows;
    bool editing = master->state_ == TDataSetState::dsEdit || master->state_ == TDataSetState::dsInsert;
    if (!editing && !master->hasCurrent_) return Link::NoRows;
    if (rank_ < 0) throw EDatabaseError(tableName_ + ": MasterFields need an index");
    const IndexDef& index = *CurrentIndex();
    if (names.size() > index.segments.size())
        throw EDatabaseError(tableName_ + ": MasterFields '" + masterFields_ + "' name more fields than the index " +
                             def_.IndexName(rank_) + " holds");
    // The master's values are read from its current row (or the row it edits) and converted into
    // the linked fields' types.
    const uint8_t* saved = master->readTarget_;
    // The master's fields read its row buffer and this table's fields write into values, so
    // SetValue converts types without touching either table's own rows or state.
    master->readTarget_ = editing ? master->edit_.data() : master->current_.data();
    writeTarget_ = values.data();
    try {
        for (size_t i = 0; i < names.size(); ++i) {
            TField* from = master->FindField(names[i]);
            if (!from) throw EDatabaseError(master->TableName() + ": Field '" + names[i] + "' not found");
            // The n-th master field feeds the n-th segment of this table's current index: matched
            // by position, not by name.
            fields_[index.segments[i].field]->SetValue(from->Value());
        }
    } catch (...) {
        writeTarget_ = nullptr;
        master->readTarget_ = saved;
        throw;
    }
    writeTarget_ = nullptr;
    master->readTarget_ = saved;
    count = static_cast<int>(names.size());
    return Link::Values;
}

void TtbTable::MasterChanged(bool force) {
    if (!Active()) return;
    CheckBrowseMode();
    std::vector<uint8_t> values;
    int count = 0;
    Link link = ComputeLink(values, count);
    // An unchanged link causes no move and no events, so master scrolls that keep the same values
    // leave the detail's row in place.
    if (!force && link == link_ && count == linkCount_ && (link != Link::Values || values == linkValues_)) return;
    Fire(BeforeScroll);
    link_ = link;
    linkValues_ = std::move(values);
    linkCount_ = count;
    UpdateWindow();
    SeekFirst();
    bof_ = true;
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterScroll);
}

// ---- events and data sources ---------------------------------------------------------------------

void TtbTable::Fire(const TDataSetNotifyEvent& event) {
    if (event) event(*this);
}

void TtbTable::DataEvent(TDataEvent event, TField* field) {
    // While controls are disabled notices are dropped; one data-set change is sent when they are
    // enabled again.
    if (disableCount_ > 0) {
        eventsMissed_ = true;
        return;
    }
    // The copy and the membership check skip a source that an earlier handler removed in the same
    // round.
    for (TDataSource* source : std::vector<TDataSource*>(dataSources_))
        if (std::find(dataSources_.begin(), dataSources_.end(), source) != dataSources_.end())
            source->DataEvent(event, field);
}

void TtbTable::AddDataSource(TDataSource* source) {
    if (std::find(dataSources_.begin(), dataSources_.end(), source) == dataSources_.end())
        dataSources_.push_back(source);
}

void TtbTable::RemoveDataSource(TDataSource* source) {
    dataSources_.erase(std::remove(dataSources_.begin(), dataSources_.end(), source), dataSources_.end());
}

void TtbTable::DisableControls() {
    // Only the outermost DisableControls records the state; only the matching last EnableControls
    // sends notices.
    if (disableCount_++ == 0) {
        disabledState_ = state_;
        eventsMissed_ = false;
    }
}

void TtbTable::EnableControls() {
    if (disableCount_ == 0 || --disableCount_ > 0) return;
    bool missed = eventsMissed_;
    eventsMissed_ = false;
    if (state_ != disabledState_) DataEvent(TDataEvent::deUpdateState);
    if (missed) DataEvent(TDataEvent::deDataSetChange);
}

void TtbTable::UpdateRecord() {
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        throw EDatabaseError("Dataset not in edit or insert mode");
    // Data sources write pending control values into the fields before the row is posted.
    DataEvent(TDataEvent::deUpdateRecord);
}

}  // namespace db
