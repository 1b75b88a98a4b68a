// What the launch guard and the single-instance check look at: the suite menu's window (its title from
// VM1000.ini [Menu] "title"), the logged-in user of HORALIS.INI, and the instance semaphore.
#pragma once

#include <string>

namespace schedule {

// VM1000.ini [Menu] "title", default "Horalis".
std::string ReadMenuTitle();
// True when a published top-level window's title (at most 255 characters, trailing blanks removed)
// equals title with its trailing blanks removed, letter case counting.
bool MenuWindowOpen(const std::string& title);

// HORALIS.INI [Log In] "User ID" as it stands now ("" when missing), and its scrambled form.
std::string LoggedInUserId();
std::string EncryptedLoggedInUserId();

// Creates the semaphore "NqGpYyh" unless this process holds it: true when another instance holds it.
// The first instance keeps the semaphore until the process ends.
bool PreviousInstanceExists();

}  // namespace schedule
