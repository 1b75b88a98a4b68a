// The process-wide format settings that the date, time and number conversions read.
// The defaults are the US English ones, so that text one program stores another reads back;
// a program changes fields of FormatSettings() where it needs another format.
#pragma once

#include <array>
#include <string>

namespace rtl {

struct TFormatSettings {
    char DateSeparator = '/';
    char TimeSeparator = ':';
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';  // '\0' turns the thousands grouping off
    std::string ShortDateFormat = "M/d/yyyy";
    std::string LongDateFormat = "dddd, mmmm dd, yyyy";
    std::string ShortTimeFormat = "h:nn AMPM";
    std::string LongTimeFormat = "h:nn:ss AMPM";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    // Two-digit years read by StrToDate fall within this many years before the current year
    // and the years after it up to a century.
    int TwoDigitYearCenturyWindow = 50;
    std::array<std::string, 12> ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> LongMonthNames = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
    // Index 0 is Sunday, as DayOfWeek - 1.
    std::array<std::string, 7> ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> LongDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
};

// The one settings object of the process. Assign TFormatSettings{} to restore the defaults.
TFormatSettings& FormatSettings();

}  // namespace rtl
