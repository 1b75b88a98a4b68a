// TEmployeeMessage: the two display lines a hand reader shows one employee (a BIO_EMP_MESSAGE row).
#pragma once

#include <string>

#include "poller/records/TExtObject.h"

namespace poller {

class TEmployeeMessage : public TExtObject {
public:
    TEmployeeMessage() = default;

    void Clear();
    // The five fields of the current row; false for a closed data set.
    bool Load(db::TtbTable& dataSet) override;
    // Walks from the nearest key of the trimmed number to its row and loads it; the record is cleared when
    // there is none. False unless the table is open.
    bool FindByEmpNo(const std::string& empNo, db::TtbTable& table);
    // Writes the record into the current row when it is the employee's, else appends a row; false unless
    // the table is open. The caller positions the table first.
    bool Save(db::TtbTable& table);
    // Saves only when the employee's row exists (found by key with the number as it is); never appends.
    bool Update(db::TtbTable* table);
    // Line1 padded with blanks to 16, then Line2, the whole padded to 32 (longer lines are not cut).
    std::string MessageText() const;
    // Line1 or Line2 holds a character other than a blank.
    bool HasText() const;

    std::string EmpNo, Line1, Line2;
    bool ClearLines = false;
    bool DeleteAfterSwipe = false;
};

}  // namespace poller
