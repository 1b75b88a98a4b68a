/*
 * Imitates FindFirst/FindNext/FindClose over a Linux folder. FindFirst splits the path into a
 * folder and a mask, reads the whole folder at once, keeps the entries that match the mask and the
 * requested attributes, and sorts them by name without regard to case. The list is kept in a
 * FindState that the TSearchRec holds. FindNext copies the next stored entry into the record, and
 * FindClose drops the state, so a search is a snapshot taken at FindFirst.
 */
#include "platform/win/FindFile.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <vector>

#include "platform/win/Paths.h"

namespace win {

// `next` is the index of the entry the next Take hands out; `entries` stays whole for the life of
// the search.
struct FindState {
    std::vector<TSearchRec> entries;
    size_t next = 0;
};

namespace {

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Glob match with '*' and '?', without regard to case; iterative with one backtrack point.
bool Glob(std::string_view name, std::string_view mask) {
    size_t n = 0, m = 0, starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || Upper(mask[m]) == Upper(name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            // On a mismatch after a '*', the star absorbs one more name character and matching
            // restarts just after it. Example: "report.txt" against "r*.t?t" lets the star take
            // "eport" before ".t?t" matches ".txt".
            starMask = m++;
            starName = n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

// Packs local time as DOS does: years since 1980 shifted by 25, month by 21, day by 16, hour by
// 11, minute by 5, and seconds halved, so 59 seconds is stored as 29.
int DosDateTime(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    if (local.tm_year < 80) return (1 << 21) | (1 << 16);  // before 1980: the earliest DOS date
    return ((local.tm_year - 80) << 25) | ((local.tm_mon + 1) << 21) | (local.tm_mday << 16) | (local.tm_hour << 11) |
           (local.tm_min << 5) | (local.tm_sec / 2);
}

rtl::TDateTime LocalDateTime(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    // The local wall-clock time counted as if it were UTC gives days since 1970-01-01 with the local time of
    // day as fraction; 25569 days lie between 1899-12-30 and 1970-01-01.
    const std::time_t wallClock = timegm(&local);
    // The fraction is the local time of day, so a local noon adds 0.5.
    return static_cast<double>(wallClock) / 86400.0 + 25569.0;
}

// Anything neither a folder nor a regular file, such as a device, socket or pipe, is marked as a
// system file. Read-only follows the owner's write bit whoever runs the program, and a leading dot
// makes a name hidden.
int Attributes(const std::string& name, const struct stat& st) {
    int attr = 0;
    if (S_ISDIR(st.st_mode))
        attr |= faDirectory;
    else if (!S_ISREG(st.st_mode))
        attr |= faSysFile;
    if (!(st.st_mode & S_IWUSR)) attr |= faReadOnly;
    if (!name.empty() && name[0] == '.') attr |= faHidden;
    return attr;
}

// Advances `next`, so the caller must check first that an entry remains. Only the five entry
// fields are copied; the handle and the exclusion mask are left as they are.
void Take(TSearchRec& f) {
    const TSearchRec& e = f.FindHandle->entries[f.FindHandle->next++];
    f.Time = e.Time;
    f.TimeStamp = e.TimeStamp;
    f.Size = e.Size;
    f.Attr = e.Attr;
    f.Name = e.Name;
}

}  // namespace

// A mask ending in ".*" also matches names without that ending: "data.*" matches "data", and "*.*"
// matches "README".
bool MatchesMask(std::string_view name, std::string_view mask) {
    if (Glob(name, mask)) return true;
    return mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" && Glob(name, mask.substr(0, mask.size() - 2));
}

// The case-blind comparison decides first. Names it cannot tell apart fall back to plain byte
// order when SameName holds, so the sort is strict and its order fixed.
bool NameOrderLess(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Upper(x) < Upper(y); }) ||
           (SameName(a, b) && a < b);
}

int FindFirst(const std::string& path, int attr, TSearchRec& f) {
    // Closed first, so a reused record drops its earlier search even when this one fails.
    FindClose(f);
    std::string folder;
    std::string mask = path;
    // Either slash separates the folder from the mask. "C:*.txt" becomes folder "C:\" with mask
    // "*.txt", and a bare mask searches the current folder.
    const size_t slash = path.find_last_of("\\/");
    if (slash != std::string::npos) {
        folder = path.substr(0, slash + 1);
        mask = path.substr(slash + 1);
    } else if (path.size() >= 2 && path[1] == ':') {
        folder = path.substr(0, 2) + "\\";
        mask = path.substr(2);
    }
    const std::string linuxFolder = folder.empty() ? std::string(".") : MapPath(folder);

    DIR* dir = ::opendir(linuxFolder.c_str());
    if (!dir) return kErrorPathNotFound;
    // Requested bits lift exclusions: with attr 0, folders, hidden and system entries are skipped,
    // while passing faDirectory lets folders in. Read-only entries are never excluded.
    const int excluded = ~attr & (faHidden | faSysFile | faVolumeID | faDirectory);
    auto state = std::make_shared<FindState>();
    while (dirent* d = ::readdir(dir)) {
        const std::string name = d->d_name;
        if (name == "." || name == ".." || !MatchesMask(name, mask)) continue;
        struct stat st;
        // stat follows links, so a link to a folder is reported as a folder.
        if (::stat((linuxFolder + "/" + name).c_str(), &st) != 0) continue;  // vanished or dangling link
        TSearchRec e;
        e.Name = name;
        e.Attr = Attributes(name, st);
        if (e.Attr & excluded) continue;
        // Folders and other non-regular entries report size 0.
        e.Size = S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
        e.Time = DosDateTime(st.st_mtime);
        e.TimeStamp = LocalDateTime(st.st_mtime);
        state->entries.push_back(std::move(e));
    }
    ::closedir(dir);
    // An empty result leaves the record without a handle, so a later FindNext answers
    // kErrorNoMoreFiles.
    if (state->entries.empty()) return kErrorFileNotFound;
    std::sort(state->entries.begin(), state->entries.end(),
              [](const TSearchRec& a, const TSearchRec& b) { return NameOrderLess(a.Name, b.Name); });
    f.ExcludeAttr = excluded;
    f.FindHandle = std::move(state);
    Take(f);
    return 0;
}

int FindNext(TSearchRec& f) {
    // With no successful FindFirst, or after the last entry, this answers kErrorNoMoreFiles, and
    // it keeps doing so on every further call.
    if (!f.FindHandle || f.FindHandle->next >= f.FindHandle->entries.size()) return kErrorNoMoreFiles;
    Take(f);
    return 0;
}

void FindClose(TSearchRec& f) { f.FindHandle.reset(); }

}  // namespace win
