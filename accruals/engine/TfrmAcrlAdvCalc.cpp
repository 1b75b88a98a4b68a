#include "accruals/engine/TfrmAcrlAdvCalc.h"

#include <algorithm>
#include <cmath>
#include <memory>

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

namespace {

constexpr const char* kBonusComment = kOneTimeBonusComment;

// An award row of a period: the accrued comment, with or without the bonus mark.
bool IsAwardRow(const std::string& comment) {
    return rtl::SameText(comment.substr(0, std::char_traits<char>::length(kAccruedComment)), kAccruedComment);
}

// A walk that cannot advance would never end: an award period of 0 days ends the run instead.
void EnsureAdvanced(TDateTime before, TDateTime after) {
    if (!(after > before)) throw EAccrualEngineError("Accrual walk cannot advance past " + DateToText(before) + ".");
}

// The first day of a walk that writes nothing: later than any row it makes.
const TDateTime kNeverWritten = rtl::EncodeDate(9999, 12, 31);

// ruleDate's month and day in the year after date's (29 February is 1 March in a common year).
TDateTime NextYearRuleDay(TDateTime date, TDateTime ruleDate) {
    rtl::Word year, month, day;
    rtl::DecodeDate(date, year, month, day);
    return AnniversaryInYear(rtl::EncodeDate(year + 1, 1, 1), ruleDate);
}

}  // namespace

TfrmAcrlAdvCalc::TfrmAcrlAdvCalc(const AcrlEngineContext& context)
    : ctx_(context), steps_(ctx_, AccrualEngineKind::WithIntervals, state_) {
    // Before a taken-hours row: what comes before it in the calendar takes effect first (the hand edits up to
    // its day, those of its day that set the balance, a carry-over day up to its day).
    steps_.SetBeforeDeduct([this](TDateTime day) { ReplayEditsThrough(day); });
}

void TfrmAcrlAdvCalc::SetParams(const std::string& empNo, const std::string& policy, const std::string& payCode) {
    state_.empNo = empNo;
    state_.policy = policy;
    state_.payCode = payCode;
}

// ---- Rule rows.

static db::TtbTable& Rules(AcrlLibHost& host) { return host.Component(AcrlComponent::tblAcrlRules); }

double TfrmAcrlAdvCalc::RuleValue(const char* field) { return Rules(ctx_.host).FieldByName(field)->AsFloat(); }

std::string TfrmAcrlAdvCalc::RuleText(const char* field) { return rtl::Trim(Str(Rules(ctx_.host), field)); }

bool TfrmAcrlAdvCalc::IsDateRule() { return RuleText("RULEAwardRule") != "User Date"; }

int TfrmAcrlAdvCalc::AwardDays() {
    return IntervalToDays(RuleText("RULEAwardInterval"), 0, RuleValue("RULEAwardEvery"));
}

std::string TfrmAcrlAdvCalc::RuleIdentifier() {
    return accruals::RuleIdentifier("AdvancedCalc", 0, RuleValue("RULEFromTime"), RuleText("RULEFromInterval"));
}

double TfrmAcrlAdvCalc::DaysEmployed(TDateTime date) {
    double days = WholeDay(date) - startDate_;
    if (days < 0) days = 0;
    if (timeEmployedOption_ == 0 && days > 0) days -= ctx_.lib.GetInactiveDays(state_.empNo, date);
    return days;
}

double TfrmAcrlAdvCalc::RuleStartDays() {
    const double fromTime = RuleValue("RULEFromTime");
    const std::string unit = RuleText("RULEFromInterval");
    if (fromTime == 0) return IntervalToDays(unit, 5, 1);
    if (unit == "Years") {
        rtl::Word year, month, day;
        rtl::DecodeDate(startDate_, year, month, day);
        const int years = static_cast<int>(std::lround(fromTime));
        // 29 February of a common year is 1 March there.
        const double days = rtl::EncodeDateOrNextMonth(year + years, month, day) - startDate_;
        return days < 0 ? 0 : days;
    }
    return IntervalToDays(unit, 0, fromTime);
}

void TfrmAcrlAdvCalc::PositionRuleForDays(double days) {
    db::TtbTable& rules = Rules(ctx_.host);
    OpenIfClosed(rules);
    if (ruleStarts_.empty()) {
        // The rules' starts in days, by RULECalcInterval, read once per walk.
        for (rules.First(); !rules.Eof(); rules.Next())
            ruleStarts_.push_back({RuleStartDays(), rules.FieldByName("RULECalcInterval")->AsInteger()});
        if (ruleStarts_.empty()) return;
    }
    // The last rule whose start is not above the days; the first for fewer days.
    std::size_t index = 0;
    while (index + 1 < ruleStarts_.size() && days >= ruleStarts_[index + 1].first) ++index;
    if (!rules.Eof() && !rules.Bof() && rules.FieldByName("RULECalcInterval")->AsInteger() == ruleStarts_[index].second)
        return;
    rules.First();
    for (std::size_t i = 0; i < index; ++i) rules.Next();
}

void TfrmAcrlAdvCalc::SelectRuleForDays(double days) {
    PositionRuleForDays(days);
    const double fromTime = RuleValue("RULEFromTime");
    const std::string interval = RuleText("RULEFromInterval");
    if (fromTime != reportedTime_ || interval != reportedInterval_) {
        steps_.Log('I', 13200,
                   " Employee #" + state_.empNo + " " + " has worked " + AcrlAccrualSteps::Num(days) + " days.");
        steps_.Log(
            'I', 11600,
            " ** Rule in effect is for <" + AcrlAccrualSteps::Num(fromTime) + " " + interval + "> time employed ");
        reportedTime_ = fromTime;
        reportedInterval_ = interval;
    }
}

TDateTime TfrmAcrlAdvCalc::RuleReferenceDate() {
    if (RuleText("RULEFromDate") == "Hire")
        return WholeDay(ctx_.host.Component(AcrlComponent::tblEmpMaster).FieldByName("HireDate")->AsDateTime());
    return ctx_.lib.GetAwardReferenceDate(state_.empNo, state_.policy, state_.payCode, "Effective Date");
}

