/*
 * Fills a sorted, drop-down-only combo from another table's rows. SetLookup stores the table and
 * field names and reads the items at once, and showPopup reads them again before each drop-down.
 * Each item is the list text and the key joined by a tab, the form AddMappedItem takes, so the box
 * shows the name and stores the key.
 */
#include "platform/ui/dbcontrols/TDBLookupComboBox.h"

#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/StringUtils.h"

namespace ui {

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent) : TDBComboBox(parent, ComboStyle::DropDownList) {
    SetSorted(true);
}

TDBLookupComboBox::~TDBLookupComboBox() = default;

void TDBLookupComboBox::SetLookup(const std::string& databaseName, const std::string& tableName,
                                  const std::string& keyField, const std::string& listField) {
    databaseName_ = databaseName;
    tableName_ = tableName;
    keyField_ = keyField;
    listField_ = listField;
    RefreshItems();
}

void TDBLookupComboBox::RefreshItems() {
    Clear();
    // An empty table name leaves the box with no items.
    if (!tableName_.empty()) {
        db::TtbTable table;
        table.SetDatabaseName(databaseName_);
        table.SetTableName(tableName_);
        table.SetReadOnly(true);
        table.Open();
        for (table.First(); !table.Eof(); table.Next())
            AddMappedItem(QString::fromStdString(rtl::Trim(table.FieldByName(listField_)->AsString()) + "\t" +
                                                 rtl::Trim(table.FieldByName(keyField_)->AsString())));
        table.Close();
    }
    // Runs after the items change, so the box shows the field's value again against the new items.
    Refresh();
}

void TDBLookupComboBox::showPopup() {
    RefreshItems();
    TDBComboBox::showPopup();
}

}  // namespace ui
