/*
 * Records each WinHelp call into one process-wide list, oldest first. HelpRequests reads that list
 * and ClearHelpRequests empties it.
 */
#include "platform/win/Help.h"

namespace win {
namespace {

std::vector<HelpRequest>& Requests() {
    // A function-local static is built on first use, so calls made while other files' statics are
    // being initialized still find the list.
    static std::vector<HelpRequest> requests;
    return requests;
}

}  // namespace

bool WinHelp(std::string_view file, unsigned command, std::uint64_t context) {
    Requests().push_back(HelpRequest{std::string(file), command, context, std::string()});
    return true;
}

bool WinHelp(std::string_view file, unsigned command, std::string_view key) {
    Requests().push_back(HelpRequest{std::string(file), command, 0, std::string(key)});
    return true;
}

const std::vector<HelpRequest>& HelpRequests() { return Requests(); }

void ClearHelpRequests() { Requests().clear(); }

}  // namespace win
