// Where one open file stands between calls: the key path and encoded key value of the current record, its
// id (the physical position), the record as last read or written, and the rows a walk fetched ahead.
//
// No SQLite statement stays open between calls: get next and previous re-seek from (key value, id), so a
// deleted or re-keyed current record still leads to its neighbours. Rows fetched ahead are served only while
// the file's change counter (with this process's writes) is the one seen when they were read.
#pragma once

#include <cstdint>
#include <string>

#include "platform/btrieve/DataFile.h"

namespace btrieve {

class Cursor {
public:
    enum class Walk { KeyNext, KeyPrevious, StepNext, StepPrevious };

    // Positions on a record read through key `keyNumber` (-1: physical position only).
    void Place(int keyNumber, const std::string& keyValue, int64_t id, const uint8_t* record, size_t length);
    // The current record was deleted: the position stays as a place between its neighbours.
    void MarkDeleted() { onRecord_ = false; }
    // Drops the logical position (after a step operation).
    void DropLogical() { keyNumber_ = -1; }
    void Clear();

    int KeyNumber() const { return keyNumber_; }
    bool HasLogical() const { return keyNumber_ >= 0; }
    bool HasPhysical() const { return id_ != 0; }
    bool OnRecord() const { return onRecord_ && id_ != 0; }
    const std::string& KeyValue() const { return keyValue_; }
    int64_t Id() const { return id_; }
    const std::string& Record() const { return record_; }
    void SetRecord(const std::string& record) { record_ = record; }

    // Rows fetched ahead: the next one for `walk` when still valid, else false.
    bool TakeAhead(Walk walk, uint64_t counter, int64_t& id, const uint8_t*& record, size_t length);
    // How many rows the next fetch of `walk` should read: grows while a walk goes on.
    int FetchSize(Walk walk) const;
    // Keeps rows [1, n) of `rows` (row 0 is served now) for later calls of the same walk.
    void StoreAhead(Walk walk, uint64_t counter, RowBatch& rows);
    // The spent batch of rows ahead, emptied, for the next fetch to fill: a walk reuses one buffer
    // instead of allocating (and clearing) a batch of wide records per fetch.
    RowBatch SpentBatch();
    void DropAhead();
    // A non-walk operation: drops the rows ahead and starts the next walk with a small fetch.
    void EndWalk() {
        DropAhead();
        streak_ = 0;
    }

private:
    int keyNumber_ = -1;
    std::string keyValue_;
    int64_t id_ = 0;
    bool onRecord_ = false;
    std::string record_;

    bool aheadValid_ = false;
    Walk aheadWalk_ = Walk::KeyNext;
    uint64_t aheadCounter_ = 0;
    RowBatch ahead_;
    size_t aheadNext_ = 0;
    int streak_ = 0;  // consecutive fetches of one walk
    Walk streakWalk_ = Walk::KeyNext;
};

}  // namespace btrieve
