// The edit-day dialog driven through the modal seam: opening an empty and a stored day, every validation
// message with its text, two shifts with their day modes, the lunch and break fields with and without an
// auto break, the refusal of shift two, conversion errors, and the pay-code entries of the day.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/controls/ListView.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/PictureEdit.h"
#include "schedule/dialogs/ShiftRules.h"
#include "schedule/dialogs/TfrmAdvSchOperation.h"
#include "schedule/dialogs/TfrmEditSchedule.h"
#include "schedule/tests/EditingFixture.h"

namespace {

using namespace schedule;
using namespace scheduletest;
using Strings = std::vector<std::string>;

// Every item text in list order, including any trailing "none" item.
Strings Items(const ui::ComboBox& list) {
    Strings items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.Items(i).toStdString());
    return items;
}

// The caption first, then one sub-item for each further column, so a list view with five columns
// gives five strings.
Strings Row(const ui::ListView& list, int row) {
    Strings cells{list.Caption(row).toStdString()};
    for (int n = 0; n < list.ColumnCount() - 1; ++n) cells.push_back(list.SubItem(row, n).toStdString());
    return cells;
}

class EditDayTest : public EditingTest {
protected:
    // The codes and employee 1001 are written and the data module is opened before each test.
    void SetUp() override {
        WriteCodes();
        OpenData();
    }

    TShiftRecord Shift(const TSchedule& day, int index) {
        TShiftRecord shift;
        day.GetShift(shift, index);
        return shift;
    }

    // Opens the dialog for day; work acts as the user and its result (mrNone: the dialog's own) ends the run.
    ui::TModalResult Edit(TSchedule& day, const std::function<ui::TModalResult(TfrmEditSchedule&)>& work) {
        // The responder is registered before ShowModal, so the modal run calls work instead of
        // waiting for a user. An mrNone from work leaves the result to the dialog's own buttons.
        responder.AnswerModalAs<TfrmEditSchedule>("TfrmEditSchedule", work);
        // The dialog is bound to the day passed in, so whatever it stores lands in the caller's
        // TSchedule.
        ui::FormPtr<TfrmEditSchedule> dialog = TfrmEditSchedule::CreateForDay(nullptr, day);
        return dialog->ShowModal();
    }

    // Boxes queued with ExpectBox are answered in order; the test checks afterwards that none is
    // left pending.
    ui::TGTestResponder responder;
};

