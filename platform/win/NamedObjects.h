// Named mutexes and semaphores across the processes of one installation.
//
// A named object exists while some handle created for it is open: the handle holds an exclusive flock on a
// file named after the object in RuntimeDirectory()/locks. The kernel frees the lock when the handle closes
// or its process dies, so a crashed instance never blocks the next one. Mutexes and semaphores share one
// name space, as they do on Windows. The suite only creates and tests these objects (single-instance
// checks); nobody waits on them, so there is no wait operation.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace win {

class NamedObject {
public:
    // Creates or opens the object `name`; nullptr when no handle could be made (then *error holds errno).
    // An empty name makes an unnamed object, which never already exists.
    static std::unique_ptr<NamedObject> Create(std::string_view name, int* error = nullptr);
    ~NamedObject();
    NamedObject(const NamedObject&) = delete;
    NamedObject& operator=(const NamedObject&) = delete;

    const std::string& Name() const { return name_; }
    // True when another open handle already held the object (ERROR_ALREADY_EXISTS); this handle then holds
    // nothing and closing it leaves the other holder's object alone.
    bool AlreadyExists() const { return alreadyExists_; }
    // kErrorAlreadyExists or 0, as GetLastError answered right after the creation.
    int LastError() const;

private:
    NamedObject(std::string name, int fd, bool alreadyExists);

    std::string name_;
    int fd_;
    bool alreadyExists_;
};

// CreateMutex: the handle, or nullptr when no handle could be made (then *error, if given, holds errno).
// The initial owner flag of Windows makes no difference here: the first handle is the owner.
std::unique_ptr<NamedObject> CreateMutex(std::string_view name, bool initialOwner = true, int* error = nullptr);

// CreateSemaphore: as CreateMutex; the counts are accepted for the callers' sake and not kept.
std::unique_ptr<NamedObject> CreateSemaphore(std::string_view name, int initialCount, int maximumCount,
                                             int* error = nullptr);

// The file name that stands for an object name: letters, digits, '-' and '_' as they are, every other byte
// as "%XX", so that distinct names never share a file and no name can leave the folder.
std::string ObjectFileName(std::string_view name);

}  // namespace win
