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
    kExitRefused = 1,      // the suite's main program runs, the "Auto Process" question was answered No, a
                           // command line it does not take, or a scheduled backup while on a restored archive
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

// Whether the suite works on a restored archive copy (see ArchiveSwitch.h for how that is read).
bool RestoredData();

// Which of the main window's commands are offered.
struct TCommandState {
    bool backup = true, restore = true, archive = true, merge = true, unarchive = true;
    bool operator==(const TCommandState&) const = default;
};
// At start: all offered when the data directory is invalid (its message is shown), else normal or restored;
// Unarchive also while a copy is still to be emptied.
TCommandState StartCommandState();

// Unarchive: puts the suite back on its live data after a restored archive (ODBC.INI first, then the flags),
// and only then sends the files the copy's record names (RestoredCopy.h) to the trash, asking first with the
// folder's name. Answers true when the suite is back on its live data (the main window then offers the
// normal commands again), false when there was nothing to undo or the live keys cannot be put back: not
// saved, or naming a folder without the suite's dictionary and data files (said in a box; then nothing
// changed).
bool Unarchive();

}  // namespace vm7740
