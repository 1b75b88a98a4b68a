// What a date cell of the schedule grid shows, apart from drawing it: which painter a day takes, the text
// lines of each painter, the text colour, and the window caption after a load.
#pragma once

#include <string>

#include "platform/rtl/DateTime.h"
#include "schedule/Holidays.h"
#include "schedule/PayCodeEntry.h"
#include "schedule/ShiftRecord.h"

namespace schedule {

class TSchedule;
struct TScheduleColors;

// Hours ":" minutes, each at least two digits; a negative value gives "00:00".
std::string FormatMinutes(int minutes);
// text followed by blanks up to width characters; a longer text unchanged.
std::string PadRight(const std::string& text, size_t width);

enum class TDayCellKind {
    Empty,         // filled, no text
    Holiday,       // the holiday's pay code and hours
    TimeOff,       // one line per pay-code entry
    TwoShifts,     // shift one over shift two, four lines
    OneShift,      // shift one, two lines
    OpenSchedule,  // "OPEN SCHD" over shift one's pay code
};

// The first that applies: holiday, entries, shift two with start and end, shift one with start and end,
// shift one without times but with pay code and zone, else nothing.
TDayCellKind DayCellKind(const TSchedule& day);

// A shift has both a start and an end.
bool HasTimes(const TShiftRecord& shift);

std::string HolidayLine(const THolidayRecord& holiday);
std::string TimeOffLine(const TPayCodeEntry& entry);
std::string ShiftTimesLine(const TShiftRecord& shift);
std::string ShiftCodeLine(const TShiftRecord& shift);
inline constexpr const char* kOpenScheduleText = "OPEN SCHD";

// Text colour (platform colour integer): white for the active or a selected cell, else the kind's colour;
// then the multiple-schedules colour for a day with several kinds of schedule unless it is the active cell.
int DayTextColor(const TSchedule& day, TDayCellKind kind, bool active, bool selected, const TScheduleColors& colors);

// "HorSchedule - " and the profile name; without one, "HorSchedule - " and the two dates ("mmmm dd, yyyy")
// joined by " to " when they differ, else "HorSchedule"; " READ ONLY" appended for a read-only user.
std::string GridCaption(const std::string& profileName, rtl::TDateTime startDate, rtl::TDateTime endDate,
                        bool readOnly);

// Heading of a date column: day name ("Sun".."Sat"), two blanks, the date in the short date format.
std::string DateHeading(rtl::TDateTime date);

}  // namespace schedule
