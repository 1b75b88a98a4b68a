// The switch of the suite between its live data and a restored archive copy, and how it is read.
//
// The switch lives in three INI files of the Windows directory, and no write spans two files:
//   ODBC.INI [TIME & ATTENDANCE] DataDirectory, DefaultDir    which data every program opens
//   VM7740.INI [TIME & ATTENDANCE] DataDirectory, DefaultDir   the live keys, saved by the restore
//   VM7740.INI [Current Process] "Restored Folder"             the copy's folder, until Unarchive emptied it
//   VM7740.INI [Current Process] "Restored Data"               1 while the suite is switched
//   HORALIS.INI [Archive Stauts] IsArchived                    the same, for the suite's main program
// ODBC.INI's two keys change together in one replacement of the file, and that write is the switch: the
// programs take their data from it, and this program reads the switch from it too (OnRestoredCopy). The
// restore writes everything else first and ODBC.INI last; Unarchive writes ODBC.INI first and the flags
// after. So ODBC.INI naming the copy always comes with both flags at 1, while flags at 1 over the live data
// are a switch killed part-way, which Unarchive finishes. A process killed at any moment leaves every
// program on the live data or every program on the whole copy.
#pragma once

#include <string>

namespace vm7740 {

struct TArchiveSwitch {
    // ODBC.INI now (no defaults).
    std::string dataDirectory, defaultDir;
    // The live keys the restore saved; `saved` when both are there (else they read "C:\Apps\Horalis").
    std::string savedDataDirectory, savedDefaultDir;
    bool saved = false;
    // The copy's folder, "" when none is recorded (also for a copy restored before the folder was recorded).
    std::string restoredFolder;
    // "Restored Data" (any non-zero number is true).
    bool restoredData = false;

    // Whether the suite works on the restored copy: ODBC.INI names the recorded folder. Without a recorded
    // folder "Restored Data" tells.
    bool OnRestoredCopy() const;
    // Whether Unarchive has something to do: the suite is on a copy, or a copy is still to be emptied.
    bool UnarchivePending() const { return restoredData || !restoredFolder.empty(); }
};

TArchiveSwitch ReadArchiveSwitch();


// The restore's switch, once the copy in `folder` is complete: the live keys saved, the folder recorded and
// both flags set, then ODBC.INI's two keys pointed at the folder in one write. Throws EIniFileException.
void SwitchToRestoredCopy(const std::string& folder);

// Unarchive's steps, in this order. ODBC.INI's two keys back to the saved ones, in one write (the caller
// checks that they were saved and name a folder).
void SwitchBackToLiveData(const TArchiveSwitch& state);
// Both flags to 0; the copy's folder stays recorded.
void ClearArchivedFlags();
// The copy has been emptied: its folder is no longer recorded.
void ForgetRestoredFolder();

}  // namespace vm7740
