/*
 * Names the per-terminal kept files and lists those whose terminal is gone. KeptFileName builds
 * the name keyed by SEQ_ID and takes over a number-keyed file with a durable rename.
 * KeptFilesWithoutTerminal reads the name of each regular file in the current folder into a
 * TKeptFileOwner and collects those the caller's predicate rejects.
 */
#include "poller/punch/KeptFiles.h"

#include <algorithm>
#include <filesystem>

#include "poller/punch/FileHelpers.h"

namespace poller {
namespace {

constexpr const char* kFamilies[] = {kKronosKeptFamily, kCmiKeptFamily};

// Digits only, and a value an int32_t holds.
bool ReadNumber(const std::string& text, int32_t& value) {
    // Nine digits at most keep the value below 1000000000, which an int32_t holds, so stol cannot
    // overflow.
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return false;
    value = static_cast<int32_t>(std::stol(text));
    return true;
}

// The owner a file name states; false for every other name (the marker, the punch files, a scratch file).
bool ParseKeptName(const std::string& name, TKeptFileOwner& owner) {
    for (const std::string family : kFamilies) {
        const std::string prefix = "vmpoll." + family;
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        // For "vmpoll.kronos12_34", rest is "12_34", the separator is "_" at 2, so locId is 12,
        // terminal 34 and byNumber false; "12_34.new" fails because "34.new" is not all digits.
        const size_t separator = rest.find_first_of("_-");
        if (separator == std::string::npos) continue;
        owner.fileName = name;
        owner.byNumber = rest[separator] == '-';
        if (ReadNumber(rest.substr(0, separator), owner.locId) &&
            ReadNumber(rest.substr(separator + 1), owner.terminal))
            return true;
    }
    return false;
}

}  // namespace

std::string KeptFileName(const std::string& family, int32_t locId, int32_t seqId, const std::string& termNoText) {
    const std::string prefix = "vmpoll." + family + std::to_string(locId);
    const std::string name = prefix + "_" + std::to_string(seqId);
    const std::string older = prefix + "-" + termNoText;
    std::error_code error;
    // With an error code, exists answers false on failure, so a name that cannot be checked is
    // treated as missing and no exception comes from exists.
    if (!std::filesystem::exists(name, error) && std::filesystem::exists(older, error)) RenameDurably(older, name);
    return name;
}

std::vector<std::string> KeptFilesWithoutTerminal(const std::function<bool(const TKeptFileOwner&)>& exists) {
    std::vector<std::string> orphans;
    std::error_code error;
    // A folder that cannot be read leaves the loop without entries and the answer empty.
    for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
        TKeptFileOwner owner;
        if (entry.is_regular_file(error) && ParseKeptName(entry.path().filename().string(), owner) && !exists(owner))
            orphans.push_back(owner.fileName);
    }
    // Sorted, so the answer's order does not depend on the order of directory entries.
    std::sort(orphans.begin(), orphans.end());
    return orphans;
}

}  // namespace poller
