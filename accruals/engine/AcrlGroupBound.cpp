/*
 * Keeps a group's clock marks: CommitBefore weighs the time since opening plus the longest
 * employee so far, and CommitAfter counts the ended employee against both bounds.
 */
#include "accruals/engine/AcrlGroupBound.h"

#include <algorithm>

namespace accruals {

void AcrlGroupBound::Open(int64_t now) {
    openedAt_ = now;
    startedAt_ = now;
    longest_ = 0;
    employees_ = 0;
    running_ = false;
}

int64_t AcrlGroupBound::Longest(int64_t now) const {
    return running_ ? std::max(longest_, now - startedAt_) : longest_;
}

bool AcrlGroupBound::CommitBefore(int64_t now) const {
    if (employees_ == 0) return false;
    // Opened at 0, now 400, longest 150: 400 + 150 = 550 > 500, so the group commits first.
    return now - openedAt_ + Longest(now) > maxMilliseconds_;
}

void AcrlGroupBound::StartEmployee(int64_t now) {
    // Folds the previous employee's span, its start up to this start, in before startedAt_ moves.
    longest_ = Longest(now);
    startedAt_ = now;
    running_ = true;
}

bool AcrlGroupBound::CommitAfter(int64_t now) {
    ++employees_;
    return employees_ >= maxEmployees_ || now - openedAt_ >= maxMilliseconds_;
}

}  // namespace accruals
