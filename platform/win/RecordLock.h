// A lock that lives exactly as long as its holder: an exclusive POSIX record lock (open file description
// lock) over a lock file, taken without waiting. The kernel frees it when the holder releases it, closes
// the file or dies, however it dies, and it works between processes of one machine and between machines
// that share the folder over a network file system, as the engine's own locks on the data files do. Two
// holders in one process conflict as two processes do. The lock file stays in place; it holds no data.
#pragma once

#include <memory>
#include <string>

namespace win {

class RecordLock {
public:
    enum class Result { Taken, Busy, Failed };
    // Takes the lock on the file at `path` (Windows or Linux form; created empty when missing). Taken: the
    // lock is returned; Busy: a live holder has it; Failed: the file cannot be opened or locked (*error
    // holds errno).
    static std::unique_ptr<RecordLock> TryTake(const std::string& path, Result& result, int* error = nullptr);
    ~RecordLock();
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

    const std::string& Path() const { return path_; }  // the Linux path

private:
    RecordLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_;
    std::string path_;
};

}  // namespace win
