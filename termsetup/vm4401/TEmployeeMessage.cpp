/*
 * Loads, finds and writes an employee's message row. Save chooses between edit and append through
 * OnOwnRow, so it relies on the table's current row still being where FindByEmpNo left it.
 */
#include "termsetup/vm4401/TEmployeeMessage.h"

#include "platform/db/TtbTable.h"
#include "platform/rtl/StringUtils.h"

namespace termsetup {

void TEmployeeMessage::Clear() {
    EMPNO.clear();
    LINE1.clear();
    LINE2.clear();
    CLEAR_LINES = false;
    DELETE_AFTER_SWIPE = false;
}

bool TEmployeeMessage::LoadFromDataSet(db::TtbTable* t) {
    if (!TExObject::LoadFromDataSet(t)) return false;
    EMPNO = t->FieldByName("EMPNO")->AsString();
    LINE1 = t->FieldByName("LINE1")->AsString();
    LINE2 = t->FieldByName("LINE2")->AsString();
    CLEAR_LINES = t->FieldByName("CLEAR_LINES")->AsBoolean();
    DELETE_AFTER_SWIPE = t->FieldByName("DELETE_AFTER_SWIPE")->AsBoolean();
    return true;
}

bool TEmployeeMessage::FindByEmpNo(const std::string& empNo, db::TtbTable* table) {
    // Cleared first, so a miss, including a missing or closed table, leaves an empty record.
    Clear();
    if (!table || !table->Active()) return false;
    const std::string wanted = rtl::Trim(empNo);
    // The index is switched before the empty check, so an empty table still ends up with it set.
    table->SetIndexName(" 0 - EMPNO");
    if (table->IsEmpty()) return false;
    table->FindNearest({wanted});
    for (; !table->Eof(); table->Next())
        if (rtl::Trim(table->FieldByName("EMPNO")->AsString()) == wanted) return LoadFromDataSet(table);
    return false;
}

bool TEmployeeMessage::Save(db::TtbTable* table) const {
    if (!table || !table->Active()) return false;
    if (!OnOwnRow(table)) {
        // EMPNO is written only on a new row; an edited row keeps its stored key.
        table->Append();
        table->FieldByName("EMPNO")->SetAsString(EMPNO);
    } else {
        table->Edit();
    }
    table->FieldByName("LINE1")->SetAsString(LINE1);
    table->FieldByName("LINE2")->SetAsString(LINE2);
    table->FieldByName("CLEAR_LINES")->SetAsBoolean(CLEAR_LINES);
    table->FieldByName("DELETE_AFTER_SWIPE")->SetAsBoolean(DELETE_AFTER_SWIPE);
    table->Post();
    return true;
}

bool TEmployeeMessage::OnOwnRow(const db::TtbTable* table) const {
    // Both sides are trimmed, so a stored number with padding still counts as this employee's.
    return table && table->Active() && !table->IsEmpty() &&
           rtl::Trim(table->FieldByName("EMPNO")->AsString()) == rtl::Trim(EMPNO);
}

}  // namespace termsetup
