// What a manual edit of a balance writes and says, apart from the windows: the new balance, whether the
// pay code's negative-balance settings allow it, the history row and comment, and the texts of the
// messages and log entries of the balance edits.
#pragma once

#include <functional>
#include <string>

#include "platform/rtl/DateTime.h"

namespace accruals {

enum class HoursOperation { Add, Subtract };

// The items of "Operation", in order.
inline constexpr const char* kOperationAdd = "Add ";
inline constexpr const char* kOperationSubtract = "Subtract ";

// old + amount or old - amount.
double NewBalance(double oldBalance, double amount, HoursOperation operation);

// Hours a balance holds: a finite number of magnitude below a thousand million. ADETHours and the history's
// hours are texts of 20 characters; the hours format has at most five decimals, so a sign, nine whole digits,
// the point and five decimals (16 characters) always fit, and within the 15 significant digits the format
// prints exactly. A larger amount or balance is no number of hours for the balance.
inline constexpr double kHoursLimit = 1e9;
bool HoursWithinField(double hours);

// The negative-balance settings of the pay code in the employee's policy. A pay code that is not part of the
// policy has no row; it allows no negative balance, as a pay code created with the defaults.
struct NegativeBalanceRule {
    bool allowNegative = false;
    int maxNegative = 0;  // the lowest balance allowed when allowNegative (a negative number)
};
bool BalanceAllowed(double newBalance, const NegativeBalanceRule& rule);

// "Your Maximum balance for <code> is <max>. Your new balance is <new>." LF CR "You have to change ...".
std::string MaxBalanceMessage(const std::string& payCode, int maxNegative, const std::string& newBalanceText);

// HISTComments of a manual edit by whether a comment was typed and "Initial Balance" ticked.
std::string ManualEditComment(const std::string& comment, bool initialBalance);

// The USEREDIT history row of a manual edit; hours are already formatted.
struct ManualEditHistory {
    std::string empNo;
    rtl::TDateTime date = 0;
    std::string payCode;
    std::string oldHoursAwarded, newHoursAwarded;
    std::string hoursUnawarded;  // both the old and the new unawarded hours
    std::string comments;
};

// The last history row as the history table shows it (absent when there is none).
struct LastHistoryRow {
    bool exists = false;
    std::string newHoursAwarded;
    double oldHoursUnawarded = 0;
};

// Builds the row: the unawarded hours repeat the last row's old unawarded hours, 0 when that row has an empty
// new awarded text or there is no row. format turns hours into their stored text.
ManualEditHistory MakeManualEditHistory(const std::string& empNo, rtl::TDateTime date, const std::string& payCode,
                                        double oldBalance, double newBalance, const LastHistoryRow& last,
                                        const std::string& comment, bool initialBalance,
                                        const std::function<std::string(double)>& format);

// "Are you absolutely sure ... the <hours> hours of <code> from this employee?" (hours: width 4, 2 decimals).
std::string DeleteBalanceQuestion(double hours, const std::string& payCode);
// The I 36000 text: "<hours> hours of <code> were manually deleted from #<EmpNo> (<ShtName>)".
std::string BalanceDeletedLogText(double hours, const std::string& payCode, const std::string& empNo,
                                  const std::string& shtName);

}  // namespace accruals
