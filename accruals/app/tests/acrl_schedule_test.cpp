// The recalculation schedule: the next run date over a table of schedules, and the schedule dialog over the
// one row of ACCRUAL_SCHEDULE (loading, choices, storing, clearing), with a screenshot.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>

#include "accruals/app/TfrmSchedule.h"
#include "accruals/app/tests/AcrlDriverFixture.h"
#include "accruals/engine/AccrualDataModule.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/controls/PictureEdit.h"

namespace accruals::testing {
namespace {

// One row of the next-run table. All dates are whole-day serials, built with Serial(year, month,
// day).
struct NextRunCase {
    const char* what;
    AcrlScheduleRow row;
    int previous;  // PREVCalcDate, 0 none
    // The test adds 0.6 of a day to this value. The result must still come out as a date, so a
    // clock partway through the day must not push "01/01 asked that day" to the next year.
    int today;
    int expected;
};

// Parameter-only suite; each case needs no database.
class NextRunDateTest : public ::testing::TestWithParam<NextRunCase> {};

TEST_P(NextRunDateTest, FollowsTheStoredSchedule) {
    const NextRunCase& c = GetParam();
    // Results are compared as date strings, so a failure prints readable dates rather than
    // serials.
    EXPECT_EQ(rtl::DateToStr(NextRunDate(c.row, c.previous, c.today + 0.6)), rtl::DateToStr(c.expected)) << c.what;
}

// A month-and-day schedule: the flag is true, the "MM/DD" text is set, and the interval, from type
// and from date are left empty or 0.
AcrlScheduleRow Every(const char* monthDay) { return {true, monthDay, "", "", 0}; }
// An interval schedule: the flag is false. fromDate defaults to 0 for the "Previous Calc Date"
// cases, which do not use it.
AcrlScheduleRow EveryInterval(const char* interval, const char* from, int fromDate = 0) {
    return {false, "", interval, from, static_cast<rtl::TDateTime>(fromDate)};
}

// Worked cases. 02/29 asked in 2027 gives 3/1/2027, and once that date has passed gives 2/29/2028.
// A from date of 6/10 gives 6/11, 6/17, 6/24, 9/10, 12/10 and 6/10/2027, stepping one interval
// from the from date even when the result is before 6/15. Months from 1/31 gives 2/28. From a
// previous calculation on 6/1, weekly gives 6/8. With no previous calculation, daily gives today +
// 1 (6/16). The last argument names the cases Case0, Case1 and so on.
INSTANTIATE_TEST_SUITE_P(
    Schedules, NextRunDateTest,
    ::testing::Values(
        NextRunCase{"12/31 asked on 1 January", Every("12/31"), 0, Serial(2026, 1, 1), Serial(2026, 12, 31)},
        NextRunCase{"01/01 asked that day", Every("01/01"), 0, Serial(2026, 1, 1), Serial(2026, 1, 1)},
        NextRunCase{"01/01 asked the day after", Every("01/01"), 0, Serial(2026, 1, 2), Serial(2027, 1, 1)},
        NextRunCase{"02/29 in a common year", Every("02/29"), 0, Serial(2027, 1, 1), Serial(2027, 3, 1)},
        NextRunCase{"02/29 passed in a common year", Every("02/29"), 0, Serial(2027, 3, 2), Serial(2028, 2, 29)},
        NextRunCase{"02/29 in a leap year", Every("02/29"), 0, Serial(2028, 1, 1), Serial(2028, 2, 29)},
        NextRunCase{"Days from a date", EveryInterval("Days", "Date", Serial(2026, 6, 10)), 0, Serial(2026, 6, 15),
                    Serial(2026, 6, 11)},
        NextRunCase{"Weeks from a date", EveryInterval("Weeks", "Date", Serial(2026, 6, 10)), 0, Serial(2026, 6, 15),
                    Serial(2026, 6, 17)},
        NextRunCase{"BiWeeks from a date", EveryInterval("BiWeeks", "Date", Serial(2026, 6, 10)), 0,
                    Serial(2026, 6, 15), Serial(2026, 6, 24)},
        NextRunCase{"Months from the 31st", EveryInterval("Months", "Date", Serial(2026, 1, 31)), 0, Serial(2026, 2, 1),
                    Serial(2026, 2, 28)},
        NextRunCase{"Quarters from a date", EveryInterval("Quarters", "Date", Serial(2026, 6, 10)), 0,
                    Serial(2026, 6, 15), Serial(2026, 9, 10)},
        NextRunCase{"SemiAnnual from a date", EveryInterval("SemiAnnual", "Date", Serial(2026, 6, 10)), 0,
                    Serial(2026, 6, 15), Serial(2026, 12, 10)},
        NextRunCase{"Years from a date", EveryInterval("Years", "Date", Serial(2026, 6, 10)), 0, Serial(2026, 6, 15),
                    Serial(2027, 6, 10)},
        NextRunCase{"Weeks from the previous calculation", EveryInterval("Weeks", "Previous Calc Date"),
                    Serial(2026, 6, 1), Serial(2026, 6, 15), Serial(2026, 6, 8)},
        NextRunCase{"Days without a previous calculation", EveryInterval("Days", "Previous Calc Date"), 0,
                    Serial(2026, 6, 15), Serial(2026, 6, 16)}),
    [](const ::testing::TestParamInfo<NextRunCase>& info) { return "Case" + std::to_string(info.index); });

// A month above 12, a month of 00, a day above 30 in April and a blank mask all throw
// EConvertError rather than giving a date.
TEST(NextRunDate, AMonthAndDayThatIsNoDateIsRefused) {
    for (const char* monthDay : {"13/01", "00/10", "  /  ", "04/32"})
        EXPECT_THROW(NextRunDate(Every(monthDay), 0, Serial(2026, 6, 15)), rtl::EConvertError) << monthDay;
}

class ScheduleDialogTest : public testsupport::RootTest {
protected:
    // The Installation is built and destroyed inside its own block before the data module is
    // created.
    void SetUp() override {
        { fixture::Installation installation; }
        dm = std::make_unique<TAccrualDataModule>();
        dialog = ui::Create<TfrmSchedule>(*dm);
    }
    // The dialog holds the data module, so it goes first.
    void TearDown() override {
        dialog.reset();
        dm.reset();
    }
    // Every ACCRUAL_SCHEDULE row, as field-to-text maps for the six listed fields. The tests
    // expect at most one row.
    static std::vector<std::map<std::string, std::string>> Schedule() {
        return Rows("ACCRUAL_SCHEDULE",
                    {"SCHApply", "SCHEveryType", "SCHEveryDate", "SCHInterval", "SCHFromType", "SCHFromDate"});
    }

