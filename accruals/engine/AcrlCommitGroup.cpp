#include "accruals/engine/AcrlCommitGroup.h"

#include <chrono>
#include <utility>

#include "accruals/engine/AcrlLogWriter.h"
#include "platform/db/TtbDatabase.h"

namespace accruals {
namespace {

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
    try {
        Rollback();
    } catch (...) {
        // Leaving by an error already on its way: the engine drops an unfinished transaction anyway.
    }
}

void AcrlCommitGroup::BeginEmployee() {
    if (open_ && bound_.CommitBefore(clock_())) Commit();
    if (!open_) {
        if (database_.InTransaction()) return;
        database_.StartTransaction();
        open_ = true;
        bound_.Open(clock_());
        if (log_) log_->HoldLines();
    }
    bound_.StartEmployee(clock_());
    database_.MarkTransaction();
}

void AcrlCommitGroup::EndEmployee() {
    if (!open_) return;
    if (bound_.CommitAfter(clock_())) Commit();
}

void AcrlCommitGroup::FailEmployee() {
    if (!open_) return;
    try {
        database_.UndoToMark();
    } catch (...) {
        // The transaction cannot go on: nothing of the group is kept, and its lines say nothing.
        Rollback();
        return;
    }
    Commit();
}

void AcrlCommitGroup::Commit() {
    if (!open_) return;
    if (check_) {
        try {
            check_();
        } catch (...) {
            Rollback();
            throw;
        }
    }
    open_ = false;
    try {
        database_.Commit();
    } catch (...) {
        if (log_) log_->DropHeldLines();
        throw;
    }
    if (HoldObserver()) HoldObserver()(clock_() - bound_.OpenedAt());
    if (log_) log_->WriteHeldLines();
}

void AcrlCommitGroup::Rollback() {
    if (!open_) return;
    open_ = false;
    if (log_) log_->DropHeldLines();
    database_.Rollback();
}

}  // namespace accruals
