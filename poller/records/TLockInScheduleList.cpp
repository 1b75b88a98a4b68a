/*
 * Turns lock-in schedules read from LOCK IN SCHEDULE into the forms the terminals take. Each
 * schedule holds four start/end windows in minutes. WindowText and WindowCount render these
 * windows as shifted five-digit pairs for the CMI terminals. FillTimeZoneTable packs the first 60
 * schedules into fixed byte slots of the hand readers' time-zone table.
 */
#include "poller/records/TLockInScheduleList.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/StringUtils.h"
#include "poller/records/ReferenceList.h"
#include "poller/records/Utils.h"

namespace poller {
namespace {

// Schedules past the 60th get no slot in the time-zone table.
constexpr int kMaxZones = 60;
// Schedule k's 12 bytes start at this base plus 12k, so schedule 1 takes bytes 1488 to 1499.
constexpr size_t kZoneBase = 1476;

// Pads on the left with zeros: 480 gives "00480".
std::string FiveDigits(int value) { return PadString(rtl::IntToStr(value), 5, '0', shared::kPadLeft); }

// A window as the CMI terminals count it: start and end shifted by a day, five digits each.
std::string WindowPair(int start, int end) { return FiveDigits(start + 1440) + FiveDigits(end + 1440); }

}  // namespace

// Columns Start1..Start4 and End1..End4 fill windows 0 to 3; the answer is always true.
bool TLockInSchedule::Load(db::TtbTable& t) {
    ScheduleName = t.FieldByName("ScheduleName")->AsString();
    for (int n = 0; n < 4; ++n) {
        Start[static_cast<size_t>(n)] = t.FieldByName("Start" + std::to_string(n + 1))->AsInteger();
        End[static_cast<size_t>(n)] = t.FieldByName("End" + std::to_string(n + 1))->AsInteger();
    }
    return true;
}

std::string TLockInSchedule::WindowText() const {
    std::string text;
    for (int n = 0; n < 4; ++n)
        if (!WindowEmpty(n)) text += "00" + WindowPair(Start[static_cast<size_t>(n)], End[static_cast<size_t>(n)]);
    return text;
}

void TLockInScheduleList::Load() {
    TExtList<TLockInSchedule>::Load();
    LoadTableRows<TLockInSchedule>(*this, "LOCK IN SCHEDULE", " 0 - ScheduleName");
}

int TLockInScheduleList::IndexOfName(const std::string& name) const {
    const std::string wanted = rtl::Trim(name);
    for (int i = 0; i < Count(); ++i)
        if (rtl::Trim(Items(i)->ScheduleName) == wanted) return i;
    return -1;
}

int TLockInScheduleList::WindowCount() const {
    // The whole day (minutes 0 to 1439, shifted) is counted first, so the result is at least 1
    // with no schedules, and a window equal to it is not counted again.
    std::vector<std::string> windows{"0144002879"};
    for (const auto& schedule : items_)
        for (int n = 0; n < 4; ++n) {
            if (schedule->WindowEmpty(n)) continue;
            const std::string pair =
                WindowPair(schedule->Start[static_cast<size_t>(n)], schedule->End[static_cast<size_t>(n)]);
            // The linear search drops pairs already seen, across all schedules.
            if (std::find(windows.begin(), windows.end(), pair) == windows.end()) windows.push_back(pair);
        }
    return static_cast<int>(windows.size());
}

void TLockInScheduleList::FillTimeZoneTable(TRsiTimeZoneTable& table) const {
    // Zeroing first leaves slot 0 and the slots past the last schedule all zero.
    table.fill(0);
    for (int k = 1; k <= std::min(Count(), kMaxZones); ++k) {
        const TLockInSchedule& schedule = *Items(k - 1);
        uint8_t* zone = table.data() + kZoneBase + 12 * static_cast<size_t>(k);
        for (size_t n = 0; n < 4; ++n) {
            // Dividing minutes by 6 truncates to tenths of an hour: 480 gives 80, 1439 gives 239.
            // An empty window writes 0 and 0.
            zone[3 * n] = static_cast<uint8_t>(schedule.Start[n] / 6);
            zone[3 * n + 1] = static_cast<uint8_t>(schedule.End[n] / 6);
            zone[3 * n + 2] = 127;
        }
    }
}

}  // namespace poller
