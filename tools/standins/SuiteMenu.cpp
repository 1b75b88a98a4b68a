/*
 * Provides what the suite menu works from: settings read from INI files, users from the SYS_ACCESS
 * table, and the suite programs present in the home folder. ProgramsHome is the shared source for
 * both listing and starting programs. StartProgram starts only a name that ProgramsAtHome lists,
 * using the path, parameter, process group and working folder that ProgramStartFor builds.
 */
#include "tools/standins/SuiteMenu.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/db/TtbTable.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"
#include "platform/win/Paths.h"
#include "platform/win/PrivateProfile.h"
#include "platform/win/Processes.h"
#include "shared/LoginUserId.h"
#include "shared/UserIdScramble.h"

namespace standins {
namespace fs = std::filesystem;

std::string MenuTitle() { return win::GetPrivateProfileString("Menu", "title", "Horalis", 260, "VM1000.ini"); }

std::vector<std::string> InstallationUsers() {
    db::TtbTable users;
    users.SetDatabaseName("Time & Attendance");
    users.SetTableName("SYS_ACCESS");
    users.SetReadOnly(true);
    users.Open();
    std::vector<std::string> ids;
    for (users.First(); !users.Eof(); users.Next())
        ids.push_back(rtl::Trim(shared::UnscrambleUserId(rtl::Trim(users.FieldByName("UserId")->AsString()))));
    users.Close();
    // Sorted by plain byte order, so the ordering is case-sensitive.
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::string LoggedInUser() { return shared::ReadLoginUserId(shared::LoginIdRead::Whole); }

void LogIn(const std::string& userId) {
    // An id of blanks only is refused; the id is written as given, not trimmed.
    if (rtl::Trim(userId).empty()) throw rtl::Exception("Choose a user to log in");
    if (!win::WritePrivateProfileString("Log In", "User ID", userId.c_str(), "HORALIS.INI"))
        throw rtl::Exception("Unable to write to HORALIS.INI");
}

std::string ProgramsHome() {
    const std::string home = win::GetPrivateProfileString("Time & Attendance", "DataDirectory2", "", 260, "ODBC.INI");
    if (home.empty()) throw rtl::Exception("ODBC.INI [Time & Attendance] names no DataDirectory2");
    return home;
}

const std::vector<std::string>& SuitePrograms() {
    static const std::vector<std::string> programs = {"VM3370", "VM8800",    "VM4400", "VM6600",
                                                      "VM7740", "tblview32", "VM4401", "CmiDesk"};
    return programs;
}

std::vector<std::string> ProgramsAtHome() {
    const std::vector<std::string>& suite = SuitePrograms();
    std::vector<std::string> programs;
    std::error_code ec;
    // With ec, a folder that cannot be listed gives an empty list instead of an exception; a
    // missing DataDirectory2 still raises one.
    for (const fs::directory_entry& entry : fs::directory_iterator(win::MapPath(ProgramsHome()), ec)) {
        const std::string name = entry.path().filename().string();
        // The name must match a suite name exactly. is_regular_file follows links, so a link to a
        // program counts.
        if (std::find(suite.begin(), suite.end(), name) == suite.end() || !entry.is_regular_file(ec)) continue;
        // Files without execute permission for this process are skipped.
        if (::access(entry.path().c_str(), X_OK) != 0) continue;
        programs.push_back(name);
    }
    // Sorted with CompareText, so the case of names does not affect the order.
    std::sort(programs.begin(), programs.end(),
              [](const std::string& a, const std::string& b) { return rtl::CompareText(a, b) < 0; });
    return programs;
}

// The path is quoted so that blanks in the home folder stay in one argument.
std::string ProgramCommandLine(const std::string& program) { return "\"" + ProgramStartFor(program).program + "\" P"; }

win::ProgramStart ProgramStartFor(const std::string& program) {
    const std::string home = ProgramsHome();
    // A home folder given as a Linux path takes a Linux separator.
    const char* separator = home.starts_with('/') ? "/" : "\\";
    win::ProgramStart start{home + separator + program + ".EXE", {"P"}, ""};
    // The suite's programs outlive the menu and the terminal it was started from.
    start.ownProcessGroup = true;
    // Matched without regard to case; only this program gets a working folder, which defaults to
    // C:\APPS\HORALIS when DataDirectory is not set.
    if (rtl::SameText(program, "VM4400"))
        start.workingFolder =
            win::GetPrivateProfileString("Time & Attendance", "DataDirectory", "C:\\APPS\\HORALIS", 260, "ODBC.INI");
    return start;
}

std::unique_ptr<win::Process> StartProgram(const std::string& program) {
    // The folder is listed again on each start, so a program removed since the menu opened is
    // refused.
    const std::vector<std::string> present = ProgramsAtHome();
    // Only a listed name: a name with a separator or ".." could reach outside the home folder.
    if (std::find(present.begin(), present.end(), program) == present.end())
        throw rtl::Exception("No program " + program + " in " + ProgramsHome());
    win::ProcessError error;
    std::unique_ptr<win::Process> process = win::Process::Create(ProgramStartFor(program), &error);
    if (!process) throw rtl::Exception("Cannot start " + program + ": " + error.text);
    return process;
}

}  // namespace standins
