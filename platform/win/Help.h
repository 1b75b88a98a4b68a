// Help requests (WinHelp). Windows help files cannot be shown here, so each request is recorded for the
// caller's tests and for a help viewer to come.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace win {

inline constexpr unsigned HELP_CONTEXT = 0x0001;
inline constexpr unsigned HELP_QUIT = 0x0002;
inline constexpr unsigned HELP_CONTENTS = 0x0003;
inline constexpr unsigned HELP_HELPONHELP = 0x0004;
inline constexpr unsigned HELP_FINDER = 0x000B;
inline constexpr unsigned HELP_PARTIALKEY = 0x0105;

struct HelpRequest {
    std::string file;           // as the caller named it ("VM1000.HLP")
    unsigned command = 0;       // HELP_CONTEXT, HELP_CONTENTS, ...
    std::uint64_t context = 0;  // the context number of HELP_CONTEXT, else the numeric data
    std::string key;            // the search key of HELP_PARTIALKEY

    bool operator==(const HelpRequest&) const = default;
};

// Records a request; true, as WinHelp answers when the help system took it.
bool WinHelp(std::string_view file, unsigned command, std::uint64_t context);
// HELP_PARTIALKEY and the other commands whose data is a text.
bool WinHelp(std::string_view file, unsigned command, std::string_view key);

// The requests of this process so far, oldest first.
const std::vector<HelpRequest>& HelpRequests();
void ClearHelpRequests();

}  // namespace win
