#include "accruals/engine/AcrlCommitGroup.h"

#include <chrono>
#include <utility>

#include "accruals/engine/AcrlLogWriter.h"
#include "platform/db/TtbDatabase.h"

namespace accruals {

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
    if (!open_) {
        if (database_.InTransaction()) return;
        database_.StartTransaction();
        open_ = true;
        employees_ = 0;
        openedAt_ = clock_();
        if (log_) log_->HoldLines();
    }
    database_.MarkTransaction();
}

void AcrlCommitGroup::EndEmployee() {
    if (!open_) return;
    ++employees_;
    if (employees_ >= kMaxEmployees || clock_() - openedAt_ >= kMaxMilliseconds) Commit();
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
    employees_ = 0;
    try {
        database_.Commit();
    } catch (...) {
        if (log_) log_->DropHeldLines();
        throw;
    }
    if (log_) log_->WriteHeldLines();
}

void AcrlCommitGroup::Rollback() {
    if (!open_) return;
    open_ = false;
    employees_ = 0;
    if (log_) log_->DropHeldLines();
    database_.Rollback();
}

}  // namespace accruals
