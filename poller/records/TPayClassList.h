// Pay classes (PAY_CLASS) in memory: every column of a row, and the pay periods of a class.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/rtl/DateTime.h"
#include "poller/records/TExtObject.h"

namespace poller {

class TPayClass : public TExtObject {
public:
    bool Load(db::TtbTable& dataSet) override;
    // The period `offset` periods after the one that holds today (0). A PayPeriod outside 0 to 3 leaves
    // start and end at 0.
    void PayPeriodDates(int offset, rtl::TDateTime& start, rtl::TDateTime& end) const;

    std::string PayClass, PayAbrvate, CompCode, PayDescrip;
    int32_t PayPeriod = 0;  // 0 weekly, 1 bi-weekly, 2 semi-monthly, 3 monthly
    rtl::TDateTime PayStart = 0;
    int32_t OtReset = 0, WeekStart = 0;
    std::array<int32_t, 3> WeekHour{}, WeekPayCode{};
    int32_t DayChange = 0, OffHours = 0, DayOverride = 0, ZoneDecision = 0;
    std::array<int32_t, 4> OpenTmUnit{}, OpenTmPoint{}, FixedTmUnit{}, FixedTmPoint{};
    std::array<int32_t, 3> HrsRndUnit{}, HrsRndPoint{};
    std::array<int32_t, 4> RevGrcUnit{}, RevGrcPoint{};
    int32_t DayMinHour = 0, SchRotate = 0, RotatePeriod = 0, ConsecDay1 = 0;
    std::string ConsecPay1;
    int32_t ConsecDay2 = 0;
    std::string ConsecPay2;
    int32_t ConsecPeriod = 0, ConsecWeek = 0, ConsecDay = 0;
    std::array<rtl::TDateTime, 20> Holiday{};
    std::array<std::string, 20> HolDesc, HolPayCode;
    std::array<int32_t, 20> ZoneCode{}, HolPayHour{};
    int32_t DefaultTemplate = 0;
    std::string DefaultPaycode;
    int32_t DefaultZonediff = 0;
};

class TPayClassList : public TExtList<TPayClass> {
public:
    // Every pay class in " 0 - PayClass" order.
    void Load() override;
    // The first class whose trimmed code is the trimmed argument; null when none.
    TPayClass* Find(const std::string& payClass) const;
};

}  // namespace poller
