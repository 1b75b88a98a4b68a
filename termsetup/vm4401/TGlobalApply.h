// Copying the current employee's chosen settings to a list of employees: authority level, reject
// threshold, lock-out (the template row), the display message and the terminal assignments. Only employees
// with a template are changed; each employee's changes commit together, so a failure leaves that employee
// as it was and the employees before it changed.
#pragma once

#include <string>
#include <vector>

#include "platform/db/TtbTable.h"

namespace termsetup {

class TEmployeeMessage;
class TEmployeeTemplate;

// The five boxes of the "Globally Apply" dialog.
struct TGlobalChoices {
    bool authority = false;
    bool terminals = false;
    bool messages = false;
    bool lockOut = false;
    bool threshold = false;
};

class TGlobalApply {
public:
    // Opens a second template table with the database, session and index of `templates`, and tables on
    // BIO_EMP_MESSAGE and BIO_EMP_TERMASSIGN when messages or terminals are chosen.
    TGlobalApply(const db::TtbTable& templates, const TGlobalChoices& choices);
    ~TGlobalApply();
    TGlobalApply(const TGlobalApply&) = delete;
    TGlobalApply& operator=(const TGlobalApply&) = delete;

    // For every employee number in order: skipped without a template; otherwise the chosen values of
    // `source` and `message` and the terminal SEQ_IDs replace the employee's own.
    void Run(const std::vector<std::string>& empNos, const TEmployeeTemplate& source, const TEmployeeMessage& message,
             const std::vector<int>& terminals);

    db::TtbTable tblTemplate;
    db::TtbTable tblMessage;
    db::TtbTable tblAssign;

private:
    void ApplyTo(const std::string& empNo, const TEmployeeTemplate& source, const TEmployeeMessage& message,
                 const std::vector<int>& terminals);

    TGlobalChoices choices_;
};

}  // namespace termsetup
