// The schedule dialogs' rules without widgets: the time texts of the two daily times, the check of a
// schedule's name, the option columns of a schedule's download row, and the enabling of both dialogs'
// buttons by the schedule table's state and the user's write permission.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace poller {

// The text with "0" put in front until it is at least two characters long.
std::string ZeroPad2(const std::string& text);
// "hh:mm" of minutes after midnight; a day or more is not wrapped (1,500 gives "25:00").
std::string MinutesToHHMM(int minutes);
// Hours before the first ":" and minutes after it, each 0 when not a whole number; without ":" the whole
// text is minutes. The result is a signed 16-bit value, as the table's column holds it.
int16_t HHMMToMinutes(const std::string& text);

// One schedule row as the name check sees it.
struct TScheduleNameRow {
    int32_t id = 0;
    std::string name;
};
// The warning that refuses a schedule's name, or nothing when the name may be stored: the trimmed name must
// not be empty, and no row with another id may carry it (names compared trimmed, in the rows' order).
std::optional<std::string> CheckScheduleName(const std::string& name, int32_t id,
                                             const std::vector<TScheduleNameRow>& rows);

// The download options of a schedule: the option columns of its BIO_AUTO_SCHEDULE2 row in the dialog's
// order of check boxes (the three hidden ones last).
inline constexpr int kScheduleOptionCount = 14;
extern const std::array<const char*, kScheduleOptionCount> kScheduleOptionColumns;

// The schedule table's state as the dialog tracks it.
enum class TScheduleState { Inactive, Browse, Edit, Insert };

struct TScheduleButtons {
    bool add = false, edit = false, update = false, del = false, terminals = false, cancel = false;
    bool options = false;  // the panel of days, times, options and the poll or download choice
    bool names = false;    // the name list
};
TScheduleButtons ScheduleButtons(TScheduleState state, bool writable, int scheduleCount);

struct TSchedTermsButtons {
    bool add = false, addAll = false, remove = false, removeAll = false;
};
TSchedTermsButtons SchedTermsButtons(int available, int availableSelected, int selected, int selectedSelected,
                                     bool writable);

}  // namespace poller
