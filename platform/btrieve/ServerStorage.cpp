#include "platform/btrieve/ServerStorage.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/btrieve/FileCopy.h"
#include "platform/btrieve/OpenFile.h"
#include "platform/btrieve/ServerConnection.h"
#include "platform/btrieve/ServerDataFile.h"
#include "platform/btrieve/ServerSession.h"
#include "platform/btrieve/ServerTransaction.h"
#include "platform/btrieve/SqliteDataFile.h"
#include "platform/btrieve/Status.h"
#include "platform/win/FindFile.h"
#include "platform/win/Paths.h"

namespace btrieve {
namespace {

// The advisory lock on a connection of the lock's own; a new connection takes it again while it is free.
class ServerHolderLock : public HolderLock {
public:
    ServerHolderLock(const StorageLocation& location)
        : server_(std::make_unique<ServerConnection>(location.service)), what_(location.Describe()) {}
    // The connection's end frees the server's lock.
    ~ServerHolderLock() override = default;
    HolderLock::Result Take(const StorageLocation& location);
    bool Held() override;
    bool Lost() const override { return lost_; }

private:
    std::unique_ptr<ServerConnection> server_;
    std::string what_;  // the lock's service and name, for messages
    bool lost_ = false;  // another process took the lock
};

HolderLock::Result ServerHolderLock::Take(const StorageLocation& location) {
    const std::string& what = what_;
    const std::vector<Param> params{Param::String(HolderLockName(location))};
    btrieve::Result r;
    int16_t status = server_->Run("SELECT pg_try_advisory_lock(" + LockKeys(1) + ")", params, r, what);
    bool granted = status == kStatusSuccess && PQgetvalue(r.get(), 0, 0)[0] == 1;
    if (status == kStatusSuccess && !granted) {
        // The holder may be a process that just died: the server ends its session a moment later.
        status = server_->Exec("SET lock_timeout = " + std::string(kDeadHolderWait), what);
        if (status == kStatusSuccess)
            status = server_->Run("SELECT pg_advisory_lock(" + LockKeys(1) + ")", params, r, what);
        granted = status == kStatusSuccess;
        if (granted) status = server_->Exec("RESET lock_timeout", what);
    }
    const HolderLock::Result result =
        granted ? HolderLock::Result::Taken
                : (status == kStatusSuccess || status == kStatusFileLocked ? HolderLock::Result::Busy
                                                                           : HolderLock::Result::Failed);
    if (!granted) return result;
    // A new connection holds nothing: it takes the lock again while it is free; the lock is lost only when
    // the server answers that another process has it (a connection that fails meanwhile tries again later).
    server_->OnConnect([this, params](const std::string& what) {
        btrieve::Result again;
        if (server_->Run("SELECT pg_try_advisory_lock(" + LockKeys(1) + ")", params, again, what) == kStatusSuccess &&
            PQgetvalue(again.get(), 0, 0)[0] != 1)
            lost_ = true;
    });
    return result;
}

bool ServerHolderLock::Held() {
    btrieve::Result r;
    // The statement notices a dropped connection and runs on a new one, which takes the lock again first.
    const int16_t status = lost_ ? kStatusSuccess : server_->Exec("SELECT 1", r, what_);
    if (lost_) {
        SetLastErrorText("Database server " + what_ +
                         ": the holder lock was lost when the connection to the server dropped; another process "
                         "took it meanwhile");
        return false;
    }
    if (status != kStatusSuccess) {
        // Nobody can take the lock from a holder that cannot reach the server but through a new session of
        // the server, which this holder's next call asks for.
        const std::string reason = LastErrorText();
        SetLastErrorText(reason.empty() ? "Database server " + what_ + ": the connection to the server was lost"
                                        : reason);
        return false;
    }
    return true;
}

}  // namespace

int16_t ServerStorage::Open(const std::string&, bool exclusive, OpenFile& open) const {
    std::unique_ptr<ServerDataFile> table;
    const int16_t status = ServerDataFile::Open(location_, exclusive, table);
    if (status != kStatusSuccess) return status;
    open.identity.table = ServerDataFile::IdentityOf(location_);
    open.file = std::move(table);
    return kStatusSuccess;
}

int16_t ServerStorage::Create(const std::string&, const FileSpec& spec, bool replace) const {
    return ServerDataFile::Create(location_, spec, replace);
}

int16_t ServerStorage::CopyOut(const std::string&, const std::string& target) const {
    // The table's consistent copy as a data file of the file format.
    return WriteAndRename(target, [this](const std::string& temp) {
        FileSpec spec;
        RowBatch rows;
        int16_t status = ServerDataFile::Export(location_, spec, rows);
        if (status == kStatusSuccess) status = SqliteDataFile::Create(temp, spec, true);
        if (status == kStatusSuccess) status = SqliteDataFile::WriteAll(temp, spec, rows);
        return status;
    });
}

int16_t ServerStorage::ReplaceWith(const std::string&, const std::string& newFile) const {
    // The new file's records become the table; the file is used up as a rename would.
    FileSpec spec;
    RowBatch rows;
    int16_t status = SqliteDataFile::ReadAll(newFile, spec, rows);
    if (status == kStatusSuccess) status = ServerDataFile::Import(location_, spec, rows);
    if (status == kStatusSuccess) ::unlink(newFile.c_str());
    return status;
}

std::string ServerStorage::TemporaryPathFor(const std::string& target) const {
    const std::string name = std::filesystem::path(target).filename().string();
    return (std::filesystem::temp_directory_path() / ("horalis-" + std::to_string(::getpid()) + "-" + name + ".new"))
        .string();
}

int16_t ServerStorage::ReplaceFrom(const std::string& temporary, const std::string& target) const {
    const int16_t status = ReplaceWith(target, temporary);
    if (status != kStatusSuccess) ::unlink(temporary.c_str());
    return status;
}

std::unique_ptr<TransactionPart> ServerStorage::NewTransactionPart() const {
    return std::make_unique<ServerTransaction>(location_.service);
}

std::unique_ptr<HolderLock> ServerStorage::TakeHolderLock(const std::string&, HolderLock::Result& result, int*) const {
    if (ServerDataFile::CheckNames(location_) != kStatusSuccess) {
        result = HolderLock::Result::Failed;
        return nullptr;
    }
    auto held = std::make_unique<ServerHolderLock>(location_);
    result = held->Take(location_);
    return result == HolderLock::Result::Taken ? std::move(held) : nullptr;
}

std::vector<std::string> ServerStorage::ListDataFiles(const std::string&, const std::string& mask,
                                                      const std::function<std::vector<std::string>()>& named) const {
    std::vector<std::string> names;
    if (!named) return names;
    for (const std::string& name : named()) {
        const bool listed =
            std::any_of(names.begin(), names.end(), [&](const std::string& n) { return win::SameName(n, name); });
        if (!listed && win::MatchesMask(name, mask)) names.push_back(name);
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return win::NameOrderLess(a, b); });
    return names;
}

}  // namespace btrieve
