// One SCH_AUTO row: an automatic schedule with its twenty zones.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "poller/records/TExtObject.h"

namespace poller {

class TScheduleAuto : public TExtObject {
public:
    bool Load(db::TtbTable& dataSet) override;
    // LockInSchedule, trimmed.
    std::string LockInScheduleName() const;

    int32_t AutoSchNo = 0;
    std::string Abbrev;
    std::array<int32_t, 20> ZoneStart{}, TempNo{};  // zones 01 to 20
    std::string LockInSchedule;
};

}  // namespace poller
