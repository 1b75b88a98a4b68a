// What an interrupted archive write leaves behind. libzip writes an archive into a temporary file beside it,
// named after the archive with a dot and six letters or digits ("backup.zip.k3x9q2"), and renames it over
// the archive at the end; a process killed before the rename leaves that file, up to the size of a whole
// archive, and nothing else ever removes it.
#pragma once

#include <string>
#include <vector>

namespace archive {

// Removes from the folder the files an interrupted write of a ".zip" archive left there, and only those:
// named "<name>.zip.XXXXXX" (any case of "zip", six letters or digits), regular files of the user's (not
// links), not a whole archive (empty, or a zip without its closing directory record), and untouched for five
// minutes (so that a write still running elsewhere keeps its file). The answer is the names removed.
std::vector<std::string> RemoveInterruptedWrites(const std::string& folder);

}  // namespace archive
