/*
 * Picks the storage object for a folder's setting and gives every storage a default page check
 * that runs on a temporary copy. StorageOf first locates a path's folder setting and then asks
 * StorageFor for its storage; every files-backed folder shares one FilesStorage.
 */
#include "platform/btrieve/Storage.h"

#include <unistd.h>

#include <filesystem>

#include "platform/btrieve/FilesStorage.h"
#include "platform/btrieve/ServerStorage.h"
#include "platform/btrieve/Status.h"

namespace btrieve {

// The copy goes in the system temporary folder, named with this process id and the file's own
// name, so two processes checking files of the same name use different copies.
int16_t Storage::CheckPages(const std::string& path) const {
    const std::string copy =
        (std::filesystem::temp_directory_path() /
         ("horalis-check-" + std::to_string(::getpid()) + "-" + std::filesystem::path(path).filename().string()))
            .string();
    // The copy is checked only when it was written; otherwise the copy's status is returned. The
    // copy is unlinked on both outcomes.
    int16_t status = CopyOutForCheck(path, copy);
    if (status == kStatusSuccess) status = FilesStorage().CheckPages(copy);
    ::unlink(copy.c_str());
    return status;
}

std::shared_ptr<const Storage> StorageFor(const StorageLocation& location) {
    // One FilesStorage for the whole process, made on the first call. Each Server location instead
    // gets a new ServerStorage bound to that location.
    static const auto files = std::make_shared<const FilesStorage>();
    switch (location.backend) {
        case Backend::Server:
            return std::make_shared<const ServerStorage>(location);
        case Backend::Files:
            break;
    }
    return files;
}

int16_t StorageOf(const std::string& path, StorageLocation& location, std::shared_ptr<const Storage>& out) {
    const int16_t status = LocateStorage(path, location);
    // On failure `out` keeps whatever it held before.
    if (status == 0) out = StorageFor(location);
    return status;
}

}  // namespace btrieve
