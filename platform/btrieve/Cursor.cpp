#include "platform/btrieve/Cursor.h"

#include <algorithm>

namespace btrieve {

void Cursor::Place(int keyNumber, const std::string& keyValue, int64_t id, const uint8_t* record, size_t length) {
    keyNumber_ = keyNumber;
    keyValue_.assign(keyValue);  // reuses the buffer: a walk allocates nothing per record
    id_ = id;
    onRecord_ = true;
    record_.assign(reinterpret_cast<const char*>(record), length);
}

void Cursor::Clear() {
    keyNumber_ = -1;
    keyValue_.clear();
    id_ = 0;
    onRecord_ = false;
    record_.clear();
    DropAhead();
}

bool Cursor::TakeAhead(Walk walk, uint64_t counter, int64_t& id, const uint8_t*& record, size_t length) {
    if (!aheadValid_ || aheadWalk_ != walk || aheadCounter_ != counter || aheadNext_ >= ahead_.Size()) {
        DropAhead();
        return false;
    }
    id = ahead_.ids[aheadNext_];
    record = reinterpret_cast<const uint8_t*>(ahead_.data.data()) + aheadNext_ * length;
    ++aheadNext_;
    return true;
}

int Cursor::FetchSize(Walk walk) const {
    if (streakWalk_ != walk) return 2;
    return std::min(256, 2 << std::min(streak_, 7));
}

void Cursor::StoreAhead(Walk walk, uint64_t counter, RowBatch& rows) {
    streak_ = (streakWalk_ == walk) ? streak_ + 1 : 1;
    streakWalk_ = walk;
    aheadValid_ = rows.Size() > 1;
    aheadWalk_ = walk;
    aheadCounter_ = counter;
    std::swap(ahead_, rows);
    aheadNext_ = 1;
}

RowBatch Cursor::SpentBatch() {
    RowBatch batch;
    std::swap(batch, ahead_);
    DropAhead();
    batch.Clear();
    return batch;
}

void Cursor::DropAhead() {
    aheadValid_ = false;
    ahead_.Clear();
    aheadNext_ = 0;
}

}  // namespace btrieve
