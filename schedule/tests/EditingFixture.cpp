/*
 * Sets up schedule editing tests. Each test gets a fixed clock and a pinned short date format, and
 * both are restored when the test ends. WriteCodes fills the code tables and one employee,
 * WriteBalance adds accrual rows dated today, and the free helpers drive combo boxes and picture
 * edits the way a user would.
 */
#include "schedule/tests/EditingFixture.h"

#include <gtest/gtest.h>

#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/PictureEdit.h"

namespace scheduletest {

// The clock stands at 9:00 (0.375 of a day) on the fixture's day.
EditingTest::EditingTest() : clock_(Day(2024, 3, 11) + 0.375) {
    // The global short date format is saved here and restored in the destructor, so later tests
    // see the format they expect.
    dateFormat_ = rtl::FormatSettings().ShortDateFormat;
    rtl::FormatSettings().ShortDateFormat = "mm/dd/yyyy";
}

EditingTest::~EditingTest() { rtl::FormatSettings().ShortDateFormat = dateFormat_; }

void EditingTest::WriteCodes() {
    fixture::TableWriter& pay = Table("PAY_CODE");
    struct PayCode {
        const char* code;
        const char* abbrev;
        int type;
    };
    // Table order is OrderNo's: HOL (type 2) is not offered for advances.
    const PayCode payCodes[] = {{"REG", "Regular", 0},
                                {"OT", "Overtime", 0},
                                {"VAC", "Vacation", 1},
                                {"SIC", "Sick", 1},
                                {"HOL", "Holiday", 2}};
    // Order numbers 1 to 5 follow the array, and that order sets the table order.
    int order = 1;
    for (const PayCode& p : payCodes)
        pay.Integer("OrderNo", order++)
            .Text("PayCode", p.code)
            .Text("PayAbrvate", p.abbrev)
            .Integer("Paytype", p.type)
            .Post();

    fixture::TableWriter& zones = Table("ZONE_DIFFERENTIAL");
    zones.Integer("ZoneDifNo", 1).Text("ZoneDifAbbrev", "DAY").Post();
    zones.Integer("ZoneDifNo", 2).Text("ZoneDifAbbrev", "NIGHT").Post();
    fixture::TableWriter& names = Table("ZONE_NAME");
    names.Integer("ZoneCodeNo", 1).Text("ZoneAbbrev", "REGULAR").Post();
    names.Integer("ZoneCodeNo", 3).Text("ZoneAbbrev", "PREMIUM").Post();
    Table("CST_CENTER").Text("CostCenter", "100").Text("CostAbrvate", "Plant").Post();
    Table("CST_CENTER").Text("CostCenter", "200").Text("CostAbrvate", "Office").Post();
    Table("DEPARTMENT").Text("DeptNo", "ASSY").Text("DeptAbrvate", "Assembly").Post();
    Table("JOB_CLASS").Text("JobClass", "WELD").Text("JobAbrvate", "Welder").Post();
    Table("LOCK IN SCHEDULE").Text("ScheduleName", "DAY SHIFT").Post();
    Table("LOCK IN SCHEDULE").Text("ScheduleName", "NIGHT SHIFT").Post();
    fixture::TableWriter& breaks = Table("BREAK_LUNCH");
    breaks.Integer("BreakNo", 1).Text("BreakAbbrev", "30 MIN LUNCH").Post();
    breaks.Integer("BreakNo", 2).Text("BreakAbbrev", "15 MIN BREAK").Post();
    Table("EMP_MASTER").Text("EmpNo", kEmployee).Text("ShtName", "Adams, Ann").Text("PayClass", "WK").Post();
}

void EditingTest::WriteBalance(const std::string& empNo, const std::string& payCode, const std::string& hours) {
    // Each balance row is dated at the fixture clock's today, with no unawarded hours.
    Table("ACCRUAL_DETAIL")
        .Text("EmpNo", empNo)
        .Text("ADETPaycode", payCode)
        .Text("ADETHours", hours)
        .Text("ADETHoursUnawarded", "0")
        .Day("ADETDate", Today())
        .Post();
}

void Choose(ui::ComboBox& list, const std::string& itemText) {
    const int index = list.IndexOf(QString::fromStdString(itemText));
    // A failed assert returns only from this helper, so the test goes on.
    ASSERT_GE(index, 0) << "no item \"" << itemText << "\"";
    ChooseIndex(list, index);
}

void ChooseIndex(ui::ComboBox& list, int index) {
    // setCurrentIndex alone does not emit activated; emitting it runs the handlers a user's pick
    // would run.
    list.setCurrentIndex(index);
    emit list.activated(index);
}

void Type(ui::PictureEdit& field, const std::string& display) { field.SetText(QString::fromStdString(display)); }

std::string Shown(const ui::ComboBox& list) { return list.Text().toStdString(); }

}  // namespace scheduletest
