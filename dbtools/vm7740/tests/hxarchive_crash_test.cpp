// A copy step with DeleteArchived killed part-way: afterwards every original row is in exactly one of the
// live table and the copy.
#include <gtest/gtest.h>

#include <set>

#include "Vm7740Fixture.h"
#include "platform/db/TtbDatabase.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/win/Processes.h"

namespace vm7740test {
namespace {

using HXArchiveCrashTest = Vm7740Test;

TEST_F(HXArchiveCrashTest, AKilledCopyLeavesEveryRowInTheLiveTableOrTheCopy) {
    // Each original row is stored as "EmpNo|day number", so it can later be matched against both
    // tables.
    Names original;
    db::TtbTable employees, hours;
    employees.SetDatabaseName("Time & Attendance");
    employees.SetTableName("EMP_MASTER");
    hours.SetDatabaseName("Time & Attendance");
    hours.SetTableName("DLY_HOUR");
    employees.Open();
    hours.Open();
    // One transaction writes 20 employees and 20 × 150 = 3000 hour rows.
    employees.Database()->StartTransaction();
    for (int e = 0; e < 20; ++e) {
        const std::string number = "E" + std::to_string(100 + e);
        employees.Append();
        employees.FieldByName("EmpNo")->SetAsString(number);
        employees.Post();
        for (int day = 0; day < 150; ++day) {
            hours.Append();
            hours.FieldByName("EmpNo")->SetAsString(number);
            hours.FieldByName("CalcDate")->SetAsDateTime(d + day);
            hours.FieldByName("SerialNo")->SetAsInteger(1);
            hours.Post();
            // The day is kept as an integer day number. It is turned into the Rows date format
            // further down.
            original.push_back(number + "|" + std::to_string(static_cast<int>(d) + day));
        }
    }
    employees.Database()->Commit();
    employees.Close();
    hours.Close();

    // The child archives the range d to d + 1000, which covers all 150 days, into C:\ARCHIVE. The
    // last argument is passed unchanged.
    auto child = win::Process::Create("\"" + std::string(HORALIS_VM7740_ARCHIVE_CHILD) + "\" C:\\ARCHIVE " + std::to_string(d) + " " +
                                      std::to_string(d + 1000) + " 1100");
    ASSERT_TRUE(child);
    // Only an exit status of 128 + 9 counts as the child having been killed part-way.
    ASSERT_EQ(child->Wait(), 128 + 9) << "the child was to be killed part-way";

    const Names live = Rows("DLY_HOUR", {"EmpNo", "CalcDate"});
    const Names copied = Rows("C:\\ARCHIVE\\f_dhour.btr", {"EmpNo", "CalcDate"});
    EXPECT_GT(live.size(), 0u);
    EXPECT_GT(copied.size(), 0u);
    // The two counts must add up to 3000. The multiset comparison further down also catches a row
    // found in both tables or in neither.
    EXPECT_EQ(live.size() + copied.size(), original.size());
    std::multiset<std::string> both(live.begin(), live.end());
    both.insert(copied.begin(), copied.end());
    EXPECT_EQ(both.size(), original.size());
    std::multiset<std::string> expected;
    for (const std::string& row : original) {
        const size_t bar = row.find('|');
        // For example, "E100|n" becomes "E100|" plus DateToStr(n), matching how Rows formats
        // CalcDate.
        expected.insert(row.substr(0, bar) + "|" + rtl::DateToStr(std::stod(row.substr(bar + 1))));
    }
    EXPECT_TRUE(both == expected);
}

}  // namespace
}  // namespace vm7740test
