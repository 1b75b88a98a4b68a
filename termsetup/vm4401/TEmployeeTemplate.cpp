/*
 * Reads an employee's hand-reader template row into the record, writes back only its authority,
 * reject threshold and time zone, and positions a table on an employee's row. Loading goes through
 * the base class, which clears the record first. Save and Locate share one guard against a
 * missing, closed or empty table. Locate leaves the table standing on the row it found, which is
 * the row Save then writes.
 */
#include "termsetup/vm4401/TEmployeeTemplate.h"

#include "platform/db/TtbTable.h"
#include "platform/rtl/StringUtils.h"

namespace termsetup {

namespace {
// The shared guard of Save and Locate: a null pointer, a closed table or a table without rows all
// fail before any field is touched.
bool Usable(const db::TtbTable* table) { return table && table->Active() && !table->IsEmpty(); }
}  // namespace

void TEmployeeTemplate::Clear() {
    EMPNO.clear();
    DATA.fill(0);
    AUTHORITY = 0;
    REJECTTHRESHOLD = 0;
    TIMEZONE = 0;
    Loaded = false;
}

bool TEmployeeTemplate::LoadFromDataSet(db::TtbTable* dataSet) {
    // The base call clears every field first, so a failed load leaves the record empty with Loaded
    // false.
    if (!TExObject::LoadFromDataSet(dataSet)) return false;
    EMPNO = dataSet->FieldByName("EMPNO")->AsString();
    // Column names are built from the index: i = 0 reads DATA1 and i = 8 reads DATA9.
    for (size_t i = 0; i < DATA.size(); ++i)
        DATA[i] = dataSet->FieldByName("DATA" + std::to_string(i + 1))->AsInteger();
    AUTHORITY = dataSet->FieldByName("AUTHORITY")->AsInteger();
    REJECTTHRESHOLD = dataSet->FieldByName("REJECTTHRESHOLD")->AsInteger();
    TIMEZONE = dataSet->FieldByName("TIMEZONE")->AsInteger();
    Loaded = true;
    return Loaded;
}

bool TEmployeeTemplate::Save(db::TtbTable* table) const {
    if (!Usable(table)) return false;
    table->FieldByName("AUTHORITY")->SetAsInteger(AUTHORITY);
    table->FieldByName("REJECTTHRESHOLD")->SetAsInteger(REJECTTHRESHOLD);
    table->FieldByName("TIMEZONE")->SetAsInteger(TIMEZONE);
    table->Post();
    return true;
}

bool TEmployeeTemplate::Locate(const std::string& empNo, db::TtbTable* table) {
    if (!Usable(table)) return false;
    const std::string wanted = rtl::Trim(empNo);
    // The nearest key can land on a row whose stored EMPNO differs in padding, or on a later
    // employee. The loop compares trimmed values and walks on to the end of the table, where it
    // stops at Eof when nothing matches.
    table->FindNearest({wanted});
    for (; !table->Eof(); table->Next())
        if (rtl::Trim(table->FieldByName("EMPNO")->AsString()) == wanted) return true;
    return false;
}

}  // namespace termsetup
