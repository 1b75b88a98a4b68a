// The Assignments page's rules in plain code: the location-and-terminal lines and their parsing, the line of
// an employee number that is not among the active employees, sorting the employee lines by a column, and
// which of the page's buttons and menu commands are enabled.
#pragma once

#include <string>
#include <vector>

namespace poller {

// The location name padded with blanks to 20, two blanks, the terminal number in two digits, six blanks,
// the terminal name.
std::string LocTermLine(const std::string& locationName, const std::string& termNo, const std::string& termName);

struct TLocTermParts {
    std::string locationName, termNo, termName;
};
// Location name = characters 1 to 20 trimmed; of the rest from character 21 trimmed, the terminal number is
// its first two characters trimmed and the terminal name the rest from its third character, trimmed.
TLocTermParts ParseLocTermLine(const std::string& line);

// The number right-aligned in 10, a blank, nine blanks, a blank and "NOT FOUND IN EMPLOYEE MASTER".
std::string NotFoundEmployeeLine(const std::string& empNo);

// The lines ordered by their characters from to to (1-based, to past the end taking the rest), compared as
// text without regard to case.
std::vector<std::string> SortListByColumn(const std::vector<std::string>& lines, int from, int to);

// The employee number of an employee line: the text before its first blank, trimmed.
std::string EmployeeNumberOfLine(const std::string& line);

struct TAssignmentsInput {
    bool editable = false;
    bool terminalSelected = false;  // a line of the location-and-terminal list
    bool employeeSelected = false;  // a line of the employee list
    bool employeesListed = false;   // the employee list has lines
    bool clipboardHoldsNumbers = false;
};

struct TAssignmentsEnabling {
    bool recNew = false, recDelete = false;  // Edit, Save and Cancel are always off
    bool cut = false, copy = false, paste = false, editDelete = false, selectAll = false;
};
TAssignmentsEnabling AssignmentsEnabling(const TAssignmentsInput& in);

}  // namespace poller