// ---- Walk.

void TfrmAcrlAdvCalc::Reset() {
    state_.Reset();
    state_.hoursToAwardType = true;
    strategy_ = "END";
    reportedTime_ = -1;
    reportedInterval_ = "NONE";
    lastSortKey_ = 0;
    repeatCount_ = 0;
    bonusPending_ = carryOverPending_ = false;
    carryOverTypeRead_ = false;
    carryOvers_.clear();
    ruleStarts_.clear();
    // Options the walk reads in every period, the same for the whole walk.
    bonusOption_ = ctx_.lib.GetBonusOption();
    timeEmployedOption_ = ctx_.lib.GetTimeEmployedOption();
    nextDate_ = anniversary_ = repeatDate_ = lastBonusDate_ = 0;
    mark_.clear();
    if (db::TtbTable* payCodes = steps_.LoadPolicyAndPayCode())
        strategy_ = rtl::Trim(Str(*payCodes, "PAYAwardStrategy"));
    // "DATE" would never move the walk of a time-employed rule: it walks as "START".
    if (strategy_ == "DATE") strategy_ = "START";
}

void TfrmAcrlAdvCalc::ResetComputedFlags() {
    db::TtbTable& rules = Rules(ctx_.host);
    OpenIfClosed(rules);
    for (rules.First(); !rules.Eof(); rules.Next()) {
        if (!rules.FieldByName("RULEComputed")->AsBoolean()) continue;
        rules.Edit();
        rules.FieldByName("RULEComputed")->SetAsBoolean(false);
        rules.Post();
    }
}

void TfrmAcrlAdvCalc::StepForward() {
    AccrualState& s = state_;
    const TDateTime before = s.currentDate;
    s.periodStart = s.currentDate;
    SelectRuleForDays(DaysEmployed(s.currentDate));
    const int n = AwardDays();
    // Whole years from a 29 February start keep to its day (29 February or 1 March) every year.
    if (n != 0)
        s.currentDate = LeapDayIntervalStart(n, s.currentDate, s.currentDate, startDate_);
    else if (!IsDateRule())
        s.currentDate = LeapDayIntervalStart(360, s.currentDate, s.currentDate, startDate_);
    else {
        const TDateTime ruleDate = Rules(ctx_.host).FieldByName("RULEDate")->AsDateTime();
        // A 29 February rule date is 1 March in a common year: that day counts as the rule's day.
        // On to the rule's day of the next year (a year of months anchored on a common year's 1 March would
        // pass the 29 February of a leap year).
        if (s.currentDate == AnniversaryInYear(s.currentDate, ruleDate))
            s.currentDate = NextYearRuleDay(s.currentDate, ruleDate);
        else
            s.currentDate = NextRuleDate(ruleDate);
    }
    EnsureAdvanced(before, s.currentDate);
    ctx_.window.UpdateCurrentCalcDateDisplay(DateToText(s.currentDate));
    ctx_.window.ProcessMessages();
}

void TfrmAcrlAdvCalc::InitDates() {
    AccrualState& s = state_;
    resumed_ = false;
    if (!fromRun_ && !resumeRefused_ && ResumeFromHistory()) {
        lastSortKey_ = Rules(ctx_.host).FieldByName("RULECalcInterval")->AsInteger();
        return;
    }
    s.currentDate = startDate_;
    s.periodStart = s.currentDate;
    const TDateTime limit = s.effectiveDate;
    while (s.currentDate < limit) StepForward();
    SelectRuleForDays(DaysEmployed(s.currentDate));
    if (s.periodStart < limit) s.periodStart = limit;
    anniversary_ = nextDate_ = s.currentDate;
    lastSortKey_ = Rules(ctx_.host).FieldByName("RULECalcInterval")->AsInteger();
}

bool TfrmAcrlAdvCalc::HasRepeatedRule() {
    db::TtbTable& rules = Rules(ctx_.host);
    OpenIfClosed(rules);
    bool repeated = false;
    for (rules.First(); !rules.Eof() && !repeated; rules.Next())
        repeated = RuleText("RULERepeat") == "Time" && !IsDateRule();
    rules.First();
    return repeated;
}

bool TfrmAcrlAdvCalc::ResumeFromHistory() {
    AccrualState& s = state_;
    // The awards of a repeated rule count from a repeat date that the walk carries from its first period, or
    // from the rule's start, on, and that no history row records: counted again from the rows, the cycle would
    // start at the resumed award and grant awards the full walk does not. Such a pay code is walked from its
    // start (so is a "&From" run of it, see Calculate).
    if (repeatedRule_) return false;
    // Only rows this walk wrote: those dated from where it starts (before that day stand the rows of another
    // start or policy), up to the last calculation. A change of the employee's policy removes the last
    // calculation, so the first run after it walks from the start and writes them.
    const TDateTime lastCalc = std::min(WholeDay(ctx_.lib.GetLastCalcDate(s.policy, s.payCode)), today_);
    const TDateTime walkStart = std::max(startDate_, WholeDay(s.effectiveDate));
    db::TtbTable& history = ctx_.host.Component(AcrlComponent::tblAcrlHist);
    OpenIfClosed(history);
    FilterRestore restore(history);
    FilterOn(history, "HISTPayCode = " + Q(s.payCode) + " AND " + "HISTDate>= " + QD(walkStart) + " AND " +
                          "HISTDate<= " + QD(lastCalc) + " AND " + "HISTUser <> " + Q(kHistUserEdit) + " AND " +
                          "HISTUser <> " + Q(kHistSysSub));
    // The system's awards of the stretch, and its one-time bonuses.
    std::vector<TDateTime> awards;
    TDateTime lastBonus = 0;
    bool resumeMarked = false;  // the last award row carries the bonus mark
    for (; !history.Eof(); history.Next()) {
        const std::string comment = Str(history, "HISTComments");
        const TDateTime day = WholeDay(history.FieldByName("HISTDate")->AsDateTime());
        if (IsAwardRow(comment)) {
            if (awards.empty() || awards.back() != day) awards.push_back(day);
            resumeMarked = comment.find('*') != std::string::npos;
        } else if (rtl::SameText(comment, kBonusComment)) {
            lastBonus = day;
        }
    }
    // The period that ends at the last award starts at the award before it: with fewer than two awards the
    // walk starts from the beginning, where it lays that period itself.
    if (awards.size() < 2) return false;
    // Option 2 leaves no trace of the bonus: the rule's first period tells whether it was due, unless it may
    // have been forfeited there.
    const int bonusOption = bonusOption_;
    if (bonusOption == 2 && s.forfeitBonus) return false;
    const TDateTime resumeAt = awards.back(), previous = awards[awards.size() - 2];
    PositionRuleForDays(DaysEmployed(previous));
    const int previousKey = Rules(ctx_.host).FieldByName("RULECalcInterval")->AsInteger();
    SelectRuleForDays(DaysEmployed(resumeAt));
    s.currentDate = resumeAt;
    s.periodStart = previous;
    // The award is made again, with the one-time bonus when the walk granted it there: with option 0 the
    // award row is marked; option 1 dates the bonus on its own row, which is not granted twice.
    if (bonusOption == 0)
        s.bonusDue = resumeMarked;
    else if (bonusOption == 1)
        s.bonusDue = true;
    else
        s.bonusDue = Rules(ctx_.host).FieldByName("RULECalcInterval")->AsInteger() != previousKey;
    if (lastBonus < resumeAt) lastBonusDate_ = lastBonus;
    anniversary_ = nextDate_ = s.currentDate;
    resumed_ = true;
    return true;
}

