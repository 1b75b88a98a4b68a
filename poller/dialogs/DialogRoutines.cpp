/*
 * Holds the plain checks of the setup dialogs: a listing of the program folder's files and the
 * tests of the five reader passwords and of number text. Each function works only on its arguments
 * and keeps no state.
 */
#include "poller/dialogs/DialogRoutines.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"
#include "platform/win/FindFile.h"
#include "poller/com/ComHost.h"

namespace poller {

std::vector<std::string> ListProgramDirFiles(const std::string& programDir, const std::string& mask) {
    std::vector<std::string> names;
    win::TSearchRec found;
    // The attribute mask already asks for no folders, and the loop tests each entry's attribute
    // again, so a folder the search still returns is left out.
    if (win::FindFirst(JoinProgramDirFile(programDir, mask), win::faAnyFile & ~win::faDirectory, found) == 0) {
        do {
            if (!(found.Attr & win::faDirectory)) names.push_back(found.Name);
        } while (win::FindNext(found) == 0);
    }
    win::FindClose(found);
    return names;
}

int FirstEmptyPassword(const std::array<std::string, 5>& passwords) {
    for (size_t i = 0; i < passwords.size(); ++i)
        if (rtl::Trim(passwords[i]).empty()) return static_cast<int>(i);
    return -1;
}

bool PasswordsRepeat(const std::array<std::string, 5>& passwords) {
    // Each pair is compared once after trimming, so {"12", " 12 ", ...} repeats.
    for (size_t i = 0; i < passwords.size(); ++i)
        for (size_t j = i + 1; j < passwords.size(); ++j)
            if (rtl::Trim(passwords[i]) == rtl::Trim(passwords[j])) return true;
    return false;
}

bool InRangeText(const std::string& text, int low, int high) {
    try {
        // Text that StrToInt rejects with EConvertError, such as "" or "1a", counts as out of
        // range rather than failing.
        const int value = rtl::StrToInt(rtl::Trim(text));
        return value >= low && value <= high;
    } catch (const rtl::EConvertError&) {
        return false;
    }
}

}  // namespace poller
