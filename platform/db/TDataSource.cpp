/*
 * Carries a table's data events to the links that follow it. A table calls DataEvent on each of
 * its sources; an enabled source relays the event through Notify to every attached link and then
 * to its own callbacks. Each link first derives its active and editing flags again from the source
 * and table, then turns the event into one of its virtual notifications. Sources and links
 * register with each other in SetDataSet and SetDataSource and unregister in their destructors.
 * TFieldDataLink adds a modified flag that ties a control's pending edit to the current row: the
 * flag is cleared whenever the row is shown again, and it must be set for an update to write into
 * the field.
 */
#include "platform/db/TDataSource.h"

#include <algorithm>

#include "platform/db/TtbTable.h"

namespace db {

// ---- TDataSource ---------------------------------------------------------------------------------

TDataSource::~TDataSource() {
    // Links go first, so that each sees itself detached (a detail then shows all its rows) rather
    // than a source without data set.
    for (TDataLink* link : std::vector<TDataLink*>(links_)) link->SetDataSource(nullptr);
    // By now the link list is empty, so this only unregisters from the table; OnStateChange still
    // runs if the source is enabled.
    SetDataSet(nullptr);
}

void TDataSource::SetDataSet(TtbTable* dataSet) {
    // Setting the same data set again re-registers nothing and sends no events.
    if (dataSet == dataSet_) return;
    if (dataSet_) dataSet_->RemoveDataSource(this);
    dataSet_ = dataSet;
    if (dataSet_) dataSet_->AddDataSource(this);
    // Sent even when the new data set is null, so links resync and drop to inactive. A data-set
    // change follows only when there is open data to show.
    Notify(TDataEvent::deUpdateState, nullptr);
    if (dataSet_ && dataSet_->Active()) Notify(TDataEvent::deDataSetChange, nullptr);
}

void TDataSource::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    // Links see the change of Active() at once; an enabled source shows the current row again.
    for (TDataLink* link : std::vector<TDataLink*>(links_)) link->SyncFlags();
    if (enabled_ && dataSet_ && dataSet_->Active()) Notify(TDataEvent::deDataSetChange, nullptr);
}

TDataSetState TDataSource::State() const {
    if (!dataSet_ || !enabled_) return TDataSetState::dsInactive;
    return dataSet_->State();
}

void TDataSource::Edit() {
    // Unlike TDataLink::Edit, this does not check ReadOnly before calling the table's Edit.
    if (dataSet_ && enabled_ && dataSet_->State() == TDataSetState::dsBrowse) dataSet_->Edit();
}

void TDataSource::DataEvent(TDataEvent event, TField* field) {
    // A disabled source drops events outright, so its links are not resynced either;
    // SetEnabled(true) later resyncs them and sends one data-set change.
    if (!enabled_) return;
    Notify(event, field);
}

void TDataSource::Notify(TDataEvent event, TField* field) {
    // A link may detach itself (or others) while it is told: walk a copy, skip the detached.
    for (TDataLink* link : std::vector<TDataLink*>(links_))
        if (std::find(links_.begin(), links_.end(), link) != links_.end()) link->DataEvent(event, field);
    // Links are told even while the source is disabled (SetDataSet calls Notify directly), but
    // each link then reads as inactive. The source's own callbacks run only while it is enabled.
    if (!enabled_) return;
    switch (event) {
        case TDataEvent::deUpdateState:
            if (OnStateChange) OnStateChange(*this);
            break;
        case TDataEvent::deUpdateRecord:
            if (OnUpdateData) OnUpdateData(*this);
            break;
        case TDataEvent::deFieldChange:
        case TDataEvent::deRecordChange:
        case TDataEvent::deDataSetChange:
        case TDataEvent::deDataSetScroll:
        case TDataEvent::deLayoutChange:
            // Only a field change passes its field; handlers see null for every other event.
            if (OnDataChange) OnDataChange(*this, event == TDataEvent::deFieldChange ? field : nullptr);
            break;
    }
}

void TDataSource::AddLink(TDataLink* link) {
    // A link is listed only once, so attaching it again does not double its notifications.
    if (std::find(links_.begin(), links_.end(), link) == links_.end()) links_.push_back(link);
}

