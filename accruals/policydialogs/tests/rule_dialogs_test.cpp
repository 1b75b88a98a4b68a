// The rule dialogs through the modal seam: a new rule of each layout with the fields Save writes, every check
// of the add dialog with its text, the Rule Frequency dialog shown before the checks and its row kept, the
// user date, the lists that follow the award rule and the type of rules, the edit dialog moving every
// reference from the old identifier to the new one in one transaction (and posting nothing without a
// change), and the repeat dialog on its own.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <map>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/policydialogs/RuleFieldsPanel.h"
#include "accruals/policydialogs/RuleReferences.h"
#include "accruals/policydialogs/TfrmAddRule.h"
#include "accruals/policydialogs/TfrmEditRule.h"
#include "accruals/policydialogs/TfrmRuleRepeat.h"
#include "accruals/policydialogs/tests/PolicyDialogTest.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/PictureEdit.h"
#include "platform/ui/controls/SpinEdit.h"
#include "platform/ui/dbcontrols/TDBComboBox.h"
#include "platform/ui/dbcontrols/TDBEdit.h"

namespace accruals::testing {
namespace {

using Strings = std::vector<std::string>;

// Key clicks go through the edit's own key handling, unlike setText. The select-all makes the
// typed text replace the old value. An empty text becomes one Backspace, because keyClicks with an
// empty string types nothing.
void Type(ui::TDBEdit& edit, const std::string& text) {
    edit.selectAll();
    if (text.empty())
        QTest::keyClick(&edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(&edit, QString::fromStdString(text));
}

// ASSERT_GE only returns from this helper, so a missing item fails the test while the caller goes
// on. Emitting activated runs the handlers connected to a user's pick, which setCurrentIndex alone
// does not reach.
void Choose(ui::ComboBox& box, const std::string& item) {
    const int index = box.IndexOf(QString::fromStdString(item));
    ASSERT_GE(index, 0) << item;
    box.setCurrentIndex(index);
    emit box.activated(index);
}

Strings Items(const ui::ComboBox& box) {
    Strings items;
    for (int i = 0; i < box.Count(); ++i) items.push_back(box.Items(i).toStdString());
    return items;
}

// Fixture for the rule dialogs with two rules. HOURLY/VAC is a HoursWorked rule whose identifier
// is "2080 Hours". SALARIED/VAC is an AdvancedCalc "User Date" rule, "5 Years". Award-hour,
// new-feature and repeat rows reference these rules.
class RuleDialogsTest : public PolicyDialogTest {
protected:
    void SetUp() override {
        PolicyDialogTest::SetUp();
        WriteRows([this] {
            // RULECalcInterval is FromTime in days for Years: 88 × 365 = 32120. SALARIED's 5 years
            // give 1825, and a new 10-year rule is saved as 3650.
            Table("ACCRUAL_POLICY_RULES")
                .Text("POLPolicyName", kHourly)
                .Text("POLPaycode", "VAC")
                .Text("POLWorkedType", "HoursWorked")
                .Integer("RULECalcInterval", 32120)
                .Number("RULEFromTime", 88)
                .Text("RULEFromInterval", "Years")
                .Number("RULEHoursWorked", 2080)
                .Number("RULEHoursAwarded", 8)
                .Number("RULEAwardEvery", 1)
                .Text("RULEAwardInterval", "Weeks")
                .Number("RULEMaxBalance", 10000)
                .Number("RULEMaxCarryOver", 10000)
                .Text("RULEScriptFile", "Interval")
                .Post();
            Table("ACCRUAL_POLICY_RULES")
                .Text("POLPolicyName", kSalaried)
                .Text("POLPaycode", "VAC")
                .Text("POLWorkedType", "AdvancedCalc")
                .Integer("RULECalcInterval", 1825)
                .Number("RULEFromTime", 5)
                .Text("RULEFromInterval", "Years")
                .Text("RULEAwardRule", "User Date")
                .Text("RULEFromDate", "Effective")
                .Text("RULERepeat", "Time")
                .Number("RULEAwardEvery", 1)
                .Text("RULEAwardInterval", "Months")
                .Post();
            // All four rows carry "2080 Hours", but only the two of HOURLY/VAC belong to the
            // HOURLY rule. The edit test checks that the HOURLY/SIC and SALARIED/VAC rows are left
            // alone.
            for (const auto& [policy, payCode] : {std::pair{kHourly, "VAC"}, std::pair{kHourly, "VAC"},
                                                  std::pair{kHourly, "SIC"}, std::pair{kSalaried, "VAC"}})
                Table("ACCRUAL_AWARD_HOURS")
                    .Text("AWDPolicy", policy)
                    .Text("AWDPayCode", payCode)
                    .Text("AWDRuleIdentifier", "2080 Hours")
                    .Post();
            // Entry type 2 keeps the identifier in NEWStrFeature1, type 3 in NEWStrFeature4; the
            // rename must move both fields.
            const auto feature = [this](const char* policy, int type, const char* field) {
                Table("ACCRUAL_NEW_FEATURES")
                    .Text("POLPolicyName", policy)
                    .Text("POLPaycode", "VAC")
                    .Integer("NEWTypeOfEntry", type)
                    .Text(field, "2080 Hours")
                    .Post();
            };
            feature(kHourly, 2, "NEWStrFeature1");
            feature(kHourly, 3, "NEWStrFeature4");
            feature(kSalaried, 3, "NEWStrFeature4");
            Table("ACCRUAL_RULE_REP")
                .Text("POLPolicyName", kSalaried)
                .Text("POLPaycode", "VAC")
                .Text("RULEInterval", "5 Years")
                .Integer("RULETime", 2)
                .Post();
            Table("ACCRUAL_RULE_REP")
                .Text("POLPolicyName", kHourly)
                .Text("POLPaycode", "VAC")
                .Text("RULEInterval", "2080 Hours")
                .Integer("RULETime", 1)
                .Post();
        });
        // Every hook appends to calls, so the tests can check which main-window updates a dialog
        // asked for and in what order.
        hooks.SetAddRuleCommands = [this](bool enabled) {
            calls.push_back(std::string("add ") + (enabled ? "1" : "0"));
        };
        hooks.SetRulePanelIntervalLayout = [this](bool interval) {
            calls.push_back(std::string("layout ") + (interval ? "1" : "0"));
        };
        hooks.UpdateAppliedHoursHint = [this] { calls.push_back("hint"); };
        hooks.ShowAwardTable = [this] { calls.push_back("awards"); };
        hooks.RulePanelHoursAwardedDblClick = [this] { calls.push_back("panel"); };
    }
    // The main window's state with a pay-code node selected: the selection, the pay-code row and the rules.
    void SelectPayCode(const std::string& policy, const std::string& payCode) {
        frame.policy = policy;
        frame.payCode = payCode;
        TAccrualDataModule& dm = host.module;
        dm.tblAcrlPayCode.Open();
        // FindKey positions the pay-code row the dialogs read; the assertion stops the helper if
        // the pair does not exist.
        ASSERT_TRUE(dm.tblAcrlPayCode.FindKey({policy, payCode}));
        dm.tblAcrlRules.Open();
        dm.tblAcrlRules.SetFilter("POLPolicyName='" + policy + "' AND POLPayCode='" + payCode + "'");
        dm.tblAcrlRules.SetFiltered(true);
        // First makes the first rule of the filtered pay code current, which is the one the edit
        // dialog opens.
        dm.tblAcrlRules.First();
    }
    template <class Dialog>
    ui::TModalResult Run(const std::string& type, const std::function<void(Dialog&)>& work, bool hoursToAward = true) {
        responder.AnswerModalAs<Dialog>(ClassOf<Dialog>(), [&](Dialog& dlg) {
            work(dlg);
            return ui::mrNone;
        });
        auto dialog = ui::Create<Dialog>(services, hooks);
        // The panel layout is chosen before ShowModal, as the main window does for the pay code's
        // rule type.
        dialog->pnlRule->ShowLayout(type, hoursToAward);
        return dialog->ShowModal();
    }
    template <class Dialog>
    static std::string ClassOf() {
        // Any dialog other than TfrmAddRule maps to TfrmEditRule.
        return std::is_same_v<Dialog, TfrmAddRule> ? "TfrmAddRule" : "TfrmEditRule";
    }
    static Strings RulesOf(const std::string& policy) {
        Strings rows;
        for (const std::string& row :
             Rows("ACCRUAL_POLICY_RULES",
                  {"POLPolicyName", "POLPaycode", "POLWorkedType", "RULECalcInterval", "RULEFromTime",
                   "RULEFromInterval", "RULEHoursWorked", "RULEHoursAwarded", "RULEAwardEvery", "RULEAwardInterval",
                   "RULEScriptFile", "RULEMaxBalance", "RULEAwardRule", "RULEFromDate", "RULERepeat", "RULEDate"}))
            if (row.rfind(policy + "|", 0) == 0) rows.push_back(row);
        return rows;
    }

    RuleDialogHooks hooks;
    Strings calls;
};

TEST_F(RuleDialogsTest, AHoursWorkedRuleIsStoredFrom88YearsWithTheSelectedPolicyAndPayCode) {
    // A rule row without policy, left by an earlier run: Save removes it.
    Table("ACCRUAL_POLICY_RULES").Text("POLPaycode", "VAC").Text("RULEFromInterval", "Days").Post();
    Commit();
    SelectPayCode(kHourly, "SIC");
    ASSERT_EQ(Run<TfrmAddRule>("HoursWorked",
                               [&](TfrmAddRule& dlg) {
                                   EXPECT_EQ(dlg.Caption(), "Add Rule");
                                   RuleFieldsPanel& p = *dlg.pnlRule;
                                   EXPECT_FALSE(p.gbTimeEmployed->isVisible());
                                   // SIC has no rules yet, so both rule types are offered.
                                   EXPECT_EQ(Items(*p.dbcScriptFile), (Strings{"Interval", "No Interval"}));
                                   EXPECT_EQ(p.dbeMaxBalance->text().toStdString(), "10000") << "preset";
                                   Choose(*p.dbcScriptFile, "Interval");
                                   Type(*p.dbeHoursWorked, "40");
                                   Type(*p.dbeHoursAwarded, "1.5");
                                   Type(*p.dbeAwardEvery, "1");
                                   Choose(*p.dbcAwardInterval, "Weeks");
                                   ui::SaveScreenshot(dlg, "TfrmAddRule_HoursWorked");
                                   dlg.btnSave->click();
                               }),
              ui::mrOk);
    // The 88 Years and 32120 come from the preset form, not from typing. Repeat is stored as "No"
    // and the award rule, From Date and RULEDate columns stay empty.
    EXPECT_EQ(RulesOf(kHourly)[0], "HOURLY|SIC|HoursWorked|32120|88|Years|40|1.5|1|Weeks|Interval|10000|||No|");
    EXPECT_EQ(calls, (Strings{"add 1", "layout 1", "hint"}));
    EXPECT_FALSE(frame.recalculate);
    EXPECT_EQ(Rows("ACCRUAL_POLICY_RULES", {"POLPolicyName"}).front(), "HOURLY") << "the incomplete rule is gone";

    // A pay code whose rules are of type "Interval" offers that type only; "No Interval" empties and disables
    // the award interval and switches the panel off.
    calls.clear();
    SelectPayCode(kHourly, "VAC");
    ASSERT_EQ(Run<TfrmAddRule>("HoursWorked",
                               [&](TfrmAddRule& dlg) {
                                   RuleFieldsPanel& p = *dlg.pnlRule;
                                   EXPECT_EQ(Items(*p.dbcScriptFile), Strings{"Interval"});
                                   // VAC's rules allow "Interval" only, so the test adds "No
                                   // Interval" by hand to reach its branch.
                                   p.dbcScriptFile->AddItem("No Interval");
                                   // Weeks is chosen first so that the switch to "No Interval" has
                                   // an award interval to clear.
                                   Choose(*p.dbcAwardInterval, "Weeks");
                                   Choose(*p.dbcScriptFile, "No Interval");
                                   EXPECT_FALSE(p.dbcAwardInterval->isEnabled());
                                   EXPECT_EQ(p.lblHoursWorked->text().toStdString(), "Award Every");
                                   Type(*p.dbeHoursWorked, "30");
                                   dlg.btnSave->click();
                               }),
              ui::mrOk);
    // The "No Interval" choice sends 0 to both the add-rule and the layout hooks.
    EXPECT_EQ(calls, (Strings{"add 0", "layout 0", "hint"}));
    // The fixture rule, the SIC rule from the first part and the new VAC rule.
    EXPECT_EQ(RulesOf(kHourly).size(), 3u);
}

TEST_F(RuleDialogsTest, SaveRefusesEachBadValueWithItsText) {
    SelectPayCode(kSalaried, "PER");
    struct Case {
        const char* fromTime;
        const char* fromInterval;
        const char* awardInterval;
        const char* negativeField;  // one of the six values typed as -1
        Strings boxes;
    };
    const std::string bothIntervals =
        "You have not completed all the required fields.\r\nYou must specify From Interval and Award Interval.";
    // The last case shows that one Save reports the From Time, then the negative value, then the
    // intervals, each in its own box.
    const Case cases[] = {
        {"-1", "Years", "", nullptr, {"From Time can not be a negative value."}},
        {"abc", "Years", "", nullptr, {"From Time contains an invalid or non-numeric value."}},
        {"1", "", "", nullptr, {bothIntervals}},
        {"1", "", "Weeks", nullptr, {}},  // one interval is enough
        {"1", "Years", "", "OneTimeBonus", {"One Time Bonus can not be a negative value."}},
        {"1", "Years", "", "HoursAwarded", {"Hours To Be Awarded can not be a negative value."}},
        {"1", "Years", "", "AwardEvery", {"Award Every can not be a negative value."}},
        {"1", "Years", "", "MaxCarryOver", {"Max Carry Over can not be a negative value."}},
        {"1", "Years", "", "HoursToQualify", {"Applied Hours To Qualify can not be a negative value."}},
        {"1", "Years", "", "MaxBalance", {"Maximum Balance Allowed can not be a negative value."}},
        {"-2",
         "",
         "",
         "MaxBalance",
         {"From Time can not be a negative value.", "Maximum Balance Allowed can not be a negative value.",
          bothIntervals}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fromTime) + " " + c.fromInterval + " " + (c.negativeField ? c.negativeField : ""));
        for (const std::string& box : c.boxes) responder.ExpectBox(ui::mrOk).WithText(box);
        const ui::TModalResult result = Run<TfrmAddRule>("AdvancedCalc", [&](TfrmAddRule& dlg) {
            RuleFieldsPanel& p = *dlg.pnlRule;
            Type(*p.dbeFromTime, c.fromTime);
            // An empty interval is not chosen at all, which leaves the field blank.
            if (*c.fromInterval) Choose(*p.dbcFromInterval, c.fromInterval);
            if (*c.awardInterval) Choose(*p.dbcTEAwardInterval, c.awardInterval);
            const std::map<std::string, ui::TDBEdit*> values = {
                {"OneTimeBonus", p.dbeTEOneTimeBonus},     {"HoursAwarded", p.dbeTEHoursAwarded},
                {"AwardEvery", p.dbeTEAwardEvery},         {"MaxCarryOver", p.dbeTEMaxCarryOver},
                {"HoursToQualify", p.dbeTEHoursToQualify}, {"MaxBalance", p.dbeTEMaxBalance}};
            if (c.negativeField) Type(*values.at(c.negativeField), "-1");
            dlg.btnSave->click();
        });
        EXPECT_EQ(result, c.boxes.empty() ? ui::mrOk : ui::mrCancel);
        EXPECT_EQ(responder.PendingBoxes(), 0u);
        // A refused Save leaves an inserted row; closing the dialog cancels it, so the table is
        // back in browse state.
        EXPECT_EQ(host.module.tblAcrlRules.State(), db::TDataSetState::dsBrowse) << "closing discards the row";
        EXPECT_EQ(calls.back(), "hint") << "the applied-hours hint after every Save";
    }
    // The fixture rule plus the single case with one interval.
    EXPECT_EQ(RulesOf(kSalaried).size(), 2u) << "only the rule with one interval was saved";
}

TEST_F(RuleDialogsTest, ATimeRepeatShowsRuleFrequencyFirstAndItsRowStaysWhenAFieldIsRefused) {
    SelectPayCode(kSalaried, "PER");
    int frequencyShown = 0;
    // The Rule Frequency dialog is answered by saving a repeat of 3. On the second show it must
    // start at 3, which proves the row from the first show was kept.
    responder.AnswerModalAs<TfrmRuleRepeat>("TfrmRuleRepeat", [&](TfrmRuleRepeat& dlg) {
        ++frequencyShown;
        EXPECT_EQ(dlg.Caption(), "Rule Frequency");
        EXPECT_EQ(dlg.edtInterval->text().toStdString(), "10 Years");
        EXPECT_EQ(dlg.spnRepeat->Value(), frequencyShown == 1 ? 1 : 3);
        if (frequencyShown == 1) ui::SaveScreenshot(dlg, "TfrmRuleRepeat");
        dlg.spnRepeat->SetValue(3);
        dlg.btnSave->click();
        return ui::mrNone;
    });
    const auto fill = [&](TfrmAddRule& dlg, const char* hoursAwarded, const char* userDate) {
        RuleFieldsPanel& p = *dlg.pnlRule;
        EXPECT_TRUE(p.gbTimeEmployed->isVisible());
        Type(*p.dbeFromTime, "10");
        Choose(*p.dbcFromInterval, "Years");
        // "Date" takes its start from the user date, so From Date is disabled and the date field
        // enabled; "User Date" does the opposite.
        Choose(*p.dbcAwardRule, "Date");
        EXPECT_FALSE(p.dbcFromDate->isEnabled());
        EXPECT_TRUE(p.mskUserDate->isEnabled());
        EXPECT_EQ(Items(*p.dbcRepeat), (Strings{"Yes", "No"})) << "a Date rule repeats Yes or No";
        Choose(*p.dbcAwardRule, "User Date");
        EXPECT_TRUE(p.dbcFromDate->isEnabled());
        EXPECT_FALSE(p.mskUserDate->isEnabled());
        Choose(*p.dbcFromInterval, "Months");  // a From Interval brings "Time" back
        EXPECT_EQ(Items(*p.dbcRepeat), (Strings{"Yes", "No", "Time"}));
        Choose(*p.dbcFromInterval, "Years");
        Choose(*p.dbcRepeat, "Time");
        Choose(*p.dbcTEAwardInterval, "Months");
        Type(*p.dbeTEHoursAwarded, hoursAwarded);
        p.mskUserDate->SetText(userDate);
        ui::SaveScreenshot(dlg, "TfrmAddRule_TimeEmployed");
        dlg.btnSave->click();
    };
    responder.ExpectBox(ui::mrOk).WithText("Hours To Be Awarded can not be a negative value.");
    // The refused Save still showed Rule Frequency first (one show), stored no rule, and kept the
    // repeat row "SALARIED|PER|10 Years|3".
    EXPECT_EQ(Run<TfrmAddRule>("AdvancedCalc", [&](TfrmAddRule& dlg) { fill(dlg, "-8", "12/25"); }), ui::mrCancel);
    EXPECT_EQ(frequencyShown, 1);
    EXPECT_EQ(RulesOf(kSalaried).size(), 1u);
    EXPECT_EQ(Rows("ACCRUAL_RULE_REP", {"POLPolicyName", "POLPaycode", "RULEInterval", "RULETime"}),
              (Strings{"HOURLY|VAC|2080 Hours|1", "SALARIED|PER|10 Years|3", "SALARIED|VAC|5 Years|2"}));

    EXPECT_EQ(Run<TfrmAddRule>("AdvancedCalc", [&](TfrmAddRule& dlg) { fill(dlg, "8", "12/25"); }), ui::mrOk);
    EXPECT_EQ(frequencyShown, 2);
    // 10 × 365 = 3650 days. The typed "12/25" is stored with the fixed year that UserDateOf gives,
    // and the untouched numeric fields are 0.
    EXPECT_EQ(RulesOf(kSalaried)[0],
              "SALARIED|PER|AdvancedCalc|3650|10|Years|0|8|0|Months||10000|User Date||Time|12/25/1999");
    // Still a single SALARIED/PER repeat row: the second Save updated it rather than adding
    // another.
    EXPECT_EQ(Rows("ACCRUAL_RULE_REP", {"RULEInterval", "RULETime"})[1], "10 Years|3");
}

TEST_F(RuleDialogsTest, UserDatesOf1999AndFromDateOfTheUserDateRule) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    // "02/29" has no day in the fixed year, and a blank mask or month 13 gives no date, so each of
    // these stores nothing.
    for (const Case& c : {Case{"02/28", "2/28/1999"}, Case{"02/29", ""}, Case{"  /  ", ""}, Case{"13/01", ""}}) {
        const auto date = UserDateOf(c.typed);
        EXPECT_EQ(date ? rtl::DateToStr(*date) : "", c.stored) << c.typed;
    }
    // SALARIED VAC has a "User Date" rule from the effective date: a new rule offers that From Date only.
    SelectPayCode(kSalaried, "VAC");
    Run<TfrmAddRule>("AdvancedCalc", [&](TfrmAddRule& dlg) {
        EXPECT_EQ(Items(*dlg.pnlRule->dbcFromDate), Strings{"Effective"});
        EXPECT_EQ(Items(*dlg.pnlRule->dbcScriptFile), (Strings{"Interval", "No Interval"}));
        // A double-click on the time-employed hours shows the award table only when the field
        // holds 0. With 4 it does nothing, and the hours-worked field calls its panel hook
        // instead.
        dlg.pnlRule->dbeTEHoursAwarded->setText("0");
        QTest::mouseDClick(dlg.pnlRule->dbeTEHoursAwarded, Qt::LeftButton);
        dlg.pnlRule->dbeTEHoursAwarded->setText("4");
        QTest::mouseDClick(dlg.pnlRule->dbeTEHoursAwarded, Qt::LeftButton);
        QTest::mouseDClick(dlg.pnlRule->dbeHoursAwarded, Qt::LeftButton);
    });
    EXPECT_EQ(calls, (Strings{"awards", "panel"})) << "the award table only for 0 hours";
}

TEST_F(RuleDialogsTest, EditingTheHoursMovesEveryReferenceAndNoChangePostsNothing) {
    SelectPayCode(kHourly, "VAC");
    const auto awards = [] { return Rows("ACCRUAL_AWARD_HOURS", {"AWDPolicy", "AWDPayCode", "AWDRuleIdentifier"}); };
    const auto features = [] {
        return Rows("ACCRUAL_NEW_FEATURES", {"POLPolicyName", "NEWTypeOfEntry", "NEWStrFeature1", "NEWStrFeature4"});
    };
    const Strings awardsBefore = awards(), featuresBefore = features();
    int posts = 0;
    // The original hook is chained, so the count only observes the posts without changing them.
    auto original = host.module.tblAcrlRules.BeforePost;
    host.module.tblAcrlRules.BeforePost = [&](db::TtbTable& t) {
        ++posts;
        original(t);
    };
    // Unchanged: nothing posted, nothing moved.
    ASSERT_EQ(Run<TfrmEditRule>("HoursWorked",
                                [&](TfrmEditRule& dlg) {
                                    EXPECT_EQ(dlg.Caption(), "Edit Accrual Rules");
                                    // The identifier of a HoursWorked rule is its hours and "
                                    // Hours": 2080 gives "2080 Hours".
                                    EXPECT_EQ(dlg.OldIdentifier(), "2080 Hours");
                                    EXPECT_EQ(Items(*dlg.pnlRule->dbcRepeat), (Strings{"Yes", "No"}));
                                    dlg.btnSave->click();
                                }),
              ui::mrOk);
    // Saving without a change posts no rule row and moves no reference.
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(awards(), awardsBefore);

    ASSERT_EQ(Run<TfrmEditRule>("HoursWorked",
                                [&](TfrmEditRule& dlg) {
                                    Type(*dlg.pnlRule->dbeHoursWorked, "2000");
                                    ui::SaveScreenshot(dlg, "TfrmEditRule");
                                    dlg.btnSave->click();
                                }),
              ui::mrOk);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(RulesOf(kHourly)[0], "HOURLY|VAC|HoursWorked|32120|88|Years|2000|8|1|Weeks|Interval|10000|||No|");
    // Only the HOURLY/VAC award rows move to "2000 Hours"; the HOURLY/SIC and SALARIED/VAC rows
    // keep "2080 Hours" even though the text matches.
    EXPECT_EQ(awards(), (Strings{"HOURLY|SIC|2080 Hours", "HOURLY|VAC|2000 Hours", "HOURLY|VAC|2000 Hours",
                                 "SALARIED|VAC|2080 Hours"}));
    // Both feature fields of HOURLY move; SALARIED's row with the same text stays.
    EXPECT_EQ(features(), (Strings{"HOURLY|2|2000 Hours|", "HOURLY|3||2000 Hours", "SALARIED|3||2080 Hours"}));
    EXPECT_EQ(Rows("ACCRUAL_RULE_REP", {"RULEInterval"})[0], "2000 Hours");
    // The award table's filter, set for the move, is cleared afterwards.
    EXPECT_EQ(host.module.tblHoursToAward.Filter(), "");
    EXPECT_EQ(calls, (Strings{"add 1", "layout 1", "hint", "add 1", "layout 1", "hint"}));
}

TEST_F(RuleDialogsTest, AFailingMoveRollsTheEditBackAndKeepsTheDialogOpen) {
    SelectPayCode(kHourly, "VAC");
    const Strings rulesBefore = RulesOf(kHourly);
    const Strings awardsBefore = Rows("ACCRUAL_AWARD_HOURS", {"AWDPayCode", "AWDRuleIdentifier"});
    host.module.tblHoursToAward.Open();
    // Every award-hours post fails, so the reference move fails after the rule row is posted.
    host.module.tblHoursToAward.BeforePost = [](db::TtbTable&) { throw rtl::Exception("Disk full"); };
    responder.ExpectBox(ui::mrOk).WithText("Unexpected error saving accrual rule.");
    EXPECT_EQ(Run<TfrmEditRule>("HoursWorked",
                                [&](TfrmEditRule& dlg) {
                                    Type(*dlg.pnlRule->dbeHoursWorked, "2000");
                                    dlg.btnSave->click();
                                    // The form keeps the typed value after the failure, so Save
                                    // can be tried again.
                                    EXPECT_EQ(dlg.pnlRule->dbeHoursWorked->text().toStdString(), "2000")
                                        << "the value entered stays for another try";
                                    dlg.btnCancel->click();
                                }),
              ui::mrCancel);
    // The rule row, the award rows and the feature rows are all back as before, so the whole move
    // ran in one transaction.
    EXPECT_EQ(RulesOf(kHourly), rulesBefore);
    EXPECT_EQ(Rows("ACCRUAL_AWARD_HOURS", {"AWDPayCode", "AWDRuleIdentifier"}), awardsBefore);
    EXPECT_EQ(Rows("ACCRUAL_NEW_FEATURES", {"NEWStrFeature1"})[0], "2080 Hours");
    EXPECT_EQ(host.module.tblAcrlRules.State(), db::TDataSetState::dsBrowse);
}

TEST_F(RuleDialogsTest, EditDialogListsAndNoInterval) {
    SelectPayCode(kSalaried, "VAC");
    Run<TfrmEditRule>("AdvancedCalc", [&](TfrmEditRule& dlg) {
        RuleFieldsPanel& p = *dlg.pnlRule;
        // The identifier of an AdvancedCalc rule is From Time and From Interval: "5 Years".
        EXPECT_EQ(dlg.OldIdentifier(), "5 Years");
        EXPECT_EQ(Items(*p.dbcRepeat), Strings{"Time"}) << "a User Date rule";
        Choose(*p.dbcAwardRule, "Date");
        EXPECT_EQ(Items(*p.dbcRepeat), (Strings{"Yes", "No"}));
        EXPECT_FALSE(p.dbeTEAwardEvery->isEnabled());
        // Choosing "Date" clears the award interval and disables Award Every.
        EXPECT_EQ(p.dbcTEAwardInterval->Text().toStdString(), "") << "cleared by the choice";
        dlg.btnCancel->click();
    });
    // Cancel restores the stored row, so the Date choice and the cleared interval are not written.
    EXPECT_EQ(RulesOf(kSalaried)[0], "SALARIED|VAC|AdvancedCalc|1825|5|Years|0|0|1|Months||0|User Date|Effective|Time|")
        << "Cancel discards the edits";

    // Type of rules "No Interval": the edit dialog writes an empty award interval into the row.
    SelectPayCode(kHourly, "VAC");
    ASSERT_EQ(Run<TfrmEditRule>("HoursWorked",
                                [&](TfrmEditRule& dlg) {
                                    Choose(*dlg.pnlRule->dbcScriptFile, "No Interval");
                                    EXPECT_FALSE(dlg.pnlRule->dbeAwardEvery->isEnabled());
                                    dlg.btnSave->click();
                                }),
              ui::mrOk);
    // "No Interval" writes Award Every 0 and an empty award interval in place of 1 Weeks.
    EXPECT_EQ(RulesOf(kHourly)[0], "HOURLY|VAC|HoursWorked|32120|88|Years|2080|8|0||No Interval|10000|||No|");
    EXPECT_EQ(calls.front(), "add 0");
}

TEST_F(RuleDialogsTest, RuleFrequencyOfAnExistingRule) {
    SelectPayCode(kSalaried, "VAC");
    responder.AnswerModalAs<TfrmRuleRepeat>("TfrmRuleRepeat", [&](TfrmRuleRepeat& dlg) {
        EXPECT_EQ(dlg.edtInterval->text().toStdString(), "5 Years");
        EXPECT_EQ(dlg.spnRepeat->Value(), 2);
        // Returning mrCancel closes the dialog without Save, so the 200 in the spin edit is never
        // written.
        dlg.spnRepeat->SetValue(200);  // at most 100
        return ui::mrCancel;           // the close button writes nothing
    });
    EXPECT_EQ(ui::Create<TfrmRuleRepeat>(services)->ShowModal(), ui::mrCancel);
    // Index 1 is SALARIED/VAC, after HOURLY/VAC.
    EXPECT_EQ(Rows("ACCRUAL_RULE_REP", {"RULETime"})[1], "2");
    responder.AnswerModalAs<TfrmRuleRepeat>("TfrmRuleRepeat", [&](TfrmRuleRepeat& dlg) {
        dlg.spnRepeat->SetValue(200);
        dlg.btnSave->click();
        return ui::mrNone;
    });
    EXPECT_EQ(ui::Create<TfrmRuleRepeat>(services)->ShowModal(), ui::mrOk);
    // The saved 200 is stored as 100, the spin edit's upper bound.
    EXPECT_EQ(Rows("ACCRUAL_RULE_REP", {"POLPolicyName", "RULEInterval", "RULETime"})[1], "SALARIED|5 Years|100");
}

}  // namespace
}  // namespace accruals::testing