TEST_F(EditDayTest, AnEmptyDayOpensWithNoneAndOkStoresAnUnscheduledShift) {
    TSchedule day = TSchedule::CreateLoaded(kEmployee, TheDay());
    // Created without ShowModal, so the initial state can be read before any user action.
    ui::FormPtr<TfrmEditSchedule> dialog = TfrmEditSchedule::CreateForDay(nullptr, day);
    // The name comes from EMP_MASTER and the date from the short date format EditingTest installs.
    EXPECT_EQ(dialog->Caption(), "Edit Schedule for Adams, Ann on 03/14/2024");
    EXPECT_FALSE(dialog->TemplateMode());
    EXPECT_EQ(dialog->pgcSchedule->ActivePage(), dialog->tabIndividual);
    EXPECT_EQ(Shown(*dialog->cmbShift), "Shift One");
    // Codes are padded to three characters ("OT  Overtime"). The "none" item is "" in the pay
    // code, zone and auto-break lists, but " " in the cost-centre and lock-in lists.
    EXPECT_EQ(Items(*dialog->cmbPayCode),
              (Strings{"REG Regular", "OT  Overtime", "VAC Vacation", "SIC Sick", "HOL Holiday", ""}));
    EXPECT_EQ(Items(*dialog->cmbZoneCode), (Strings{"1 DAY", "2 NIGHT", ""}));
    EXPECT_EQ(Items(*dialog->cmbCostCenter), (Strings{"100 Plant", "200 Office", " "}));
    EXPECT_EQ(Items(*dialog->cmbLockInSchedule), (Strings{"DAY SHIFT", "NIGHT SHIFT", " "}));
    EXPECT_EQ(Items(*dialog->cmbAutoBreak), (Strings{"1 30 MIN LUNCH", "2 15 MIN BREAK", ""}));
    // The "none" items of the code lists, no zone (0 selects nothing), no auto break, empty times, modes "C".
    EXPECT_EQ(dialog->cmbPayCode->ItemIndex(), 5);
    EXPECT_EQ(dialog->cmbZoneCode->ItemIndex(), -1);
    EXPECT_EQ(Shown(*dialog->cmbCostCenter), " ");
    // Nothing is selected, although the list has a " " item.
    EXPECT_EQ(dialog->cmbLockInSchedule->ItemIndex(), -1);
    EXPECT_EQ(dialog->cmbAutoBreak->ItemIndex(), -1);
    EXPECT_EQ(dialog->mskStdStartTime->Text().toStdString(), "  :  ");
    EXPECT_EQ(Shown(*dialog->cmbStdStartMode), "C");
    EXPECT_EQ(Shown(*dialog->cmbStdEndMode), "C");
    // Without an auto break the flex break and grace fields are disabled, while the fixed lunch
    // stays editable.
    EXPECT_FALSE(dialog->mskFlexBreakStart1->isEnabled());
    EXPECT_FALSE(dialog->mskFixedLunchGrace->isEnabled());
    EXPECT_TRUE(dialog->mskFixedLunchStart->isEnabled());
    ASSERT_EQ(dialog->lsvAdvanced->ColumnCount(), 5);
    EXPECT_EQ(dialog->lsvAdvanced->headerItem()->text(3).toStdString(), "Pay Advance");
    // Destroys this dialog before Edit creates a second one for the same day.
    dialog.reset();

    // OK on the untouched dialog stores shift one under the day's key: no pay code, zone 0, times
    // and breaks -1, but SchHour 0 rather than the -1 of an empty record.
    ASSERT_EQ(Edit(day,
                   [](TfrmEditSchedule& dlg) {
                       dlg.btnOk->click();
                       return ui::mrNone;
                   }),
              ui::mrOk);
    const TShiftRecord one = Shift(day, 0);
    EXPECT_EQ(one.EmpNo.Str(), "1001");
    EXPECT_EQ(one.SchDate, TheDay());
    EXPECT_TRUE(one.PayCode.Empty());
    EXPECT_EQ(one.ZoneDifNo, 0);
    EXPECT_EQ(one.StdStartTime, -1);
    EXPECT_EQ(one.StdEndTime, -1);
    EXPECT_EQ(one.BreakNo, -1);
    EXPECT_EQ(one.LunchStart1, -1);
    EXPECT_EQ(one.SchHour, 0);
    EXPECT_TRUE(day.Modified());
}

