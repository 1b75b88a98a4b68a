// TEmployeeMessage: the two display lines a hand reader shows one employee (a BIO_EMP_MESSAGE row), as the
// settings editor finds, creates and edits them.
#pragma once

#include <string>

#include "termsetup/vm4401/TExObject.h"

namespace termsetup {

class TEmployeeMessage : public TExObject {
public:
    TEmployeeMessage() { Clear(); }

    void Clear() override;
    bool LoadFromDataSet(db::TtbTable* dataSet) override;
    // Switches the table to " 0 - EMPNO" and loads the employee's row (trimmed numbers compared); the
    // record is cleared when there is none.
    bool FindByEmpNo(const std::string& empNo, db::TtbTable* table);
    // Appends a row (with EMPNO) when the table's current row belongs to another employee or there is
    // none, else edits the current row; writes the lines and the two flags and posts. False for a missing
    // or closed table.
    bool Save(db::TtbTable* table) const;
    // Whether the table's current row is this record's employee's (the row Save edits rather than appends).
    bool OnOwnRow(const db::TtbTable* table) const;

    std::string EMPNO, LINE1, LINE2;
    bool CLEAR_LINES = false;
    bool DELETE_AFTER_SWIPE = false;
};

}  // namespace termsetup
