/*
 * Turns a bell schedule's rows into three device forms. The hand readers' table has 100 four-byte
 * entries (minute, hour, duration, day mask); each distinct time takes one entry, and later rows
 * with the same time only add their day bits. The other two forms are the Kronos weekday time list
 * and today's bell text for the CMI terminals. Encode walks the rows in order, storing each row's
 * error flags on it, and Validate runs Encode into a throwaway table. LoadItems filters by
 * SchedId, so LoadHeader or an assignment must set SchedId first.
 */
#include "poller/records/TRelaySchedule.h"

#include <algorithm>

#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/StringUtils.h"
#include "poller/data/Tdm.h"
#include "poller/records/Utils.h"

namespace poller {

namespace {

// 7 gives "07", 12 gives "12".
std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + rtl::IntToStr(value); }

}  // namespace

int FindBellEntry(const std::string& text, const TRsiBellSchedule& table, int nextEntry) {
    // Only entries 1 to nextEntry - 1 have been written; the cap keeps the search inside the 100
    // entries.
    const int filled = std::min(nextEntry - 1, kBellEntries);
    for (int n = 1; n <= filled; ++n) {
        const uint8_t* entry = table.data() + 4 * (n - 1);
        // The entry is rebuilt as zero-padded "hh:mm", so a row text such as "7:05" never matches
        // "07:05" and takes an entry of its own.
        if (TwoDigits(entry[1]) + ":" + TwoDigits(entry[0]) == text) return n;
    }
    return kBellEntries + 1;
}

uint16_t EncodeDay(TRelayScheduleItem& item, uint8_t dayBit, int& nextEntry, TRsiBellSchedule& table) {
    const std::string& text = item.DayText(dayBit);
    // An empty text means the row does not ring that day, which gives no flags.
    if (text.empty()) return 0;
    const int found = FindBellEntry(text, table, nextEntry);
    if (found <= kBellEntries) {
        uint8_t& mask = table[static_cast<size_t>(4 * (found - 1) + 3)];
        // The same time twice on one day is flagged, and the entry keeps the first row's duration.
        if (mask & dayBit) return dayBit | kDuplicateTime;
        mask |= dayBit;
        return 0;
    }
    if (nextEntry > kBellEntries) return 0;  // no free entry: the encoding answers false
    uint8_t hour = 0, minute = 0;
    ParseHourMinute(text, hour, minute);
    uint8_t* entry = table.data() + 4 * (nextEntry - 1);
    entry[0] = minute;
    entry[1] = hour;
    entry[2] = item.Dur;
    entry[3] = dayBit;
    uint16_t errors = 0;
    // Out-of-range values are still written into the entry; only the flags report them.
    if (hour > 23 || minute > 59) errors |= dayBit | kInvalidTime;
    if (item.Dur > 32) errors |= kInvalidDuration;
    // A zero duration is flagged except for a time of 00:00.
    if ((hour != 0 || minute != 0) && item.Dur == 0) errors |= kInvalidDuration;
    ++nextEntry;
    return errors;
}

bool TRelaySchedule::Validate() {
    TRsiBellSchedule scratch{};
    return Encode(scratch);
}

bool TRelaySchedule::Encode(TRsiBellSchedule& table) {
    // Clearing first leaves every unused entry all zero.
    table.fill(0);
    int nextEntry = 1;
    bool clean = true;
    for (const auto& item : items_) {
        uint16_t errors = 0;
        // Eight passes, with bits 1, 2, 4 up to 128: Sunday to Saturday, then holidays.
        for (int bit = 1; bit <= kHolidayBit; bit <<= 1)
            errors |= EncodeDay(*item, static_cast<uint8_t>(bit), nextEntry, table);
        item->Errors = errors;
        clean = clean && errors == 0;
        // Stops once no free entry is left (nextEntry 101), even when exactly 100 entries were
        // used. Rows after this one keep their earlier Errors.
        if (nextEntry > kBellEntries) return false;
    }
    return clean;
}

