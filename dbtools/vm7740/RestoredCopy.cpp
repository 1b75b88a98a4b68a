/*
 * Keeps a record file in each restore folder listing the names a restore extracted, and uses it to
 * decide what the folder holds and which files may be deleted. Every public function takes a
 * Windows or Linux folder and maps it with win::MapPath before touching the disk.
 * RecordRestoredCopy merges names into the record and rewrites it whole. RestoredCopyFiles matches
 * the record against the folder's actual non-directory entries, extraction leftovers included, and
 * UseOfRestoreFolder and RemoveRestoredCopy build on that list.
 */
#include "dbtools/vm7740/RestoredCopy.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "platform/win/AtomicFile.h"
#include "platform/win/Paths.h"

namespace vm7740 {
namespace {

std::string RecordPath(const std::string& linuxFolder) { return linuxFolder + "/" + kRestoredCopyRecord; }

bool Listed(const std::vector<std::string>& names, const std::string& name) {
    // Names are compared with win::SameName rather than ==, so record and directory listing match
    // by that rule.
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return win::SameName(n, name); });
}

// The zip layer extracts an entry into ".<name>.XXXXXX" first; a killed extraction leaves it behind.
bool ExtractionLeftover(const std::vector<std::string>& names, const std::string& entry) {
    constexpr size_t kSuffix = 7;  // "." and six characters
    // The 2 + 7 allows at least one name character besides the leading dot and the seven-character
    // suffix; e.g. ".a.txt.abc123" (13 chars) has '.' at index 6 and looks up "a.txt".
    if (entry.size() < 2 + kSuffix || entry.front() != '.' || entry[entry.size() - kSuffix] != '.') return false;
    return Listed(names, entry.substr(1, entry.size() - 1 - kSuffix));
}

// The folder's entries (names), "." and ".." aside; nullopt when it cannot be read.
std::optional<std::vector<std::string>> Entries(const std::string& linuxFolder) {
    DIR* dir = ::opendir(linuxFolder.c_str());
    if (!dir) return std::nullopt;
    std::vector<std::string> entries;
    // Directories are collected too; UseOfRestoreFolder counts them as foreign entries.
    while (dirent* d = ::readdir(dir)) {
        const std::string name = d->d_name;
        if (name != "." && name != "..") entries.push_back(name);
    }
    ::closedir(dir);
    return entries;
}

}  // namespace

std::optional<std::vector<std::string>> RestoredCopyNames(const std::string& folder) {
    const auto text = win::ReadFileContents(RecordPath(win::MapPath(folder)));
    if (!text) return std::nullopt;
    std::vector<std::string> names;
    std::istringstream in(*text);
    // Blank lines are dropped, so a trailing newline adds no empty name.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) names.push_back(line);
    return names;
}

void RecordRestoredCopy(const std::string& folder, const std::vector<std::string>& names) {
    // A missing record counts as empty; since `all` grows inside the loop, a name already present
    // or repeated within `names` is appended once.
    std::vector<std::string> all = RestoredCopyNames(folder).value_or(std::vector<std::string>{});
    for (const std::string& name : names)
        if (!Listed(all, name)) all.push_back(name);
    std::string text;
    for (const std::string& name : all) text += name + "\n";
    win::WriteFileAtomic(RecordPath(win::MapPath(folder)), text);
}

RestoreFolderUse UseOfRestoreFolder(const std::string& folder) {
    const std::string linuxFolder = win::MapPath(folder);
    const auto entries = Entries(linuxFolder);
    if (!entries) return RestoreFolderUse::Other;
    if (entries->empty()) return RestoreFolderUse::Empty;
    const auto names = RestoredCopyNames(folder);
    if (!names) return RestoreFolderUse::Other;
    // An entry missing from this list, such as a directory or an unrecorded file, makes the folder
    // Other; a folder holding only the record counts as RestoredCopy.
    const std::vector<std::string> files = RestoredCopyFiles(folder);
    for (const std::string& entry : *entries) {
        if (entry == kRestoredCopyRecord) continue;
        if (std::find(files.begin(), files.end(), linuxFolder + "/" + entry) == files.end())
            return RestoreFolderUse::Other;
    }
    return RestoreFolderUse::RestoredCopy;
}

std::vector<std::string> RestoredCopyFiles(const std::string& folder) {
    const std::string linuxFolder = win::MapPath(folder);
    const auto names = RestoredCopyNames(folder);
    const auto entries = Entries(linuxFolder);
    std::vector<std::string> files;
    if (!names || !entries) return files;
    for (const std::string& entry : *entries) {
        if (entry == kRestoredCopyRecord) continue;
        // Files only: a folder of that name is nothing a restore extracted.
        const std::string path = linuxFolder + "/" + entry;
        struct stat st;
        // lstat does not follow symlinks, so a link is judged by itself; entries it cannot stat
        // are skipped.
        if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
        if (Listed(*names, entry) || ExtractionLeftover(*names, entry)) files.push_back(path);
    }
    return files;
}

bool RemoveRestoredCopy(const std::string& folder) {
    bool whole = true;
    for (const std::string& file : RestoredCopyFiles(folder))
        if (::unlink(file.c_str()) != 0) whole = false;
    // Every file is attempted even after a failure; the record stays while one remains, so a later
    // call still finds it.
    if (whole) ForgetRestoredCopy(folder);
    return whole;
}

void ForgetRestoredCopy(const std::string& folder) { ::unlink(RecordPath(win::MapPath(folder)).c_str()); }

}  // namespace vm7740
