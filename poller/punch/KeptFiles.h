// The files a driver keeps per terminal beside the punch files (what a clock's report or a CMI terminal's last
// message stored, and the access rows still owed): their names, and those whose terminal is gone.
//
// A kept file is named after the terminal's SEQ_ID and its location's LOC_ID, which neither a renumbering of
// the terminal nor a renaming of the location changes: "vmpoll.<family><LOC_ID>_<SEQ_ID>". Pollers before
// that keyed them by the terminal's number ("vmpoll.<family><LOC_ID>-<number>"); such a file is taken over at
// the terminal's next poll.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace poller {

inline constexpr const char* kKronosKeptFamily = "kronos";
inline constexpr const char* kCmiKeptFamily = "cmi";

// The kept file of the terminal (SEQ_ID seqId, number as text termNoText, at location locId). A file of the
// terminal under the older keying (by its current number) is renamed to it first when the file of that name
// does not exist yet; raises out of RenameDurably.
std::string KeptFileName(const std::string& family, int32_t locId, int32_t seqId, const std::string& termNoText);

// Who a kept file of the current folder belongs to: its location and terminal (SEQ_ID, or under the older
// keying the terminal's number).
struct TKeptFileOwner {
    std::string fileName;
    int32_t locId = 0;
    int32_t terminal = 0;
    bool byNumber = false;
};

// The kept files of the current folder whose terminal the predicate does not find, by name.
std::vector<std::string> KeptFilesWithoutTerminal(const std::function<bool(const TKeptFileOwner&)>& exists);

}  // namespace poller
