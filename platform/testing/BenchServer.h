// What the benchmarks that need a database server share: the service they use (HORALIS_BENCH_SERVICE, by
// default "horalis_test", the tests' private server), a connection to it, and dropping the schema a run
// worked in.
#pragma once

#include <libpq-fe.h>

#include <cstdlib>
#include <string>

namespace testsupport {

inline std::string BenchService() {
    const char* named = std::getenv("HORALIS_BENCH_SERVICE");
    return named && *named ? named : "horalis_test";
}

// A connection to `service`; the caller checks its status and finishes it.
inline PGconn* ConnectBenchService(const std::string& service) {
    const char* keywords[] = {"service", nullptr};
    const char* values[] = {service.c_str(), nullptr};
    return PQconnectdbParams(keywords, values, 0);
}

inline void DropBenchSchema(const std::string& service, const std::string& schema) {
    PGconn* c = ConnectBenchService(service);
    if (PQstatus(c) == CONNECTION_OK)
        PQclear(
            PQexec(c, ("SET client_min_messages = warning; DROP SCHEMA IF EXISTS \"" + schema + "\" CASCADE").c_str()));
    PQfinish(c);
}

}  // namespace testsupport
