#include "platform/win/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/win/FileMode.h"

namespace win {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
    throw EFileError(what + " " + path + ": " + std::strerror(error));
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced (some file systems) is not an error.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The rename needs rights on the folder only: a file the user protected against writing would be
// replaced without a word. Refused as a write into it would be.
void CheckWritable(const std::string& path, bool existed) {
    if (existed && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) Fail("Cannot write", path, errno);
}

// Gives the written temporary file (open as `fd`, closed here) the permission bits of the file it replaces
// or those of a new file, flushes it and renames it over `path`; removes it on failure.
void Commit(int fd, const std::string& temp, const std::string& path, bool existed, const struct stat& st, int error) {
    if (!error && existed && ::fchmod(fd, st.st_mode & 07777) != 0) error = errno;
    if (!error && !existed) {
        if (::fchmod(fd, NewFileMode()) != 0) error = errno;
    }
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(temp.c_str());
        Fail("Cannot write", path, error);
    }
    SyncFolder(FolderOf(path));
}

}  // namespace

void WriteFileAtomic(const std::string& path, std::string_view contents) {
    struct stat st;
    const bool existed = ::stat(path.c_str(), &st) == 0;
    CheckWritable(path, existed);
    // A unique name in the same folder, so that the rename stays on one file system.
    std::string temp = path + ".tmp.XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) Fail("Cannot create a temporary file for", path, errno);
    Commit(fd, temp, path, existed, st, WriteAll(fd, contents) ? 0 : errno);
}

void ReplaceFileWith(const std::string& temp, const std::string& path) {
    struct stat st;
    const bool existed = ::stat(path.c_str(), &st) == 0;
    try {
        CheckWritable(path, existed);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        Fail("Cannot write", path, error);
    }
    Commit(fd, temp, path, existed, st, 0);
}

std::optional<std::string> ReadFileContents(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        Fail("Cannot read", path, errno);
    }
    std::string contents;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            Fail("Cannot read", path, error);
        }
        if (n == 0) break;
        contents.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return contents;
}

FileLock::FileLock(const std::string& path) {
    const std::string lockPath = path + ".lock";
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) Fail("Cannot open the lock file", lockPath, errno);
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        ::close(fd_);
        Fail("Cannot lock", lockPath, error);
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the flock
}

bool UpdateFileLocked(const std::string& path,
                      const std::function<std::optional<std::string>(const std::optional<std::string>&)>& change) {
    FileLock lock(path);
    const std::optional<std::string> current = ReadFileContents(path);
    const std::optional<std::string> next = change(current);
    if (!next) return false;
    WriteFileAtomic(path, *next);
    return true;
}

}  // namespace win
