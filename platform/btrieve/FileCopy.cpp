#include "platform/btrieve/FileCopy.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>

#include "platform/btrieve/Engine.h"
#include "platform/btrieve/FileLocks.h"
#include "platform/btrieve/ServerDataFile.h"
#include "platform/btrieve/SqliteDataFile.h"
#include "platform/btrieve/Status.h"
#include "platform/btrieve/StorageLocation.h"
#include "platform/win/FileMode.h"
#include "platform/win/Paths.h"

namespace btrieve {
namespace {

constexpr auto kBusyTimeout = std::chrono::seconds(5);

// The status of a failed step of the copy: a lock is 85, a full disk 18, anything else the target's fault.
int16_t CopyStatus(int rc) {
    switch (rc & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return kStatusFileLocked;
        case SQLITE_FULL:
            return kStatusDiskFull;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return kStatusNotADataFile;
        default:
            return kStatusCreateIoError;
    }
}

// The source, opened through the engine's locks as any open is, and released (connection first) at the end.
class OpenSource {
public:
    ~OpenSource() {
        file.reset();
        if (registered) FileLocks::Instance().Release(identity);
    }
    int16_t Open(const std::string& path) {
        SharedState shared;
        int16_t status = FileLocks::Instance().Acquire(path, false, identity, shared);
        if (status != kStatusSuccess) return status;
        registered = true;
        status = SqliteDataFile::Open(path, shared, file);
        return status == kStatusIoError ? kStatusNotADataFile : status;
    }
    std::unique_ptr<SqliteDataFile> file;

private:
    FileIdentity identity;
    bool registered = false;
};

// Copies every page of `source` into the database at `temp` in one backup step.
int16_t Backup(sqlite3* source, const std::string& temp) {
    sqlite3* target = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &target, SQLITE_OPEN_READWRITE, nullptr);
    int16_t status = kStatusSuccess;
    if (rc != SQLITE_OK) {
        status = CopyStatus(rc);
    } else {
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
        if (!backup) {
            status = CopyStatus(sqlite3_errcode(target));
        } else {
            // The source's busy handler waits for a committing writer; a lock refused at once (a writer of this
            // process) is tried again until the same timeout.
            const auto deadline = std::chrono::steady_clock::now() + kBusyTimeout;
            while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                if (std::chrono::steady_clock::now() >= deadline) break;
                sqlite3_sleep(10);
            }
            const int finish = sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE)
                status = CopyStatus(rc);
            else if (finish != SQLITE_OK)
                status = CopyStatus(finish);
        }
    }
    if (sqlite3_close(target) != SQLITE_OK && status == kStatusSuccess) status = kStatusCreateIoError;
    return status;
}

// A server table's consistent copy as a data file of the file format at `temp` (the caller renames it).
int16_t ExportTable(const StorageLocation& source, const std::string& temp) {
    FileSpec spec;
    RowBatch rows;
    int16_t status = ServerDataFile::Export(source, spec, rows);
    if (status == kStatusSuccess) status = SqliteDataFile::Create(temp, spec, true);
    if (status == kStatusSuccess) status = SqliteDataFile::WriteAll(temp, spec, rows);
    return status;
}

}  // namespace

int16_t CopyDataFile(const std::string& source, const std::string& target) {
    const std::string from = win::MapPath(source);
    const std::string to = win::MapPath(target);
    if (to.empty() || to.back() == '/') return kStatusCreateIoError;

    std::lock_guard<std::mutex> lock(EngineMutex());
    StorageLocation location;
    int16_t status = LocateStorage(from, location);
    if (status != kStatusSuccess) return status;
    const bool onServer = location.backend == Backend::Server;
    OpenSource open;
    if (!onServer && (status = open.Open(from)) != kStatusSuccess) return status;

    std::string temp = to + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return errno == ENOSPC ? kStatusDiskFull : kStatusCreateIoError;
    const bool modeSet = ::fchmod(fd, win::NewFileMode()) == 0;
    ::close(fd);
    if (!modeSet)
        status = kStatusCreateIoError;
    else
        status = onServer ? ExportTable(location, temp) : Backup(open.file->Connection(), temp);
    if (status == kStatusSuccess && onServer) {
        if (::rename(temp.c_str(), to.c_str()) != 0) status = kStatusCreateIoError;
    } else if (status == kStatusSuccess) {
        struct stat st;
        if (::stat(from.c_str(), &st) != 0) {
            status = kStatusIoError;
        } else {
            const timespec times[2] = {st.st_atim, st.st_mtim};
            if (::utimensat(AT_FDCWD, temp.c_str(), times, 0) != 0 || ::rename(temp.c_str(), to.c_str()) != 0)
                status = kStatusCreateIoError;
        }
    }
    if (status != kStatusSuccess) ::unlink(temp.c_str());
    ::unlink((temp + "-journal").c_str());
    if (status == kStatusSuccess) SyncFolder(to);
    return status;
}

int16_t ReplaceDataFile(const std::string& target, const std::string& newFile) {
    const std::string to = win::MapPath(target);
    const std::string from = win::MapPath(newFile);
    struct stat st;
    if (::stat(from.c_str(), &st) != 0) return kStatusFileNotFound;

    std::lock_guard<std::mutex> lock(EngineMutex());
    StorageLocation location;
    int16_t located = LocateStorage(to, location);
    if (located != kStatusSuccess) return located;
    if (location.backend == Backend::Server) {
        // The new file's records become the table; the file is used up as a rename would.
        FileSpec spec;
        RowBatch rows;
        int16_t status = SqliteDataFile::ReadAll(from, spec, rows);
        if (status == kStatusSuccess) status = ServerDataFile::Import(location, spec, rows);
        if (status == kStatusSuccess) ::unlink(from.c_str());
        return status;
    }
    int held = -1;
    const int16_t status = FileLocks::Instance().LockForReplace(to, held);
    if (status != kStatusSuccess) return status;
    // Under the exclusive hold no process can be writing the old file, so a journal beside it is a dead
    // writer's, and it would be played back into the new file at its first open.
    ::unlink((to + "-journal").c_str());
    const bool renamed = ::rename(from.c_str(), to.c_str()) == 0;
    if (held >= 0) ::close(held);
    if (!renamed) return kStatusCreateIoError;
    SyncFolder(to);
    return kStatusSuccess;
}

}  // namespace btrieve
