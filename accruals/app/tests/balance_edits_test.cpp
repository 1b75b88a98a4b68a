// Manual adjustments and the history window on a demo installation, driven from the employee page through
// the modal seam: each kind of edit writes its balance, its USEREDIT history row and its log entries; the
// negative-balance settings refuse or accept; a text that is no number cancels; deleting a balance logs but
// writes no history; missing balances are added; the history window's panels, kinds and "&Print". Screenshots
// of the adjustment window, the edit dialog and the history window.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>
#include <algorithm>

#include "accruals/app/TdlgEditHours.h"
#include "accruals/app/TfrmAccruals.h"
#include "accruals/app/TfrmEmpHist.h"
#include "accruals/app/TfrmManualAdjust.h"
#include "accruals/app/tests/EmployeePageFixture.h"
#include "platform/db/TField.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/CheckListBox.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "platform/ui/dbcontrols/TDBGrid.h"
#include "platform/ui/dbcontrols/TDBNavigator.h"
#include "platform/ui/dbcontrols/TDBText.h"
#include "tools/fixture/DemoAccruals.h"

namespace accruals {
namespace {

using testing::LogEntry;

// One ACCRUAL_HISTORY row held as text. Equality compares all eight fields through std::tie, so a
// vector of rows can be compared in one EXPECT_EQ.
struct HistoryRow {
    std::string date, payCode, user, comments, oldAwarded, newAwarded, oldUnawarded, newUnawarded;
    bool operator==(const HistoryRow& o) const {
        return std::tie(date, payCode, user, comments, oldAwarded, newAwarded, oldUnawarded, newUnawarded) ==
               std::tie(o.date, o.payCode, o.user, o.comments, o.oldAwarded, o.newAwarded, o.oldUnawarded,
                        o.newUnawarded);
    }
};
// Prints a row with its fields separated by '|', so gtest can show which row differs when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const HistoryRow& r) {
    return out << r.date << "|" << r.payCode << "|" << r.user << "|" << r.comments << "|" << r.oldAwarded << "|"
               << r.newAwarded << "|" << r.oldUnawarded << "|" << r.newUnawarded;
}

// One edit as the user makes it in the edit dialog.
struct Edit {
    const char* payCode;
    int operation;  // 0 "Add ", 1 "Subtract "
    // The amount as typed text, so inputs that are not numbers can be entered too.
    const char* amount;
    const char* comment;
    // Ticks chkInitialBalance. In the cases below this adds " *" before the final period of the
    // history comment.
    bool initialBalance;
};

// Builds the main window on the fixture's data module rather than a full program. The host passed
// to SetServices collects the window's log entries in host->entries. The window opens its tables,
// fills the pay-code lists, and moves to an employee of the hourly policy.
class BalanceEdits : public testing::EmployeePageTest {
protected:
    void SetUp() override {
        EmployeePageTest::SetUp();
        frame = std::make_unique<TfrmAccruals>(*dm);
        frame->SetServices(host.get(), nullptr);
        frame->OpenEmployeeTables();
        frame->FillPaycodeLists();
        frame->CheckBox3Click();
        empNo = EmployeeOf(fixture::kPolicyHourly);
        GoToEmployee(empNo);
        // The demo carries balances in with history rows; these tests start from employees without history.
        Table("ACCRUAL_HISTORY", " 1 - EmpNo+HISTDate")->EmptyTable();
    }
    void TearDown() override {
        frame.reset();
        EmployeePageTest::TearDown();
    }

