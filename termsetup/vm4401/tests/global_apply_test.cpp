// Globally Apply as a user drives it: the choices in the "Globally Apply" dialog, the employees from the
// range dialog (answered through the modal seam), and what each employee's rows hold afterwards; and a
// failure part-way through the list.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include "platform/rtl/Exception.h"
#include "platform/ui/Screenshot.h"
#include "shared/selection/TFRangeBasic.h"
#include "termsetup/vm4401/TEmployeeMessage.h"
#include "termsetup/vm4401/TEmployeeTemplate.h"
#include "termsetup/vm4401/TGlobalApply.h"
#include "termsetup/vm4401/TfrmGlobal.h"
#include "termsetup/vm4401/tests/HandTempFormFixture.h"

namespace termsetup::testing {
namespace {

using Ids = std::vector<int>;

class GlobalApplyTest : public HandTempFormTest {
protected:
    // E1 is browsed first and copied from; E3 has no template; E5 is inactive and outside the range.
    void SetUp() override {
        HandTempFormTest::SetUp();
        for (const char* empNo : {"E1", "E2", "E3", "E4"}) AddEmployee(empNo, "1", "Last", "First");
        AddEmployee("E5", "5", "Gone", "Away", 1);
        AddTemplate("E1", 4, 100, 61);
        AddTemplate("E2", 1, 30, 0);
        AddTemplate("E4", 2, 0, 0);
        AddTemplate("E5", 0, 0, 0);
        AddMessage("E1", "HI", "THERE", true, false);
        AddMessage("E4", "OLD", "LINE", false, true);
        AddLocation(1, "PLANT");
        AddTerminal(10, 1, "01", "FRONT");
        AddTerminal(11, 1, "02", "BACK");
        AddAssignment(10, "E1");
        AddAssignment(13, "E1");  // terminal 13 is gone
        AddAssignment(11, "E2");
        AddAssignment(11, "E3");
        AddAssignment(13, "E4");
        AddAssignment(11, "E5");
    }

