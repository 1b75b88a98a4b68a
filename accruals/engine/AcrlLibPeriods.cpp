// Reference dates, the filters of rules, daily hours and awards, balances and limits, award evaluation and
// the delete routines of the policy maintenance.
#include <cmath>

#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/AcrlLibSupport.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/StringUtils.h"

namespace accruals {

using namespace detail;

namespace detail {

// Stored hours are text, so they are trimmed before being parsed as a number.
double HoursFromText(const std::string& text) { return rtl::StrToFloat(rtl::Trim(text)); }

std::string MonthDayText(TDateTime date) {
    rtl::Word year, month, day;
    rtl::DecodeDate(date, year, month, day);
    // For example, month 3 and day 7 give "3/7".
    return std::to_string(month) + "/" + std::to_string(day);
}

}  // namespace detail

namespace {

constexpr const char* kPayCodeIndex = " 0 - POLPolicyName+PAYPaycode";

// Finds the pay code's row on ACCRUAL_PAYCODES by key with the index the reference-date routines use.
bool FindPayCode(db::TtbTable& payCodes, const std::string& policy, const std::string& payCode) {
    OpenIfClosed(payCodes);
    // The index is set on every call so that FindKey's two values match policy and pay code.
    payCodes.SetIndexName(kPayCodeIndex);
    return payCodes.FindKey({policy, payCode});
}

}  // namespace

// Every table access goes through the host, which maps the component to the data module's table.
db::TtbTable& AcrlLib::T(AcrlComponent component) { return host_.Component(component); }

std::string AcrlLib::FormatHours(double hours) {
    std::string mask;
    // The host supplies the mask for this value; the formatted text is what history and detail
    // rows store as hours.
    host_.GetHoursFormat(mask, hours);
    return rtl::FormatFloat(mask, hours);
}

// ---- Reference dates.

TDateTime AcrlLib::GetPayCodeStartDate(const std::string& policy, const std::string& payCode) {
    db::TtbTable& payCodes = T(AcrlComponent::tblAcrlPayCode);
    if (!FindPayCode(payCodes, policy, payCode)) return 0;
    // The starting date type picks the source: HIREDATE reads the current working-set employee,
    // JOBDATE reads the linked employee policy (0 when it has no row), and USERDATE reads the pay
    // code row. Any other type, or a missing pay code row, gives 0.
    const std::string type = Str(payCodes, "PAYStartingDateType");
    if (type == "HIREDATE") {
        db::TtbTable& employees = T(AcrlComponent::tblEmpMaster);
        OpenIfClosed(employees);
        return employees.FieldByName("HireDate")->AsDateTime();
    }
    if (type == "JOBDATE") {
        db::TtbTable& empPolicy = T(AcrlComponent::tblEmpPolicy);
        OpenIfClosed(empPolicy);
        return empPolicy.IsEmpty() ? 0 : empPolicy.FieldByName("EMPJobDate")->AsDateTime();
    }
    if (type == "USERDATE") return payCodes.FieldByName("PAYUserStartDate")->AsDateTime();
    return 0;
}

TDateTime AcrlLib::GetLastCalcDate(const std::string& policy, const std::string& payCode) {
    db::TtbTable& previous = T(AcrlComponent::tblAcrlPrev);
    OpenIfClosed(previous);
    // Without an ACCRUAL_PREVIOUS row, the pay code's start date is used. A stored calc date of 0
    // or less gives today.
    if (previous.IsEmpty()) return GetPayCodeStartDate(policy, payCode);
    const TDateTime calcDate = previous.FieldByName("PREVCalcDate")->AsDateTime();
    return calcDate > 0 ? calcDate : rtl::Date();
}

TDateTime AcrlLib::GetAwardReferenceDate(const std::string& empNo, const std::string& policy,
                                         const std::string& payCode, const std::string& kind) {
    // The kind comes from the award row's AWDUserDate: "Hire Date" and "Effective Date" work as in
    // GetReferenceMonthDay, and anything else reads the pay code's user start date. Each path
    // gives 0 when its row is missing.
    if (kind == "Hire Date") {
        db::TtbTable& employees = T(AcrlComponent::tblEmpMaster);
        OpenIfClosed(employees);
        return employees.FieldByName("HireDate")->AsDateTime();
    }
    if (kind == "Effective Date") {
        db::TtbTable& empPolicy = T(AcrlComponent::tblEmpPolicyAll);
        OpenIfClosed(empPolicy);
        return empPolicy.FindKey({empNo}) ? empPolicy.FieldByName("EMPJobDate")->AsDateTime() : 0;
    }
    db::TtbTable& payCodes = T(AcrlComponent::tblAcrlPayCode);
    return FindPayCode(payCodes, policy, payCode) ? payCodes.FieldByName("PAYUserStartDate")->AsDateTime() : 0;
}

void AcrlLib::GetStrategyMonthDay(const std::string& empNo, const std::string& policy, const std::string& payCode,
                                  std::string& monthDay) {
    db::TtbTable& payCodes = T(AcrlComponent::tblAcrlPayCode);
    // Leaves monthDay untouched when the pay code is not found or its strategy interval is neither
    // "Hire Date" nor "Effective Date".
    if (!FindPayCode(payCodes, policy, payCode)) return;
    const std::string strategy = Str(payCodes, "PAYStategyInterval");
    if (strategy == "Hire Date" || strategy == "Effective Date") GetReferenceMonthDay(empNo, monthDay, strategy);
}

void AcrlLib::GetGlobalCarryOverMonthDay(const std::string& empNo, const std::string& policy,
                                         const std::string& payCode, std::string& monthDay) {
    // Cleared first, so a missing pay code or an unmatched strategy yields empty. A pay code with
    // a strategy interval takes its month and day from that strategy; one without takes the stored
    // PAYGlobCarryOverMMDD text.
    monthDay.clear();
    db::TtbTable& payCodes = T(AcrlComponent::tblAcrlPayCode);
    if (!FindPayCode(payCodes, policy, payCode)) return;
    if (!Str(payCodes, "PAYStategyInterval").empty())
        GetStrategyMonthDay(empNo, policy, payCode, monthDay);
    else
        monthDay = Str(payCodes, "PAYGlobCarryOverMMDD");
}

int AcrlLib::GetInactiveDays(const std::string& empNo, TDateTime date) {
    db::TtbTable& inactive = T(AcrlComponent::tbIinactiveEmpl);
    // Counts the employee's inactive days before the date over periods starting on or before it,
    // in start order. Each closed period adds end minus start, and the period reaching the date
    // adds only up to it. For example, a finished 10-day period and one begun 4 days before the
    // date give 14.
    FilterOn(inactive, "EmpNo = " + Q(empNo) + " AND " + "INAVStartDate<=" + QD(date));
    const double day = WholeDay(date);
    double days = 0;
    while (!inactive.Eof()) {
        const double start = WholeDay(inactive.FieldByName("INAVStartDate")->AsDateTime());
        const double end = WholeDay(inactive.FieldByName("INAVEndDate")->AsDateTime());
        if (end >= day) {  // the period holds the date: count up to it and stop
            days += day - start;
            break;
        }
        days += end - start;
        inactive.Next();
    }
    // Whole days are truncated to an int.
    return static_cast<int>(days);
}

// ---- Filters and positioning.

void AcrlLib::FilterPayCodeRules(const std::string& policy, const std::string& payCode) {
    // Positions the pay code row, then leaves the rules filtered to that policy and pay code for
    // the caller.
    db::TtbTable& payCodes = T(AcrlComponent::tblAcrlPayCode);
    OpenIfClosed(payCodes);
    payCodes.FindKey({policy, payCode});
    FilterOn(T(AcrlComponent::tblAcrlRules), "POLPolicyName=" + Q(policy) + " AND " + "POLPayCode=" + Q(payCode));
}

void AcrlLib::SelectPayCodeRules(const std::string& policy, const std::string& payCode) {
    db::TtbTable& payCodes = T(AcrlComponent::tblAcrlPayCode);
    OpenIfClosed(payCodes);
    // Sets the policy+pay code index before FilterPayCodeRules does its key lookup.
    payCodes.SetIndexName("0 - POLPolicyName+PAYPaycode");
    FilterPayCodeRules(policy, payCode);
}

void AcrlLib::GetAppliedPayCodes(const std::string& policy, const std::string& payCode,
                                 std::vector<std::string>& list) {
    // Replaces the list with the applied pay codes of this policy and pay code; the filter stays
    // on.
    list.clear();
    db::TtbTable& applied = T(AcrlComponent::tblAcrlAppl);
    FilterOn(applied, "APPLPolicyName=" + Q(policy) + " AND " + "APPLPayCode=" + Q(payCode));
    for (; !applied.Eof(); applied.Next()) list.push_back(Str(applied, "APPLAppliedPayCode"));
}

// One code gives "( PayCode = X)" with X quoted by Q. Several codes are joined by OR and wrapped,
// so two give "( ( PayCode = A) OR ( PayCode = B) )" and the group holds together when ANDed with
// a date. An empty list gives an empty filter.
void AcrlLib::BuildPayCodeFilter(const std::vector<std::string>& list, std::string& filter) {
    filter.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) filter += " OR ";
        filter += "( PayCode = " + Q(list[i]) + ")";
    }
    if (list.size() > 1) filter = "( " + filter + " )";
}