    std::string BalanceOf(const std::string& payCode) {
        auto balances = Table("ACCRUAL_DETAIL", " 1 - EmpNo+ADETPaycode");
        return balances->FindKey({empNo, payCode}) ? balances->FieldByName("ADETHours")->AsString() : "<none>";
    }
    // Writes the stored hours directly, then refreshes dm->tblAcrlDet so the window's dataset
    // shows the new value.
    void SetBalance(const std::string& payCode, const std::string& hours) {
        auto balances = Table("ACCRUAL_DETAIL", " 1 - EmpNo+ADETPaycode");
        ASSERT_TRUE(balances->FindKey({empNo, payCode}));
        balances->Edit();
        balances->FieldByName("ADETHours")->SetAsString(hours);
        balances->Post();
        dm->tblAcrlDet.Refresh();
    }
    // Sets whether a policy's pay code may go negative and how low it may go (PAYMaxNegative).
    void SetNegativeRule(const char* policy, const char* payCode, bool allow, int max) {
        auto payCodes = Table("ACCRUAL_PAYCODES", " 0 - POLPolicyName+PAYPaycode");
        ASSERT_TRUE(payCodes->FindKey({policy, payCode}));
        payCodes->Edit();
        payCodes->FieldByName("PAYAllowNegative")->SetAsBoolean(allow);
        payCodes->FieldByName("PAYMaxNegative")->SetAsInteger(max);
        payCodes->Post();
    }
    // Appends a history row for the current employee with a fixed old awarded value of "1.00", a
    // new unawarded value of "0.00", and the comment "<user> row".
    void AddHistory(const char* payCode, const char* user, const char* oldUnawarded, const char* newAwarded,
                    rtl::TDateTime date) {
        auto history = Table("ACCRUAL_HISTORY", " 2 - EmpNo+HISTDate+HISTPayCode");
        history->Append();
        history->FieldByName("EmpNo")->SetAsString(empNo);
        history->FieldByName("HISTDate")->SetAsDateTime(date);
        history->FieldByName("HISTPayCode")->SetAsString(payCode);
        history->FieldByName("HISTUser")->SetAsString(user);
        history->FieldByName("HISTComments")->SetAsString(std::string(user) + " row");
        history->FieldByName("HISTOldHoursAwarded")->SetAsString("1.00");
        history->FieldByName("HISTNewHoursAwarded")->SetAsString(newAwarded);
        history->FieldByName("HISTOldHoursUnawarde")->SetAsString(oldUnawarded);
        history->FieldByName("HISTNewHoursUnawarde")->SetAsString("0.00");
        history->Post();
    }
    // Walks the whole table in index 2 order, keeping only this employee's rows by the given user.
    // The result therefore follows date, then pay code.
    std::vector<HistoryRow> History(const char* user = "USEREDIT") {
        std::vector<HistoryRow> rows;
        auto history = Table("ACCRUAL_HISTORY", " 2 - EmpNo+HISTDate+HISTPayCode");
        for (history->First(); !history->Eof(); history->Next()) {
            const auto f = [&](const char* name) { return history->FieldByName(name)->AsString(); };
            if (f("EmpNo") != empNo || f("HISTUser") != user) continue;
            rows.push_back({rtl::DateToStr(history->FieldByName("HISTDate")->AsDateTime()), f("HISTPayCode"),
                            f("HISTUser"), f("HISTComments"), f("HISTOldHoursAwarded"), f("HISTNewHoursAwarded"),
                            f("HISTOldHoursUnawarde"), f("HISTNewHoursUnawarde")});
        }
        return rows;
    }
    // "Manual &Adjust", on the balance of payCode, "&Edit Hours", the dialog worked by `work`, then OK.
    void AdjustWith(const char* payCode, const std::function<void(TdlgEditHours&)>& work) {
        responder.AnswerModalAs<TdlgEditHours>("TdlgEditHours", [work](TdlgEditHours& dlg) {
            work(dlg);
            return ui::mrNone;
        });
        responder.AnswerModalAs<TfrmManualAdjust>("TfrmManualAdjust", [&, payCode](TfrmManualAdjust& w) {
            EXPECT_TRUE(dm->tblAcrlDet.Locate("ADETPaycode", {payCode}, 0));
            w.btnEditHours->click();
            w.btnOK->click();
            return ui::mrNone;
        });
        frame->btnManualAdjust->click();
    }
    // Recompute runs after the operation and again after the amount, so the new hours and the
    // Update button follow each change. The comment and initial-balance tick need no recompute.
    static void Enter(TdlgEditHours& dlg, const Edit& edit) {
        dlg.cmbOperation->setCurrentIndex(edit.operation);
        dlg.Recompute();
        dlg.edtAmount->setText(edit.amount);
        dlg.Recompute();
        dlg.edtComment->setText(edit.comment);
        dlg.chkInitialBalance->setChecked(edit.initialBalance);
    }

