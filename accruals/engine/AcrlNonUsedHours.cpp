// Payment of non-used hours at a global carry-over: daily additions (DLY_ADD) under the paid pay code.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/AcrlLibSupport.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/StringUtils.h"

namespace accruals {

using namespace detail;

namespace {

// The most minutes one addition row holds (546 hours).
constexpr int kMaxRowMinutes = 32760;
constexpr double kMaxRowHours = 546;

// A payment's reason is this, the pay code it pays for, and a full stop.
constexpr std::string_view kPaysForPrefix = "ACCRUAL: Pay non-used ";
// Pay codes have at most three characters; kNonUsedHoursReason's "hours" is thus no pay code.
constexpr std::size_t kMaxPayCodeWidth = 3;

bool NamesPayCode(const std::string& reason) {
    const std::size_t codeWidth = reason.size() - std::min(reason.size(), kPaysForPrefix.size() + 1);
    return reason.starts_with(kPaysForPrefix) && reason.ends_with('.') && codeWidth >= 1 &&
           codeWidth <= kMaxPayCodeWidth;
}

// A payment row written before payments named their pay code: "ACCRUAL" without a pay code.
bool NamesNoPayCode(const std::string& reason) {
    return reason.find("ACCRUAL") != std::string::npos && !NamesPayCode(reason);
}

bool Holds(const std::vector<std::string>& list, const std::string& code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

}  // namespace

std::string NonUsedHoursReason(const std::string& payCode) {
    return std::string(kPaysForPrefix) + rtl::Trim(payCode) + ".";
}

bool ReplacedByNonUsedHoursOf(const std::string& reason, const std::string& payCode) {
    const std::string text = rtl::Trim(reason);
    return text == NonUsedHoursReason(payCode) || NamesNoPayCode(text);
}

double AcrlLib::PayNonUsedHours(const std::string& empNo, const std::string& policy, const std::string& payCode,
                                TDateTime date, double hours) {
    std::string paidPayCode;
    double maxHours = 0;
    GetPaidPayCode(policy, payCode, paidPayCode, maxHours);
    if (maxHours == kNoPaymentRow) return kNoPaymentRow;

    DeleteAccrualAdditions(empNo, paidPayCode, date, payCode);
    if (hours > maxHours) hours = maxHours;
    int serial = GetMaxAdditionSerial(empNo, date) + 1;

    db::TtbTable& additions = T(AcrlComponent::tbDailyAdd);
    double remaining = hours;
    while (remaining > 0) {
        additions.Insert();
        additions.FieldByName("EmpNo")->SetAsString(empNo);
        additions.FieldByName("CalcDate")->SetAsDateTime(WholeDay(date));
        additions.FieldByName("ShiftMode")->SetAsInteger(0);
        additions.FieldByName("SerialNo")->SetAsInteger(serial);
        additions.FieldByName("AddType")->SetAsInteger(0);
        additions.FieldByName("PayCode")->SetAsString(paidPayCode);
        additions.FieldByName("ZoneCode")->SetAsInteger(1);
        if (remaining > kMaxRowHours) {
            additions.FieldByName("AddHour")->SetAsInteger(kMaxRowMinutes);
            remaining -= kMaxRowHours;
        } else {
            // A remainder that is not a whole number of minutes is rounded to the nearest minute.
            additions.FieldByName("AddHour")->SetAsInteger(static_cast<int>(std::lround(remaining * 60)));
            remaining = 0;
        }
        additions.FieldByName("Reason")->SetAsString(NonUsedHoursReason(payCode));
        additions.Post();
        ++serial;
    }
    return hours;
}

double AcrlLib::NonUsedHoursPayable(const std::string& policy, const std::string& payCode, double hours) {
    std::string paidPayCode;
    double maxHours = 0;
    GetPaidPayCode(policy, payCode, paidPayCode, maxHours);
    return maxHours == kNoPaymentRow ? kNoPaymentRow : std::min(hours, maxHours);
}

void AcrlLib::DeleteAccrualAdditions(const std::string& empNo, const std::string& paidPayCode, TDateTime date,
                                     const std::string& payCode) {
    db::TtbTable& additions = T(AcrlComponent::tbDailyAdd);
    OpenIfClosed(additions);
    FilterRestore restore(additions);
    FilterOn(additions,
             "EmpNo = " + Q(empNo) + " AND " + "CalcDate  = " + QD(date) + " AND " + "PayCode  = " + Q(paidPayCode));
    while (!additions.Eof() && !additions.IsEmpty()) {
        if (ReplacedByNonUsedHoursOf(Str(additions, "Reason"), payCode))
            additions.Delete();
        else
            additions.Next();
    }
}

std::vector<std::string> AcrlLib::DeleteNonUsedHoursPaymentsFrom(const std::string& empNo, const std::string& policy,
                                                                 const std::string& payCode, TDateTime date) {
    db::TtbTable& additions = T(AcrlComponent::tbDailyAdd);
    OpenIfClosed(additions);
    FilterRestore restore(additions);
    FilterOn(additions, "EmpNo = " + Q(empNo) + " AND " + "CalcDate >= " + QD(date));
    // The rows that name no pay code, by day and paid pay code (serial and minutes), and whose each one is.
    std::map<std::pair<double, std::string>, std::vector<std::pair<int, int>>> untagged;
    for (; !additions.Eof(); additions.Next())
        if (NamesNoPayCode(rtl::Trim(Str(additions, "Reason"))))
            untagged[{WholeDay(additions.FieldByName("CalcDate")->AsDateTime()), rtl::Trim(Str(additions, "PayCode"))}]
                .emplace_back(additions.FieldByName("SerialNo")->AsInteger(),
                              additions.FieldByName("AddHour")->AsInteger());
    std::map<std::pair<double, int>, std::vector<std::string>> owners;  // by day and serial
    for (const auto& [dayAndPaid, rows] : untagged) {
        std::vector<int> minutes;
        for (const auto& row : rows) minutes.push_back(row.second);
        const std::vector<std::vector<std::string>> rowOwners =
            UntaggedPaymentOwners(policy, dayAndPaid.first, dayAndPaid.second, minutes);
        for (std::size_t i = 0; i < rows.size(); ++i) owners[{dayAndPaid.first, rows[i].first}] = rowOwners[i];
    }

    std::vector<std::string> unexplained;
    additions.First();
    while (!additions.Eof() && !additions.IsEmpty()) {
        const std::string reason = rtl::Trim(Str(additions, "Reason"));
        bool own = reason == NonUsedHoursReason(payCode);
        if (!own && NamesNoPayCode(reason)) {
            const double day = WholeDay(additions.FieldByName("CalcDate")->AsDateTime());
            const std::vector<std::string>& of = owners[{day, additions.FieldByName("SerialNo")->AsInteger()}];
            own = Holds(of, payCode);
            if (of.empty())
                unexplained.push_back("#" + empNo + " Daily addition " + Str(additions, "SerialNo") + " of " +
                                      DateToText(day) + " (" +
                                      rtl::FloatToStr(additions.FieldByName("AddHour")->AsInteger() / 60.0) +
                                      " hours of " + rtl::Trim(Str(additions, "PayCode")) + ", \"" + reason +
                                      "\") pays no carry-over cut the history shows: it stays.");
        }
        if (own)
            additions.Delete();
        else
            additions.Next();
    }
    return unexplained;
}

std::vector<std::vector<std::string>> AcrlLib::UntaggedPaymentOwners(const std::string& policy, TDateTime date,
                                                                     const std::string& paidPayCode,
                                                                     const std::vector<int>& minutes) {
    // The carry-over cuts of the day: pay code and the minutes it removed.
    std::vector<std::pair<std::string, int>> cuts;
    {
        db::TtbTable& history = T(AcrlComponent::tblAcrlHist);
        OpenIfClosed(history);
        FilterRestore restore(history);
        FilterOn(history, "HISTComments = " + Q(kGlobalCarryOverComment) + " AND " + "HISTDate = " + QD(date));
        for (; !history.Eof(); history.Next())
            cuts.emplace_back(rtl::Trim(Str(history, "HISTPayCode")),
                              static_cast<int>(std::lround((HoursFromText(Str(history, "HISTOldHoursAwarded")) -
                                                            HoursFromText(Str(history, "HISTNewHoursAwarded"))) *
                                                           60)));
    }
    std::vector<std::string> candidates;
    for (const auto& cut : cuts)
        if (!Holds(candidates, cut.first)) candidates.push_back(cut.first);
    if (candidates.size() < 2) return std::vector<std::vector<std::string>>(minutes.size(), candidates);

    // Several pay codes cut on that day: the row is of those paid into its pay code (of all of them when the
    // settings no longer say, the payment rows removed or changed since), and of the one among them whose cut
    // removed its minutes (up to the most paid) when there is one.
    std::vector<std::string> paidInto;
    std::map<std::string, int> paidMinutes;  // what the pay code's payment of its cut is now capped at
    for (const std::string& code : candidates) {
        std::string paid;
        double maxHours = 0;
        GetPaidPayCode(policy, code, paid, maxHours);
        if (maxHours == kNoPaymentRow) continue;
        paidMinutes[code] = static_cast<int>(std::lround(maxHours * 60));
        if (rtl::Trim(paid) == paidPayCode) paidInto.push_back(code);
    }
    if (!paidInto.empty()) candidates = paidInto;
    std::vector<std::vector<std::string>> result;
    std::vector<std::string> taken;
    for (const int rowMinutes : minutes) {
        std::vector<std::string> owners = candidates;
        for (const auto& [code, removed] : cuts) {
            const auto cap = paidMinutes.find(code);
            const bool matches =
                rowMinutes == removed || (cap != paidMinutes.end() && rowMinutes == std::min(removed, cap->second));
            if (matches && Holds(candidates, code) && !Holds(taken, code)) {
                owners.assign(1, code);
                taken.push_back(code);
                break;
            }
        }
        result.push_back(owners);
    }
    return result;
}

bool AcrlLib::FirstMentionInRun(int run, const std::string& text) {
    if (run != mentionRun_) {
        mentionRun_ = run;
        mentioned_.clear();
    }
    return mentioned_.insert(text).second;
}

int AcrlLib::GetMaxAdditionSerial(const std::string& empNo, TDateTime date) {
    db::TtbTable& additions = T(AcrlComponent::tbDailyAdd);
    FilterOn(additions, "( EmpNo = " + Q(empNo) + ")" + " AND " + "( CalcDate = " + QD(date) + ")");
    int highest = 0;
    for (; !additions.Eof(); additions.Next())
        highest = std::max(highest, additions.FieldByName("SerialNo")->AsInteger());
    return highest;
}

}  // namespace accruals
