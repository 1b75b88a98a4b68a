/*
 * Open maps the path, opens it with flags chosen from the mode, then takes a non-blocking
 * exclusive flock on that descriptor. A failure at either step is turned into a Windows-style
 * code, errno and text in the caller's ShareOpenError. On success the descriptor is wrapped in an
 * ExclusiveFile whose destructor closes it, which releases the lock. Read, Write and Seek act on
 * that descriptor at its current position.
 */
#include "platform/win/ExclusiveFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/win/Paths.h"
#include "platform/win/SystemErrors.h"

namespace win {
namespace {

// Tells apart the two meanings of ENOENT. For "/data/x/punch.dat" with /data/x absent, the answer
// is false, which gives kErrorPathNotFound. A path without a folder part, or directly under "/",
// counts as having its folder.
bool FolderExists(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return true;
    struct stat st;
    return ::stat(path.substr(0, slash).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A null `error` means the caller wants no details. Only the sharing violation gets a fixed text;
// every other case takes the system's message.
void Fail(ShareOpenError* error, int code, int err) {
    if (!error) return;
    error->code = code;
    error->error = err;
    error->text = code == kErrorSharingViolation
                      ? "The process cannot access the file because it is being used by another process."
                      : std::strerror(err);
}

}  // namespace

std::unique_ptr<ExclusiveFile> ExclusiveFile::Open(std::string_view path, ShareOpenMode mode, ShareOpenError* error) {
    // Cleared first, so fields from an earlier call never survive a success or a partial failure.
    if (error) *error = ShareOpenError{};
    const std::string linuxPath = MapPath(path);
    int flags = O_CLOEXEC;  // a started program must not keep the file locked
    switch (mode) {
        case ShareOpenMode::Read:
            flags |= O_RDONLY;
            break;
        case ShareOpenMode::ReadWrite:
            flags |= O_RDWR;
            break;
        case ShareOpenMode::OpenOrCreate:
            flags |= O_RDWR | O_CREAT;
            break;
    }
    // The 0666 mode only matters with O_CREAT, and the umask still applies to it.
    const int fd = ::open(linuxPath.c_str(), flags, 0666);
    if (fd < 0) {
        const int err = errno;
        int code = 0;
        // Any other errno leaves code 0, with errno and its text still reported.
        if (err == ENOENT)
            code = FolderExists(linuxPath) ? kErrorFileNotFound : kErrorPathNotFound;
        else if (err == ENOTDIR)
            code = kErrorPathNotFound;
        else if (err == EACCES || err == EPERM || err == EISDIR)
            code = kErrorAccessDenied;
        Fail(error, code, err);
        return nullptr;
    }
    int rc;
    // LOCK_NB makes a held lock fail at once instead of waiting. An interrupted call is retried.
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        ::close(fd);
        // Only EWOULDBLOCK means another holder; other flock failures give code 0.
        Fail(error, err == EWOULDBLOCK ? kErrorSharingViolation : 0, err);
        return nullptr;
    }
    return std::unique_ptr<ExclusiveFile>(new ExclusiveFile(linuxPath, fd));
}

ExclusiveFile::~ExclusiveFile() { ::close(fd_); }

// A single read, retried only when interrupted: it may return fewer than `size` bytes, and 0 at
// the end of the file.
ssize_t ExclusiveFile::Read(void* buffer, size_t size) {
    ssize_t n;
    do n = ::read(fd_, buffer, size);
    while (n < 0 && errno == EINTR);
    return n;
}

// Loops over partial writes until every byte is out. On an error it returns -1 even if part of the
// buffer was already written.
ssize_t ExclusiveFile::Write(const void* buffer, size_t size) {
    const char* p = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

off_t ExclusiveFile::Seek(off_t offset, int whence) { return ::lseek(fd_, offset, whence); }

}  // namespace win
