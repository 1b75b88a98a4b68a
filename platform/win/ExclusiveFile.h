// Files opened with a share mode that denies every other open ("Lock.INI", the punch files).
//
// The open takes an exclusive, non-blocking flock on the file itself: a second exclusive open, from this or
// any other process, fails at once with a sharing violation until the first is closed or its process dies.
// Only opens that go through this class honour the lock; plain reads of the file are not stopped.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace win {

enum class ShareOpenMode {
    Read,          // the file must exist
    ReadWrite,     // the file must exist
    OpenOrCreate,  // read and write, created empty when missing
};

struct ShareOpenError {
    int code = 0;   // kErrorFileNotFound, kErrorPathNotFound, kErrorSharingViolation, kErrorAccessDenied, ...
    int error = 0;  // errno behind it (EWOULDBLOCK for a sharing violation)
    std::string text;
};

class ExclusiveFile {
public:
    // Opens the file at a Windows or Linux path (mapped with MapPath); nullptr and *error on failure.
    static std::unique_ptr<ExclusiveFile> Open(std::string_view path, ShareOpenMode mode,
                                               ShareOpenError* error = nullptr);
    ~ExclusiveFile();
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;

    const std::string& Path() const { return path_; }  // the Linux path
    int Descriptor() const { return fd_; }
    // Read and write at the current position; the answer is the byte count, -1 on error (errno set).
    ssize_t Read(void* buffer, size_t size);
    ssize_t Write(const void* buffer, size_t size);
    // Moves to an offset from the start (whence SEEK_SET), the current position or the end; -1 on error.
    off_t Seek(off_t offset, int whence);

private:
    ExclusiveFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}

    std::string path_;
    int fd_;
};

}  // namespace win
