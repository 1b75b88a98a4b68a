/*
 * Renders a TDateTime through the date-time format language, taking names, separators and nested
 * formats from the process-wide settings. FormatDateTime builds a DateTimeWriter, whose
 * constructor decodes the value once into fields. Append then walks the format, groups each run of
 * one repeated letter into a token and appends to one output string. Settings formats reached
 * through c, t, tt, ddddd and dddddd re-enter Append on the same writer, with depth_ bounding the
 * recursion. The 12-hour flag and the hour-then-m rule are local to each Append call, so a nested
 * format does not inherit them.
 */
#include "platform/rtl/FormatDateTime.h"

#include <string_view>

#include "platform/rtl/FormatSettings.h"

namespace rtl {

namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Case-insensitive test that word occurs at position at; at must not exceed the text's size, and a
// word running past the end gives false.
bool StartsWithText(std::string_view text, size_t at, std::string_view word) {
    if (text.size() - at < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (Upper(text[at + i]) != Upper(word[i])) return false;
    }
    return true;
}

class DateTimeWriter {
public:
    explicit DateTimeWriter(TDateTime value) : settings_(FormatSettings()) {
        DecodeDate(value, year_, month_, day_);
        DecodeTime(value, hour_, min_, sec_, msec_);
        dayOfWeek_ = DayOfWeek(value);
    }

    const std::string& Text() const { return out_; }

