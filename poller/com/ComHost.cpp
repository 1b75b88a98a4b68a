/*
 * Joins a file name to a folder, reusing the folder's trailing separator or adding one that
 * matches the folder's form.
 */
#include "poller/com/ComHost.h"

namespace poller {

std::string JoinProgramDirFile(const std::string& folder, const std::string& name) {
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder + name;
    const bool linuxForm = !folder.empty() && folder.front() == '/';
    return folder + (linuxForm ? "/" : "\\") + name;
}

}  // namespace poller
