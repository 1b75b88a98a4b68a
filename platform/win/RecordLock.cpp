/*
 * Takes an exclusive whole-file lock of the open file description without waiting, then wraps the
 * descriptor in a RecordLock. Closing that descriptor in the destructor releases the lock.
 */
#include "platform/win/RecordLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win/Paths.h"

namespace win {

std::unique_ptr<RecordLock> RecordLock::TryTake(const std::string& path, Result& result, int* error) {
    const std::string linuxPath = MapPath(path);
    const int fd = ::open(linuxPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (error) *error = errno;
        result = Result::Failed;
        return nullptr;
    }
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // the whole file
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        // errno is saved first because close may overwrite it. EAGAIN or EACCES mean another
        // holder has a conflicting lock, which is reported as Busy rather than Failed.
        const int e = errno;
        ::close(fd);
        if (error) *error = e;
        result = e == EAGAIN || e == EACCES ? Result::Busy : Result::Failed;
        return nullptr;
    }
    result = Result::Taken;
    return std::unique_ptr<RecordLock>(new RecordLock(fd, linuxPath));
}

RecordLock::~RecordLock() { ::close(fd_); }

}  // namespace win