TDateTime TfrmAcrlAdvCalc::FirstUserDateAward() {
    db::TtbTable& history = ctx_.host.Component(AcrlComponent::tblAcrlHist);
    FilterRestore restore(history);
    FilterOn(history,
             "HISTPayCode = " + Q(state_.payCode) + " AND " + "HISTUser = " + Q(kHistSysAdd) + steps_.SeenRowsClause());
    for (; !history.Eof(); history.Next())
        if (IsAwardRow(Str(history, "HISTComments"))) return WholeDay(history.FieldByName("HISTDate")->AsDateTime());
    return 0;
}

int TfrmAcrlAdvCalc::CountAwardsSince(TDateTime firstAward, TDateTime& since) {
    if (firstAward == 0) return 0;
    db::TtbTable& history = ctx_.host.Component(AcrlComponent::tblAcrlHist);
    FilterRestore restore(history);
    FilterOn(history,
             "HISTPayCode = " + Q(state_.payCode) + " AND " + "HISTUser = " + Q(kHistSysAdd) + steps_.SeenRowsClause());
    int count = 0;
    for (history.Last(); !history.Bof(); history.Prior()) {
        if (!IsAwardRow(Str(history, "HISTComments"))) continue;
        ++count;
        const TDateTime day = WholeDay(history.FieldByName("HISTDate")->AsDateTime());
        if (IsSameMonthDay(day, firstAward)) {
            since = day;
            break;
        }
    }
    return count;
}

void TfrmAcrlAdvCalc::StartRepeats() {
    AccrualState& s = state_;
    repeatCount_ = 0;
    TDateTime since = s.currentDate;
    if (!IsDateRule()) repeatCount_ = CountAwardsSince(FirstUserDateAward(), since);
    repeatDate_ = LeapDayIntervalStart(360, since, anniversary_, anniversary_);
    // A walk that had reached the current date would have started the count again on the way.
    if (repeatCount_ > 0 && !(repeatDate_ > s.currentDate)) {
        repeatCount_ = 0;
        repeatDate_ = LeapDayIntervalStart(360, s.currentDate, anniversary_, anniversary_);
    }
}

const TfrmAcrlAdvCalc::CarryOverRule& TfrmAcrlAdvCalc::RuleCarryOver() {
    AccrualState& s = state_;
    AcrlLib& lib = ctx_.lib;
    // The pay code's carry-over is the same for the whole walk: read once per rule.
    if (!carryOverTypeRead_) {
        forAllRules_ = lib.GetGlobalCarryOverType(s.policy, s.payCode, 2);
        carryOverTypeRead_ = true;
    }
    const std::string key = forAllRules_ ? std::string() : RuleIdentifier();
    auto found = carryOvers_.find(key);
    if (found != carryOvers_.end()) return found->second;
    CarryOverRule rule;
    if (forAllRules_) {
        lib.GetGlobalCarryOverMonthDay(s.empNo, s.policy, s.payCode, rule.periodMonthDay);
        if (!ctx_.frame.GlobalCarryOverDateText().empty())
            lib.GetStrategyMonthDay(s.empNo, s.policy, s.payCode, rule.monthDay);
        else
            rule.monthDay = s.globCarryOverMMDD;
        rule.limit = s.globCarryOverHrs;
    } else {
        lib.GetRuleCarryOverMonthDay(s.empNo, s.policy, s.payCode, rule.monthDay, key);
        rule.periodMonthDay = rule.monthDay;
        // The rule's extension row found by GetRuleCarryOverMonthDay is still current.
        if (!rtl::Trim(rule.monthDay).empty())
            rule.limit = ctx_.host.Component(AcrlComponent::tblNewFeatures).FieldByName("NEWFltFeature1")->AsFloat();
    }
    rule.periodMonthDay = rtl::Trim(rule.periodMonthDay);
    rule.monthDay = rtl::Trim(rule.monthDay);
    return carryOvers_.emplace(key, rule).first->second;
}

std::string TfrmAcrlAdvCalc::CarryOverMonthDay() { return RuleCarryOver().periodMonthDay; }

