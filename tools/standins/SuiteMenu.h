// What the suite menu stand-in does, apart from its window: its title, the users it offers, the login it
// records as the suite's main program does, and the suite programs it starts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win/Processes.h"

namespace win {
class Process;
}

namespace standins {

inline constexpr const char* kMenuClassName = "AfxFrameorView";

// VM1000.ini [Menu] "title", "Horalis" when missing.
std::string MenuTitle();

// The users of the installation (SYS_ACCESS, ids unscrambled), sorted. Raises the data-access layer's
// exception when the table cannot be read.
std::vector<std::string> InstallationUsers();

// The logged-in user as HORALIS.INI [Log In] "User ID" holds it ("" when none).
std::string LoggedInUser();
// Records userId as the logged-in user (HORALIS.INI [Log In] "User ID"). Raises rtl::Exception when the
// id is empty or the file cannot be written.
void LogIn(const std::string& userId);

// The programs' home folder in its Windows form (ODBC.INI [Time & Attendance] DataDirectory2); raises
// rtl::Exception when it is not set.
std::string ProgramsHome();
// The suite's programs, as the menu offers them. The home folder holds other executables too (the punch
// storage program and the function-key compiler, which the poller starts): no user starts those from a menu.
const std::vector<std::string>& SuitePrograms();
// The suite's programs present in the home folder: executable files (links followed), by name, sorted without
// regard to case; libraries, placeholder files and programs that are not the suite's are left out.
std::vector<std::string> ProgramsAtHome();

// The command line that starts a program of the home folder with the first parameter "P".
std::string ProgramCommandLine(const std::string& program);
// How the program starts: its path in the home folder, "P", and the folder it runs in. The poller runs in the
// data directory (ODBC.INI [Time & Attendance] DataDirectory), where the punch files it writes are stored
// and backed up; every other program in the menu's own current folder.
win::ProgramStart ProgramStartFor(const std::string& program);
// Starts the program with "P" and does not wait. Raises rtl::Exception when the name is not one of
// ProgramsAtHome() or the program cannot be started.
std::unique_ptr<win::Process> StartProgram(const std::string& program);

}  // namespace standins
