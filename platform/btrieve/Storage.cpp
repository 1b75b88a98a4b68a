#include "platform/btrieve/Storage.h"

#include "platform/btrieve/FilesStorage.h"
#include "platform/btrieve/ServerStorage.h"

namespace btrieve {

std::shared_ptr<const Storage> StorageFor(const StorageLocation& location) {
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
    if (status == 0) out = StorageFor(location);
    return status;
}

}  // namespace btrieve
