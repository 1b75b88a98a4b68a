/*
 * Counts the opens of each data file in this process and holds the matching flock across
 * processes. The first Acquire of a file opens one descriptor, takes a non-blocking shared or
 * exclusive flock on it and maps the file's first kHeaderMapping bytes. Later Acquires and each
 * Retain only raise the entry's count. Release lowers the count, and at zero it unmaps the header,
 * closes the descriptor and forgets the entry. LockForReplace takes the same flock exclusively for
 * a file that this process does not hold.
 */
#include "platform/btrieve/FileLocks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/btrieve/Status.h"

namespace btrieve {

// Never destroyed: open files may still be released while the process exits, in any order.
FileLocks& FileLocks::Instance() {
    static FileLocks* instance = new FileLocks();
    return *instance;
}

int16_t FileLocks::Acquire(const std::string& path, bool exclusive, FileIdentity& identity, SharedState& shared) {
    struct stat st;
    // Files are keyed by device and inode, so two paths to one file share a single entry.
    if (::stat(path.c_str(), &st) != 0) return kStatusFileNotFound;
    // A directory or any other non-regular file is rejected as not a data file.
    if (!S_ISREG(st.st_mode)) return kStatusNotADataFile;
    identity = FileIdentity{st.st_dev, st.st_ino, {}};
    auto it = entries_.find(identity);
    if (it != entries_.end()) {
        // Already open in this process: a second open never joins an exclusive one, nor makes it exclusive.
        if (exclusive || it->second.exclusive) return kStatusIncompatibleMode;
        ++it->second.opens;
        // Every open of the file shares the first open's header mapping and write counter.
        shared = SharedState{it->second.header, it->second.writes.get()};
        return kStatusSuccess;
    }
    int f = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (f < 0) return errno == ENOENT ? kStatusFileNotFound : kStatusAccessDenied;
    // LOCK_NB makes a conflicting open fail at once with 88 instead of waiting for the other
    // holder.
    if (::flock(f, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        // Nothing of this process uses the file yet, so closing this descriptor drops no lock of SQLite's.
        ::close(f);
        return kStatusIncompatibleMode;
    }
    void* map = ::mmap(nullptr, kHeaderMapping, PROT_READ, MAP_SHARED, f, 0);
    if (map == MAP_FAILED) {
        ::close(f);
        return kStatusIoError;
    }
    Entry& entry = entries_[identity];
    // The count starts at 1 for this open, and the write counter starts at 0.
    entry = Entry{f, static_cast<const uint8_t*>(map), std::make_unique<uint32_t>(0), 1, exclusive};
    shared = SharedState{entry.header, entry.writes.get()};
    return kStatusSuccess;
}

void FileLocks::Retain(const FileIdentity& identity) {
    auto it = entries_.find(identity);
    // An unknown identity is ignored.
    if (it != entries_.end()) ++it->second.opens;
}

void FileLocks::Release(const FileIdentity& identity) {
    auto it = entries_.find(identity);
    if (it == entries_.end()) return;
    // Only the last Release of a file unmaps the header, closes the descriptor and erases the
    // entry.
    if (--it->second.opens > 0) return;
    ::munmap(const_cast<uint8_t*>(it->second.header), kHeaderMapping);
    ::close(it->second.fd);
    entries_.erase(it);
}

int16_t FileLocks::LockForReplace(const std::string& path, int& fd) {
    fd = -1;
    struct stat st;
    // Any stat failure counts as a missing file: success with fd -1.
    if (::stat(path.c_str(), &st) != 0) return kStatusSuccess;
    // The check runs before any open, so no descriptor is opened and closed on a file this process
    // is using.
    if (entries_.count(FileIdentity{st.st_dev, st.st_ino, {}})) return kStatusIncompatibleMode;
    int f = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that disappears between the stat and the open also counts as missing.
    if (f < 0) return errno == ENOENT ? kStatusSuccess : kStatusCreateIoError;
    if (::flock(f, LOCK_EX | LOCK_NB) != 0) {
        ::close(f);
        return kStatusIncompatibleMode;
    }
    // The caller now owns the descriptor and its exclusive flock.
    fd = f;
    return kStatusSuccess;
}

}  // namespace btrieve
