// FormatDateTime and the short conversions to text, in the class library's format language:
//
//   d dd          day without / with a leading zero      ddd dddd  short / long day name
//   ddddd dddddd  the short / long date format            m mm      month (minutes right after h or hh)
//   mmm mmmm      short / long month name                 yy yyyy   year in two / four digits
//   h hh n nn s ss  hour, minute, second (12-hour clock when an am/pm specifier follows)
//   z zzz         milliseconds                            t tt      the short / long time format
//   c             short date, then the long time unless the time is midnight
//   am/pm a/p     "am"/"pm" or "a"/"p" in the case written   ampm  the settings' AM and PM strings
//   /  :          the settings' date and time separators  'x' "x"   literal text
// Any other character is copied. An empty format means "c". Names and formats come from FormatSettings().
#pragma once

#include <string>

#include "platform/rtl/DateTime.h"

namespace rtl {

std::string FormatDateTime(const std::string& format, TDateTime value);
std::string DateToStr(TDateTime date);          // the short date format
std::string TimeToStr(TDateTime time);          // the long time format
std::string DateTimeToStr(TDateTime dateTime);  // "c"

}  // namespace rtl
