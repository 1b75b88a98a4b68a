/*
 * Holds the rules and texts of a manual balance edit, free of any window. NewBalance and
 * HoursWithinField give the new balance and its range, and BalanceAllowed checks it against the
 * pay code's negative-balance floor. MakeManualEditHistory builds the history row from
 * already-formatted hours. The remaining functions compose the message, question and log texts.
 */
#include "accruals/app/AcrlManualEdit.h"

#include <cmath>

#include "accruals/engine/AcrlLib.h"
#include "platform/rtl/Format.h"

namespace accruals {

double NewBalance(double oldBalance, double amount, HoursOperation operation) {
    return operation == HoursOperation::Add ? oldBalance + amount : oldBalance - amount;
}

// NaN and infinities fail isfinite; 999999999.5 passes, and 1e9 itself does not.
bool HoursWithinField(double hours) { return std::isfinite(hours) && std::fabs(hours) < kHoursLimit; }

bool BalanceAllowed(double newBalance, const NegativeBalanceRule& rule) {
    // The floor is maxNegative when negatives are allowed, otherwise 0. With maxNegative -40, a
    // new balance of -40 passes and -40.25 fails.
    return newBalance >= (rule.allowNegative ? rule.maxNegative : 0);
}

std::string MaxBalanceMessage(const std::string& payCode, int maxNegative, const std::string& newBalanceText) {
    return "Your Maximum balance for " + payCode + " is " + std::to_string(maxNegative) + ". Your new balance is " +
           newBalanceText + "." + "\n\r" + "You have to change the amount value or check settings for this paycode";
}

std::string ManualEditComment(const std::string& comment, bool initialBalance) {
    // Without a typed comment, one of the two fixed constants is used. A typed comment becomes
    // "Manual edit : <comment>.", with " *." in place of the final point when Initial Balance is
    // ticked.
    if (comment.empty()) return initialBalance ? kManualSetComment : kManualChangeComment;
    return "Manual edit : " + comment + (initialBalance ? " *." : ".");
}

ManualEditHistory MakeManualEditHistory(const std::string& empNo, rtl::TDateTime date, const std::string& payCode,
                                        double oldBalance, double newBalance, const LastHistoryRow& last,
                                        const std::string& comment, bool initialBalance,
                                        const std::function<std::string(double)>& format) {
    ManualEditHistory row;
    row.empNo = empNo;
    row.date = date;
    row.payCode = payCode;
    // Both balances go through the caller's format, so the stored texts follow the hours format of
    // the fields.
    row.oldHoursAwarded = format(oldBalance);
    row.newHoursAwarded = format(newBalance);
    const double unawarded = last.exists && !last.newHoursAwarded.empty() ? last.oldHoursUnawarded : 0;
    row.hoursUnawarded = format(unawarded);
    row.comments = ManualEditComment(comment, initialBalance);
    return row;
}

std::string DeleteBalanceQuestion(double hours, const std::string& payCode) {
    // %4.2f pads to a width of 4, so 8 hours reads "8.00" and 12.5 reads "12.50".
    return "Are you absolutely sure you want to permanently delete the " + rtl::Format("%4.2f", {hours}) +
           " hours of " + payCode + " from this employee?";
}

std::string BalanceDeletedLogText(double hours, const std::string& payCode, const std::string& empNo,
                                  const std::string& shtName) {
    return rtl::Format("%4.2f", {hours}) + " hours of " + payCode + " were manually deleted from #" + empNo + " (" +
           shtName + ")";
}

}  // namespace accruals
