/*
 * Implements the schedule helpers without state: each function computes its result from its
 * arguments alone. Times convert between minutes and "hh:mm", a name is checked against the other
 * rows, and button states follow from the table state, the counts and the write permission.
 */
#include "poller/schedule/ScheduleRules.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/StringUtils.h"

namespace poller {

const std::array<const char*, kScheduleOptionCount> kScheduleOptionColumns = {
    "RELAY", "EMPLOYEE",    "COSTCENTER", "DEPARTMENT", "JOBCLASS", "LOCKIN",  "MESSAGE",
    "HOURS", "BENEFITTIME", "SUPERVISOR", "PAYCODES",   "UNUSED1",  "UNUSED2", "UNUSED3"};

std::string ZeroPad2(const std::string& text) {
    std::string padded = text;
    while (padded.size() < 2) padded.insert(padded.begin(), '0');
    return padded;
}

// The hours come from the minutes less their remainder, so 125 gives r = 5 and h = 2, which yields
// "02:05". A negative count keeps the sign on both parts: -90 gives "-1:-30".
std::string MinutesToHHMM(int minutes) {
    const int r = minutes % 60;  // takes the sign of the minutes
    const int h = static_cast<int16_t>(minutes - r) / 60;
    return ZeroPad2(std::to_string(h)) + ":" + ZeroPad2(std::to_string(static_cast<int16_t>(r)));
}

// For example, "1:30" and "90" both give 90, and "x:30" gives 30 because the hours fall back to 0.
int16_t HHMMToMinutes(const std::string& text) {
    const std::string::size_type colon = text.find(':');
    if (colon == std::string::npos) return static_cast<int16_t>(rtl::StrToIntDef(text, 0));
    const int hours = rtl::StrToIntDef(text.substr(0, colon), 0);
    const int minutes = rtl::StrToIntDef(text.substr(colon + 1), 0);
    return static_cast<int16_t>(hours * 60 + minutes);
}

// Rows with the same id are skipped, so saving a schedule under its own name passes. " A " and "A"
// clash when their ids differ.
std::optional<std::string> CheckScheduleName(const std::string& name, int32_t id,
                                             const std::vector<TScheduleNameRow>& rows) {
    const std::string trimmed = rtl::Trim(name);
    if (trimmed.empty()) return "You must enter a schedule name.";
    for (const TScheduleNameRow& row : rows)
        if (row.id != id && rtl::Trim(row.name) == trimmed)
            return "The schedule name '" + trimmed + "' is already in use.\nSchedule name must be unique.";
    return std::nullopt;
}

// Browse allows Add with write permission. Edit and Delete also need at least one schedule, while
// Terminals and Names need only a schedule. Edit and Insert enable only Update, Options and
// Cancel.
TScheduleButtons ScheduleButtons(TScheduleState state, bool writable, int scheduleCount) {
    TScheduleButtons b;
    switch (state) {
        case TScheduleState::Inactive:
            break;
        case TScheduleState::Browse:
            b.add = writable;
            b.edit = b.del = writable && scheduleCount > 0;
            b.terminals = b.names = scheduleCount > 0;
            break;
        case TScheduleState::Edit:
        case TScheduleState::Insert:
            b.update = b.options = b.cancel = true;
            break;
    }
    return b;
}

// Each button needs write permission and a non-zero count: the whole list for the "all" buttons,
// the selection for the single ones.
TSchedTermsButtons SchedTermsButtons(int available, int availableSelected, int selected, int selectedSelected,
                                     bool writable) {
    TSchedTermsButtons b;
    b.addAll = writable && available > 0;
    b.add = writable && availableSelected > 0;
    b.removeAll = writable && selected > 0;
    b.remove = writable && selectedSelected > 0;
    return b;
}

}  // namespace poller
