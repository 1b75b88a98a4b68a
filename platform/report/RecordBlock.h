// The records a table source keeps during a run, side by side in one block that the rows pointing
// into it share: a row's record then costs no allocation of its own besides its values, and copying
// or letting go of a record's pointer touches the block's one count rather than a count of its own
// somewhere in memory (the band sequence and the rows' release walk the records in group order, not
// in the order they were read).
#pragma once

#include <deque>
#include <memory>

#include "platform/report/Expression.h"

namespace report {

class RecordBlock {
public:
    // `record` moved into the block; the pointer keeps the whole block.
    RecordPtr Keep(Record&& record);

private:
    std::shared_ptr<std::deque<Record>> records_;  // a deque: a record kept never moves
};

}  // namespace report
