// A PostgreSQL server of a test's own, for the server settings that a test cannot change on the shared test
// server without changing them for every other test (a synchronous standby, say): a new cluster in a
// temporary folder, reached only through its socket, whose superuser is the suite's role "horalis" (trust on
// the socket). Its service file names it as service "horalis_test", so that the engine and ServerClient
// reach it once PGSERVICEFILE names that file. The cluster is stopped and removed with the object.
// Under root the server runs as the unprivileged `postgres` account, as scripts/test-server does.
#pragma once

#include <string>

namespace testsupport {

class PrivateServer {
public:
    // `settings`: server options, each "-c name=value", for its whole life.
    explicit PrivateServer(const std::string& settings);
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    bool Ready() const { return ready_; }
    // Stops the server at once (its connections drop) and starts it again: settings made with ALTER SYSTEM
    // hold from its first moment. False when it does not run again.
    bool Restart();
    const std::string& ServiceFile() const { return serviceFile_; }

private:
    // Runs a command of the server's programs (as its account under root); true when it ends with 0.
    bool Command(const std::string& line) const;

    std::string folder_, serviceFile_, bin_;
    bool ready_ = false;
};

}  // namespace testsupport
