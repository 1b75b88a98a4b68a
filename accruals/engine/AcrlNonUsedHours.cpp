// Payment of non-used hours at a global carry-over: daily additions (DLY_ADD) under the paid pay code.
#include <algorithm>
#include <cmath>
#include <string>

#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/AcrlLibSupport.h"

namespace accruals {

using namespace detail;

namespace {

// The most minutes one addition row holds (546 hours).
constexpr int kMaxRowMinutes = 32760;
constexpr double kMaxRowHours = 546;

}  // namespace

double AcrlLib::PayNonUsedHours(const std::string& empNo, const std::string& policy, const std::string& payCode,
                                TDateTime date, double hours) {
    std::string paidPayCode;
    double maxHours = 0;
    GetPaidPayCode(policy, payCode, paidPayCode, maxHours);
    if (maxHours == kNoPaymentRow) return kNoPaymentRow;

    DeleteAccrualAdditions(empNo, paidPayCode, date);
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
        additions.FieldByName("Reason")->SetAsString(kNonUsedHoursReason);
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

void AcrlLib::DeleteAccrualAdditions(const std::string& empNo, const std::string& paidPayCode, TDateTime date) {
    db::TtbTable& additions = T(AcrlComponent::tbDailyAdd);
    OpenIfClosed(additions);
    FilterRestore restore(additions);
    FilterOn(additions,
             "EmpNo = " + Q(empNo) + " AND " + "CalcDate  = " + QD(date) + " AND " + "PayCode  = " + Q(paidPayCode));
    while (!additions.Eof() && !additions.IsEmpty()) {
        if (Str(additions, "Reason").find("ACCRUAL") != std::string::npos)
            additions.Delete();
        else
            additions.Next();
    }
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
