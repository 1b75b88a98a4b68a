// The recalculation request after a save: the lock file "Lock.INI" of the programs' home folder is taken
// exclusively (waiting while another program holds it), the outside recalculation program is run and
// waited for when the database tools' program file "VM7740.EXE" is in that folder, and the lock is
// released. No widgets: the caller shows the outcome's message.
#pragma once

#include <functional>
#include <string>

namespace schedule {

inline constexpr const char* kLockFileMissingText =
    "LOCK.INI could not be found, please contact your Horalis dealer for \r\nsupport.";

// ODBC.INI [TIME & ATTENDANCE] "DATADIRECTORY2" of the Windows directory, default "C:\APPS\HORALIS".
std::string ReadHomeFolder();
// A file of a folder: the folder, a backslash unless it is empty or ends with "\" or ":", and the name.
std::string FolderFile(const std::string& folder, const std::string& fileName);

// True when the file is missing or another holder has it open exclusively; otherwise opens it exclusively
// and closes it again at once.
bool LockFileBusy(const std::string& path);

// Starts the command line as a process and waits for its end without serving messages; its exit code, or
// -1 (and *errorText) when it cannot be started.
int ExecuteAndWait(const std::string& commandLine, std::string* errorText = nullptr);

enum class TRecalculationOutcome {
    Ran,          // the lock was held while the recalculation program ran
    NotRun,       // no "VM7740.EXE" in the home folder: the lock was taken and released
    LockMissing,  // "Lock.INI" is missing, or vanished while the editor waited for it
    StartFailed,  // the recalculation program could not be started; the lock was released
};

struct TRecalculationResult {
    TRecalculationOutcome Outcome = TRecalculationOutcome::NotRun;
    std::string Message;  // the error text to show ("" when nothing is to be shown)
};

// Seams for tests of the wait: OnBusyProbe runs after every probe that found the lock busy, OnLockHeld
// while the lock is held, before the recalculation program starts.
struct TRecalculationHooks {
    std::function<void()> OnBusyProbe;
    std::function<void()> OnLockHeld;
};

// Takes the lock, runs the program named by VM3370.INI [Recalculation] "Program" when the marker file is
// present, releases the lock. Waits without pause while another holder has the lock. Raises rtl::Exception
// when the lock file, free at the last probe, cannot be opened.
TRecalculationResult RequestRecalculation(const TRecalculationHooks& hooks = {});

}  // namespace schedule
