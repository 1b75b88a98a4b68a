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
// The connection may be given up or cut on this side while its server process lives on and holds the lock (a
// network stall, a stalled server process): the lock is then this process's still, and is taken over from
// that old session, never declared lost.
class ServerHolderLock : public HolderLock {
public:
    explicit ServerHolderLock(const StorageLocation& location)
        : server_(std::make_unique<ServerConnection>(location.service)),
          what_(location.Describe()),
          params_{Param::String(HolderLockName(location))} {}
    // The connection's end frees the server's lock.
    ~ServerHolderLock() override = default;
    HolderLock::Result Take();
    bool Held() override;
    bool Lost() const override { return lost_; }

private:
    // Takes the lock on the current connection: at once, or after waiting a moment for a holder that is
    // ending (`wait`). 0 with `granted`, or the status of the failure.
    int16_t Lock(bool wait, bool& granted, const std::string& what);
    // On a new connection: takes the lock again when it is free; when the old connection's session holds it,
    // ends that session (the server frees the lock with it) and waits a moment; when another session holds
    // it, the lock is lost.
    void Retake(const std::string& what);
    // Notes the session that now holds the lock (its process id and start); false when it cannot be read.
    bool NoteHolder();

    std::unique_ptr<ServerConnection> server_;
    std::string what_;           // the lock's service and name, for messages
    std::vector<Param> params_;  // the lock's name
    // The server session of the connection that holds the lock: its process id, and its start, which tells it
    // from a later session that the server gave the same process id (another workstation's program may bear
    // this process's connection name).
    int holderPid_ = 0;
    int64_t holderStart_ = 0;  // ServerConnection::SessionStart
    bool retaking_ = false;  // the connection does not hold the lock yet: the old connection's session has it
    bool lost_ = false;      // another process took the lock
};

int16_t ServerHolderLock::Lock(bool wait, bool& granted, const std::string& what) {
    btrieve::Result r;
    granted = false;
    if (!wait) {
        const int16_t status = server_->Run("SELECT pg_try_advisory_lock(" + LockKeys(1) + ")", params_, r, what);
        granted = status == kStatusSuccess && PQgetvalue(r.get(), 0, 0)[0] == 1;
        return status;
    }
    int16_t status = server_->Exec("SET lock_timeout = " + std::string(kDeadHolderWait), what);
    if (status == kStatusSuccess)
        status = server_->Run("SELECT pg_advisory_lock(" + LockKeys(1) + ")", params_, r, what);
    granted = status == kStatusSuccess;
    if (!server_->Broken()) server_->Exec("RESET lock_timeout", what);
    return status == kStatusFileLocked ? kStatusSuccess : status;
}

HolderLock::Result ServerHolderLock::Take() {
    bool granted = false;
    int16_t status = Lock(false, granted, what_);
    // The holder may be a process that just died: the server ends its session a moment later.
    if (status == kStatusSuccess && !granted) status = Lock(true, granted, what_);
    if (!granted)
        return status == kStatusSuccess || status == kStatusFileLocked ? HolderLock::Result::Busy
                                                                       : HolderLock::Result::Failed;
    // A holder that cannot name its session could not tell it from another later: it holds no lock.
    if (!NoteHolder()) {
        server_->Close();
        return HolderLock::Result::Failed;
    }
    // A new connection holds nothing: Held takes the lock again on it.
    server_->OnConnect([this](const std::string&) { retaking_ = true; });
    return HolderLock::Result::Taken;
}

void ServerHolderLock::Retake(const std::string& what) {
    const uint64_t connection = server_->Generation();
    bool granted = false;
    if (Lock(false, granted, what) != kStatusSuccess) return;
    if (!granted) {
        // Who holds it: the session of this holder's old connection (the same server process and start, named
        // after this process), or another.
        btrieve::Result r;
        const std::vector<Param> params{params_[0], Param::String(ServerConnection::ApplicationName()),
                                        Param::Int32(holderPid_), Param::Moment(holderStart_)};
        if (server_->Run("SELECT bool_or(l.pid = $3 AND a.backend_start = $4 AND "
                         "a.application_name = $2) FROM pg_locks l "
                         "LEFT JOIN pg_stat_activity a ON a.pid = l.pid WHERE l.locktype = 'advisory' AND l.granted "
                         "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
                         "AND l.objsubid = 2 AND l.classid = hashtext($1)::oid "
                         "AND l.objid = ((hashtextextended($1, 1) >> 32)::int4)::oid",
                         params, r, what) != kStatusSuccess)
            return;
        if (PQgetisnull(r.get(), 0, 0)) return;  // freed meanwhile: the next check takes it
        if (PQgetvalue(r.get(), 0, 0)[0] != 1) {
            lost_ = true;
            return;
        }
        // This process gave that session up: ending it frees the lock (once its server process runs again).
        // The end checks the session again, so a session that took its process id meanwhile is not ended.
        bool ended = false;
        if (server_->EndOwnSession(holderPid_, holderStart_, ended, what) != kStatusSuccess || !ended ||
            Lock(true, granted, what) != kStatusSuccess || !granted)
            return;
    }
    if (server_->Generation() != connection || !NoteHolder()) return;  // taken on a connection that dropped since
    retaking_ = false;
}

bool ServerHolderLock::NoteHolder() {
    // Only the session that took the lock: a statement that went to a new connection read another one's.
    const uint64_t connection = server_->Generation();
    int64_t start = 0;
    if (server_->SessionStart(start, what_) != kStatusSuccess || server_->Generation() != connection)
        return false;
    holderPid_ = server_->BackendPid();
    holderStart_ = start;
    return true;
}

bool ServerHolderLock::Held() {
    btrieve::Result r;
    // The statement notices a dropped connection and runs on a new one, on which the lock is taken again.
    int16_t status = lost_ ? kStatusSuccess : server_->Exec("SELECT 1", r, what_);
    if (status == kStatusSuccess && !lost_ && retaking_) {
        Retake(what_);
        if (server_->Broken()) status = kStatusRecordManagerInactive;
    }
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
    if (retaking_) {
        // The server has not ended the lost connection's session yet (its process does not answer): nobody
        // else can take the lock meanwhile, and the next check tries again.
        SetLastErrorText("Database server " + what_ +
                         ": the connection to the server was lost, and the server has not yet ended its old "
                         "session, which holds the lock");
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

int16_t ServerStorage::CopyOut(const std::string&, const std::string& target) const { return Export(target, false); }

int16_t ServerStorage::CopyOutForCheck(const std::string&, const std::string& target) const {
    return Export(target, true);
}

int16_t ServerStorage::Export(const std::string& target, bool checkKeys) const {
    // The table's consistent copy as a data file of the file format.
    return WriteAndRename(target, [this, checkKeys](const std::string& temp) {
        FileSpec spec;
        RowBatch rows;
        int16_t status = ServerDataFile::Export(location_, spec, rows, checkKeys);
        if (status == kStatusSuccess) status = SqliteDataFile::Create(temp, spec, true);
        if (status == kStatusSuccess) status = SqliteDataFile::WriteAll(temp, spec, rows);
        return status;
    });
}

int16_t ServerStorage::CopyIn(const Storage& from, const std::string& source, const std::string& target) const {
    const std::string temporary = TemporaryPathFor(target);
    const int16_t status = from.CopyOut(source, temporary);
    return status == kStatusSuccess ? ReplaceFrom(temporary, target) : status;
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
    result = held->Take();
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