    void Append(std::string_view format) {
        // Formats nest (c, t, ddddd) only one level deep, so a settings format naming itself ends.
        if (depth_ >= 2) return;
        ++depth_;
        char lastToken = ' ';
        bool twelveHour = false;
        size_t i = 0;
        while (i < format.size()) {
            const char starter = format[i++];
            char token = Upper(starter);
            if (token >= 'A' && token <= 'Z') {
                // An m run right after an hour token means minutes: in "hh:mm" the ':' is not a
                // letter, so lastToken is still 'H'. The rewritten token is the one remembered, so
                // a later m after such a run is a month again.
                if (token == 'M' && lastToken == 'H') token = 'N';
                lastToken = token;
            }
            // How often the starter repeats, including itself; consumes the repeats.
            auto count = [&] {
                int n = 1;
                while (i < format.size() && format[i] == starter) ++i, ++n;
                return n;
            };
            switch (token) {
                case 'Y':
                    // One or two y both print the year modulo 100 in two digits, so 2005 gives
                    // "05"; three or more print four digits.
                    if (count() <= 2) {
                        Number(year_ % 100, 2);
                    } else {
                        Number(year_, 4);
                    }
                    break;
                case 'M': {
                    const int n = count();
                    if (n <= 2) {
                        Number(month_, n);
                    } else if (month_ >= 1) {
                        out_ += n == 3 ? settings_.ShortMonthNames[month_ - 1] : settings_.LongMonthNames[month_ - 1];
                    }
                    break;
                }
                case 'D': {
                    const int n = count();
                    // One or two d give the day number, ddddd the short date format and six or
                    // more the long one.
                    if (n <= 2) {
                        Number(day_, n);
                    } else if (n == 3) {
                        out_ += settings_.ShortDayNames[dayOfWeek_ - 1];
                    } else if (n == 4) {
                        out_ += settings_.LongDayNames[dayOfWeek_ - 1];
                    } else {
                        Append(n == 5 ? settings_.ShortDateFormat : settings_.LongDateFormat);
                    }
                    break;
                }
                case 'H': {
                    const int n = count();
                    // Once set, the flag stays on for the rest of this Append call, so later hours
                    // in the same format are 12-hour too.
                    if (FollowedByAmPm(format, i)) twelveHour = true;
                    int hour = hour_;
                    // Maps 0 to 12 and 13..23 to 1..11; with "h:nn AMPM", 0:05 prints "12:05 AM".
                    if (twelveHour) {
                        if (hour == 0) {
                            hour = 12;
                        } else if (hour > 12) {
                            hour -= 12;
                        }
                    }
                    Number(hour, n > 2 ? 2 : n);
                    break;
                }
                case 'N': {
                    const int n = count();
                    Number(min_, n > 2 ? 2 : n);
                    break;
                }
                case 'S': {
                    const int n = count();
                    Number(sec_, n > 2 ? 2 : n);
                    break;
                }
                case 'Z':
                    // z and zz pad to one digit, three or more z to three.
                    Number(msec_, count() < 3 ? 1 : 3);
                    break;
                case 'T':
                    Append(count() == 1 ? settings_.ShortTimeFormat : settings_.LongTimeFormat);
                    break;
                case 'C':
                    // Consumes repeated c so that "cc" acts as a single c.
                    count();
                    Append(settings_.ShortDateFormat);
                    // Milliseconds are not checked, so a time of 0:00:00.500 prints the date
                    // alone.
                    if (hour_ != 0 || min_ != 0 || sec_ != 0) {
                        out_ += ' ';
                        Append(settings_.LongTimeFormat);
                    }
                    break;
                case 'A': {
                    // i has already passed the letter, so at is its position; since count is not
                    // used, each branch sets i past the whole specifier itself.
                    const size_t at = i - 1;
                    const bool pm = hour_ >= 12;
                    if (StartsWithText(format, at, "am/pm")) {
                        // Copies the half written in the format, keeping its case: with "AM/PM" at
                        // 14:00 the output is "PM".
                        out_ += format.substr(pm ? at + 3 : at, 2);
                        i = at + 5;
                        twelveHour = true;
                    } else if (StartsWithText(format, at, "a/p")) {
                        out_ += format[pm ? at + 2 : at];
                        i = at + 3;
                        twelveHour = true;
                    } else if (StartsWithText(format, at, "ampm")) {
                        out_ += pm ? settings_.TimePMString : settings_.TimeAMString;
                        i = at + 4;
                        twelveHour = true;
                    } else if (StartsWithText(format, at, "aaaa")) {
                        out_ += settings_.LongDayNames[dayOfWeek_ - 1];
                        i = at + 4;
                    } else if (StartsWithText(format, at, "aaa")) {
                        out_ += settings_.ShortDayNames[dayOfWeek_ - 1];
                        i = at + 3;
                    } else {
                        out_ += starter;
                    }
                    break;
                }
                case '/':
                    if (settings_.DateSeparator != '\0') out_ += settings_.DateSeparator;
                    break;
                case ':':
                    if (settings_.TimeSeparator != '\0') out_ += settings_.TimeSeparator;
                    break;
                case '\'':
                case '"': {
                    // Copies up to the next quote of the same kind; an unterminated quote copies
                    // the rest of the format.
                    const size_t end = format.find(starter, i);
                    const size_t stop = end == std::string_view::npos ? format.size() : end;
                    out_ += format.substr(i, stop - i);
                    i = end == std::string_view::npos ? format.size() : end + 1;
                    break;
                }
                default:
                    out_ += starter;
                    break;
            }
        }
        --depth_;
    }

private:
    // Whether the hour just read is on a 12-hour clock: the first "a" ahead outside quotes, before
    // another hour, starts an am/pm specifier.
    static bool FollowedByAmPm(std::string_view format, size_t i) {
        bool quoted = false;
        for (; i < format.size(); ++i) {
            const char c = format[i];
            if (c == 'h' || c == 'H') return false;
            // Either quote character toggles the state, whichever one opened it.
            if (c == '\'' || c == '"') {
                quoted = !quoted;
            } else if ((c == 'a' || c == 'A') && !quoted) {
                return StartsWithText(format, i, "am/pm") || StartsWithText(format, i, "a/p") ||
                       StartsWithText(format, i, "ampm");
            }
        }
        return false;
    }

    void Number(int value, int digits) {
        std::string text = std::to_string(value);
        // Pads on the left to at least digits characters; longer numbers print in full.
        if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
        out_ += text;
    }

    const TFormatSettings& settings_;
    Word year_, month_, day_, hour_, min_, sec_, msec_;
    // 1 for Sunday through 7, hence the -1 when indexing the day-name arrays.
    int dayOfWeek_;
    std::string out_;
    // Current nesting of Append; 1 while the top-level format runs.
    int depth_ = 0;
};

}  // namespace

std::string FormatDateTime(const std::string& format, TDateTime value) {
    DateTimeWriter writer(value);
    writer.Append(format.empty() ? std::string_view("c") : std::string_view(format));
    return writer.Text();
}

std::string DateToStr(TDateTime date) { return FormatDateTime("ddddd", date); }

std::string TimeToStr(TDateTime time) { return FormatDateTime("tt", time); }

std::string DateTimeToStr(TDateTime dateTime) { return FormatDateTime("c", dateTime); }

}  // namespace rtl
