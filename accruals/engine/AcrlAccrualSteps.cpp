/*
 * Carries out the balance steps both hours-worked engines share, reading and changing one
 * AccrualState that the engine owns and resets per pay code. LoadPolicyAndPayCode and then
 * LoadCalculation read the pay code's options, hours and hand-edit days into memory once.
 * StartCalendar, repeated AdvanceTo calls and FinishWalk then move the balance day by day, and
 * every change becomes a history row through InsertHistory and PostHistory. In a "&From" run, rows
 * dated before the first written day are kept in heldRows rather than posted, and the history
 * questions count them as if they were in the table. PayCodeTransaction groups one pay code's
 * writes.
 */
#include "accruals/engine/AcrlAccrualSteps.h"

#include <algorithm>
#include <map>
#include <utility>

#include "accruals/engine/AccrualFrame.h"
#include "accruals/engine/AcrlCalcWindow.h"
#include "accruals/engine/AcrlCalendar.h"
#include "accruals/engine/AcrlLibSupport.h"
#include "accruals/engine/AcrlOwnCursor.h"
#include "platform/db/TtbDatabase.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DateTimeParse.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/StringUtils.h"

namespace accruals {

using namespace detail;

// The table is opened first so that its Database() is available. A transaction is started only
// when none is running, and own_ records that this object must end it. With no database there is
// no transaction at all.
PayCodeTransaction::PayCodeTransaction(db::TtbTable& table) {
    OpenIfClosed(table);
    database_ = table.Database();
    if (database_ && !database_->InTransaction()) {
        database_->StartTransaction();
        own_ = true;
    }
}

// Only a transaction this object started and that was never committed is rolled back, so leaving
// early by an exception undoes the pay code's writes.
PayCodeTransaction::~PayCodeTransaction() {
    if (!own_) return;
    try {
        database_->Rollback();
    } catch (...) {
        // Leaving by an error already on its way: the engine drops an unfinished transaction anyway.
    }
}

// own_ is cleared before the commit call, so if Commit raises, the destructor does not then try a
// rollback.
void PayCodeTransaction::Commit() {
    if (!own_) return;
    own_ = false;
    database_->Commit();
}

// For example, taken pay code "SICK" in pay code "VAC" gives "System Deduct [ SICK ] paycode in [
// VAC ].", the comment that DeductTakenHours counts per day.
std::string DeductingPayCodeComment(const std::string& takenPayCode, const std::string& payCode) {
    return "System Deduct [ " + takenPayCode + " ] paycode in [ " + payCode + " ].";
}

// carriedIn and bonusDue return to true, so a walk that is not started writes no carry-in row and
// the bonus is due again. awardTypeRead is emptied so that the next pay code reads its own award
// type.
void AccrualState::Reset() {
    currentDate = periodStart = 0;
    awarded = unawarded = oldAwarded = 0;
    bonusDue = true;
    hoursToAwardType = false;
    awardTypeRead.reset();
    payCodes.clear();
    effectiveDate = 0;
    requirements.clear();
    forfeitBonus = false;
    globCarryOverMMDD.clear();
    globCarryOverHrs = 0;
    loaded = false;
    appliedPayCodes.clear();
    deductPayCodes.clear();
    hours.clear();
    editDays.clear();
    takenDays.clear();
    doneDay = 0;
    doneStage = DayStage::None;
    lastSystemAdd = 0;
    carryOvers.clear();
    walkStart = firstWritten = 0;
    heldRows.clear();
    carryInDay = 0;
    carriedIn = true;
}

// When the policy is not found, effectiveDate is 0, so DeductTakenHours passes over no day for
// being early.
db::TtbTable* AcrlAccrualSteps::LoadPolicyAndPayCode() {
    // The policy's row is read through a cursor of its own: the shared component stands wherever a window
    // last moved it, not necessarily on the policy calculated.
    db::TtbTable& policies = ctx_.host.Component(AcrlComponent::tblAcrlPol);
    const auto policy = OwnCursor(policies);
    s_.effectiveDate =
        policy->FindKey({s_.policy}) ? WholeDay(policy->FieldByName("POLEffectiveDate")->AsDateTime()) : 0;
    db::TtbTable& payCodes = ctx_.host.Component(AcrlComponent::tblAcrlPayCode);
    OpenIfClosed(payCodes);
    // The index has to be set before FindKey, because the key is the policy followed by the pay
    // code.
    payCodes.SetIndexName(" 0 - POLPolicyName+PAYPaycode");
    // On a miss the options stay as Reset left them, and the caller gets nullptr.
    if (!payCodes.FindKey({s_.policy, s_.payCode})) return nullptr;
    s_.requirements = rtl::Trim(Str(payCodes, "PAYRequirements"));
    s_.forfeitBonus = payCodes.FieldByName("PAYForfeitBonus")->AsBoolean();
    s_.globCarryOverMMDD = Str(payCodes, "PAYGlobCarryOverMMDD");
    s_.globCarryOverHrs = payCodes.FieldByName("PAYGlobCarryOverHrs")->AsInteger();
    return &payCodes;
}

void AcrlAccrualSteps::LoadCalculation() {
    AcrlLib& lib = ctx_.lib;
    lib.GetAppliedPayCodes(s_.policy, s_.payCode, s_.appliedPayCodes);
    // The pay code itself is the first deducting code, and the library appends the others after
    // it.
    s_.deductPayCodes.assign(1, s_.payCode);
    lib.GetDeductingPayCodes(s_.policy, s_.payCode, s_.deductPayCodes);
    std::vector<std::string> both = s_.appliedPayCodes;
    both.insert(both.end(), s_.deductPayCodes.begin(), s_.deductPayCodes.end());
    std::string payCodes;
    AcrlLib::BuildPayCodeFilter(both, payCodes);
    db::TtbTable& daily = T(AcrlComponent::tblDailyHours);
    // The filtered daily hours are copied into memory once, and AppliedHours and AnyTakenHours
    // answer from that copy afterwards.
    FilterOn(daily, payCodes);
    for (; !daily.Eof(); daily.Next())
        s_.hours.push_back({WholeDay(daily.FieldByName("CalcDate")->AsDateTime()),
                            rtl::Trim(daily.FieldByName("PayCode")->AsString()),
                            static_cast<int>(daily.FieldByName("ZoneHour")->AsInteger())});

    db::TtbTable& history = T(AcrlComponent::tblAcrlHist);
    OpenIfClosed(history);
    FilterRestore restore(history);
    FilterOn(history, "HISTPayCode = " + Q(s_.payCode));
    for (; !history.Eof(); history.Next()) {
        const double day = WholeDay(history.FieldByName("HISTDate")->AsDateTime());
        const std::string user = Str(history, "HISTUser");
        // In a "&From" run, system rows dated from walkStart on belong to the span that the walk
        // writes again, so they give no edit day and no last system addition. This matches what
        // SeenRowsClause hides from the table queries. Hand-edit rows are always kept.
        if (user != kHistUserEdit && s_.firstWritten > 0 && day >= s_.walkStart) continue;  // not the walk's
        if (user == kHistUserEdit) s_.editDays.push_back(day);
        if (user == kHistSysAdd && day > s_.lastSystemAdd) s_.lastSystemAdd = day;
    }
    for (const AccrualState::HoursRow& row : s_.hours)
        if (std::find(s_.deductPayCodes.begin(), s_.deductPayCodes.end(), row.payCode) != s_.deductPayCodes.end())
            s_.takenDays.push_back(row.day);
    // Sorting and removing duplicates lets Holds use binary_search, and lets AdvanceTo meet each
    // day once.
    for (std::vector<double>* days : {&s_.editDays, &s_.takenDays}) {
        std::sort(days->begin(), days->end());
        days->erase(std::unique(days->begin(), days->end()), days->end());
    }
    s_.loaded = true;
}

namespace {

// The match is exact. The pay codes of the hours rows were trimmed when they were loaded.
bool Contains(const std::vector<std::string>& list, const std::string& code) {
    for (const std::string& entry : list)
        if (entry == code) return true;
    return false;
}

}  // namespace

// Minutes are summed as whole numbers and divided once at the end. For example, 90 and 45 minutes
// give 135, which is 2.25 hours. Both bounds are included.
double AcrlAccrualSteps::AppliedHours(double fromDay, double toDay) const {
    long long minutes = 0;
    for (const AccrualState::HoursRow& row : s_.hours)
        if (row.day >= fromDay && row.day <= toDay && Contains(s_.appliedPayCodes, row.payCode)) minutes += row.minutes;
    return static_cast<double>(minutes) / 60;
}

bool AcrlAccrualSteps::AnyTakenHours(double fromDay, double toDay) const {
    for (const AccrualState::HoursRow& row : s_.hours)
        if (row.day >= fromDay && row.day <= toDay && Contains(s_.deductPayCodes, row.payCode)) return true;
    return false;
}

// Unlike the other two queries, fromDay itself is excluded: an edit on fromDay does not count, and
// one on toDay does.
bool AcrlAccrualSteps::AnyHandEdits(double fromDay, double toDay) const {
    for (double day : s_.editDays)
        if (day > fromDay && day <= toDay) return true;
    return false;
}

std::string AcrlAccrualSteps::Num(double value) { return rtl::FloatToStr(value); }

void AcrlAccrualSteps::Log(char kind, int code, const std::string& text) {
    // Nothing is logged while muted, or while the current date is one that a "&From" run holds
    // back.
    if (!muted_ && !Held(s_.currentDate)) ctx_.host.AddLogEntry(kind, code, text);
}

void AcrlAccrualSteps::Warn() {
    if (!muted_ && !Held(s_.currentDate)) ctx_.window.AddWarning();
}

void AcrlAccrualSteps::Mute(bool muted) {
    muted_ = muted;
    // The library is muted too, so a look-ahead walk adds none of its lines.
    ctx_.lib.MuteLog(muted);
}

// The value comes from whichever rules row the component currently stands on, so the caller must
// have positioned it first.
double AcrlAccrualSteps::RuleValue(const char* field) {
    db::TtbTable& rules = T(AcrlComponent::tblAcrlRules);
    OpenIfClosed(rules);
    return rules.FieldByName(field)->AsFloat();
}

// ---- "&From" runs.

TDateTime AcrlAccrualSteps::WriteFrom(TDateTime walkStart, TDateTime firstDay) {
    // With walkStart 1 January and firstDay 1 March, the result is 1 March. With firstDay before
    // walkStart, the result is walkStart, nothing is held, and SeenRowsClause is empty.
    s_.walkStart = WholeDay(walkStart);
    s_.firstWritten = WholeDay(firstDay);
    s_.heldRows.clear();
    // From before the walk's start the run is a full run: it rewrites from the start.
    return std::max(s_.walkStart, s_.firstWritten);
}

void AcrlAccrualSteps::DeleteWrittenRowsFrom(TDateTime day) {
    // The payments first: a payment row that names no pay code is this pay code's when the history, before the
    // walk writes it again, shows this pay code's carry-over cut on that day.
    for (const std::string& kept : ctx_.lib.DeleteNonUsedHoursPaymentsFrom(s_.empNo, s_.policy, s_.payCode, day))
        if (!muted_ && ctx_.lib.FirstMentionInRun(ctx_.window.RunNumber(), kept))
            ctx_.host.AddLogEntry('W', 12302, kept);
    // The system history is deleted only after the payments, because the decision about the
    // payments reads the carry-over rows.
    ctx_.lib.DeleteSystemHistoryFrom(s_.payCode, day);
}

// When firstWritten is 0 (a full run), no date is held.
bool AcrlAccrualSteps::Held(TDateTime date) const { return s_.firstWritten > 0 && WholeDay(date) < s_.firstWritten; }

std::string AcrlAccrualSteps::SeenRowsClause() const {
    // With walkStart 1 January and firstWritten 1 March, the query sees rows before 1 January,
    // rows from 1 March on, and hand edits on any date. System rows from 1 January to 28 February
    // are hidden; their replacements are in heldRows.
    if (s_.firstWritten <= s_.walkStart) return "";
    return " AND (HISTDate < " + QD(s_.walkStart) + " OR HISTDate >= " + QD(s_.firstWritten) +
           " OR HISTUser = " + Q(kHistUserEdit) + ")";
}

db::TtbTable& AcrlAccrualSteps::FilterSeenRows(const std::string& comment, TDateTime date) {
    db::TtbTable& history = T(AcrlComponent::tblAcrlHist);
    OpenIfClosed(history);
    // The filter is replaced on each call and remains in place afterwards, so any later reader of
    // the history sees it.
    FilterOn(history, "HISTPayCode = " + Q(s_.payCode) + " AND " + "HISTComments = " + Q(comment) + " AND " +
                          "HISTDate = " + QD(date) + SeenRowsClause());
    return history;
}

int AcrlAccrualSteps::HeldRowsOn(const std::string& comment, TDateTime date) const {
    int rows = 0;
    for (const AccrualState::HeldRow& row : s_.heldRows)
        if (row.day == WholeDay(date) && row.comment == comment) ++rows;
    return rows;
}

int AcrlAccrualSteps::HistoryRowsOn(const std::string& comment, TDateTime date) {
    // This is the count that DeductTakenHours compares with the ordinal of a taken-hours row.
    return FilterSeenRows(comment, date).RecordCount() + HeldRowsOn(comment, date);
}

bool AcrlAccrualSteps::HistoryEntryExists(const std::string& comment, TDateTime date) {
    return !FilterSeenRows(comment, date).IsEmpty() || HeldRowsOn(comment, date) > 0;
}

double AcrlAccrualSteps::OpeningBalance(TDateTime firstDay) {
    // The date is made a whole day first, so firstDay - 1 is the previous calendar day.
    firstDay = WholeDay(firstDay);
    return ctx_.lib.ReplayUserEdits(s_.payCode, 0, 0, firstDay - 1, firstDay);
}

void AcrlAccrualSteps::SaveBalance(TDateTime date) {
    // A held date saves no balance; the balance from the first written day on is the one that
    // stays.
    if (!Held(date)) ctx_.lib.SaveAccrualBalance(s_.empNo, s_.payCode, s_.awarded, date);
}

double AcrlAccrualSteps::PayNonUsedHours(TDateTime date, double hours) {
    // A held day only asks what would be payable and writes no payment, yet it returns the same
    // amount.
    if (Held(date)) return ctx_.lib.NonUsedHoursPayable(s_.policy, s_.payCode, hours);
    return ctx_.lib.PayNonUsedHours(s_.empNo, s_.policy, s_.payCode, date, hours);
}

void AcrlAccrualSteps::PayCutHours(TDateTime date, double before, double limit) {
    if (!ctx_.lib.IsNonUsedHoursOn()) return;
    // Only what the cut removed is paid, and the balance keeps the limit: paying the whole balance, or
    // keeping what was paid, would count the same hours twice. A cut that removed nothing pays nothing, and
    // still takes back an earlier run's payment of that day.
    PayNonUsedHours(date, std::max(before - limit, 0.0));
    Log('I', 12301, Who() + " GLOBAL CARRY OVER applied but system add " + Num(s_.awarded) + " remaining hours.");
}

void AcrlAccrualSteps::PayNothingCut(TDateTime date) {
    // A carry-over row on that day stands for a cut this run made or keeps (the rows it rewrites are gone by
    // now): its payment stays. Paying no hours deletes the day's payment rows and writes none.
    if (!ctx_.lib.IsNonUsedHoursOn() || HistoryEntryExists(kGlobalCarryOverComment, date)) return;
    PayNonUsedHours(date, 0);
}

// ---- History rows.

void AcrlAccrualSteps::WriteHistory(const std::string& comment, const char* user, TDateTime date, bool deductRow) {
    // The duplicate test looks at the engine's current date, not at the row's date.
    if (kind_ == AccrualEngineKind::WithIntervals && !deductRow && HistoryEntryExists(comment, s_.currentDate)) return;
    // Without interval, or for a deduct row, the row is always inserted. InsertHistory still keeps
    // it in memory if its date is held.
    InsertHistory(comment, user, date, "0", "0");
}

void AcrlAccrualSteps::InsertHistory(const std::string& comment, const char* user, TDateTime date,
                                     const std::string& oldUnawarded, const std::string& newUnawarded) {
    if (Held(date)) {
        // The held row is remembered so that HistoryRowsOn and HistoryEntryExists answer as the
        // full run's table would. lastSystemAdd also moves, as it would have after a posted row.
        s_.heldRows.push_back({comment, WholeDay(date)});
        if (std::string(user) == kHistSysAdd && WholeDay(date) > s_.lastSystemAdd) s_.lastSystemAdd = WholeDay(date);
        return;
    }
    // Carrying in before the first posted row uses oldAwarded, the balance before this row's
    // change. The carry-in row's new balance therefore equals this row's old balance, and the
    // chain of rows stays unbroken.
    if (!s_.carriedIn) CarryIn(s_.oldAwarded);
    PostHistory(comment, user, date, s_.oldAwarded, s_.awarded, oldUnawarded, newUnawarded);
    if (std::string(user) == kHistSysAdd && WholeDay(date) > s_.lastSystemAdd) s_.lastSystemAdd = WholeDay(date);
}

void AcrlAccrualSteps::PostHistory(const std::string& comment, const char* user, TDateTime date, double oldHours,
                                   double newHours, const std::string& oldUnawarded, const std::string& newUnawarded) {
    db::TtbTable& history = T(AcrlComponent::tblAcrlHist);
    OpenIfClosed(history);
    history.Insert();
    history.FieldByName("EmpNo")->SetAsString(s_.empNo);
    history.FieldByName("HISTDate")->SetAsDateTime(WholeDay(date));
    history.FieldByName("HISTPayCode")->SetAsString(s_.payCode);
    history.FieldByName("HISTUser")->SetAsString(user);
    history.FieldByName("HISTComments")->SetAsString(comment);
    // Balances are written as the library formats them, and the unawarded columns are written as
    // the given text.
    history.FieldByName("HISTOldHoursAwarded")->SetAsString(ctx_.lib.FormatHours(oldHours));
    history.FieldByName("HISTNewHoursAwarded")->SetAsString(ctx_.lib.FormatHours(newHours));
    history.FieldByName("HISTOldHoursUnawarde")->SetAsString(oldUnawarded);
    history.FieldByName("HISTNewHoursUnawarde")->SetAsString(newUnawarded);
    history.Post();
}

void AcrlAccrualSteps::CarryIn(double balance) {
    // The flag is set first, so the carry-in happens at most once per walk, even when no row is
    // posted.
    s_.carriedIn = true;
    const TDateTime day = s_.carryInDay;
    const std::string kept = ctx_.lib.FormatHours(ctx_.lib.GetHistoryBalanceAt(s_.payCode, day - 1));
    // The two balances are compared after FormatHours. Values that format alike count as equal,
    // and no row is posted.
    if (kept == ctx_.lib.FormatHours(balance)) return;
    // Not a system addition the engines count from: the walk's own rows decide where its awards stand.
    PostHistory(kCarriedInComment, kHistSysAdd, day, HoursFromText(kept), balance, "0", "0");
}

// ---- Award by hours requirement and one-time bonus.

bool AcrlAccrualSteps::HoursToAwardType() {
    // The first call reads and caches the type, so later awards of the same calculation reuse it.
    if (!s_.awardTypeRead) s_.awardTypeRead = ctx_.lib.GetHoursToAwardType(s_.policy, s_.payCode, 1);
    return *s_.awardTypeRead;
}

double AcrlAccrualSteps::AwardByRequirement(double required, double award, double worked, TDateTime date,
                                            const std::string& ruleIdentifier) {
    AcrlLib& lib = ctx_.lib;
    // An award of 0 means the award table is consulted for the worked hours. A required value of 0
    // returns the award with no log line.
    if (award == 0) {
        lib.FilterRuleAwards(s_.policy, s_.payCode, ruleIdentifier);
        award = lib.GetAwardHours(s_.empNo, s_.policy, s_.payCode, worked);
    }
    if (required == 0) return award;
    required = lib.GetHoursRequired(s_.policy, s_.payCode, ruleIdentifier, required);
    // An extension row of 0 hours required asks nothing: the award stands (no division by zero).
    if (required == 0) return award;
    const double ratio = worked * award / required;
    const std::string& code = s_.requirements;
    double result;
    // With required 40 and award 8: ALLOW100 gives 8 at 40 or more worked hours, and 6 at 30.
    // ALLOWANY gives 10 at 50. MINHOURS gives 8 whatever was worked. Any other code gives 0 at
    // exactly 40 and 10 at 50.
    if (code == "ALLOW100")
        result = worked >= required ? award : ratio;
    else if (code == "ALLOWANY")
        result = ratio;
    else if (code == "MINHOURS")
        result = award;
    else
        result = worked > required ? ratio : 0;

    const std::string head =
        Who() + " Employee worked (Interval hours) " + Num(worked) + " hours of " + Num(required) + " required hours. ";
    if (code == "MINHOURS" && worked < required)
        Log('W', 13200, head + "No award is made on " + DateToText(date));
    else
        Log('I', 13200, head + "Awarding amount of " + Num(result) + " hours on " + DateToText(date));
    return result;
}

void AcrlAccrualSteps::GrantOneTimeBonus(double required, double worked) {
    const double bonus = RuleValue("RULEOneTimeBonus");
    const std::string date = rtl::DateToStr(s_.currentDate);
    const std::string qualify =
        Who() + " Employee worked (Interval hours) " + Num(worked) + " of " + Num(required) + " hours to qualify.";
    // A forfeited bonus leaves bonusDue true, so a later call can grant it. Without forfeit, the
    // bonus is added whatever was worked.
    if (s_.forfeitBonus && worked < required) {
        s_.bonusDue = true;
        Log('I', 13400, qualify + " No award is made on " + date + ".");
        return;
    }
    s_.awarded += bonus;
    s_.bonusDue = false;
    if (s_.forfeitBonus)
        Log('I', 13400, qualify + "Award " + Num(bonus) + " hours of One time bonus on " + date + ".");
    else
        Log('I', 13400, Who() + " Award " + Num(bonus) + " hours of One time bonus on " + date + ".");
}

// ---- Limits.

void AcrlAccrualSteps::CutToMaxCarryOver(TDateTime date) {
    // The library decides whether the limit is exceeded. oldAwarded is set before the row so that
    // the row shows the cut, and after it so that the next row starts from the new balance.
    if (!ctx_.lib.CheckMaxCarryOver(s_.empNo, s_.payCode, s_.awarded, date)) return;
    s_.oldAwarded = s_.awarded;
    s_.awarded = RuleValue("RULEMaxCarryOver");
    WriteHistory(kMaxCarryOverComment, kHistSysAdd, date);
    s_.oldAwarded = s_.awarded;
}

void AcrlAccrualSteps::CutToMaxBalance(TDateTime date) {
    // This works as CutToMaxCarryOver does, with the rule's RULEMaxBalance as the new balance.
    if (!ctx_.lib.CheckMaxBalance(s_.empNo, s_.payCode, s_.awarded, date)) return;
    s_.oldAwarded = s_.awarded;
    s_.awarded = RuleValue("RULEMaxBalance");
    WriteHistory(kMaxBalanceComment, kHistSysAdd, date);
    s_.oldAwarded = s_.awarded;
}

// ---- Global carry-over.

TDateTime AcrlAccrualSteps::CarryOverDate(const std::string& monthDay, int year) {
    const std::string text = rtl::Trim(monthDay) + "/" + std::to_string(year);
    const std::string::size_type slash = monthDay.find('/');
    if (slash != std::string::npos) {
        const int month = rtl::StrToIntDef(rtl::Trim(monthDay.substr(0, slash)), 0);
        const int day = rtl::StrToIntDef(rtl::Trim(monthDay.substr(slash + 1)), 0);
        // For example, "2/29" in 2023 becomes 1 March. A month outside 1 to 12, or text without a
        // slash, goes to StrToDate with the year appended.
        if (month >= 1 && month <= 12 && day >= 1 && day <= 31) return rtl::EncodeDateOrNextMonth(year, month, day);
    }
    return rtl::StrToDate(text);  // not a month and day: the conversion error of the text
}

const AccrualState::CarryOverSetting& AcrlAccrualSteps::CarryOverFor(const std::string& ruleIdentifier) {
    // The setting is the same for the whole calculation of the pay code: read once per rule.
    const auto found = s_.carryOvers.find(ruleIdentifier);
    // The reference points into a std::map, which keeps earlier entries in place when new ones are
    // inserted, so returned references stay valid for the whole calculation.
    if (found != s_.carryOvers.end()) return found->second;
    AcrlLib& lib = ctx_.lib;
    AccrualState::CarryOverSetting setting;
    const bool forAllRules = lib.GetGlobalCarryOverType(s_.policy, s_.payCode, 2);
    if (forAllRules) {
        // When the setting applies to all rules, a non-empty date combo means the month and day
        // come from the employee's strategy; otherwise they come from the pay code's field. The
        // limit is always PAYGlobCarryOverHrs.
        if (!ctx_.frame.GlobalCarryOverDateText().empty())
            lib.GetStrategyMonthDay(s_.empNo, s_.policy, s_.payCode, setting.monthDay);
        else
            setting.monthDay = s_.globCarryOverMMDD;
        setting.limit = s_.globCarryOverHrs;
    } else {
        lib.GetRuleCarryOverMonthDay(s_.empNo, s_.policy, s_.payCode, setting.monthDay, ruleIdentifier);
        // The rule's row found by GetRuleCarryOverMonthDay is still current.
        if (!rtl::Trim(setting.monthDay).empty())
            setting.limit = T(AcrlComponent::tblNewFeatures).FieldByName("NEWFltFeature1")->AsFloat();
    }
    setting.monthDay = rtl::Trim(setting.monthDay);
    return s_.carryOvers.emplace(ruleIdentifier, setting).first->second;
}

void AcrlAccrualSteps::CutCarryOverOn(TDateTime day, const std::string& ruleIdentifier) {
    const AccrualState::CarryOverSetting& setting = CarryOverFor(ruleIdentifier);
    const std::string& monthDay = setting.monthDay;
    const double limit = setting.limit;
    if (monthDay.empty()) return;
    day = WholeDay(day);
    // The carry-over date is worked out for the year of `day`, so each year gives one candidate
    // day.
    if (CarryOverDate(monthDay, rtl::YearOf(day)) != day) return;
    // For example, with month/day "1/1" and limit 40, a balance of 30 on 1 January only takes back
    // an earlier payment. A balance of 52 loses 12 hours.
    if (!(s_.awarded > limit)) {
        PayNothingCut(day);
        return;
    }
    const bool intervals = kind_ == AccrualEngineKind::WithIntervals;
    // With intervals, an existing carry-over row on the day means the cut was already made, so it
    // is not made again.
    if (intervals && HistoryEntryExists(kGlobalCarryOverComment, day)) return;

    Log('I', 34000, Who() + " GLOBAL maximum carry over exceeded.");
    Log('I', 34000, Who() + " " + "Awarded hours reduced to " + Num(limit) + " hours.");
    Log('I', 34000, Who() + " " + "Employee has lost " + Num(s_.awarded - limit) + " hours.");
    Warn();

    const double before = s_.awarded;
    // The balance is saved and the removed hours are paid before the row goes in. The row then
    // shows the old balance becoming the limit.
    s_.oldAwarded = before;
    s_.awarded = limit;
    SaveBalance(day);
    PayCutHours(day, before, limit);
    // One row per carry-over day, whatever date the walk has reached.
    InsertHistory(kGlobalCarryOverComment, kHistSysAdd, day, "0", "0");
    s_.oldAwarded = s_.awarded;
    Log('I', 13000, Who() + " updated to " + Num(s_.awarded) + " awarded hours.");
    Log('I', 14000, "#" + s_.empNo + " " + "history was updated for globalcarryover.");
}

// ---- The walk in calendar order.

namespace {

bool Before(double day, DayStage stage, double otherDay, DayStage otherStage) {
    // Positions are compared first by day and then by the order in which the DayStage enum lists
    // its stages.
    return day < otherDay || (day == otherDay && stage < otherStage);
}

bool Holds(const std::vector<double>& sortedDays, double day) {
    return std::binary_search(sortedDays.begin(), sortedDays.end(), day);
}

}  // namespace

void AcrlAccrualSteps::StartCalendar(TDateTime day) {
    // Setting the place to the last stage of the previous day means nothing dated on `day` has
    // taken effect yet.
    s_.doneDay = WholeDay(day) - 1;
    s_.doneStage = DayStage::ChangeEdits;
    // A walk that writes nothing (a look-ahead) has no first day to carry in on.
    s_.carryInDay = std::max(WholeDay(day), s_.firstWritten);
    // A muted walk counts as already carried in, so it never writes a carry-in row. Otherwise,
    // when the first written day is the start day, the opening balance is carried in at once.
    s_.carriedIn = muted_;
    if (!s_.carriedIn && s_.carryInDay == WholeDay(day)) CarryIn(s_.awarded);
}

void AcrlAccrualSteps::FinishWalk() {
    // A walk that wrote no row still explains its balance, unless the carry-in day is after today.
    if (!s_.carriedIn && s_.carryInDay <= WholeDay(rtl::Date())) CarryIn(s_.awarded);
}

void AcrlAccrualSteps::AdvanceTo(TDateTime day, DayStage stage, const DayEvents& events) {
    day = WholeDay(day);
    // A target at or before the walk's place does nothing, so repeated calls for the same point
    // have no effect.
    if (!Before(s_.doneDay, s_.doneStage, day, stage)) return;
    // The days on which something may take effect, from the walk's place on.
    std::vector<double> days, carryOverDays;
    // doneDay is included because stages of that day after doneStage may still be due.
    const auto inRange = [&](double d) { return d >= s_.doneDay && d <= day; };
    for (double d : s_.editDays)
        if (inRange(d)) days.push_back(d);
    if (events.deduct)
        for (double d : s_.takenDays)
            if (inRange(d)) days.push_back(d);
    if (events.carryOver && !events.carryOverMonthDay.empty()) {
        // The first year is taken from a day of at least 1, so a place of 0 or below does not
        // start the year loop there.
        for (int year = rtl::YearOf(std::max(s_.doneDay, 1.0)); year <= rtl::YearOf(day); ++year) {
            const double d = CarryOverDate(events.carryOverMonthDay, year);
            if (inRange(d)) carryOverDays.push_back(d);
        }
        days.insert(days.end(), carryOverDays.begin(), carryOverDays.end());
    }
    if (events.bonus)
        for (double d : events.bonusDays)
            if (inRange(d)) days.push_back(d);
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());

