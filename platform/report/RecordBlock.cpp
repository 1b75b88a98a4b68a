#include "platform/report/RecordBlock.h"

namespace report {

RecordPtr RecordBlock::Keep(Record&& record) {
    if (!records_) records_ = std::make_shared<std::deque<Record>>();
    return RecordPtr(records_, &records_->emplace_back(std::move(record)));
}

}  // namespace report
