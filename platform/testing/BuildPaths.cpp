#include "platform/testing/BuildPaths.h"

#include <filesystem>
#include <mutex>
#include <set>
#include <string>

namespace testsupport {
namespace {

// The answers live as long as the program, so that callers may keep the pointer like a string literal's.
const char* Kept(std::string path) {
    static std::mutex guard;
    static std::set<std::string> kept;
    std::lock_guard lock(guard);
    return kept.insert(std::move(path)).first->c_str();
}

}  // namespace

const char* BuiltPath(const char* relative) {
    static const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    return Kept((folder / relative).lexically_normal().string());
}

const char* SourcePath(const char* relative) {
    // HORALIS_SOURCE_DIR is defined for this file alone: no other object carries the checkout's path.
    return Kept((std::filesystem::path(HORALIS_SOURCE_DIR) / relative).lexically_normal().string());
}

}  // namespace testsupport
