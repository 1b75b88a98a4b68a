// TEmpTermAssignmentList: the terminal assignments of one employee, and the replacement of all of an
// employee's assignment rows by a new list of terminals.
#pragma once

#include <string>
#include <vector>

#include "termsetup/vm4401/TEmpTermAssignment.h"
#include "termsetup/vm4401/TExObject.h"

namespace termsetup {

class TEmpTermAssignmentList : public TExList<TEmpTermAssignment> {
public:
    // Empties the list; on an open, non-empty table switches to the index " 2 - EMPNO" and appends a record
    // for every row whose trimmed EMPNO equals the trimmed number, in index order.
    void LoadForEmployee(const std::string& empNo, db::TtbTable* table);

    // Deletes every assignment row of the employee, then appends one row per terminal SEQ_ID in order.
    // The table is left filtered on the employee. The deletes and appends commit together: inside the
    // caller's transaction of the table's database when one is open, else in one of their own, so that a
    // failure leaves the employee's assignments as they were. Nothing happens on a closed table.
    static void ReplaceForEmployee(const std::string& empNo, const std::vector<int>& terminals, db::TtbTable* table);
};

}  // namespace termsetup
