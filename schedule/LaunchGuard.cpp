/*
 * Implements the start-up checks against the INI files, the top-level window list and a named
 * semaphore. Only PreviousInstanceExists keeps state: its semaphore handle, held in a file-level
 * pointer.
 */
#include "schedule/LaunchGuard.h"

#include <memory>

#include "platform/rtl/StringUtils.h"
#include "platform/win/IniFile.h"
#include "platform/win/NamedObjects.h"
#include "platform/win/TopLevelWindows.h"
#include "shared/LoginUserId.h"
#include "shared/UserIdScramble.h"

namespace schedule {

namespace {

std::unique_ptr<win::NamedObject> instanceMarker;

}  // namespace

std::string ReadMenuTitle() { return win::TIniFile("VM1000.ini").ReadString("Menu", "title", "Horalis"); }

bool MenuWindowOpen(const std::string& title) {
    const std::string wanted = rtl::TrimRight(title);
    bool found = false;
    // The callback returns false once a title matches, which stops the enumeration with found left
    // true.
    win::EnumWindows([&](win::HWND hwnd) {
        found = rtl::TrimRight(win::GetWindowText(hwnd).substr(0, 255)) == wanted;
        return !found;
    });
    return found;
}

std::string LoggedInUserId() { return shared::ReadLoginUserId(shared::LoginIdRead::Whole); }

std::string EncryptedLoggedInUserId() { return shared::ToAngou(LoggedInUserId()); }

bool PreviousInstanceExists() {
    // A process that already holds the semaphore is the first instance, so repeated calls answer
    // false at once.
    if (instanceMarker) return false;
    std::unique_ptr<win::NamedObject> handle = win::CreateSemaphore("NqGpYyh", 0, 1);
    if (!handle) return false;  // no handle: counts as the first instance
    if (handle->AlreadyExists()) return true;
    // The handle is kept so the semaphore stays in existence for later instances to detect.
    instanceMarker = std::move(handle);
    return false;
}

}  // namespace schedule