    AcrlLib& lib = ctx_.lib;
    for (double d : days) {
        // The Award stage is missing from this list because the award is the engine's own step.
        // For example, advancing to the CarryOver stage of day 15 runs day 15's edits that set the
        // balance and its cut, and leaves the deductions and the edits that change the balance for
        // a later call.
        for (DayStage step : {DayStage::SetEdits, DayStage::CarryOver, DayStage::Deductions, DayStage::ChangeEdits}) {
            if (!Before(s_.doneDay, s_.doneStage, d, step)) continue;
            if (Before(day, stage, d, step)) break;
            switch (step) {
                case DayStage::SetEdits:
                case DayStage::ChangeEdits:
                    if (!Holds(s_.editDays, d)) break;
                    // A walk still waiting to carry in does so before the first hand edit on or
                    // after the carry-in day, so the replay starts from the carried-in balance.
                    if (!s_.carriedIn && d >= s_.carryInDay) CarryIn(s_.awarded);
                    s_.awarded = lib.ReplayDayEdits(
                        s_.payCode, s_.awarded, d,
                        step == DayStage::SetEdits ? HandEditKind::SetBalance : HandEditKind::ChangeBalance,
                        s_.firstWritten);
                    // oldAwarded follows the replayed balance, so the next row's old balance
                    // matches it.
                    s_.oldAwarded = s_.awarded;
                    break;
                case DayStage::CarryOver:
                    if (Holds(carryOverDays, d)) events.carryOver(d);
                    if (events.bonus && Holds(events.bonusDays, d)) events.bonus(d);
                    break;
                case DayStage::Deductions:
                    if (events.deduct && Holds(s_.takenDays, d)) ApplyDeductions(d, d);
                    break;
                default:
                    break;
            }
        }
    }
    // The place moves to the target even when there was no event.
    s_.doneDay = day;
    s_.doneStage = stage;
}

