// Reading, re-basing and deleting the current employee's ACCRUAL_HISTORY rows.
#include <string>
#include <vector>

#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/AcrlLibSupport.h"

namespace accruals {

using namespace detail;

// Removes the pay code's rows dated on or after the date, but keeps every row whose HISTUser is
// kHistUserEdit. DeleteUnderFilter leaves this filter on the history table after the call.
void AcrlLib::DeleteSystemHistoryFrom(const std::string& payCode, TDateTime date) {
    DeleteUnderFilter(T(AcrlComponent::tblAcrlHist), "HISTDate>= " + QD(date) + " AND " + "HISTPayCode= " + Q(payCode) +
                                                         " AND " + "HISTUser <> " + Q(kHistUserEdit));
}

// Reads the row under the cursor, so the caller must already be on a history row. The change is
// new awarded hours minus old awarded hours, both parsed from text: old "12.5" and new "20" give
// 7.5, and a reduction comes out negative.
double AcrlLib::HistoryRowChange() {
    db::TtbTable& history = T(AcrlComponent::tblAcrlHist);
    return HoursFromText(Str(history, "HISTNewHoursAwarded")) - HoursFromText(Str(history, "HISTOldHoursAwarded"));
}

TDateTime AcrlLib::GetLastHistoryDate(const std::string& payCode) {
    db::TtbTable& history = T(AcrlComponent::tblAcrlHist);
    OpenIfClosed(history);
    FilterRestore restore(history);
    FilterOn(history, "HISTPayCode = " + Q(payCode));
    // With no row for the pay code, the date comes back as 0.
    if (history.IsEmpty()) return 0;
    // The table is indexed EmpNo+HISTDate+HISTPayCode and linked to the employee, so under one pay
    // code the last row carries the latest date.
    history.Last();
    return history.FieldByName("HISTDate")->AsDateTime();
}

// The balance in force on a date is the new awarded hours of the last row dated on or before it,
// or 0 when the pay code has no such row.
double AcrlLib::GetHistoryBalanceAt(const std::string& payCode, TDateTime date) {
    db::TtbTable& history = T(AcrlComponent::tblAcrlHist);
    OpenIfClosed(history);
    FilterRestore restore(history);
    FilterOn(history, "HISTPayCode = " + Q(payCode) + " AND " + "HISTDate<= " + QD(date));
    if (history.IsEmpty()) return 0;
    history.Last();
    return HoursFromText(Str(history, "HISTNewHoursAwarded"));
}

// Does not open the table and leaves its filter set, so on true the cursor stands on the first
// matching row.
bool AcrlLib::HistoryEntryExists(const std::string& comment, const std::string& payCode, TDateTime date) {
    db::TtbTable& history = T(AcrlComponent::tblAcrlHist);
    FilterOn(history, "HISTPayCode = " + Q(payCode) + " AND " + "HISTComments = " + Q(comment) + " AND " +
                          "HISTDate = " + QD(date));
    return !history.IsEmpty();
}

// Same test as HistoryEntryExists, with the comment fixed to kGlobalCarryOverComment; the filter
// also stays set.
bool AcrlLib::HasGlobalCarryOverEntry(const std::string& payCode, TDateTime date) {
    db::TtbTable& history = T(AcrlComponent::tblAcrlHist);
    FilterOn(history, "HISTPayCode = " + Q(payCode) + " AND " + "HISTDate = " + QD(date) + " AND " +
                          "HISTComments = " + Q(kGlobalCarryOverComment));
    return !history.IsEmpty();
}

// Walks back from the last row on or before the date, adding the change of each consecutive
// kHistUserEdit row; the first row by another user, or the start of the rows, ends the walk. For
// example, balance 10 with a system row followed by edits of +2 and -1 gives 11.
double AcrlLib::AddTrailingUserEdits(const std::string& payCode, double balance, TDateTime date) {
    db::TtbTable& history = T(AcrlComponent::tblAcrlHist);
    OpenIfClosed(history);
    FilterRestore restore(history);
    FilterOn(history, "HISTPayCode = " + Q(payCode) + " AND " + "HISTDate <= " + QD(date));
    if (history.IsEmpty()) return balance;
    history.Last();
    while (!history.Bof() && Str(history, "HISTUser") == kHistUserEdit) {
        balance += HistoryRowChange();
        history.Prior();
    }
    return balance;
}

double AcrlLib::ReplayUserEdits(const std::string& payCode, double balance, TDateTime fromDate, TDateTime toDate,
                                TDateTime keepBefore) {
    db::TtbTable& history = T(AcrlComponent::tblAcrlHist);
    // Days are counted as whole days. A span of 0 or 1 takes only rows dated toDate; a longer span
    // takes rows after fromDate up to and including toDate.
    const double span = WholeDay(toDate) - WholeDay(fromDate);
    const std::string head = "HISTPayCode = " + Q(payCode) + " AND " + "HISTUser = " + Q(kHistUserEdit) + " AND ";
    if (span == 0 || span == 1)
        FilterOn(history, head + "HISTDate = " + QD(toDate));
    else
        FilterOn(history, head + "HISTDate > " + QD(fromDate) + " AND " + "HISTDate <= " + QD(toDate));
    // With no edits found, a zero span falls back to the trailing edits up to fromDate; any other
    // span returns the balance unchanged.
    if (history.IsEmpty()) return span != 0 ? balance : AddTrailingUserEdits(payCode, balance, fromDate);

    double running = balance;
    for (; !history.Eof(); history.Next()) {
        // Rows whose comment holds "*." are the ones ReplayDayEdits treats as set-balance edits:
        // their stored new hours replace the running balance, and they are not rewritten.
        if (Str(history, "HISTComments").find("*.") != std::string::npos) {
            running = HoursFromText(Str(history, "HISTNewHoursAwarded"));
            continue;
        }
        const double change = HistoryRowChange();
        // Edits dated before keepBefore still move the running balance but keep their stored
        // figures.
        if (WholeDay(history.FieldByName("HISTDate")->AsDateTime()) < WholeDay(keepBefore)) {
            running += change;
            continue;
        }
        // Each edit from keepBefore on is re-based: old hours become the running balance, and new
        // hours become that balance plus the row's change. For example, with running 10, a row
        // stored as 5 to 8 is rewritten as 10 to 13.
        history.Edit();
        history.FieldByName("HISTOldHoursAwarded")->SetAsString(FormatHours(running));
        running += change;
        history.FieldByName("HISTNewHoursAwarded")->SetAsString(FormatHours(running));
        history.Post();
    }
    return running;
}

double AcrlLib::ReplayDayEdits(const std::string& payCode, double balance, TDateTime day, HandEditKind kind,
                               TDateTime keepBefore) {
    db::TtbTable& history = T(AcrlComponent::tblAcrlHist);
    FilterOn(history, "HISTPayCode = " + Q(payCode) + " AND " + "HISTUser = " + Q(kHistUserEdit) + " AND " +
                          "HISTDate = " + QD(day));
    // Rows are rewritten only on or after keepBefore; on earlier days they are only counted.
    const bool rewrite = WholeDay(day) >= WholeDay(keepBefore);
    struct Edit {
        std::string empNo, comment, newHours, oldUnawarded, newUnawarded;
        double change;
    };
    const bool setting = kind == HandEditKind::SetBalance;
    std::vector<Edit> edits;
    double running = balance;
    // Delete moves the cursor to the following row, so the deleting branch does not call Next.
    // IsEmpty ends the loop once the last filtered row is gone.
    while (!history.Eof() && !history.IsEmpty()) {
        const std::string comment = Str(history, "HISTComments");
        // Whether the comment holds "*." must match the kind asked for; rows of the other kind are
        // stepped over untouched.
        if ((comment.find("*.") != std::string::npos) != setting) {
            history.Next();
        } else if (!rewrite) {
            // On a day before keepBefore, a set-balance row takes its stored new hours as the
            // balance, and any other row adds its change.
            running = setting ? HoursFromText(Str(history, "HISTNewHoursAwarded")) : running + HistoryRowChange();
            history.Next();
        } else {
            // Written again below, after the rows the walk has written on that day so far (rows of one day list
            // in the order they were written).
            edits.push_back({Str(history, "EmpNo"), comment, Str(history, "HISTNewHoursAwarded"),
                             Str(history, "HISTOldHoursUnawarde"), Str(history, "HISTNewHoursUnawarde"),
                             HistoryRowChange()});
            history.Delete();
        }
    }
    for (const Edit& row : edits) {
        history.Insert();
        history.FieldByName("EmpNo")->SetAsString(row.empNo);
        history.FieldByName("HISTDate")->SetAsDateTime(WholeDay(day));
        history.FieldByName("HISTPayCode")->SetAsString(payCode);
        history.FieldByName("HISTUser")->SetAsString(kHistUserEdit);
        history.FieldByName("HISTComments")->SetAsString(row.comment);
        // A set balance keeps its new balance; its old one is the balance it replaced on its day.
        history.FieldByName("HISTOldHoursAwarded")->SetAsString(FormatHours(running));
        // For example, with running 10, a set-balance row stored with new hours 25 is written as
        // 10 to 25 and running becomes 25; an added edit with change 3 is written as 10 to 13.
        running = setting ? HoursFromText(row.newHours) : running + row.change;
        history.FieldByName("HISTNewHoursAwarded")->SetAsString(setting ? row.newHours : FormatHours(running));
        history.FieldByName("HISTOldHoursUnawarde")->SetAsString(row.oldUnawarded);
        history.FieldByName("HISTNewHoursUnawarde")->SetAsString(row.newUnawarded);
        history.Post();
    }
    return running;
}

// Clears the current employee's accrual state: first the ACCRUAL_PREVIOUS row, then every history
// row the table shows.
void AcrlLib::DeletePrevCalcAndHistory() {
    // An employee who was never calculated has no ACCRUAL_PREVIOUS row: the history still goes.
    db::TtbTable& previous = T(AcrlComponent::tblAcrlPrev);
    OpenIfClosed(previous);
    // Only the row at the cursor is deleted.
    if (!previous.IsEmpty()) previous.Delete();
    db::TtbTable& history = T(AcrlComponent::tblAcrlHist);
    OpenIfClosed(history);
    // Starting from the first row, each Delete advances the cursor, so the loop runs until nothing
    // is left.
    history.First();
    while (!history.IsEmpty() && !history.Eof()) history.Delete();
}

}  // namespace accruals
