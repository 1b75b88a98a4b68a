/*
 * Decides, one data-log element at a time, whether the element extends the record held in
 * elements_, starts a new one, stands alone or is refused. Take asks Continues first, and only
 * when that fails does it classify the element by type and sub-code, replacing whatever was held.
 * The held vector is the only state, so the caller must Clear it between records.
 */
#include "poller/rsi/RsiRecordAssembly.h"

#include <algorithm>

namespace poller {

namespace {

constexpr uint32_t kAllTransferStart = 35;
constexpr uint32_t kAllTransferMiddle = 36;
constexpr uint32_t kAllTransferEnd = 37;
constexpr uint32_t kEntryCode = 21;
constexpr uint32_t kEntryHours = 8;
constexpr uint32_t kEntryAmount = 9;
constexpr uint32_t kSecondPunch = 255;

bool IsAllTransfer(const TRsiDataLogRecord& e) {
    const uint32_t s = RsiLogSubCodeOf(e);
    return RsiLogTypeOf(e) == kRsiLogClock &&
           (s == kAllTransferStart || s == kAllTransferMiddle || s == kAllTransferEnd);
}

// Type-15 sub-codes that begin a sequence of their own, and those that only follow one.
bool StartsSequence(uint32_t s) { return s == kEntryCode || s == kSecondPunch; }
bool OnlyFollows(uint32_t s) { return s == 0 || s == kEntryHours || s == kEntryAmount; }

}  // namespace

TRsiRecordAssembly::TRsiRecordAssembly(std::vector<TRsiDataLogRecord> held) : elements_(std::move(held)) {}

bool TRsiRecordAssembly::Continues(const TRsiDataLogRecord& element) const {
    // An empty assembly or a change of type never continues a record.
    if (elements_.empty() || RsiLogTypeOf(element) != RsiLogTypeOf(elements_.front())) return false;
    // A badged element must match, byte for byte, every held element that also has a badge;
    // badge-less elements on either side are skipped.
    if (IsRsiIDSet(&element[kRsiLogId]))
        for (const TRsiDataLogRecord& held : elements_)
            if (IsRsiIDSet(&held[kRsiLogId]) &&
                !std::equal(held.begin() + kRsiLogId, held.begin() + kRsiLogId + 5, element.begin() + kRsiLogId))
                return false;
    const uint32_t s = RsiLogSubCodeOf(element);
    const size_t count = elements_.size();
    // Clock example: with {35} held (count 1) only 36 continues; with {35, 36} held (count 2) only
    // 37 does.
    if (RsiLogTypeOf(element) == kRsiLogClock)
        return IsAllTransfer(elements_.front()) && s == (count == 1 ? kAllTransferMiddle : kAllTransferEnd);
    if (RsiLogTypeOf(element) != kRsiLogData || StartsSequence(s)) return false;
    // An entry code is followed by its hours or amount; a third element only closes a sequence.
    const uint32_t first = RsiLogSubCodeOf(elements_.front());
    // With one element held, only 8 or 9 may follow 21; after any other first sub-code, such as
    // 255, anything that does not start a sequence follows.
    if (count == 1) return first != kEntryCode || s == kEntryHours || s == kEntryAmount;
    // With two held, an 8 or 9 would be a second value, so the third element must be something
    // else.
    return s != kEntryHours && s != kEntryAmount;
}

TRsiRecordAssembly::TStep TRsiRecordAssembly::Take(const TRsiDataLogRecord& element) {
    if (Continues(element)) {
        elements_.push_back(element);
        // A clock record completes at three elements; a data record completes at three, or at two
        // when the first element is a second punch.
        const bool complete = RsiLogTypeOf(element) == kRsiLogClock
                                  ? elements_.size() == 3
                                  : elements_.size() == 3 || RsiLogSubCodeOf(elements_.front()) == kSecondPunch;
        return complete ? TStep::Complete : TStep::Held;
    }
    const uint32_t s = RsiLogSubCodeOf(element);
    if (RsiLogTypeOf(element) == kRsiLogClock) {
        if (s == kAllTransferStart) {
            // A transfer start replaces any held elements without a report, so the caller must
            // have cleared the assembly first.
            elements_ = {element};
            return TStep::Held;
        }
        // A middle or end of a transfer with no matching start is refused; other clock events
        // stand alone.
        return IsAllTransfer(element) ? TStep::Refused : TStep::Alone;
    }
    if (RsiLogTypeOf(element) != kRsiLogData) return TStep::Alone;
    // Sub-codes 0, 8 and 9 cannot open a record.
    if (OnlyFollows(s)) return TStep::Refused;
    // Any other data sub-code, including 21 and 255, opens a new record.
    elements_ = {element};
    return TStep::Held;
}

}  // namespace poller
