#include "platform/btrieve/FilesStorage.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/btrieve/FileCopy.h"
#include "platform/btrieve/FileLocks.h"
#include "platform/btrieve/FileTransaction.h"
#include "platform/btrieve/OpenFile.h"
#include "platform/btrieve/SqliteDataFile.h"
#include "platform/btrieve/Status.h"
#include "platform/win/FolderFiles.h"
#include "platform/win/Paths.h"
#include "platform/win/RecordLock.h"

namespace btrieve {
namespace {

constexpr auto kCopyBusyTimeout = std::chrono::seconds(5);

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
            const auto deadline = std::chrono::steady_clock::now() + kCopyBusyTimeout;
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

// SQLite's integrity check of an open file: every page of every b-tree read, and every index held against its
// table's rows. The first fault found goes to LastErrorText in SQLite's words ("Page 9: btreeInitPage()
// returns error code 11"); 2 then.
int16_t IntegrityStatus(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    std::string fault;
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        fault = text ? text : "";
        if (fault == "ok") fault.clear();
    } else if (rc != SQLITE_DONE) {
        fault = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    const int primary = rc & 0xFF;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return kStatusFileLocked;
    if (fault.empty()) return kStatusSuccess;
    // The report opens with a line naming the schema ("*** in database main ***"); the fault follows it.
    std::string first;
    for (size_t start = 0; start <= fault.size() && first.empty();) {
        const size_t end = std::min(fault.find('\n', start), fault.size());
        const std::string line = fault.substr(start, end - start);
        if (!line.empty() && line.rfind("***", 0) != 0) first = line;
        start = end + 1;
    }
    SetLastErrorText(first.empty() ? fault : first);
    return kStatusIoError;
}

// The lock file's record lock: the kernel frees it when the holder dies, so it is held while the holder lives.
class FileHolderLock : public HolderLock {
public:
    explicit FileHolderLock(std::unique_ptr<win::RecordLock> lock) : lock_(std::move(lock)) {}
    bool Held() override { return true; }

private:
    std::unique_ptr<win::RecordLock> lock_;
};

}  // namespace

int16_t FilesStorage::Open(const std::string& path, bool exclusive, OpenFile& open) const {
    SharedState shared;
    int16_t status = FileLocks::Instance().Acquire(path, exclusive, open.identity, shared);
    if (status != kStatusSuccess) return status;
    open.holdsLock = true;
    std::unique_ptr<SqliteDataFile> file;
    status = SqliteDataFile::Open(path, shared, file);
    if (status != kStatusSuccess) return status;  // ~OpenFile releases the lock
    open.file = std::move(file);
    return kStatusSuccess;
}

int16_t FilesStorage::Create(const std::string& path, const FileSpec& spec, bool replace) const {
    return SqliteDataFile::Create(path, spec, replace);
}

int16_t FilesStorage::CopyIn(const Storage& from, const std::string& source, const std::string& target) const {
    return from.CopyOut(source, target);
}

int16_t FilesStorage::CopyOut(const std::string& source, const std::string& target) const {
    OpenSource open;
    if (const int16_t status = open.Open(source); status != kStatusSuccess) return status;
    return WriteAndRename(target, [&](const std::string& temp) {
        int16_t status = Backup(open.file->Connection(), temp);
        if (status != kStatusSuccess) return status;
        struct stat st;
        if (::stat(source.c_str(), &st) != 0) return kStatusIoError;
        const timespec times[2] = {st.st_atim, st.st_mtim};
        return ::utimensat(AT_FDCWD, temp.c_str(), times, 0) == 0 ? kStatusSuccess : kStatusCreateIoError;
    });
}

int16_t FilesStorage::CheckPages(const std::string& path) const {
    OpenSource open;
    if (const int16_t status = open.Open(path); status != kStatusSuccess) return status;
    const int16_t status = IntegrityStatus(open.file->Connection());
    return status == kStatusSuccess ? open.file->CheckLayout() : status;
}

int16_t FilesStorage::ReplaceWith(const std::string& target, const std::string& newFile) const {
    int held = -1;
    const int16_t status = FileLocks::Instance().LockForReplace(target, held);
    if (status != kStatusSuccess) return status;
    // Under the exclusive hold no process can be writing the old file, so a journal beside it is a dead
    // writer's, and it would be played back into the new file at its first open.
    ::unlink((target + "-journal").c_str());
    const bool renamed = ::rename(newFile.c_str(), target.c_str()) == 0;
    if (held >= 0) ::close(held);
    if (!renamed) return kStatusCreateIoError;
    SyncFolder(target);
    return kStatusSuccess;
}

std::string FilesStorage::TemporaryPathFor(const std::string& target) const { return target + ".new"; }

int16_t FilesStorage::ReplaceFrom(const std::string& temporary, const std::string& target) const {
    std::error_code ec;
    std::filesystem::rename(temporary, target, ec);
    if (!ec) return kStatusSuccess;
    SetLastErrorText("Cannot replace " + win::UnmapPath(target) + ": " + ec.message());
    return kStatusCreateIoError;
}

std::unique_ptr<TransactionPart> FilesStorage::NewTransactionPart() const {
    return std::make_unique<FileTransaction>();
}

std::unique_ptr<HolderLock> FilesStorage::TakeHolderLock(const std::string& path, HolderLock::Result& result,
                                                         int* error) const {
    win::RecordLock::Result fileResult = win::RecordLock::Result::Failed;
    std::unique_ptr<win::RecordLock> lock = win::RecordLock::TryTake(path, fileResult, error);
    result = fileResult == win::RecordLock::Result::Taken  ? HolderLock::Result::Taken
             : fileResult == win::RecordLock::Result::Busy ? HolderLock::Result::Busy
                                                           : HolderLock::Result::Failed;
    return result == HolderLock::Result::Taken ? std::make_unique<FileHolderLock>(std::move(lock)) : nullptr;
}

std::vector<std::string> FilesStorage::ListDataFiles(const std::string& folder, const std::string& mask,
                                                     const std::function<std::vector<std::string>()>&) const {
    return win::FolderFiles(folder, mask);
}

}  // namespace btrieve
