/*
 * Reads one SCH_AUTO row into TScheduleAuto: number, abbreviation, twenty zone start and template
 * pairs, and the lock-in schedule name.
 */
#include "poller/records/TScheduleAuto.h"

#include "platform/db/TtbTable.h"
#include "platform/rtl/StringUtils.h"

namespace poller {

bool TScheduleAuto::Load(db::TtbTable& t) {
    // A closed table answers false and leaves the fields as they were.
    if (!t.Active()) return false;
    AutoSchNo = t.FieldByName("AutoSchNo")->AsInteger();
    Abbrev = t.FieldByName("Abbrev")->AsString();
    for (int n = 1; n <= 20; ++n) {
        // Column numbers have two digits: zone 1 reads ZoneStart01 and TempNo01.
        const std::string nn = (n < 10 ? "0" : "") + std::to_string(n);
        ZoneStart[static_cast<size_t>(n - 1)] = t.FieldByName("ZoneStart" + nn)->AsInteger();
        TempNo[static_cast<size_t>(n - 1)] = t.FieldByName("TempNo" + nn)->AsInteger();
    }
    LockInSchedule = t.FieldByName("LockInSchedule")->AsString();
    return true;
}

std::string TScheduleAuto::LockInScheduleName() const { return rtl::Trim(LockInSchedule); }

}  // namespace poller
