// The shell's move of files to the recycle bin: here the desktop's trash (the freedesktop.org trash of the
// user's data folder, XDG_DATA_HOME). Files only: a folder is not moved, a link is moved as a link.
#pragma once

#include <string>
#include <vector>

namespace win {

struct TrashFailure {
    std::string path;  // as given
    std::string text;  // the system's reason
};

// Moves each file (Windows or Linux path) to the trash; the files that could not be moved, with their reason.
std::vector<TrashFailure> MoveToTrash(const std::vector<std::string>& paths);

}  // namespace win