    // The clock is fixed at 6/15/2026 plus 0.4 of a day. Both members are declared before dm and
    // dialog, so the override is in place while those are built and ends only after they are
    // destroyed.
    rtl::ManualClock clock{Serial(2026, 6, 15) + 0.4};
    rtl::ClockOverride clockOverride{clock};
    std::unique_ptr<TAccrualDataModule> dm;
    ui::FormPtr<TfrmSchedule> dialog;
};

TEST_F(ScheduleDialogTest, AnEmptyTableOffersDailyRunsFromThePreviousCalculation) {
    // The caption is compared exactly, trailing space included.
    EXPECT_EQ(dialog->Caption(), "Schedule Update Accrual ");
    dialog->DoActivate();
    // With an empty table, the dialog's defaults are a daily run from the previous calculation,
    // with the date picker hidden, the month/day mask disabled and Apply checked.
    EXPECT_TRUE(dialog->RadioButton3->isChecked());
    EXPECT_EQ(dialog->ComboBox1->Text().toStdString(), "Days");
    EXPECT_EQ(dialog->ComboBox2->Text().toStdString(), "Previous Calc Date");
    EXPECT_TRUE(dialog->DateTimePicker1->isHidden());
    EXPECT_FALSE(dialog->MaskEdit1->isEnabled());
    EXPECT_TRUE(dialog->CheckBox1->isChecked());
}

TEST_F(ScheduleDialogTest, OkStoresTheScheduleAndTheDialogLoadsItAgain) {
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk).WithText("For this options You have to run Accrual one time.");
    dialog->DoActivate();
    dialog->ComboBox1->SetText("Weeks");
    dialog->ComboBox2->SetText("Date");
    // The test calls each change handler itself after setting a control's text.
    dialog->ComboBox2Change();
    EXPECT_FALSE(dialog->DateTimePicker1->isHidden());
    dialog->DateTimePicker1->SetDate(Serial(2026, 7, 1));
    dialog->DateTimePicker2->SetTime(rtl::EncodeTime(2, 30, 0, 0));
    dialog->btnOKClick();
    auto rows = Schedule();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["SCHApply"], "True");
    EXPECT_EQ(rows[0]["SCHEveryType"], "False");
    EXPECT_EQ(rows[0]["SCHInterval"], "Weeks");
    EXPECT_EQ(rows[0]["SCHFromType"], "Date");
    // The from date is stored as M/D/YYYY text.
    EXPECT_EQ(rows[0]["SCHFromDate"], "7/1/2026");
    // 7/1/2026 plus one week gives 7/8/2026.
    EXPECT_EQ(rtl::DateToStr(TfrmSchedule::NextRunDate(*dm)), "7/8/2026");

