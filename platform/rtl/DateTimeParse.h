// Reading dates and times typed or stored as text, through the process-wide format settings.
//
// A date is two or three numbers joined by the date separator, in the order of the short date
// format (month-day-year, day-month-year or year-month-day); without a year it is the current
// year of the clock. A year of one or two digits falls in the century window of the settings
// (TwoDigitYearCenturyWindow years back from the current year). A time is "h[:n[:s[.z]]]" with an
// optional AM/PM (or the settings' strings) before or after it. Blanks between parts are allowed.
#pragma once

#include <string>

#include "platform/rtl/DateTime.h"

namespace rtl {

// Raise EConvertError "'x' is not a valid date", "... valid time", "... valid date and time".
TDateTime StrToDate(const std::string& s);
TDateTime StrToTime(const std::string& s);
// A date, optionally followed by a time; or a time alone.
TDateTime StrToDateTime(const std::string& s);

bool TryStrToDate(const std::string& s, TDateTime& value);
bool TryStrToTime(const std::string& s, TDateTime& value);
bool TryStrToDateTime(const std::string& s, TDateTime& value);

}  // namespace rtl
