/*
 * Scans one folder for libzip temporary files left behind by interrupted archive writes. It
 * deletes only those that pass every check: the name's shape, a regular file owned by the
 * effective user, five minutes without modification, and content that is empty or a zip start
 * without an end record. Each candidate is opened through the folder's descriptor and checked
 * through its own descriptor before it is unlinked by name.
 */
#include "platform/zip/InterruptedWrites.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <string_view>

namespace archive {
namespace {

constexpr time_t kUntouchedSeconds = 5 * 60;
// The end-of-central-directory record closes every whole zip, within its last 22 + 65,535 bytes.
constexpr size_t kDirectoryEndReach = 22 + 65535;

bool TemporaryName(std::string_view name) {
    // The name needs at least one character before ".zip." and the six-character suffix. For
    // "backup.zip.k3x9q2" (17 characters), the suffix is "k3x9q2" and the five characters from
    // index 6 are ".zip.".
    if (name.size() < 4 + 1 + 6 + 1) return false;
    const std::string_view suffix = name.substr(name.size() - 6);
    const std::string_view extension = name.substr(name.size() - 11, 5);
    std::string lower(extension);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == ".zip." &&
           std::all_of(suffix.begin(), suffix.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

// Empty, or the start of a zip (a local file header) without the record that ends a whole one.
bool UnfinishedArchive(int fd, off_t size) {
    if (size == 0) return true;
    char head[4];
    if (::pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head) ||
        std::string_view(head, 4) != std::string_view("PK\x03\x04", 4))
        return false;
    // Only the last min(size, 65,557) bytes are searched, so a 100-byte file is read whole.
    const size_t reach = std::min<size_t>(static_cast<size_t>(size), kDirectoryEndReach);
    std::string tail(reach, '\0');
    if (::pread(fd, tail.data(), reach, size - static_cast<off_t>(reach)) != static_cast<ssize_t>(reach)) return false;
    return tail.find(std::string_view("PK\x05\x06", 4)) == std::string::npos;
}

}  // namespace

std::vector<std::string> RemoveInterruptedWrites(const std::string& folder) {
    std::vector<std::string> removed;
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return removed;
    DIR* listing = ::fdopendir(dir);
    if (!listing) {
        ::close(dir);
        return removed;
    }
    const time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (!TemporaryName(name)) continue;
        // With O_NOFOLLOW a link fails to open and is skipped; O_NONBLOCK keeps a FIFO with a
        // matching name from blocking the open.
        const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        const bool leftOver = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
                              now - info.st_mtime >= kUntouchedSeconds && UnfinishedArchive(fd, info.st_size);
        ::close(fd);
        if (leftOver && ::unlinkat(dir, name.c_str(), 0) == 0) removed.push_back(name);
    }
    ::closedir(listing);
    // readdir gives no particular order, so the names are sorted.
    std::sort(removed.begin(), removed.end());
    return removed;
}

}  // namespace archive