    ui::TGTestResponder responder;
    std::unique_ptr<TfrmAccruals> frame;
    std::string empNo;
};

// Worked cases: VAC 40.00 + 8 = 48.00, then 48.00 − 2.5 = 45.50, and SIC 10.00 − 4 = 6.00, then
// 6.00 + 0.25 = 6.25. An empty comment becomes "by userid", and a ticked initial balance adds "
// *".
TEST_F(BalanceEdits, EachKindOfEditWritesItsBalanceHistoryRowAndLogEntries) {
    SetBalance("VAC", "40.00");
    SetBalance("SIC", "10.00");
    AddHistory("PER", "SYSADD", "3.50", "8.00", rtl::EncodeDate(1999, 1, 1));
    struct Case {
        Edit edit;
        const char* balance;
        const char* comment;
    };
    const Case cases[] = {
        {{"VAC", 0, "8", "Carried in", false}, "48.00", "Manual edit : Carried in."},
        {{"VAC", 1, "2.5", "Correction", true}, "45.50", "Manual edit : Correction *."},
        {{"SIC", 1, "4", "", false}, "6.00", "Manual edit by userid."},
        {{"SIC", 0, "0.25", "", true}, "6.25", "Manual edit by userid *."},
    };
    std::vector<HistoryRow> expected;
    std::vector<LogEntry> logged;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        const std::string before = BalanceOf(c.edit.payCode);
        // Only the first subtraction is captured, so one screenshot of the dialog is saved.
        bool shot = false;
        AdjustWith(c.edit.payCode, [&](TdlgEditHours& dlg) {
            EXPECT_EQ(dlg.edtPaycode->text().toStdString(), c.edit.payCode);
            EXPECT_EQ(dlg.edtOldHours->text().toStdString(), before);
            EXPECT_EQ(dlg.edtAmount->text().toStdString(), "0");
            EXPECT_FALSE(dlg.btnUpdate->isEnabled());
            Enter(dlg, c.edit);
            EXPECT_TRUE(dlg.btnUpdate->isEnabled());
            EXPECT_EQ(dlg.edtNewHours->text().toStdString(), c.balance);
            if (!shot && c.edit.operation == 1) ui::SaveScreenshot(dlg, "TdlgEditHours"), shot = true;
            dlg.btnUpdate->click();
        });
        EXPECT_EQ(BalanceOf(c.edit.payCode), c.balance);
        // The unawarded hours repeat the old unawarded hours of the employee's last history row, whatever its
        // pay code: the first edit finds the PER row, later ones the edits before them, which repeat it.
        expected.push_back({"3/7/1999", c.edit.payCode, "USEREDIT", c.comment, before, c.balance, "3.50", "3.50"});
        // Every edit logs two entries in this order: I37000 for the balance, then I14010 for the
        // history.
        logged.push_back({'I', 37000, "#" + empNo + " " + c.edit.payCode + " was manually edited."});
        logged.push_back({'I', 14010, "#" + empNo + " history was updated."});
    }
    // The history lists the rows of one day by pay code.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const HistoryRow& a, const HistoryRow& b) { return a.payCode < b.payCode; });
    EXPECT_EQ(History(), expected);
    // The host's entries must match exactly and in order, so no other log entry may appear.
    EXPECT_EQ(host->entries, logged);
    EXPECT_TRUE(responder.Boxes().empty());
}

// From SIC 0.00, subtracting 4 gives −4.00, below the default limit of 0, so it is refused. With
// negatives allowed down to −40, subtracting 40.5 gives −40.50 and is refused, while subtracting
// 40 gives −40.00, exactly the limit, and is accepted.
TEST_F(BalanceEdits, TheNegativeBalanceSettingsRefuseOrAccept) {
    SetBalance("SIC", "0.00");
    // Without a negative balance allowed: the maximum named is the pay code's PAYMaxNegative, 0 by default.
    responder.ExpectBox(ui::mrOk)
        .WithType(ui::mtInformation)
        .WithText(
            "Your Maximum balance for SIC is 0. Your new balance is -4.00.\n\rYou have to change the amount "
            "value or check settings for this paycode");
    AdjustWith("SIC", [](TdlgEditHours& dlg) {
        Enter(dlg, {"SIC", 1, "4", "", false});
        dlg.btnUpdate->click();
        EXPECT_EQ(dlg.ModalResult(), ui::mrNone) << "the dialog stays open";
        dlg.btnCancel->click();
    });
    EXPECT_EQ(BalanceOf("SIC"), "0.00");

    SetNegativeRule(fixture::kPolicyHourly, "SIC", true, -40);
    responder.ExpectBox(ui::mrOk).WithText(
        "Your Maximum balance for SIC is -40. Your new balance is -40.50.\n\rYou have to change the amount value or "
        "check settings for this paycode");
    AdjustWith("SIC", [](TdlgEditHours& dlg) {
        Enter(dlg, {"SIC", 1, "40.5", "", false});
        dlg.btnUpdate->click();
        EXPECT_EQ(dlg.ModalResult(), ui::mrNone);
        // Changing the amount in the open dialog: -40 is the lowest balance allowed.
        dlg.edtAmount->setText("40");
        dlg.Recompute();
        dlg.btnUpdate->click();
    });
    EXPECT_EQ(BalanceOf("SIC"), "-40.00");
    EXPECT_EQ(History().size(), 1u);
    EXPECT_EQ(responder.PendingBoxes(), 0u);
}

