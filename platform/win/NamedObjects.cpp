/*
 * Provides named mutexes and semaphores as one lock file per name under RuntimeDirectory()/locks,
 * held with an exclusive non-blocking flock. The first process to lock a name holds it until its
 * NamedObject is destroyed. A later Create for the same name gets an object without a descriptor
 * whose LastError is kErrorAlreadyExists. CreateMutex and CreateSemaphore ignore ownership and
 * counts and both call Create, so a mutex and a semaphore of one name share one lock.
 */
#include "platform/win/NamedObjects.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/win/Paths.h"
#include "platform/win/SystemErrors.h"

namespace win {

std::string ObjectFileName(std::string_view name) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Every byte other than a letter, digit, '-' or '_' becomes '%' and two upper-case hex digits,
    // so "A/b c" becomes "A%2Fb%20c". '%' is escaped too, so distinct names map to distinct files.
    for (unsigned char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

NamedObject::NamedObject(std::string name, int fd, bool alreadyExists)
    : name_(std::move(name)), fd_(fd), alreadyExists_(alreadyExists) {}

NamedObject::~NamedObject() {
    if (fd_ >= 0) ::close(fd_);  // closing the descriptor drops the flock
}

int NamedObject::LastError() const { return alreadyExists_ ? kErrorAlreadyExists : 0; }

std::unique_ptr<NamedObject> NamedObject::Create(std::string_view name, int* error) {
    if (error) *error = 0;
    // An empty name gives an unnamed object with no file, and it never reports an existing object.
    if (name.empty()) return std::unique_ptr<NamedObject>(new NamedObject(std::string(), -1, false));

    const std::string folder = RuntimeDirectory() + "/locks";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/" + ObjectFileName(name);
    // Close-on-exec: a started program must not keep the object alive after this process ends. The lock
    // files are never removed; removing one could let two holders lock two different files of one name.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (error) *error = errno;
        return nullptr;
    }
    int rc;
    // The lock is retried on EINTR, so a signal does not count as a failed lock.
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) return std::unique_ptr<NamedObject>(new NamedObject(std::string(name), fd, false));
    const int lockError = errno;
    ::close(fd);
    // EWOULDBLOCK means another open descriptor holds the lock, so the name already exists. That
    // is returned as an object with LastError set, not as an error.
    if (lockError == EWOULDBLOCK) return std::unique_ptr<NamedObject>(new NamedObject(std::string(name), -1, true));
    if (error) *error = lockError;
    return nullptr;
}

std::unique_ptr<NamedObject> CreateMutex(std::string_view name, bool /*initialOwner*/, int* error) {
    return NamedObject::Create(name, error);
}

std::unique_ptr<NamedObject> CreateSemaphore(std::string_view name, int /*initialCount*/, int /*maximumCount*/,
                                             int* error) {
    return NamedObject::Create(name, error);
}

}  // namespace win
