// The texts of times in the schedule editor's dialogs: minutes after midnight (or durations) shown in
// the "hh:mm" picture fields and lists, and read back from them. The edit-day dialog has one family,
// the pay-code dialog and the template window another; they differ in how they treat none and blanks.
#pragma once

#include <string>

namespace schedule {

// --- edit-day dialog ---
// Prefixes "0" while the text is shorter than two characters.
std::string PadTwoDigits(const std::string& text);
// The value of a time field ("0830" for 510, no separator); "" for a negative number of minutes.
std::string MinutesToMask(int minutes);
// "08:30" for 510; "" for a negative number of minutes.
std::string MinutesToText(int minutes);
// A time field's displayed text into minutes: "" and "  :  " give -1; otherwise hours * 60 + minutes as a
// 16-bit signed value, the minutes not limited to 59. A half that is not a decimal number (one half blank,
// a digit beside a blank) raises rtl::EConvertError with the run time's text.
int MaskToMinutes(const std::string& text);

// --- pay-code dialog and template window ---
std::string ZeroPad2(const std::string& text);
// The value of the hours field ("0830" for 510); no case for negative numbers.
std::string HoursToMask(int minutes);
// "hh:mm" into minutes as a 16-bit signed value; blanks are the caller's to test first (a blank half
// raises rtl::EConvertError).
int MaskToHours(const std::string& text);
// The template list's "hh:mm": "00:00" for 0 or less.
std::string FormatTemplateTime(int minutes);

}  // namespace schedule
