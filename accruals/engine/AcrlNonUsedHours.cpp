// Payment of non-used hours at a global carry-over: daily additions (DLY_ADD) under the paid pay code.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/AcrlLibSupport.h"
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

}  // namespace

std::string NonUsedHoursReason(const std::string& payCode) {
    return std::string(kPaysForPrefix) + rtl::Trim(payCode) + ".";
}

bool ReplacedByNonUsedHoursOf(const std::string& reason, const std::string& payCode) {
    const std::string text = rtl::Trim(reason);
    if (text == NonUsedHoursReason(payCode)) return true;
    return text.find("ACCRUAL") != std::string::npos && !NamesPayCode(text);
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

void AcrlLib::DeleteNonUsedHoursPaymentsFrom(const std::string& empNo, const std::string& payCode, TDateTime date) {
    db::TtbTable& additions = T(AcrlComponent::tbDailyAdd);
    OpenIfClosed(additions);
    FilterRestore restore(additions);
    DeleteUnderFilter(additions, "EmpNo = " + Q(empNo) + " AND " + "CalcDate >= " + QD(date) + " AND " +
                                     "Reason = " + Q(NonUsedHoursReason(payCode)));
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
