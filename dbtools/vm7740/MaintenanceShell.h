// The maintenance program's start and its switch back from a restored archive, apart from the windows:
// the unattended backup's name, the check for "Auto Process" and for the suite's main program, the start
// state of the main window's commands, and Unarchive.
#pragma once

#include <string>

#include "platform/rtl/DateTime.h"

namespace vm7740 {

// How a run of the program ends (its exit status).
enum TExitStatus : int {
    kExitOk = 0,           // a complete unattended backup, and every interactive end
    kExitRefused = 1,      // the suite's main program runs, the "Auto Process" question was answered No, or a
                           // command line it does not take
    kExitNotBackedUp = 2,  // the unattended backup did not complete
};

// Ends the program from the main window's start check.
class EProgramEnd : public std::exception {
public:
    explicit EProgramEnd(int exitCode) : exitCode_(exitCode) {}
    int ExitCode() const { return exitCode_; }
    const char* what() const noexcept override { return "program end"; }

private:
    int exitCode_;
};

// Month, day, year, hour and minute one after the other, without separators or leading zeros.
std::string UnattendedBackupName(rtl::TDateTime now);

// Finds a window titled "Auto Process" (trailing blanks ignored) and asks whether to close it: true when
// there is none or the answer was Yes (the close request is then posted, not awaited).
bool CloseAutoProcess();

// True while the suite's main program (class "AfxFrameorView", title "Horalis") has a window.
bool SuiteMainProgramRuns();

// VM7740.INI [Current Process] "Restored Data" (any non-zero number is true).
bool RestoredData();

// Which of the main window's commands are offered.
struct TCommandState {
    bool backup = true, restore = true, archive = true, merge = true, unarchive = true;
    bool operator==(const TCommandState&) const = default;
};
// At start: all offered when the data directory is invalid (its message is shown), else normal or restored.
TCommandState StartCommandState();

// Unarchive: puts the suite back on its live data after a restored archive. Answers true when the flags were
// set (the main window then offers the normal commands again), false when there was nothing to undo.
bool Unarchive();

}  // namespace vm7740
