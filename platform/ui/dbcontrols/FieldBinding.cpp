/*
 * Wires a field data link's events to the control's callbacks (Show, Store, OnStateChange),
 * skipping any that are unset. Changes are gated: the control must be writable, its field present
 * and its data set writable before the link's Edit is tried.
 */
#include "platform/ui/dbcontrols/FieldBinding.h"

#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/ui/Application.h"

namespace ui {

FieldBinding::FieldBinding() {
    link_.OnDataChange = [this] {
        if (Show) Show();
    };
    link_.OnUpdateData = [this] {
        if (Store) Store();
    };
    link_.OnActiveChange = [this] {
        if (OnStateChange) OnStateChange();
    };
    link_.OnEditingChange = [this] {
        if (OnStateChange) OnStateChange();
    };
}

void FieldBinding::SetDataSource(db::TDataSource* source) {
    // Reset after rebinding shows the new source's field.
    link_.SetDataSource(source);
    link_.Reset();
}

void FieldBinding::SetDataField(const std::string& name) {
    link_.SetFieldName(name);
    link_.Reset();
}

bool FieldBinding::CanModify() const { return !readOnly_ && Field() && !link_.DataSet()->ReadOnly(); }

bool FieldBinding::BeginChange() {
    if (CanModify() && link_.Edit()) return true;
    MessageBeep();
    return false;
}

}  // namespace ui
