/*
 * Owns every open file in a map keyed by a handle drawn from a counter, and writes that handle
 * behind a four-byte tag into the caller's position block. Load gives 0 when the tag is absent,
 * and 0 is never drawn because the counter starts at 1.
 */
#include "platform/btrieve/Registry.h"

#include <cstring>

namespace btrieve {
namespace {
constexpr uint8_t kTag[4] = {'H', 'R', 'P', 'B'};
}

// Never destroyed: open files may still be released while the process exits, in any order.
Registry& Registry::Instance() {
    // Allocated once and never deleted, so no exit-time destructor runs.
    static Registry* instance = new Registry();
    return *instance;
}

uint32_t Registry::Add(std::unique_ptr<OpenFile> file) {
    const uint32_t handle = nextHandle_++;
    files_[handle] = std::move(file);
    return handle;
}

OpenFile* Registry::Find(uint32_t handle) const {
    auto it = files_.find(handle);
    return it == files_.end() ? nullptr : it->second.get();
}

// Ownership passes to the caller, whose pointer's end runs OpenFile's destructor.
std::unique_ptr<OpenFile> Registry::Remove(uint32_t handle) {
    auto it = files_.find(handle);
    if (it == files_.end()) return nullptr;
    std::unique_ptr<OpenFile> file = std::move(it->second);
    files_.erase(it);
    return file;
}

std::vector<uint32_t> Registry::HandlesOf(const ClientId& client) const {
    std::vector<uint32_t> handles;
    for (const auto& [handle, file] : files_)
        if (file->client == client) handles.push_back(handle);
    return handles;
}

namespace PositionBlock {

void Store(void* block, uint32_t handle) {
    auto* p = static_cast<uint8_t*>(block);
    std::memcpy(p, kTag, 4);
    // The handle is copied in the machine's byte order; Load reads it back the same way.
    std::memcpy(p + 4, &handle, 4);
}

uint32_t Load(const void* block) {
    if (!block) return 0;
    const auto* p = static_cast<const uint8_t*>(block);
    if (std::memcmp(p, kTag, 4) != 0) return 0;
    uint32_t handle;
    std::memcpy(&handle, p + 4, 4);
    return handle;
}

void Clear(void* block) {
    if (block) std::memset(block, 0, 8);
}

}  // namespace PositionBlock
}  // namespace btrieve
