#include "accruals/engine/TfrmAcrlHoursCalc.h"

#include <algorithm>

#include "accruals/engine/AccrualFrame.h"
#include "accruals/engine/AcrlCalcWindow.h"
#include "accruals/engine/AcrlCalendar.h"
#include "accruals/engine/AcrlLibSupport.h"
#include "accruals/engine/AcrlRuleIdentifier.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/StringUtils.h"

namespace accruals {

using namespace detail;

TfrmAcrlHoursCalc::TfrmAcrlHoursCalc(const AcrlEngineContext& context)
    : ctx_(context), steps_(ctx_, AccrualEngineKind::WithIntervals, state_) {}

void TfrmAcrlHoursCalc::SetParams(const std::string& empNo, const std::string& policy, const std::string& payCode) {
    state_.empNo = empNo;
    state_.policy = policy;
    state_.payCode = payCode;
}

double TfrmAcrlHoursCalc::RuleValue(const char* field) {
    db::TtbTable& rules = ctx_.host.Component(AcrlComponent::tblAcrlRules);
    OpenIfClosed(rules);
    return rules.FieldByName(field)->AsFloat();
}

void TfrmAcrlHoursCalc::Reset() {
    state_.Reset();
    referenceStart_ = awardDate_ = anniversaryDate_ = lookAheadDate_ = 0;
    fromDateMode_ = false;
    fromDay_ = 0;
    ruleInEffect_ = previousRule_ = -1;
    strategy_ = "END";
    ruleSelection_.Forget();

    db::TtbTable* payCodes = steps_.LoadPolicyAndPayCode();
    if (payCodes) {
        strategy_ = rtl::Trim(Str(*payCodes, "PAYAwardStrategy"));
        awardDate_ = WholeDay(payCodes->FieldByName("PAYAwardDate")->AsDateTime());
    }
    ctx_.lib.FilterPayCodeRules(state_.policy, state_.payCode);
}

bool TfrmAcrlHoursCalc::InitDates() {
    AcrlLib& lib = ctx_.lib;
    AcrlCalcWindow& window = ctx_.window;
    const TDateTime today = WholeDay(rtl::Date());
    if (window.UpdateToToday() && WholeDay(lib.GetLastCalcDate(state_.policy, state_.payCode)) == today) return false;

    // The periods are anchored on the pay code's own starting date in every run, whatever date the window
    // shows, so that every run lays the same periods.
    const TDateTime reference = WholeDay(lib.GetPayCodeStartDate(state_.policy, state_.payCode));
    referenceStart_ = reference;
    state_.currentDate = state_.periodStart = firstDay_ = reference;
    if (window.FromDateToDate()) {
        fromDateMode_ = true;
        fromDay_ = std::max(WholeDay(window.StartingDate()), WholeDay(state_.effectiveDate));
    }
    return true;
}

AcrlAccrualSteps::DayEvents TfrmAcrlHoursCalc::PeriodEvents(bool deduct, const std::string& monthDay) {
    AcrlAccrualSteps::DayEvents events;
    events.deduct = deduct;
    db::TtbTable& rules = ctx_.host.Component(AcrlComponent::tblAcrlRules);
    OpenIfClosed(rules);
    if (rtl::Trim(monthDay).empty() || rules.IsEmpty()) return events;
    // The carry-over of the rule in effect in the period.
    const std::string ruleIdentifier = RuleIdentifier("HoursWorked", RuleValue("RULEHoursWorked"), 0, "");
    events.carryOverMonthDay = steps_.CarryOverMonthDay(ruleIdentifier);
    events.carryOver = [this, ruleIdentifier](TDateTime day) { steps_.CutCarryOverOn(day, ruleIdentifier); };
    return events;
}

int TfrmAcrlHoursCalc::PeriodDays() {
    db::TtbTable& rules = ctx_.host.Component(AcrlComponent::tblAcrlRules);
    OpenIfClosed(rules);
    return IntervalToDays(rtl::Trim(Str(rules, "RULEAwardInterval")), 0, RuleValue("RULEAwardEvery"));
}

TDateTime TfrmAcrlHoursCalc::NextBoundary(const std::string& kind, int days, TDateTime date) const {
    rtl::Word year, month, day;
    rtl::DecodeDate(referenceStart_, year, month, day);
    if (days > 0 && days % 360 == 0 && month == 2 && day == 29 && (kind == "START" || kind == "END")) {
        // Whole years anchored on 29 February fall on 29 February in leap years and on 1 March in common
        // years, every year (the month rule would move them on to the 29th of March after a common year).
        const TDateTime start =
            WholeDay(AnniversaryInYear(rtl::EncodeDate(rtl::YearOf(date) + days / 360, 1, 1), referenceStart_));
        return kind == "START" ? start : start - 1;
    }
    return WholeDay(IntervalDate(kind, days, date, referenceStart_, 0, 0));
}

void TfrmAcrlHoursCalc::Calculate() {
    AcrlLib& lib = ctx_.lib;
    AccrualState& s = state_;
    Reset();
    if (!InitDates()) return;
    const TDateTime today = WholeDay(rtl::Date());
    PayCodeTransaction transaction(ctx_.host.Component(AcrlComponent::tblAcrlHist));
    const TDateTime deleteFrom = fromDateMode_ ? steps_.WriteFrom(firstDay_, fromDay_) : firstDay_;
    // What the walk reads again and again. Of the history it keeps only the hand edits' days, which the
    // delete below leaves, so it may be read before the system rows are gone.
    steps_.LoadCalculation();

    if (strategy_ == "END") {
        PositionRule(HoursWorkedToDate());
        s.currentDate = NextBoundary("END", PeriodDays(), s.currentDate);
    }
    if (strategy_ == "DATE") lookAheadDate_ = s.currentDate;
    steps_.DeleteWrittenRowsFrom(deleteFrom);

    // The balance at the start: the hand edits before it. From its first day on everything takes effect on
    // its own day, in calendar order.
    s.awarded = steps_.OpeningBalance(firstDay_);
    s.oldAwarded = s.awarded;
    steps_.StartCalendar(firstDay_);

    if (strategy_ == "DATE") anniversaryDate_ = WholeDay(NextAnniversary(s.periodStart, s.periodStart, awardDate_));
    std::string monthDay;
    lib.GetGlobalCarryOverMonthDay(s.empNo, s.policy, s.payCode, monthDay);
    ctx_.window.ShowCurrentPayCode(s.payCode);

    while (today > s.currentDate) {
        ctx_.window.RefreshElapsedTime();
        ctx_.window.UpdateCurrentCalcDateDisplay(rtl::FormatDateTime("mm/dd/yyyy", s.currentDate));
        AwardPeriod(monthDay);
        s.periodStart = s.currentDate;
        const std::string kind = strategy_ == "DATE" ? "START" : strategy_;
        const int days = PeriodDays();
        const TDateTime next = NextBoundary(kind, days, s.currentDate);
        // A walk that does not move forward would never end: the run stops here.
        if (next <= s.currentDate)
            throw EAccrualEngineError(steps_.Who() + " Award period is 0 days: calculation stopped.");
        s.currentDate = next;
        lookAheadDate_ = NextBoundary(kind, days, s.currentDate);
        ctx_.window.ProcessMessages();
    }
    // The unfinished period: what has happened up to today takes effect (a carry-over day it has passed cuts
    // now), and so do the hours taken in the rest of it.
    const TDateTime periodEnd = s.currentDate;
    if (!(today < s.periodStart)) {
        steps_.AdvanceTo(today, DayStage::ChangeEdits, PeriodEvents(true, monthDay));
        if (periodEnd - 1 > today) steps_.ApplyDeductions(today + 1, periodEnd);
    } else {
        steps_.AdvanceTo(today, DayStage::ChangeEdits, PeriodEvents(false, ""));
    }
    if (today < s.currentDate) s.currentDate = lookAheadDate_ = today;
    if (today < s.periodStart) s.periodStart = today;
    steps_.FinishWalk();
    lib.SaveAccrualBalance(s.empNo, s.payCode, s.awarded, s.currentDate);
    transaction.Commit();
    ctx_.frame.CheckBox3Click();
}

bool TfrmAcrlHoursCalc::AwardPeriod(const std::string& monthDay) {
    AccrualState& s = state_;
    // A period without award deducts nothing (its hand edits still count on their days).
    const AcrlAccrualSteps::DayEvents withoutAward = PeriodEvents(false, "");
    if (s.appliedPayCodes.empty() || s.currentDate < s.effectiveDate) {
        steps_.AdvanceTo(s.currentDate, DayStage::CarryOver, withoutAward);
        return false;
    }
    const double hoursToDate = HoursWorkedToDate();
    const std::string date = rtl::DateToStr(s.currentDate);
    if (!SelectRule(hoursToDate)) {
        db::TtbTable& rules = ctx_.host.Component(AcrlComponent::tblAcrlRules);
        const double firstHours = rules.IsEmpty() ? 0 : RuleValue("RULEHoursWorked");
        steps_.Log('W', 42000,
                   steps_.Who() + " " + "Employee worked (Time employed) " + AcrlAccrualSteps::Num(hoursToDate) + " " +
                       "hours of " + AcrlAccrualSteps::Num(firstHours) + " " + "required hours.  No award is made on " +
                       date + ".");
        steps_.Warn();
        steps_.AdvanceTo(s.currentDate, DayStage::CarryOver, withoutAward);
        return false;
    }

    const double required = RuleValue("RULEHoursToQualify");
    // The period's days: from its start up to the day before its end (its start alone when they are at
    // most one day apart).
    const double from = WholeDay(s.periodStart), to = WholeDay(s.currentDate);
    const double worked = steps_.AppliedHours(from, to - from <= 1 ? from : to - 1);
    const double unawardedBefore = s.unawarded;
    const std::string ruleIdentifier = RuleIdentifier("HoursWorked", RuleValue("RULEHoursWorked"), 0, "");

    // The period's days up to its award: its hours taken (not in a period refused for want of hours), hand
    // edits and carry-over day, each on its own day.
    const bool refused = worked < required && s.requirements == "MINHOURS";
    // A period that reaches the award date's anniversary ("DATE") pays on that day: what the period holds
    // after it takes effect after the award, in the next period's days.
    const TDateTime periodEnd = s.currentDate;
    if (!refused && strategy_ == "DATE" && anniversaryDate_ >= s.periodStart && anniversaryDate_ < s.currentDate)
        s.currentDate = anniversaryDate_;
    steps_.AdvanceTo(s.currentDate, DayStage::CarryOver, PeriodEvents(!refused, monthDay));
    steps_.CutToMaxCarryOver(s.currentDate);

    std::string mark;
    if (refused) {
        if (s.bonusDue && !s.forfeitBonus) {
            steps_.GrantOneTimeBonusRow(required, worked);
            mark = "*";
        }
        steps_.WriteHistory(kAccruedComment + mark, kHistSysAdd, s.currentDate);
        steps_.Log('W', 42000,
                   steps_.Who() + " " + "Employee worked (Interval hours) " + AcrlAccrualSteps::Num(worked) + " " +
                       "hours of " + AcrlAccrualSteps::Num(required) + " to qualify." + " No award is made on " + date +
                       ".");
        steps_.Warn();
        return false;
    }

    // The balance of a bonus period, the bonus included, is held aside at the award.
    double held = 0;
    if (s.bonusDue) {
        steps_.GrantOneTimeBonusRow(required, worked);
        held = s.awarded;
        s.awarded = 0;
        mark = "*";
    }

    s.hoursToAwardType = steps_.HoursToAwardType();
    const double rate = RuleValue("RULEHoursAwarded");
    const double award = s.hoursToAwardType ? rate : rate * worked * 0.01;
    const double amount =
        s.hoursToAwardType ? steps_.AwardByRequirement(required, award, worked, s.currentDate, ruleIdentifier) : award;

    // Both award types take the same cells: collected as unawarded hours until the anniversary (DATE), or
    // added to the balance. The held balance of a bonus period always comes back.
    const bool within = strategy_ == "DATE" && anniversaryDate_ <= lookAheadDate_ && anniversaryDate_ <= s.currentDate;
    if (strategy_ == "DATE" && !within)
        s.unawarded = s.unawarded + amount + held;
    else
        s.awarded = s.awarded + s.unawarded + amount + held;

    WriteAwardHistory(kAccruedComment + mark, s.unawarded, strategy_ == "DATE" ? unawardedBefore : s.oldAwarded);
    steps_.CutToMaxBalance(s.currentDate);
    s.oldAwarded = s.awarded;
    if (s.awarded != 0)
        steps_.Log('I', 13200,
                   "New Award Balance is " + AcrlAccrualSteps::Num(s.awarded) + " hours " + "on  " + date + ".");
    if (s.unawarded != 0)
        steps_.Log('I', 13200,
                   "New Unaward Balance is " + AcrlAccrualSteps::Num(s.unawarded) + " hours " + "on  " + date + ".");
    s.currentDate = periodEnd;
    return true;
}

void TfrmAcrlHoursCalc::WriteAwardHistory(const std::string& comment, double newUnawarded, double oldUnawarded) {
    AccrualState& s = state_;
    if (strategy_ == "DATE" && anniversaryDate_ <= s.currentDate) {
        // The period that reaches or passes the anniversary pays the collected hours once; its row is dated
        // on the anniversary, and the next anniversary is a year later.
        const TDateTime anniversary = anniversaryDate_;
        s.unawarded = 0;
        steps_.InsertHistory(comment, kHistSysAdd, anniversary, "0", "0");
        anniversaryDate_ = WholeDay(AnniversaryInYear(rtl::EncodeDate(rtl::YearOf(anniversary) + 1, 1, 1), awardDate_));
        return;
    }
    if (strategy_ == "DATE") {
        steps_.InsertHistory(comment, kHistSysAdd, s.currentDate, ctx_.lib.FormatHours(oldUnawarded),
                             ctx_.lib.FormatHours(newUnawarded));
        return;
    }
    steps_.InsertHistory(comment, kHistSysAdd, s.currentDate, "0", "0");
}

bool TfrmAcrlHoursCalc::SelectRule(double hours) {
    if (!ruleSelection_.Select(ctx_.host.Component(AcrlComponent::tblAcrlRules), hours)) return false;
    if (previousRule_ != -1) previousRule_ = ruleInEffect_;
    ruleInEffect_ = RuleValue("RULEHoursWorked");
    if (ruleInEffect_ != previousRule_) {
        steps_.Log('I', 13200,
                   " Employee #" + state_.empNo + " " + " has worked " + AcrlAccrualSteps::Num(hours) + " hours.");
        steps_.Log('I', 11600,
                   " ** Rule in effect is for <" + AcrlAccrualSteps::Num(ruleInEffect_) + "> hours worked ");
        state_.bonusDue = true;
    } else {
        state_.bonusDue = false;
    }
    if (previousRule_ == -1) previousRule_ = ruleInEffect_;
    return true;
}

void TfrmAcrlHoursCalc::PositionRule(double hours) {
    db::TtbTable& rules = ctx_.host.Component(AcrlComponent::tblAcrlRules);
    OpenIfClosed(rules);
    rules.First();
    if (rules.IsEmpty()) return;
    bool moved = false;
    while (RuleValue("RULEHoursWorked") < hours) {
        rules.Next();
        if (rules.Eof()) break;
        moved = true;
    }
    if (moved && RuleValue("RULEHoursWorked") > hours) rules.Prior();
}

double TfrmAcrlHoursCalc::HoursWorkedToDate() { return steps_.AppliedHours(-1e9, WholeDay(state_.currentDate)); }

}  // namespace accruals
