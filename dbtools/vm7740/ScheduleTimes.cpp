/*
 * Converts minutes after midnight to four digits "hhmm" and parses "h:m" text back into minutes.
 */
#include "dbtools/vm7740/ScheduleTimes.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/StringUtils.h"

namespace vm7740 {

std::string PadTwoDigits(const std::string& text) {
    std::string padded = text;
    while (padded.size() < 2) padded = "0" + padded;
    return padded;
}

std::string MinutesToHHMM(int minutes) {
    return PadTwoDigits(rtl::IntToStr((minutes - minutes % 60) / 60)) + PadTwoDigits(rtl::IntToStr(minutes % 60));
}

int HHMMToMinutes(const std::string& text) {
    // rtl::Pos is 1-based and 0 when absent: "09:30" gives colon 3, hours Copy(1, 2) "09", minutes
    // Copy(4) "30", so 9*60+30 = 570.
    const int colon = rtl::Pos(":", text);
    const std::string hours = colon > 0 ? rtl::Copy(text, 1, colon - 1) : text;
    const std::string minutes = colon > 0 ? rtl::Copy(text, colon + 1) : std::string();
    return rtl::StrToInt(hours) * 60 + rtl::StrToInt(minutes);
}

}  // namespace vm7740