    // Globally Apply with the boxes named checked, confirmed in both dialogs.
    void Apply(std::vector<std::string> boxes) {
        responder.AnswerModalAs<TfrmGlobal>("TfrmGlobal", [boxes](TfrmGlobal& dlg) {
            for (QCheckBox* box : dlg.findChildren<QCheckBox*>()) EXPECT_FALSE(box->isChecked());
            for (const std::string& name : boxes) {
                auto* box = dlg.findChild<QCheckBox*>(QString::fromStdString(name));
                EXPECT_NE(box, nullptr) << name;
                if (box) box->click();
            }
            ui::SaveScreenshot(dlg, "vm4401_globally_apply");
            dlg.btnOK->click();
            return ui::mrNone;
        });
        responder.AnswerModalAs<selection::basic::TFRange>("TFRange", [](selection::basic::TFRange& dlg) {
            dlg.OK->click();
            return ui::mrNone;
        });
        Choose(form->mniGlobal);
    }
};

TEST_F(GlobalApplyTest, RejectThresholdAloneChangesOnlyTheThreshold) {
    CreateForm();
    Apply({"chkRejectThreshold"});
    EXPECT_EQ(Template("E2"), (TemplateRow{1, 100, 0}));
    EXPECT_EQ(Template("E4"), (TemplateRow{2, 100, 0}));
    EXPECT_EQ(Template("E5"), (TemplateRow{0, 0, 0}));  // inactive: not in the range
    EXPECT_EQ(Template("E3"), (TemplateRow{-1, -1, -1}));
    EXPECT_EQ(Message("E2"), "none");
    EXPECT_EQ(Message("E4"), "OLD|LINE|0|1");
    EXPECT_EQ(Assigned("E2"), Ids{11});
}

TEST_F(GlobalApplyTest, AllSettingsMessagesAndTerminalsGoToEmployeesWithATemplateOnly) {
    CreateForm();
    ASSERT_EQ(form->ListedTerminals(), Ids{10});
    Apply({"chkAuthorityLevel", "chkRejectThreshold", "chkLockOut", "chkMessages", "chkTerminals"});
    for (const char* empNo : {"E2", "E4"}) {
        SCOPED_TRACE(empNo);
        EXPECT_EQ(Template(empNo), (TemplateRow{4, 100, 61}));
        EXPECT_EQ(Message(empNo), "HI|THERE|1|0");  // E2's inserted, E4's replaced
        EXPECT_EQ(Assigned(empNo), Ids{10});        // terminal 13 of E1 is not listed, so not copied
    }
    EXPECT_EQ(Message("E3"), "none");
    EXPECT_EQ(Assigned("E3"), Ids{11});
    EXPECT_EQ(Assigned("E5"), Ids{11});
    EXPECT_EQ(Assigned("E1"), Ids{10});  // in the range itself: its rows become what it lists
}

TEST_F(GlobalApplyTest, TerminalsFromAnEmployeeListingNoneRemoveEveryAssignmentOfTheRange) {
    CreateForm();
    form->nav->BtnClick(ui::nbLast);
    form->nav->BtnClick(ui::nbPrior);
    ASSERT_EQ(Eid(), "E4");
    ASSERT_TRUE(form->ListedTerminals().empty());
    Apply({"chkTerminals"});
    for (const char* empNo : {"E1", "E2", "E4"}) EXPECT_TRUE(Assigned(empNo).empty()) << empNo;
    EXPECT_EQ(Assigned("E3"), Ids{11});  // no template
    EXPECT_EQ(Assigned("E5"), Ids{11});  // not in the range
}

TEST_F(GlobalApplyTest, NothingChosenChangesNothingAndCancelStopsBeforeTheRange) {
    CreateForm();
    Apply({});
    EXPECT_EQ(Template("E2"), (TemplateRow{1, 30, 0}));
    EXPECT_EQ(Message("E2"), "none");
    EXPECT_EQ(Assigned("E2"), Ids{11});
    EXPECT_EQ(Assigned("E4"), Ids{13});

    responder.AnswerModal("TfrmGlobal", ui::mrCancel);
    responder.AnswerModalAs<selection::basic::TFRange>("TFRange", [](selection::basic::TFRange&) {
        ADD_FAILURE() << "the range dialog runs after a cancelled choice";
        return ui::mrCancel;
    });
    form->btnGlobal->click();
}

TEST_F(GlobalApplyTest, AFailureOnTheThirdEmployeeKeepsTheFirstTwoAndLeavesTheThird) {
    AddTemplate("E6", 3, 40, 0);
    AddAssignment(11, "E6");
    Commit();
    auto templates = Open("BIO_EMP_HNDTMPL", " 0 - EMPNO");
    TEmployeeTemplate source;
    source.AUTHORITY = 5;
    source.REJECTTHRESHOLD = 200;
    source.TIMEZONE = 61;
    TEmployeeMessage message;
    message.LINE1 = "NEW";
    TGlobalChoices choices;
    choices.authority = choices.threshold = choices.messages = choices.terminals = true;
    TGlobalApply apply(*templates, choices);
    int posts = 0;
    // The third employee's template is saved, then its message row is refused.
    apply.tblMessage.BeforePost = [&](db::TtbTable&) {
        if (++posts == 3) throw rtl::Exception("refused");
    };
    EXPECT_THROW(apply.Run({"E2", "E4", "E6"}, source, message, {10}), rtl::Exception);
    for (const char* empNo : {"E2", "E4"}) {
        EXPECT_EQ(Template(empNo), (TemplateRow{5, 200, 0})) << empNo;
        EXPECT_EQ(Message(empNo), "NEW||0|0") << empNo;
        EXPECT_EQ(Assigned(empNo), Ids{10}) << empNo;
    }
    EXPECT_EQ(Template("E6"), (TemplateRow{3, 40, 0}));
    EXPECT_EQ(Message("E6"), "none");
    EXPECT_EQ(Assigned("E6"), Ids{11});
}

}  // namespace
}  // namespace termsetup::testing
