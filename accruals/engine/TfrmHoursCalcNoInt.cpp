#include "accruals/engine/TfrmHoursCalcNoInt.h"

#include "accruals/engine/AccrualFrame.h"
#include "accruals/engine/AcrlCalcWindow.h"
#include "accruals/engine/AcrlCalendar.h"
#include "accruals/engine/AcrlLibSupport.h"
#include "accruals/engine/AcrlRuleIdentifier.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/StringUtils.h"

namespace accruals {

using namespace detail;

TfrmHoursCalcNoInt::TfrmHoursCalcNoInt(const AcrlEngineContext& context)
    : ctx_(context), steps_(ctx_, AccrualEngineKind::NoInterval, state_) {}

void TfrmHoursCalcNoInt::SetParams(const std::string& empNo, const std::string& policy, const std::string& payCode) {
    state_.empNo = empNo;
    state_.policy = policy;
    state_.payCode = payCode;
}

void TfrmHoursCalcNoInt::Reset() {
    state_.Reset();
    steps_.LoadPolicyAndPayCode();
    // The pay code's single rule, on which the steps read their values.
    db::TtbTable& rules = ctx_.host.Component(AcrlComponent::tblAcrlRules);
    OpenIfClosed(rules);
    rules.First();
}

double TfrmHoursCalcNoInt::RuleValue(const char* field) {
    return ctx_.host.Component(AcrlComponent::tblAcrlRules).FieldByName(field)->AsFloat();
}

void TfrmHoursCalcNoInt::InitDates() {
    AcrlCalcWindow& window = ctx_.window;
    TDateTime start;
    if (window.FromDateToDate()) {
        start = WholeDay(window.StartingDate());
        if (start < state_.effectiveDate) start = state_.effectiveDate;
    } else {
        start = WholeDay(ctx_.lib.GetPayCodeStartDate(state_.policy, state_.payCode));
    }
    if (start < state_.effectiveDate) start = state_.effectiveDate;
    state_.currentDate = start;
}

void TfrmHoursCalcNoInt::Calculate() {
    AcrlLib& lib = ctx_.lib;
    AccrualState& s = state_;
    Reset();
    InitDates();
    const TDateTime today = WholeDay(rtl::Date());
    if (!(today > s.currentDate)) return;

    const TDateTime start = s.currentDate;
    PayCodeTransaction transaction(ctx_.host.Component(AcrlComponent::tblAcrlHist));
    lib.DeleteSystemHistoryFrom(s.payCode, start);
    // The last-award row is shared by the employee's pay codes of this engine: it is reset once per run,
    // before the first of them, so the one-time bonus goes to the first award of the run's first pay code
    // that awards, and to no other.
    if (ctx_.window.RunNumber() != resetRun_ || s.empNo != resetEmployee_) {
        lib.DropLaterNoIntervalAward(s.empNo, start - 1);
        resetRun_ = ctx_.window.RunNumber();
        resetEmployee_ = s.empNo;
    }
    ctx_.window.ShowCurrentPayCode(s.payCode);
    steps_.LoadCalculation();
    payCodeStart_ = WholeDay(lib.GetPayCodeStartDate(s.policy, s.payCode));

    // The balance before the first day: from the history in a "&From" run, else the hand edits before it.
    if (ctx_.window.FromDateToDate())
        s.awarded = lib.GetHistoryBalanceAt(s.payCode, start - 1);
    else
        s.awarded = lib.ReplayUserEdits(s.payCode, 0, 0, start - 1);
    s.oldAwarded = s.awarded;

    std::string monthDay;
    lib.GetGlobalCarryOverMonthDay(s.empNo, s.policy, s.payCode, monthDay);
    const std::string ruleIdentifier = RuleIdentifier("HoursWorked", RuleValue("RULEHoursWorked"), 0, "");

    while (today > s.currentDate) {
        const TDateTime day = s.currentDate;
        ctx_.window.UpdateCurrentCalcDateDisplay(DateToText(day));
        // Each taken-hours row is met once, on its own day.
        steps_.ApplyDeductions(day, day);
        if (steps_.AnyHandEdits(day - 1, day))  // the hand edits of the day
            s.awarded = lib.ReplayUserEdits(s.payCode, s.awarded, day - 1, day);
        if (!rtl::Trim(monthDay).empty()) steps_.ApplyGlobalCarryOver(ruleIdentifier);
        steps_.CutToMaxCarryOver(day);
        AwardDay();
        ctx_.window.RefreshElapsedTime();
        s.currentDate = day + 1;
        ctx_.window.ProcessMessages();
    }
    if (steps_.AnyHandEdits(s.currentDate - 1, s.currentDate))
        s.awarded = lib.ReplayUserEdits(s.payCode, s.awarded, s.currentDate - 1, s.currentDate);
    lib.SaveAccrualBalance(s.empNo, s.payCode, s.awarded, s.currentDate);
    transaction.Commit();
    ctx_.frame.CheckBox3Click();
}

void TfrmHoursCalcNoInt::AwardDay() {
    AcrlLib& lib = ctx_.lib;
    AccrualState& s = state_;
    const TDateTime since = LastSystemAddDate();
    if (s.appliedPayCodes.empty()) return;
    const double hours = steps_.AppliedHours(since, WholeDay(s.currentDate));
    if (hours >= RuleValue("RULEHoursWorked")) {
        std::string mark;
        if (NoAwardYet()) {
            steps_.GrantOneTimeBonus(RuleValue("RULEHoursToQualify"), hours);
            mark = "*";
        }
        s.hoursToAwardType = lib.GetHoursToAwardType(s.policy, s.payCode, 1);
        const double rate = RuleValue("RULEHoursAwarded");
        s.awarded += s.hoursToAwardType ? rate : rate * hours * 0.01;
        steps_.WriteHistory(kAccruedComment + mark, kHistSysAdd, s.currentDate);
        steps_.Log('I', 13200,
                   "New Award Balance is " + AcrlAccrualSteps::Num(s.awarded) + " hours " + "on  " +
                       DateToText(s.currentDate) + ".");
        s.oldAwarded = s.awarded;
        SaveAwardDate();
    }
    steps_.CutToMaxBalance(s.currentDate);
}

TDateTime TfrmHoursCalcNoInt::LastSystemAddDate() {
    // The day of the pay code's last SYSADD row (kept by the steps as they write), else its starting date.
    return state_.lastSystemAdd != 0 ? state_.lastSystemAdd : payCodeStart_;
}

void TfrmHoursCalcNoInt::SaveAwardDate() {
    db::TtbTable& noInterval = ctx_.host.Component(AcrlComponent::tblNoIntervalHrs);
    OpenIfClosed(noInterval);
    noInterval.First();
    if (noInterval.FindKey({state_.empNo})) {
        noInterval.Edit();
    } else {
        noInterval.Insert();
        noInterval.FieldByName("EmpNo")->SetAsString(state_.empNo);
    }
    noInterval.FieldByName("NOIAwardDate")->SetAsDateTime(state_.currentDate);
    noInterval.Post();
}

bool TfrmHoursCalcNoInt::NoAwardYet() {
    db::TtbTable& noInterval = ctx_.host.Component(AcrlComponent::tblNoIntervalHrs);
    OpenIfClosed(noInterval);
    return !noInterval.FindKey({state_.empNo}) || noInterval.FieldByName("NOIAwardDate")->AsDateTime() == 0;
}

}  // namespace accruals
