// The table component: a cursor over one engine file in the order of one index, with the fields of
// the table's dictionary entry, key searches, ranges and editing.
//
// The table opens by logical name or by file path through its database (an alias or a database
// component). With no index name it walks index 0, the first index; a table without any index, or one
// set to PhysicalOrder, walks in physical order. A dictionary index number selects the engine key of the same rank.
// Every operation that moves or re-reads the cursor first ends a pending edit or insert (posting it
// when a field was changed, else cancelling it) and raises when that post fails.
//
// Rows pass when they lie inside the range, inside the master link (MasterSource / MasterFields) and,
// while Filtered, satisfy the Filter text and OnFilterRecord. Walks run inside the key interval that
// the range, the link and the filter's AND-terms bound together, so that a filtered walk over a
// narrow interval does not read the whole file.
//
// Events (each an optional handler): an exception from a Before... handler aborts its operation and
// leaves the table as it was (BeforePost keeps the edit or insert state). BeforeScroll/AfterScroll
// fire around every cursor move: after AfterOpen when the opened table holds a row, every
// navigation, key search and Locate, Insert/Append, Delete and a detail following its master; not
// around Post, Edit or Cancel. Data sources whose DataSet this table is receive data events
// (TDataSource.h); details and data-aware controls follow the table through them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/EngineFile.h"
#include "platform/db/PictureMask.h"
#include "platform/db/TField.h"
#include "platform/db/TableDef.h"
#include "platform/db/Variant.h"

namespace db {

class TtbDatabase;
class TtbTable;
class TDataSource;
class FilterExpression;
enum class TDataEvent;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey };

enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = unsigned;

// foCaseInsensitive: text comparisons of the filter ignore letter case.
enum TFilterOption : unsigned { foCaseInsensitive = 1 };
using TFilterOptions = unsigned;

using TDataSetNotifyEvent = std::function<void(TtbTable& dataSet)>;
using TFilterRecordEvent = std::function<void(TtbTable& dataSet, bool& accept)>;

// A position to come back to: the row's bytes, found again through its key.
struct TBookmark {
    std::vector<uint8_t> record;
    std::vector<uint8_t> position;  // physical position, for a table without index
    bool Valid() const { return !record.empty(); }
};

class TtbTable {
public:
    TtbTable();
    virtual ~TtbTable();
    TtbTable(const TtbTable&) = delete;
    TtbTable& operator=(const TtbTable&) = delete;

