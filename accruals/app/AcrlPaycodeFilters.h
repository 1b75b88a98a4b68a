// The filter texts of the employee page and its dialogs, built from pay codes, policy names and employee
// numbers. Every value goes through the data layer's quoting helper, so that a quote in a stored code or
// name stays inside its literal; ordinary values give the texts shown beside each function.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace accruals {

// A pay-code view's items in list order: the code and whether it is ticked.
using PaycodeItems = std::vector<std::pair<std::string, bool>>;

// The kinds of history rows the history window shows ("What to show" rgAccrualDeccrual).
enum class HistoryKind { All, Accrued, Taken };

// The history window's balance filter: as BalanceFilter, but "( ADETPayCode= '@@@')" without a tick.
std::string HistoryBalanceFilter(const PaycodeItems& items);

// The history window's history filter: "(HISTPayCode = 'A') OR (HISTPayCode = 'B')", or
// "(HISTPayCode = '@@@')" without a tick; for Accrued "(" + that + ") AND ((HISTUser = 'SYSADD'))", for Taken
// the same with 'SYSSUB'.
std::string HistoryFilter(const PaycodeItems& items, HistoryKind kind);

// The employees of one policy on the "By Policy" tab: "POLPolicyName='<name>'".
std::string PolicyEmployeesFilter(const std::string& policy);

// One employee's inactive periods: "EmpNo = '<number>'".
std::string InactivePeriodsFilter(const std::string& empNo);

}  // namespace accruals
