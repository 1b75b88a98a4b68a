/*
 * Lists the folder with readdir, keeps the names that match the mask and are not folders, and
 * sorts them into NameOrderLess order. A folder that cannot be opened gives an empty list.
 */
#include "platform/win/FolderFiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/win/FindFile.h"

namespace win {

std::vector<std::string> FolderFiles(const std::string& folder, std::string_view mask) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* d = ::readdir(dir)) {
            const std::string name = d->d_name;
            if (name == "." || name == ".." || !MatchesMask(name, mask)) continue;
            struct stat st;
            // stat follows links, so a link to a folder is skipped, while a dangling link fails
            // stat and is kept.
            if (::stat((folder + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
            names.push_back(name);
        }
        ::closedir(dir);
    }
    // readdir order depends on the file system, so sorting makes the result the same everywhere.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return NameOrderLess(a, b); });
    return names;
}

}  // namespace win
