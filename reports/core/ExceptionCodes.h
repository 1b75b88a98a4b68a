// The thirty exception codes a report finds in an employee's day, and the numbering of the supervisors'
// corrections (kinds and data codes) written with the audit rows. The index of an exception is the
// number profiles store and the n of the daily rows' E1 to E30.
#pragma once

#include <string>

namespace reports {

constexpr int kExceptionCount = 30;

// Code and description of exception index 1 to 30; empty outside that range.
std::string ExceptionCode(int index);
std::string ExceptionDescription(int index);
// The index of a code ("LL" gives 18), compared exactly; 0 when none.
int ExceptionIndex(const std::string& code);

// Exception indexes by name, for the checks that set them.
enum ExceptionIndexes : int {
    exABS = 1,
    exSTB,
    exCB,
    exPP,
    exMP,
    exEI,
    exEIG,
    exLI,
    exLIG,
    exLO,
    exLOG,
    exEO,
    exEOG,
    exELO,
    exLLO,
    exELI,
    exLLI,
    exLL,
    exSL,
    exLNT,
    exML,
    exEBO,
    exLBO,
    exEBI,
    exLBI,
    exLB,
    exSB,
    exBNT,
    exMB,
    exPB
};

// Kinds of correction (Category of the audit rows) and their data codes.
enum AuditCategory : int { acInOutTime = 1, acHours = 2 };
enum AuditDataCode : int {
    adPunch = 1,
    adCostCenter = 2,
    adDepartment = 3,
    adJobClass = 4,
    adHours = 5,
    adPayCode = 6,
    adZoneCode = 7
};
std::string AuditCategoryText(int category);
std::string AuditDataCodeText(int dataCode);

}  // namespace reports
