/*
 * Maps the lock path, finds the storage of its folder under the engine mutex, and has that storage
 * take the holder lock.
 */
#include "platform/btrieve/HolderLock.h"

#include <mutex>

#include "platform/btrieve/Engine.h"
#include "platform/btrieve/Status.h"
#include "platform/btrieve/Storage.h"
#include "platform/win/Paths.h"

namespace btrieve {

std::unique_ptr<HolderLock> HolderLock::TryTake(const std::string& path, Result& result, int* error) {
    const std::string mapped = win::MapPath(path);
    StorageLocation location;
    std::shared_ptr<const Storage> storage;
    {
        std::lock_guard<std::mutex> lock(EngineMutex());
        if (StorageOf(mapped, location, storage) != kStatusSuccess) {
            result = Result::Failed;
            return nullptr;
        }
    }
    // The shared_ptr keeps the storage alive after the mutex is released.
    return storage->TakeHolderLock(mapped, result, error);
}

}  // namespace btrieve
