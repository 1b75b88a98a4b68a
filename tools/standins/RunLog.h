// The stand-ins' run log: every stand-in of an outside program appends one line when it runs, so that a
// test or a person can see which ran, with what arguments and when.
//
// The log is "standins.log" in the programs' home folder (ODBC.INI [Time & Attendance] DataDirectory2), so
// that each installation has its own. One line a run, fields separated by tabs:
//     program <TAB> arguments <TAB> yyyy-mm-dd hh:nn:ss [<TAB> what the run did]
// program is the name the stand-in was started under (its file name without folder), arguments are the
// command-line parameters joined by blanks. Each line is written with one append under an exclusive lock,
// so lines of concurrent stand-ins never mix and a line is never half written.
#pragma once

#include <string>
#include <vector>

namespace standins {

inline constexpr const char* kRunLogName = "standins.log";

// Linux path of the run log of the current installation. Raises rtl::Exception when ODBC.INI names no
// programs' home folder.
std::string RunLogPath();

// The line for a run: arguments[0] is the program path, the rest its parameters; note may be empty.
std::string RunLine(const std::vector<std::string>& arguments, const std::string& note);

// Appends RunLine(...) to the run log. Raises rtl::Exception when the log cannot be written.
void AppendRunLine(const std::vector<std::string>& arguments, const std::string& note = {});

// Ends a stand-in's run: appends its line and answers `status`. When the log cannot be written, the reason
// goes to standard error after the program's name, and a status of 0 becomes `failedStatus`.
int FinishRun(const std::vector<std::string>& arguments, const std::string& note, int status, int failedStatus);

// The arguments of main as a vector.
std::vector<std::string> Arguments(int argc, char** argv);

}  // namespace standins