    // Binding; DatabaseName, SessionName, TableName and ReadOnly only change while closed.
    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const std::string& name);
    const std::string& SessionName() const { return sessionName_; }
    void SetSessionName(const std::string& name);
    const std::string& TableName() const { return tableName_; }
    void SetTableName(const std::string& name);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    const std::string& IndexName() const { return indexName_; }
    void SetIndexName(const std::string& name);
    const std::string& IndexFieldNames() const { return indexFieldNames_; }
    void SetIndexFieldNames(const std::string& names);
    // The rows in physical order (the order the file keeps them in) rather than an index's: a walk
    // without key searches nor ranges, which reads no index. Choosing an index ends it.
    bool PhysicalOrder() const { return physicalOrder_; }
    void SetPhysicalOrder(bool value);

    void Open();
    void Close();
    bool Active() const { return state_ != TDataSetState::dsInactive; }
    void SetActive(bool value) { value ? Open() : Close(); }
    TDataSetState State() const { return state_; }
    bool Modified() const { return modified_; }

    // Lists: index names in the dictionary's spelling, field names in record order. They read the
    // dictionary when the table is closed.
    std::vector<std::string> GetIndexNames();
    std::vector<std::string> GetFieldNames();

    // Fields (valid while open).
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField* Fields(int index) const;
    TField* FieldByName(const std::string& name) const;  // raises when there is none
    TField* FindField(const std::string& name) const;    // null when there is none

    // Cursor.
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    int RecordCount();
    bool IsEmpty() const { return !hasCurrent_; }
    void Refresh();
    TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark& bookmark);

    // Keys: values for the leading fields of the current index.
    bool FindKey(const std::vector<Variant>& values);
    void FindNearest(const std::vector<Variant>& values);
    void SetKey();
    void EditKey();
    bool GotoKey();
    void GotoNearest();
    bool Locate(const std::string& keyFields, const std::vector<Variant>& values, TLocateOptions options);

    // Ranges over the current index.
    void SetRange(const std::vector<Variant>& startValues, const std::vector<Variant>& endValues);
    void SetRangeStart();
    void SetRangeEnd();
    void EditRangeStart();
    void EditRangeEnd();
    void ApplyRange();
    void CancelRange();

    // Editing.
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void EmptyTable();

    // The table's definition (valid while open) and the file it opened, as the caller named it.
    const TableDef& Def() const { return def_; }
    const std::string& FilePath() const { return filePath_; }
    // The database component the table works through (resolved at open).
    TtbDatabase* Database() const { return database_; }

    // Filtering. Setting the text does not switch filtering on; an empty text passes every row. A
    // change of Filter, Filtered or FilterOptions while open posts a pending edit and goes to the
    // first passing row; a filter that does not parse raises and leaves the old one in effect.
    const std::string& Filter() const { return filterText_; }
    void SetFilter(const std::string& text);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool value);
    TFilterOptions FilterOptions() const { return filterOptions_; }
    void SetFilterOptions(TFilterOptions options);

    // Master-detail: the table shows the rows whose leading index fields equal the MasterFields
    // ("EmpNo", "LOC_ID;TERM_ADDR") of the master's current row, and none while the master is closed
    // or empty. No MasterFields, no source, or a disabled source: no link.
    TDataSource* MasterSource() const;
    void SetMasterSource(TDataSource* source);
    const std::string& MasterFields() const { return masterFields_; }
    void SetMasterFields(const std::string& fields);

    // Data sources and controls. While disabled (calls nest) no data event reaches a data source, so
    // neither controls nor detail tables follow; EnableControls then sends one data-set change.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }
    // Asks the links to write their pending edits into the fields (done before every post).
    void UpdateRecord();

    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    // Fires after BeforeInsert, with the new blank row in insert state; fields set here do not count
    // as changes of the user.
    TDataSetNotifyEvent OnNewRecord;
    // Asked for each row that passes the filter text while Filtered; fields read the candidate row.
    TFilterRecordEvent OnFilterRecord;

    // Picture masks declared for fields of this table (the data-entry rules of the data-aware pages).
    std::vector<TPictureMask> PictureMasks;
    // The mask declared for the field (name without regard to case), or null.
    const TPictureMask* FindPictureMask(const std::string& fieldName) const;

    // Buffer access for fields: the current row, the edit or insert buffer, or the key being set.
    const uint8_t* ReadBuffer() const;
    uint8_t* WriteBuffer(int fieldIndex);
    // A field of the edit or insert buffer was assigned.
    void FieldChanged(int fieldIndex);