bool AcrlLib::FilterDailyHoursUpTo(const std::vector<std::string>& list, TDateTime date) {
    // An empty list leaves the table's filter alone and returns false, since the pay code part
    // would be empty.
    if (list.empty()) return false;
    std::string payCodes;
    BuildPayCodeFilter(list, payCodes);
    FilterOn(T(AcrlComponent::tblDailyHours), "(CalcDate <= " + QD(date) + ")" + " AND " + payCodes);
    return true;
}

bool AcrlLib::FilterDailyHoursBetween(const std::vector<std::string>& list, TDateTime fromDate, TDateTime toDate) {
    if (list.empty()) return false;
    std::string payCodes;
    BuildPayCodeFilter(list, payCodes);
    FilterOn(T(AcrlComponent::tblDailyHours),
             "CalcDate >= " + QD(fromDate) + " AND " + "CalcDate <= " + QD(toDate) + " AND " + payCodes);
    return true;
}

bool AcrlLib::FilterDailyHoursPeriod(const std::vector<std::string>& list, TDateTime fromDate, TDateTime toDate) {
    if (list.empty()) return false;
    std::string payCodes;
    BuildPayCodeFilter(list, payCodes);
    // A span of 0 or 1 whole days takes only fromDate. A longer span takes fromDate up to but not
    // including toDate, so day 10 to day 17 covers days 10 through 16.
    const double span = WholeDay(toDate) - WholeDay(fromDate);
    const std::string dates =
        (span == 0 || span == 1) ? "( CalcDate = " + QD(fromDate) + ")"
                                 : "( CalcDate >= " + QD(fromDate) + ")" + " AND " + "( CalcDate < " + QD(toDate) + ")";
    FilterOn(T(AcrlComponent::tblDailyHours), dates + " AND " + payCodes);
    return true;
}

