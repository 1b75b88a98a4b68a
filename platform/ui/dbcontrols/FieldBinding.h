// How a one-field data-aware control follows its field: the data source and field name it is bound
// to, when to show the field again, and the rule for changing it. A control shows Field() whenever
// the binding calls Show (a move, a re-read, a rebinding, a field change); before the user changes
// the value it calls BeginChange, which puts the table into edit state and is refused for a
// read-only control, a read-only table or no field (the class library's beep); after the change it
// calls Changed; the binding's Store writes the control's value into the field when the table posts
// or the control asks (Commit).
#pragma once

#include <functional>
#include <string>

#include "platform/db/TDataSource.h"

namespace db {
class TField;
}

namespace ui {

class FieldBinding {
public:
    FieldBinding();
    FieldBinding(const FieldBinding&) = delete;
    FieldBinding& operator=(const FieldBinding&) = delete;

    db::TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(db::TDataSource* source);
    const std::string& DataField() const { return link_.FieldName(); }
    void SetDataField(const std::string& name);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    // The bound field while the source is enabled and its table open, else null.
    db::TField* Field() const { return link_.Field(); }
    bool CanModify() const;

    // The user is about to change the value: false (with a beep) when that is refused.
    bool BeginChange();
    // The user changed the value.
    void Changed() { link_.Modified(); }
    bool IsModified() const { return link_.IsModified(); }
    // Writes a pending change into the field now.
    void Commit() { link_.UpdateRecord(); }
    // Drops the user's change and shows the field again.
    void Reset() { link_.Reset(); }

    // Set by the control.
    std::function<void()> Show;
    std::function<void()> Store;
    std::function<void()> OnStateChange;  // active or editing changed

private:
    db::TFieldDataLink link_;
    bool readOnly_ = false;
};

}  // namespace ui
