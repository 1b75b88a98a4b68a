/*
 * Gives each database component its own engine client id, resolves its alias to a folder, and
 * caches that folder's dictionary against a stamp of the three dictionary files. Directory feeds
 * GetDictionary, which TtbTable uses to find table layouts; Call is the path every engine request
 * of this database takes, always carrying the client id. Changing the database, alias or session
 * name drops the kept folder and dictionary, so they are read again on next use. While a
 * transaction runs, transactionFiles_ collects the files written so that a failed commit can name
 * them.
 */
#include "platform/db/TtbDatabase.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>

#include "platform/btrieve/Engine.h"
#include "platform/btrieve/btrieve.h"
#include "platform/db/Dictionary.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/TtbSession.h"
#include "platform/win/DataAliases.h"
#include "platform/win/Paths.h"

namespace db {
namespace {

// Size and modification time of the three dictionary files: a change of any re-reads the dictionary.
std::string DictionaryStamp(const std::string& folder) {
    std::string stamp;
    for (const char* name : {"FILE.DDF", "FIELD.DDF", "INDEX.DDF"}) {
        std::error_code ec;
        std::filesystem::path p = win::MapPath(JoinPath(folder, name));
        auto size = std::filesystem::file_size(p, ec);
        auto time = std::filesystem::last_write_time(p, ec);
        // Each file adds "size:time;" to the stamp; a file whose time cannot be read adds a size
        // of 0, so a dictionary file that appears or goes away also changes the stamp.
        stamp += std::to_string(ec ? 0 : size) + ":" + std::to_string(time.time_since_epoch().count()) + ";";
    }
    return stamp;
}

// Client ids are unique within the process ("HDB" and a running number); all zero is the default
// client of raw BTRCALL callers.
std::array<uint8_t, 16> NewClientId() {
    static std::atomic<uint64_t> next{1};
    // The atomic post-increment hands every call its own number, also across threads; the number
    // fills bytes 8 to 15 after the fixed three-letter prefix.
    uint64_t number = next++;
    std::array<uint8_t, 16> id{};
    std::memcpy(id.data(), "HDB", 3);
    std::memcpy(id.data() + 8, &number, sizeof number);
    return id;
}

}  // namespace

// The id is fixed at construction, so two components do not share a transaction.
TtbDatabase::TtbDatabase() : clientId_(NewClientId()) {}

TtbDatabase::~TtbDatabase() {
    if (inTransaction_) {
        // An open transaction of a component that goes away is given up, never half kept.
        uint32_t length = 0;
        std::array<uint8_t, kPositionBlockSize> position{};
        // Transaction operations need no file: a zeroed position block and no data or key are
        // passed, as this component's client.
        Call(Op::AbortTransaction, position.data(), nullptr, &length, nullptr, 0);
    }
    // Without this the session would keep listing a component that no longer exists.
    if (session_) session_->Unregister(this);
}

void TtbDatabase::SetDatabaseName(const std::string& name) {
    // The component leaves its old session first; an empty name leaves it in none, so no session's
    // FindDatabase returns it.
    if (session_) session_->Unregister(this);
    databaseName_ = name;
    // The folder and dictionary belonged to the old name; clearing them makes Directory and
    // GetDictionary read them again.
    openFolder_.clear();
    session_ = nullptr;
    dictionary_.reset();
    if (!name.empty()) {
        session_ = &Sessions(sessionName_);
        session_->Register(this);
    }
}

void TtbDatabase::SetAliasName(const std::string& alias) {
    aliasName_ = alias;
    openFolder_.clear();
    dictionary_.reset();
}

void TtbDatabase::SetSessionName(const std::string& name) {
    sessionName_ = name;
    // Applying the current database name again moves the registration into the newly named
    // session.
    SetDatabaseName(databaseName_);
}

void TtbDatabase::Open() {
    if (connected_) return;
    // The folder is read before connected_ is set, so an unknown alias raises and leaves the
    // component unconnected.
    openFolder_ = Directory();
    connected_ = true;
}

void TtbDatabase::Close() {
    connected_ = false;
    openFolder_.clear();
}

std::string TtbDatabase::Directory() const {
    // While connected, the folder read at Open is kept even if the alias is pointed elsewhere
    // later.
    if (connected_ && !openFolder_.empty()) return openFolder_;
    const std::string& alias = aliasName_.empty() ? databaseName_ : aliasName_;
    auto folder = win::AliasDataFolder(alias);
    if (!folder) throw EDatabaseError("Unknown database: " + alias);
    if (folder->empty()) throw EDatabaseError("The alias " + alias + " names no folder");
    return *folder;
}

const Dictionary& TtbDatabase::GetDictionary() {
    std::string folder = Directory();
    std::string stamp = DictionaryStamp(folder);
    // The dictionary is rebuilt when none exists, when the folder differs from the one it was read
    // from, or when any of the three files changed size or time.
    if (!dictionary_ || dictionary_->Folder() != folder || stamp != dictionaryStamp_) {
        dictionary_ = std::make_unique<Dictionary>(folder, this);
        dictionaryStamp_ = stamp;
    }
    return *dictionary_;
}

std::vector<std::string> TtbDatabase::GetTableNames() { return GetDictionary().TableNames(); }

void TtbDatabase::StartTransaction() {
    uint32_t length = 0;
    std::array<uint8_t, kPositionBlockSize> position{};
    Check(Call(Op::BeginTransaction, position.data(), nullptr, &length, nullptr, 0));
    // The flag and file list change only after the engine accepted the begin, so a refused begin
    // leaves the earlier state as it was.
    inTransaction_ = true;
    transactionFiles_.clear();
}

void TtbDatabase::Commit() {
    uint32_t length = 0;
    std::array<uint8_t, kPositionBlockSize> position{};
    int status = Call(Op::EndTransaction, position.data(), nullptr, &length, nullptr, 0);
    // A failed commit has ended the transaction in the engine as well (nothing was kept).
    inTransaction_ = false;
    std::vector<std::string> files;
    // The list is swapped out before anything can raise, so it is empty for the next transaction
    // whatever the outcome.
    files.swap(transactionFiles_);
    // With written files the error names them; with none, Check raises the plain status error.
    if (status != kStatusOk && !files.empty()) throw EBtrieveError(status, files);
    Check(status);
}

void TtbDatabase::Rollback() {
    uint32_t length = 0;
    std::array<uint8_t, kPositionBlockSize> position{};
    int status = Call(Op::AbortTransaction, position.data(), nullptr, &length, nullptr, 0);
    // Local state is reset before Check, so a failing abort still leaves the component out of its
    // transaction.
    inTransaction_ = false;
    transactionFiles_.clear();
    Check(status);
}

// Mark and undo go to the engine's client-level functions with this component's id rather than
// through Call.
void TtbDatabase::MarkTransaction() { Check(btrieve::MarkTransaction(clientId_)); }

void TtbDatabase::UndoToMark() { Check(btrieve::UndoToMark(clientId_)); }

void TtbDatabase::NoteTransactionWrite(const std::string& path) {
    // Recorded only while a transaction runs, and each path only once, in the order of first
    // write.
    if (inTransaction_ &&
        std::find(transactionFiles_.begin(), transactionFiles_.end(), path) == transactionFiles_.end())
        transactionFiles_.push_back(path);
}

int TtbDatabase::Call(Op op, void* positionBlock, void* data, uint32_t* dataLength, void* key, int8_t keyNumber) {
    // The id makes the engine treat the call as coming from this component's own client, which is
    // what keeps transactions separate.
    return BTRCALLID(static_cast<uint16_t>(op), positionBlock, data, dataLength, key, kKeyBufferSize, keyNumber,
                     clientId_.data());
}

}  // namespace db