// An empty amount disables Update and shows the old balance. Any text, even "5x", enables it, and
// clicking then shows the message and cancels. The dataset must be back in browse state with
// nothing written or logged.
TEST_F(BalanceEdits, AnAmountThatIsNoNumberCancelsAndAnEmptyAmountDisablesUpdate) {
    SetBalance("VAC", "40.00");
    responder.ExpectBox(ui::mrOk).WithText(
        "That is not a valid numeric value for the hours.  Manual adjustments were cancelled.");
    AdjustWith("VAC", [](TdlgEditHours& dlg) {
        Enter(dlg, {"VAC", 0, "5", "", false});
        dlg.edtAmount->setText("");
        dlg.Recompute();
        EXPECT_FALSE(dlg.btnUpdate->isEnabled());
        EXPECT_EQ(dlg.edtNewHours->text().toStdString(), "40.00") << "the old balance";
        dlg.edtAmount->setText("5x");
        dlg.Recompute();
        EXPECT_TRUE(dlg.btnUpdate->isEnabled());
        dlg.btnUpdate->click();
        EXPECT_EQ(dlg.ModalResult(), ui::mrCancel);
    });
    EXPECT_EQ(BalanceOf("VAC"), "40.00");
    EXPECT_EQ(dm->tblAcrlDet.State(), db::TDataSetState::dsBrowse);
    EXPECT_TRUE(History().empty());
    EXPECT_TRUE(host->entries.empty());
}

// Amounts typed key by key that never make a valid edit as a whole: a text that is no number, an amount or a
// resulting balance beyond what a balance holds. Whichever way the dialog and then the window are left, the
// balance row stays as it was, with no history row and no log entry.
TEST_F(BalanceEdits, AnAmountThatGoesWrongPartWayChangesNothingWhicheverWayTheUserLeaves) {
    // Six typed amounts, each left through the three dialog exits, give eighteen rounds. The
    // window's exit is taken from the round counter.
    SetBalance("VAC", "62.00");
    const char* const typedAmounts[] = {"1,5", "2x", "1e400", "1e300", "999999999", "-1e9"};
    enum class Leave { Button, Cancel, Close };
    int round = 0;
    for (const char* typed : typedAmounts) {
        for (Leave dialogExit : {Leave::Button, Leave::Cancel, Leave::Close}) {
            const Leave windowExit = static_cast<Leave>(round++ % 3);
            SCOPED_TRACE(std::string(typed) + " dialog " + std::to_string(static_cast<int>(dialogExit)) + " window " +
                         std::to_string(static_cast<int>(windowExit)));
            // Only the Update button shows the numeric-value message; Cancel and close leave the
            // dialog without a box.
            if (dialogExit == Leave::Button)
                responder.ExpectBox(ui::mrOk).WithText(
                    "That is not a valid numeric value for the hours.  Manual adjustments were cancelled.");
            responder.AnswerModalAs<TdlgEditHours>("TdlgEditHours", [&](TdlgEditHours& dlg) {
                dlg.edtAmount->setFocus();
                dlg.edtAmount->selectAll();
                // Keys go in one at a time, and the stored balance is checked after each one, so
                // no partial text may post.
                for (const char* key = typed; *key; ++key) {
                    QTest::keyClicks(dlg.edtAmount, QString(QChar(*key)));
                    EXPECT_EQ(BalanceOf("VAC"), "62.00") << "after " << key;
                }
                EXPECT_EQ(dlg.edtAmount->text().toStdString(), typed);
                if (dialogExit == Leave::Button) {
                    dlg.btnUpdate->click();
                    EXPECT_EQ(dlg.ModalResult(), ui::mrCancel);
                    return ui::mrNone;
                }
                if (dialogExit == Leave::Cancel) {
                    dlg.btnCancel->click();
                    return ui::mrNone;
                }
                // Closing the dialog through its frame gives no button result, so the handler
                // supplies mrCancel.
                dlg.close();
                return ui::mrCancel;
            });
            responder.AnswerModalAs<TfrmManualAdjust>("TfrmManualAdjust", [&](TfrmManualAdjust& w) {
                EXPECT_TRUE(dm->tblAcrlDet.Locate("ADETPaycode", {"VAC"}, 0));
                w.btnEditHours->click();
                if (windowExit == Leave::Button) {
                    w.btnOK->click();
                    return ui::mrNone;
                }
                if (windowExit == Leave::Cancel) {
                    w.btnCancel->click();
                    return ui::mrNone;
                }
                w.close();
                return ui::mrCancel;
            });
            frame->btnManualAdjust->click();
            // A move of the balances after the windows closed posts nothing either.
            dm->tblAcrlDet.First();
            dm->tblAcrlDet.Next();
            EXPECT_EQ(BalanceOf("VAC"), "62.00");
            EXPECT_EQ(dm->tblAcrlDet.State(), db::TDataSetState::dsBrowse);
            EXPECT_EQ(responder.PendingBoxes(), 0u);
        }
    }
    EXPECT_TRUE(History().empty());
    EXPECT_TRUE(host->entries.empty());
}