void TfrmAcrlAdvCalc::NextPeriod() {
    AccrualState& s = state_;
    const TDateTime before = s.currentDate;
    if (IsDateRule()) {
        const TDateTime ruleDate = Rules(ctx_.host).FieldByName("RULEDate")->AsDateTime();
        anniversary_ = MonthDayInYear(startDate_, ruleDate);
        s.currentDate = MonthDayInYear(s.currentDate, ruleDate);
        s.periodStart = s.currentDate;
        // The rule's month and day one year on. Month arithmetic anchored on a 29 February anniversary would
        // land on the 29th of March after a common year's 1 March and lose that year's award.
        s.currentDate = NextYearRuleDay(s.currentDate, ruleDate);
        nextDate_ = std::min(NextYearRuleDay(s.currentDate, ruleDate), today_);
    } else {
        s.periodStart = s.currentDate;
        const int n = AwardDays();
        const TDateTime reference = RuleReferenceDate();
        const auto boundary = [&](TDateTime date) {
            return strategy_ == "START" ? LeapDayIntervalStart(n, date, reference, reference)
                                        : IntervalDate(strategy_, n, date, reference, nextDate_, 0);
        };
        s.currentDate = boundary(s.currentDate);
        nextDate_ = boundary(s.currentDate);
    }
    EnsureAdvanced(before, s.currentDate);
}

void TfrmAcrlAdvCalc::RestartForRule() {
    AccrualState& s = state_;
    ApplyGlobalCarryOver(0, 0);
    const std::string unit = RuleText("RULEFromInterval");
    const double fromTime = RuleValue("RULEFromTime");
    const double span = IntervalSpanDays(unit, startDate_, fromTime);
    const int inactiveNow = ctx_.lib.GetInactiveDays(s.empNo, s.currentDate);
    auto daysAt = [&](TDateTime date, int inactive) { return std::max(0.0, date - startDate_) - inactive; };
    TDateTime anniversary;
    if (!IsDateRule()) {
        anniversary = IntervalStart(IntervalToDays(unit, 0, fromTime), startDate_, startDate_);
        double days = daysAt(anniversary, inactiveNow);
        const int n = AwardDays();
        while ((unit == "Years" && span - days > 5) || (days < span && unit != "Years")) {
            const TDateTime before = anniversary;
            anniversary = LeapDayIntervalStart(n, anniversary, startDate_, startDate_);
            EnsureAdvanced(before, anniversary);
            days = daysAt(anniversary, ctx_.lib.GetInactiveDays(s.empNo, anniversary));
        }
        if (days - span > 5 || strategy_ == "END") {
            anniversary = LeapDayIntervalStart(n, anniversary, startDate_, startDate_);
            if (strategy_ == "END") anniversary -= 1;
        }
    } else {
        const TDateTime ruleDate = Rules(ctx_.host).FieldByName("RULEDate")->AsDateTime();
        double days = std::max(0.0, MonthDayInYear(startDate_, ruleDate) - startDate_) - inactiveNow;
        anniversary = startDate_;
        while (days < span) {
            const TDateTime before = anniversary;
            anniversary = LeapDayIntervalStart(360, anniversary, startDate_, startDate_);
            EnsureAdvanced(before, anniversary);
            days = daysAt(anniversary, ctx_.lib.GetInactiveDays(s.empNo, anniversary));
        }
    }
    // The hours taken in the period just ended, and up to the new anniversary, are deducted before the
    // periods start again there: the next period begins at the anniversary and would not meet them. Hours
    // taken from today on wait for a later run.
    s.currentDate = anniversary;
    steps_.ApplyDeductions(s.periodStart, std::min(anniversary, today_));
    s.periodStart = s.currentDate = nextDate_ = anniversary_ = anniversary;
    s.bonusDue = true;
    lastSortKey_ = Rules(ctx_.host).FieldByName("RULECalcInterval")->AsInteger();
    // The new rule's repeat cycle starts with it: a repeat date left behind by the earlier rules would set the
    // walk back to that date and walk the periods since again.
    repeatCount_ = 0;
    repeatDate_ = LeapDayIntervalStart(360, anniversary, anniversary, anniversary);
}

void TfrmAcrlAdvCalc::Calculate() {
    AcrlLib& lib = ctx_.lib;
    AccrualState& s = state_;
    today_ = WholeDay(rtl::Date());
    PayCodeTransaction transaction(ctx_.host.Component(AcrlComponent::tblAcrlHist));
    bonusGrants_.clear();
    resumeRefused_ = false;
    // With option 1 a bonus is dated on the day the employee reached the rule, and the walk learns of it only
    // at the award that grants it, a period or more later. A first walk that writes nothing finds those days;
    // the second has each bonus take effect on its day, so that the rows between count it. A bonus dated
    // before the first day a resumed walk writes would fall among the rows it keeps: then both walks go from
    // the start.
    if (lib.GetBonusOption() == 1) {
        steps_.Mute(true);
        const std::unique_ptr<AcrlAccrualSteps, void (*)(AcrlAccrualSteps*)> unmute(
            &steps_, [](AcrlAccrualSteps* steps) { steps->Mute(false); });
        Walk(true);
        const bool beforeTheWalk =
            resumed_ && std::any_of(bonusGrants_.begin(), bonusGrants_.end(),
                                    [this](const BonusGrant& grant) { return grant.day < firstDay_; });
        if (beforeTheWalk) {
            resumeRefused_ = true;
            bonusGrants_.clear();
            Walk(true);
        }
    }
    Walk(false);
    steps_.FinishWalk();
    lib.SaveAccrualBalance(s.empNo, s.payCode, s.awarded, s.currentDate);
    transaction.Commit();
    ctx_.frame.CheckBox3Click();
}

