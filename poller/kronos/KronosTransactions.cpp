#include "poller/kronos/KronosTransactions.h"

#include <cstdio>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringUtils.h"
#include "poller/kronos/KronosFrames.h"
#include "poller/punch/TVmpoll.h"

namespace poller::kronos {
namespace {

// The fields of a line after its letter, one at a time: up to the next blank, or the rest of the line
// when no blank follows; a field the line lacks is empty.
class TFields {
public:
    // Fields begin at index 2, past the letter and its separator; a line of two characters or
    // fewer has no fields.
    explicit TFields(const std::string& line) : line_(line), at_(line.size() > 2 ? 2 : line.size()) {}
    std::string Next() {
        if (at_ >= line_.size()) return {};
        const size_t blank = line_.find(' ', at_);
        const size_t end = blank == std::string::npos ? line_.size() : blank;
        std::string field = line_.substr(at_, end - at_);
        // Only one blank is passed, so two blanks in a row give an empty field between them.
        at_ = blank == std::string::npos ? line_.size() : blank + 1;
        return field;
    }
    // A missing or non-numeric field reads as 0.
    int NextNumber() { return rtl::StrToIntDef(rtl::Trim(Next()), 0); }

private:
    // A reference: the line must outlive this object.
    const std::string& line_;
    size_t at_;
};

std::string Digits(int value, int width) {
    char text[16];
    // The precision pads with leading zeros to width digits, e.g. Digits(7, 2) gives "07"; longer
    // values are not cut.
    std::snprintf(text, sizeof text, "%.*d", width, value);
    return text;
}

// The day and the minute of the day of a day number plus a count of minutes.
void DayAndMinute(int day, int minutes, int& outDay, int& outMinute) {
    // Division truncates toward zero, so negative minutes leave a negative remainder: -30 gives
    // carry 0 and minute -30, corrected to 1410 on the day before; 1500 gives carry 1 and minute
    // 60.
    int carry = minutes / 1440;
    int minute = minutes % 1440;
    if (minute < 0) {
        minute += 1440;
        --carry;
    }
    outDay = day + carry;
    outMinute = minute;
}

std::string DateText(int day) {
    uint16_t year = 0, month = 0, dayOfMonth = 0;
    rtl::DecodeDate(day, year, month, dayOfMonth);
    return Digits(year, 4) + Digits(month, 2) + Digits(dayOfMonth, 2);
}

std::string TimeText(int minute) { return Digits(minute / 60, 2) + Digits(minute % 60, 2); }

// Overwrites text.size() characters in place, so the record keeps its length.
void Put(std::string& record, size_t position, const std::string& text) { record.replace(position, text.size(), text); }

std::string PadLeft(const std::string& text, size_t width, char fill) {
    // Text longer than width keeps only its first width characters.
    if (text.size() >= width) return text.substr(0, width);
    return std::string(width - text.size(), fill) + text;
}

// The record with what the four forms share: record type, badge, first date-time and code.
std::string CommonRecord(const TReportContext& context, const TReportState& state, int minutes,
                         const std::string& badge, const char* code) {
    // Layout: type at 0, badge at 2, date and time as YYYYMMDDHHMM at 12, code at 24, CR LF at 64.
    std::string record(kPunchRecordLength, ' ');
    record[64] = '\r';
    record[65] = '\n';
    Put(record, 0, PunchRecordType(context.termType));
    Put(record, 2, PadLeft(rtl::Trim(badge), 10, '0'));
    int day = 0, minute = 0;
    DayAndMinute(state.referenceDay, minutes, day, minute);
    Put(record, 12, DateText(day) + TimeText(minute));
    Put(record, 24, code);
    // The '5' is what ProcessTransactions looks for to pick the records that also make access
    // rows.
    if (context.accessControl) record[24] = '5';
    return record;
}

}  // namespace

bool SplitReportLines(const std::vector<std::string>& entries, std::vector<std::string>& lines,
                      const std::function<void(int entry)>& progress) {
    lines.clear();
    std::string carried;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (progress) progress(static_cast<int>(i) + 1);
        const std::string& entry = entries[i];
        // Text is carried across entries, so a line split between two blocks is joined; an entry
        // of seven characters or fewer adds nothing.
        if (entry.size() > 7) carried += entry.substr(4, entry.size() - 7);
        size_t lf;
        while ((lf = carried.find('\n')) != std::string::npos) {
            std::string line = carried.substr(0, lf);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            carried.erase(0, lf + 1);
        }
    }
    // The text after the last line feed must begin with SUB; it becomes the last line, which
    // DispatchLine accepts.
    if (carried.empty() || carried.front() != SUB) return false;
    lines.push_back(carried);
    return true;
}

bool DispatchLine(const std::string& line, const TReportContext& context, TReportState& state,
                  std::vector<std::string>& records) {
    if (line.empty()) return false;
    TFields fields(line);
    switch (line.front()) {
        case 'A': {
            const int minutes = fields.NextNumber();
            records.push_back(CommonRecord(context, state, minutes, fields.Next(), "00"));
            break;
        }
        case 'B': {
            const int minutes = fields.NextNumber();
            std::string record = CommonRecord(context, state, minutes, fields.Next(), "06");
            std::string value = rtl::Trim(fields.Next());
            // Leading zeros go, e.g. "00042" becomes "42" and is written as eight blanks and "42";
            // an all-zero value leaves ten blanks.
            value.erase(
                0, value.find_first_not_of('0') == std::string::npos ? value.size() : value.find_first_not_of('0'));
            Put(record, 26, PadLeft(value, 10, ' '));
            records.push_back(record);
            break;
        }
        case 'E': {
            const int minutes = fields.NextNumber();
            // Form E: minutes, an unused field, a day count, a second minute count, then the
            // badge.
            fields.Next();
            const int days = fields.NextNumber();
            const int minutes2 = fields.NextNumber();
            std::string record = CommonRecord(context, state, minutes, fields.Next(), "04");
            int day = 0, minute = 0;
            DayAndMinute(days + kDayBase, minutes2, day, minute);
            Put(record, 28, DateText(day));
            Put(record, 42, TimeText(minute));
            records.push_back(record);
            break;
        }
        case 'I': {
            const int minutes = fields.NextNumber();
            fields.Next();
            const int days = fields.NextNumber();
            fields.Next();
            fields.Next();
            const int minutes2 = fields.NextNumber();
            fields.Next();
            const std::string number = rtl::Trim(fields.Next());
            std::string record = CommonRecord(context, state, minutes, fields.Next(), "03");
            Put(record, 48, DateText(days + kDayBase));
            int ignoredDay = 0, minute = 0;
            // Only the minute of the day of the second count is used; any day it carries into is
            // dropped, and the date comes from the day count alone.
            DayAndMinute(0, minutes2, ignoredDay, minute);
            Put(record, 42, TimeText(minute));
            Put(record, 33, PadLeft(number, 3, '0'));
            records.push_back(record);
            break;
        }
        // Known letters without a record still count as transactions.
        case 'C':
        case 'D':
        case 'F':
        case 'G':
        case 'H':
        case 'J':
        case 'K':
        case 'L':
        case 'M':
        case 'T':
        case 'V':
        case 'W':
            break;
        case 'Z':
            state.referenceDay = fields.NextNumber() + kDayBase;
            break;
        case 'Y':
            // The "Y" line itself is not counted; it passes only when its number equals the lines
            // counted before it.
            return fields.NextNumber() == state.transactionCount;
        case SUB:
            return true;
        // An unknown letter fails the line and so the whole report.
        default:
            return false;
    }
    ++state.transactionCount;
    return true;
}

}  // namespace poller::kronos
