// The navigator driving a fixture table: buttons enabled as the table allows, each button's action,
// the delete confirmation, custom hints, and attaching and detaching at run time.
#include <gtest/gtest.h>

#include <QToolButton>

#include "platform/db/TField.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/dbcontrols/TDBNavigator.h"
#include "platform/ui/dbcontrols/tests/DbControlsFixture.h"

namespace ui {
namespace {

using db::TDataSetState;
using testing::DbControlsTest;

class NavigatorTest : public DbControlsTest {
protected:
    void SetUp() override {
        DbControlsTest::SetUp();
        employees = Open("EMP_MASTER", " 0 - EmpNo");
        source.SetDataSet(employees.get());
        navigator.SetDataSource(&source);
    }

    // The enabled buttons as a string of their initials (First, Prior, Next, Last, Insert, Delete, Edit,
    // Post, Cancel, Refresh -> "FPNLIDEpcR").
    std::string Enabled() const {
        static const char kInitials[] = "FPNLIDEpcR";
        std::string enabled;
        for (int i = 0; i < kNavigateButtons; ++i)
            if (navigator.ButtonEnabled(static_cast<TNavigateBtn>(i))) enabled += kInitials[i];
        return enabled;
    }
    std::string Current() const { return employees->FieldByName("LstName")->AsString(); }

    std::unique_ptr<db::TtbTable> employees;
    db::TDataSource source;
    TDBNavigator navigator;
};

TEST_F(NavigatorTest, ButtonsDriveTheTableAndFollowItsState) {
    TGTestResponder responder;
    employees->First();
    EXPECT_EQ(Enabled(), "NLIDER");
    navigator.BtnClick(nbNext);
    EXPECT_EQ(Current(), "Baker");
    EXPECT_EQ(Enabled(), "FPNLIDER");
    navigator.Button(nbLast)->click();
    EXPECT_EQ(Current(), "Jones");
    navigator.BtnClick(nbNext);  // disabled at the end: nothing happens
    EXPECT_EQ(Enabled(), "FPIDER");
    navigator.BtnClick(nbPrior);
    EXPECT_EQ(Current(), "Ito");
    navigator.BtnClick(nbFirst);
    EXPECT_EQ(Current(), "Adams");

    navigator.BtnClick(nbEdit);
    EXPECT_EQ(employees->State(), TDataSetState::dsEdit);
    EXPECT_EQ(Enabled(), "IDpc");
    employees->FieldByName("LstName")->SetAsString("Abbott");
    navigator.BtnClick(nbPost);
    EXPECT_EQ(Stored("EMP_MASTER", {"1001"}, "LstName"), "Abbott");

    navigator.BtnClick(nbInsert);
    EXPECT_EQ(employees->State(), TDataSetState::dsInsert);
    employees->FieldByName("EmpNo")->SetAsString("1000");
    navigator.BtnClick(nbCancel);
    EXPECT_EQ(employees->RecordCount(), 10);
    navigator.BtnClick(nbInsert);
    employees->FieldByName("EmpNo")->SetAsString("1000");
    employees->FieldByName("LstName")->SetAsString("Zeta");
    navigator.BtnClick(nbPost);
    EXPECT_EQ(Stored("EMP_MASTER", {"1000"}, "LstName"), "Zeta");

    // Delete asks first; Cancel keeps the row, OK deletes it.
    responder.ExpectBox(mrCancel).WithText("Delete record?").WithType(mtConfirmation);
    navigator.BtnClick(nbDelete);
    EXPECT_EQ(employees->RecordCount(), 11);
    responder.ExpectBox(mrOk).WithText("Delete record?");
    navigator.BtnClick(nbDelete);
    EXPECT_EQ(employees->RecordCount(), 10);
    EXPECT_EQ(Stored("EMP_MASTER", {"1000"}, "LstName"), "<missing>");
    navigator.ConfirmDelete = false;
    navigator.BtnClick(nbDelete);
    EXPECT_EQ(employees->RecordCount(), 9);

    // Refresh shows a row another table wrote.
    {
        auto other = Open("EMP_MASTER", " 0 - EmpNo");
        ASSERT_TRUE(other->FindKey({"1002"}));
        other->Edit();
        other->FieldByName("LstName")->SetAsString("Brown");
        other->Post();
    }
    ASSERT_TRUE(employees->FindKey({"1002"}));
    navigator.BtnClick(nbRefresh);
    EXPECT_EQ(Current(), "Brown");

    // BeforeAction may stop a button; OnClick follows each action.
    std::vector<TNavigateBtn> clicked;
    navigator.OnClick = [&](TNavigateBtn b) { clicked.push_back(b); };
    navigator.BeforeAction = [&](TNavigateBtn b) {
        if (b == nbLast) throw rtl::Exception("not now");
    };
    responder.ExpectBox(mrOk).WithText("not now.");
    navigator.BtnClick(nbLast);
    EXPECT_EQ(Current(), "Brown");
    navigator.BtnClick(nbNext);
    EXPECT_EQ(clicked, (std::vector<TNavigateBtn>{nbLast, nbNext}));
}

TEST_F(NavigatorTest, HintsVisibleButtonsAndAttachingAtRunTime) {
    EXPECT_EQ(navigator.Hint(nbFirst), "First record");
    EXPECT_EQ(navigator.Hint(nbRefresh), "Refresh data");
    navigator.SetHints({"First Employee", "Previous Employee ", "", "Last Employee"});
    EXPECT_EQ(navigator.Hint(nbPrior), "Previous Employee ");
    EXPECT_EQ(navigator.Hint(nbNext), "Next record");  // empty entry: the default stays
    EXPECT_EQ(navigator.Button(nbLast)->toolTip(), "Last Employee");
    EXPECT_EQ(navigator.Hint(nbPost), "Post edit");
    navigator.SetVisibleButtons(NavButtons({nbFirst, nbPrior, nbNext, nbLast}));
    EXPECT_TRUE(navigator.ButtonVisible(nbNext));
    EXPECT_FALSE(navigator.ButtonVisible(nbDelete));
    employees->First();
    navigator.BtnClick(nbDelete);  // hidden: nothing happens
    EXPECT_EQ(employees->RecordCount(), 10);

    navigator.SetDataSource(nullptr);  // detached: every button off
    EXPECT_EQ(Enabled(), "");
    navigator.BtnClick(nbNext);
    EXPECT_EQ(Current(), "Adams");

    auto balances = Open("ACCRUAL_DETAIL");
    db::TDataSource balanceSource;
    balanceSource.SetDataSet(balances.get());
    balances->First();
    navigator.SetDataSource(&balanceSource);  // attached to another table
    EXPECT_EQ(Enabled(), "NLIDER");
    navigator.BtnClick(nbLast);
    EXPECT_EQ(balances->FieldByName("EmpNo")->AsString(), "1003");
    EXPECT_EQ(Current(), "Adams");
    balances->Close();
    EXPECT_EQ(Enabled(), "");
    balanceSource.SetDataSet(employees.get());  // the source rebound: the navigator follows
    EXPECT_EQ(Enabled(), "NLIDER");
    source.SetEnabled(false);
}

}  // namespace
}  // namespace ui