void AcrlAccrualSteps::GrantOneTimeBonusRow(double required, double worked) {
    const double before = s_.awarded;
    GrantOneTimeBonus(required, worked);
    // A forfeited bonus, or a bonus of 0, leaves the balance unchanged and writes no row.
    if (s_.awarded == before) return;
    s_.oldAwarded = before;
    WriteHistory(kOneTimeBonusComment, kHistSysAdd, s_.currentDate);
    s_.oldAwarded = s_.awarded;
}

// ---- System deduct.

void AcrlAccrualSteps::ApplyDeductions(TDateTime fromDate, TDateTime toDate) {
    AcrlLib& lib = ctx_.lib;
    if (s_.loaded) {
        // No row in the window: nothing to filter or walk.
        const double from = WholeDay(fromDate), to = WholeDay(toDate);
        // The days checked in memory match the library filters. Without interval the check covers
        // from to to. With intervals a span of 0 or 1 day covers only from, and a longer one
        // covers from to to - 1: from day 1 to day 8 checks days 1 to 7.
        const bool oneDay = kind_ == AccrualEngineKind::WithIntervals && (to - from == 0 || to - from == 1);
        const double last = kind_ == AccrualEngineKind::NoInterval ? to : oneDay ? from : to - 1;
        if (!AnyTakenHours(from, last)) return;
        s_.payCodes = s_.deductPayCodes;
    } else {
        s_.payCodes.assign(1, s_.payCode);
        lib.GetDeductingPayCodes(s_.policy, s_.payCode, s_.payCodes);
    }
    const bool filtered = kind_ == AccrualEngineKind::WithIntervals
                              ? lib.FilterDailyHoursPeriod(s_.payCodes, fromDate, toDate)
                              : lib.FilterDailyHoursBetween(s_.payCodes, fromDate, toDate);
    // With no filter applied, or no rows, there is nothing to deduct and no row is written.
    if (!filtered || T(AcrlComponent::tblDailyHours).Eof()) return;
    DeductTakenHours();
}

