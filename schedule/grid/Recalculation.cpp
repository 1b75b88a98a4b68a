/*
 * Takes the home folder's Lock.INI exclusively, runs the configured recalculation program while
 * holding it, and reports the outcome. RequestRecalculation drives everything. ReadHomeFolder and
 * FolderFile build the paths, and LockFileBusy probes the lock by opening it and dropping it at
 * once. A second open then holds the lock for the rest of the call, and ExecuteAndWait runs the
 * program. That held lock is a local unique_ptr, so it is destroyed on each return or exception
 * that follows the open.
 */
#include "schedule/grid/Recalculation.h"

#include <filesystem>
#include <memory>

#include "platform/rtl/Exception.h"
#include "platform/win/ExclusiveFile.h"
#include "platform/win/IniFile.h"
#include "platform/win/Paths.h"
#include "platform/win/Processes.h"
#include "schedule/grid/GridSettings.h"

namespace schedule {

namespace {

bool FileExists(const std::string& windowsPath) {
    std::error_code error;
    // With the error_code overload, a failing check returns false, so an unreachable path counts
    // as missing.
    return std::filesystem::exists(win::MapProgramPath(windowsPath), error);
}

}  // namespace

std::string ReadHomeFolder() {
    return win::TIniFile("ODBC.INI").ReadString("TIME & ATTENDANCE", "DATADIRECTORY2", "C:\\APPS\\HORALIS");
}

std::string FolderFile(const std::string& folder, const std::string& fileName) {
    // "C:" with "Lock.INI" gives "C:Lock.INI", and "C:\APPS\HORALIS" gives
    // "C:\APPS\HORALIS\Lock.INI". An empty folder leaves the bare name.
    if (folder.empty() || folder.back() == '\\' || folder.back() == ':') return folder + fileName;
    return folder + "\\" + fileName;
}

bool LockFileBusy(const std::string& path) {
    // The opened file is a temporary destroyed at the end of this statement, so a successful probe
    // holds nothing.
    return win::ExclusiveFile::Open(path, win::ShareOpenMode::Read) == nullptr;
}

int ExecuteAndWait(const std::string& commandLine, std::string* errorText) {
    win::ProcessError error;
    const int exitCode = win::CreateProcess(commandLine, win::ProcessWait::Blocking, {}, &error);
    // errorText is touched only on -1, so a started program leaves the caller's string as it was.
    if (exitCode == -1 && errorText) *errorText = error.text;
    return exitCode;
}

TRecalculationResult RequestRecalculation(const TRecalculationHooks& hooks) {
    const std::string home = ReadHomeFolder();
    const std::string lockPath = FolderFile(home, "Lock.INI");
    TRecalculationResult result;
    // A lock file that is missing, or disappears while the editor waits for it, can never be taken.
    for (;;) {
        // LockFileBusy reports a missing file as busy, so this check is the only way the loop ends
        // in that case.
        if (!FileExists(lockPath)) {
            result.Outcome = TRecalculationOutcome::LockMissing;
            result.Message = kLockFileMissingText;
            return result;
        }
        // There is no sleep between probes. OnBusyProbe is the only thing that runs between two
        // probes.
        if (!LockFileBusy(lockPath)) break;
        if (hooks.OnBusyProbe) hooks.OnBusyProbe();
    }
    win::ShareOpenError openError;
    std::unique_ptr<win::ExclusiveFile> lock = win::ExclusiveFile::Open(lockPath, win::ShareOpenMode::Read, &openError);
    if (!lock) throw rtl::Exception(openError.text.empty() ? "Cannot open " + lockPath : openError.text);
    if (hooks.OnLockHeld) hooks.OnLockHeld();
    // Without VM7740.EXE the result stays NotRun with an empty message, and returning releases the
    // lock.
    if (!FileExists(FolderFile(home, "VM7740.EXE"))) return result;
    const std::string program = ReadRecalculationProgram();
    std::string errorText;
    // Only -1 counts as failure. Any exit code of a started program, including a nonzero one,
    // gives Ran.
    if (ExecuteAndWait(program, &errorText) == -1) {
        result.Outcome = TRecalculationOutcome::StartFailed;
        result.Message = "The recalculation program " + program + " could not be started." +
                         (errorText.empty() ? "" : "\r\n" + errorText);
        return result;
    }
    result.Outcome = TRecalculationOutcome::Ran;
    return result;
}

}  // namespace schedule
