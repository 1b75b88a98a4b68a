#include "dbtools/vm7740/MaintenanceShell.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "dbtools/vm7740/ArchiveSwitch.h"
#include "dbtools/vm7740/BtrUtil.h"
#include "dbtools/vm7740/DBOperations.h"
#include "dbtools/vm7740/RestoredCopy.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/ProgressWindow.h"
#include "platform/win/DataAliases.h"
#include "platform/win/IniFile.h"
#include "platform/win/Paths.h"
#include "platform/win/PrivateProfile.h"
#include "platform/win/TopLevelWindows.h"
#include "platform/win/Trash.h"

namespace vm7740 {
namespace {

bool IsFolder(const std::string& windowsPath) {
    struct stat st;
    return !windowsPath.empty() && ::stat(win::MapPath(windowsPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsEmptyFolder(const std::string& windowsPath) {
    std::error_code ec;
    return std::filesystem::is_empty(win::MapPath(windowsPath), ec) && !ec;
}

// Moves the files the restored copy's record names to the trash, after a confirmation naming the folder;
// true when none of them is left (also when there was none), false when the user declined or a file stayed.
bool SendToTrash(const std::string& folder) {
    const std::vector<std::string> files = RestoredCopyFiles(folder);
    if (files.empty()) return true;
    if (ui::Application().MessageBox("Are you sure you want to send these " + std::to_string(files.size()) +
                                         " items of " + folder + " to the Recycle Bin?",
                                     "Confirm Multiple File Delete", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return false;  // the user's cancel: no error
    auto progress = ui::Create<ui::TProgressWindow>();
    progress->SetCaption("Deleteing archived data....");
    progress->SetRange(0, static_cast<int>(files.size()));
    progress->Show();
    std::string errors;
    for (const std::string& file : files) {
        progress->SetMessage(file);
        for (const win::TrashFailure& failure : win::MoveToTrash({file}))
            errors += (errors.empty() ? "" : "\r\n") + failure.path + ": " + failure.text;
        progress->StepBy(1);
        ui::Application().ProcessMessages();
    }
    progress->Hide();
    if (!errors.empty()) ui::MessageDlg(errors, ui::mtError, {ui::mbOK});
    return errors.empty();
}

}  // namespace

std::string UnattendedBackupName(rtl::TDateTime now) {
    rtl::Word year, month, day, hour, minute, second, ms;
    rtl::DecodeDate(now, year, month, day);
    rtl::DecodeTime(now, hour, minute, second, ms);
    return std::to_string(month) + std::to_string(day) + std::to_string(year) + std::to_string(hour) +
           std::to_string(minute);
}

bool CloseAutoProcess() {
    win::HWND autoProcess = 0;
    win::EnumWindows([&](win::HWND hwnd) {
        if (rtl::TrimRight(win::GetWindowText(hwnd)) != "Auto Process") return true;
        autoProcess = hwnd;
        return false;
    });
    if (!autoProcess) return true;
    if (ui::MessageDlg("Auto Process module is currently running. In order for this module to work properly, it "
                       "must be shut down.  Shut down now? (If you do not shut down Auto Process, this application "
                       "will exit)",
                       ui::mtConfirmation, {ui::mbYes, ui::mbNo}) != ui::mrYes)
        return false;
    win::PostMessage(autoProcess, win::WM_CLOSE, 0, 0);
    return true;
}

bool SuiteMainProgramRuns() { return win::FindWindow("AfxFrameorView", "Horalis") != 0; }

bool RestoredData() { return ReadArchiveSwitch().OnRestoredCopy(); }

TCommandState StartCommandState() {
    const std::string dataDirectory = DataDirectorySetting();
    if (!ValidateDirectory(dataDirectory)) return {};
    const TArchiveSwitch state = ReadArchiveSwitch();
    const bool restored = state.OnRestoredCopy();
    // A copy still to be emptied (an Unarchive or restore that did not finish) keeps Unarchive offered.
    return {!restored, !restored, !restored, !restored, restored || state.UnarchivePending()};
}

bool Unarchive() {
    const TArchiveSwitch state = ReadArchiveSwitch();
    if (!state.UnarchivePending()) return false;
    // The copy: the folder the restore recorded, or for a copy restored before folders were recorded, the
    // folder ODBC.INI names.
    const bool recorded = !state.restoredFolder.empty();
    const std::string copy = recorded ? state.restoredFolder : state.dataDirectory;
    // Only a folder that is not the live data is emptied: a stale flag or a hand edit may leave ODBC.INI
    // naming the live database. Even there only the files the copy's own record names go (RestoredCopy.h).
    const auto alias = win::AliasPhysicalName("Time & Attendance");
    const bool copyFolder = IsFolder(copy) && !TDBOperations::SameFolder(copy, state.savedDataDirectory) &&
                            !TDBOperations::SameFolder(copy, state.savedDefaultDir) &&
                            !(alias && TDBOperations::SameFolder(copy, *alias));

    // The suite goes back to its live data before anything of the copy goes. Without both saved keys, or
    // with a saved folder that does not hold the suite's data, writing them would point the suite at
    // nothing: ODBC.INI stays.
    const bool liveThere = state.saved && HoldsSuiteData(state.savedDataDirectory);
    if (liveThere) SwitchBackToLiveData(state);
    const TArchiveSwitch now = ReadArchiveSwitch();
    if (copyFolder && (win::SameFolderName(now.dataDirectory, copy) || win::SameFolderName(now.defaultDir, copy))) {
        ui::MessageDlg(
            "The suite cannot be put back on its own data: the folder it used before the archive was "
            "restored" +
                (state.saved ? ", " + state.savedDataDirectory + ", does not hold the suite's dictionary and data files"
                             : " is not recorded") +
                ". The suite stays on " + copy + "; no files were deleted.",
            ui::mtError, {ui::mbOK});
        return false;
    }
    ClearArchivedFlags();

    const bool copyRecord = copyFolder && RestoredCopyNames(copy).has_value();
    if (copyRecord) {
        if (SendToTrash(copy)) ForgetRestoredCopy(copy);
    } else if (copyFolder ? !IsEmptyFolder(copy) : (!recorded || IsFolder(copy))) {
        ui::MessageDlg(copy + " is not a restored archive folder. No files were deleted.", ui::mtWarning, {ui::mbOK});
    }
    // The restore pointed both keys at the copy: its folder goes too (only when empty).
    if (copyFolder && (recorded || state.dataDirectory == state.defaultDir)) ::rmdir(win::MapPath(copy).c_str());
    if (recorded) ForgetRestoredFolder();
    return true;
}

}  // namespace vm7740
