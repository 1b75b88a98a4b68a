/*
 * Holds two table helpers. CopyFilteredRecords reads the rows matching a filter, with one field's
 * value replaced, and appends the copies back into `table`. GetFieldValues collects a field's
 * distinct values in case-insensitive order.
 */
#include "accruals/engine/BtrTblFn.h"

#include <algorithm>

#include "platform/db/TtbTable.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/ModalResult.h"

namespace accruals {

void CopyFilteredRecords(db::TtbTable& table, db::TtbTable& otherTable, const std::string& filter,
                         const std::string& fieldName, const std::string& newValue) {
    try {
        // The filter is saved so it can be restored at the end. Filtered is switched off before
        // the filter text changes and switched on again afterwards.
        const std::string oldFilter = table.Filter();
        const bool oldFiltered = table.Filtered();
        table.SetFiltered(false);
        table.SetFilter(filter);
        table.SetFiltered(true);
        table.First();
        // A table with more than 50 fields besides one is refused with a dialog; 52 fields are
        // reported as 51.
        if (table.FieldCount() - 1 > 50) {
            ui::MessageBeep(ui::MB_ICONEXCLAMATION);
            ui::MessageDlg(rtl::Format("There was an unexpected error in CopyFilteredRecords.\r\nToo many fields in "
                                       "table (%s)",
                                       {std::to_string(table.FieldCount() - 1)}),
                           ui::mtError, {ui::mbOK});
            return;
        }
        // All matching rows are read into memory before any Append, so appended copies that also
        // match the filter are not walked again. Every value is carried as a string.
        std::vector<std::vector<std::string>> rows;
        for (; !table.Eof(); table.Next()) {
            std::vector<std::string> row;
            for (int i = 0; i < table.FieldCount(); ++i)
                row.push_back(table.Fields(i)->FieldName() == fieldName ? newValue : table.Fields(i)->AsString());
            rows.push_back(std::move(row));
        }
        for (const std::vector<std::string>& row : rows) {
            table.Append();
            for (int i = 0; i < table.FieldCount(); ++i)
                table.FieldByName(table.Fields(i)->FieldName())->SetAsString(row[static_cast<size_t>(i)]);
            table.Post();
        }
        table.SetFiltered(false);
        table.SetFilter(oldFilter);
        table.SetFiltered(oldFiltered);
    } catch (...) {
        if (table.Active() && table.State() != db::TDataSetState::dsBrowse) table.Cancel();
        ui::MessageBeep(ui::MB_ICONEXCLAMATION);
        ui::MessageDlg(rtl::Format("An unexpected error occurred while copying filtered records from %s to %s.",
                                   {table.TableName(), otherTable.TableName()}),
                       ui::mtError, {ui::mbOK});
    }
}

// Binary search keeps the list sorted as values are inserted. A value equal to one already listed,
// ignoring case, is skipped, so of "abc" and "ABC" only the first one met is kept. The table is
// left at Eof.
void GetFieldValues(db::TtbTable& table, std::vector<std::string>& list, const std::string& fieldName) {
    list.clear();
    if (!table.Active()) table.Open();
    const auto less = [](const std::string& a, const std::string& b) { return rtl::CompareText(a, b) < 0; };
    for (table.First(); !table.Eof(); table.Next()) {
        const std::string value = table.FieldByName(fieldName)->AsString();
        const auto at = std::lower_bound(list.begin(), list.end(), value, less);
        if (at == list.end() || rtl::CompareText(*at, value) != 0) list.insert(at, value);
    }
}

}  // namespace accruals
