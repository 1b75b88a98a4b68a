// The data-aware radio group: each item pairs a caption with the value it stores. The group shows the
// item whose value the field holds (none when no item has it); the user's choice puts the table into
// edit state and writes the item's value into the field at once. The items may be rebuilt at run time;
// the group then shows the field again. A read-only group, a read-only table or an unbound group refuses
// the choice and shows the field again. OnClick follows an accepted choice, after the store.
#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "platform/ui/controls/RadioGroup.h"
#include "platform/ui/dbcontrols/FieldControl.h"

namespace ui {

class TDBRadioGroup : public RadioGroup, public FieldControl {
    Q_OBJECT

public:
    explicit TDBRadioGroup(const QString& caption = {}, QWidget* parent = nullptr);

    bool ReadOnly() const { return binding_.ReadOnly(); }
    void SetReadOnly(bool value) { binding_.SetReadOnly(value); }
    // Rebuilds the items as (caption, stored value) pairs and shows the field.
    void SetItemPairs(const std::vector<std::pair<QString, QString>>& items);
    QString ItemValue(int index) const;
    // The stored value of the chosen item; empty when none is chosen.
    QString Value() const { return ItemValue(ItemIndex()); }
    // Shows the field again.
    void Refresh() { ShowField(); }

protected:
    void Click() override;

private:
    void ShowField();

    std::vector<QString> values_;
};

}  // namespace ui
