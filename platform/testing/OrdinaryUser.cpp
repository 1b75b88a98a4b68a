/*
 * Lends the process nobody's rights while running as root, by changing only its effective ids, and
 * gives files and folders to the user that tests run as.
 */
#include "platform/testing/OrdinaryUser.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testsupport {
namespace {

const passwd& Nobody() {
    // The lookup runs once. When it finds nothing, every call throws.
    static const passwd* entry = ::getpwnam("nobody");
    if (!entry) throw std::runtime_error("no user nobody on this machine");
    return *entry;
}

bool RunningAsRoot() { return ::getuid() == 0; }

}  // namespace

uid_t OrdinaryUser::Uid() { return RunningAsRoot() ? Nobody().pw_uid : ::getuid(); }
gid_t OrdinaryUser::Gid() { return RunningAsRoot() ? Nobody().pw_gid : ::getgid(); }

OrdinaryUser::OrdinaryUser() {
    // Switches only when both the real and the effective user are root. Otherwise the object does
    // nothing, and neither does its destructor.
    if (!RunningAsRoot() || ::geteuid() != 0) return;
    // The supplementary groups are saved so the destructor can restore them.
    const int count = ::getgroups(0, nullptr);
    groups_.resize(count > 0 ? count : 0);
    if (count > 0) ::getgroups(count, groups_.data());
    // Groups and the group id are dropped while still root, because once the effective user is
    // nobody the process may no longer change them.
    if (::setgroups(0, nullptr) != 0 || ::setegid(Gid()) != 0 || ::seteuid(Uid()) != 0)
        throw std::runtime_error("cannot take the rights of user nobody");
    switched_ = true;
}

OrdinaryUser::~OrdinaryUser() {
    if (!switched_) return;
    // The saved user id stays root's, so the rights come back.
    if (::seteuid(0) != 0 || ::setegid(0) != 0 || ::setgroups(groups_.size(), groups_.data()) != 0) std::abort();
}

void OrdinaryUser::GiveFolder(const std::string& path) {
    std::filesystem::create_directories(path);
    if (::chown(path.c_str(), Uid(), Gid()) != 0 || ::chmod(path.c_str(), 0755) != 0)
        throw std::runtime_error("cannot give " + path + " to the ordinary user");
    // Folders above (a test's temporary root is 0700) must let the user pass.
    for (std::filesystem::path above = std::filesystem::path(path).parent_path();
         !above.empty() && above != above.root_path(); above = above.parent_path()) {
        struct stat info {};
        // Folders that already let others pass, or that cannot be read, are skipped. A folder gets
        // the pass bit only when the effective user owns it, and its other mode bits are kept, so
        // 0700 becomes 0701.
        if (::stat(above.c_str(), &info) != 0 || (info.st_mode & S_IXOTH)) continue;
        if (info.st_uid == ::geteuid()) ::chmod(above.c_str(), (info.st_mode & 07777) | S_IXOTH);
    }
}

void OrdinaryUser::GiveFile(const std::string& path, mode_t mode) {
    if (::chown(path.c_str(), Uid(), Gid()) != 0 || ::chmod(path.c_str(), mode) != 0)
        throw std::runtime_error("cannot give " + path + " to the ordinary user");
}

}  // namespace testsupport
