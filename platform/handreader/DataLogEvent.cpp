/*
 * Converts data-log events between the text line of a reader's event files and the 28-byte record.
 * FromLine splits a line into six words and checks them: the three numbers itself, the badge
 * through BadgeToId, and the date and time through SetEventTime, which rests on ReadNumbers and
 * ValidDate. ToLine writes the same six fields back as text. ToRecord packs them at the header's
 * byte offsets.
 */
#include "platform/handreader/DataLogEvent.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "platform/handreader/ByteOrder.h"
#include "platform/handreader/ReaderId.h"

namespace handreader {
namespace {

// "a<sep>b<sep>c" with minCount to count parts of one to four digits each.
bool ReadNumbers(std::string_view text, char separator, int* values, int count, int minCount) {
    int n = 0;
    while (true) {
        const size_t end = std::min(text.find(separator), text.size());
        const std::string_view part = text.substr(0, end);
        // Fails on a part past `count`, on an empty part (two separators in a row, or one at
        // either end) and on a part of five or more digits.
        if (n == count || part.empty() || part.size() > 4) return false;
        int v = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        values[n++] = v;
        // Example: time "08:30" with count 3 and minCount 2 fills 8 and 30, leaves the third value
        // untouched and returns true; "08:30:15:00" fails on its fourth part.
        if (end == text.size()) return n >= minCount;
        text.remove_prefix(end + 1);
    }
}

bool ValidDate(int y, int m, int d) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1900 || y > 2099 || m < 1 || m > 12 || d < 1) return false;
    // 2000 is a leap year and 1900 is not, so 1900-02-29 is refused.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

}  // namespace

bool SetEventTime(DataLogEvent& event, std::string_view date, std::string_view time) {
    int d[3] = {0, 0, 0};
    int t[3] = {0, 0, 0};
    if (!ReadNumbers(date, '-', d, 3, 3) || !ReadNumbers(time, ':', t, 3, 2)) return false;
    if (!ValidDate(d[0], d[1], d[2]) || t[0] > 23 || t[1] > 59 || t[2] > 59) return false;
    // The event changes only once both texts pass, so a refused time leaves its old stamp; omitted
    // seconds come out as 0 from t's initial value.
    event.year = d[0];
    event.month = d[1];
    event.day = d[2];
    event.hour = t[0];
    event.minute = t[1];
    event.second = t[2];
    return true;
}

std::string DataLogEvent::ToLine() const {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return std::to_string(type) + " " + std::to_string(subCode) + " " + std::to_string(value) + " " + badge + " " +
           stamp;
}

std::optional<DataLogEvent> DataLogEvent::FromLine(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::string type, sub, value, badge, date, time, rest;
    // Exactly six whitespace-separated words are needed: a seventh word makes the line no event.
    if (!(in >> type >> sub >> value >> badge >> date >> time) || (in >> rest)) return std::nullopt;
    DataLogEvent event;
    try {
        size_t used = 0;
        for (auto [text, target] : {std::pair{&type, &event.type}, {&sub, &event.subCode}, {&value, &event.value}}) {
            const unsigned long long v = std::stoull(*text, &used, 10);
            // stoull accepts a leading minus and wraps it, hence the sign check. Non-numbers and
            // values past 64 bits raise and are caught below; values past 32 bits are refused
            // here.
            if (used != text->size() || v > 0xFFFFFFFFull || (*text)[0] == '-') return std::nullopt;
            *target = static_cast<uint32_t>(v);
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!BadgeToId(badge)) return std::nullopt;
    // The badge keeps its text as given, leading zeros included.
    event.badge = badge;
    if (!SetEventTime(event, date, time)) return std::nullopt;
    return event;
}

DataLogRecord DataLogEvent::ToRecord() const {
    DataLogRecord record{};
    // Bytes 0, 7 and 17 to 19 stay zero, and only the last two digits of the year are kept.
    const int stamp[6] = {second, minute, hour, day, month, year % 100};
    for (size_t i = 0; i < 6; ++i) record[kLogTime + i] = static_cast<uint8_t>(stamp[i]);
    WriteLE32(&record[kLogType], type);
    // A badge that BadgeToId refuses yields the all-zero ID, the same ID as badge "0".
    const ReaderId id = BadgeToId(badge).value_or(ReaderId{});
    for (size_t i = 0; i < id.size(); ++i) record[kLogId + i] = id[i];
    WriteLE32(&record[kLogSubCode], subCode);
    WriteLE32(&record[kLogValue], value);
    return record;
}

}  // namespace handreader
