// A stand-in for the test server's socket that a test can take away and give back, or freeze, without
// touching the server that other tests share: a child process that passes every connection through to the
// test server's socket. While it lives, the service "horalis_test" of the service file it writes (and puts
// in PGSERVICEFILE, which programs started afterwards inherit) reaches the server through it.
// - Stop: the child ends, every connection through it drops (the server ends those sessions and frees their
//   locks) and new connections are refused: a server that restarts, as its clients see it.
// - Start again: connections are accepted again: the server is back.
// - Freeze: the child is stopped by a signal, so connections through it get no answer and new ones wait for
//   the server's greeting: a server whose processes stopped answering. Thaw lets it go on.
#pragma once

#include <sys/types.h>

#include <string>

namespace testsupport {

class ServerProxy {
public:
    // `folder`: where the proxy's socket and service file go (a test's root; the socket's path must stay
    // short). PGSERVICEFILE must name the test server's service file; it names the proxy's from here on,
    // and the test server's again when the proxy is destroyed.
    explicit ServerProxy(const std::string& folder);
    ~ServerProxy();
    ServerProxy(const ServerProxy&) = delete;
    ServerProxy& operator=(const ServerProxy&) = delete;

    // Whether the test server's service file could be read and the proxy runs.
    bool Ready() const { return child_ > 0; }
    void Start();
    void Stop();
    void Freeze();
    void Thaw();
    const std::string& ServiceFile() const { return serviceFile_; }

private:
    std::string target_;  // the test server's socket
    std::string socketFolder_, socket_, serviceFile_, previousServiceFile_;
    pid_t child_ = -1;
    bool frozen_ = false;
};

}  // namespace testsupport
