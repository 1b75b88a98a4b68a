// A lock that lives exactly as long as its holder, for a flag the suite keeps in a table and pairs with a
// lock that dies with its holder (the accrual manager's writer flag). The lock follows the back-end of the
// data folder it is named in:
// - a folder of files: an exclusive record lock on the lock file at `path` (win::RecordLock), which the
//   kernel frees when the holder dies;
// - a folder on a database server: a session advisory lock named after the folder's schema and the lock
//   file's name, on a connection of the lock's own, which the server frees when the holder's process dies or
//   its connection drops, on whatever workstation it ran. No lock file is made.
#pragma once

#include <memory>
#include <string>

namespace win {
class RecordLock;
}

namespace btrieve {

class ServerConnection;

// The class of the advisory locks that stand for holder locks (pg_advisory_lock(class, hashtext(name))).
inline constexpr int kHolderLockClass = 0x4857;  // "HW"

class HolderLock {
public:
    enum class Result { Taken, Busy, Failed };
    // Takes the lock named by `path` (Windows or Linux form) without waiting for a live holder. Taken: the
    // lock is returned; Busy: a live holder has it; Failed: it cannot be taken (no lock file can be made, or
    // the server cannot be reached; *error holds errno for a file).
    static std::unique_ptr<HolderLock> TryTake(const std::string& path, Result& result, int* error = nullptr);
    ~HolderLock();
    HolderLock(const HolderLock&) = delete;
    HolderLock& operator=(const HolderLock&) = delete;

private:
    HolderLock() = default;
    std::unique_ptr<win::RecordLock> file_;
    std::unique_ptr<ServerConnection> server_;
};

}  // namespace btrieve