double AcrlLib::SumDailyHours() {
    db::TtbTable& hours = T(AcrlComponent::tblDailyHours);
    OpenIfClosed(hours);
    long long minutes = 0;
    // ZoneHour holds minutes. The rows from the cursor to the end are summed as integers and
    // turned into hours once, so 90 and 45 minutes give 2.25 hours.
    for (; !hours.Eof(); hours.Next()) minutes += hours.FieldByName("ZoneHour")->AsInteger();
    return static_cast<double>(minutes) / 60;
}

void AcrlLib::FilterRuleAwards(const std::string& policy, const std::string& payCode,
                               const std::string& ruleIdentifier) {
    // Leaves the award table filtered to one rule; GetAwardHours then walks these rows.
    FilterOn(T(AcrlComponent::tblHoursToAward), " AWDPolicy  = " + Q(policy) + " AND " + " AWDPayCode = " + Q(payCode) +
                                                    " AND " + " AWDRuleIdentifier = " + Q(ruleIdentifier));
}

int AcrlLib::CountEmployees() {
    db::TtbTable& employees = T(AcrlComponent::tblEmpMaster);
    OpenIfClosed(employees);
    // Controls are detached during the scan, and the cursor ends on the first employee.
    employees.DisableControls();
    int count = 0;
    for (employees.First(); !employees.Eof(); employees.Next()) ++count;
    employees.First();
    employees.EnableControls();
    return count;
}

