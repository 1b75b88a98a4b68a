/*
 * Opens the mapped file and takes a shared flock, which the descriptor keeps until the destructor
 * closes it; TryExclusive then tries a non-blocking upgrade. Each flock call is retried while a
 * signal interrupts it.
 */
#include "platform/win/SharedLockFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win/Paths.h"

namespace win {
namespace {

int Flock(int fd, int operation) {
    int rc;
    do rc = ::flock(fd, operation);
    while (rc != 0 && errno == EINTR);
    return rc;
}

}  // namespace

std::unique_ptr<SharedLockFile> SharedLockFile::Open(std::string_view path) {
    std::string linuxPath = MapPath(path);
    const int fd = ::open(linuxPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    if (Flock(fd, LOCK_SH) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<SharedLockFile>(new SharedLockFile(std::move(linuxPath), fd));
}

SharedLockFile::~SharedLockFile() { ::close(fd_); }

bool SharedLockFile::TryExclusive() {
    // Once the lock is exclusive, later calls return true without calling flock again.
    if (!exclusive_) exclusive_ = Flock(fd_, LOCK_EX | LOCK_NB) == 0;
    return exclusive_;
}

}  // namespace win
