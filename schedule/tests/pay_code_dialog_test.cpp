// The pay-code dialog through the modal seam: the offered lists, the balance check against ACCRUAL_DETAIL
// (through HorAccruals), Add, Modify and Hours modes, empty and half-filled hours, the pay date.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <functional>

#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/controls/PictureEdit.h"
#include "schedule/dialogs/AccrualBalance.h"
#include "schedule/dialogs/PayCodeEntries.h"
#include "schedule/dialogs/TfrmAdvSchOperation.h"
#include "schedule/tests/EditingFixture.h"

namespace {

using namespace schedule;
using namespace scheduletest;
using Strings = std::vector<std::string>;

// Fixture for the pay-code dialog tests. Each test builds its own day, and the responder stands in
// for the user whenever the dialog is shown modally.
class PayCodeDialogTest : public EditingTest {
protected:
    // Writes the code tables first and opens the data after. Each test calls this before it builds
    // a day or opens the dialog.
    void Open() {
        WriteCodes();
        OpenData();
    }

    // Opens the dialog on day; work acts as the user (mrNone: the dialog's own result ends the run).
    ui::TModalResult Run(TSchedule& day, int mode, TPayCodeEntry& entry,
                         const std::function<ui::TModalResult(TfrmAdvSchOperation&)>& work) {
        // The answer must be registered before the dialog opens. When OpenPayCodeDialog shows the
        // form modally, work runs in place of a user, and the dialog's modal result becomes the
        // return value.
        responder.AnswerModalAs<TfrmAdvSchOperation>("TfrmAdvSchOperation", work);
        return OpenPayCodeDialog(nullptr, day, mode, entry);
    }

