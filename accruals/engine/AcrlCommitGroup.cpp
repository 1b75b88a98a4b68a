#include "accruals/engine/AcrlCommitGroup.h"

#include <chrono>
#include <exception>
#include <utility>

#include "accruals/engine/AcrlLogWriter.h"
#include "platform/db/CommitOutcome.h"
#include "platform/db/TtbDatabase.h"

namespace accruals {
namespace {

// The text of the error on its way.
std::string CurrentError() {
    try {
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an unknown error";
    }
}

// Whether the error on its way is a commit whose outcome the database server could not tell.
bool OutcomeUnknown() {
    try {
        throw;
    } catch (const std::exception& error) {
        return db::CommitOutcomeUnknown(error);
    } catch (...) {
        return false;
    }
}

// An error's text without the full stop that may end its sentence.
std::string Reason(const std::string& why) {
    return !why.empty() && why.back() == '.' ? why.substr(0, why.size() - 1) : why;
}

std::function<void(int64_t)>& HoldObserver() {
    static std::function<void(int64_t)> observer;
    return observer;
}

}  // namespace

void AcrlCommitGroup::ObserveHolds(std::function<void(int64_t milliseconds)> observer) {
    HoldObserver() = std::move(observer);
}

AcrlCommitGroup::AcrlCommitGroup(db::TtbDatabase& database, AcrlLogWriter* log, Clock clock)
    : database_(database), log_(log), clock_(std::move(clock)) {
    if (!clock_)
        clock_ = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
}

AcrlCommitGroup::~AcrlCommitGroup() {
    // Leaving by an error already on its way.
    Rollback("the run stopped before the employee's group was committed");
}

void AcrlCommitGroup::BeginEmployee(const std::string& empNo) {
    if (open_ && bound_.CommitBefore(clock_())) Commit();
    if (!open_) {
        if (database_.InTransaction()) return;
        database_.StartTransaction();
        open_ = true;
        employees_.clear();
        bound_.Open(clock_());
        if (log_) log_->HoldLines();
    }
    employees_.push_back(empNo);
    bound_.StartEmployee(clock_());
    database_.MarkTransaction();
}

void AcrlCommitGroup::EndEmployee() {
    if (!open_) return;
    if (bound_.CommitAfter(clock_())) Commit();
}

int AcrlCommitGroup::FailEmployee() {
    if (!open_) return 0;
    try {
        database_.UndoToMark();
    } catch (...) {
        // The transaction cannot go on: nothing of the group is kept, the employees before this one included.
        const int others = static_cast<int>(employees_.size()) - 1;
        Rollback("the undo of employee #" + employees_.back() + " failed (" + CurrentError() +
                 "), so the rows of its group of " + std::to_string(employees_.size()) +
                 " employee(s) were rolled back");
        return others;
    }
    Commit();
    return 0;
}

void AcrlCommitGroup::Commit() {
    if (!open_) return;
    if (check_) {
        try {
            check_();
        } catch (...) {
            Rollback(CurrentError());
            throw;
        }
    }
    open_ = false;
    try {
        database_.Commit();
    } catch (...) {
        // The engine rolled the transaction back, or could not learn whether the server stored it.
        if (log_) log_->WriteHeldErrors();
        if (log_ && OutcomeUnknown()) {
            const std::string why = "the commit of its group got no answer (" + CurrentError() + ")";
            for (const std::string& empNo : employees_)
                log_->AddEntry('E', kMaybeSavedCode, MaybeSavedText(empNo, why));
        } else {
            LogNotSaved(employees_, "the commit of its group failed (" + CurrentError() + ")");
        }
        throw;
    }
    if (HoldObserver()) HoldObserver()(clock_() - bound_.OpenedAt());
    if (log_) log_->WriteHeldLines();
}

void AcrlCommitGroup::Rollback(const std::string& why) {
    if (!open_) return;
    open_ = false;
    if (log_) log_->WriteHeldErrors();
    try {
        database_.Rollback();
    } catch (...) {
        // A transaction the engine could not abort is dropped by it anyway.
    }
    LogNotSaved(employees_, why);
}

std::string AcrlCommitGroup::NotSavedText(const std::string& empNo, const std::string& why) {
    return "#" + empNo + " was not saved: " + Reason(why) + ". The employee is left as before the run.";
}

std::string AcrlCommitGroup::MaybeSavedText(const std::string& empNo, const std::string& why) {
    return "#" + empNo + " may have been saved: " + Reason(why) + ". " +
           db::MaybeStoredText("the employee's rows of the run");
}

void AcrlCommitGroup::LogNotSaved(const std::vector<std::string>& employees, const std::string& why) {
    if (!log_) return;
    for (const std::string& empNo : employees) log_->AddEntry('E', kNotSavedCode, NotSavedText(empNo, why));
}

}  // namespace accruals