// The largest balance the hours field holds is accepted to the last hundredth; one more hour is refused.
TEST_F(BalanceEdits, ABalanceUpToTheLimitOfTheHoursFieldIsAccepted) {
    // 0.01 + 999999999.98 = 999999999.99 is accepted. Adding 1 more would exceed what the field
    // holds and gets the same numeric-value message, leaving the balance as it was.
    SetBalance("VAC", "0.01");
    AdjustWith("VAC", [](TdlgEditHours& dlg) {
        Enter(dlg, {"VAC", 0, "999999999.98", "", false});
        EXPECT_EQ(dlg.edtNewHours->text().toStdString(), "999999999.99");
        dlg.btnUpdate->click();
        EXPECT_EQ(dlg.ModalResult(), ui::mrOk);
    });
    EXPECT_EQ(BalanceOf("VAC"), "999999999.99");
    responder.ExpectBox(ui::mrOk).WithText(
        "That is not a valid numeric value for the hours.  Manual adjustments were cancelled.");
    AdjustWith("VAC", [](TdlgEditHours& dlg) {
        Enter(dlg, {"VAC", 0, "1", "", false});
        dlg.btnUpdate->click();
    });
    EXPECT_EQ(BalanceOf("VAC"), "999999999.99");
    EXPECT_EQ(History().size(), 1u);
}

// With the history table read-only the balance still becomes 40.00 + 1 = 41.00. The only log entry
// is E14011, with neither I37000 nor I14010, and no box is shown.
TEST_F(BalanceEdits, AFailedHistoryRowIsLoggedAndTheBalanceStays) {
    SetBalance("VAC", "40.00");
    // A history table that cannot be written.
    dm->tblAcrlHist.Close();
    dm->tblAcrlHist.SetReadOnly(true);
    AdjustWith("VAC", [](TdlgEditHours& dlg) {
        Enter(dlg, {"VAC", 0, "1", "", false});
        dlg.btnUpdate->click();
        EXPECT_EQ(dlg.ModalResult(), ui::mrOk);
    });
    EXPECT_EQ(BalanceOf("VAC"), "41.00");
    EXPECT_TRUE(History().empty());
    EXPECT_EQ(host->entries,
              (std::vector<LogEntry>{{'E', 14011, "Error updating history for employee " + empNo + "."}}));
    EXPECT_TRUE(responder.Boxes().empty());
}

