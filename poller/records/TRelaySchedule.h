// TRelaySchedule: a named bell schedule in memory, its rows in table order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "poller/records/TRelayScheduleItem.h"
#include "poller/rsi/RsiRecords.h"

namespace db {
class TtbTable;
}

namespace poller {

// Day bits of the bell table and of the items' error flags; Sunday is 1, Saturday 64.
inline constexpr uint8_t kHolidayBit = 128;
// Error flags of an item beside its day bits.
inline constexpr uint16_t kInvalidTime = 256;
inline constexpr uint16_t kDuplicateTime = 512;
inline constexpr uint16_t kInvalidDuration = 1024;
inline constexpr int kBellEntries = 100;

// One time of the Kronos time list: the day mask in the low byte (bit d cleared when the time rings on
// weekday d, 1 Sunday to 7 Saturday; bit 0 always clear) and the largest duration in the high byte.
struct TKronosTime {
    std::string Text;
    uint16_t Value = 0;
};

// The entry (1 to 100) among the filled ones (below nextEntry) whose time, read as "hh:mm", is the
// text; 101 when none. Entries not filled yet are never matched, so that "00:00" takes an entry of its own.
int FindBellEntry(const std::string& text, const TRsiBellSchedule& table, int nextEntry);
// Enters one day of one item into the bell table; answers the day's error flags. A new time takes entry
// nextEntry (which then moves on) unless the table is full, when nothing is written.
uint16_t EncodeDay(TRelayScheduleItem& item, uint8_t dayBit, int& nextEntry, TRsiBellSchedule& table);

class TRelaySchedule {
public:
    TRelaySchedule() = default;
    TRelaySchedule(const TRelaySchedule&) = delete;
    TRelaySchedule& operator=(const TRelaySchedule&) = delete;

    // Identity 0, name empty, every row freed.
    void Clear();
    void AddItem(uint8_t dur, const std::string& sun, const std::string& mon, const std::string& tue,
                 const std::string& wed, const std::string& thu, const std::string& fri, const std::string& sat,
                 const std::string& hol);
    // SchedId and SchedName from SCHED_ID and SCHED_NAME of the table's current row.
    void LoadHeader(db::TtbTable& table);
    // Appends the BIO_RELAY_DET rows of SchedId from the data module's detail search table, which stays
    // open and filtered.
    void LoadItems();

    // Encodes into a scratch table; answers as Encode and leaves each item's Errors.
    bool Validate();
    // The hand readers' bell table: true when no item has errors and fewer than 100 distinct times are used.
    bool Encode(TRsiBellSchedule& table);
    // The Kronos clocks' list of weekday times, in order of first appearance (holidays left out).
    void BuildKronosTimes(std::vector<TKronosTime>& list) const;
    // Today's bells for the CMI terminals: the largest duration of today's rows times 100 in four digits,
    // then "hhmm" per row in ascending order; empty when nothing rings today.
    void TodayBellText(std::string& text) const;

    int Count() const { return static_cast<int>(items_.size()); }
    TRelayScheduleItem& Items(int index) const { return *items_.at(static_cast<size_t>(index)); }

    int32_t SchedId = 0;
    std::string SchedName;

private:
    std::vector<std::unique_ptr<TRelayScheduleItem>> items_;
};

}  // namespace poller