void TfrmAcrlAdvCalc::Walk(bool lookAhead) {
    AcrlLib& lib = ctx_.lib;
    AccrualState& s = state_;
    lookAhead_ = lookAhead;
    ResetComputedFlags();
    Reset();
    lib.FilterPayCodeRules(s.policy, s.payCode);
    ctx_.window.ShowCurrentPayCode(s.payCode);
    startDate_ = WholeDay(lib.GetPayCodeStartDate(s.policy, s.payCode));
    // A "&From" run walks from the start as a run without history does (the repeat count, the bonus, the
    // carry-over and the balance at its date are those of that walk) and writes from its date on.
    repeatedRule_ = HasRepeatedRule();
    fromRun_ = ctx_.window.FromDateToDate();
    InitDates();
    if (!IsDateRule() && strategy_ == "END" && !resumed_)
        s.currentDate = LeapDayIntervalStart(AwardDays(), s.currentDate, anniversary_, anniversary_) - 1;
    else if (IsDateRule())
        nextDate_ = LeapDayIntervalStart(360, s.currentDate, anniversary_, anniversary_);
    // A resumed walk keeps the rows before the award it makes again; a walk from the start writes from its
    // first period's first day (the hours taken and hand edits before its first award included).
    firstDay_ = resumed_ ? s.currentDate : std::min(s.periodStart, s.currentDate);
    const TDateTime fromDay = std::max(WholeDay(ctx_.window.StartingDate()), s.effectiveDate);
    if (lookAhead)
        steps_.WriteFrom(firstDay_, kNeverWritten);
    else
        steps_.DeleteWrittenRowsFrom(fromRun_ ? steps_.WriteFrom(firstDay_, fromDay) : firstDay_);
    // What the walk reads again and again, read once after the system rows it rewrites are gone.
    steps_.LoadCalculation();
    if (s.currentDate > today_) s.currentDate = today_;
    StartRepeats();
    // The balance before the walk: from the history in a resumed run, else the hand edits before it.
    replayedThrough_ = firstDay_ - 1;
    replayStart_ = resumed_ ? replayedThrough_ : 0;
    if (resumed_)
        s.awarded = lib.GetHistoryBalanceAt(s.payCode, replayedThrough_);
    else
        s.awarded = steps_.OpeningBalance(firstDay_);
    s.oldAwarded = s.awarded;
    steps_.StartCalendar(firstDay_);

    std::string monthDay;
    while (today_ > s.currentDate) {
        ctx_.window.RefreshElapsedTime();
        // The walk carries its balance: the period's taken hours are deducted, each after the hand edits up to
        // its day, then the period's remaining hand edits count, each once, re-based on it.
        steps_.ApplyDeductions(s.periodStart, s.currentDate);
        ReplayEditsThrough(s.currentDate);
        s.oldAwarded = s.awarded;
        ctx_.window.UpdateCurrentCalcDateDisplay(DateToText(s.currentDate));
        monthDay = CarryOverMonthDay();
        AwardPeriod(monthDay);
        if (s.currentDate > today_ && IsDateRule()) {
            steps_.ApplyDeductions(s.periodStart, today_);
            break;
        }
        NextPeriod();
        if (today_ < s.currentDate) break;
        SelectRuleForDays(DaysEmployed(s.currentDate));
        if (Rules(ctx_.host).FieldByName("RULECalcInterval")->AsInteger() != lastSortKey_) RestartForRule();
        if (RuleText("RULERepeat") == "Time" && !(repeatDate_ > s.currentDate) && !IsDateRule()) {
            repeatCount_ = 0;
            s.currentDate = AlignToDayOfMonth(s.currentDate, repeatDate_);
            repeatDate_ = LeapDayIntervalStart(360, s.currentDate, anniversary_, anniversary_);
        }
        ctx_.window.ProcessMessages();
    }
    if (today_ > s.periodStart) {
        steps_.ApplyDeductions(s.periodStart, today_);
        ReplayEditsThrough(today_, DayStage::ChangeEdits);
        monthDay = CarryOverMonthDay();
        // The end of the walk grants no one-time bonus through the carry-over.
        s.bonusDue = false;
        ApplyGlobalCarryOver(0, 0);
    }
    if (s.currentDate > today_) s.currentDate = today_;
    if (s.periodStart > today_) s.periodStart = today_;
    ReplayEditsThrough(s.currentDate, DayStage::ChangeEdits);
}

// ---- Award of a period.

void TfrmAcrlAdvCalc::ReplayEditsThrough(TDateTime day, DayStage stage) {
    day = WholeDay(day);
    // The walk's own deductions take the hours taken; the calendar brings the hand edits and the carry-over
    // days in between, each on its day.
    AcrlAccrualSteps::DayEvents events;
    events.deduct = false;
    std::string monthDay;
    double limit = 0;
    if (CarryOverSetting(monthDay, limit)) {
        events.carryOverMonthDay = monthDay;
        events.carryOver = [this](TDateTime carryOverDay) {
            if (!(carryOverDay > today_)) ApplyDayGlobalCarryOver(carryOverDay);
        };
    }
    if (!lookAhead_) {
        for (const BonusGrant& grant : bonusGrants_)
            if (!grant.applied) events.bonusDays.push_back(grant.day);
        std::sort(events.bonusDays.begin(), events.bonusDays.end());
        if (!events.bonusDays.empty()) events.bonus = [this](TDateTime bonusDay) { TakeBonusOnItsDay(bonusDay); };
    }
    steps_.AdvanceTo(day, stage, events);
    replayedThrough_ = std::max(replayedThrough_, day);
}

void TfrmAcrlAdvCalc::TakeBonusOnItsDay(TDateTime day) {
    AccrualState& s = state_;
    for (BonusGrant& grant : bonusGrants_) {
        if (grant.applied || grant.day != WholeDay(day)) continue;
        grant.applied = true;
        s.oldAwarded = s.awarded;
        s.awarded += grant.hours;
        if (grant.row) steps_.InsertHistory(kBonusComment, kHistSysAdd, grant.day, "0", "0");
        s.oldAwarded = s.awarded;
    }
}

bool TfrmAcrlAdvCalc::AwardPeriod(const std::string& monthDay) {
    return IsDateRule() ? AwardDateRule(monthDay) : AwardUserDateRule(monthDay);
}

bool TfrmAcrlAdvCalc::IsNotEligible() {
    if (state_.currentDate < state_.effectiveDate) return true;
    if (RuleReferenceDate() != startDate_) return state_.currentDate < startDate_;
    return false;
}

TDateTime TfrmAcrlAdvCalc::NextRuleDate(TDateTime ruleDate) {
    const TDateTime d = AnniversaryInYear(state_.currentDate, ruleDate);
    if (!(startDate_ > d) &&
        d - startDate_ >= IntervalToDays(RuleText("RULEFromInterval"), 0, RuleValue("RULEFromTime")) &&
        !(state_.currentDate > d))
        return d;
    return NextAnniversary(d, d, ruleDate);
}