private:
    friend class TDataSource;
    class MasterLink;
    friend class MasterLink;

    enum class KeyBuffer { Search, RangeStart, RangeEnd };
    enum class Verdict { Accept, Skip, Stop };

    struct KeyValues {
        std::vector<uint8_t> record;
        std::vector<bool> assigned;  // per field
        int Count(const IndexDef& index) const;
    };

    void CheckActive() const;
    void CheckInactive() const;
    void CheckWritable() const;
    void CheckBrowseMode();
    TtbDatabase& ResolveDatabase();
    void ResolveTable(TtbDatabase& database, TableDef& def, std::string& path);
    int ResolveIndex(const TableDef& def) const;
    void ApplyIndex(int rank);
    void SelectIndex(const std::string& name, const std::string& fieldNames);
    const IndexDef* CurrentIndex() const { return rank_ >= 0 ? &def_.indexes[rank_] : nullptr; }
    std::vector<uint8_t> BlankRecord() const;

    // Engine access. Gets land in fetch_.
    int Get(Op op, const std::vector<uint8_t>* key = nullptr);
    int Walk(bool forward);
    std::vector<uint8_t> Position();
    std::vector<uint8_t> KeyFrom(const uint8_t* record) const;
    std::vector<uint8_t> BoundRecord(const KeyValues& values, bool highest) const;
    bool EnsurePositioned();

    // Cursor moves without events; Scroll wraps a move in BeforeScroll / AfterScroll.
    // One row on in the direction; at the end the table stands on its last (first) row with Eof (Bof) set.
    void Step(bool forward);
    void StepForward() { Step(true); }
    void StepBackward() { Step(false); }
    bool Scroll(const std::function<bool()>& move);
    void RefreshRow();

    // Row checks: the key interval of range, link and filter, then the filter itself.
    Verdict Check(const uint8_t* record, bool forward) const;
    bool InWindow(const uint8_t* record) const;
    bool FilterAccepts(const uint8_t* record) const;
    bool Passes(const uint8_t* record) const { return !noRows_ && InWindow(record) && FilterAccepts(record); }
    void UpdateWindow();
    void NarrowByFilter(const IndexDef& index, std::vector<uint8_t>& low, std::vector<uint8_t>& high, bool& any) const;
    void CompileFilter(const std::string& text, bool filtered, TFilterOptions options);
    void FilterChanged();

    // Master link.
    enum class Link { None, NoRows, Values };
    Link ComputeLink(std::vector<uint8_t>& values, int& count);
    void MasterChanged(bool force);
    bool IsMasterField(const TField* field) const;

    // Events and data sources.
    void Fire(const TDataSetNotifyEvent& event);
    void DataEvent(TDataEvent event, TField* field = nullptr);
    void AddDataSource(TDataSource* source);
    void RemoveDataSource(TDataSource* source);
    // Re-reads the current row with a lock bias, so that the file joins the client's transaction.
    void RereadLocked();
    // Walks from the fetched row in one direction to the first row that passes.
    bool Settle(int status, bool forward);
    // Reads the window's first (forward) or last row in the engine, before the filter is applied.
    int FetchEnd(bool forward);
    // Makes the first (forward) or last row that passes current, or leaves the table empty.
    bool SeekEnd(bool forward);
    bool SeekFirst() { return SeekEnd(true); }
    bool SeekLast() { return SeekEnd(false); }
    void SetCurrentFromFetch();
    void SetEmpty();
    bool SeekKey(const KeyValues& values, bool exact);
    void FillKey(KeyValues& key, const std::vector<Variant>& values);
    void BeginKey(KeyBuffer which, bool clear);
    KeyValues& KeyValuesOf(KeyBuffer which);

    std::string databaseName_;
    std::string sessionName_;
    std::string tableName_;
    std::string indexName_;
    std::string indexFieldNames_;
    bool physicalOrder_ = false;
    bool readOnly_ = false;

    TtbDatabase* database_ = nullptr;
    std::unique_ptr<EngineFile> file_;
    TableDef def_;
    std::string filePath_;
    uint16_t recordLength_ = 0;  // buffer size: the longer of the dictionary's and the file's
    uint32_t engineLength_ = 0;  // the file's record length, handed to writes
    std::vector<std::unique_ptr<TField>> fields_;
    int rank_ = -1;

    TDataSetState state_ = TDataSetState::dsInactive;
    bool modified_ = false;
    std::vector<uint8_t> current_;
    std::vector<uint8_t> edit_;
    std::vector<uint8_t> fetch_;
    bool hasCurrent_ = false;
    bool eof_ = true;
    bool bof_ = true;
    bool positioned_ = false;        // the engine's position block stands on current_ in key rank_
    std::vector<uint8_t> physical_;  // physical position of current_ in a table without index

    KeyValues search_;
    KeyValues rangeStart_;
    KeyValues rangeEnd_;
    KeyValues keyBackup_;
    KeyBuffer editingKey_ = KeyBuffer::Search;
    bool rangeActive_ = false;
    std::array<uint8_t, 256> keyBuffer_{};

    // The key interval every passing row lies in (full records, open segments at their extremes).
    bool hasLow_ = false, hasHigh_ = false;
    bool noRows_ = false;  // linked to a closed or empty master
    std::vector<uint8_t> windowLow_, windowHigh_;

    std::string filterText_;
    bool filtered_ = false;
    TFilterOptions filterOptions_ = 0;
    std::unique_ptr<FilterExpression> filter_;  // while open and filtered

    std::string masterFields_;
    std::unique_ptr<MasterLink> masterLink_;
    Link link_ = Link::None;
    std::vector<uint8_t> linkValues_;  // record buffer with the master's values in the linked fields
    int linkCount_ = 0;                // leading index segments linked

    std::vector<TDataSource*> dataSources_;
    int disableCount_ = 0;
    bool eventsMissed_ = false;
    TDataSetState disabledState_ = TDataSetState::dsInactive;
    mutable const uint8_t* readTarget_ = nullptr;  // OnFilterRecord's candidate row
    uint8_t* writeTarget_ = nullptr;               // a link value being converted
};

// The same table for the grid controls.
using TwwtbTable = TtbTable;

}  // namespace db
