// The add-pay-code and applied pay-code dialogs through the modal seam: their lists, the refusal of ">" with
// nothing selected, the rows they write with their defaults, and what a failing row does in each (the first
// stops the add-pay-code loop; the applied loops go on).
#include <QLineEdit>
#include <QPushButton>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/policydialogs/TdlgAddPayCode.h"
#include "accruals/policydialogs/TfrmAddPayCode.h"
#include "accruals/policydialogs/tests/PolicyDialogTest.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ListBox.h"

namespace accruals::testing {
namespace {

using Strings = std::vector<std::string>;

// Fixture with two applied rows for HOURLY (VAC applied as REG, SIC applied as OT), so the applied
// dialog has an existing entry for HOURLY/VAC.
class PayCodeDialogsTest : public PolicyDialogTest {
protected:
    void SetUp() override {
        PolicyDialogTest::SetUp();
        WriteRows([this] {
            Table("ACCRUAL_APPLIED_PAY")
                .Text("APPLPolicyName", kHourly)
                .Text("APPLPayCode", "VAC")
                .Text("APPLAppliedPayCode", "REG")
                .Post();
            Table("ACCRUAL_APPLIED_PAY")
                .Text("APPLPolicyName", kHourly)
                .Text("APPLPayCode", "SIC")
                .Text("APPLAppliedPayCode", "OT")
                .Post();
        });
    }
    // Extra arguments go to the dialog's constructor (the policy name for the add-pay-code
    // dialog). No work here closes the dialog, so every run must end as mrCancel.
    template <class Dialog, class... Args>
    void Run(const char* className, const std::function<void(Dialog&)>& work, Args&&... args) {
        responder.AnswerModalAs<Dialog>(className, [&](Dialog& dlg) {
            work(dlg);
            return ui::mrNone;
        });
        auto dialog = ui::Create<Dialog>(services, std::forward<Args>(args)...);
        EXPECT_EQ(dialog->ShowModal(), ui::mrCancel);
    }
    // Makes the posts of a component fail at the given numbers (1-based).
    void FailPosts(db::TtbTable& table, std::vector<int> failing) {
        // The table is opened first, so the hook is set on the open component the dialog posts
        // through.
        if (!table.Active()) table.Open();
        auto original = table.BeforePost;
        // The post counter lives in the mutable lambda, so it keeps counting across every post of
        // the table, including those that fail.
        table.BeforePost = [original, failing, posts = 0](db::TtbTable& t) mutable {
            ++posts;
            for (int n : failing)
                if (n == posts) throw rtl::Exception("Disk full");
            // The table may have had no hook before, so an empty original is skipped.
            if (original) original(t);
        };
    }
    // The main window's applied list filter for the selected pay code.
    void SelectPayCode(const std::string& policy, const std::string& payCode) {
        frame.policy = policy;
        frame.payCode = payCode;
        db::TtbTable& applied = host.module.tblAcrlAppl;
        applied.Open();
        // The applied dialog's added list follows this filter: for HOURLY/VAC it shows REG only.
        applied.SetFilter("(APPLPolicyName='" + policy + "') and (APPLPayCode='" + payCode + "')");
        applied.SetFiltered(true);
    }
    static Strings PayCodes() {
        return Rows("ACCRUAL_PAYCODES", {"POLPolicyName", "PAYPaycode", "PAYAwardStrategy", "PAYRequirements"});
    }
    static Strings Applied() {
        return Rows("ACCRUAL_APPLIED_PAY", {"APPLPolicyName", "APPLPayCode", "APPLAppliedPayCode"});
    }
};

TEST_F(PayCodeDialogsTest, AddPayCodeListsThePolicysCodesAndAddsTheSelectedOnes) {
    Run<TfrmAddPayCode>(
        "TfrmAddPayCode",
        [&](TfrmAddPayCode& dlg) {
            EXPECT_EQ(dlg.Caption(), "Add PayCode to Existing Policy");
            EXPECT_EQ(dlg.edtPolicy->text().toStdString(), kHourly);
            EXPECT_TRUE(dlg.edtPolicy->isReadOnly());
            // Added codes are listed sorted. Available holds each pay type not yet on the policy,
            // in table order, PER and BON included.
            EXPECT_EQ(ListItems(*dlg.lbAdded), (Strings{"SIC", "VAC"}));
            EXPECT_EQ(ListItems(*dlg.lbAvailable), (Strings{"REG", "OT", "PER", "BON"})) << "every pay type";
            const int beeps = ui::Application().BeepCount();
            responder.ExpectBox(ui::mrOk).WithText("You have not selected a paycode to add.").WithType(ui::mtError);
            dlg.btnAdd->click();
            EXPECT_EQ(ui::Application().BeepCount(), beeps + 1);
            Select(*dlg.lbAvailable, {"OT", "BON"});
            ui::SaveScreenshot(dlg, "TfrmAddPayCode");
            dlg.btnAdd->click();
            // New codes join the sorted added list and leave the available one.
            EXPECT_EQ(ListItems(*dlg.lbAdded), (Strings{"BON", "OT", "SIC", "VAC"}));
            EXPECT_EQ(ListItems(*dlg.lbAvailable), (Strings{"REG", "PER"}));
        },
        std::string(kHourly));
    // Only the two codes added here (BON and OT) carry MINHOURS; the fixture rows keep an empty
    // requirement.
    EXPECT_EQ(PayCodes(), (Strings{"HOURLY|BON|END|MINHOURS", "HOURLY|OT|END|MINHOURS", "HOURLY|SIC|END|",
                                   "HOURLY|VAC|END|", "SALARIED|PER|END|", "SALARIED|VAC|END|"}));
    EXPECT_FALSE(frame.recalculate);
}

TEST_F(PayCodeDialogsTest, AddPayCodeStopsAtTheFirstFailingRow) {
    // Of REG, OT and BON, REG is post 1 and OT post 2, so OT fails and BON is never posted.
    FailPosts(host.module.tblAcrlPayCode, {2});
    Run<TfrmAddPayCode>(
        "TfrmAddPayCode",
        [&](TfrmAddPayCode& dlg) {
            Select(*dlg.lbAvailable, {"REG", "OT", "BON"});
            responder.ExpectBox(ui::mrOk)
                .WithText("An unexpected error was encountered trying to add a paycode OT to policy SALARIED")
                .WithType(ui::mtError);
            dlg.btnAdd->click();
            // BON was not tried; the activation after the box shows what was written.
            EXPECT_EQ(ListItems(*dlg.lbAdded), (Strings{"PER", "REG", "VAC"}));
        },
        std::string(kSalaried));
    // Four fixture rows plus REG.
    EXPECT_EQ(PayCodes().size(), 5u);
    // Index 3 in key order: HOURLY SIC, HOURLY VAC, SALARIED PER, SALARIED REG.
    EXPECT_EQ(PayCodes()[3], "SALARIED|REG|END|MINHOURS") << "the row before the failure stays";

    // ">>" adds every available pay code.
    Run<TfrmAddPayCode>(
        "TfrmAddPayCode", [&](TfrmAddPayCode& dlg) { dlg.btnAddAll->click(); }, std::string("HOURLY"));
    // The failing hook is still in place with its count at 2. The four posts here are numbers 3 to
    // 6, none of which fails, so 5 + 4 = 9 rows.
    EXPECT_EQ(PayCodes().size(), 9u) << "REG, OT, PER and BON added to HOURLY";
}

TEST_F(PayCodeDialogsTest, AppliedPayCodesOfTheSelectedPayCode) {
    SelectPayCode(kHourly, "VAC");
    Run<TdlgAddPayCode>("TdlgAddPayCode", [&](TdlgAddPayCode& dlg) {
        EXPECT_EQ(dlg.Caption(), "Add Applied PayCode");
        // The added list shows only the applied code of the filtered pay code: REG for HOURLY/VAC,
        // not SIC's OT.
        EXPECT_EQ(ListItems(*dlg.lbAdded), Strings{"REG"});
        // The accrued pay code itself is offered.
        EXPECT_EQ(ListItems(*dlg.lbAvailable), (Strings{"OT", "VAC", "SIC", "PER", "BON"}));
        responder.ExpectBox(ui::mrOk).WithText("You have not selected a paycode to add.").WithType(ui::mtError);
        dlg.btnAdd->click();
        Select(*dlg.lbAvailable, {"OT", "VAC"});
        ui::SaveScreenshot(dlg, "TdlgAddPayCode");
        dlg.btnAdd->click();
        EXPECT_EQ(ListItems(*dlg.lbAdded), (Strings{"OT", "REG", "VAC"}));
        EXPECT_EQ(ListItems(*dlg.lbAvailable), (Strings{"SIC", "PER", "BON"}));
    });
    // VAC applied to VAC is stored like any other code.
    EXPECT_EQ(Applied(), (Strings{"HOURLY|SIC|OT", "HOURLY|VAC|OT", "HOURLY|VAC|REG", "HOURLY|VAC|VAC"}));
}

TEST_F(PayCodeDialogsTest, AFailingAppliedRowIsReportedAndTheLoopGoesOn) {
    SelectPayCode(kSalaried, "PER");
    // Of REG and OT, REG is post 1 and fails; OT is post 2. The ">>" click then posts REG (3), VAC
    // (4, fails), SIC (5), PER (6) and BON (7).
    FailPosts(host.module.tblAcrlAppl, {1, 4});
    Run<TdlgAddPayCode>("TdlgAddPayCode", [&](TdlgAddPayCode& dlg) {
        Select(*dlg.lbAvailable, {"REG", "OT"});
        const int beeps = ui::Application().BeepCount();
        responder.ExpectBox(ui::mrOk)
            .WithText("An unexpected error was encountered trying to add a paycode record.")
            .WithType(ui::mtError);
        dlg.btnAdd->click();
        EXPECT_EQ(ui::Application().BeepCount(), beeps + 1);
        // Only OT reached the added list; REG stays available after its failed post.
        EXPECT_EQ(ListItems(*dlg.lbAdded), Strings{"OT"});
        // ">>": a plain message, no beep, and the others are added.
        responder.ExpectBox(ui::mrOk).WithText("An unexpected error was encountered trying to add a record.");
        // Unlike the single add, the ">>" loop reports its failure with a plain message and no
        // beep, and goes on with the remaining codes.
        dlg.btnAddAll->click();
        EXPECT_EQ(ui::Application().BeepCount(), beeps + 1);
        EXPECT_EQ(ListItems(*dlg.lbAdded), (Strings{"BON", "OT", "PER", "REG", "SIC"}));
        EXPECT_EQ(ListItems(*dlg.lbAvailable), (Strings{"VAC"})) << "the fourth post failed";
    });
    // The last box, the one from ">>", is of the custom type, not an error box.
    EXPECT_EQ(responder.Boxes().back().Box.Type, ui::mtCustom);
}

}  // namespace
}  // namespace accruals::testing