namespace accruals::testing {
namespace {

TEST_F(RuleDialogsTest, ReferencesOfALongPolicyNameAreFoundUnderItsFirst15Characters) {
    // The new-feature row keeps only the first 15 characters of the policy name, so the rename
    // must find it from the full name.
    Table("ACCRUAL_NEW_FEATURES")
        .Text("POLPolicyName", "LONG POLICY NAM")  // as the library writes "LONG POLICY NAME A"
        .Text("POLPaycode", "VAC")
        .Integer("NEWTypeOfEntry", 3)
        .Text("NEWStrFeature4", "40 Hours")
        .Post();
    Table("ACCRUAL_NEW_FEATURES")
        .Text("POLPolicyName", "O'K")
        .Text("POLPaycode", "VAC")
        .Integer("NEWTypeOfEntry", 2)
        .Text("NEWStrFeature1", "40 Hours")
        .Post();
    Commit();
    TAccrualDataModule& dm = host.module;
    RenameNewFeatureReferences(dm, "LONG POLICY NAME A", "VAC", "40 Hours", "45 Hours");
    // A quote in a name stays inside its literal: only that policy's rows are looked at.
    RenameNewFeatureReferences(dm, "O'K", "VAC", "40 Hours", "48 Hours");
    // The quotes in this name stay inside its literal and match no policy, so no "2080 Hours" row
    // changes.
    RenameNewFeatureReferences(dm, "x' OR 'a'='a", "VAC", "2080 Hours", "1 Hours");
    // Only the truncated LONG row and the O'K row changed; every row of HOURLY and SALARIED kept
    // "2080 Hours".
    EXPECT_EQ(Rows("ACCRUAL_NEW_FEATURES", {"POLPolicyName", "NEWStrFeature1", "NEWStrFeature4"}),
              (Strings{"HOURLY|2080 Hours|", "HOURLY||2080 Hours", "LONG POLICY NAM||45 Hours", "O'K|48 Hours|",
                       "SALARIED||2080 Hours"}));
}

TEST_F(RuleDialogsTest, TheEditDialogMakesNoChecks) {
    SelectPayCode(kSalaried, "VAC");
    ASSERT_EQ(Run<TfrmEditRule>("AdvancedCalc",
                                [&](TfrmEditRule& dlg) {
                                    RuleFieldsPanel& p = *dlg.pnlRule;
                                    Type(*p.dbeTEMaxBalance, "-5");
                                    p.dbcFromInterval->SetText("");
                                    // Both intervals are emptied in the row itself, bypassing the
                                    // combo boxes, to reach Save with values the add dialog would
                                    // refuse.
                                    host.module.tblAcrlRules.FieldByName("RULEFromInterval")->SetAsString("");
                                    host.module.tblAcrlRules.FieldByName("RULEAwardInterval")->SetAsString("");
                                    p.mskUserDate->SetText("02/29");  // 1999 has no such day: RULEDate stays
                                    dlg.btnSave->click();
                                }),
              ui::mrOk);
    // The edit dialog stored the maximum balance of -5 and empty intervals without a box.
    // RULECalcInterval became 0 with no From Interval, and RULEDate stayed empty.
    EXPECT_EQ(RulesOf(kSalaried)[0], "SALARIED|VAC|AdvancedCalc|0|5||0|0|1|||-5|User Date|Effective|Time|");
}

}  // namespace
}  // namespace accruals::testing
