/*
 * Converts between minutes and the "hhmm" and "hh:mm" texts of the schedule dialogs. Reading
 * splits the text at the first colon and parses each half as a strict decimal number, so blanks or
 * letters in a half raise the run time's conversion error; the result is hours * 60 + minutes cut
 * to 16 bits.
 */
#include "schedule/dialogs/TimeText.h"

#include <cstdint>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"

namespace schedule {

namespace {

std::string Pad(std::string text) {
    while (text.size() < 2) text = "0" + text;
    return text;
}

// A decimal integer with leading blanks; anything else raises the run time's conversion error (the
// run time's converter alone would also take hexadecimal).
int Decimal(const std::string& text) {
    std::size_t i = text.find_first_not_of(' ');
    // One sign may follow the leading blanks, but trailing blanks fail: "8 " raises, while " 8"
    // passes this check, and an all-blank half raises.
    if (i != std::string::npos && (text[i] == '-' || text[i] == '+')) ++i;
    if (i >= text.size() || text.find_first_not_of("0123456789", i) != std::string::npos)
        throw rtl::EConvertError("'" + text + "' is not a valid integer value");
    return rtl::StrToInt(text);
}

// Hours and minutes of "hh:mm" (the parts before and after the first colon), as 16-bit minutes.
int HalvesToMinutes(const std::string& hours, const std::string& minutes) {
    return static_cast<int16_t>(Decimal(hours) * 60 + Decimal(minutes));
}

void SplitAtColon(const std::string& text, std::string& before, std::string& after) {
    const int colon = rtl::Pos(":", text);
    before = rtl::Copy(text, 1, colon - 1);
    after = rtl::Copy(text, colon + 1);
}

}  // namespace

std::string PadTwoDigits(const std::string& text) { return Pad(text); }

std::string MinutesToMask(int minutes) {
    if (minutes < 0) return {};
    // 75 minutes: 75 / 60 = 1 and 75 % 60 = 15 give "01" + "15" = "0115".
    return PadTwoDigits(rtl::IntToStr(minutes / 60)) + PadTwoDigits(rtl::IntToStr(minutes % 60));
}

std::string MinutesToText(int minutes) {
    if (minutes < 0) return {};
    return PadTwoDigits(rtl::IntToStr(minutes / 60)) + ":" + PadTwoDigits(rtl::IntToStr(minutes % 60));
}

int MaskToMinutes(const std::string& text) {
    if (text.empty()) return -1;
    std::string hours, minutes;
    SplitAtColon(text, hours, minutes);
    // Only both halves blank count as empty; a single blank half still raises in Decimal.
    if (hours == "  " && minutes == "  ") return -1;
    return HalvesToMinutes(hours, minutes);
}

std::string ZeroPad2(const std::string& text) { return Pad(text); }

std::string HoursToMask(int minutes) {
    return ZeroPad2(rtl::IntToStr(minutes / 60)) + ZeroPad2(rtl::IntToStr(minutes % 60));
}

int MaskToHours(const std::string& text) {
    std::string hours, minutes;
    SplitAtColon(text, hours, minutes);
    return HalvesToMinutes(hours, minutes);
}

std::string FormatTemplateTime(int minutes) {
    // 1500 gives "25:00"; hours are not wrapped at 24.
    if (minutes <= 0) return "00:00";
    return Pad(rtl::IntToStr(minutes / 60)) + ":" + Pad(rtl::IntToStr(minutes % 60));
}

}  // namespace schedule