void TRelaySchedule::BuildKronosTimes(std::vector<TKronosTime>& list) const {
    list.clear();
    for (const auto& item : items_) {
        for (int day = 1; day <= 7; ++day) {
            const std::string& text = item->WeekDayText(day);
            if (text.empty()) continue;
            const auto known =
                std::find_if(list.begin(), list.end(), [&](const TKronosTime& t) { return t.Text == text; });
            if (known == list.end()) {
                // All weekday bits 1 to 7 start set and bit 0 starts clear, then this day's bit is
                // cleared; Monday (2) gives 255 & ~1 & ~4 = 250. The duration goes in the high
                // byte.
                const uint16_t mask = 255 & ~1 & ~(1 << day);
                list.push_back({text, static_cast<uint16_t>(mask + item->Dur * 256)});
                continue;
            }
            // A time seen again clears one more day bit and keeps the larger duration.
            const uint16_t low = known->Value & 0xFF & ~(1 << day);
            const uint16_t high = std::max<uint16_t>(known->Value >> 8, item->Dur);
            known->Value = static_cast<uint16_t>(high << 8 | low);
        }
    }
}

void TRelaySchedule::TodayBellText(std::string& text) const {
    text.clear();
    // The weekday number goes to WeekDayText, which takes 1 for Sunday to 7 for Saturday.
    const int weekDay = rtl::DayOfWeek(rtl::Date());
    int largest = 0;
    std::vector<std::string> groups;
    for (const auto& item : items_) {
        const std::string& time = item->WeekDayText(weekDay);
        if (time.empty()) continue;
        largest = std::max<int>(largest, item->Dur);
        const int colon = rtl::Pos(":", time);
        // A time without a colon is read as minutes only, and its empty hour pads to "00": "30"
        // gives "0030", "7:05" gives "0705".
        const std::string hour = colon ? rtl::Copy(time, 1, colon - 1) : std::string();
        const std::string minute = colon ? rtl::Copy(time, colon + 1) : time;
        groups.push_back(PadString(hour, 2, '0', shared::kPadLeft) + PadString(minute, 2, '0', shared::kPadLeft));
    }
    // The groups all have four digits, so sorting the text sorts the times.
    std::sort(groups.begin(), groups.end());
    for (const std::string& group : groups) text += group;
    // A largest duration of 5 gives the prefix "0500".
    if (!text.empty()) text = PadString(rtl::IntToStr(largest * 100), 4, '0', shared::kPadLeft) + text;
}

void TRelaySchedule::Clear() {
    SchedId = 0;
    SchedName.clear();
    while (!items_.empty()) items_.erase(items_.begin());
}

void TRelaySchedule::AddItem(uint8_t dur, const std::string& sun, const std::string& mon, const std::string& tue,
                             const std::string& wed, const std::string& thu, const std::string& fri,
                             const std::string& sat, const std::string& hol) {
    auto item = std::make_unique<TRelayScheduleItem>();
    item->SetValues(dur, sun, mon, tue, wed, thu, fri, sat, hol);
    items_.push_back(std::move(item));
}

void TRelaySchedule::LoadHeader(db::TtbTable& table) {
    SchedId = table.FieldByName("SCHED_ID")->AsInteger();
    SchedName = table.FieldByName("SCHED_NAME")->AsString();
}

void TRelaySchedule::LoadItems() {
    Tdm* dm = Tdm::Instance();
    if (!dm) return;
    db::TtbTable& t = dm->tblRelayDetSrch;
    if (!t.Active()) t.Open();
    // The filter stays on the table after the loop.
    SetTableFilter(t, "SCHED_ID=" + rtl::IntToStr(SchedId));
    for (t.First(); !t.Eof(); t.Next()) {
        const auto text = [&](const char* name) { return t.FieldByName(name)->AsString(); };
        AddItem(static_cast<uint8_t>(t.FieldByName("DUR")->AsInteger()), text("SUN"), text("MON"), text("TUE"),
                text("WED"), text("THU"), text("FRI"), text("SAT"), text("HOL"));
    }
}

}  // namespace poller
