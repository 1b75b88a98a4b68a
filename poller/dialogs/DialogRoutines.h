// Plain rules of the setup dialogs: the files of the program folder that match a mask, and the checks of
// the reader settings' passwords and numbers.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace poller {

// The names of the files matching mask (Windows mask, letter case ignored) in the program folder, in
// listing order; none when the folder cannot be read.
std::vector<std::string> ListProgramDirFiles(const std::string& programDir, const std::string& mask);

// The index of the first password that is empty after trimming; -1 when none is.
int FirstEmptyPassword(const std::array<std::string, 5>& passwords);
// Two passwords are equal after trimming.
bool PasswordsRepeat(const std::array<std::string, 5>& passwords);
// The text is a whole number from low to high (blanks around it allowed).
bool InRangeText(const std::string& text, int low, int high);

}  // namespace poller
