// A session: a named set of database components. It lists the registry's aliases, finds the
// database component a table names, and stands in an alias database for a name that no component
// carries (owned by the session). Sessions are process-wide and live until the process ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace db {

class TtbDatabase;

class TtbSession {
public:
    explicit TtbSession(std::string sessionName);
    ~TtbSession();
    TtbSession(const TtbSession&) = delete;
    TtbSession& operator=(const TtbSession&) = delete;

    const std::string& SessionName() const { return sessionName_; }

    // Alias names of the registry, sorted without regard to case.
    std::vector<std::string> GetAliasNames() const;
    // The aliases and the names of this session's database components.
    std::vector<std::string> GetDatabaseNames() const;
    // The dictionary table names of a database.
    std::vector<std::string> GetTableNames(const std::string& databaseName);

    // The database component named so (without regard to case), or null.
    TtbDatabase* FindDatabase(const std::string& databaseName) const;
    // FindDatabase, else a database of the session for the alias of that name. Raises
    // EDatabaseError for a name that is neither.
    TtbDatabase& OpenDatabase(const std::string& databaseName);

private:
    friend class TtbDatabase;
    void Register(TtbDatabase* database);
    void Unregister(TtbDatabase* database);

    std::string sessionName_;
    std::vector<TtbDatabase*> databases_;                 // components, not owned
    std::vector<std::unique_ptr<TtbDatabase>> implicit_;  // alias databases, owned
};

// The default session (SessionName "Default"; an empty name also means it).
TtbSession& Session();
// The session of that name, created on first use.
TtbSession& Sessions(const std::string& sessionName);

}  // namespace db
