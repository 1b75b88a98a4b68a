// TEmployeeTemplate: one employee's hand-reader template row (BIO_EMP_HNDTMPL). The editor changes only the
// authority level, the reject threshold and the lock-out; the template data itself is never written.
#pragma once

#include <array>
#include <string>

#include "termsetup/vm4401/TExObject.h"

namespace termsetup {

// TIMEZONE of a locked-out employee; every other value means not locked out.
inline constexpr int kLockedOutTimeZone = 61;

class TEmployeeTemplate : public TExObject {
public:
    TEmployeeTemplate() { Clear(); }

    void Clear() override;
    // Reads the current row and sets the loaded mark; answers the mark.
    bool LoadFromDataSet(db::TtbTable* dataSet) override;
    // Writes AUTHORITY, REJECTTHRESHOLD and TIMEZONE into the current row, which the caller has put into
    // edit state, and posts it; false for a missing, closed or empty table.
    bool Save(db::TtbTable* table) const;
    // Walks from the nearest key of the trimmed number, in the table's current index, to the row whose
    // trimmed EMPNO equals it; true when found (the table stands on it), false at the end of the table or
    // for a missing, closed or empty table.
    static bool Locate(const std::string& empNo, db::TtbTable* table);

    std::string EMPNO;
    std::array<int, 9> DATA{};  // DATA1 to DATA9
    int AUTHORITY = 0;
    int REJECTTHRESHOLD = 0;
    int TIMEZONE = 0;
    bool Loaded = false;
};

}  // namespace termsetup
