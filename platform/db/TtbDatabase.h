// A database component: its own name (DatabaseName, e.g. "HXCardReport") pointing at an alias of
// the registry (AliasName, e.g. "Time & Attendance"), or the alias itself. The alias's
// "PhysicalName" is the folder of the dictionary and of the tables stored with bare file names.
// Each component is an engine client of its own, with its own transaction: every file a table of
// this database writes (or edits) between StartTransaction and Commit joins it, and Rollback leaves
// them all as they were.
// The alias's folder is read when the component opens and kept while it is connected; a component that is
// not connected (and the session's implicit ones) reads it whenever a table opens. So a program that opens
// its database after the suite was switched to a restored archive (ODBC.INI) works on the archive.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/EngineApi.h"

namespace db {

class Dictionary;
class TtbSession;

class TtbDatabase {
public:
    TtbDatabase();
    ~TtbDatabase();
    TtbDatabase(const TtbDatabase&) = delete;
    TtbDatabase& operator=(const TtbDatabase&) = delete;

    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const std::string& name);
    // Empty: the database name is itself the alias.
    const std::string& AliasName() const { return aliasName_; }
    void SetAliasName(const std::string& alias);
    const std::string& SessionName() const { return sessionName_; }
    void SetSessionName(const std::string& name);

    void Open();
    void Close();
    bool Connected() const { return connected_; }
    void SetConnected(bool value) { value ? Open() : Close(); }

    // The folder the alias leads to (win::AliasDataFolder, Windows form): the one read at Open while
    // connected, else read now. Raises EDatabaseError for an unknown alias.
    std::string Directory() const;
    // The folder's dictionary, read on first use and again when a dictionary file changes.
    const Dictionary& GetDictionary();
    std::vector<std::string> GetTableNames();

    // Transactions of this database's client. Each raises EBtrieveError when the engine refuses
    // (a transaction already running, none running, too many files); a commit that fails (a full disk)
    // names the files the transaction wrote.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return inTransaction_; }
    // A mark in the running transaction, and the undo of every write made since the latest mark: the
    // transaction goes on with the writes before it (one unit of work among several that commit together).
    // Raise EBtrieveError when the engine refuses (no transaction, no mark, a transaction that cannot go on).
    void MarkTransaction();
    void UndoToMark();
    // A file of this client written inside the running transaction (EngineFile tells).
    void NoteTransactionWrite(const std::string& path);

    // One engine call as this database's client.
    int Call(Op op, void* positionBlock, void* data, uint32_t* dataLength, void* key, int8_t keyNumber);

private:
    friend class TtbSession;

    std::string databaseName_;
    std::string aliasName_;
    std::string sessionName_;
    TtbSession* session_ = nullptr;
    bool connected_ = false;
    std::string openFolder_;  // the alias's folder while connected
    std::unique_ptr<Dictionary> dictionary_;
    std::string dictionaryStamp_;
    std::array<uint8_t, 16> clientId_{};
    bool inTransaction_ = false;
    std::vector<std::string> transactionFiles_;
};

}  // namespace db
