// What the benchmarks that need a database server share: the service they use (HORALIS_BENCH_SERVICE, by
// default "horalis_test", the tests' private server), a connection to it, and dropping the schema a run
// worked in.
#pragma once

#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/win/PrivateProfile.h"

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

// A root of the run's own under the temporary folder (HORALIS_ROOT), named after `name` and the process, whose
// drive C is a server folder kept in `schema` of `service`. Answers the root.
inline std::string BenchServerRoot(const std::string& name, const std::string& service, const std::string& schema) {
    const std::string root =
        std::filesystem::temp_directory_path().string() + "/horalis-" + name + "-" + std::to_string(::getpid());
    std::filesystem::create_directories(root + "/drive_c");
    ::setenv("HORALIS_ROOT", root.c_str(), 1);
    win::WritePrivateProfileString("Database Servers", (root + "/drive_c").c_str(),
                                   ("service=" + service + " schema=" + schema).c_str(), "HORALIS.INI");
    return root;
}

inline void DropBenchSchema(const std::string& service, const std::string& schema) {
    PGconn* c = ConnectBenchService(service);
    if (PQstatus(c) == CONNECTION_OK)
        PQclear(
            PQexec(c, ("SET client_min_messages = warning; DROP SCHEMA IF EXISTS \"" + schema + "\" CASCADE").c_str()));
    PQfinish(c);
}

}  // namespace testsupport