    // Shared by every Run in a test. Boxes announced with ExpectBox are queued here and must be
    // met by the dialog in the order given.
    ui::TGTestResponder responder;
};

TEST_F(PayCodeDialogTest, AdvancesAboveTheBalanceAreRefused) {
    // VAC allows 8.5 hours, which is 510 minutes, so 08:30 is exactly the limit. The OT row
    // belongs to employee 1002, so kEmployee has no OT balance at all.
    WriteBalance(kEmployee, "VAC", "8.5");
    WriteBalance(kEmployee, "SIC", "8.499");
    WriteBalance("1002", "OT", "1");
    Open();
    struct Case {
        const char* payCode;
        const char* hours;
        bool accepted;
    };
    // Each case picks a pay code and hours, then states whether OK should add the entry or be
    // refused with the not-enough-hours error.
    const Case cases[] = {
        {"VAC Vacation", "08:30", true},  // exactly the balance
        {"VAC Vacation", "08:31", false},
        {"SIC Sick", "08:30", false},  // 8.499 hours are 509 minutes
        {"SIC Sick", "08:29", true},
        {"OT  Overtime", "99:00", true},  // no row for this employee and pay code: no limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.payCode) + " " + c.hours);
        // A fresh day for each case, so an entry accepted by an earlier case cannot trigger the
        // pay-code-exists refusal in a later one.
        TSchedule day = TSchedule::CreateLoaded(kEmployee, TheDay());
        // A refusal shows an error box with only an OK button; the responder presses OK.
        if (!c.accepted)
            responder.ExpectBox(ui::mrOk).WithText(kNotEnoughHours).WithType(ui::mtError).WithButtons({ui::mrOk});
        TPayCodeEntry entry;
        // Returning mrNone leaves the close to the dialog itself. OK then ends with mrOk when the
        // entry is accepted and mrCancel when it is refused.
        const ui::TModalResult result = Run(day, kPayCodeAdd, entry, [&](TfrmAdvSchOperation& dlg) {
            Choose(*dlg.cmbPayCode, c.payCode);
            Type(*dlg.mskHours, c.hours);
            dlg.btnOk->click();
            return ui::mrNone;
        });
        // A refused advance closes with Cancel and leaves the day unchanged and unmarked as
        // modified.
        EXPECT_EQ(result, c.accepted ? ui::mrOk : ui::mrCancel);
        EXPECT_EQ(day.EntryCount(), c.accepted ? 1 : 0);
        EXPECT_EQ(day.Modified(), c.accepted);
    }
}

// In Add mode the pay-code list leaves out type-2 codes. Adding a second entry with a pay code the
// day already has is refused.
TEST_F(PayCodeDialogTest, AddOffersNoType2PayCodesAndRefusesAPayCodeTheDayHas) {
    Open();
    TSchedule day = TSchedule::CreateLoaded(kEmployee, TheDay());
    TPayCodeEntry entry;
    ASSERT_EQ(Run(day, kPayCodeAdd, entry,
                  [&](TfrmAdvSchOperation& dlg) {
                      EXPECT_EQ(dlg.Caption(), "Add Hours");
                      Strings items;
                      for (int i = 0; i < dlg.cmbPayCode->Count(); ++i)
                          items.push_back(dlg.cmbPayCode->Items(i).toStdString());
                      // Four pay codes are offered, in this order.
                      EXPECT_EQ(items, (Strings{"REG Regular", "OT  Overtime", "VAC Vacation", "SIC Sick"}));
                      EXPECT_EQ(Shown(*dlg.cmbPayCode), "REG Regular");
                      EXPECT_EQ(Shown(*dlg.cmbZoneCode), "1 REGULAR");
                      EXPECT_FALSE(dlg.dtpPayDate->isEnabled());
                      // The pay date starts at today and stays disabled until "Pay in Advance:" is
                      // ticked.
                      EXPECT_EQ(dlg.dtpPayDate->Date(), Today());
                      // The picker's date counts only while "Pay in Advance:" is ticked.
                      dlg.dtpPayDate->SetDate(Day(2024, 4, 1));
                      Choose(*dlg.cmbPayCode, "VAC Vacation");
                      Type(*dlg.mskHours, "04:00");
                      ui::SaveScreenshot(dlg, "pay_code_dialog");
                      dlg.btnOk->click();
                      return ui::mrNone;
                  }),
              ui::mrOk);
    // 04:00 is stored as 240 minutes with zone 1. Pay in advance stays 0 and the pay date is the
    // day's own date, not the 2024-04-01 set in the unticked picker.
    EXPECT_EQ(entry, (TPayCodeEntry{"VAC", 1, 240, 0, static_cast<double>(TheDay())}));

    // The same pay code again, with other hours: refused, and the dialog closes with Cancel.
    responder.ExpectBox(ui::mrOk).WithText(kPayCodeExists);
    // The second entry starts out as VAC, so the dialog preselects VAC in the pay-code list.
    TPayCodeEntry second{"VAC", 0, 0, 0, 0};
    EXPECT_EQ(Run(day, kPayCodeAdd, second,
                  [&](TfrmAdvSchOperation& dlg) {
                      EXPECT_EQ(Shown(*dlg.cmbPayCode), "VAC Vacation");  // the entry's pay code
                      Type(*dlg.mskHours, "02:00");
                      dlg.btnOk->click();
                      return ui::mrNone;
                  }),
              ui::mrCancel);
    // The refused second Add leaves the first entry, with its 240 minutes, as the day's only
    // entry.
    ASSERT_EQ(day.EntryCount(), 1);
    TPayCodeEntry kept;
    day.GetEntry(kept, 0);
    EXPECT_EQ(kept.PayHour, 240);
}

// In Modify mode the pay-code list is disabled. Zone, hours, pay-in-advance and date take the new
// values.
TEST_F(PayCodeDialogTest, ModifyKeepsThePayCodeAndChangesTheRest) {
    Open();
    TSchedule day = TSchedule::CreateLoaded(kEmployee, TheDay());
    // This entry fills every field the dialog shows: zone 3, 480 minutes (08:00), pay in advance
    // ticked, and a pay date of 2024-03-01.
    day.AddEntry({"VAC", 3, 480, 1, static_cast<double>(Day(2024, 3, 1))});
    day.AddEntry({"SIC", 1, 60, 0, static_cast<double>(TheDay())});
    TPayCodeEntry entry;
    day.GetEntry(entry, 0);
    ASSERT_EQ(Run(day, kPayCodeModify, entry,
                  [&](TfrmAdvSchOperation& dlg) {
                      // The caption text is compared exactly as the dialog produces it.
                      EXPECT_EQ(dlg.Caption(), "Modifing Pay Code - VAC");
                      EXPECT_FALSE(dlg.cmbPayCode->isEnabled());
                      EXPECT_EQ(Shown(*dlg.cmbPayCode), "VAC Vacation");
                      EXPECT_EQ(Shown(*dlg.cmbZoneCode), "3 PREMIUM");
                      EXPECT_EQ(dlg.mskHours->Text().toStdString(), "08:00");
                      EXPECT_TRUE(dlg.chkPayInAdvance->isChecked());
                      EXPECT_TRUE(dlg.dtpPayDate->isEnabled());
                      EXPECT_EQ(dlg.dtpPayDate->Date(), Day(2024, 3, 1));
                      Choose(*dlg.cmbZoneCode, "1 REGULAR");
                      Type(*dlg.mskHours, "06:45");
                      dlg.dtpPayDate->SetDate(Day(2024, 3, 8));
                      dlg.btnOk->click();
                      return ui::mrNone;
                  }),
              ui::mrOk);
    // 06:45 becomes 405 minutes, which is 6 × 60 + 45.
    const TPayCodeEntry changed{"VAC", 1, 405, 1, static_cast<double>(Day(2024, 3, 8))};
    EXPECT_EQ(entry, changed);
    // After the change the modified VAC entry is at index 1 and SIC has moved to index 0. The day
    // still holds two entries, so modifying does not add a third.
    ASSERT_EQ(day.EntryCount(), 2);
    TPayCodeEntry last;
    day.GetEntry(last, 1);
    EXPECT_EQ(last, changed);
    day.GetEntry(last, 0);
    EXPECT_EQ(last.PayCode.Str(), "SIC");
}

// Hours mode fills the entry passed in and leaves the day untouched. The day gets no entry and is
// not marked modified.
TEST_F(PayCodeDialogTest, HoursModeOnlyReturnsTheEntry) {
    Open();
    TSchedule day = TSchedule::CreateLoaded(kEmployee, TheDay());
    TPayCodeEntry entry{"SIC", 0, 0, 0, 0};
    ASSERT_EQ(Run(day, kPayCodeHours, entry,
                  [&](TfrmAdvSchOperation& dlg) {
                      EXPECT_EQ(dlg.Caption(), "Hours");
                      EXPECT_EQ(Shown(*dlg.cmbPayCode), "SIC Sick");
                      Type(*dlg.mskHours, "08:00");
                      // Clicking ticks "Pay in Advance:", so the date set next is stored with the
                      // entry as its pay date.
                      dlg.chkPayInAdvance->click();
                      dlg.dtpPayDate->SetDate(Day(2024, 3, 29));
                      dlg.btnOk->click();
                      return ui::mrNone;
                  }),
              ui::mrOk);
    // 08:00 is stored as 480 minutes. Pay in advance is 1 and the pay date is the one chosen.
    EXPECT_EQ(entry, (TPayCodeEntry{"SIC", 1, 480, 1, static_cast<double>(Day(2024, 3, 29))}));
    EXPECT_EQ(day.EntryCount(), 0);
    EXPECT_FALSE(day.Modified());
}

// Two boxes are expected in order. OK with empty hours gives kEnterValidHours, and "  :30" fails
// because its blank hour part "  " is read as an integer.
TEST_F(PayCodeDialogTest, EmptyOrHalfFilledHoursKeepTheDialogOpen) {
    Open();
    TSchedule day = TSchedule::CreateLoaded(kEmployee, TheDay());
    responder.ExpectBox(ui::mrOk).WithText(kEnterValidHours);
    responder.ExpectBox(ui::mrOk).WithText("'  ' is not a valid integer value.").WithType(ui::mtError);
    TPayCodeEntry entry;
    const ui::TModalResult result = Run(day, kPayCodeAdd, entry, [&](TfrmAdvSchOperation& dlg) {
        dlg.btnOk->click();
        // After a refused OK the modal result is still mrNone, which means the dialog stays open.
        EXPECT_EQ(dlg.ModalResult(), ui::mrNone);
        Type(*dlg.mskHours, "  :30");
        dlg.btnOk->click();
        EXPECT_EQ(dlg.ModalResult(), ui::mrNone);
        // Only this returned Cancel closes the dialog, because neither OK press ended it.
        return ui::mrCancel;
    });
    EXPECT_EQ(result, ui::mrCancel);
    EXPECT_EQ(day.EntryCount(), 0);
    EXPECT_EQ(entry, TPayCodeEntry{});  // Cancel copies back the entry the dialog started from
}

}  // namespace