void AcrlAccrualSteps::DeductTakenHours() {
    db::TtbTable& hours = T(AcrlComponent::tblDailyHours);
    std::map<std::pair<double, std::string>, int> seen;  // rows met so far per day and pay code
    for (; !hours.Eof(); hours.Next()) {
        const TDateTime day = WholeDay(hours.FieldByName("CalcDate")->AsDateTime());
        // Rows before the policy's effective date or after the engine's current date are passed
        // over.
        if (day < WholeDay(s_.effectiveDate)) continue;
        if (day > WholeDay(s_.currentDate)) continue;

        const std::string taken = rtl::Trim(hours.FieldByName("PayCode")->AsString());
        const std::string comment =
            taken == s_.payCode ? std::string(kDeductedComment) : DeductingPayCodeComment(taken, s_.payCode);
        // Counting per day and taken code finds the row's ordinal. With two SICK rows on a day and
        // one such deduct row in the history, the first row is passed over and the second is
        // deducted.
        const int ordinal = ++seen[{day, taken}];
        if (HistoryRowsOn(comment, day) >= ordinal) continue;  // deducted before

        // The engine's hook runs first, so that edits or cuts up to this day take effect before
        // the hours are taken.
        if (beforeDeduct_) beforeDeduct_(day);
        // Minutes become hours: 450 minutes are 7.5 hours.
        const double taken_hours = hours.FieldByName("ZoneHour")->AsInteger() / 60.0;
        Log('I', 20000,
            Who() + " deaccrual of " + Num(taken_hours) + " hours. " + Num(s_.awarded) + "--> " +
                Num(s_.awarded - taken_hours));
        s_.oldAwarded = s_.awarded;
        s_.awarded -= taken_hours;
        // The deduct row skips the duplicate test, because the ordinal test above has already
        // decided whether this row is deducted.
        WriteHistory(comment, kHistSysSub, day, true);
        s_.oldAwarded = s_.awarded;
    }
}

}  // namespace accruals