int TfrmAcrlAdvCalc::GetRepeatTimes() {
    db::TtbTable& repeats = ctx_.host.Component(AcrlComponent::tblRuleRepeat);
    OpenIfClosed(repeats);
    repeats.SetIndexName(" 0 - POLPolicyName+POLPaycode+RULEInterval");
    if (!repeats.FindKey({state_.policy, state_.payCode, RuleIdentifier()})) return 1;
    return repeats.FieldByName("RULETime")->AsInteger();
}

void TfrmAcrlAdvCalc::MarkRuleComputed() {
    if (RuleText("RULERepeat") == "No") SetRuleComputed(true);
}

void TfrmAcrlAdvCalc::SetRuleComputed(bool value) {
    db::TtbTable& rules = Rules(ctx_.host);
    rules.Edit();
    rules.FieldByName("RULEComputed")->SetAsBoolean(value);
    rules.Post();
}

void TfrmAcrlAdvCalc::WriteHistory(const std::string& comment, const char* user, TDateTime date) {
    AccrualState& s = state_;
    if (s.currentDate < s.effectiveDate) {
        s.awarded = s.oldAwarded = s.unawarded = 0;
        s.bonusDue = true;
        return;
    }
    steps_.InsertHistory(comment, user, date, "0", "0");
    s.oldAwarded = s.awarded;
}

double TfrmAcrlAdvCalc::AwardAmount(double required, double award, double worked) {
    if (state_.hoursToAwardType)
        return steps_.AwardByRequirement(required, award, worked, state_.currentDate, RuleIdentifier());
    return award;
}

void TfrmAcrlAdvCalc::CutToMaxCarryOver() {
    AccrualState& s = state_;
    if (!ctx_.lib.CheckMaxCarryOver(s.empNo, s.payCode, s.awarded, s.currentDate)) return;
    s.oldAwarded = s.awarded;
    s.awarded = RuleValue("RULEMaxCarryOver");
    WriteHistory(kMaxCarryOverComment, kHistSysAdd, s.currentDate);
}

void TfrmAcrlAdvCalc::CutToMaxBalance() {
    AccrualState& s = state_;
    if (!ctx_.lib.CheckMaxBalance(s.empNo, s.payCode, s.awarded, s.currentDate)) return;
    if (steps_.HistoryEntryExists(kMaxBalanceComment, s.currentDate)) return;
    s.oldAwarded = s.awarded;
    s.awarded = RuleValue("RULEMaxBalance");
    WriteHistory(kMaxBalanceComment, kHistSysAdd, s.currentDate);
}

void TfrmAcrlAdvCalc::GrantOneTimeBonus(double required, double worked) {
    AccrualState& s = state_;
    if (s.currentDate < s.effectiveDate) {
        steps_.Log('W', 13400, steps_.Who() + " Date of one time bonus passed. No One Time Bonus for this employee.");
        return;
    }
    if (bonusOption_ != 1) {
        steps_.GrantOneTimeBonusRow(required, worked);
        return;
    }
    // Option 1: the bonus is dated on the day the employee reached the rule.
    const TDateTime bonusDate = IntervalStart(
        IntervalToDays(RuleText("RULEFromInterval"), 0, RuleValue("RULEFromTime")), startDate_, startDate_);
    // A bonus that the history before a "&From" or resumed run's first date already holds is not due again.
    if (bonusDate <= replayStart_ && steps_.HistoryEntryExists(kBonusComment, bonusDate)) {
        lastBonusDate_ = bonusDate;
        s.bonusDue = false;
        return;
    }
    const std::string qualify = steps_.Who() + " Employee worked (Interval hours) " + AcrlAccrualSteps::Num(worked) +
                                " of " + AcrlAccrualSteps::Num(required) + " hours to qualify.";
    // Forfeited in a period below the hours to qualify: no bonus, and it stays due for a later period.
    if (s.forfeitBonus && worked < required) {
        s.bonusDue = true;
        steps_.Log('I', 13400, qualify + " No award is made on " + rtl::DateToStr(s.currentDate) + ".");
        return;
    }
    const TDateTime keptDate = s.currentDate;
    const double bonus = RuleValue("RULEOneTimeBonus");
    if (bonusDate == lastBonusDate_) return;
    lastBonusDate_ = bonusDate;
    if (bonusDate < s.effectiveDate) {
        steps_.Log('W', 13400, steps_.Who() + " Date of one time bonus passed. No One Time Bonus for this employee.");
        return;
    }
    const bool row = !s.forfeitBonus || !steps_.HistoryEntryExists(kBonusComment, bonusDate);
    // The look-ahead notes the bonus. In the writing walk it took effect on its day, or will once the walk gets
    // there; a day after today, which the walk never reaches, gets its row now.
    if (lookAhead_) bonusGrants_.push_back({bonusDate, bonus, row});
    auto grant = std::find_if(bonusGrants_.begin(), bonusGrants_.end(),
                              [&](const BonusGrant& g) { return !lookAhead_ && g.day == bonusDate; });
    const bool ahead = !(bonusDate > today_) &&
                       std::make_pair(s.doneDay, s.doneStage) < std::make_pair(bonusDate, DayStage::CarryOver);
    if (grant == bonusGrants_.end() || !(grant->applied || ahead)) {
        if (grant != bonusGrants_.end()) grant->applied = true;
        s.awarded = s.oldAwarded + bonus;
        s.currentDate = bonusDate;
        if (row) WriteHistory(kBonusComment, kHistSysAdd, bonusDate);
        s.currentDate = keptDate;
    }
    steps_.ApplyDeductions(s.periodStart, s.currentDate);
    // The line names the award's date, on which the bonus is granted, not the date of its row.
    const std::string award = "Award " + AcrlAccrualSteps::Num(RuleValue("RULEOneTimeBonus")) +
                              " hours of One time bonus on " + rtl::DateToStr(s.currentDate) + ".";
    steps_.Log('I', 13400, s.forfeitBonus ? qualify + award : steps_.Who() + " " + award);
    s.bonusDue = false;
}

