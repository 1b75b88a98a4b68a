// The deduct and paid pay-code dialogs, driven through the modal seam: the lists they start from, moving
// codes with the messages for an empty selection, the rows OK writes (and removes), the maximum of 0 that
// stores nothing, a bad maximum that leaves the stored row; screenshots.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "accruals/extdialogs/TfrmDeductPaycode.h"
#include "accruals/extdialogs/TfrmPaidPaycode.h"
#include "accruals/extdialogs/tests/ExtDialogTest.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ListBox.h"
#include "tools/fixture/DemoAccruals.h"

namespace accruals::testing {
namespace {

using fixture::kPolicyHourly;
using Codes = std::vector<std::string>;

Codes Items(const ui::ListBox& list) {
    Codes codes;
    for (const QString& item : list.ItemsText()) codes.push_back(item.toStdString());
    return codes;
}

void Select(ui::ListBox& list, std::initializer_list<const char*> codes) {
    for (const char* code : codes) list.SetSelected(list.IndexOf(code), true);
}

constexpr const char* kNothingSelected = "You have not selected a paycode to add.";

class PayCodeListsTest : public ExtDialogTest {
protected:
    void SetUp() override {
        ExtDialogTest::SetUp();
        Install();
        frame.policy = kPolicyHourly;
        frame.payCode = "VAC";
    }
    template <typename T>
    void Run(const std::function<void(T&)>& work) {
        auto dialog = ui::Create<T>(*dm, frame, kPolicyHourly, "VAC");
        responder->AnswerModalAs<T>(dialog->ClassName(), [&](T& d) -> ui::TModalResult {
            work(d);
            return ui::mrNone;
        });
        dialog->ShowModal();
    }
    Codes Deducted() {
        Codes codes;
        for (const FeatureRow& r : Features(kPolicyHourly, "VAC", 4)) codes.push_back(r.str5);
        return codes;
    }
};

TEST_F(PayCodeListsTest, DeductMovesNonWorkedCodesAndOkReplacesTheRows) {
    Run<TfrmDeductPaycode>([&](TfrmDeductPaycode& d) {
        EXPECT_EQ(d.edtPolicy->text().toStdString(), kPolicyHourly);
        EXPECT_EQ(d.edtPayCode->text().toStdString(), "VAC");
        // The demo deducts VAC from itself: a stored code that is not offered stays on the deduct side.
        EXPECT_EQ(Items(*d.lbRemainingPayCodes), (Codes{"SIC", "PER", "HOL", "JUR"}));
        EXPECT_EQ(Items(*d.lbPaycodesToDeduct), (Codes{"VAC"}));
        responder->ExpectBox(ui::mrOk).WithText(kNothingSelected);
        d.btnAdd->click();
        responder->ExpectBox(ui::mrOk).WithText(kNothingSelected);
        d.btnRemove->click();
        Select(*d.lbRemainingPayCodes, {"PER", "HOL"});
        d.btnAdd->click();
        EXPECT_EQ(Items(*d.lbRemainingPayCodes), (Codes{"SIC", "JUR"}));
        EXPECT_EQ(Items(*d.lbPaycodesToDeduct), (Codes{"VAC", "PER", "HOL"}));
        Select(*d.lbPaycodesToDeduct, {"VAC"});
        d.btnRemove->click();
        EXPECT_EQ(Items(*d.lbRemainingPayCodes), (Codes{"SIC", "JUR", "VAC"}));
        ui::SaveScreenshot(d, "TfrmDeductPaycode");
        d.btnOK->click();
    });
    EXPECT_EQ(Deducted(), (Codes{"PER", "HOL"}));

    // ">>" then OK: every non-worked pay code but the edited one, in list order.
    Run<TfrmDeductPaycode>([&](TfrmDeductPaycode& d) {
        EXPECT_EQ(Items(*d.lbPaycodesToDeduct), (Codes{"PER", "HOL"}));
        d.btnAddAll->click();
        EXPECT_TRUE(Items(*d.lbRemainingPayCodes).empty());
        d.btnOK->click();
    });
    EXPECT_EQ(Deducted(), (Codes{"PER", "HOL", "SIC", "JUR"}));

    // Cancel writes nothing; "<<" then OK removes every row.
    Run<TfrmDeductPaycode>([&](TfrmDeductPaycode& d) {
        d.btnRemoveAll->click();
        d.btnCancel->click();
    });
    EXPECT_EQ(Deducted().size(), 4u);
    Run<TfrmDeductPaycode>([&](TfrmDeductPaycode& d) {
        d.btnRemoveAll->click();
        EXPECT_EQ(Items(*d.lbRemainingPayCodes), (Codes{"SIC", "PER", "HOL", "JUR"}));
        d.btnOK->click();
    });
    EXPECT_TRUE(Deducted().empty());
}

// OK deletes the stored rows and writes the new ones in one transaction: a row that fails leaves the stored
// rows as they were.
TEST_F(PayCodeListsTest, DeductOkThatFailsHalfWayKeepsTheStoredRows) {
    int posts = 0;
    dm->tblNewFeatures.BeforePost = [&posts](db::TtbTable&) {
        if (++posts == 3) throw rtl::Exception("Disk full");
    };
    Run<TfrmDeductPaycode>([&](TfrmDeductPaycode& d) {
        d.btnAddAll->click();
        EXPECT_EQ(Items(*d.lbPaycodesToDeduct), (Codes{"VAC", "SIC", "PER", "HOL", "JUR"}));
        responder->ExpectBox(ui::mrOk).WithText("Disk full.");
        d.btnOK->click();
        EXPECT_EQ(d.ModalResult(), ui::mrNone);
        d.btnCancel->click();
    });
    EXPECT_EQ(posts, 3);  // VAC and SIC were written before PER failed
    EXPECT_EQ(Deducted(), (Codes{"VAC"}));
}

TEST_F(PayCodeListsTest, PaidStoresOneCodeWithItsMaximumAndNoneForZero) {
    const auto paid = [&] { return Features(kPolicyHourly, "VAC", 5); };
    Run<TfrmPaidPaycode>([&](TfrmPaidPaycode& d) {
        // Every pay code, the edited one included.
        EXPECT_EQ(Items(*d.lbRemainingPayCodes), (Codes{"REG", "OT", "VAC", "SIC", "PER", "HOL", "JUR"}));
        EXPECT_TRUE(d.btnAdd->isEnabled());
        EXPECT_FALSE(d.btnRemove->isEnabled());
        EXPECT_FALSE(d.btnOK->isEnabled());
        EXPECT_EQ(d.Edit1->text().toStdString(), "0");
        responder->ExpectBox(ui::mrOk).WithText(kNothingSelected);
        d.btnAdd->click();
        Select(*d.lbRemainingPayCodes, {"VAC"});
        d.btnAdd->click();
        EXPECT_FALSE(d.btnAdd->isEnabled());
        EXPECT_TRUE(d.btnOK->isEnabled());
        responder->ExpectBox(ui::mrOk)
            .WithText("There is no need to save this rule with 0 for Max value.")
            .WithType(ui::mtInformation);
        d.btnOK->click();
    });
    EXPECT_TRUE(paid().empty());

    Run<TfrmPaidPaycode>([&](TfrmPaidPaycode& d) {
        Select(*d.lbRemainingPayCodes, {"HOL"});
        d.btnAdd->click();
        d.Edit1->setText("40");
        d.btnOK->click();
    });
    ASSERT_EQ(paid().size(), 1u);
    EXPECT_EQ(paid()[0].str6, "HOL");
    EXPECT_EQ(paid()[0].flt3, 40);

    // A maximum that is no number stops the save and leaves the row; the dialog stays open.
    Run<TfrmPaidPaycode>([&](TfrmPaidPaycode& d) {
        EXPECT_EQ(Items(*d.lbPaycodesToPay), (Codes{"HOL"}));
        EXPECT_EQ(d.lbRemainingPayCodes->IndexOf("HOL"), -1);
        EXPECT_EQ(d.Edit1->text().toStdString(), "40");
        EXPECT_FALSE(d.btnAdd->isEnabled());
        EXPECT_TRUE(d.btnRemove->isEnabled());
        EXPECT_TRUE(d.btnOK->isEnabled());
        ui::SaveScreenshot(d, "TfrmPaidPaycode");
        d.Edit1->setText("forty");
        responder->ExpectBox(ui::mrOk).WithText("'forty' is not a valid floating point value.");
        d.btnOK->click();
        EXPECT_EQ(d.ModalResult(), ui::mrNone);
        d.btnCancel->click();
    });
    ASSERT_EQ(paid().size(), 1u);

    // A maximum of 0 with a paid code removes the stored row.
    Run<TfrmPaidPaycode>([&](TfrmPaidPaycode& d) {
        d.Edit1->setText("0");
        responder->ExpectBox(ui::mrOk).WithText("There is no need to save this rule with 0 for Max value.");
        d.btnOK->click();
    });
    EXPECT_TRUE(paid().empty());

    // No paid code chosen: OK removes the stored row.
    Run<TfrmPaidPaycode>([&](TfrmPaidPaycode& d) {
        Select(*d.lbRemainingPayCodes, {"SIC"});
        d.btnAdd->click();
        d.Edit1->setText("8");
        d.btnOK->click();
    });
    ASSERT_EQ(paid().size(), 1u);
    Run<TfrmPaidPaycode>([&](TfrmPaidPaycode& d) {
        responder->ExpectBox(ui::mrOk).WithText(kNothingSelected);
        d.btnRemove->click();
        Select(*d.lbPaycodesToPay, {"SIC"});
        d.btnRemove->click();
        EXPECT_EQ(d.Edit1->text().toStdString(), "0");
        EXPECT_TRUE(d.btnAdd->isEnabled());
        d.btnOK->click();
    });
    EXPECT_TRUE(paid().empty());
}

}  // namespace
}  // namespace accruals::testing
