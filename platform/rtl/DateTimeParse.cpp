/*
 * Parses date and time text with one Scanner that moves forward through the string and skips
 * blanks before each number, separator or word. ScanDate reads two or three numbers and maps them
 * to year, month and day by the order found in ShortDateFormat; a missing or short year comes from
 * the clock. ScanTime reads hours down to milliseconds, with an AM/PM marker on either side. The
 * Try functions accept text only when a scan also reaches its end, and the Str functions turn a
 * false into EConvertError.
 */
#include "platform/rtl/DateTimeParse.h"

#include "platform/rtl/Clock.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringUtils.h"

namespace rtl {

namespace {

enum class DateOrder { MDY, DMY, YMD };

// The first y, m or d letter of the format decides, so "dd/mm/yyyy" gives DMY; a format with none
// of them gives MDY.
DateOrder GetDateOrder(const std::string& shortDateFormat) {
    for (char c : shortDateFormat) {
        switch (c) {
            case 'y':
            case 'Y':
                return DateOrder::YMD;
            case 'm':
            case 'M':
                return DateOrder::MDY;
            case 'd':
            case 'D':
                return DateOrder::DMY;
            default:
                break;
        }
    }
    return DateOrder::MDY;
}

class Scanner {
public:
    explicit Scanner(const std::string& text) : text_(text) {}

    bool AtEnd() const { return pos_ >= text_.size(); }

    void Blanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    }

    // Up to four digits; `length` is how many were read.
    bool Number(int& value, int& length) {
        Blanks();
        size_t i = pos_;
        int n = 0;
        while (i < text_.size() && text_[i] >= '0' && text_[i] <= '9' && n < 1000) n = n * 10 + (text_[i++] - '0');
        if (i == pos_) return false;
        length = static_cast<int>(i - pos_);
        pos_ = i;
        value = n;
        return true;
    }

    bool Char(char c) {
        Blanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    bool Text(const std::string& word) {
        // An empty AM or PM string in the settings would otherwise match at any position.
        if (word.empty()) return false;
        Blanks();
        if (!SameText(word, text_.substr(pos_, word.size()))) return false;
        pos_ += word.size();
        return true;
    }

private:
    // A reference, so the scanned string must outlive the Scanner; each Try function keeps both in
    // the same scope.
    const std::string& text_;
    size_t pos_ = 0;
};

bool ScanDate(Scanner& scan, TDateTime& date) {
    const TFormatSettings& settings = FormatSettings();
    const DateOrder order = GetDateOrder(settings.ShortDateFormat);
    int n1, n2, n3, l1, l2, l3;
    if (!scan.Number(n1, l1) || !scan.Char(settings.DateSeparator) || !scan.Number(n2, l2)) return false;
    Word currentYear, currentMonth, currentDay;
    DecodeDate(Now(), currentYear, currentMonth, currentDay);
    int year, month, day;
    if (scan.Char(settings.DateSeparator)) {
        if (!scan.Number(n3, l3)) return false;
        int yearLength;
        switch (order) {
            case DateOrder::MDY:
                year = n3, yearLength = l3, month = n1, day = n2;
                break;
            case DateOrder::DMY:
                year = n3, yearLength = l3, month = n2, day = n1;
                break;
            case DateOrder::YMD:
            default:
                year = n1, yearLength = l1, month = n2, day = n3;
                break;
        }
        // With current year 2024 and a window of 50, centuryBase is 1974. "30" becomes 1930 and
        // then 2030, while "80" stays 1980. With a window of 0, every short year lands in 2000 to
        // 2099.
        if (yearLength <= 2) {
            const int window = settings.TwoDigitYearCenturyWindow;
            const int centuryBase = currentYear - window;
            year += centuryBase / 100 * 100;
            if (window > 0 && year < centuryBase) year += 100;
        }
    } else {
        year = currentYear;
        if (order == DateOrder::DMY) {
            day = n1, month = n2;
        } else {
            month = n1, day = n2;
        }
    }
    // A trailing date separator and blanks are consumed, so AtEnd or a following ScanTime starts
    // at the next real character.
    scan.Char(settings.DateSeparator);
    scan.Blanks();
    return TryEncodeDate(year, month, day, date);
}

bool ScanTime(Scanner& scan, TDateTime& time) {
    const TFormatSettings& settings = FormatSettings();
    auto amPm = [&](int& baseHour) {
        if (scan.Text(settings.TimeAMString) || scan.Text("AM")) {
            baseHour = 0;
        } else if (scan.Text(settings.TimePMString) || scan.Text("PM")) {
            baseHour = 12;
        }
    };
    int baseHour = -1;
    amPm(baseHour);
    if (baseHour >= 0) scan.Blanks();
    int hour, min = 0, sec = 0, msec = 0, length;
    if (!scan.Number(hour, length)) return false;
    if (scan.Char(settings.TimeSeparator)) {
        if (!scan.Number(min, length)) return false;
        if (scan.Char(settings.TimeSeparator)) {
            if (!scan.Number(sec, length)) return false;
            if (scan.Char(settings.DecimalSeparator) && !scan.Number(msec, length)) return false;
        }
    }
    // A marker is looked for after the number only when none came before it, so at most one is
    // read.
    if (baseHour < 0) amPm(baseHour);
    if (baseHour >= 0) {
        // With a marker the hour must be 1 to 12: 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes
        // 13.
        if (hour == 0 || hour > 12) return false;
        if (hour == 12) hour = 0;
        hour += baseHour;
    }
    scan.Blanks();
    return TryEncodeTime(hour, min, sec, msec, time);
}

}  // namespace

bool TryStrToDate(const std::string& s, TDateTime& value) {
    Scanner scan(s);
    return ScanDate(scan, value) && scan.AtEnd();
}

bool TryStrToTime(const std::string& s, TDateTime& value) {
    Scanner scan(s);
    return ScanTime(scan, value) && scan.AtEnd();
}

bool TryStrToDateTime(const std::string& s, TDateTime& value) {
    Scanner scan(s);
    TDateTime date = 0;
    TDateTime time = 0;
    // If the date fails, or the rest is not a whole time, the text is read again from the start as
    // a time alone, so "10:30" still succeeds.
    if (!ScanDate(scan, date) || !(scan.AtEnd() || (ScanTime(scan, time) && scan.AtEnd()))) {
        return TryStrToTime(s, value);
    }
    // The date is at midnight; ReplaceTime adds the time under the sign rule for dates before
    // 1899-12-30.
    ReplaceTime(date, time);
    value = date;
    return true;
}

TDateTime StrToDate(const std::string& s) {
    TDateTime value = 0;
    if (!TryStrToDate(s, value)) throw EConvertError("'" + s + "' is not a valid date");
    return value;
}

TDateTime StrToTime(const std::string& s) {
    TDateTime value = 0;
    if (!TryStrToTime(s, value)) throw EConvertError("'" + s + "' is not a valid time");
    return value;
}

TDateTime StrToDateTime(const std::string& s) {
    TDateTime value = 0;
    if (!TryStrToDateTime(s, value)) throw EConvertError("'" + s + "' is not a valid date and time");
    return value;
}

}  // namespace rtl
