/*
 * Ties a QCheckBox to a field through the FieldControl binding: the binding calls Show to put the
 * field's value into the box and Store to write the box back. A click goes through nextCheckState,
 * which asks the binding to begin a change before toggling, then marks the change and commits it
 * at once.
 */
#include "platform/ui/dbcontrols/TDBCheckBox.h"

#include "platform/db/TField.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/controls/Events.h"

namespace ui {

TDBCheckBox::TDBCheckBox(QWidget* parent) : TDBCheckBox(QString(), parent) {}

TDBCheckBox::TDBCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
    binding_.Show = [this] { ShowField(); };
    binding_.Store = [this] { StoreField(); };
}

void TDBCheckBox::SetValueChecked(const std::string& value) {
    valueChecked_ = value;
    ShowField();
}

void TDBCheckBox::SetValueUnchecked(const std::string& value) {
    valueUnchecked_ = value;
    ShowField();
}

void TDBCheckBox::ShowField() {
    db::TField* field = binding_.Field();
    bool checked = false;
    if (field) {
        // With no bound field the box shows unchecked; a non-logical field is checked only when
        // its text equals ValueChecked, so any other text, ValueUnchecked included, shows
        // unchecked.
        checked = field->DataType() == db::TFieldType::ftBoolean ? field->AsBoolean()
                                                                 : rtl::SameText(field->AsString(), valueChecked_);
    }
    setChecked(checked);
}

void TDBCheckBox::StoreField() {
    db::TField* field = binding_.Field();
    if (field->DataType() == db::TFieldType::ftBoolean)
        field->SetAsBoolean(isChecked());
    else
        field->SetAsString(isChecked() ? valueChecked_ : valueUnchecked_);
}

void TDBCheckBox::nextCheckState() {
    GuardedInvoke([this] {
        // Entering edit state may re-read the row (and show it); the click toggles what is shown then.
        if (!binding_.BeginChange()) return;
        QCheckBox::nextCheckState();
        binding_.Changed();
        binding_.Commit();
    });
}

}  // namespace ui
