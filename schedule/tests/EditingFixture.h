// A small installation for the editing dialogs' tests: the code tables their lists read (pay codes,
// zones, organisation codes, lock-in schedules, break rules, zone names), one employee, the program's
// short date format and a fixed clock; and helpers that work the dialogs' controls as a user does.
#pragma once

#include <string>

#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatSettings.h"
#include "schedule/Schedule.h"
#include "schedule/tests/ScheduleFixture.h"

namespace ui {
class ComboBox;
class PictureEdit;
}  // namespace ui

namespace scheduletest {

class EditingTest : public ScheduleTest {
protected:
    EditingTest();
    ~EditingTest() override;

    // Writes the code tables and employee 1001 "Adams, Ann" (pay class WK); other rows may follow
    // before OpenData.
    void WriteCodes();
    // A balance row of ACCRUAL_DETAIL.
    void WriteBalance(const std::string& empNo, const std::string& payCode, const std::string& hours);

    static constexpr const char* kEmployee = "1001";
    static int Today() { return Day(2024, 3, 11); }
    static int TheDay() { return Day(2024, 3, 14); }

private:
    rtl::ManualClock clock_;
    rtl::ClockOverride clockOverride_{clock_};
    std::string dateFormat_;
};

// A user's choice in a list: the item with exactly this text (the test fails when there is none), then the
// change event as a choice by the user raises it.
void Choose(ui::ComboBox& list, const std::string& itemText);
void ChooseIndex(ui::ComboBox& list, int index);
// Types a time field's displayed text ("08:30", "  :  ", "1 :30").
void Type(ui::PictureEdit& field, const std::string& display);
std::string Shown(const ui::ComboBox& list);

}  // namespace scheduletest
