/*
 * Holds ACCRUAL_DETAIL rows and turns an employee's rows into five benefit balances in tenths of
 * an hour. Rows are matched to an employee by trimmed EmpNo, either by scanning every row
 * (SelectEmployee) or through a map that RowsByEmployee builds once. Both paths end in the same
 * summing routine, which resets Balances and adds each row's hours to the slot of its pay code.
 * The pointers handed out stay owned by the list.
 */
#include "poller/records/TAccrualDetailList.h"

#include <charconv>
#include <cmath>

#include "platform/rtl/Exception.h"
#include "platform/rtl/FloatDecimal.h"
#include "platform/rtl/StringUtils.h"
#include "poller/records/ReferenceList.h"
#include "poller/records/TEmployee.h"

namespace poller {

void TAccrualDetail::LoadFromTable(db::TtbTable& t) {
    EmpNo = t.FieldByName("EmpNo")->AsString();
    ADETPaycode = t.FieldByName("ADETPaycode")->AsString();
    ADETHours = t.FieldByName("ADETHours")->AsString();
    ADETHoursUnawarded = t.FieldByName("ADETHoursUnawarded")->AsString();
    ADETDate = t.FieldByName("ADETDate")->AsDateTime();
}

int HoursTextToTenths(const std::string& text) {
    const std::string trimmed = rtl::Trim(text);
    double value = 0;
    // std::from_chars accepts a leading "-" but not "+", so a "+" is skipped; a lone "+" is left
    // in place and fails the parse.
    const char* begin = trimmed.data() + (trimmed.size() > 1 && trimmed[0] == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(begin, trimmed.data() + trimmed.size(), value);
    if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size() || !std::isfinite(value))
        throw rtl::EConvertError("'" + text + "' is not a valid floating point value");
    // The tenths are cut from the number's decimal digits, so that 2.3 gives 23 although its binary value
    // lies just below.
    const rtl::TFloatRec digits = rtl::FloatToDecimal(value, 15, 15);
    long long tenths = 0;
    // Exponent+1 leading digits are taken: the whole-number digits plus the first decimal, with
    // absent digits counting as 0. For "12.56" the digits are 1,2,5,6 with exponent 2, giving 1,
    // 12, 125; for "0.05" the exponent is -1, the loop adds nothing and the result is 0.
    for (int i = 0; i < digits.Exponent + 1; ++i) {
        const size_t at = static_cast<size_t>(i);
        tenths = tenths * 10 + (at < digits.Digits.size() ? digits.Digits[at] - '0' : 0);
    }
    return static_cast<int>(digits.Negative ? -tenths : tenths);
}

void TAccrualDetailList::Load() {
    TExtList<TAccrualDetail>::Load();
    LoadTableRows<TAccrualDetail>(*this, "ACCRUAL_DETAIL", " 0 - EmpNo");
}

void TAccrualDetailList::SelectEmployee(const TEmployee& employee, std::vector<TAccrualDetail*>& selection) const {
    selection.clear();
    const std::string wanted = rtl::Trim(employee.EmpNo());
    for (const auto& item : items_)
        if (rtl::Trim(item->EmpNo) == wanted) selection.push_back(item.get());
}

namespace {

// Adds each row's tenths to the balance of its pay code's position among the benefit codes.
template <class Rows>
void AddRowBalances(TEmployee& employee, const Rows& rows, const std::vector<std::string>& benefitPayCodes) {
    // Balances start at zero on every call, so a pay code that no row carries keeps 0 and repeated
    // calls do not accumulate.
    employee.Balances = {};
    for (const auto& item : rows) {
        const std::string code = rtl::Trim(item->ADETPaycode);
        for (size_t p = 0; p < benefitPayCodes.size() && p < 5; ++p) {
            if (!rtl::SameText(benefitPayCodes[p], code)) continue;
            // 16-bit balances keep their low bits (two's complement for a negative one).
            employee.Balances[p] = static_cast<int16_t>(employee.Balances[p] + HoursTextToTenths(item->ADETHours));
            // A row counts toward the first matching position only, so a code listed twice cannot
            // receive the same row twice.
            break;
        }
    }
}

}  // namespace

void TAccrualDetailList::AddBalances(TEmployee& employee, const std::vector<std::string>& benefitPayCodes) const {
    std::vector<TAccrualDetail*> selection;
    SelectEmployee(employee, selection);
    AddRowBalances(employee, selection, benefitPayCodes);
}

TAccrualDetailList::TEmployeeRows TAccrualDetailList::RowsByEmployee() const {
    TEmployeeRows rows;
    // Keys are trimmed the same way as the lookup in the static AddBalances, so "  42" and "42 "
    // share one group.
    for (const auto& item : items_) rows[rtl::Trim(item->EmpNo)].push_back(item.get());
    return rows;
}

void TAccrualDetailList::AddBalances(TEmployee& employee, const TEmployeeRows& rows,
                                     const std::vector<std::string>& benefitPayCodes) {
    // An employee with no group gets this static empty set, so the ternary yields a reference
    // without a temporary and every balance comes out 0.
    static const std::vector<const TAccrualDetail*> kNoRows;
    const auto found = rows.find(rtl::Trim(employee.EmpNo()));
    AddRowBalances(employee, found == rows.end() ? kNoRows : found->second, benefitPayCodes);
}

}  // namespace poller
