#include "platform/btrieve/HolderLock.h"

#include <cctype>
#include <filesystem>
#include <mutex>

#include "platform/btrieve/Engine.h"
#include "platform/btrieve/ServerConnection.h"
#include "platform/btrieve/ServerDataFile.h"
#include "platform/btrieve/ServerSession.h"
#include "platform/btrieve/StorageLocation.h"
#include "platform/win/Paths.h"
#include "platform/win/RecordLock.h"

namespace btrieve {

HolderLock::~HolderLock() = default;  // the connection's end frees the server's lock

std::unique_ptr<HolderLock> HolderLock::TryTake(const std::string& path, Result& result, int* error) {
    const std::string mapped = win::MapPath(path);
    StorageLocation location;
    {
        std::lock_guard<std::mutex> lock(EngineMutex());
        if (LocateStorage(mapped, location) != kStatusSuccess) {
            result = Result::Failed;
            return nullptr;
        }
    }
    std::unique_ptr<HolderLock> held(new HolderLock());
    if (location.backend == Backend::Files) {
        win::RecordLock::Result fileResult = win::RecordLock::Result::Failed;
        held->file_ = win::RecordLock::TryTake(mapped, fileResult, error);
        result = fileResult == win::RecordLock::Result::Taken  ? Result::Taken
                 : fileResult == win::RecordLock::Result::Busy ? Result::Busy
                                                               : Result::Failed;
        return result == Result::Taken ? std::move(held) : nullptr;
    }
    if (ServerDataFile::CheckNames(location) != kStatusSuccess) {
        result = Result::Failed;
        return nullptr;
    }
    held->server_ = std::make_unique<ServerConnection>(location.service);
    held->what_ = location.Describe();
    const std::string& what = held->what_;
    const std::vector<Param> params{Param::String(HolderLockName(location))};
    btrieve::Result r;
    int16_t status =
        held->server_->Run("SELECT pg_try_advisory_lock(" + LockKeys(1) + ")", params, r, what);
    bool granted = status == kStatusSuccess && PQgetvalue(r.get(), 0, 0)[0] == 1;
    if (status == kStatusSuccess && !granted) {
        // The holder may be a process that just died: the server ends its session a moment later.
        status = held->server_->Exec("SET lock_timeout = " + std::string(kDeadHolderWait), what);
        if (status == kStatusSuccess)
            status = held->server_->Run("SELECT pg_advisory_lock(" + LockKeys(1) + ")", params, r, what);
        granted = status == kStatusSuccess;
        if (granted) status = held->server_->Exec("RESET lock_timeout", what);
    }
    result = granted ? Result::Taken
                     : (status == kStatusSuccess || status == kStatusFileLocked ? Result::Busy : Result::Failed);
    if (!granted) return nullptr;
    // A new connection holds nothing: it takes the lock again while it is free, else the lock is lost.
    HolderLock* lock = held.get();
    held->server_->OnConnect([lock, params](const std::string& what) {
        btrieve::Result again;
        const bool taken =
            lock->server_->Run("SELECT pg_try_advisory_lock(" + LockKeys(1) + ")", params, again, what) ==
                kStatusSuccess &&
            PQgetvalue(again.get(), 0, 0)[0] == 1;
        if (!taken) lock->lost_ = true;
    });
    return held;
}

bool HolderLock::Held() {
    if (!server_) return true;
    btrieve::Result r;
    // The statement notices a dropped connection and runs on a new one, which takes the lock again first.
    if (!lost_ && server_->Exec("SELECT 1", r, what_) != kStatusSuccess) lost_ = true;
    if (lost_)
        SetLastErrorText("Database server " + what_ +
                         ": the holder lock was lost when the connection to the server dropped; another process "
                         "may hold it now");
    return !lost_;
}

}  // namespace btrieve
