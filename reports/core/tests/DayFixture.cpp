#include "reports/core/tests/DayFixture.h"

#include "reports/core/ExceptionCodes.h"

namespace reports::testing {
namespace {

void WriteWindows(fixture::TableWriter& t, const Windows& w) {
    t.Integer("LunchStart1", w.lunch1[0]).Integer("LunchEnd1", w.lunch1[1]);
    t.Integer("LunchStart2", w.lunch2[0]).Integer("LunchEnd2", w.lunch2[1]);
    t.Integer("BreakStart1", w.break1[0]).Integer("BreakEnd1", w.break1[1]);
    t.Integer("BreakStart2", w.break2[0]).Integer("BreakEnd2", w.break2[1]);
    t.Integer("BreakStart3", w.break3[0]).Integer("BreakEnd3", w.break3[1]);
}

}  // namespace

void DayTest::SetUp() {
    ReportsTest::SetUp();
    fixture::TableWriter& codes = Table("PAY_CODE");
    codes.Integer("OrderNo", 1).Text("PayCode", "REG").Integer("Paytype", 0).Post();
    codes.Integer("OrderNo", 2).Text("PayCode", "HOL").Integer("Paytype", 1).Post();
    codes.Integer("OrderNo", 3).Text("PayCode", "CB").Integer("Paytype", 0).Post();
}

void DayTest::Punch(int serial, int time, const std::string& code, int shift, int pap, const std::string& reason,
                    rtl::TDateTime date) {
    const int calc = static_cast<int>(date ? date : day);
    Table("DLY_PUNCH")
        .Text("EmpNo", emp)
        .Day("CalcDate", calc)
        .Integer("ShiftMode", shift)
        .Integer("SerialNo", serial)
        .Day("ActlDate", calc)
        .Integer("ActlTime", time)
        .Text("ExceptCode", code)
        .Integer("Pap", pap)
        .Text("Reason", reason)
        .Post();
}

void DayTest::Hours(int serial, const std::string& payCode, int minutes, int shift, double wage, rtl::TDateTime date) {
    Table("DLY_HOUR")
        .Text("EmpNo", emp)
        .Day("CalcDate", static_cast<int>(date ? date : day))
        .Integer("ShiftMode", shift)
        .Integer("SerialNo", serial)
        .Text("PayCode", payCode)
        .Integer("ZoneHour", minutes)
        .Number("ZoneWage", wage)
        .Post();
}

void DayTest::Rule(int breakNo, std::vector<std::array<int, 3>> windows) {
    fixture::TableWriter& t = Table("BREAK_LUNCH");
    t.Integer("BreakNo", breakNo);
    for (size_t i = 0; i < windows.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        t.Integer("BreakDeduct" + n, windows[i][0])
            .Integer("BreakAccept" + n, windows[i][1])
            .Integer("BreakType" + n, windows[i][2]);
    }
    t.Post();
}

void DayTest::Template(int number, int start, int end, int breakNo, const Windows& windows) {
    fixture::TableWriter& t = Table("SCH_TEMPLATE");
    t.Integer("TempNo", number)
        .Integer("StdStartTime", start)
        .Integer("StdEndTime", end)
        .Integer("BreakNo", breakNo)
        .Text("PayCode", "REG");
    WriteWindows(t, windows);
    t.Post();
}

void DayTest::Individual(const std::string& payCode, int start, int end, int breakNo, const Windows& windows, int shift,
                         rtl::TDateTime date, int endMode) {
    fixture::TableWriter& t = Table("SCH_INDIVIDUAL");
    t.Text("EmpNo", emp)
        .Day("SchDate", static_cast<int>(date ? date : day))
        .Integer("ShiftMode", shift)
        .Text("PayCode", payCode)
        .Integer("StdStartMode", 1)
        .Integer("StdStartTime", start)
        .Integer("StdEndMode", endMode)
        .Integer("StdEndTime", end)
        .Integer("BreakNo", breakNo);
    WriteWindows(t, windows);
    t.Post();
}

void DayTest::BreakWindowSchedule() {
    Rule(1, {{0, 0, 0}, {15, 60, 2}});
    Windows windows;
    windows.break1[0] = 600, windows.break1[1] = 615;
    Employee().Post();
    PayClass().Post();
    Individual("REG", 480, 960, 1, windows);
}

TEmployeeDaySchedule& DayTest::Load(int shift) {
    if (!dm) {
        Start();
        if (!errors.empty()) throw std::runtime_error(errors.front());
        schedule = std::make_unique<TEmployeeDaySchedule>(*dm);
        for (int i = 1; i <= kExceptionCount; ++i) schedule->EnableException(i, true);
        schedule->SetEmployee(emp);
    }
    schedule->SetDate(day);
    schedule->Calculate(shift);
    return *schedule;
}

std::string DayTest::FoundNow() {
    schedule->EvaluateExceptions();
    std::string found;
    for (int i = 1; i <= kExceptionCount; ++i)
        if (schedule->IsException(i)) found += (found.empty() ? "" : " ") + ExceptionCode(i);
    return found;
}

std::string DayTest::Found(int shift) {
    Load(shift);
    return FoundNow();
}

}  // namespace reports::testing
