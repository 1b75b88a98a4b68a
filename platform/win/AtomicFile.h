// Safe file writes shared by every layer: a file is replaced whole (temporary file in the same folder,
// flushed to disk, renamed over the old one), so a reader sees either the old or the new contents and a
// crash never leaves a truncated file. Read-modify-write cycles between processes serialize on an
// exclusive flock of a separate "<file>.lock": a lock on the file itself would be lost at the rename.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rtl/Exception.h"

namespace win {

// A file could not be read or written; the message names the file and the system's reason.
class EFileError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// Replaces `path` with `contents` atomically. The folder must exist. An existing file keeps its
// permission bits; one the user may not write is refused ("Cannot write <path>: Permission denied").
// Throws EFileError; the old file is then untouched and no temporary file remains.
void WriteFileAtomic(const std::string& path, std::string_view contents);

// Puts the finished file `temp`, which lies in the folder of `path`, in place of `path` as WriteFileAtomic
// does (the permission bits of the file it replaces or of a new file, flushed, renamed). Throws
// EFileError; `temp` is removed then and `path` is untouched.
void ReplaceFileWith(const std::string& temp, const std::string& path);

// The whole file, or nullopt when it does not exist. Throws EFileError when it exists but cannot be read.
std::optional<std::string> ReadFileContents(const std::string& path);

// Holds an exclusive flock on "<path>.lock" (created when missing) for its lifetime; blocks until the
// lock is free. The kernel releases the lock if the process dies.
class FileLock {
public:
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

// One locked read-modify-write cycle: under FileLock(path), `change` receives the current contents
// (nullopt when the file does not exist) and returns the new contents, or nullopt to leave the file as
// it is. Returns true when the file was written. Exceptions from `change` propagate, nothing written.
bool UpdateFileLocked(const std::string& path,
                      const std::function<std::optional<std::string>(const std::optional<std::string>&)>& change);

}  // namespace win
