// TRelaySchedule: a named bell schedule in memory, its rows in table order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "poller/records/TRelayScheduleItem.h"

namespace db {
class TtbTable;
}

namespace poller {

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

    int Count() const { return static_cast<int>(items_.size()); }
    TRelayScheduleItem& Items(int index) const { return *items_.at(static_cast<size_t>(index)); }

    int32_t SchedId = 0;
    std::string SchedName;

private:
    std::vector<std::unique_ptr<TRelayScheduleItem>> items_;
};

}  // namespace poller