std::string AcrlLib::GetPolicyType(const std::string& policy) {
    db::TtbTable& policies = T(AcrlComponent::tblAcrlPol);
    OpenIfClosed(policies);
    policies.DisableControls();
    std::string type;
    // Only "HoursWorked" and "AdvancedCalc" are returned; any other stored type gives empty. An
    // unknown policy also gives empty and leaves the cursor on the first row.
    if (policies.FindKey({policy})) {
        type = Str(policies, "POLWorkedType");
        if (type != "HoursWorked" && type != "AdvancedCalc") type.clear();
    } else {
        policies.First();
    }
    policies.EnableControls();
    return type;
}

// ---- Balances and limits.

void AcrlLib::SaveAccrualBalance(const std::string& empNo, const std::string& payCode, double hours, TDateTime date) {
    db::TtbTable& detail = T(AcrlComponent::tblMyAcrlDet);
    OpenIfClosed(detail);
    // Keeps one detail row per employee and pay code, updating it or creating it.
    if (detail.FindKey({empNo, payCode})) {
        detail.Edit();
    } else {
        detail.Insert();
        detail.FieldByName("EmpNo")->SetAsString(empNo);
        detail.FieldByName("ADETPayCode")->SetAsString(payCode);
    }
    detail.FieldByName("ADETHours")->SetAsString(FormatHours(hours));
    // Unawarded hours are reset to zero with every save.
    detail.FieldByName("ADETHoursUnawarded")->SetAsString("0");
    const TDateTime today = rtl::Date();
    // A date later than today is stored as today.
    detail.FieldByName("ADETDate")->SetAsDateTime(WholeDay(date) < WholeDay(today) ? date : today);
    detail.Post();
}

bool AcrlLib::CheckLimit(const char* limitField, const char* what, const std::string& empNo, const std::string& payCode,
                         double hours, TDateTime date) {
    db::TtbTable& rules = T(AcrlComponent::tblAcrlRules);
    OpenIfClosed(rules);
    // The limit comes from the rules row under the cursor, so the caller must have positioned the
    // rules table on the rule.
    const double limit = rules.FieldByName(limitField)->AsFloat();
    // Only hours strictly above the limit count as exceeded; equal hours pass.
    if (!(hours > limit)) return false;
    // For example, hours 45 against a limit of 40 return true and, unless logging is muted, log a
    // reduction from 45 to 40 on that date.
    if (!logMuted_)
        host_.AddLogEntry('I', 34000,
                          "#" + empNo + " " + payCode + " " + what + rtl::FloatToStr(hours) + " to " +
                              rtl::FloatToStr(limit) + " on " + DateToText(date) + ".");
    return true;
}

bool AcrlLib::CheckMaxCarryOver(const std::string& empNo, const std::string& payCode, double hours, TDateTime date) {
    return CheckLimit("RULEMaxCarryOver", "Maximum carry over exceeded, reduction from ", empNo, payCode, hours, date);
}

bool AcrlLib::CheckMaxBalance(const std::string& empNo, const std::string& payCode, double hours, TDateTime date) {
    return CheckLimit("RULEMaxBalance", "Maximum balance exceeded, reduction from ", empNo, payCode, hours, date);
}

