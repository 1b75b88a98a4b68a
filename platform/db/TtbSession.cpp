/*
 * Keeps a process-wide map of sessions keyed by their upper-cased name; each session lists the
 * database components that registered with it and owns the alias databases it created itself.
 * OpenDatabase looks at registered components first, then at its own alias databases, and only
 * then creates a new one for a registry alias. TtbDatabase registers and unregisters itself
 * through the friend functions when its database or session name changes.
 */
#include "platform/db/TtbSession.h"

#include <algorithm>
#include <map>

#include "platform/db/EDatabaseError.h"
#include "platform/db/TtbDatabase.h"
#include "platform/win/DataAliases.h"
#include "platform/win/Paths.h"

namespace db {
namespace {

std::string Key(const std::string& name) {
    // An empty name and any casing of "Default" map to the key DEFAULT, so Sessions("") and
    // Sessions("default") return the same session.
    std::string key = name.empty() ? "DEFAULT" : name;
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

// Never destroyed: database components and tables in static storage may unregister at process exit.
std::map<std::string, std::unique_ptr<TtbSession>>& AllSessions() {
    static auto* sessions = new std::map<std::string, std::unique_ptr<TtbSession>>();
    return *sessions;
}

}  // namespace

TtbSession::TtbSession(std::string sessionName) : sessionName_(std::move(sessionName)) {}

TtbSession::~TtbSession() = default;

std::vector<std::string> TtbSession::GetAliasNames() const { return win::AliasNames(); }

std::vector<std::string> TtbSession::GetDatabaseNames() const {
    std::vector<std::string> names = GetAliasNames();
    for (TtbDatabase* d : databases_) {
        // A component whose name equals an alias without regard to case is listed once, under the
        // alias's spelling; other component names are appended.
        bool known = std::any_of(names.begin(), names.end(),
                                 [&](const std::string& n) { return win::SameName(n, d->DatabaseName()); });
        if (!known) names.push_back(d->DatabaseName());
    }
    // Sorting compares upper-cased copies, so "abc" comes before "ABD" whatever the case.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return Key(a) < Key(b); });
    return names;
}

std::vector<std::string> TtbSession::GetTableNames(const std::string& databaseName) {
    return OpenDatabase(databaseName).GetTableNames();
}

TtbDatabase* TtbSession::FindDatabase(const std::string& databaseName) const {
    for (TtbDatabase* d : databases_)
        if (win::SameName(d->DatabaseName(), databaseName)) return d;
    return nullptr;
}

TtbDatabase& TtbSession::OpenDatabase(const std::string& databaseName) {
    if (TtbDatabase* d = FindDatabase(databaseName)) return *d;
    for (const auto& d : implicit_)
        if (win::SameName(d->DatabaseName(), databaseName)) return *d;
    // Only a name with a PhysicalName in the registry becomes an alias database; it is kept in
    // implicit_, so later calls return the same object.
    if (!win::AliasPhysicalName(databaseName)) throw EDatabaseError("Unknown database: " + databaseName);
    auto database = std::make_unique<TtbDatabase>();
    // Members are set directly: SetDatabaseName would also register this owned database in
    // databases_.
    database->aliasName_ = databaseName;
    database->databaseName_ = databaseName;
    database->sessionName_ = sessionName_;
    implicit_.push_back(std::move(database));
    return *implicit_.back();
}

void TtbSession::Register(TtbDatabase* database) {
    // Registering the same component twice keeps one entry.
    if (std::find(databases_.begin(), databases_.end(), database) == databases_.end()) databases_.push_back(database);
}

void TtbSession::Unregister(TtbDatabase* database) { std::erase(databases_, database); }

TtbSession& Session() { return Sessions(std::string()); }

TtbSession& Sessions(const std::string& sessionName) {
    auto& sessions = AllSessions();
    auto& slot = sessions[Key(sessionName)];
    // The session keeps the caller's spelling of its name; only the map key is upper-cased.
    if (!slot) slot = std::make_unique<TtbSession>(sessionName.empty() ? "Default" : sessionName);
    return *slot;
}

}  // namespace db
