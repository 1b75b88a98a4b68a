// The schedule in force for the loaded day and shift: the chain of sources, templates and slots.
#include <cstdio>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/StringUtils.h"
#include "reports/core/DataModule.h"
#include "reports/core/DayRows.h"
#include "reports/core/EmployeeDaySchedule.h"

namespace reports {
namespace {

std::string Text(db::TtbTable& table, const std::string& field) {
    return rtl::Trim(table.FieldByName(field)->AsString());
}

int Int(db::TtbTable& table, const std::string& field) { return table.FieldByName(field)->AsInteger(); }

std::string Numbered(const char* stem, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d", stem, n);
    return name;
}

std::string Message(const char* format, int number) {
    char text[64];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

// Whether time t lies in the zone from s1 to s2. A zone whose end lies before its start (it passes midnight,
// or the zones after it are empty and hold 0) takes every time that no earlier zone took.
bool InZone(int t, int s1, int s2) {
    if (s1 <= s2) return s1 <= t && t < s2;
    return t <= 1440 || t < s1;
}

}  // namespace

void TEmployeeDaySchedule::ResetSlots() {
    for (int i = 0; i < kSlots; ++i) slots_[i] = TSlot{-1, -1, 0, 0, i < 2};
    lunchSlots_ = breakSlots_ = 0;
}

void TEmployeeDaySchedule::ClearSchedule() {
    found_ = false;
    payCode_.clear();
    startTime_ = endTime_ = -1;
    startOffset_ = endOffset_ = 0;
    ResetSlots();
}

bool TEmployeeDaySchedule::AnySlotInUse() const {
    for (const TSlot& slot : slots_)
        if (slot.InUse()) return true;
    return false;
}

int TEmployeeDaySchedule::WeekdayNumber() const {
    const int sundayFirst = rtl::DayOfWeek(day_);  // 1 Sunday to 7 Saturday
    return sundayFirst == 1 ? 7 : sundayFirst - 1;
}

void TEmployeeDaySchedule::LoadSchedule() {
    // Every shift starts from no schedule, so that nothing of the previous shift or day is judged again.
    ClearSchedule();
    if (empNo_.empty() || day_ == 0 || shift_ < 0 || shift_ > 1) return;

    if (TryIndividualSchedule()) return;
    if (shift_ != 0) return;

    if (!punches_.empty() || !IsHoliday()) {
        if (const int number = TemplateByFirstPunch(); number > 0) {
            LoadTemplate(number);
            found_ = true;
            if (!AnySlotInUse()) DefaultSlots();
            return;
        }
    }
    if (const int number = AutomaticTemplate(); number > 0) {
        LoadTemplate(number);
        found_ = true;
        if (!AnySlotInUse()) DefaultSlots();
        return;
    }
    // The default templates give times and slots without making the day a scheduled one; the employee's
    // own ends the chain.
    if (!punches_.empty()) {
        int number = 0;
        EmployeeDefault(number, payCode_);
        if (number > 0) {
            LoadTemplate(number);
            return;
        }
    }
    if (classTemplate_ > 0) LoadTemplate(classTemplate_);
}

bool TEmployeeDaySchedule::TryIndividualSchedule() {
    const std::vector<TScheduleRow>& rows = CurrentDayRows().individual[shift_];
    if (rows.empty()) return false;
    const TScheduleRow& row = rows.front();
    payCode_ = row.payCode;
    if (payCode_.empty()) return false;
    startTime_ = row.startTime;
    endTime_ = row.endTime;
    startOffset_ = row.startMode - 1;
    endOffset_ = row.endMode - 1;
    LoadBreaks(row);
    found_ = true;
    if (!AnySlotInUse()) DefaultSlots();
    return true;
}

int TEmployeeDaySchedule::TemplateByFirstPunch() {
    int t = 0;
    if (!punches_.empty()) {
        t = punches_.front().time;
        if (t < 0)
            throw rtl::Exception("Data error in DLY_PUNCH table!\n\r" + rtl::DateToStr(day_) + ": wrong punch time!");
    }
    db::TtbTable& master = LocateEmployee();
    payCode_.clear();
    int number = 0;
    const std::string d = std::to_string(WeekdayNumber());
    if (shift_ == 0 && Int(master, "AutoUse" + d) == 1) {
        payCode_ = Text(master, "AutoPayCode" + d);
        number = Int(master, "AutoSchdlNo" + d);
    }
    if (number <= 0) return 0;

    db::TtbTable& autos = dm_.tbTableSCH_AUTO;
    if (!autos.FindKey({number})) throw rtl::Exception(Message("Undefined auto schedule # %d", number));
    if (punches_.empty()) return Int(autos, "TempNo01");
    int starts[21];
    for (int n = 1; n <= 20; ++n) starts[n] = Int(autos, Numbered("ZoneStart", n));
    for (int n = 1; n <= 19; ++n)
        if (InZone(t, starts[n], starts[n + 1])) return Int(autos, Numbered("TempNo", n));
    if (InZone(t, starts[20], starts[1])) return Int(autos, "TempNo20");
    return 0;
}

int TEmployeeDaySchedule::AutomaticTemplate() {
    db::TtbTable& master = LocateEmployee();
    const std::string d = std::to_string(WeekdayNumber());
    if (Int(master, "AutoUse" + d) != 1) return 0;
    return Int(master, "AutoTemplate" + d);
}

void TEmployeeDaySchedule::EmployeeDefault(int& templateNumber, std::string& payCode) {
    db::TtbTable& master = LocateEmployee();
    templateNumber = Int(master, "DefaultTemplate");
    payCode = templateNumber > 0 ? Text(master, "DefaultPayCode") : std::string();
}

void TEmployeeDaySchedule::DefaultSlots() {
    // Only the windows: the schedule's times and pay code stay those of the source that found it.
    int number = 0;
    std::string ignoredPayCode;
    EmployeeDefault(number, ignoredPayCode);
    if (number > 0) LoadTemplateSlots(number);
    if (!AnySlotInUse() && classTemplate_ >= 1) LoadTemplateSlots(classTemplate_);
}

db::TtbTable& TEmployeeDaySchedule::FindTemplate(int number) {
    db::TtbTable& templates = dm_.tbTableSCH_TEMPLATE;
    if (!templates.FindKey({number})) throw rtl::Exception(Message("Undefined schedule template # %d", number));
    return templates;
}

void TEmployeeDaySchedule::LoadTemplateSlots(int number) { LoadBreaks(FindTemplate(number)); }

void TEmployeeDaySchedule::LoadTemplate(int number) {
    if (number < 1) return;
    db::TtbTable& row = FindTemplate(number);
    startTime_ = Int(row, "StdStartTime");
    endTime_ = Int(row, "StdEndTime");
    startOffset_ = 0;
    endOffset_ = endTime_ < startTime_ ? 1 : 0;
    LoadBreaks(row);
}

void TEmployeeDaySchedule::LoadBreaks(const TScheduleRow& row) {
    ResetSlots();
    // Lunch windows 1 and 2 are slots 0 and 1, break windows 1 to 3 slots 2 to 4.
    for (int w = 0; w < 5; ++w)
        if (row.windows[w][0] != row.windows[w][1]) SetSlot(row.windows[w][0], row.windows[w][1], w, row.breakNo);
}

void TEmployeeDaySchedule::SetSlot(int start, int end, int slot, int breakNo) {
    if (breakNo <= 0) return;
    TSlot& s = slots_[slot];
    s.start = start;
    s.end = end;
    if (slot == 0) {
        s.deduct = 0;
        s.accept = 0;
        s.lunch = true;
        ++lunchSlots_;
        return;
    }
    db::TtbTable& rules = dm_.tbTableBREAK_LUNCH;
    if (!rules.FindKey({breakNo})) throw rtl::Exception(Message("Undefined break type # %d", breakNo));
    const std::string n = std::to_string(slot);
    s.deduct = Int(rules, "BreakDeduct" + n);
    s.accept = Int(rules, "BreakAccept" + n);
    s.lunch = Int(rules, "BreakType" + n) == 1;
    ++(s.lunch ? lunchSlots_ : breakSlots_);
}

}  // namespace reports
