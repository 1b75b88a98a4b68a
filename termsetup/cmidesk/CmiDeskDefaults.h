// What the CMI application editor proposes from the suite's database "Time & Attendance": the main prompt
// text (the company name) and the rows of the tables whose sizes the terminal's validation tables need.
// Each raises the data-access layer's error when its table cannot be opened.
#pragma once

#include <string>
#include <vector>

namespace termsetup {

// CompName of the first SYS_CONFIG row, without leading and trailing blanks, whole; empty when the table has
// no row. A prompt holds its first 16 characters.
std::string CompanyPromptText();

// What the editor says beside the main prompt when the company name is longer than a prompt holds: the whole
// name and what the terminal will show; empty when the name fits.
std::string MainPromptNote(const std::string& companyName);

// Rows of a table of the suite's database.
int TableRows(const std::string& tableName);

// Rows of EMP_MASTER whose BaseRate has a non-zero integer part (the supervisor flag).
int SupervisorRows();

// The application file named on the command line: the second parameter when there are at least two and
// the first is exactly "L"; empty otherwise. parameters holds the parameters without the program path.
std::string StartFile(const std::vector<std::string>& parameters);

}  // namespace termsetup
