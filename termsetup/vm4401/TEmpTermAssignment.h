// TEmpTermAssignment: one row of BIO_EMP_TERMASSIGN, a terminal (its SEQ_ID) an employee is assigned to.
#pragma once

#include <string>

#include "termsetup/vm4401/TExObject.h"

namespace termsetup {

class TEmpTermAssignment : public TExObject {
public:
    TEmpTermAssignment() { Clear(); }

    void Clear() override;
    bool LoadFromDataSet(db::TtbTable* dataSet) override;

    int TERM_SEQ_NO = 0;
    std::string EMPNO;
};

}  // namespace termsetup