// ---- Awards.

double AcrlLib::GetAwardHours(const std::string& empNo, const std::string& policy, const std::string& payCode,
                              double quantity) {
    db::TtbTable& awards = T(AcrlComponent::tblHoursToAward);
    OpenIfClosed(awards);
    // Walks the award rows from the cursor, as FilterRuleAwards left them: the first row whose
    // condition holds gives its hours, and none gives 0. The reference date is worked out per row,
    // because each row names its own date kind.
    for (; !awards.Eof(); awards.Next()) {
        const TDateTime refDate = GetAwardReferenceDate(empNo, policy, payCode, Str(awards, "AWDUserDate"));
        if (AwardRowMatches(Str(awards, "AWDRuleType"), refDate, quantity))
            return awards.FieldByName("AWDHoursToAward")->AsFloat();
    }
    return 0;
}

bool AcrlLib::AwardRowMatches(const std::string& ruleType, TDateTime refDate, double quantity) {
    db::TtbTable& awards = T(AcrlComponent::tblHoursToAward);
    // Tests the award row under the cursor. A DateType row compares the reference date with its
    // date fields; any other row compares quantity with its hour interval fields.
    const bool dateType = ruleType == "DateType";
    auto holds = [&](const char* opField, const char* dateField, const char* hoursField) {
        const std::string op = rtl::Trim(Str(awards, opField));
        return dateType ? DateConditionHolds(op, refDate, awards.FieldByName(dateField)->AsDateTime())
                        : HoursConditionHolds(op, quantity, awards.FieldByName(hoursField)->AsFloat());
    };
    const std::string connector = Str(awards, "AWDConnector");
    const bool start = holds("AWDStartDateReq", "AWDStartDate", "AWDBegHoursInterval");
    // NONE uses the start condition alone, AND needs both conditions, and any other connector is
    // treated as OR. For example, an hours rule of ">= 100" AND "< 200" holds for quantity 150 and
    // fails for 250.
    if (connector == "NONE") return start;
    if (connector == "AND") return start && holds("AWDEndDateReq", "AWDEndDate", "AWDEndHoursInterval");
    return start || holds("AWDEndDateReq", "AWDEndDate", "AWDEndHoursInterval");
}

namespace {

// An unknown or blank operator compares false, so such a condition never holds.
bool Compare(const std::string& op, double a, double b) {
    if (op == ">") return a > b;
    if (op == "<") return a < b;
    if (op == "=") return a == b;
    if (op == ">=") return a >= b;
    if (op == "<=") return a <= b;
    return false;
}

}  // namespace

bool AcrlLib::DateConditionHolds(const std::string& op, TDateTime date, TDateTime monthDayDate) {
    // Both sides are cut to whole days; the right side is AnniversaryInYear of the date and the
    // row's date.
    return Compare(rtl::Trim(op), WholeDay(date), WholeDay(AnniversaryInYear(date, monthDayDate)));
}

bool AcrlLib::HoursConditionHolds(const std::string& op, double value, double limit) {
    return Compare(rtl::Trim(op), value, limit);
}

// ---- Fixed rows and deletes.

void AcrlLib::FillHoursRequirements() {
    db::TtbTable& requirements = T(AcrlComponent::tblAcrlHoursReq);
    OpenIfClosed(requirements);
    requirements.First();
    // Seeds the four fixed requirement codes only into an empty table; existing rows are left as
    // they are.
    if (!requirements.IsEmpty()) return;
    static const char* const rows[][2] = {
        {"ALLOVER100", "Allow accruals over 100%"},
        {"ALLOW100", "Allow accruals up to 100%"},
        {"ALLOWANY", "Allow accruals up to and over 100%"},
        {"MINHOURS", "Must work minimum required hours"},
    };
    for (const auto& row : rows) {
        requirements.Append();
        requirements.FieldByName("HREQCode")->SetAsString(row[0]);
        requirements.FieldByName("HREQDescription")->SetAsString(row[1]);
        requirements.Post();
    }
}

