/*
 * Clear zeroes both fields. LoadFromDataSet copies TERM_SEQ_NO and EMPNO only after the base class
 * load succeeds, and otherwise returns false.
 */
#include "termsetup/vm4401/TEmpTermAssignment.h"

#include "platform/db/TtbTable.h"

namespace termsetup {

void TEmpTermAssignment::Clear() {
    TERM_SEQ_NO = 0;
    EMPNO.clear();
}

bool TEmpTermAssignment::LoadFromDataSet(db::TtbTable* dataSet) {
    if (!TExObject::LoadFromDataSet(dataSet)) return false;
    TERM_SEQ_NO = dataSet->FieldByName("TERM_SEQ_NO")->AsInteger();
    EMPNO = dataSet->FieldByName("EMPNO")->AsString();
    return true;
}

}  // namespace termsetup
