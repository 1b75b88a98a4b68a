// TEmployee: an employee master row (EMP_MASTER) as read, without trimming or conversion. The fields the
// editor shows are members; every field of the row, these included, is kept by name in Fields as its text.
#pragma once

#include <map>
#include <string>

#include "termsetup/vm4401/TExObject.h"

namespace termsetup {

class TEmployee : public TExObject {
public:
    TEmployee() { Clear(); }

    void Clear() override;
    bool LoadFromDataSet(db::TtbTable* dataSet) override;
    // Walks from the nearest key of the trimmed number, in the table's current index, to the row whose
    // trimmed EmpNo equals it and loads it. A miss leaves the record as it was.
    bool FindByEmpNo(const std::string& empNo, db::TtbTable* table);

    std::string EmpNo, BagId, LstName, FstName;
    int ActInact = 0;
    std::map<std::string, std::string> Fields;
};

}  // namespace termsetup