// Delete advances the cursor, so repeating it at the cursor empties the filtered set. The filter
// stays on afterwards, and the callers below clear it.
void AcrlLib::DeleteUnderFilter(db::TtbTable& table, const std::string& filter) {
    FilterOn(table, filter);
    while (!table.Eof() && !table.IsEmpty()) table.Delete();
}

void AcrlLib::DeletePolicyRuleRepeats(const std::string& policy) {
    db::TtbTable& repeats = T(AcrlComponent::tblRuleRepeat);
    DeleteUnderFilter(repeats, "POLPolicyName = " + Q(policy));
    repeats.SetFilter("");
}

void AcrlLib::DeleteRuleRepeats(const std::string& policy, const std::string& payCode) {
    db::TtbTable& repeats = T(AcrlComponent::tblRuleRepeat);
    DeleteUnderFilter(repeats, "POLPolicyName = " + Q(policy) + " AND " + "POLPayCode = " + Q(payCode));
    repeats.SetFilter("");
}

void AcrlLib::DeleteRuleRepeat(const std::string& policy, const std::string& payCode, const std::string& interval) {
    db::TtbTable& repeats = T(AcrlComponent::tblRuleRepeat);
    OpenIfClosed(repeats);
    // The interval is part of this index's key, so at most the one matching repeat row is deleted.
    repeats.SetIndexName("0 - POLPolicyName+POLPaycode+RULEInterval");
    if (repeats.FindKey({policy, payCode, interval})) repeats.Delete();
}

void AcrlLib::DeletePolicyAwardHours(const std::string& policy) {
    db::TtbTable& awards = T(AcrlComponent::tblHoursToAward);
    DeleteUnderFilter(awards, "AWDPolicy = " + Q(policy));
    awards.SetFilter("");
}

void AcrlLib::DeleteAwardHours(const std::string& policy, const std::string& payCode) {
    db::TtbTable& awards = T(AcrlComponent::tblHoursToAward);
    DeleteUnderFilter(awards, "AWDPolicy = " + Q(policy) + " AND " + "AWDPayCode = " + Q(payCode));
    awards.SetFilter("");
}

void AcrlLib::DeleteRuleAwardHours(const std::string& policy, const std::string& payCode,
                                   const std::string& ruleIdentifier) {
    db::TtbTable& awards = T(AcrlComponent::tblHoursToAward);
    // Deletes the rows of one rule, then clears the filter.
    FilterRuleAwards(policy, payCode, ruleIdentifier);
    while (!awards.Eof() && !awards.IsEmpty()) awards.Delete();
    awards.SetFilter("");
}

void AcrlLib::DropLaterNoIntervalAward(const std::string& empNo, TDateTime date) {
    db::TtbTable& noInterval = T(AcrlComponent::tblNoIntervalHrs);
    OpenIfClosed(noInterval);
    // Removes the employee's no-interval row only when its award date falls on a later day than
    // date; a row dated that day or earlier is kept.
    if (noInterval.FindKey({empNo}) && WholeDay(noInterval.FieldByName("NOIAwardDate")->AsDateTime()) > WholeDay(date))
        noInterval.Delete();
}

void AcrlLib::ClearDuplicatePayCodes(const std::string& policy) {
    db::TtbTable& policies = T(AcrlComponent::tblAcrlPol);
    OpenIfClosed(policies);
    // The caller's filter text is saved here and restored after the edit.
    const std::string previous = policies.Filter();
    FilterOn(policies, "POLPolicyName=" + Q(policy));
    if (!policies.IsEmpty()) {
        policies.Edit();
        // Blanks the five duplicate pay code fields on the policy row; an unknown policy changes
        // nothing.
        for (int n = 1; n <= 5; ++n) policies.FieldByName("POLDupePayCode" + std::to_string(n))->SetAsString("");
        policies.Post();
    }
    policies.SetFilter(previous);
}

}  // namespace accruals
