#include "platform/testing/ServerClient.h"

#include <libpq-fe.h>
#include <unistd.h>

namespace testsupport {

ServerClient::ServerClient() {
    const char* keywords[] = {"service", nullptr};
    const char* values[] = {"horalis_test", nullptr};
    conn = PQconnectdbParams(keywords, values, 0);
}

ServerClient::~ServerClient() { PQfinish(conn); }

std::string ServerClient::Run(const std::string& sql, const std::vector<std::string>& params) {
    std::vector<const char*> values;
    for (const std::string& p : params) values.push_back(p.c_str());
    PGresult* r =
        PQexecParams(conn, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    std::string out;
    const ExecStatusType st = PQresultStatus(r);
    if (st == PGRES_TUPLES_OK && PQntuples(r) > 0)
        out = PQgetvalue(r, 0, 0);
    else if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK)
        out = std::string("ERROR: ") + PQerrorMessage(conn);
    PQclear(r);
    return out;
}

bool ServerClient::WaitUntil(const std::string& condition, const std::vector<std::string>& params,
                             std::chrono::milliseconds limit) {
    // The server is polled: what the test waits for happens in another client.
    for (const auto until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;) {
        if (Run(condition, params) == "t") return true;
        ::usleep(2000);
    }
    return false;
}

std::string SchemaOfSetting(const std::string& setting) {
    return "\"" + setting.substr(setting.find("schema=") + 7) + "\"";
}

std::string HoldCommits(ServerClient& client, const std::string& quotedSchema, const std::string& table,
                        const std::string& event, int key) {
    // A deferred constraint trigger runs at the commit; its shared lock waits while the client holds the key.
    const std::string function = quotedSchema + ".held()";
    std::string error = client.Run("CREATE FUNCTION " + function +
                                   " RETURNS trigger LANGUAGE plpgsql AS $$BEGIN PERFORM "
                                   "pg_advisory_xact_lock_shared(" +
                                   std::to_string(key) + "); RETURN NULL; END$$");
    if (!error.empty()) return error;
    return client.Run("CREATE CONSTRAINT TRIGGER held AFTER " + event + " ON " + quotedSchema + ".\"" + table +
                      "\" DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION " + function);
}

}  // namespace testsupport
