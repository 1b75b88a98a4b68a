// The lists of the pay-code dialogs (their UpdateListBoxes), read from the data module's components.
#pragma once

#include <string>
#include <vector>

namespace accruals {

class TAccrualDataModule;

// PayCode of every non-worked pay code (the module's PAY_CODE view filtered "PayType = 1"), in table order.
std::vector<std::string> NonWorkedPayCodes(TAccrualDataModule& dm);
// PayCode of every PAY_CODE row, of every pay type, in table order.
std::vector<std::string> AllPayCodes(TAccrualDataModule& dm);
// PAYPayCode of every ACCRUAL_PAYCODES row of `policy`, ascending, read through a cursor of its own.
std::vector<std::string> PolicyPayCodes(TAccrualDataModule& dm, const std::string& policy);
// APPLAppliedPayCode of every row the applied pay-code component shows, in table order.
std::vector<std::string> ShownAppliedPayCodes(TAccrualDataModule& dm);
// `list` without the entries that stand in `taken`, order kept.
std::vector<std::string> Without(const std::vector<std::string>& list, const std::vector<std::string>& taken);

}  // namespace accruals