bool TfrmAcrlAdvCalc::CarryOverSetting(std::string& monthDay, double& limit) {
    const CarryOverRule& rule = RuleCarryOver();
    monthDay = rule.monthDay;
    limit = rule.limit;
    return !monthDay.empty();
}

void TfrmAcrlAdvCalc::LogCarryOverCut(double limit) {
    const std::string who = steps_.Who();
    steps_.Log('I', 34000, who + " GLOBAL maximum carry over exceeded.");
    steps_.Log('I', 34000, who + " " + "Awarded hours reduced to " + AcrlAccrualSteps::Num(limit) + " hours.");
    steps_.Log('I', 34000,
               who + " " + "Employee has lost " + AcrlAccrualSteps::Num(state_.awarded - limit) + " hours.");
}

TDateTime TfrmAcrlAdvCalc::PeriodCarryOverDate(const std::string& monthDay, TDateTime day) const {
    day = WholeDay(day);
    const TDateTime periodStart = WholeDay(state_.periodStart);
    const TDateTime date = AcrlAccrualSteps::CarryOverDate(monthDay, rtl::YearOf(day));
    if (date <= day || rtl::YearOf(periodStart) == rtl::YearOf(day)) return date;
    // A period that crosses the year end meets the carry-over of the year it began in, but not on its first
    // day: that day's carry-over belongs to the period that ended there, before that period's award.
    const TDateTime earlier = AcrlAccrualSteps::CarryOverDate(monthDay, rtl::YearOf(periodStart));
    return earlier > periodStart ? earlier : date;
}

void TfrmAcrlAdvCalc::ApplyGlobalCarryOver(double required, double worked) {
    AccrualState& s = state_;
    std::string monthDay;
    double limit = 0;
    if (!CarryOverSetting(monthDay, limit)) return;
    const TDateTime date = PeriodCarryOverDate(monthDay, s.currentDate);
    if (IsDateRule() && s.bonusDue && bonusOption_ == 1) {
        bonusPending_ = false;
        GrantOneTimeBonus(required, worked);
    }
    if (!(WholeDay(s.currentDate) >= date || carryOverPending_) || today_ < date || WholeDay(s.periodStart) > date)
        return;
    // A carry-over day the walk has passed took effect on its day (see ReplayEditsThrough).
    if (!(date > state_.doneDay)) return;
    if (s.awarded < limit) {
        steps_.PayNothingCut(date);
        return;
    }
    carryOverPending_ = false;
    if (steps_.HistoryEntryExists(kGlobalCarryOverComment, date)) return;

    LogCarryOverCut(limit);
    const double before = s.awarded;
    s.oldAwarded = before;
    s.awarded = limit;
    steps_.SaveBalance(date);
    // The rows of the carry-over date, when it is the period's last day, are deducted now.
    const TDateTime periodStart = s.periodStart, currentDate = s.currentDate;
    s.periodStart = currentDate;
    s.currentDate = date;
    steps_.ApplyDeductions(s.periodStart, s.currentDate);
    s.periodStart = periodStart;
    s.currentDate = currentDate;
    steps_.PayCutHours(date, before, limit);
    WriteHistory(kGlobalCarryOverComment, kHistSysAdd, date);
    s.oldAwarded = s.awarded;
    steps_.Log('I', 13000, steps_.Who() + " updated to " + AcrlAccrualSteps::Num(s.awarded) + " awarded hours.");
    steps_.Log('I', 14000, "#" + s.empNo + " " + "history was updated for globalcarryover.");
}

bool TfrmAcrlAdvCalc::ApplyDayGlobalCarryOver(TDateTime date) {
    AccrualState& s = state_;
    std::string monthDay;
    double limit = 0;
    if (!CarryOverSetting(monthDay, limit)) return false;
    date = WholeDay(date);
    const TDateTime carryOver = PeriodCarryOverDate(monthDay, date);
    if (carryOver > WholeDay(s.currentDate) || carryOver > date || WholeDay(s.periodStart) > carryOver) return false;
    if (s.awarded < limit) {
        steps_.PayNothingCut(carryOver);
        return false;
    }
    if (steps_.HistoryEntryExists(kGlobalCarryOverComment, carryOver)) return false;
    LogCarryOverCut(limit);
    s.oldAwarded = s.awarded;
    s.awarded = limit;
    steps_.PayCutHours(carryOver, s.oldAwarded, limit);
    WriteHistory(kGlobalCarryOverComment, kHistSysAdd, carryOver);
    steps_.Log('I', 13000, steps_.Who() + " updated to " + AcrlAccrualSteps::Num(s.awarded) + " awarded hours.");
    steps_.Log('I', 14000, "#" + s.empNo + " " + "history was updated for globalcarryover.");
    return true;
}

void TfrmAcrlAdvCalc::AwardNotQualifying(double required, double worked) {
    AccrualState& s = state_;
    if (s.bonusDue && !s.forfeitBonus) {
        GrantOneTimeBonus(required, worked);
        bonusPending_ = false;
        mark_ = bonusOption_ == 0 ? "*" : "";
    }
    steps_.ApplyDeductions(s.periodStart, s.currentDate);
    WriteHistory(kAccruedComment + mark_, kHistSysAdd, s.currentDate);
    steps_.Log('W', 42000,
               steps_.Who() + " " + "Employee worked (Interval hours) " + AcrlAccrualSteps::Num(worked) + " " +
                   "hours of " + AcrlAccrualSteps::Num(required) + " to qualify." + " No award is made on " +
                   DateToText(s.currentDate) + ".");
    steps_.Warn();
    s.oldAwarded = s.awarded;
}

