// A connection of a test's own to the private test server (service "horalis_test" of the service file that
// PGSERVICEFILE names when it is made: made before a ServerProxy, it goes straight to the server and stays
// when the proxy takes the server away), and statements on it: another client than the programs and the engine.
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct pg_conn;

namespace testsupport {

struct ServerClient {
    ServerClient();
    ~ServerClient();
    ServerClient(const ServerClient&) = delete;
    ServerClient& operator=(const ServerClient&) = delete;
    // The first value of the first row ("" when there is none, the error message after "ERROR: " when the
    // statement fails).
    std::string Run(const std::string& sql, const std::vector<std::string>& params = {});
    // Waits (at most `limit`) until `condition`, a query answering true or false, answers true.
    bool WaitUntil(const std::string& condition, const std::vector<std::string>& params = {},
                   std::chrono::milliseconds limit = std::chrono::seconds(10));
    pg_conn* conn = nullptr;
};

// The quoted schema that an installation's [Database Servers] setting (fixture::TestServerSetting) names.
std::string SchemaOfSetting(const std::string& setting);

// Makes every commit that wrote rows of `table` (a table of `quotedSchema`, by `event`: "INSERT", "DELETE",
// "INSERT OR UPDATE") wait at its end, on the server, while `client` holds the advisory lock `key`
// (`SELECT pg_advisory_lock(key)`): a commit whose answer does not come in time while the server is well.
// Answers "" or the error.
std::string HoldCommits(ServerClient& client, const std::string& quotedSchema, const std::string& table,
                        const std::string& event, int key);

}  // namespace testsupport
