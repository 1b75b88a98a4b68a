#include "platform/btrieve/HolderLock.h"

#include <cctype>
#include <filesystem>
#include <mutex>

#include "platform/btrieve/Engine.h"
#include "platform/btrieve/ServerConnection.h"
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
    held->server_ = std::make_unique<ServerConnection>(location.service);
    const std::string what = location.Describe();
    const std::vector<Param> params{Param::Int32(kHolderLockClass),
                                    Param::String(location.schema + '.' + location.table)};
    btrieve::Result r;
    int16_t status = held->server_->Run("SELECT pg_try_advisory_lock($1, hashtext($2))", params, r, what);
    bool granted = status == kStatusSuccess && PQgetvalue(r.get(), 0, 0)[0] == 1;
    if (status == kStatusSuccess && !granted) {
        // The holder may be a process that just died: the server ends its session a moment later.
        status = held->server_->Exec("SET lock_timeout = " + std::string(kDeadHolderWait), what);
        if (status == kStatusSuccess)
            status = held->server_->Run("SELECT pg_advisory_lock($1, hashtext($2))", params, r, what);
        granted = status == kStatusSuccess;
    }
    result = granted ? Result::Taken
                     : (status == kStatusSuccess || status == kStatusFileLocked ? Result::Busy : Result::Failed);
    return granted ? std::move(held) : nullptr;
}

}  // namespace btrieve
