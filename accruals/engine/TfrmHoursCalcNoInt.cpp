#include "accruals/engine/TfrmHoursCalcNoInt.h"

#include <algorithm>
#include <map>
#include <utility>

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
    TDateTime start = WholeDay(ctx_.lib.GetPayCodeStartDate(state_.policy, state_.payCode));
    if (start < state_.effectiveDate) start = state_.effectiveDate;
    state_.currentDate = start;
    fromDay_ = window.FromDateToDate() ? std::max(WholeDay(window.StartingDate()), state_.effectiveDate) : 0;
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
    steps_.DeleteWrittenRowsFrom(fromDay_ > 0 ? steps_.WriteFrom(start, fromDay_) : start);
    // The last-award row is shared by the employee's pay codes of this engine: it is reset once per run,
    // before the first of them, so the one-time bonus goes to the first award of the run's first pay code
    // that awards, and to no other.
    if (ctx_.window.RunNumber() != resetRun_ || s.empNo != resetEmployee_) {
        KeepAwardDateBefore(start);
        resetRun_ = ctx_.window.RunNumber();
        resetEmployee_ = s.empNo;
    }
    ctx_.window.ShowCurrentPayCode(s.payCode);
    steps_.LoadCalculation();
    payCodeStart_ = WholeDay(lib.GetPayCodeStartDate(s.policy, s.payCode));

    // The balance before the first day: the hand edits before it.
    s.awarded = steps_.OpeningBalance(start);
    s.oldAwarded = s.awarded;

    const std::string ruleIdentifier = RuleIdentifier("HoursWorked", RuleValue("RULEHoursWorked"), 0, "");
    // Each day in calendar order: hand edits that set the balance, the carry-over cut ("For Each Rule" takes
    // its date from the rule's row, not the pay code's), the limits and the award, the hours taken, hand
    // edits that change the balance.
    AcrlAccrualSteps::DayEvents events;
    events.carryOverMonthDay = steps_.CarryOverMonthDay(ruleIdentifier);
    events.carryOver = [this, &ruleIdentifier](TDateTime day) { steps_.CutCarryOverOn(day, ruleIdentifier); };
    steps_.StartCalendar(start);

    while (today > s.currentDate) {
        const TDateTime day = s.currentDate;
        ctx_.window.UpdateCurrentCalcDateDisplay(DateToText(day));
        steps_.AdvanceTo(day, DayStage::CarryOver, events);
        steps_.CutToMaxCarryOver(day);
        AwardDay();
        steps_.AdvanceTo(day, DayStage::ChangeEdits, events);
        ctx_.window.RefreshElapsedTime();
        s.currentDate = day + 1;
        ctx_.window.ProcessMessages();
    }
    // Today's hand edits count; its hours taken and carry-over wait for the run that passes the day.
    AcrlAccrualSteps::DayEvents editsOnly;
    editsOnly.deduct = false;
    steps_.AdvanceTo(s.currentDate, DayStage::ChangeEdits, editsOnly);
    steps_.FinishWalk();
    lib.SaveAccrualBalance(s.empNo, s.payCode, s.awarded, s.currentDate);
    transaction.Commit();
    ctx_.frame.CheckBox3Click();
}

void TfrmHoursCalcNoInt::AwardDay() {
    AccrualState& s = state_;
    const TDateTime since = LastSystemAddDate();
    if (s.appliedPayCodes.empty()) return;
    const double hours = steps_.AppliedHours(since, WholeDay(s.currentDate));
    if (hours >= RuleValue("RULEHoursWorked")) {
        std::string mark;
        if (NoAwardYet()) {
            steps_.GrantOneTimeBonusRow(RuleValue("RULEHoursToQualify"), hours);
            mark = "*";
        }
        s.hoursToAwardType = steps_.HoursToAwardType();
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

std::vector<std::string> TfrmHoursCalcNoInt::NoIntervalPayCodes() {
    db::TtbTable& rules = ctx_.host.Component(AcrlComponent::tblAcrlRules);
    std::map<std::string, std::pair<int, bool>> rulesOf;  // pay code: its rules, the last one "No Interval"
    {
        FilterRestore restore(rules);
        FilterOn(rules, "POLPolicyName=" + Q(state_.policy));
        for (; !rules.Eof(); rules.Next()) {
            auto& entry = rulesOf[rtl::Trim(Str(rules, "POLPaycode"))];
            ++entry.first;
            entry.second = Str(rules, "RULEScriptFile") == "No Interval";
        }
    }
    rules.First();  // back on the pay code's single rule
    std::vector<std::string> payCodes;
    for (const auto& [payCode, entry] : rulesOf)
        if (entry.first == 1 && entry.second) payCodes.push_back(payCode);
    return payCodes;
}

void TfrmHoursCalcNoInt::KeepAwardDateBefore(TDateTime start) {
    db::TtbTable& noInterval = ctx_.host.Component(AcrlComponent::tblNoIntervalHrs);
    OpenIfClosed(noInterval);
    if (!noInterval.FindKey({state_.empNo}) || WholeDay(noInterval.FieldByName("NOIAwardDate")->AsDateTime()) < start)
        return;
    const std::vector<std::string> payCodes = NoIntervalPayCodes();
    TDateTime last = 0;
    {
        db::TtbTable& history = ctx_.host.Component(AcrlComponent::tblAcrlHist);
        OpenIfClosed(history);
        FilterRestore restore(history);
        FilterOn(history, "HISTDate < " + QD(start) + " AND " + "HISTUser = " + Q(kHistSysAdd));
        for (; !history.Eof(); history.Next()) {
            const std::string comment = Str(history, "HISTComments");
            const std::string payCode = rtl::Trim(Str(history, "HISTPayCode"));
            if (comment.rfind(kAccruedComment, 0) != 0 ||
                std::find(payCodes.begin(), payCodes.end(), payCode) == payCodes.end())
                continue;
            last = std::max(last, WholeDay(history.FieldByName("HISTDate")->AsDateTime()));
        }
    }
    if (!noInterval.FindKey({state_.empNo})) return;
    if (last == 0) {
        noInterval.Delete();
        return;
    }
    noInterval.Edit();
    noInterval.FieldByName("NOIAwardDate")->SetAsDateTime(last);
    noInterval.Post();
}

bool TfrmHoursCalcNoInt::NoAwardYet() {
    db::TtbTable& noInterval = ctx_.host.Component(AcrlComponent::tblNoIntervalHrs);
    OpenIfClosed(noInterval);
    return !noInterval.FindKey({state_.empNo}) || noInterval.FieldByName("NOIAwardDate")->AsDateTime() == 0;
}

}  // namespace accruals
