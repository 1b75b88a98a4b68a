/*
 * Maps radio items to stored values. SetItemPairs splits the pairs into captions for the group and
 * values_ kept in the same order. ShowField selects the first item whose value equals the field's
 * trimmed text. Click starts an edit, selects the chosen item again, and stores and commits the
 * value before calling the base Click.
 */
#include "platform/ui/dbcontrols/TDBRadioGroup.h"

#include "platform/db/TField.h"
#include "platform/ui/controls/Events.h"

namespace ui {

TDBRadioGroup::TDBRadioGroup(const QString& caption, QWidget* parent) : RadioGroup(caption, parent) {
    binding_.Show = [this] { ShowField(); };
    binding_.Store = [this] {
        // With no item chosen, the field keeps its value.
        if (ItemIndex() >= 0) binding_.Field()->SetAsString(Value().toStdString());
    };
}

void TDBRadioGroup::SetItemPairs(const std::vector<std::pair<QString, QString>>& items) {
    QStringList captions;
    values_.clear();
    for (const auto& [caption, value] : items) {
        captions << caption;
        values_.push_back(value);
    }
    SetItems(captions);
    ShowField();
}

QString TDBRadioGroup::ItemValue(int index) const {
    if (index < 0 || index >= Count()) return {};
    // An item past the end of values_ uses its caption as its value; items added by SetItems alone
    // store their captions.
    return index < static_cast<int>(values_.size()) ? values_[static_cast<size_t>(index)] : Items()[index];
}

void TDBRadioGroup::ShowField() {
    db::TField* field = binding_.Field();
    int index = -1;
    if (field) {
        // Trimmed, so a padded stored "1 " still matches the value "1".
        const QString stored = QString::fromStdString(field->AsString()).trimmed();
        // The first match wins when two items share a value; no match leaves index at -1 and
        // clears the selection.
        for (int i = 0; i < Count() && index < 0; ++i)
            if (ItemValue(i) == stored) index = i;
    }
    SetItemIndex(index);
}

void TDBRadioGroup::Click() {
    GuardedInvoke([this] {
        const int chosen = ItemIndex();
        // Entering edit state may re-read the row and show it: the choice is made again afterwards.
        if (!binding_.BeginChange()) {
            ShowField();
            return;
        }
        SetItemIndex(chosen);
        binding_.Changed();
        binding_.Commit();
        RadioGroup::Click();
    });
}

}  // namespace ui
