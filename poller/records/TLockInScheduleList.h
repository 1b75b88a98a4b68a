// Lock-in schedules ("LOCK IN SCHEDULE") in memory: four windows of minutes each, and the forms the CMI
// terminals and the hand readers take them in.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "poller/records/TExtObject.h"
#include "poller/rsi/RsiRecords.h"

namespace poller {

class TLockInSchedule : public TExtObject {
public:
    bool Load(db::TtbTable& dataSet) override;
    // Per window that is not empty: "00", start + 1440 and end + 1440 in five digits each.
    std::string WindowText() const;
    // Start and end both 0.
    bool WindowEmpty(int window) const { return Start[window] == 0 && End[window] == 0; }

    std::string ScheduleName;
    std::array<int32_t, 4> Start{}, End{};  // minutes since midnight
};

class TLockInScheduleList : public TExtList<TLockInSchedule> {
public:
    // Every schedule in " 0 - ScheduleName" order.
    void Load() override;
    // 0-based position of the first schedule whose trimmed name is the trimmed argument; -1 when none.
    int IndexOfName(const std::string& name) const;
    // Distinct windows, counting the whole day.
    int WindowCount() const;
    // The hand readers' time-zone table: schedule k (from 1, at most 60) in the 12 bytes from 1476 + 12k,
    // three bytes per window: start and end in tenths of an hour, then 127.
    void FillTimeZoneTable(TRsiTimeZoneTable& table) const;
};

}  // namespace poller
