// A lock file that several processes hold together and that one of them may take alone: a shared flock
// held for the object's life, and a non-blocking try to take it exclusively. Programs use it to learn
// whether they are the last user of files they share with other instances of themselves.
//
// The kernel frees the lock of a process that dies, so a crashed holder never keeps the others from
// taking it. Only processes that go through this class (or flock) honour the lock.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace win {

class SharedLockFile {
public:
    // Opens (creating when missing) the file at a Windows or Linux path and takes the shared lock, waiting
    // while another process holds it exclusively. nullptr when the file cannot be opened or locked.
    static std::unique_ptr<SharedLockFile> Open(std::string_view path);
    ~SharedLockFile();
    SharedLockFile(const SharedLockFile&) = delete;
    SharedLockFile& operator=(const SharedLockFile&) = delete;

    const std::string& Path() const { return path_; }  // the Linux path

    // Turns the shared lock into an exclusive one when no other process holds the file, without waiting.
    // False when another holder remains; the shared lock may then be gone (the kernel drops it before it
    // tries), so a caller that fails goes on as one that no longer holds the file.
    bool TryExclusive();
    bool Exclusive() const { return exclusive_; }

private:
    SharedLockFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}

    std::string path_;
    int fd_;
    bool exclusive_ = false;
};

}  // namespace win
