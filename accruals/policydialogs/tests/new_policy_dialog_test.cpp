// The new-policy dialog through the modal seam: the lists and their buttons, every refusal of OK with its
// text (empty names, blanks, no type, an existing name, a name whose first 15 characters another policy
// has), the rows of a new policy with their defaults, and a failing write that leaves no half-made policy.
#include <QLineEdit>
#include <QPushButton>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/policydialogs/TdlgAddPolicyPaycode.h"
#include "accruals/policydialogs/tests/PolicyDialogTest.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/ListBox.h"

namespace accruals::testing {
namespace {

using Strings = std::vector<std::string>;

// Fixture for the new-policy dialog. It adds a third policy, "LONG POLICY NAME A", to the policies
// the base writes, so that the 15-character clash in the refusal cases has a name to collide with.
class NewPolicyDialogTest : public PolicyDialogTest {
protected:
    void SetUp() override {
        PolicyDialogTest::SetUp();
        // The extra policy goes through WriteRows like the base rows, so it is already stored
        // before any dialog is created.
        WriteRows([this] {
            Table("ACCRUAL_POLICY")
                .Text("POLPolicyName", "LONG POLICY NAME A")
                .Text("POLWorkedType", "HoursWorked")
                .Post();
        });
    }
    // Registers the answer for the dialog's class before ShowModal, so the work runs inside the
    // modal loop. Returning mrNone lets the dialog's own buttons decide the result. A dialog left
    // open after the work ends as mrCancel, which is what the refusal cases expect.
    ui::TModalResult Run(const std::function<void(TdlgAddPolicyPaycode&)>& work) {
        responder.AnswerModalAs<TdlgAddPolicyPaycode>("TdlgAddPolicyPaycode", [&](TdlgAddPolicyPaycode& dlg) {
            work(dlg);
            return ui::mrNone;
        });
        return ui::Create<TdlgAddPolicyPaycode>(services)->ShowModal();
    }
    // Sets the name and the type text, then calls the type-change handler by hand, so a text that
    // is no type (the "Hours" case) is cleared before OK is pressed.
    static void Fill(TdlgAddPolicyPaycode& dlg, const std::string& name, const std::string& type) {
        dlg.edtPolicyName->setText(QString::fromStdString(name));
        dlg.cmbPolicyType->SetText(QString::fromStdString(type));
        dlg.cmbPolicyTypeChange();
    }
    static Strings Policies() { return Rows("ACCRUAL_POLICY", {"POLPolicyName"}); }
    // Pay-code rows as policy|pay-code pairs, used to prove that a failed save left none behind.
    static Strings PayCodes() { return Rows("ACCRUAL_PAYCODES", {"POLPolicyName", "PAYPaycode"}); }
};

TEST_F(NewPolicyDialogTest, OkRefusesIncompleteAndClashingNamesWithTheirTexts) {
    // One text serves every incomplete case; a case lists it as often as the dialog shows it on a
    // single OK.
    const std::string incomplete = "You must enter a policy name and select policy type.";
    struct Case {
        const char* name;
        const char* type;
        Strings boxes;
    };
    // "LONG POLICY NAMEB" and "LONG POLICY NAME A" share their first 15 characters, "LONG POLICY
    // NAM", so the first is refused. "LONG POLICY NA" has only 14 characters and is accepted.
    const Case cases[] = {
        {"", "Hours Worked", {incomplete, incomplete}},  // empty, and empty once trimmed
        {"   ", "Advanced Calc", {incomplete}},
        {"NEW", "", {incomplete}},
        {"NEW", "Hours", {incomplete}},  // a text that is not a type is cleared
        {"", "", {incomplete, incomplete, incomplete}},
        {"HOURLY", "Hours Worked", {"There is already an existing policy with the name HOURLY."}},
        // Extension rows keep 15 characters: this policy would share those of "LONG POLICY NAME A".
        {"LONG POLICY NAMEB", "Hours Worked", {"There is already an existing policy with the name LONG POLICY NAMEB."}},
        {"LONG POLICY NA", "Hours Worked", {}},  // a shorter prefix is another name
    };
    for (const Case& c : cases) {
        // Angle brackets in the trace make empty and blank names visible in a failure message.
        SCOPED_TRACE(std::string("<") + c.name + "> <" + c.type + ">");
        // Boxes are queued before Run because they appear during the click inside the modal loop.
        for (const std::string& box : c.boxes) responder.ExpectBox(ui::mrOk).WithText(box);
        const ui::TModalResult result = Run([&](TdlgAddPolicyPaycode& dlg) {
            Fill(dlg, c.name, c.type);
            dlg.btnOK->click();
            EXPECT_EQ(dlg.edtPolicyName->text().toStdString(), c.name) << "a refusal keeps the name";
        });
        // An empty box list means OK was accepted and the dialog closed with mrOk; any refusal
        // keeps it open, so it ends as mrCancel.
        EXPECT_EQ(result, c.boxes.empty() ? ui::mrOk : ui::mrCancel);
        // Zero pending boxes proves every queued text was shown, in the listed number.
        EXPECT_EQ(responder.PendingBoxes(), 0u);
    }
    // The three fixture policies plus "LONG POLICY NA", the only accepted case.
    EXPECT_EQ(Policies(), (Strings{"HOURLY", "LONG POLICY NA", "LONG POLICY NAME A", "SALARIED"}));
}

TEST_F(NewPolicyDialogTest, ListButtonsAndTheNewPolicysRows) {
    // Set to true first, so the check at the end can see the dialog clear it.
    frame.recalculate = true;
    ASSERT_EQ(Run([&](TdlgAddPolicyPaycode& dlg) {
                  EXPECT_EQ(dlg.Caption(), "Add Policies and PayCodes");
                  EXPECT_EQ(dlg.edtPolicyName->maxLength(), 19);
                  EXPECT_EQ(ListItems(*dlg.lbAvailable), (Strings{"VAC", "SIC", "PER"})) << "non-worked, table order";
                  EXPECT_TRUE(ListItems(*dlg.lbAccrued).empty());
                  responder.ExpectBox(ui::mrOk).WithText("You have not selected a paycode to add.");
                  dlg.btnAdd->click();
                  Select(*dlg.lbAvailable, {"SIC", "PER"});
                  dlg.btnAdd->click();
                  EXPECT_EQ(ListItems(*dlg.lbAvailable), Strings{"VAC"});
                  EXPECT_EQ(ListItems(*dlg.lbAccrued), (Strings{"SIC", "PER"}));
                  dlg.btnRemove->click();  // nothing selected: nothing moves
                  EXPECT_EQ(ListItems(*dlg.lbAccrued), (Strings{"SIC", "PER"}));
                  Select(*dlg.lbAccrued, {"SIC"});
                  dlg.btnRemove->click();
                  EXPECT_EQ(ListItems(*dlg.lbAvailable), (Strings{"VAC", "SIC"}));
                  // ">>" appends the remaining available codes in their list order after those
                  // already accrued: PER, then VAC and SIC.
                  dlg.btnAddAll->click();
                  EXPECT_EQ(ListItems(*dlg.lbAccrued), (Strings{"PER", "VAC", "SIC"}));
                  EXPECT_TRUE(ListItems(*dlg.lbAvailable).empty());
                  // The available list comes back in table order (VAC, SIC, PER), not in the order
                  // the codes were removed.
                  dlg.btnRemoveAll->click();  // empties the accrued list, nothing selected
                  EXPECT_TRUE(ListItems(*dlg.lbAccrued).empty());
                  EXPECT_EQ(ListItems(*dlg.lbAvailable), (Strings{"VAC", "SIC", "PER"}));
                  Select(*dlg.lbAvailable, {"VAC", "PER"});
                  dlg.btnAdd->click();
                  // The leading blank is kept: the stored row below shows the name exactly as
                  // typed.
                  Fill(dlg, " NEW POLICY", "Advanced Calc");
                  ui::SaveScreenshot(dlg, "TdlgAddPolicyPaycode");
                  dlg.btnOK->click();
              }),
              ui::mrOk);
    // The name exactly as typed, leading blank included.
    EXPECT_EQ(Rows("ACCRUAL_POLICY", {"POLPolicyName", "POLWorkedType", "POLEffectiveDate", "POLTerminationDate",
                                      "POLAwardInUnits", "POLDupePayCode1", "POLDupePayCode5"})
                  .front(),
              " NEW POLICY|AdvancedCalc|6/15/2024|6/15/2024|PARTIAL HOURS||");
    // Rows of the new policy get the MINHOURS requirement, while the base rows keep an empty one.
    // The other columns show the shared defaults: no negative balance, maximum negative 0, no
    // forfeit, END award strategy, HIREDATE start.
    EXPECT_EQ(
        Rows("ACCRUAL_PAYCODES", {"POLPolicyName", "PAYPaycode", "PAYAllowNegative", "PAYMaxNegative",
                                  "PAYForfeitBonus", "PAYAwardStrategy", "PAYRequirements", "PAYStartingDateType"}),
        (Strings{" NEW POLICY|PER|False|0|False|END|MINHOURS|HIREDATE",
                 " NEW POLICY|VAC|False|0|False|END|MINHOURS|HIREDATE", "HOURLY|SIC|False|0|False|END||HIREDATE",
                 "HOURLY|VAC|False|0|False|END||HIREDATE", "SALARIED|PER|False|0|False|END||HIREDATE",
                 "SALARIED|VAC|False|0|False|END||HIREDATE"}));
    EXPECT_FALSE(frame.recalculate) << "a posted policy waits for the settings checker";

    // A policy without accrued pay codes: its policy row only.
    ASSERT_EQ(Run([&](TdlgAddPolicyPaycode& dlg) {
                  Fill(dlg, "EMPTY", "Hours Worked");
                  dlg.btnOK->click();
              }),
              ui::mrOk);
    // Index 1 because " NEW POLICY", with its leading blank, comes first.
    EXPECT_EQ(Rows("ACCRUAL_POLICY", {"POLPolicyName", "POLWorkedType"})[1], "EMPTY|HoursWorked");
    // Still six: a policy with no accrued pay codes writes no pay-code row.
    EXPECT_EQ(PayCodes().size(), 6u);
}

TEST_F(NewPolicyDialogTest, AFailingWriteLeavesNoHalfMadePolicy) {
    TAccrualDataModule& dm = host.module;
    const Strings policies = Policies(), payCodes = PayCodes();

    // The third pay-code row fails: the policy row and the two rows before it go too, and the dialog stays
    // open with the data layer's message.
    {
        dm.tblAcrlPayCode.Open();
        // The original hook is chained and restored, so the second block posts pay codes normally.
        auto original = dm.tblAcrlPayCode.BeforePost;
        int posts = 0;
        dm.tblAcrlPayCode.BeforePost = [&](db::TtbTable& t) {
            // Only pay-code posts are counted; the policy row goes through another table. With
            // VAC, SIC and PER accrued, the third post is PER.
            if (++posts == 3) throw rtl::Exception("Disk full");
            original(t);
        };
        // The exception's message with a period added is what the box shows.
        responder.ExpectBox(ui::mrOk).WithText("Disk full.");
        EXPECT_EQ(Run([&](TdlgAddPolicyPaycode& dlg) {
                      dlg.btnAddAll->click();
                      Fill(dlg, "HALF", "Hours Worked");
                      dlg.btnOK->click();
                      // After the failure the dialog stays open with its accrued list intact, so
                      // the user can try again.
                      EXPECT_EQ(ListItems(*dlg.lbAccrued), (Strings{"VAC", "SIC", "PER"}));
                  }),
                  ui::mrCancel);
        // Exactly three posts: the dialog does not retry after the failure.
        EXPECT_EQ(posts, 3);
        EXPECT_EQ(Policies(), policies);
        EXPECT_EQ(PayCodes(), payCodes);
        dm.tblAcrlPayCode.BeforePost = original;
    }
    // The policy row itself fails: the error box of the dialog, nothing written.
    {
        dm.tblAcrlPol.Open();
        auto original = dm.tblAcrlPol.BeforePost;
        dm.tblAcrlPol.BeforePost = [](db::TtbTable&) { throw rtl::Exception("Disk full"); };
        // The baseline lets the check count exactly one beep for the error box.
        const int beeps = ui::Application().BeepCount();
        responder.ExpectBox(ui::mrOk)
            .WithText("There was an unexpected error saving the policy. \r\nThe policy can not be added.")
            .WithType(ui::mtError);
        EXPECT_EQ(Run([&](TdlgAddPolicyPaycode& dlg) {
                      dlg.btnAddAll->click();
                      Fill(dlg, "HALF", "Hours Worked");
                      dlg.btnOK->click();
                  }),
                  ui::mrCancel);
        EXPECT_EQ(ui::Application().BeepCount(), beeps + 1);
        dm.tblAcrlPol.BeforePost = original;
    }
    // Neither failed attempt left a policy row or a pay-code row.
    EXPECT_EQ(Policies(), policies);
    EXPECT_EQ(PayCodes(), payCodes);
}

}  // namespace
}  // namespace accruals::testing
