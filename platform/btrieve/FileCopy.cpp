/*
 * Copies, checks, replaces and lists whole data files for callers that give Windows or Linux
 * paths. Each entry point maps its paths with win::MapPath, takes the engine's mutex, asks
 * StorageOf which Storage holds the mapped path, and hands the work to that Storage.
 * WriteAndRename is the helper a Storage uses to build a file under a temporary name beside its
 * target and rename it into place. ListDataFiles holds the mutex only while it resolves the
 * storage, not while it lists.
 */
#include "platform/btrieve/FileCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>

#include "platform/btrieve/Engine.h"
#include "platform/btrieve/Status.h"
#include "platform/btrieve/Storage.h"
#include "platform/win/FileMode.h"
#include "platform/win/Paths.h"

namespace btrieve {

// mkostemp replaces the six X's with unique characters and creates the file, so the temporary name
// lies in the target's folder and the rename below stays on one file system.
int16_t WriteAndRename(const std::string& target, const std::function<int16_t(const std::string& temp)>& write) {
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    // No space gives the disk-full status; any other creation failure gives the create I/O error.
    if (fd < 0) return errno == ENOSPC ? kStatusDiskFull : kStatusCreateIoError;
    // The descriptor is only needed to set the mode, because `write` receives a path and opens the
    // file itself.
    const bool modeSet = ::fchmod(fd, win::NewFileMode()) == 0;
    ::close(fd);
    // When the mode could not be set, `write` never runs and the temporary file is removed below.
    int16_t status = modeSet ? write(temp) : kStatusCreateIoError;
    if (status == kStatusSuccess && ::rename(temp.c_str(), target.c_str()) != 0) status = kStatusCreateIoError;
    // After a successful rename nothing is left under the temporary name, so the file is unlinked
    // only on failure.
    if (status != kStatusSuccess) ::unlink(temp.c_str());
    ::unlink((temp + "-journal").c_str());
    // SyncFolder runs only once the rename has succeeded.
    if (status == kStatusSuccess) SyncFolder(target);
    return status;
}

int16_t CopyDataFile(const std::string& source, const std::string& target) {
    const std::string from = win::MapPath(source);
    const std::string to = win::MapPath(target);
    // An empty mapped path, or one ending in '/', names no file, so it fails before the engine is
    // locked.
    if (to.empty() || to.back() == '/') return kStatusCreateIoError;

    std::lock_guard<std::mutex> lock(EngineMutex());
    StorageLocation location, targetLocation;
    std::shared_ptr<const Storage> storage, targetStorage;
    int16_t status = StorageOf(from, location, storage);
    // The target's storage does the copy and receives the source's storage, so the source and the
    // target may lie on different back-ends.
    if (status == kStatusSuccess) status = StorageOf(to, targetLocation, targetStorage);
    return status != kStatusSuccess ? status : targetStorage->CopyIn(*storage, from, to);
}

int16_t CheckDataFile(const std::string& source) {
    const std::string path = win::MapPath(source);
    // Cleared first, so that the error text afterwards describes only this check.
    SetLastErrorText(std::string());
    std::lock_guard<std::mutex> lock(EngineMutex());
    StorageLocation location;
    std::shared_ptr<const Storage> storage;
    const int16_t status = StorageOf(path, location, storage);
    return status != kStatusSuccess ? status : storage->CheckPages(path);
}

int16_t ReplaceDataFile(const std::string& target, const std::string& newFile) {
    const std::string to = win::MapPath(target);
    const std::string from = win::MapPath(newFile);
    struct stat st;
    // A missing new file is reported before the lock is taken, and the target stays untouched.
    if (::stat(from.c_str(), &st) != 0) return kStatusFileNotFound;

    std::lock_guard<std::mutex> lock(EngineMutex());
    StorageLocation location;
    std::shared_ptr<const Storage> storage;
    const int16_t status = StorageOf(to, location, storage);
    return status != kStatusSuccess ? status : storage->ReplaceWith(to, from);
}

int16_t TemporaryDataFilePath(const std::string& target, std::string& temporary) {
    const std::string to = win::MapPath(target);
    std::lock_guard<std::mutex> lock(EngineMutex());
    StorageLocation location;
    std::shared_ptr<const Storage> storage;
    const int16_t status = StorageOf(to, location, storage);
    // On failure `temporary` keeps whatever value it had.
    if (status == kStatusSuccess) temporary = storage->TemporaryPathFor(to);
    return status;
}

int16_t ReplaceDataFileFrom(const std::string& temporary, const std::string& target) {
    const std::string to = win::MapPath(target);
    const std::string from = win::MapPath(temporary);
    std::lock_guard<std::mutex> lock(EngineMutex());
    StorageLocation location;
    std::shared_ptr<const Storage> storage;
    const int16_t status = StorageOf(to, location, storage);
    return status != kStatusSuccess ? status : storage->ReplaceFrom(from, to);
}

int16_t ListDataFiles(const std::string& folder, const std::string& mask,
                      const std::function<std::vector<std::string>()>& named, std::vector<std::string>& out) {
    // Cleared first, so a failure returns an empty list.
    out.clear();
    const std::string mapped = win::MapPath(folder);
    StorageLocation location;
    std::shared_ptr<const Storage> storage;
    int16_t status;
    {
        std::lock_guard<std::mutex> lock(EngineMutex());
        // The folder's setting decides; any name a table can carry stands for its files.
        status = StorageOf(mapped + "/x", location, storage);
    }
    // This runs after the engine mutex is released, and `named` may be called from here.
    if (status == kStatusSuccess) out = storage->ListDataFiles(mapped, mask, named);
    return status;
}

}  // namespace btrieve
