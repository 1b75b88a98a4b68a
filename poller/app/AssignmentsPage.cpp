/*
 * Builds and reads the fixed-column lines of the Assignments page's two lists and sorts the
 * employee lines by a column. It also derives the enabling of the page's commands from the
 * selection and edit state. ParseLocTermLine reads back what LocTermLine writes, for a location
 * name of up to 20 characters.
 */
#include "poller/app/AssignmentsPage.h"

#include <algorithm>

#include "platform/rtl/StringUtils.h"
#include "poller/records/EmployeeRoutines.h"
#include "poller/records/Utils.h"

namespace poller {

std::string LocTermLine(const std::string& locationName, const std::string& termNo, const std::string& termName) {
    std::string number = termNo;
    // Pads to two digits: "7" becomes "07" and an empty number "00", while longer numbers are
    // kept.
    if (number.size() < 2) number.insert(0, 2 - number.size(), '0');
    return PadString(locationName, 20, ' ', shared::kPadRight) + "  " + number + "      " + termName;
}

TLocTermParts ParseLocTermLine(const std::string& line) {
    TLocTermParts parts;
    parts.locationName = rtl::Trim(rtl::Copy(line, 1, 20));
    const std::string rest = rtl::Trim(rtl::Copy(line, 21, static_cast<int>(line.size())));
    parts.termNo = rtl::Trim(rtl::Copy(rest, 1, 2));
    // Trimming the rest first drops the blanks after the name. For "Main" padded to 20 and then "
    // 07      Door", the rest is "07      Door", giving "07" and "Door".
    parts.termName = rtl::Trim(rtl::Copy(rest, 3, static_cast<int>(rest.size())));
    return parts;
}

std::string NotFoundEmployeeLine(const std::string& empNo) {
    return PadString(rtl::Trim(empNo), 10, ' ', shared::kPadLeft) + " " + std::string(9, ' ') + " " +
           "NOT FOUND IN EMPLOYEE MASTER";
}

std::vector<std::string> SortListByColumn(const std::vector<std::string>& lines, int from, int to) {
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(lines.size());
    for (const std::string& line : lines)
        keyed.emplace_back(rtl::UpperCase(rtl::Copy(line, from, to - from + 1)), line);
    // The sort is stable, so lines with equal upper-cased keys keep their input order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> sorted;
    sorted.reserve(keyed.size());
    for (auto& entry : keyed) sorted.push_back(std::move(entry.second));
    return sorted;
}

std::string EmployeeNumberOfLine(const std::string& line) { return CodeBeforeBlank(line); }

TAssignmentsEnabling AssignmentsEnabling(const TAssignmentsInput& in) {
    TAssignmentsEnabling e;
    e.recNew = in.terminalSelected && in.editable;
    e.recDelete = in.employeeSelected && in.editable;
    // Cut, Copy and Delete follow record delete: they need an employee selected and the page
    // editable.
    e.cut = e.copy = e.editDelete = e.recDelete;
    // Paste writes assignments: it needs the write permission like the other commands that change them.
    e.paste = in.clipboardHoldsNumbers && in.editable;
    e.selectAll = in.employeesListed;
    return e;
}

}  // namespace poller
