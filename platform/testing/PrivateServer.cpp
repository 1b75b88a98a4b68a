/*
 * Starts a private PostgreSQL cluster in a temporary folder by running initdb and pg_ctl through
 * the shell. It writes a service file that points at the cluster's socket, and it stops and
 * deletes the cluster on destruction. Any failed step leaves Ready() false.
 */
#include "platform/testing/PrivateServer.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace testsupport {
namespace {

// The folder of the server's programs, as pg_config names it.
std::string ServerPrograms() {
    // `pclose` is the deleter, so the pipe is closed on every return. Only the first output line
    // is read.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen("pg_config --bindir", "r"), ::pclose);
    char line[512] = {};
    if (!pipe || !std::fgets(line, sizeof line, pipe.get())) return "";
    std::string folder(line);
    while (!folder.empty() && (folder.back() == '\n' || folder.back() == '\r')) folder.pop_back();
    return folder;
}

}  // namespace

bool PrivateServer::Command(const std::string& line) const {
    const std::string as = ::getuid() == 0 ? "runuser -u postgres -- " : "";
    // Each command's output overwrites command.log, so it holds only the most recent command's
    // output.
    return std::system((as + line + " >'" + folder_ + "/command.log' 2>&1").c_str()) == 0;
}

PrivateServer::PrivateServer(const std::string& settings) {
    // A short path: the socket's path is limited to about 100 characters.
    char folder[] = "/tmp/horalis-private-XXXXXX";
    // When mkdtemp fails, `folder_` stays empty, so the destructor does nothing.
    if (!::mkdtemp(folder)) return;
    folder_ = folder;
    if (::getuid() == 0) {
        const passwd* account = ::getpwnam("postgres");
        // The server's account must own the folder so initdb, run as that account, can create the
        // data folder inside it.
        if (!account || ::chown(folder, account->pw_uid, account->pw_gid) != 0) return;
    }
    bin_ = ServerPrograms();
    const std::string& bin = bin_;
    if (bin.empty()) return;
    if (!Command("'" + bin + "/initdb' --no-sync --auth=trust --username=horalis --encoding=UTF8 -D '" + folder_ +
                 "/data'"))
        return;
    // `-k` puts the socket in the folder and an empty listen_addresses opens no TCP port. `-w -t
    // 60` waits up to 60 s for the server to accept connections.
    if (!Command("'" + bin + "/pg_ctl' -D '" + folder_ + "/data' -l '" + folder_ + "/server.log' -w -t 60 -o \"-k " +
                 folder_ + " -c listen_addresses='' -c fsync=off " + settings + "\" start"))
        return;
    serviceFile_ = folder_ + "/pg_service.conf";
    // A host that starts with "/" names the folder of the socket in libpq, so clients reach the
    // server only through that folder.
    std::ofstream(serviceFile_) << "[horalis_test]\nhost=" << folder_ << "\ndbname=postgres\nuser=horalis\n";
    ready_ = true;
}

bool PrivateServer::Restart() {
    return ready_ && Command("'" + bin_ + "/pg_ctl' -D '" + folder_ + "/data' -l '" + folder_ +
                             "/server.log' -m immediate -w -t 60 restart");
}

PrivateServer::~PrivateServer() {
    if (folder_.empty()) return;
    // Stops the server only when a postmaster.pid shows it may still be running. The error_code
    // keeps `remove_all` from throwing in the destructor.
    if (!bin_.empty() && std::filesystem::exists(folder_ + "/data/postmaster.pid"))
        Command("'" + bin_ + "/pg_ctl' -D '" + folder_ + "/data' -m immediate -w stop");
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

}  // namespace testsupport
