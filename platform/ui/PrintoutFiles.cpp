/*
 * Works on the printout folder and its part files with POSIX calls (lstat, mkdir, open with
 * O_EXCL), which report the ownership, mode and links of the path itself. PreparePrintoutFolder
 * readies a folder, such as the one DefaultPrintoutFolder names, before CreatePartFile makes files
 * in it.
 */
#include "platform/ui/PrintoutFiles.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <random>

#include "platform/rtl/Exception.h"

namespace ui {
namespace {

// Falls back to the numeric effective user id when the account has no entry or an empty name, so
// the folder name never ends in an empty user part.
std::string UserName() {
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name && *entry->pw_name)
        return entry->pw_name;
    return std::to_string(::geteuid());
}

}  // namespace

std::string DefaultPrintoutFolder() {
    return (QDir::tempPath() + QStringLiteral("/horalis-printouts-") + QString::fromStdString(UserName()))
        .toStdString();
}

void PreparePrintoutFolder(const std::string& folder, bool isDefault) {
    const QString parent = QFileInfo(QString::fromStdString(folder)).absolutePath();
    // A folder that already exists (EEXIST) is accepted here; only the default folder is checked
    // further below.
    if (!QDir().mkpath(parent) || (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST))
        throw rtl::Exception("Cannot create the folder " + folder);
    if (!isDefault) return;
    struct stat info {};
    // lstat does not follow a link, so a link planted under the folder's name fails the S_ISDIR
    // test instead of being judged by its target.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        throw rtl::Exception("The folder " + folder + " is not the user's own");
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        throw rtl::Exception("Cannot make the folder " + folder + " private");
}

int CreatePartFile(const std::string& folder, const std::string& name, std::string& path) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 random{std::random_device{}()};
    // sizeof counts the terminating NUL, so 63 - 2 = 61 is the last index of the 62 characters.
    std::uniform_int_distribution<size_t> letter(0, sizeof kLetters - 2);
    for (int tries = 0; tries < 100; ++tries) {
        std::string suffix(6, ' ');
        for (char& c : suffix) c = kLetters[letter(random)];
        path = folder + "/" + name + "." + suffix + ".part";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) return fd;
        // Only a name clash is retried; any other error ends the loop, and the throw reports the
        // errno of the failed open (EEXIST after 100 clashes).
        if (errno != EEXIST) break;
    }
    throw rtl::Exception("Cannot create " + path + ": " + std::strerror(errno));
}

}  // namespace ui
