// Range reads of one employee's rows of one day: a range on the table's current index from (employee, day)
// to (employee filled with blanks to the field's width, day), so that numbers stored with blanks match, and
// narrowed to one shift where the index's third segment is the shift.
#pragma once

#include <string>

#include "platform/db/TtbTable.h"
#include "platform/rtl/DateTime.h"

namespace reports {

// Calls visit(table) for each row of the range, in index order, until it answers false; cancels the range.
// shift -1: every row of the day.
template <typename Visit>
void ForEachOfDay(db::TtbTable& table, const std::string& empNo, rtl::TDateTime day, int shift, Visit visit) {
    const int width = table.FieldByName("EmpNo")->Size();
    const std::string padded =
        static_cast<int>(empNo.size()) < width ? empNo + std::string(width - empNo.size(), ' ') : empNo;
    if (shift >= 0)
        table.SetRange({empNo, day, shift}, {padded, day, shift});
    else
        table.SetRange({empNo, day}, {padded, day});
    try {
        for (table.First(); !table.Eof(); table.Next())
            if (!visit(table)) break;
    } catch (...) {
        table.CancelRange();
        throw;
    }
    table.CancelRange();
}

}  // namespace reports
