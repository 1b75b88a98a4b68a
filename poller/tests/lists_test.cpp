// The download lists over a small installation: reference lists and their algorithms, pay periods with
// the clock fixed, the employee lists with hours worked and benefit balances, employee messages, and the
// table masks checked as a name is typed.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "poller/data/Tdm.h"
#include "poller/records/TAccrualDetailList.h"
#include "poller/records/TAccrualPaycodesList.h"
#include "poller/records/TDepartmentList.h"
#include "poller/records/TEmployeeList.h"
#include "poller/records/TEmployeeMessage.h"
#include "poller/records/TEmployeeMessageList.h"
#include "poller/records/TLockInScheduleList.h"
#include "poller/records/TPayClassList.h"
#include "poller/records/TPayCodeList.h"
#include "poller/tests/PollerFixture.h"

namespace poller {
namespace {

// D gives the date value for that year, month and day.
rtl::TDateTime D(int y, int m, int d) { return rtl::EncodeDate(y, m, d); }

// Pay period codes are used as the case names show: 0 weekly, 1 bi-weekly, 2 semi-monthly, 3
// monthly. Code 4 gives 0 for both dates. The offset moves whole periods: weekly from Sunday 27
// December, offset -1 gives 20 to 26 December.
TEST(PayPeriods, OfAPayClassAsOfToday) {
    struct Case {
        const char* what;
        int payPeriod;
        rtl::TDateTime payStart, today;
        int offset;
        rtl::TDateTime start, end;
    };
    const Case cases[] = {
        {"semi-monthly from day 1 on the 20th", 2, D(2026, 1, 1), D(2026, 3, 20), 0, D(2026, 3, 16), D(2026, 3, 31)},
        {"monthly from day 10 on 5 January", 3, D(2026, 6, 10), D(2027, 1, 5), 0, D(2026, 12, 10), D(2027, 1, 9)},
        {"weekly, the period before", 0, D(2026, 12, 27), D(2027, 1, 2), -1, D(2026, 12, 20), D(2026, 12, 26)},
        {"weekly, this period", 0, D(2026, 12, 27), D(2027, 1, 2), 0, D(2026, 12, 27), D(2027, 1, 2)},
        {"weekly, the period after", 0, D(2026, 12, 27), D(2027, 1, 2), 1, D(2027, 1, 3), D(2027, 1, 9)},
        {"bi-weekly, the period before", 1, D(2026, 12, 20), D(2027, 1, 5), -1, D(2026, 12, 20), D(2027, 1, 2)},
        {"bi-weekly, this period", 1, D(2026, 12, 20), D(2027, 1, 5), 0, D(2027, 1, 3), D(2027, 1, 16)},
        {"bi-weekly, the period after", 1, D(2026, 12, 20), D(2027, 1, 5), 1, D(2027, 1, 17), D(2027, 1, 30)},
        {"semi-monthly cut on the 30th in February", 2, D(2026, 1, 15), D(2027, 2, 20), 0, D(2027, 2, 15),
         D(2027, 2, 28)},
        {"semi-monthly, the period from the 30th of February", 2, D(2026, 1, 15), D(2027, 2, 20), 1, D(2027, 3, 1),
         D(2027, 3, 14)},
        {"monthly from the 31st, the period of April", 3, D(2027, 1, 31), D(2027, 4, 20), 0, D(2027, 3, 31),
         D(2027, 4, 30)},
        {"monthly from the 31st, the period after April", 3, D(2027, 1, 31), D(2027, 4, 20), 1, D(2027, 5, 1),
         D(2027, 5, 30)},
        {"weekly from a start after today", 0, D(2027, 1, 10), D(2027, 1, 2), 0, D(2026, 12, 27), D(2027, 1, 2)},
        {"an unknown kind of period", 4, D(2026, 1, 1), D(2027, 1, 2), 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The clock stands at 18:00 of the given day, which shows the time of day does not shift
        // the period.
        rtl::ManualClock clock{c.today + 0.75};
        rtl::ClockOverride useClock{clock};
        TPayClass payClass;
        payClass.PayPeriod = c.payPeriod;
        payClass.PayStart = c.payStart;
        // Both dates start at -1, so the unknown-kind case proves the call writes 0 to them.
        rtl::TDateTime start = -1, end = -1;
        payClass.PayPeriodDates(c.offset, start, end);
        EXPECT_EQ(start, c.start) << c.what;
        EXPECT_EQ(end, c.end) << c.what;
    }
}

// Tenths are cut toward zero: 12.56 gives 125, -3.75 gives -37 and 0.05 gives 0. Blanks around the
// number and a leading "+" are accepted. A comma, a second point or a bare sign raises
// EConvertError.
TEST(HoursText, WholeTenthsReadWithAPoint) {
    const std::pair<const char*, int> cases[] = {{"12.56", 125}, {"-3.75", -37}, {"12.37", 123}, {"2.3", 23},
                                                 {" 5 ", 50},    {"0.05", 0},    {"-0.3", -3},   {"+1", 10}};
    for (const auto& [text, tenths] : cases) EXPECT_EQ(HoursTextToTenths(text), tenths) << text;
    for (const char* text : {"", "abc", "12,5", "1.2.3", "-"})
        EXPECT_THROW(HoursTextToTenths(text), rtl::EConvertError) << text;
}

class ListsTest : public testing::PollerTest {};

// The seven policy rows hold "vac", a lowercase copy of VAC, and JUR as the seventh code.
TEST_F(ListsTest, BenefitCodesAndBalances) {
    const char* codes[] = {"VAC", "SCK", "vac", "PER", "FLT", "BRV", "JUR"};
    for (int i = 0; i < 7; ++i)
        Table("ACCRUAL_PAYCODES").Text("POLPolicyName", "P" + std::to_string(i)).Text("PAYPaycode", codes[i]).Post();
    AddEmployee("E1", "1");
    AddEmployee("E2", "2");
    AddEmployee("E3", "3", "Inactive", 1);
    const std::tuple<const char*, const char*, const char*> details[] = {
        {"E1", "VAC", "12.56"}, {"E1", "vac", "-3.75"}, {"E1", "JUR", "8"}, {"E1", "BRV", "12.37"},
        {"E2", "SCK", "-1.5"},  {"E3", "PER", "2.3"},   {" E1", "FLT", "1"}};
    for (const auto& [empNo, code, hours] : details)
        Table("ACCRUAL_DETAIL").Text("EmpNo", empNo).Text("ADETPaycode", code).Text("ADETHours", hours).Post();
    Open();

    TAccrualPaycodesList payCodes;
    payCodes.Load();
    std::vector<std::string> benefit{"stale"};
    // The vector's "stale" entry is replaced. The result keeps the first five codes that differ
    // when case is ignored, in table order, so "vac" is dropped as VAC's duplicate and JUR is left
    // out.
    payCodes.BenefitPayCodes(benefit);
    EXPECT_EQ(benefit, (std::vector<std::string>{"VAC", "SCK", "PER", "FLT", "BRV"}));

    TAccrualDetailList detailList;
    detailList.Load();
    TEmployee e1;
    e1.SetEmpNo("E1");
    std::vector<TAccrualDetail*> selection;
    detailList.SelectEmployee(e1, selection);
    // E1's rows are VAC, vac, JUR, BRV and " E1" FLT.
    EXPECT_EQ(selection.size(), 5u);  // " E1" is E1 once trimmed
    detailList.AddBalances(e1, benefit);
    // VAC 125 - 37; FLT 10; BRV 123; JUR is a sixth code and counts nowhere.
    EXPECT_EQ(e1.Balances, (std::array<int16_t, 5>{88, 0, 0, 10, 123}));

    // The list's own load gives every employee (accepted ones only in the list) the same balances.
    TEmployeeList employees;
    employees.Load();
    // E3 has ActInact 1 and is not listed.
    ASSERT_EQ(employees.Count(), 2);
    std::vector<std::string> loadedCodes;
    employees.LoadBenefitBalances(loadedCodes);
    EXPECT_EQ(loadedCodes, benefit);
    EXPECT_EQ(employees.FindByEmpNo("E1")->Balances, e1.Balances);
    // A negative balance is held in two's complement in its 16 bits.
    EXPECT_EQ(static_cast<uint16_t>(employees.FindByEmpNo("E2")->Balances[1]), 0xFFF1);
}

TEST_F(ListsTest, ABalanceThatIsNoNumberRaises) {
    Table("ACCRUAL_PAYCODES").Text("POLPolicyName", "P").Text("PAYPaycode", "VAC").Post();
    AddEmployee("E1", "1");
    Table("ACCRUAL_DETAIL").Text("EmpNo", "E1").Text("ADETPaycode", "VAC").Text("ADETHours", "lots").Post();
    Open();
    TEmployeeList employees;
    employees.Load();
    std::vector<std::string> codes;
    try {
        employees.LoadBenefitBalances(codes);
        ADD_FAILURE() << "loaded";
    } catch (const rtl::EConvertError& e) {
        // The raise reaches the caller of LoadBenefitBalances with the text shown in the message.
        EXPECT_EQ(e.Message(), "'lots' is not a valid floating point value");
    }
}

TEST_F(ListsTest, LockInSchedulesInTheirTwoForms) {
    // Each window i is written as the fields Start<i> and End<i>, counted from 1.
    const auto add = [&](const std::string& name, std::vector<std::pair<int, int>> windows) {
        fixture::TableWriter& t = Table("LOCK IN SCHEDULE");
        t.Text("ScheduleName", name);
        for (size_t i = 0; i < windows.size(); ++i)
            t.Integer("Start" + std::to_string(i + 1), windows[i].first)
                .Integer("End" + std::to_string(i + 1), windows[i].second);
        t.Post();
    };
    add("A000", {{480, 720}, {780, 1020}});
    add("A001", {{0, 0}, {480, 720}});  // an empty window, then one seen before
    // A002 to A060 follow, so 61 schedules are stored in name order.
    for (int i = 2; i < 61; ++i) add("A" + std::string(i < 10 ? "00" : "0") + std::to_string(i), {{i, 1439}});
    Open();
    TLockInScheduleList list;
    list.Load();
    ASSERT_EQ(list.Count(), 61);
    EXPECT_EQ(list[0]->WindowText(), "000192002160000222002460");
    EXPECT_EQ(list[1]->WindowText(), "000192002160");
    // The name is trimmed before it is looked up.
    EXPECT_EQ(list.IndexOfName(" A001 "), 1);
    EXPECT_EQ(list.IndexOfName("B"), -1);
    // The whole day, 480-720, 780-1020 and the 59 windows from minute i to 1439.
    EXPECT_EQ(list.WindowCount(), 1 + 2 + 59);

    TRsiTimeZoneTable table;
    // Every entry starts as 0xEE, so any entry that reads 0 afterwards was written by the fill.
    table.fill(0xEE);
    list.FillTimeZoneTable(table);
    const std::vector<int> zone1(table.begin() + 1488, table.begin() + 1500);
    // Minutes appear divided by 6: 480 gives 80, 720 gives 120, 780 gives 130 and 1020 gives 170.
    EXPECT_EQ(zone1, (std::vector<int>{80, 120, 127, 130, 170, 127, 0, 0, 127, 0, 0, 127}));
    // Each zone takes 12 entries, and zone n starts at 1476 + 12n, so zone 1 starts at 1488.
    EXPECT_EQ(table[1476 + 12 * 60], 59 / 6);  // zone 60: the sixtieth schedule
    EXPECT_EQ(table[1476 + 12 * 60 + 1], 1439 / 6);
    for (size_t i = 0; i < 1488; ++i) ASSERT_EQ(table[i], 0) << i;  // nothing before zone 1; the 61st is left out
}

// E1 and E2 differ only in BaseRate, 0 and 0.5. The supervisor split follows that field, and
// inactive E3 and E4 are left out of every list.
TEST_F(ListsTest, EmployeeListsTakeActiveEmployeesBySupervisorStanding) {
    AddEmployee("E1", "1", "Active");
    AddEmployee("E2", "2", "Half", 0, 0.5);
    AddEmployee("E3", "3", "Inactive", 1, 1);
    AddEmployee("E4", "4", "Gone", 1);
    Table("DEPARTMENT").Text("DeptNo", " D1 ").Text("DeptDescrip", "Sales").Post();
    Open();
    const auto numbers = [](TEmployeeList& list) {
        list.Load();
        std::vector<std::string> result;
        for (const auto& e : list) result.push_back(e->EmpNo());
        return result;
    };
    TEmployeeList all;
    TSupervisorList supervisors;
    TNonSupervisorList others;
    EXPECT_EQ(numbers(all), (std::vector<std::string>{"E1", "E2"}));
    EXPECT_EQ(numbers(supervisors), (std::vector<std::string>{"E2"}));
    EXPECT_EQ(numbers(others), (std::vector<std::string>{"E1"}));
    std::vector<std::string> lines;
    all.FillStrings(lines);
    // The employee number is right-aligned in ten characters, then the badge and "Last, First".
    EXPECT_EQ(lines[1], "        E2 2 Half, FirstE2");

    TDepartmentList departments;
    departments.Load();
    ASSERT_EQ(departments.Count(), 1);
    // The stored " D1 " is trimmed.
    EXPECT_EQ(departments[0]->DeptNo, "D1");
}

TEST_F(ListsTest, HoursOfTheCurrentPayPeriodByHourType) {
    // The pay class WK is weekly, starting on Sunday 6 December 2026.
    Table("PAY_CLASS").Text("PayClass", "WK").Integer("PayPeriod", 0).Day("PayStart", int(D(2026, 12, 6))).Post();
    // Hour types: OT1 counts as overtime, while VAC's "XX" and the unlisted XYZ count nowhere.
    const std::pair<const char*, const char*> types[] = {{"REG", "REG"}, {"OT1", "OT"}, {"MSC", "MSC"}, {"VAC", "XX"}};
    int order = 0;
    for (const auto& [code, type] : types)
        Table("PAY_CODE").Integer("OrderNo", ++order).Text("PayCode", code).Text("HourType", type).Post();
    AddEmployee("E1", "1", "One", 0, 0, "WK");
    AddEmployee("E2", "2", "Two", 0, 0, "WK");
    AddEmployee("E3", "3", "NoClass", 0, 0, "ZZ");
    // The week of Monday 14 December 2026 runs from Sunday 13 to Saturday 19.
    const std::tuple<const char*, rtl::TDateTime, const char*, int> rows[] = {
        {"E1", D(2026, 12, 12), "REG", 600},  // the day before the period
        {"E1", D(2026, 12, 13), "REG", 90},    {"E1", D(2026, 12, 14), "REG", 91},  {"E1", D(2026, 12, 14), "OT1", 30},
        {"E1", D(2026, 12, 15), "MSC", 1},     {"E1", D(2026, 12, 15), "VAC", 480}, {"E1", D(2026, 12, 16), "XYZ", 60},
        {"E1", D(2026, 12, 20), "REG", 600},    // the day after the period: skipped, the walk goes on
        {"E2", D(2026, 12, 18), "REG", 21000},  // 2 x 35000 hundredths: the sum keeps its low 16 bits
        {"E2", D(2026, 12, 19), "REG", 21000}, {"E3", D(2026, 12, 14), "REG", 60}};
    int serial = 0;
    for (const auto& [empNo, day, code, minutes] : rows)
        Table("DLY_HOUR")
            .Text("EmpNo", empNo)
            .Day("CalcDate", int(day))
            .Integer("SerialNo", ++serial)
            .Text("PayCode", code)
            .Integer("ZoneHour", minutes)
            .Post();
    Open();
    // With today at 14 December the current week is 13 to 19 December, so the rows on the 12th and
    // the 20th are skipped.
    rtl::ManualClock clock{D(2026, 12, 14) + 0.5};
    rtl::ClockOverride useClock{clock};

    TEmployeeList employees;
    employees.Load();
    ASSERT_EQ(employees.Count(), 3);
    // The preset 7 shows that an employee whose pay class is missing is set to zero, not left as
    // it was.
    employees.Items(2)->RegHours = 7;  // a class that does not exist gives zeros
    QLabel counter;
    employees.LoadHours(&counter);
    const TEmployee& e1 = *employees.FindByEmpNo("E1");
    // Minutes become hundredths of an hour row by row: 90 × 100 / 60 = 150 and 91 gives 151.67,
    // cut to 151. OT1's 30 gives 50 and MSC's 1 gives 1.
    EXPECT_EQ(e1.RegHours, 150 + 151);  // 90 minutes give 150, 91 give 151 (truncated row by row)
    EXPECT_EQ(e1.OTHours, 50);
    EXPECT_EQ(e1.MscHours, 1);
    // Each of E2's rows gives 35000, and the sum 70000 keeps its low 16 bits, 4464.
    EXPECT_EQ(employees.FindByEmpNo("E2")->RegHours, 70000 - 65536);
    EXPECT_EQ(employees.FindByEmpNo("E3")->RegHours, 0);
    EXPECT_EQ(counter.text(), "1");  // the count of employees still to do when the last began
}

TEST_F(ListsTest, EmployeeMessages) {
    Table("BIO_EMP_MESSAGE")
        .Text("EMPNO", "E1")
        .Text("LINE1", "Hello")
        .Text("LINE2", "World")
        .Boolean("CLEAR_LINES", true)
        .Post();
    Table("BIO_EMP_MESSAGE").Text("EMPNO", "E3").Text("LINE1", " ").Post();
    Open();
    db::TtbTable& table = dm->tblBIO_EMP_MESSAGE;
    table.Open();

    TEmployeeMessage message;
    // The employee number is trimmed, so " E1" finds E1.
    ASSERT_TRUE(message.FindByEmpNo(" E1", table));
    EXPECT_TRUE(message.ClearLines);
    // Each line is padded to 16 characters: "Hello" plus 11 blanks.
    EXPECT_EQ(message.MessageText(), "Hello" + std::string(11, ' ') + "World" + std::string(11, ' '));
    EXPECT_TRUE(message.HasText());

    // Positioned on E1, a message of E2 is appended; E1's row stays.
    TEmployeeMessage other;
    other.EmpNo = "E2";
    other.Line1 = "New";
    EXPECT_TRUE(other.Save(table));
    // E1, E3 and the new E2.
    EXPECT_EQ(table.RecordCount(), 3);
    ASSERT_TRUE(message.FindByEmpNo("E1", table));
    EXPECT_EQ(message.Line1, "Hello");

    // Update writes an existing row only.
    message.Line1.clear();
    message.Line2.clear();
    // The cleared lines are written to E1's existing row; afterwards the list finds E1 with no
    // text.
    EXPECT_TRUE(message.Update(&table));
    TEmployeeMessage nobody;
    nobody.EmpNo = "E9";
    nobody.Line1 = "Never";
    EXPECT_FALSE(nobody.Update(&table));
    // Without a table, Update returns false.
    EXPECT_FALSE(nobody.Update(nullptr));
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_FALSE(nobody.FindByEmpNo("E9", table));
    EXPECT_EQ(nobody.EmpNo, "");  // cleared when not found

    TEmployeeMessageList list;
    list.Load();
    ASSERT_EQ(list.Count(), 3);
    EXPECT_FALSE(list.FindByEmpNo("E1")->HasText());
    // E3's only line is a blank, which counts as no text.
    EXPECT_FALSE(list.FindByEmpNo("E3")->HasText());
    EXPECT_EQ(list.FindByEmpNo("E2")->Line1, "New");
    EXPECT_EQ(list.FindByEmpNo("E4"), nullptr);
}

TEST_F(ListsTest, ABellScheduleNameRefusesALeadingBlankAsItIsTyped) {
    Table("BIO_RELAY_SCHED").Integer("SCHED_ID", 1).Text("SCHED_NAME", "").Post();
    Open();
    dm->EnableDataSources(true, {&dm->dtsRelays});
    QWidget window;
    auto* name = new ui::TDBEdit(&window);
    name->SetDataSource(&dm->dtsRelays);
    name->SetDataField("SCHED_NAME");
    window.show();
    name->setFocus();
    const int beeps = ui::Application().BeepCount();
    QTest::keyClicks(name, " Day 1-");
    EXPECT_EQ(name->text(), "Day 1");  // the blank in front and the hyphen are refused
    EXPECT_EQ(ui::Application().BeepCount(), beeps + 2);
    // The edit's text is copied into the field before the post.
    name->UpdateRecord();
    dm->tblRelays.Post();
    EXPECT_EQ(dm->tblRelays.FieldByName("SCHED_NAME")->AsString(), "Day 1");
}

}  // namespace
}  // namespace poller