    // Every 12/31 replaces it; "Previous Calc Date" hides the date again with its reminder.
    auto again = ui::Create<TfrmSchedule>(*dm);
    again->DoActivate();
    EXPECT_EQ(again->ComboBox1->Text().toStdString(), "Weeks");
    EXPECT_FALSE(again->DateTimePicker1->isHidden());
    EXPECT_EQ(rtl::FormatDateTime("hh:nn", again->DateTimePicker2->Time()), "02:30");
    again->ComboBox2->SetText("Previous Calc Date");
    again->ComboBox2Change();
    EXPECT_TRUE(again->DateTimePicker1->isHidden());
    again->RadioButton2->setChecked(true);
    // Choosing the month-and-day option enables the mask and disables the interval combo.
    again->RadioButton2Click();
    EXPECT_TRUE(again->MaskEdit1->isEnabled());
    EXPECT_FALSE(again->ComboBox1->isEnabled());
    again->MaskEdit1->SetText("12/31");
    again->btnOKClick();
    rows = Schedule();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["SCHEveryType"], "True");
    EXPECT_EQ(rows[0]["SCHEveryDate"], "12/31");
    // The clock reads 6/15/2026, so this year's 12/31 has not passed yet.
    EXPECT_EQ(rtl::DateToStr(TfrmSchedule::NextRunDate(*dm)), "12/31/2026");
}

// OK with the month-and-day option and a blank mask shows "Incomplete Information." and writes no
// row. The defaults then store one row, and clearing Apply removes it.
TEST_F(ScheduleDialogTest, IncompleteChoicesAndAClearedApplyStoreNothing) {
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk).WithText("Incomplete Information.");
    dialog->DoActivate();
    dialog->RadioButton2->setChecked(true);
    dialog->RadioButton2Click();
    dialog->btnOKClick();  // the month and day are still blank
    EXPECT_TRUE(Schedule().empty());

    dialog->RadioButton3->setChecked(true);
    dialog->RadioButton3Click();
    dialog->btnOKClick();
    ASSERT_EQ(Schedule().size(), 1u);
    dialog->CheckBox1->setChecked(false);
    dialog->CheckBox1Click();  // deletes the row at once
    EXPECT_TRUE(Schedule().empty());
    // With Apply cleared, OK writes nothing back.
    dialog->btnOKClick();
    EXPECT_TRUE(Schedule().empty());
}

TEST_F(ScheduleDialogTest, Screenshot) {
    dialog->DoActivate();
    // The time and the clock are fixed, so the saved image shows the same values on every run.
    dialog->DateTimePicker2->SetTime(rtl::EncodeTime(2, 30, 0, 0));
    dialog->show();
    ui::SaveScreenshot(*dialog, "acrl_schedule_dialog");
    dialog->hide();
}

}  // namespace
}  // namespace accruals::testing
