// Data sources and data links: how a table tells the things that show or follow it what happened.
//
// A table sends data events to every TDataSource whose DataSet it is; the source passes them on to
// its links and raises its own OnDataChange / OnStateChange / OnUpdateData. A link is anything that
// follows a table through a source: a detail table's master link, or a data-aware control of the UI
// layer (usually through a TFieldDataLink). While the table's controls are disabled
// (DisableControls) no event reaches a source; EnableControls then sends one data-set change, so
// links re-read the cursor once.
//
// Ownership: sources, links and tables refer to each other by plain pointers and each detaches itself
// when destroyed; none owns another.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace db {

class TtbTable;
class TField;
class TDataLink;
enum class TDataSetState;

enum class TDataEvent {
    deFieldChange,    // a field of the edit or insert buffer was assigned (the field is given)
    deRecordChange,   // the current row's values changed in place
    deDataSetChange,  // anything may have changed: open, refresh, filter, range, post, delete, master move
    deDataSetScroll,  // the cursor moved to another row
    deLayoutChange,   // fields or index changed
    deUpdateRecord,   // a post is coming: links push their pending edits into the fields now
    deUpdateState,    // the table's state changed (opened, closed, edit, insert, browse)
};

class TDataSource {
public:
    TDataSource() = default;
    ~TDataSource();
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;

    TtbTable* DataSet() const { return dataSet_; }
    void SetDataSet(TtbTable* dataSet);
    // A disabled source passes nothing on; its links read as inactive.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // dsInactive without a data set, or when disabled.
    TDataSetState State() const;
    // Puts the data set into edit state when it is browsing (a control starting to change a value).
    void Edit();

    // Field is null except for a field change.
    std::function<void(TDataSource& sender, TField* field)> OnDataChange;
    std::function<void(TDataSource& sender)> OnStateChange;
    std::function<void(TDataSource& sender)> OnUpdateData;

    // Called by the data set.
    void DataEvent(TDataEvent event, TField* field);
    // Called by links.
    void AddLink(TDataLink* link);
    void RemoveLink(TDataLink* link);

private:
    friend class TtbTable;
    void Notify(TDataEvent event, TField* field);

    TtbTable* dataSet_ = nullptr;
    bool enabled_ = true;
    std::vector<TDataLink*> links_;
};

// The base of everything that follows a table through a data source. Subclasses override the
// notifications they need; every one has an empty default.
class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* source);
    TtbTable* DataSet() const;
    // The source is enabled and its data set open.
    bool Active() const;
    // The data set is in edit or insert state.
    bool Editing() const;
    // Puts the data set into edit state (when active, writable and browsing); true when it then edits.
    bool Edit();

protected:
    // Active() changed.
    virtual void ActiveChanged() {}
    // Editing() changed.
    virtual void EditingChanged() {}
    // The whole data set may have changed; by default the same as a record change.
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    // The cursor moved.
    virtual void DataSetScrolled() { DataSetChanged(); }
    // Field is the assigned field, or null when the whole row may differ.
    virtual void RecordChanged(TField* field) { (void)field; }
    // A post is coming: write pending edits into the fields.
    virtual void UpdateData() {}
    virtual void LayoutChanged() { DataSetChanged(); }

private:
    friend class TDataSource;
    void DataEvent(TDataEvent event, TField* field);
    void SyncFlags();

    TDataSource* dataSource_ = nullptr;
    bool active_ = false;
    bool editing_ = false;
};

// The link a data-aware control uses for one field: it tells the control when to show the field's
// value again, and lets the control push its edit into the field before a post.
//
// A control sets OnDataChange to re-read Field(); when the user changes its text it calls Edit()
// (entering edit state) and Modified(); OnUpdateData then writes the control's text into Field()
// when the table posts or moves. Reset() drops the control's change (e.g. on Escape).
class TFieldDataLink : public TDataLink {
public:
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& name) { fieldName_ = name; }
    // The field named FieldName while the link is active, else null.
    TField* Field() const;
    // The field exists and its table may be changed (a control offers editing only then).
    bool CanModify() const;
    // The control changed its value since the row was last shown.
    bool IsModified() const { return modified_; }
    void Modified() { modified_ = true; }
    // Shows the field's value again, dropping the control's change.
    void Reset();
    // Writes a pending change into the field now (the data set calls this through UpdateData).
    void UpdateRecord();

    std::function<void()> OnDataChange;     // show Field() again
    std::function<void()> OnUpdateData;     // write the control's value into Field()
    std::function<void()> OnEditingChange;  // Editing() changed
    std::function<void()> OnActiveChange;   // Active() changed

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void RecordChanged(TField* field) override;
    void UpdateData() override;

private:
    std::string fieldName_;
    bool modified_ = false;
};

}  // namespace db
