#include "reports/core/EmployeeDaySchedule.h"

#include <cmath>

#include "platform/rtl/DecimalSum.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"
#include "reports/core/DataModule.h"
#include "reports/core/DayRows.h"
#include "reports/core/TCUtils.h"

namespace reports {
namespace {

std::string Text(db::TtbTable& table, const char* field) { return rtl::Trim(table.FieldByName(field)->AsString()); }

int Int(db::TtbTable& table, const char* field) { return table.FieldByName(field)->AsInteger(); }

// Minutes as stored, in the unit of the hours format; halves go to the even number.
int ConvertHours(int minutes, int format) {
    switch (format) {
        case 0:
            return minutes;
        case 1:
            return static_cast<int>(std::nearbyint(minutes / 60.0 * 1000));
        case 2:
            return static_cast<int>(std::nearbyint(minutes / 60.0 * 100));
        default:
            return 0;
    }
}

std::string TimeText(int minutes) { return TimeToText(MinutesToTime(minutes)); }

}  // namespace

int RoundLength(int length, int unit, int point) {
    if (unit <= 0) return length;
    const int l = length < 0 ? length + 1440 : length;
    return unit * (l / unit) + (l % unit >= point ? unit : 0);
}

TEmployeeDaySchedule::TEmployeeDaySchedule(TDM& dm) : dm_(dm) {
    db::TtbTable& config = dm_.tbTableSYS_CONFIG;
    const bool wasActive = config.Active();
    if (!wasActive) config.Open();
    try {
        config.First();
        hoursFormat_ = config.IsEmpty() ? 0 : Int(config, "HrsMin");
    } catch (...) {
        if (!wasActive) config.Close();
        throw;
    }
    if (!wasActive) config.Close();
}

db::TtbTable& TEmployeeDaySchedule::LocateEmployee() {
    db::TtbTable& master = dm_.tbTableEMP_MASTER;
    if (!LocateByField(master, empNo_, "EmpNo")) throw rtl::Exception("Undefined employee: " + empNo_);
    return master;
}

void TEmployeeDaySchedule::SetEmployee(const std::string& empNo) {
    day_ = 0;
    shift_ = -1;
    ClearSchedule();
    classTemplate_ = 0;
    roundUnit_ = {};
    roundPoint_ = {};
    lateGrace_ = earlyGrace_ = 0;
    holidays_ = {};
    empNo_.clear();
    punches_.clear();
    hours_.clear();
    reasons_.clear();
    found_flags_ = {};
    evaluated_ = false;
    rows_ = DayRows{};

    const std::string number = rtl::Trim(empNo);
    if (!LocateByField(dm_.tbTableEMP_MASTER, number, "EmpNo")) throw rtl::Exception("Undefined employee: " + number);
    empNo_ = number;
    LoadPayClass();
}

void TEmployeeDaySchedule::SetDate(rtl::TDateTime date) {
    if (empNo_.empty()) return;
    day_ = std::floor(date);
    rows_ = DayRows{};  // a day set again is read again
}

void TEmployeeDaySchedule::Calculate(int shift) {
    if (empNo_.empty() || day_ == 0) return;
    shift_ = shift;
    LoadPunches();
    LoadHours();
    LoadReasons();
    LoadSchedule();
    found_flags_ = {};
    evaluated_ = false;
}

void TEmployeeDaySchedule::LoadPayClass() {
    db::TtbTable& master = LocateEmployee();
    const std::string payClass = Text(master, "PayClass");
    db::TtbTable& classes = dm_.tbTablePAY_CLASS;
    if (!LocateByField(classes, payClass, "PayClass")) throw rtl::Exception("Undefined pay class: " + payClass);
    classTemplate_ = Int(classes, "DefaultTemplate");
    for (int n = 1; n <= 3; ++n) {
        roundUnit_[n - 1] = classes.FieldByName("HrsRndUnit" + std::to_string(n))->AsInteger();
        roundPoint_[n - 1] = classes.FieldByName("HrsRndPoint" + std::to_string(n))->AsInteger();
    }
    lateGrace_ = Int(classes, "RevGrcUnit2");
    earlyGrace_ = Int(classes, "RevGrcUnit3");
    for (int n = 1; n <= 20; ++n)
        holidays_[n - 1] = std::floor(classes.FieldByName("Holiday" + std::to_string(n))->AsDateTime());
}

TScheduleRow TScheduleRow::Read(db::TtbTable& row) {
    TScheduleRow r;
    // A template row need not carry a pay code or day modes.
    const db::TField* payCode = row.FindField("PayCode");
    const db::TField* startMode = row.FindField("StdStartMode");
    const db::TField* endMode = row.FindField("StdEndMode");
    r.payCode = payCode ? rtl::Trim(payCode->AsString()) : "";
    r.startTime = Int(row, "StdStartTime");
    r.endTime = Int(row, "StdEndTime");
    r.startMode = startMode ? startMode->AsInteger() : 1;
    r.endMode = endMode ? endMode->AsInteger() : 1;
    r.breakNo = Int(row, "BreakNo");
    const char* const names[5][2] = {{"LunchStart1", "LunchEnd1"},
                                     {"LunchStart2", "LunchEnd2"},
                                     {"BreakStart1", "BreakEnd1"},
                                     {"BreakStart2", "BreakEnd2"},
                                     {"BreakStart3", "BreakEnd3"}};
    for (int w = 0; w < 5; ++w) r.windows[w] = {Int(row, names[w][0]), Int(row, names[w][1])};
    return r;
}

TEmployeeDaySchedule::DayRows& TEmployeeDaySchedule::CurrentDayRows() {
    if (rows_.empNo == empNo_ && rows_.day == day_) return rows_;
    rows_ = DayRows{};
    // Rows of a shift other than 0 and 1 belong to no shift the report knows.
    const auto shiftOf = [](db::TtbTable& t) { return Int(t, "ShiftMode"); };
    ForEachOfDay(dm_.tbTableDLY_PUNCH, empNo_, day_, -1, [&](db::TtbTable& t) {
        const int shift = shiftOf(t);
        if (shift != 0 && shift != 1) return true;
        const int pap = Int(t, "Pap");
        rows_.punches[shift].push_back({Text(t, "ExceptCode"), Int(t, "ActlTime"),
                                        t.FieldByName("ActlDate")->AsDateTime(), pap == 1 || pap == 3,
                                        Text(t, "Reason")});
        return true;
    });
    ForEachOfDay(dm_.tbTableDLY_HOUR, empNo_, day_, -1, [&](db::TtbTable& t) {
        const int shift = shiftOf(t);
        if (shift != 0 && shift != 1) return true;
        rows_.hours[shift].push_back({Text(t, "PayCode"), ConvertHours(Int(t, "ZoneHour"), hoursFormat_),
                                      Text(t, "CostCenter"), Text(t, "Department"), Text(t, "JobClass"),
                                      Int(t, "ZoneCode"), t.FieldByName("ZoneWage")->AsFloat()});
        return true;
    });
    ForEachOfDay(dm_.tbTableDLY_ADD, empNo_, day_, -1, [&](db::TtbTable& t) {
        const int shift = shiftOf(t);
        const std::string reason = Text(t, "Reason");
        if (reason.empty() || (shift != 0 && shift != 1)) return true;
        TReasonsInfo entry{reason, rkHoursAddition, 0, 0, ""};
        if (Int(t, "Addtype") != 0) {
            entry.kind = rkDollarAddition;
            entry.dollars = t.FieldByName("AddDoll")->AsCurrency();
        } else if (const int minutes = Int(t, "AddHour"); minutes != 0) {
            // Kept in minutes like the hour entries, and shown in the same unit.
            entry.hours = ConvertHours(minutes, hoursFormat_);
            entry.detail = Text(t, "PayCode");
        } else {
            entry.detail = "Absence";
        }
        rows_.additions[shift].push_back(entry);
        return true;
    });
    ForEachOfDay(dm_.tbTableSCH_INDIVIDUAL, empNo_, day_, -1, [&](db::TtbTable& t) {
        const int shift = shiftOf(t);
        if (shift == 0 || shift == 1) rows_.individual[shift].push_back(TScheduleRow::Read(t));
        return true;
    });
    rows_.empNo = empNo_;
    rows_.day = day_;
    return rows_;
}

void TEmployeeDaySchedule::LoadPunches() {
    punches_.clear();
    if (shift_ == 0 || shift_ == 1) punches_ = CurrentDayRows().punches[shift_];
}

void TEmployeeDaySchedule::LoadHours() {
    hours_.clear();
    if (shift_ == 0 || shift_ == 1) hours_ = CurrentDayRows().hours[shift_];
}

void TEmployeeDaySchedule::LoadReasons() {
    reasons_.clear();
    if (shift_ == 0 || shift_ == 1) reasons_ = CurrentDayRows().additions[shift_];
    // A punch with a reason opens an entry; the punch after it closes the entry with its time, and its own
    // reason is not read.
    bool open = false;
    for (const TPunchInfo& punch : punches_) {
        if (open) {
            reasons_.back().detail += " - " + TimeText(punch.time);
            open = false;
        } else if (!punch.reason.empty()) {
            reasons_.push_back({punch.reason, rkPunchReason, 0, 0, TimeText(punch.time)});
            open = true;
        }
    }
}

rtl::TDateTime TEmployeeDaySchedule::PunchTime(int n) const { return MinutesToTime(punches_[n - 1].time); }

int TEmployeeDaySchedule::TotalHours() const {
    int total = 0;
    for (const THoursInfo& h : hours_) total += h.hours;
    return total;
}

double TEmployeeDaySchedule::TotalWages() const {
    // The day's amount is itself a total of its entries: added as decimals, it agrees with them.
    rtl::DecimalSum total;
    for (const THoursInfo& h : hours_) total.Add(h.wage);
    return total.Value();
}

bool TEmployeeDaySchedule::IsHoliday() const {
    for (rtl::TDateTime holiday : holidays_)
        if (holiday != 0 && holiday == day_) return true;
    return false;
}

bool TEmployeeDaySchedule::IsPaidType(const std::string& payCode) {
    const std::string code = rtl::Trim(payCode);
    if (code.empty()) return false;
    db::TtbTable& codes = dm_.tbTablePAY_CODE;
    if (!LocateByField(codes, code, "PayCode")) throw rtl::Exception("Undefined pay code: " + code);
    return Int(codes, "PayType") == 1;
}

bool TEmployeeDaySchedule::PaysToSchedule() { return Int(LocateEmployee(), "PayToSchedule") == 1; }

}  // namespace reports
