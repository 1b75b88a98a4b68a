// The data-aware lookup combo: its field holds a key of another table and the box shows that row's
// list field instead (RELAY_SCHED_ID shown as SCHED_NAME of BIO_RELAY_SCHED). The items are the lookup
// table's rows, read through a table component of the box's own, so that no other cursor moves; they
// are read again when the list drops down and on RefreshItems. Choosing an item writes its key.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/dbcontrols/TDBComboBox.h"

namespace db {
class TtbTable;
}

namespace ui {

class TDBLookupComboBox : public TDBComboBox {
    Q_OBJECT

public:
    explicit TDBLookupComboBox(QWidget* parent = nullptr);
    ~TDBLookupComboBox() override;

    // The lookup table by database name and table name, its key field and the field shown.
    void SetLookup(const std::string& databaseName, const std::string& tableName, const std::string& keyField,
                   const std::string& listField);
    // Reads the lookup table's rows again (sorted by the shown text) and shows the field.
    void RefreshItems();

    void showPopup() override;

private:
    std::string databaseName_, tableName_, keyField_, listField_;
};

using TwwDBLookupCombo = TDBLookupComboBox;

}  // namespace ui
