// The accrual balance that limits a pay-code advance: ACCRUAL_DETAIL, which the accrual manager writes,
// read through the alias HorAccruals.
#pragma once

#include <string>

namespace schedule {

// Reads ACCRUAL_DETAIL from its first to its last row; the last row of empNo and payCode gives the
// balance: ADETHours (decimal text) times 60, truncated to whole minutes. False when the employee has no
// row for the pay code (then there is no limit). Raises the data layer's error, and rtl::EConvertError
// for a balance text that is not a number.
bool FindAccrualBalance(const std::string& empNo, const std::string& payCode, int& minutes);

// Hours as the balance text gives them, in whole minutes towards zero. The product is nudged by far less
// than a minute first, so that a decimal balance such as 1.15 hours, which binary floating point holds
// just below its value, still counts its 69 minutes.
int BalanceMinutes(double hours);

inline constexpr const char* kAccrualAliasName = "HorAccruals";
inline constexpr const char* kNotEnoughHours = "You do not have enough hours to schedule this pay code!";

}  // namespace schedule
