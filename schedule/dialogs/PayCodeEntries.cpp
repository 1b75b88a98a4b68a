/*
 * The Add and Modify modes of the pay-code dialog both go through DayHasPayCode. Codes are
 * compared after trimming, so a blank-padded "7  " matches "7".
 */
#include "schedule/dialogs/PayCodeEntries.h"

#include "platform/rtl/StringUtils.h"

namespace schedule {

bool DayHasPayCode(const TSchedule& day, const std::string& payCode) {
    const std::string wanted = rtl::Trim(payCode);
    for (int i = 0; i < day.EntryCount(); ++i) {
        TPayCodeEntry entry;
        day.GetEntry(entry, i);
        if (rtl::Trim(entry.PayCode) == wanted) return true;
    }
    return false;
}

bool ReplacePayCodeEntry(TSchedule& day, const TPayCodeEntry& entry) {
    const std::string code = rtl::Trim(entry.PayCode);
    if (!DayHasPayCode(day, code)) return false;
    day.RemoveEntry(code);
    day.AddEntry(entry);
    return true;
}

}  // namespace schedule
