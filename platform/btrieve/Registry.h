// The process's open files, by handle, with the client that owns each.
//
// The caller's position block holds a tag and the handle (see PositionBlock below); a handle is never
// reused, so a stale or foreign block answers "not open". Stop and reset close the files of one client
// only.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/btrieve/OpenFile.h"

namespace btrieve {

class Registry {
public:
    static Registry& Instance();

    uint32_t Add(std::unique_ptr<OpenFile> file);
    OpenFile* Find(uint32_t handle) const;
    std::unique_ptr<OpenFile> Remove(uint32_t handle);
    std::vector<uint32_t> HandlesOf(const ClientId& client) const;
    const std::unordered_map<uint32_t, std::unique_ptr<OpenFile>>& All() const { return files_; }

private:
    std::unordered_map<uint32_t, std::unique_ptr<OpenFile>> files_;
    uint32_t nextHandle_ = 1;
};

// The position block's layout: bytes 0..3 a tag, 4..7 the handle; the rest is unused.
namespace PositionBlock {
void Store(void* block, uint32_t handle);
// The handle in the block, 0 when the block holds none.
uint32_t Load(const void* block);
void Clear(void* block);
}  // namespace PositionBlock

}  // namespace btrieve
