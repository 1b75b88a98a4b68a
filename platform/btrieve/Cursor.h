// Where one open file stands between calls: the key path and encoded key value of the current record, its
// id (the physical position), the record as last read or written, and windows of rows read ahead.
//
// No SQLite statement stays open between calls, and nothing is locked: get next and previous re-seek from
// (key value, id), so a deleted or re-keyed current record still leads to its neighbours.
//
// Every read of a row is "the first row past a threshold" in one order (a key path or the physical order,
// up or down): get first / step first from the order's start, get equal and greater-or-equal past (value,
// before every id), get greater past (value, after every id), get next past the current (value, id), and so
// on. A read from storage is one statement (so one SQLite lock and journal check); when reads go on in one
// direction it fetches more rows past its threshold, and keeps them as a window: every row of that order past
// the threshold, in order, up to the last one kept (and whether nothing follows it). A later read of the same
// order whose threshold lies at or beyond the window's bound is answered from the window when the window
// reaches its row: a walk, and also a get equal or greater-or-equal that moves on, as range reads day after
// day and lookups in key order do. A cursor keeps two windows, so that a range read keeps its window while
// something else (the first record, after an empty range) is read in between.
//
// A window holds only while the file's change counter is the one its rows were read under (the storage reads
// it while its read still holds the file: DataFile::CounterOfRead; a read that cannot tell keeps no window):
// any commit of any process to the file after the rows were read, and any write of this process (also inside
// a transaction, whose commit, abort and undo count too), drops it, so a read that starts after a commit sees
// it. Nothing is held on the file meanwhile: the caller may pause as long as it likes, and other processes'
// writers never wait for it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/btrieve/DataFile.h"

namespace btrieve {

class Cursor {
public:
    // One read: the first row past a threshold in an order. For a key path `seek` says which (First and Last
    // from the ends, Equal and GreaterOrEqual past (value, before every id), Greater past (value, after every
    // id), Less, LessOrEqual mirrored, After and Before past (value, id)); the physical order (key -1) uses
    // First, Last, After and Before with `id`.
    struct Read {
        int key = -1;
        DataFile::Seek seek = DataFile::Seek::First;
        std::string_view value;  // the encoded key value
        int64_t id = 0;          // After and Before
        bool locking = false;    // a get with a lock bias: always read from storage
    };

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

    // Answers `read` from the window when it can, else from `file` (keeping the rows read ahead as the new
    // window when the storage reads ahead). Returns 0 with the row's id, record and, in a key path, the key
    // the storage keeps for it (valid until the next call on this cursor), 9 when no row lies past the
    // threshold, 4 for a get equal without a row of the value, or the storage's status. The caller checks
    // that the record gives that key and positions on the row (Place); nothing else moves.
    int16_t Fetch(DataFile& file, const Read& read, int64_t& id, const uint8_t*& record, std::string_view& storedKey);

    // A write or a direct read: drops the windows, and the next reads start small.
    void EndWalk();

private:
    // A threshold in a window's terms: from the order's start, or past (value, id).
    struct Threshold {
        bool fromStart = false;
        bool descending = false;
        std::string_view value;
        int64_t id = 0;
    };
    // Rows read ahead: every row of key `key` (descending when `down`) past the bound, in order, as they were
    // while the change counter was `counter`; nothing lies past the last row when `complete`.
    struct Window {
        bool valid = false;
        int key = -1;
        bool down = false;
        bool boundFromStart = false;
        std::string boundValue;
        int64_t boundId = 0;
        RowBatch rows;  // with their stored keys in a key path
        bool complete = false;
        uint64_t counter = 0;
        size_t served = SIZE_MAX;  // the row last answered
        int hits = 0;              // reads it answered
        int streak = 0;            // reads from storage in a row that went on past the window before
        uint64_t used = 0;         // when it last answered or was filled

        // The stored key of row `i` in the window's key path (empty for the physical order): the order the
        // rows were read in, whatever their records' bytes say.
        std::string_view KeyAt(size_t i) const { return key >= 0 ? rows.KeyAt(i) : std::string_view(); }
        // -1, 0, 1 as row `i` lies before, at or after (value, id) in ascending order.
        int CompareRow(size_t i, std::string_view value, int64_t id) const;
        // Whether the window holds every row past `t` up to its last row.
        bool Covers(const Threshold& t) const;
        // Whether the window's bound lies before `o`'s in their order (both of one key and direction).
        bool BoundBefore(const Window& o) const;
        // The first row past `t` (the window's size when none is kept).
        size_t FirstPast(const Threshold& t) const;
    };
    static Threshold ThresholdOf(const Read& read);

    int keyNumber_ = -1;
    std::string keyValue_;
    int64_t id_ = 0;
    bool onRecord_ = false;
    std::string record_;

    // Two windows, so that reads going on through one range (a day after day, employee after employee) keep
    // theirs while something else is read in between (the first record, after an empty range).
    Window windows_[2];
    uint64_t clock_ = 0;
};

}  // namespace btrieve