TEST_F(EditDayTest, ValidationMessagesOfTheShiftShown) {
    struct Case {
        const char* name;
        const char* payCode;  // item text; "" leaves the "none" item
        const char* zone;     // item text; "" leaves no zone
        const char* start;
        int startMode;
        const char* end;
        int endMode;
        const char* autoBreak;  // item text; "" leaves none
        const char* fixedLunchStart;
        const char* flexLunchStart;
        const char* flexLunchEnd;
        Strings messages;
        int schHour;  // -2: the day is not changed
    };
    const char* REG = "REG Regular";
    const char* DAY = "1 DAY";
    const char* BREAK = "1 30 MIN LUNCH";
    // The messages come in a fixed order, zone, then start after end, and kErrorInSchedule always
    // last. 08:00 C to 08:00 N is exactly 1440 minutes and is accepted, while 08:01 N is above a
    // day. Times of 24:00 and a pay code without zone or times give only the general message. A
    // missing zone is reported on its own only when there are times.
    const Case cases[] = {
        {"day shift", REG, DAY, "08:00", 1, "16:00", 1, "", "", "", "", {}, 480},
        {"no zone", REG, "", "08:00", 1, "16:00", 1, "", "", "", "", {kZoneMissing, kErrorInSchedule}, -2},
        {"end before start", REG, DAY, "22:00", 1, "06:00", 1, "", "", "", "", {kStartAfterEnd, kErrorInSchedule}, -2},
        {"no zone and end before start",
         REG,
         "",
         "22:00",
         1,
         "06:00",
         1,
         "",
         "",
         "",
         "",
         {kZoneMissing, kStartAfterEnd, kErrorInSchedule},
         -2},
        {"night shift", REG, DAY, "22:00", 1, "06:00", 2, "", "", "", "", {}, 480},
        {"previous day start", REG, DAY, "22:00", 0, "06:00", 1, "", "", "", "", {}, 480},
        {"exactly a day", REG, DAY, "08:00", 1, "08:00", 2, "", "", "", "", {}, 1440},
        {"above a day", REG, DAY, "08:00", 1, "08:01", 2, "", "", "", "", {kAboveADay, kErrorInSchedule}, -2},
        {"start without end", REG, DAY, "08:00", 1, "", 1, "", "", "", "", {kErrorInSchedule}, -2},
        {"time of 24:00", REG, DAY, "24:00", 1, "25:00", 1, "", "", "", "", {kErrorInSchedule}, -2},
        {"break of 24:00", REG, DAY, "08:00", 1, "16:00", 1, BREAK, "24:00", "", "", {kErrorInSchedule}, -2},
        {"no pay code, no zone, no span", "", "", "08:00", 1, "08:00", 1, "", "", "", "", {}, 0},
        {"no pay code with a zone", "", DAY, "", 1, "", 1, "", "", "", "", {kErrorInSchedule}, -2},
        {"no pay code with a span", "", "", "08:00", 1, "16:00", 1, "", "", "", "", {kErrorInSchedule}, -2},
        {"flex lunch without times",
         REG,
         DAY,
         "",
         1,
         "",
         1,
         BREAK,
         "",
         "12:00",
         "12:30",
         {kAutoBreakMissing, kErrorInSchedule},
         -2},
        {"half a fixed lunch without times", REG, DAY, "", 1, "", 1, BREAK, "12:00", "", "", {kErrorInSchedule}, -2},
        {"pay code and zone without times", REG, DAY, "", 1, "", 1, "", "", "", "", {}, 0},
        {"pay code without zone or times", REG, "", "", 1, "", 1, "", "", "", "", {kErrorInSchedule}, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh day for each case, so a shift stored by an earlier case cannot affect the next.
        TSchedule day = TSchedule::CreateLoaded(kEmployee, TheDay());
        // Each expected message is queued before the run and answered OK in order. PendingBoxes at
        // zero then shows that every one was raised.
        for (const std::string& message : c.messages) responder.ExpectBox(ui::mrOk).WithText(message);
        const ui::TModalResult result = Edit(day, [&](TfrmEditSchedule& dlg) {
            if (*c.payCode) Choose(*dlg.cmbPayCode, c.payCode);
            if (*c.zone) Choose(*dlg.cmbZoneCode, c.zone);
            Type(*dlg.mskStdStartTime, c.start);
            ChooseIndex(*dlg.cmbStdStartMode, c.startMode);
            Type(*dlg.mskStdEndTime, c.end);
            ChooseIndex(*dlg.cmbStdEndMode, c.endMode);
            if (*c.autoBreak) Choose(*dlg.cmbAutoBreak, c.autoBreak);
            Type(*dlg.mskFixedLunchStart, c.fixedLunchStart);
            Type(*dlg.mskFlexBreakStart1, c.flexLunchStart);
            Type(*dlg.mskFlexBreakEnd1, c.flexLunchEnd);
            dlg.btnOk->click();
            // An invalid shift keeps the dialog open, and the run ends with Cancel.
            return ui::mrNone;
        });
        EXPECT_EQ(responder.PendingBoxes(), 0u);
        // -2 marks a refused case: the dialog stays open, the run ends with Cancel, and the day is
        // untouched.
        if (c.schHour == -2) {
            EXPECT_EQ(result, ui::mrCancel);
            EXPECT_FALSE(day.Modified());
        } else {
            EXPECT_EQ(result, ui::mrOk);
            EXPECT_EQ(Shift(day, 0).SchHour, c.schHour);
        }
    }
}

TEST_F(EditDayTest, TwoShiftsWithDayModesAndCodes) {
    TSchedule day = TSchedule::CreateLoaded(kEmployee, TheDay());
    ASSERT_EQ(Edit(day,
                   [&](TfrmEditSchedule& dlg) {
                       Choose(*dlg.cmbPayCode, "REG Regular");
                       Choose(*dlg.cmbZoneCode, "2 NIGHT");
                       Type(*dlg.mskStdStartTime, "22:00");
                       // Index 0 of the mode lists is "P", the previous day, as shown at 926.
                       ChooseIndex(*dlg.cmbStdStartMode, 0);
                       // With the end mode left at C, 22:00 P to 06:30 C is 120 + 390 = 510
                       // minutes, checked just below as SchHour.
                       Type(*dlg.mskStdEndTime, "06:30");
                       Choose(*dlg.cmbCostCenter, "200 Office");
                       Choose(*dlg.cmbDepartment, "ASSY Assembly");
                       Choose(*dlg.cmbLockInSchedule, "NIGHT SHIFT");

                       // To shift two: shift one is stored as collected, shift two (empty) is shown.
                       ChooseIndex(*dlg.cmbShift, 1);
                       const TShiftRecord one = Shift(day, 0);
                       EXPECT_EQ(one.PayCode.Str(), "REG");
                       EXPECT_EQ(one.StdStartMode, 0);
                       EXPECT_EQ(one.SchHour, 510);
                       EXPECT_EQ(Shown(*dlg.cmbPayCode), "");
                       EXPECT_EQ(dlg.mskStdStartTime->Text().toStdString(), "  :  ");

                       Choose(*dlg.cmbPayCode, "OT  Overtime");
                       Choose(*dlg.cmbZoneCode, "1 DAY");
                       Type(*dlg.mskStdStartTime, "14:00");
                       Type(*dlg.mskStdEndTime, "18:15");
                       // Index 1 is "C", so 14:00 to 18:15 is 255 minutes.
                       ChooseIndex(*dlg.cmbStdEndMode, 1);
                       Choose(*dlg.cmbJobClass, "WELD Welder");

                       // Back to shift one: its values are shown again, shift two is kept in the day.
                       ChooseIndex(*dlg.cmbShift, 0);
                       EXPECT_EQ(Shown(*dlg.cmbPayCode), "REG Regular");
                       EXPECT_EQ(Shown(*dlg.cmbStdStartMode), "P");
                       EXPECT_EQ(Shown(*dlg.cmbLockInSchedule), "NIGHT SHIFT");
                       EXPECT_EQ(dlg.mskStdEndTime->Text().toStdString(), "06:30");
                       // Shift two is shown again before OK, so OK stores shift two from the
                       // fields, while shift one was already stored by the earlier switch.
                       ChooseIndex(*dlg.cmbShift, 1);
                       dlg.btnOk->click();
                       return ui::mrNone;
                   }),
              ui::mrOk);
    const TShiftRecord one = Shift(day, 0);
    EXPECT_EQ(one.EmpNo.Str(), "1001");
    EXPECT_EQ(one.ShiftMode, 0);
    EXPECT_EQ(one.PayCode.Str(), "REG");
    EXPECT_EQ(one.ZoneDifNo, 2);
    EXPECT_EQ(one.StdStartTime, 1320);
    EXPECT_EQ(one.StdStartMode, 0);
    EXPECT_EQ(one.StdEndTime, 390);
    EXPECT_EQ(one.StdEndMode, 1);
    // The code is the item's first word: "200 Office" is stored as "200".
    EXPECT_EQ(one.CostCenter.Str(), "200");
    EXPECT_EQ(one.Department.Str(), "ASSY");
    // A job class was chosen only while shift two was shown.
    EXPECT_TRUE(one.JobClass.Empty());
    EXPECT_EQ(one.LockInSchedule.Str(), "NIGHT SHIFT");
    const TShiftRecord two = Shift(day, 1);
    EXPECT_EQ(two.EmpNo.Str(), "1001");
    EXPECT_EQ(two.SchDate, TheDay());
    EXPECT_EQ(two.ShiftMode, 1);
    // The new shift two gets shift mode 1 and period 0, and it has the employee and date of the
    // day.
    EXPECT_EQ(two.PeriodNo, 0);
    EXPECT_EQ(two.PayCode.Str(), "OT");
    EXPECT_EQ(two.ZoneDifNo, 1);
    EXPECT_EQ(two.StdStartTime, 840);
    EXPECT_EQ(two.StdEndTime, 1095);
    EXPECT_EQ(two.SchHour, 255);
    EXPECT_EQ(two.JobClass.Str(), "WELD");
    EXPECT_TRUE(two.LockInSchedule.Empty());  // an empty name matches no item, so none is chosen
}

TEST_F(EditDayTest, AStoredDayIsShownAndAShiftLeftUnvalidatedKeepsItsKey) {
    Table("SCH_INDIVIDUAL")
        .Text("EmpNo", kEmployee)
        .Day("SchDate", TheDay())
        .Integer("ShiftMode", 0)
        .Integer("PeriodNo", 3)
        .Text("PayCode", "VAC")
        .Integer("ZoneDifNo", 1)
        .Integer("StdStartMode", 1)
        .Integer("StdStartTime", 480)
        .Integer("StdEndMode", 1)
        .Integer("StdEndTime", 960)
        .Integer("BreakNo", 2)
        .Integer("LunchStart1", 720)
        .Integer("LunchEnd1", 750)
        .Integer("BreakStart4", 5)
        .Integer("BreakEnd4", 10)
        .Integer("SchHour", 480)
        .Text("LockInSchedule", "day shift")
        .Post();
    // The row was written after SetUp opened the data module; reopening makes the load see it.
    CloseData();
    OpenData();
    TSchedule day = TSchedule::CreateLoaded(kEmployee, TheDay());
    ASSERT_EQ(Edit(day,
                   [&](TfrmEditSchedule& dlg) {
                       EXPECT_EQ(Shown(*dlg.cmbPayCode), "VAC Vacation");
                       EXPECT_EQ(Shown(*dlg.cmbZoneCode), "1 DAY");
                       // BreakNo 2 selects the item whose code is 2.
                       EXPECT_EQ(Shown(*dlg.cmbAutoBreak), "2 15 MIN BREAK");
                       EXPECT_EQ(Shown(*dlg.cmbLockInSchedule), "DAY SHIFT");  // letter case ignored
                       // LunchEnd1 750 shows as 12:30. BreakStart4 5 and BreakEnd4 10 appear as
                       // the lunch and break grace, 00:05 and 00:10.
                       EXPECT_EQ(dlg.mskFixedLunchEnd->Text().toStdString(), "12:30");
                       EXPECT_EQ(dlg.mskFixedLunchGrace->Text().toStdString(), "00:05");
                       EXPECT_EQ(dlg.mskFixedBreakGrace->Text().toStdString(), "00:10");
                       EXPECT_TRUE(dlg.mskFlexBreakStart1->isEnabled());
                       // An invalid shift one (end before start) is stored by the switch as collected.
                       Type(*dlg.mskStdEndTime, "07:00");
                       Type(*dlg.mskFixedLunchGrace, "  :  ");
                       // The switch stores shift one as typed without validating it, and the run
                       // then ends with Cancel.
                       ChooseIndex(*dlg.cmbShift, 1);
                       return ui::mrCancel;
                   }),
              ui::mrCancel);
    const TShiftRecord one = Shift(day, 0);
    EXPECT_EQ(one.PeriodNo, 3);  // a switch keeps the record's key, shift number and period
    // 07:00 is 420, and SchHour is 420 - 480 = -60, stored as it is.
    EXPECT_EQ(one.StdEndTime, 420);
    EXPECT_EQ(one.SchHour, -60);
    EXPECT_EQ(one.BreakStart4, 0);  // an empty grace field with an auto break: 0
    EXPECT_EQ(one.BreakEnd4, 10);
    // The stored row had "day shift"; it comes back as the text of the matching item.
    EXPECT_EQ(one.LockInSchedule.Str(), "DAY SHIFT");
    EXPECT_TRUE(day.Modified());
}

TEST_F(EditDayTest, LunchAndBreakFieldsFollowTheAutoBreak) {
    TSchedule day = TSchedule::CreateLoaded(kEmployee, TheDay());
    ASSERT_EQ(Edit(day,
                   [&](TfrmEditSchedule& dlg) {
                       Choose(*dlg.cmbPayCode, "REG Regular");
                       Choose(*dlg.cmbZoneCode, "1 DAY");
                       Type(*dlg.mskStdStartTime, "07:00");
                       Type(*dlg.mskStdEndTime, "15:30");
                       dlg.pgcSchedule->SetActivePage(dlg.tabBreaks);
                       Choose(*dlg.cmbAutoBreak, "1 30 MIN LUNCH");
                       EXPECT_TRUE(dlg.mskFlexBreakStart1->isEnabled());
                       EXPECT_TRUE(dlg.mskFlexBreakEnd14->isEnabled());
                       EXPECT_TRUE(dlg.mskFixedBreakGrace->isEnabled());
                       // The mapping, checked below: fixed lunch goes to LunchStart1/End1 (660,
                       // 690), flex 1 to LunchStart2/End2 (675, 765), flex 2 to 4 to
                       // BreakStart1/End1 through BreakStart3/End3, and the lunch and break grace
                       // to BreakStart4 (5) and BreakEnd4 (7).
                       const std::pair<ui::PictureEdit*, const char*> fields[] = {
                           {dlg.mskFixedLunchStart, "11:00"}, {dlg.mskFixedLunchEnd, "11:30"},
                           {dlg.mskFlexBreakStart1, "11:15"}, {dlg.mskFlexBreakEnd1, "12:45"},
                           {dlg.mskFlexBreakStart2, "09:00"}, {dlg.mskFlexBreakEnd2, "09:30"},
                           {dlg.mskFlexBreakStart3, "13:00"}, {dlg.mskFlexBreakEnd3, "13:30"},
                           {dlg.mskFlexBreakStart4, "14:00"}, {dlg.mskFlexBreakEnd14, "14:20"},
                           {dlg.mskFixedLunchGrace, "00:05"}, {dlg.mskFixedBreakGrace, "00:07"}};
                       for (const auto& [field, text] : fields) Type(*field, text);
                       ui::SaveScreenshot(dlg, "edit_day_dialog_breaks");
                       dlg.btnOk->click();
                       return ui::mrNone;
                   }),
              ui::mrOk);
    TShiftRecord one = Shift(day, 0);
    // The auto break's number is the first word of "1 30 MIN LUNCH".
    EXPECT_EQ(one.BreakNo, 1);
    EXPECT_EQ((std::vector<int>{one.LunchStart1, one.LunchEnd1, one.LunchStart2, one.LunchEnd2, one.BreakStart1,
                                one.BreakEnd1, one.BreakStart2, one.BreakEnd2, one.BreakStart3, one.BreakEnd3,
                                one.BreakStart4, one.BreakEnd4}),
              (std::vector<int>{660, 690, 675, 765, 540, 570, 780, 810, 840, 860, 5, 7}));

    // Without an auto break the flex fields are disabled and all twelve values are stored as none, also
    // the fixed lunch, which stays editable.
    ASSERT_EQ(Edit(day,
                   [&](TfrmEditSchedule& dlg) {
                       // The second run opens on the same day and shows the values stored by the
                       // first.
                       EXPECT_EQ(dlg.mskFlexBreakStart3->Text().toStdString(), "13:00");
                       // Choosing the empty item removes the auto break.
                       Choose(*dlg.cmbAutoBreak, "");
                       EXPECT_FALSE(dlg.mskFlexBreakStart1->isEnabled());
                       EXPECT_FALSE(dlg.mskFixedBreakGrace->isEnabled());
                       EXPECT_TRUE(dlg.mskFixedLunchStart->isEnabled());
                       Type(*dlg.mskFixedLunchStart, "11:10");
                       dlg.btnOk->click();
                       return ui::mrNone;
                   }),
              ui::mrOk);
    one = Shift(day, 0);
    EXPECT_EQ(one.BreakNo, -1);
    EXPECT_EQ(one.LunchStart1, -1);
    EXPECT_EQ(one.BreakEnd3, -1);
    EXPECT_EQ(one.BreakStart4, -1);
    // 07:00 to 15:30 is 510 minutes and stays as before; only the break fields change.
    EXPECT_EQ(one.SchHour, 510);
}

TEST_F(EditDayTest, ShiftTwoWaitsForAScheduledShiftOne) {
    TSchedule day = TSchedule::CreateLoaded(kEmployee, TheDay());
    // Expected once: only the first switch, made while shift one is empty, is refused.
    responder.ExpectBox(ui::mrOk).WithText(kShiftTwoRefused);
    Edit(day, [&](TfrmEditSchedule& dlg) {
        ChooseIndex(*dlg.cmbShift, 1);
        EXPECT_EQ(Shown(*dlg.cmbShift), "Shift One");
        EXPECT_FALSE(day.Modified());
        // A zone alone is enough.
        Choose(*dlg.cmbZoneCode, "2 NIGHT");
        // The allowed switch stores shift one with zone 2, so the day is modified although the run
        // ends with Cancel.
        ChooseIndex(*dlg.cmbShift, 1);
        EXPECT_EQ(Shown(*dlg.cmbShift), "Shift Two");
        return ui::mrCancel;
    });
    EXPECT_EQ(Shift(day, 0).ZoneDifNo, 2);
    EXPECT_TRUE(day.Modified());
}

TEST_F(EditDayTest, AHalfFilledTimeAbandonsOkAndTheSwitchWithTheRunTimesMessage) {
    TSchedule day = TSchedule::CreateLoaded(kEmployee, TheDay());
    // Raised by OK: the hour part "1 " does not convert. It is an error box with an OK button
    // only, checked at 1109.
    responder.ExpectBox(ui::mrOk).WithText("'1 ' is not a valid integer value.").WithType(ui::mtError);
    responder.ExpectBox(ui::mrOk).WithText("'  ' is not a valid integer value.");
    const ui::TModalResult result = Edit(day, [&](TfrmEditSchedule& dlg) {
        Choose(*dlg.cmbPayCode, "REG Regular");
        Choose(*dlg.cmbZoneCode, "1 DAY");
        Type(*dlg.mskStdStartTime, "1 :30");
        Type(*dlg.mskStdEndTime, "16:00");
        dlg.btnOk->click();
        // The failed conversion abandons OK, so the modal result stays mrNone and the dialog stays
        // open.
        EXPECT_EQ(dlg.ModalResult(), ui::mrNone);

        Type(*dlg.mskStdStartTime, "08:30");
        // The minute part "  " fails at the switch. The switch is abandoned: shift one stays shown
        // with its values, and nothing reaches the day.
        Type(*dlg.mskStdEndTime, "16:  ");
        ChooseIndex(*dlg.cmbShift, 1);
        EXPECT_EQ(Shown(*dlg.cmbShift), "Shift One");
        EXPECT_EQ(Shown(*dlg.cmbPayCode), "REG Regular");
        EXPECT_FALSE(day.Modified());

        Type(*dlg.mskStdEndTime, "16:30");
        dlg.btnOk->click();
        return ui::mrNone;
    });
    EXPECT_EQ(result, ui::mrOk);
    // 08:30 to 16:30 is 480 minutes.
    EXPECT_EQ(Shift(day, 0).SchHour, 480);
    ASSERT_EQ(responder.Boxes().size(), 2u);
    EXPECT_EQ(responder.Boxes()[0].Box.Buttons, std::vector<ui::TModalResult>{ui::mrOk});
}

TEST_F(EditDayTest, PayCodeEntriesAreAddedChangedAndRemoved) {
    TSchedule day = TSchedule::CreateLoaded(kEmployee, TheDay());
    int payCodeRuns = 0;
    // Answers every run of the pay-code dialog; payCodeRuns tells the add, add and change runs
    // apart.
    responder.AnswerModalAs<TfrmAdvSchOperation>("TfrmAdvSchOperation", [&](TfrmAdvSchOperation& dlg) {
        ++payCodeRuns;
        if (payCodeRuns == 1) {  // Add: VAC, 8 hours
            EXPECT_EQ(dlg.Caption(), "Add Hours");
            Choose(*dlg.cmbPayCode, "VAC Vacation");
            Type(*dlg.mskHours, "08:00");
        } else if (payCodeRuns == 2) {  // Add: SIC, 2 hours paid in advance on 03/20/2024
            Choose(*dlg.cmbPayCode, "SIC Sick");
            Choose(*dlg.cmbZoneCode, "3 PREMIUM");
            Type(*dlg.mskHours, "02:15");
            dlg.chkPayInAdvance->click();
            dlg.dtpPayDate->SetDate(Day(2024, 3, 20));
        } else {  // Change VAC: 4 hours
            EXPECT_EQ(dlg.Caption(), "Modifing Pay Code - VAC");
            EXPECT_EQ(dlg.mskHours->Text().toStdString(), "08:00");
            Type(*dlg.mskHours, "04:00");
        }
        dlg.btnOk->click();
        return ui::mrNone;
    });
    // The two confirmations are answered in order: Cancel keeps the first SIC, OK removes it at
    // the second try.
    responder.ExpectBox(ui::mrCancel).WithText("Are you sure you want to remove SIC?").WithType(ui::mtConfirmation);
    responder.ExpectBox(ui::mrOk).WithText("Are you sure you want to remove SIC?");

    Edit(day, [&](TfrmEditSchedule& dlg) {
        dlg.pgcSchedule->SetActivePage(dlg.tabAdvanced);
        // Each Add runs the pay-code dialog once, as runs 1 and 2.
        dlg.btnAddAdvSch->click();
        dlg.btnAddAdvSch->click();
        EXPECT_EQ(dlg.lsvAdvanced->ItemCount(), 2);
        // The columns are code, zone, hours, paid in advance as YES or NO, and the pay date, which
        // is shown only for an entry paid in advance.
        EXPECT_EQ(Row(*dlg.lsvAdvanced, 0), (Strings{"VAC", "1", "08:00", "NO", ""}));
        EXPECT_EQ(Row(*dlg.lsvAdvanced, 1), (Strings{"SIC", "3", "02:15", "YES", "Mar 20, 24"}));
        ui::SaveScreenshot(dlg, "edit_day_dialog_advanced");

        // Change without a selected row does nothing; with VAC selected it moves VAC to the end.
        dlg.btnChange->click();
        dlg.lsvAdvanced->SetItemIndex(0);
        dlg.btnChange->click();
        EXPECT_EQ(Row(*dlg.lsvAdvanced, 0)[0], "SIC");
        EXPECT_EQ(Row(*dlg.lsvAdvanced, 1), (Strings{"VAC", "1", "04:00", "NO", ""}));

        dlg.lsvAdvanced->SetItemIndex(0);
        dlg.btnRemove->click();  // Cancel: kept
        EXPECT_EQ(dlg.lsvAdvanced->ItemCount(), 2);
        dlg.lsvAdvanced->SetItemIndex(0);
        dlg.btnRemove->click();
        EXPECT_EQ(dlg.lsvAdvanced->ItemCount(), 1);
        return ui::mrCancel;
    });
    // Cancel closes without the shown shift, but the entries stay in the day.
    EXPECT_EQ(payCodeRuns, 3);
    ASSERT_EQ(day.EntryCount(), 1);
    TPayCodeEntry entry;
    day.GetEntry(entry, 0);
    // The changed VAC entry holds 240 minutes with pay mode 0. Not paid in advance, its pay date
    // is the day itself. The SIC entry is gone.
    EXPECT_EQ(entry, (TPayCodeEntry{"VAC", 1, 240, 0, static_cast<double>(TheDay())}));
    EXPECT_TRUE(day.Modified());
    // Shift one was never stored, so its start is still -1.
    EXPECT_EQ(Shift(day, 0).StdStartTime, -1);
}

TEST_F(EditDayTest, Screenshot) {
    TSchedule day = TSchedule::CreateLoaded(kEmployee, TheDay());
    // Fills a typical day shift for the screenshot and ends with Cancel; nothing is checked.
    Edit(day, [&](TfrmEditSchedule& dlg) {
        Choose(*dlg.cmbPayCode, "REG Regular");
        Choose(*dlg.cmbZoneCode, "1 DAY");
        Type(*dlg.mskStdStartTime, "08:00");
        Type(*dlg.mskStdEndTime, "16:30");
        Choose(*dlg.cmbCostCenter, "100 Plant");
        Choose(*dlg.cmbLockInSchedule, "DAY SHIFT");
        ui::SaveScreenshot(dlg, "edit_day_dialog");
        return ui::mrCancel;
    });
}

}  // namespace
