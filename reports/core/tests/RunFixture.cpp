#include "reports/core/tests/RunFixture.h"

#include "platform/rtl/DayNumbers.h"
#include "platform/rtl/StringUtils.h"
#include "reports/core/IProperties.h"
#include "shared/UserIdScramble.h"

namespace reports::testing {

void RunTest::SetUp() {
    DayTest::SetUp();
    fixture::Installation& in = Install();
    const auto user = [&](const char* id, int payRate) {
        in.Table("SYS_ACCESS")
            .Text("UserId", shared::ToAngou(id))
            .Integer("AcsLevel", 3)
            .Integer("PayRate", payRate)
            .Post();
        // Every category open; CLERK's departments restricted to D1.
        for (int field = 0; field < 14; ++field) {
            fixture::TableWriter& access =
                in.Table("ACCESS_FIELDS").Text("UserID", shared::ToAngou(id)).Integer("Field", field);
            access.Text("FieldValue", field == 1 && std::string(id) == "CLERK" ? "D1" : "\n").Post();
        }
    };
    user("BOSS", 0);
    user("CLERK", 1);
    for (const char* code : {"C1", "C2"}) in.Table("CST_CENTER").Text("CostCenter", code).Post();
    for (const char* code : {"D1", "D2"}) in.Table("DEPARTMENT").Text("DeptNo", code).Post();
    in.Table("JOB_CLASS").Text("JobClass", "J1").Post();
    // Weekly, counted from Monday 4 May 2026.
    PayClass().Integer("PayPeriod", 0).Day("PayStart", static_cast<int>(rtl::EncodeDate(2026, 5, 4))).Post();
}

void RunTest::Member(const std::string& empNo, const std::string& department, int activity) {
    Table("EMP_MASTER")
        .Text("EmpNo", empNo)
        .Text("CstCenter", "C1")
        .Text("DptNo", department)
        .Text("JobClass", "J1")
        .Text("PayClass", "W")
        .Integer("ActInact", activity)
        .Post();
}

Properties RunTest::BaseProfile() const {
    const std::string dayNumber = std::to_string(rtl::DateTimeToDayNumber(day));
    return {{prop::kDateInterval, {"6"}},      {prop::kIntervalFirst, {dayNumber}}, {prop::kIntervalLast, {dayNumber}},
            {prop::kCostCenters, {"C1"}},      {prop::kDepartments, {"D1"}},        {prop::kJobClasses, {"J1"}},
            {prop::kPayClasses, {"W"}},        {prop::kSortCount, {"0"}},           {prop::kSections, {"4"}},
            {prop::kOnlyWithExceptions, {"0"}}};
}

TDM& RunTest::Running() {
    if (!dm) {
        Start();
        if (!errors.empty()) throw std::runtime_error(errors.front());
    }
    return *dm;
}

void RunTest::Request(int startTime, int repId) {
    db::TtbTable& requests = Running().tbTablesch_rptsel;
    requests.Open();
    requests.Append();
    requests.FieldByName("StartWeek")->SetAsInteger(3);
    requests.FieldByName("StartTime")->SetAsFloat(startTime);
    requests.FieldByName("Program")->SetAsString("VM6600");
    requests.FieldByName("ReportFormat")->SetAsInteger(repId);
    requests.Post();
    requests.Close();
}

int RunTest::Profile(const Properties& properties, const std::string& owner, const std::string& name) {
    TDM& module = Running();
    const int repId = CreateProfile(module, name.empty() ? "Profile " + std::to_string(++profiles_) : name, owner);
    for (const auto& [code, values] : properties)
        for (const std::string& value : values) WriteProperty(module, repId, code, value);
    return repId;
}

std::vector<std::string> RunTest::Rows(db::TtbTable& table, int repId, const std::vector<std::string>& fields) {
    std::vector<std::string> rows;
    for (table.First(); !table.Eof(); table.Next()) {
        if (table.FieldByName("RepId")->AsInteger() != repId) continue;
        std::string row;
        for (size_t i = 0; i < fields.size(); ++i)
            row += (i ? "|" : "") + rtl::Trim(table.FieldByName(fields[i])->AsString());
        rows.push_back(row);
    }
    return rows;
}

int RunTest::Count(db::TtbTable& table, int repId) {
    int n = 0;
    for (table.First(); !table.Eof(); table.Next())
        if (table.FieldByName("RepId")->AsInteger() == repId) ++n;
    return n;
}

}  // namespace reports::testing