void TDataSource::RemoveLink(TDataLink* link) {
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

// ---- TDataLink -----------------------------------------------------------------------------------

TDataLink::~TDataLink() {
    // Unregisters so that the source never calls into a destroyed link.
    if (dataSource_) dataSource_->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource* source) {
    if (source == dataSource_) return;
    if (dataSource_) dataSource_->RemoveLink(this);
    dataSource_ = source;
    if (dataSource_) dataSource_->AddLink(this);
    // Resyncs against the new source at once, so ActiveChanged fires when switching between an
    // open and a closed table, even without an event from either.
    SyncFlags();
}

TtbTable* TDataLink::DataSet() const { return dataSource_ ? dataSource_->DataSet() : nullptr; }

bool TDataLink::Active() const {
    return dataSource_ && dataSource_->Enabled() && dataSource_->DataSet() && dataSource_->DataSet()->Active();
}

bool TDataLink::Editing() const {
    if (!Active()) return false;
    TDataSetState s = DataSet()->State();
    return s == TDataSetState::dsEdit || s == TDataSetState::dsInsert;
}

bool TDataLink::Edit() {
    // A read-only or inactive table is left as it is. The result reflects the state after the
    // attempt, so it is also true when the table was already inserting.
    if (Active() && !DataSet()->ReadOnly() && DataSet()->State() == TDataSetState::dsBrowse) DataSet()->Edit();
    return Editing();
}

// Compares the cached flags with freshly derived ones and calls each virtual only on a real
// change; when both flags change, ActiveChanged runs before EditingChanged.
void TDataLink::SyncFlags() {
    bool active = Active();
    if (active != active_) {
        active_ = active;
        ActiveChanged();
    }
    bool editing = Editing();
    if (editing != editing_) {
        editing_ = editing;
        EditingChanged();
    }
}

void TDataLink::DataEvent(TDataEvent event, TField* field) {
    // Every event, deUpdateState included, resyncs first. This is how state changes become
    // ActiveChanged and EditingChanged calls, and why deUpdateState needs no case of its own.
    SyncFlags();
    if (!active_) return;
    switch (event) {
        case TDataEvent::deFieldChange:
        case TDataEvent::deRecordChange:
            RecordChanged(field);
            break;
        case TDataEvent::deDataSetChange:
            DataSetChanged();
            break;
        case TDataEvent::deDataSetScroll:
            DataSetScrolled();
            break;
        case TDataEvent::deLayoutChange:
            LayoutChanged();
            break;
        case TDataEvent::deUpdateRecord:
            UpdateData();
            break;
        case TDataEvent::deUpdateState:
            break;
    }
}

// ---- TFieldDataLink ------------------------------------------------------------------------------

TField* TFieldDataLink::Field() const { return Active() ? DataSet()->FindField(fieldName_) : nullptr; }

// Field() is null while the link is inactive, so this is also false when the source is disabled or
// the table closed.
bool TFieldDataLink::CanModify() const { return Field() && !DataSet()->ReadOnly(); }

// Going through RecordChanged clears the modified flag before the control shows the stored value
// again.
void TFieldDataLink::Reset() { RecordChanged(nullptr); }

void TFieldDataLink::UpdateRecord() { UpdateData(); }

void TFieldDataLink::ActiveChanged() {
    // The control shows the field of the newly active row, or nothing.
    RecordChanged(nullptr);
    if (OnActiveChange) OnActiveChange();
}

void TFieldDataLink::EditingChanged() {
    if (OnEditingChange) OnEditingChange();
}

void TFieldDataLink::RecordChanged(TField* field) {
    // A change to another field leaves this control and its pending change alone; a null field
    // means the whole row.
    if (field && field != Field()) return;
    // The control is about to show the stored value, so any typed change is dropped.
    modified_ = false;
    if (OnDataChange) OnDataChange();
}

void TFieldDataLink::UpdateData() {
    // If nothing was typed since the row was shown, the field's stored value is not touched.
    if (!modified_) return;
    if (Field() && OnUpdateData) OnUpdateData();
    // Cleared even when the field is missing or no handler is set, so one change is written at
    // most once.
    modified_ = false;
}

}  // namespace db
