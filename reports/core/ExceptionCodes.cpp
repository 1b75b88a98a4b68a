#include "reports/core/ExceptionCodes.h"

namespace reports {
namespace {

struct CodeEntry {
    const char* code;
    const char* description;
};

constexpr CodeEntry kCodes[kExceptionCount] = {
    {"ABS", "Absent"},
    {"STB", "Stand By"},
    {"CB", "Call Back"},
    {"PP", "Prepaid at Previous Pay Period"},
    {"MP", "Missing Punch"},
    {"EI", "Early In Punch"},
    {"EIG", "Early In Punch in Grace Zone"},
    {"LI", "Late In Punch"},
    {"LIG", "Late In Punch in Grace Zone"},
    {"LO", "Late Out Punch"},
    {"LOG", "Late Out Punch in Grace Zone"},
    {"EO", "Early Out Punch"},
    {"EOG", "Early Out Punch in Grace Zone"},
    {"ELO", "Early Lunch Out Punch"},
    {"LLO", "Late Lunch Out Punch"},
    {"ELI", "Early Lunch In Punch"},
    {"LLI", "Late Lunch In Punch"},
    {"LL", "Long Lunch"},
    {"SL", "Short Lunch"},
    {"LNT", "Lunch Not Taken"},
    {"ML", "Multiple Lunch"},
    {"EBO", "Early Break Out Punch"},
    {"LBO", "Late Break Out Punch"},
    {"EBI", "Early Break In Punch"},
    {"LBI", "Late Break In Punch"},
    {"LB", "Long Break"},
    {"SB", "Short Break"},
    {"BNT", "Break Not Taken"},
    {"MB", "Multiple Break"},
    {"PB", "Miscellaneous Brek"},
};

}  // namespace

std::string ExceptionCode(int index) { return index >= 1 && index <= kExceptionCount ? kCodes[index - 1].code : ""; }

std::string ExceptionDescription(int index) {
    return index >= 1 && index <= kExceptionCount ? kCodes[index - 1].description : "";
}

int ExceptionIndex(const std::string& code) {
    for (int i = 0; i < kExceptionCount; ++i)
        if (code == kCodes[i].code) return i + 1;
    return 0;
}

std::string AuditCategoryText(int category) {
    switch (category) {
        case acInOutTime:
            return "In/Out Time Adjustment";
        case acHours:
            return "Hours Adjustment";
        default:
            return "";
    }
}

std::string AuditDataCodeText(int dataCode) {
    static const char* const kTexts[] = {"Punch", "Cost Center", "Department", "Job class",
                                         "Hours", "Pay code",    "Zone code"};
    return dataCode >= 1 && dataCode <= 7 ? kTexts[dataCode - 1] : "";
}

}  // namespace reports
