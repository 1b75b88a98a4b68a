/*
 * Reads an employee master row into the named members and into a by-name text copy of every field,
 * and finds a row by its employee number.
 */
#include "termsetup/vm4401/TEmployee.h"

#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/StringUtils.h"

namespace termsetup {

void TEmployee::Clear() {
    EmpNo.clear();
    BagId.clear();
    LstName.clear();
    FstName.clear();
    ActInact = 0;
    Fields.clear();
}

bool TEmployee::LoadFromDataSet(db::TtbTable* t) {
    if (!TExObject::LoadFromDataSet(t)) return false;
    EmpNo = t->FieldByName("EmpNo")->AsString();
    BagId = t->FieldByName("BagId")->AsString();
    LstName = t->FieldByName("LstName")->AsString();
    FstName = t->FieldByName("FstName")->AsString();
    ActInact = t->FieldByName("ActInact")->AsInteger();
    for (int i = 0; i < t->FieldCount(); ++i) Fields[t->Fields(i)->FieldName()] = t->Fields(i)->AsString();
    return true;
}

bool TEmployee::FindByEmpNo(const std::string& empNo, db::TtbTable* table) {
    // A missing, closed or empty table returns false at once and leaves the record unchanged.
    if (!table || !table->Active() || table->IsEmpty()) return false;
    const std::string wanted = rtl::Trim(empNo);
    table->FindNearest({wanted});
    // The walk goes on to the end of the table rather than stopping at the first key that differs,
    // so a miss visits every row after the nearest one.
    for (; !table->Eof(); table->Next())
        if (rtl::Trim(table->FieldByName("EmpNo")->AsString()) == wanted) return LoadFromDataSet(table);
    return false;
}

}  // namespace termsetup