// The question shows the stored "8" as 8.00. No keeps the row and Yes deletes it. With every pay
// code unticked the grid is empty and delete reports there is nothing to delete. The deletion logs
// I36000 with the employee's short name.
TEST_F(BalanceEdits, DeletingABalanceLogsButWritesNoHistory) {
    SetBalance("SIC", "8");
    const std::string shtName = dm->tblEmpMaster.FieldByName("ShtName")->AsString();
    const std::string question =
        "Are you absolutely sure you want to permanently delete the 8.00 hours of SIC from this employee?";
    responder.ExpectBox(ui::mrNo).WithText(question).WithType(ui::mtConfirmation);
    responder.ExpectBox(ui::mrYes).WithText(question);
    responder.ExpectBox(ui::mrOk).WithText("There are no paycodes to delete.");
    responder.AnswerModalAs<TfrmManualAdjust>("TfrmManualAdjust", [&](TfrmManualAdjust& w) {
        EXPECT_TRUE(dm->tblAcrlDet.Locate("ADETPaycode", {"SIC"}, 0));
        ui::SaveScreenshot(w, "TfrmManualAdjust");
        w.btnDeletePaycode->click();
        EXPECT_EQ(BalanceOf("SIC"), "8");
        w.btnDeletePaycode->click();
        EXPECT_EQ(BalanceOf("SIC"), "<none>");
        // No pay code ticked: no balance shown, nothing to delete.
        for (int i = 0; i < w.clbPaycodeView->Count(); ++i) w.clbPaycodeView->SetChecked(i, false);
        w.clbPaycodeViewClickCheck();
        EXPECT_EQ(w.grdBalances->VisibleRowCount(), 0);
        w.btnDeletePaycode->click();
        w.btnOK->click();
        return ui::mrNone;
    });
    frame->btnManualAdjust->click();
    EXPECT_EQ(host->entries,
              (std::vector<LogEntry>{
                  {'I', 36000, "8.00 hours of SIC were manually deleted from #" + empNo + " (" + shtName + ")"}}));
    EXPECT_TRUE(History().empty());
    EXPECT_EQ(responder.PendingBoxes(), 0u);
    // The window's ticks come back to the main window.
    EXPECT_EQ(dm->tblAcrlDet.Filter(), "(ADETPayCode = '@@@')");
    EXPECT_FALSE(frame->clbPaycodeView->Checked(0));
}

// PER is removed and a SIC balance outside the policy is added. AddMissingBalances restores PER as
// "0" and leaves VAC and SIC alone. A second call still leaves three rows for the employee, so
// nothing is doubled.
TEST_F(BalanceEdits, MissingBalancesOfThePolicyAreAddedOnce) {
    const std::string salaried = EmployeeOf(fixture::kPolicySalaried);
    GoToEmployee(salaried);
    empNo = salaried;
    {
        // A policy balance missing (PER), and one of a pay code outside the policy (SIC).
        auto stored = Table("ACCRUAL_DETAIL", " 1 - EmpNo+ADETPaycode");
        ASSERT_TRUE(stored->FindKey({empNo, "PER"}));
        stored->Delete();
        stored->Append();
        stored->FieldByName("EmpNo")->SetAsString(empNo);
        stored->FieldByName("ADETPaycode")->SetAsString("SIC");
        stored->FieldByName("ADETHours")->SetAsString("12.00");
        stored->Post();
        dm->tblAcrlDet.Refresh();
    }
    ASSERT_EQ(BalanceOf("PER"), "<none>");
    const std::string vacation = BalanceOf("VAC");
    const std::string sick = BalanceOf("SIC");
    TfrmManualAdjust::AddMissingBalances(*dm, *host);
    EXPECT_EQ(BalanceOf("PER"), "0");
    EXPECT_EQ(BalanceOf("VAC"), vacation);
    EXPECT_EQ(BalanceOf("SIC"), sick) << "a balance outside the policy stays as it is";
    TfrmManualAdjust::AddMissingBalances(*dm, *host);
    auto balances = Table("ACCRUAL_DETAIL", " 1 - EmpNo+ADETPaycode");
    int rows = 0;
    for (balances->First(); !balances->Eof(); balances->Next())
        rows += balances->FieldByName("EmpNo")->AsString() == salaried;
    EXPECT_EQ(rows, 3);

    // An employee without policy: logged and shown.
    dm->tblEmpPolicy.Edit();
    dm->tblEmpPolicy.FieldByName("POLPolicyName")->SetAsString("NO POLICY");
    dm->tblEmpPolicy.Post();
    const std::string text =
        "#" + salaried + " " + dm->tblEmpMaster.FieldByName("ShtName")->AsString() + " does not belong to any policy.";
    responder.ExpectBox(ui::mrOk).WithText(text);
    TfrmManualAdjust::AddMissingBalances(*dm, *host);
    EXPECT_EQ(host->entries, (std::vector<LogEntry>{{'E', 11200, text}}));
}

