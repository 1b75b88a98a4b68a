// A lock that lives exactly as long as its holder, for a flag the suite keeps in a table and pairs with a
// lock that dies with its holder (the accrual manager's writer flag). The lock follows the back-end of the
// data folder it is named in:
// - a folder of files: an exclusive record lock on the lock file at `path` (win::RecordLock), which the
//   kernel frees when the holder dies;
// - a folder on a database server: a session advisory lock named after the folder's schema and the lock
//   file's name, on a connection of the lock's own, which the server frees when the holder's process dies or
//   its connection drops, on whatever workstation it ran. No lock file is made. A connection can drop while
//   the holder lives on (a server restart, a network fault, an idle cut): the holder asks Held before it
//   writes what the lock guards, which takes the lock again on a new connection when it is still free. While
//   the server cannot be reached Held answers false (the holder writes nothing then) and asks again at the
//   next call; so it does while the holder's own old session, given up or cut on this side, still holds the
//   lock on the server (it is ended, and the lock taken over once the server has ended it); only when another
//   process took the lock meanwhile is it lost for good (Lost).
#pragma once

#include <memory>
#include <string>

namespace btrieve {

class HolderLock {
public:
    enum class Result { Taken, Busy, Failed };
    // Takes the lock named by `path` (Windows or Linux form) without waiting for a live holder, as the
    // folder's storage keeps it (Storage::TakeHolderLock). Taken: the lock is returned; Busy: a live holder
    // has it; Failed: it cannot be taken (no lock file can be made, or the server cannot be reached; *error
    // holds errno for a file).
    static std::unique_ptr<HolderLock> TryTake(const std::string& path, Result& result, int* error = nullptr);
    virtual ~HolderLock() = default;
    // Whether this holder has the lock now. A file's lock lasts as long as the holder; a server's is asked
    // for (one round trip). False while the server cannot be reached, and for good once the lock was lost;
    // LastErrorText says which.
    virtual bool Held() = 0;
    // Another process took the lock while this holder's connection was gone: Held answers false for good.
    virtual bool Lost() const { return false; }
    HolderLock(const HolderLock&) = delete;
    HolderLock& operator=(const HolderLock&) = delete;

protected:
    HolderLock() = default;
};

}  // namespace btrieve
