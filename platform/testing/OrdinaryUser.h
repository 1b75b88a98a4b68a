// Parts of a test run with an ordinary user's rights, where permissions are what the test is about: root
// may write any file, so a refusal would never show. Running as root, the process's effective user and group
// become those of "nobody" (and its supplementary groups are dropped) while an OrdinaryUser lives; running as
// an ordinary user already, nothing changes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

class OrdinaryUser {
public:
    OrdinaryUser();
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    // The ordinary user's ids: nobody's when running as root, else the process's own.
    static uid_t Uid();
    static gid_t Gid();
    // Creates the folder (and its parents) and gives it to the ordinary user, making the folders above it
    // passable, so that files can be made there while an OrdinaryUser lives.
    static void GiveFolder(const std::string& path);
    // Gives an existing file to the ordinary user with the mode.
    static void GiveFile(const std::string& path, mode_t mode);

private:
    bool switched_ = false;
    std::vector<gid_t> groups_;
};

}  // namespace testsupport
