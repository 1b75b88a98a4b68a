#include "reports/core/tests/DemoMonth.h"

#include "platform/rtl/StringUtils.h"
#include "reports/core/DataModule.h"
#include "reports/core/DayRows.h"
#include "reports/core/EmployeeDaySchedule.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/DemoData.h"
#include "tools/fixture/DemoModel.h"
#include "tools/fixture/Installation.h"

namespace reports::testing {

void InstallDemo(int employees, int days) {
    fixture::InstallationOptions options;
    options.tables = fixture::Catalogue::Instance().Tables();
    fixture::Installation installation(options);
    fixture::WriteDemoData(installation, {employees, days});
}

DemoSession::DemoSession(int employees, int days)
    : last((InstallDemo(employees, days), fixture::demo::LastDemoDay())),
      clock(last + 1 + rtl::EncodeTime(8, 0, 0, 0)),
      useClock(clock),
      dm(std::make_unique<TDM>([this](const std::exception& error) { errors.push_back(error.what()); })) {}

DemoSession::~DemoSession() = default;

std::vector<std::string> EmployeeNumbers(TDM& dm) {
    std::vector<std::string> numbers;
    db::TtbTable& master = dm.tbTableEMP_MASTER;
    for (master.First(); !master.Eof(); master.Next())
        numbers.push_back(rtl::Trim(master.FieldByName("EmpNo")->AsString()));
    return numbers;
}

MonthCounts EvaluateMonth(TDM& dm, const std::vector<std::string>& employees, rtl::TDateTime first,
                          rtl::TDateTime last) {
    MonthCounts counts;
    TEmployeeDaySchedule day(dm);
    for (int i = 1; i <= kExceptionCount; ++i) day.EnableException(i, true);
    TAuditList audit;
    for (const std::string& empNo : employees) {
        day.SetEmployee(empNo);
        for (rtl::TDateTime date = first; date <= last; date += 1) {
            day.SetDate(date);
            for (int shift = 0; shift <= 1; ++shift) {
                day.Calculate(shift);
                day.EnsureEvaluated();
                ++counts.evaluations;
                counts.scheduled += day.ScheduleFound();
                counts.punches += day.PunchCount();
                for (int i = 1; i <= kExceptionCount; ++i) counts.exceptions += day.IsException(i);
            }
            day.LoadAuditTrail(audit);
            counts.corrections += static_cast<int>(audit.size());
            TEmployeeDaySchedule::FreeAuditList(audit);
        }
    }
    return counts;
}

int ReadMonthRows(TDM& dm, const std::vector<std::string>& employees, rtl::TDateTime first, rtl::TDateTime last) {
    int rows = 0;
    const auto count = [&](db::TtbTable&) {
        ++rows;
        return true;
    };
    for (const std::string& empNo : employees)
        for (rtl::TDateTime date = first; date <= last; date += 1)
            for (db::TtbTable* table :
                 {&dm.tbTableDLY_PUNCH, &dm.tbTableDLY_HOUR, &dm.tbTableDLY_ADD, &dm.tbTableSCH_INDIVIDUAL})
                ForEachOfDay(*table, empNo, date, -1, count);
    return rows;
}

}  // namespace reports::testing
