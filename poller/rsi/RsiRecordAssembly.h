// The records a hand reader's log builds from several elements, checked before anything is stored: an all
// transfer (type 7, sub-codes 35, 36, 37) and the type-15 sequences (an entry of hours or an amount: 21, then
// 8 or 9, then a closing element; a second punch: 255, then the element stamped with the second time; any
// other first sub-code: three elements). The elements of one record are consecutive, of one type, in that
// order, and name one badge (an element without a badge names none). Every other element stands alone.
//
// The assembly holds the elements read so far; it never stores anything. An element that cannot continue the
// record being built leaves that record incomplete: the caller reports it and clears the assembly before the
// element is taken.
#pragma once

#include <vector>

#include "poller/rsi/RsiRecords.h"

namespace poller {

class TRsiRecordAssembly {
public:
    enum class TStep {
        Alone,     // the element is no part of a record of several elements
        Held,      // the element starts or continues the record being built, which needs more
        Complete,  // the element completes the record: Elements() holds all of them
        Refused,   // the element can only continue a record, and no record it continues is being built
    };

    // `held`: the elements of a record being built, as an earlier read left them.
    explicit TRsiRecordAssembly(std::vector<TRsiDataLogRecord> held = {});

    bool Building() const { return !elements_.empty(); }
    const std::vector<TRsiDataLogRecord>& Elements() const { return elements_; }
    // Whether the element is the next one of the record being built.
    bool Continues(const TRsiDataLogRecord& element) const;
    // Takes the element: continues the record being built (when Continues), or starts a record, or stands
    // alone, or is refused. The caller clears the assembly after a complete record and before taking an
    // element that does not continue the one being built.
    TStep Take(const TRsiDataLogRecord& element);
    void Clear() { elements_.clear(); }

private:
    std::vector<TRsiDataLogRecord> elements_;
};

}  // namespace poller
