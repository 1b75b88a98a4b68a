/*
 * Turns a loaded day into the text and colour of its grid cell. DayCellKind picks the painter by a
 * fixed precedence, the line helpers build fixed-width strings from pay codes and minutes, and
 * DayTextColor and GridCaption apply their rules in order so that later ones win.
 */
#include "schedule/grid/DayCellText.h"

#include <cstdio>

#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/StringUtils.h"
#include "schedule/Schedule.h"
#include "schedule/grid/GridSettings.h"

namespace schedule {

std::string FormatMinutes(int minutes) {
    if (minutes < 0) return "00:00";
    char text[32];
    // 510 gives "08:30" and 1500 gives "25:00": hours are not wrapped at 24.
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
    return text;
}

std::string PadRight(const std::string& text, size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// -1 marks a missing start or end.
bool HasTimes(const TShiftRecord& shift) { return shift.StdStartTime != -1 && shift.StdEndTime != -1; }

TDayCellKind DayCellKind(const TSchedule& day) {
    THolidayRecord holiday;
    if (day.FindHoliday(holiday)) return TDayCellKind::Holiday;
    if (day.EntryCount() > 0) return TDayCellKind::TimeOff;
    TShiftRecord one, two;
    day.GetShift(one, 0);
    day.GetShift(two, 1);
    // Shift two with times wins even when shift one has none.
    if (HasTimes(two)) return TDayCellKind::TwoShifts;
    if (HasTimes(one)) return TDayCellKind::OneShift;
    // A shift without times shows as open only with a pay code and a zone number of at least 1.
    if (one.StdStartTime == -1 && one.StdEndTime == -1 && !one.PayCode.Empty() && one.ZoneDifNo >= 1)
        return TDayCellKind::OpenSchedule;
    return TDayCellKind::Empty;
}

std::string HolidayLine(const THolidayRecord& holiday) {
    return PadRight(holiday.PayCode, 3) + "   " + FormatMinutes(holiday.PayHours);
}

std::string TimeOffLine(const TPayCodeEntry& entry) {
    return PadRight(entry.PayCode, 3) + "   " + FormatMinutes(entry.PayHour);
}

std::string ShiftTimesLine(const TShiftRecord& shift) {
    return FormatMinutes(shift.StdStartTime) + " - " + FormatMinutes(shift.StdEndTime);
}

std::string ShiftCodeLine(const TShiftRecord& shift) {
    return PadRight(shift.PayCode, 3) + "     " + FormatMinutes(shift.SchHour);
}

int DayTextColor(const TSchedule& day, TDayCellKind kind, bool active, bool selected, const TScheduleColors& colors) {
    int color = colors.RegularColor;
    if (kind == TDayCellKind::Holiday) color = colors.HolidayColor;
    if (kind == TDayCellKind::TimeOff) color = colors.TimeOffColor;
    // A selected but inactive cell of a day with several schedules turns white here, then takes
    // the multiple colour on the next line.
    if (active || selected) color = 0xFFFFFF;
    if (day.IsMultiple() && !active) color = colors.MultipleColor;
    return color;
}

std::string GridCaption(const std::string& profileName, rtl::TDateTime startDate, rtl::TDateTime endDate,
                        bool readOnly) {
    std::string caption = "HorSchedule";
    // A profile name wins over the dates; a single date adds nothing.
    if (!profileName.empty())
        caption += " - " + profileName;
    else if (startDate != endDate)
        caption += " - " + rtl::FormatDateTime("mmmm dd, yyyy", startDate) + " to " +
                   rtl::FormatDateTime("mmmm dd, yyyy", endDate);
    if (readOnly) caption += " READ ONLY";
    return caption;
}

std::string DateHeading(rtl::TDateTime date) {
    static const char* const kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // The table is indexed by DayOfWeek minus 1, so it takes 1 as Sunday and 7 as Saturday.
    return std::string(kDayNames[rtl::DayOfWeek(date) - 1]) + "  " + rtl::DateToStr(date);
}

}  // namespace schedule