// Four history rows: two SYSADD, one SYSSUB and one USEREDIT. "Accrued" shows the two SYSADD rows,
// "Taken" the one SYSSUB row through a HISTUser filter, and "Accrued and taken" all four.
TEST_F(BalanceEdits, TheHistoryWindowShowsThreePanelsKindsOfRowsAndEnablesPrint) {
    AddHistory("VAC", "SYSADD", "0.00", "4.00", rtl::EncodeDate(1999, 1, 8));
    AddHistory("VAC", "SYSSUB", "0.00", "2.00", rtl::EncodeDate(1999, 1, 15));
    AddHistory("SIC", "USEREDIT", "0.00", "6.00", rtl::EncodeDate(1999, 1, 22));
    AddHistory("SIC", "SYSADD", "0.00", "7.00", rtl::EncodeDate(1999, 1, 29));
    const auto rows = [&](ui::TDBGrid& grid) { return grid.VisibleRowCount(); };
    responder.AnswerModalAs<TfrmEmpHist>("TfrmEmpHist", [&](TfrmEmpHist& w) {
        EXPECT_EQ(w.ShownPanel(), 0);
        EXPECT_FALSE(w.grdAll->isHidden());
        EXPECT_EQ(w.grdAll->Columns().Count(), 7);
        EXPECT_EQ(w.grdAwarded->Columns().Count(), 5);
        EXPECT_EQ(w.grdUnawarded->Columns().Count(), 5);
        EXPECT_EQ(w.lblEmpNo->text().toStdString(), empNo);
        EXPECT_EQ(rows(*w.grdAll), 4);
        EXPECT_TRUE(w.btnPrint->isEnabled());
        ui::SaveScreenshot(w, "TfrmEmpHist");

        w.rbOnlyAwarded->click();
        EXPECT_EQ(w.ShownPanel(), 1);
        w.rbOnlyUnawarded->click();
        EXPECT_EQ(w.ShownPanel(), 2);

        w.rbOnlyAccrued->click();
        EXPECT_EQ(rows(*w.grdUnawarded), 2);
        w.rbOnlyTaken->click();
        EXPECT_EQ(rows(*w.grdUnawarded), 1);
        EXPECT_EQ(dm->tblAcrlHist.Filter().find("(HISTUser = 'SYSSUB')") != std::string::npos, true);
        w.rbAccruedAndTaken->click();
        EXPECT_EQ(rows(*w.grdUnawarded), 4) << "manual edits only under the first choice";

        // Unticking every pay code: no balance and no history row, nothing to print.
        for (int i = 0; i < w.clbPaycodeView->Count(); ++i) w.clbPaycodeView->SetChecked(i, false);
        w.clbPaycodeViewClickCheck();
        // With nothing ticked both tables are filtered on a pay code that matches no row. Each
        // filter text is compared exactly, including its spacing.
        EXPECT_EQ(dm->tblAcrlHist.Filter(), "(HISTPayCode = '@@@')");
        EXPECT_EQ(dm->tblAcrlDet.Filter(), "( ADETPayCode= '@@@')");
        EXPECT_EQ(rows(*w.grdUnawarded), 0);
        EXPECT_FALSE(w.btnPrint->isEnabled());

        // Every activation takes the main window's ticks again and shows the first panel.
        w.DoActivate();
        EXPECT_EQ(w.ShownPanel(), 0);
        EXPECT_TRUE(w.btnPrint->isEnabled());
        // Another employee without history: "&Print" follows.
        w.navEmployees->BtnClick(ui::nbNext);
        EXPECT_NE(dm->tblEmpMaster.FieldByName("EmpNo")->AsString(), empNo);
        EXPECT_FALSE(w.btnPrint->isEnabled());
        w.btnClose->click();
        return ui::mrNone;
    });
    // Opening the history directly must record exactly one modal, the window answered above.
    frame->btnViewHistoryClick();
    EXPECT_EQ(responder.Modals().size(), 1u);
}

}  // namespace
}  // namespace accruals
