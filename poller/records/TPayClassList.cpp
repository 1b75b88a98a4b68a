/*
 * Loads pay classes from PAY_CLASS, copying each column of a row into a TPayClass field and
 * numbered column groups into fixed arrays. Also works out the start and end dates of a class's
 * pay period from its period kind, its start date and today's date. The list is read in index
 * order and searched by trimmed class code.
 */
#include "poller/records/TPayClassList.h"

#include "platform/rtl/Clock.h"
#include "platform/rtl/StringUtils.h"
#include "poller/records/ReferenceList.h"
#include "shared/selection/PayPeriods.h"

namespace poller {
namespace {

// Reads columns prefix1 to prefixN into values[0] to values[N-1]; for example "WeekHour" with N =
// 3 reads WeekHour1, WeekHour2 and WeekHour3.
template <size_t N>
void ReadNumbers(db::TtbTable& t, const std::string& prefix, std::array<int32_t, N>& values) {
    for (size_t i = 0; i < N; ++i) values[i] = t.FieldByName(prefix + std::to_string(i + 1))->AsInteger();
}

}  // namespace

// Every name used here must match a PAY_CLASS column; the answer is always true.
bool TPayClass::Load(db::TtbTable& t) {
    const auto text = [&](const std::string& name) { return t.FieldByName(name)->AsString(); };
    const auto number = [&](const std::string& name) { return t.FieldByName(name)->AsInteger(); };
    PayClass = text("PayClass");
    PayAbrvate = text("PayAbrvate");
    CompCode = text("CompCode");
    PayDescrip = text("PayDescrip");
    PayPeriod = number("PayPeriod");
    PayStart = t.FieldByName("PayStart")->AsDateTime();
    OtReset = number("OtReset");
    WeekStart = number("WeekStart");
    ReadNumbers(t, "WeekHour", WeekHour);
    ReadNumbers(t, "WeekPayCode", WeekPayCode);
    DayChange = number("DayChange");
    OffHours = number("OffHours");
    DayOverride = number("DayOverride");
    ZoneDecision = number("ZoneDecision");
    ReadNumbers(t, "OpenTmUnit", OpenTmUnit);
    ReadNumbers(t, "OpenTmPoint", OpenTmPoint);
    ReadNumbers(t, "FixedTmUnit", FixedTmUnit);
    ReadNumbers(t, "FixedTmPoint", FixedTmPoint);
    ReadNumbers(t, "HrsRndUnit", HrsRndUnit);
    ReadNumbers(t, "HrsRndPoint", HrsRndPoint);
    ReadNumbers(t, "RevGrcUnit", RevGrcUnit);
    ReadNumbers(t, "RevGrcPoint", RevGrcPoint);
    DayMinHour = number("DayMinHour");
    SchRotate = number("SchRotate");
    RotatePeriod = number("RotatePeriod");
    ConsecDay1 = number("ConsecDay1");
    ConsecPay1 = text("ConsecPay1");
    ConsecDay2 = number("ConsecDay2");
    ConsecPay2 = text("ConsecPay2");
    ConsecPeriod = number("ConsecPeriod");
    ConsecWeek = number("ConsecWeek");
    ConsecDay = number("ConsecDay");
    // Holiday columns are numbered 1 to 20 and land at index 0 to 19 of the five holiday arrays.
    for (size_t i = 0; i < 20; ++i) {
        const std::string n = std::to_string(i + 1);
        Holiday[i] = t.FieldByName("Holiday" + n)->AsDateTime();
        HolDesc[i] = text("HolDesc" + n);
        HolPayCode[i] = text("HolPayCode" + n);
        ZoneCode[i] = number("ZoneCode" + n);
        HolPayHour[i] = number("HolPayHour" + n);
    }
    DefaultTemplate = number("DefaultTemplate");
    DefaultPaycode = text("DefaultPaycode");
    DefaultZonediff = number("DefaultZonediff");
    return true;
}

void TPayClass::PayPeriodDates(int offset, rtl::TDateTime& start, rtl::TDateTime& end) const {
    // Zeroing before the range check makes an invalid PayPeriod answer 0 for both dates.
    start = 0;
    end = 0;
    if (PayPeriod < 0 || PayPeriod > 3) return;
    // Today's date is the reference, so the same offset can give a different range on another day.
    const selection::TDateRange range = selection::PayPeriodDates(offset, PayPeriod, PayStart, rtl::Date());
    start = range.Start;
    end = range.End;
}

void TPayClassList::Load() {
    TExtList<TPayClass>::Load();
    LoadTableRows<TPayClass>(*this, "PAY_CLASS", " 0 - PayClass");
}

TPayClass* TPayClassList::Find(const std::string& payClass) const {
    return FindTrimmed(*this, payClass, [](const TPayClass& c) { return c.PayClass; });
}

}  // namespace poller