bool TfrmAcrlAdvCalc::AwardUserDateRule(const std::string& monthDay) {
    AccrualState& s = state_;
    mark_.clear();
    if (s.currentDate < s.effectiveDate) return true;
    const double start = IntervalToDays(RuleText("RULEFromInterval"), 0, RuleValue("RULEFromTime"));
    if (DaysEmployed(s.currentDate) < start || IsNotEligible()) {
        reportedTime_ = -1;
        reportedInterval_ = "NONE";
        bonusPending_ = s.bonusDue = true;
        return false;
    }
    if (bonusPending_) s.bonusDue = true;
    const double worked = s.appliedPayCodes.empty() ? 0 : steps_.AppliedHours(s.periodStart, s.currentDate - 1);
    const double required = RuleValue("RULEHoursToQualify");
    s.hoursToAwardType = steps_.HoursToAwardType();
    const double rate = RuleValue("RULEHoursAwarded");
    const double award = s.hoursToAwardType ? rate : rate * worked * 0.01;
    if (worked < required && (required == 0 || s.requirements == "MINHOURS")) {
        AwardNotQualifying(required, worked);
        return true;
    }
    steps_.ApplyDeductions(s.periodStart, s.currentDate);
    if (!monthDay.empty()) ApplyGlobalCarryOver(required, worked);
    CutToMaxCarryOver();
    if (s.bonusDue) {
        bonusPending_ = false;
        GrantOneTimeBonus(required, worked);
        mark_ = bonusOption_ == 0 ? "*" : "";
    }
    if (!steps_.HistoryEntryExists(kAccruedComment, s.currentDate)) {
        const double amount = AwardAmount(required, award, worked);
        if (RuleText("RULERepeat") != "Time") {
            s.oldAwarded = s.awarded;
            s.awarded += amount;
            WriteHistory(kAccruedComment + mark_, kHistSysAdd, s.currentDate);
        } else if (repeatCount_ < GetRepeatTimes()) {
            s.awarded += amount;
            WriteHistory(kAccruedComment + mark_, kHistSysAdd, s.currentDate);
            ++repeatCount_;
        }
    }
    CutToMaxBalance();
    if (s.awarded != 0) {
        const std::string line = "New Award Balance is " + AcrlAccrualSteps::Num(s.awarded) + " hours " + "on  " +
                                 DateToText(s.currentDate) + ".";
        if (!s.hoursToAwardType)
            steps_.Log('I', 13200,
                       " Employee #" + s.empNo + " " + " has worked " + AcrlAccrualSteps::Num(worked) +
                           " hours. Award" + AcrlAccrualSteps::Num(award) + " made.");
        steps_.Log('I', 13200, line);
    }
    s.oldAwarded = s.awarded;
    return true;
}

bool TfrmAcrlAdvCalc::AwardDateRule(const std::string& monthDay) {
    AccrualState& s = state_;
    AcrlLib& lib = ctx_.lib;
    mark_.clear();
    if (Rules(ctx_.host).FieldByName("RULEComputed")->AsBoolean()) return true;
    if (s.currentDate > today_) s.currentDate = today_;
    const double start = IntervalToDays(RuleText("RULEFromInterval"), 0, RuleValue("RULEFromTime"));
    if (DaysEmployed(s.currentDate) < start) {
        reportedTime_ = -1;
        reportedInterval_ = "NONE";
        bonusPending_ = true;
        return false;
    }
    if (bonusPending_) s.bonusDue = true;
    const TDateTime d = NextRuleDate(Rules(ctx_.host).FieldByName("RULEDate")->AsDateTime());
    if (today_ < d) {
        reportedTime_ = -1;
        reportedInterval_ = "NONE";
        s.bonusDue = true;
        const int key = Rules(ctx_.host).FieldByName("RULECalcInterval")->AsInteger();
        const bool last = lib.IsLastRule(RuleText("RULEFromInterval"), RuleValue("RULEFromTime"));
        db::TtbTable& rules = Rules(ctx_.host);
        for (rules.First(); !rules.Eof() && rules.FieldByName("RULECalcInterval")->AsInteger() != key;) rules.Next();
        if (last) s.currentDate = d;
        return true;
    }
    s.currentDate = d;
    s.periodStart += 1;
    steps_.ApplyDeductions(s.periodStart, s.currentDate);
    if (s.currentDate < s.effectiveDate) return true;
    ReplayEditsThrough(s.currentDate);
    s.oldAwarded = s.awarded;
    const double worked = s.appliedPayCodes.empty() ? 0 : steps_.AppliedHours(s.periodStart, s.currentDate - 1);
    const double required = RuleValue("RULEHoursToQualify");
    s.hoursToAwardType = steps_.HoursToAwardType();
    const double rate = RuleValue("RULEHoursAwarded");
    const double award = s.hoursToAwardType ? rate : rate * worked * 0.01;
    if (worked < required && (required == 0 || s.requirements == "MINHOURS")) {
        AwardNotQualifying(required, worked);
        MarkRuleComputed();
        return true;
    }
    if (!monthDay.empty()) ApplyGlobalCarryOver(required, worked);
    CutToMaxCarryOver();
    if (s.bonusDue) {
        GrantOneTimeBonus(required, worked);
        bonusPending_ = false;
        mark_ = bonusOption_ == 0 ? "*" : "";
    }
    if (!monthDay.empty()) ApplyGlobalCarryOver(required, worked);  // its own row test keeps it from cutting twice
    if (!steps_.HistoryEntryExists(kMaxCarryOverComment, s.currentDate)) CutToMaxCarryOver();
    if (lastBonusDate_ > s.currentDate) {
        steps_.Log('W', 13400, steps_.Who() + " Award Date is not effective at " + " " + DateToText(s.currentDate));
        return true;
    }
    if (!steps_.HistoryEntryExists(kAccruedComment, s.currentDate)) {
        s.awarded += AwardAmount(required, award, worked);
        WriteHistory(kAccruedComment + mark_, kHistSysAdd, s.currentDate);
        carryOverPending_ = true;
    }
    CutToMaxBalance();
    if (!monthDay.empty()) ApplyGlobalCarryOver(required, worked);
    if (s.awarded != 0)
        steps_.Log('I', 13200,
                   "Award " + AcrlAccrualSteps::Num(s.awarded) + " hours " + "on  " + DateToText(s.currentDate) + ".");
    s.oldAwarded = s.awarded;
    MarkRuleComputed();
    return true;
}

}  // namespace accruals
