// What the engine asks of the storage of one data file, whichever back-end keeps it: reads in key order and
// in physical order, reads by position, writes that check the record still holds what was read, the record
// count, and what tells whether rows read ahead are still current.
//
// Two back-ends implement it: SqliteDataFile (one SQLite database per data file in the data folder) and
// ServerDataFile (one table of a PostgreSQL server; see StorageLocation for how a folder chooses). The
// dispatcher (Engine.cpp) and the cursor work on this interface only; transactions go through Transaction,
// and what is done with whole files (open, create, copy, replace) through the folder's Storage.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/btrieve/FileSpecification.h"

namespace btrieve {

// Rows read in one statement: ids and records one after another (recordLength bytes each). A key read also
// gives each row's key as the storage keeps it (the column its order comes from), which the record's bytes
// must give too: a row whose record gives another key is damage, and never a place to read on from.
struct RowBatch {
    std::vector<int64_t> ids;
    std::string data;
    std::string keys;             // the stored keys one after another (key reads only)
    std::vector<size_t> keyEnds;  // where row i's stored key ends in `keys`
    size_t Size() const { return ids.size(); }
    bool HasKeys() const { return !keyEnds.empty(); }
    std::string_view KeyAt(size_t i) const {
        const size_t begin = i == 0 ? 0 : keyEnds[i - 1];
        return std::string_view(keys).substr(begin, keyEnds[i] - begin);
    }
    // Appends the stored key of the row added last.
    void AddKey(const void* bytes, size_t size) {
        if (size > 0) keys.append(static_cast<const char*>(bytes), size);
        keyEnds.push_back(keys.size());
    }
    // Keeps the first `n` rows.
    void KeepFirst(size_t n, size_t length) {
        if (Size() <= n) return;
        ids.resize(n);
        data.resize(n * length);
        if (HasKeys()) {
            keys.resize(n == 0 ? 0 : keyEnds[n - 1]);
            keyEnds.resize(n);
        }
    }
    // Appends a record of `length` bytes: `size` bytes of `bytes`, zero-filled or cut to the length.
    void Add(int64_t id, const void* bytes, size_t size, size_t length) {
        ids.push_back(id);
        const size_t at = data.size();
        data.resize(at + length, '\0');
        std::memcpy(data.data() + at, bytes, size < length ? size : length);
    }
    void Clear() {
        ids.clear();
        data.clear();
        keys.clear();
        keyEnds.clear();
    }
};

// What every access to one file in this process shares (kept by FileLocks while the file is open): the
// mapping of the file's first page, and a count of the writes through any connection of this process, so
// that rows read ahead are dropped after a write that the file's header does not show yet (inside a
// transaction). A server table has no header (null).
struct SharedState {
    const uint8_t* header = nullptr;
    uint32_t* writes = nullptr;
};

enum class Backend { Files, Server };

class DataFile {
public:
    // Where a key read starts: from the ends, at a value, or after/before (value, id).
    enum class Seek { First, Last, Equal, Greater, GreaterOrEqual, Less, LessOrEqual, After, Before, kCount };
    // Physical order (record ids).
    enum class Step { First, Last, After, Before, kCount };

    // Creates the data file at the Linux path `path`, in the back-end its folder chooses. Returns 0, 59 when
    // the file exists and `replace` is false, 88 when it is open somewhere, 25 when it cannot be written
    // (20 when its server cannot be reached).
    static int16_t Create(const std::string& path, const FileSpec& spec, bool replace);

    virtual ~DataFile() = default;
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    virtual Backend Kind() const = 0;
    const FileSpec& Spec() const { return spec_; }
    const SharedState& Shared() const { return shared_; }
    bool ReadOnlyFile() const { return readOnlyFile_; }

    // Reads up to `limit` rows of key `key` in key order (descending for Last, Less, LessOrEqual, Before).
    // `value` is an encoded key; `id` is used by After and Before. Returns 0 with out possibly empty.
    virtual int16_t ReadKey(int key, Seek seek, const std::string& value, int64_t id, int limit, RowBatch& out) = 0;
    virtual int16_t ReadPhysical(Step step, int64_t id, int limit, RowBatch& out) = 0;
    // Reads one record by id; `found` false when there is none. With `key` >= 0 also the key the storage keeps
    // for it in that key's path (`storedKey` empty when the key is null: the record is outside the path), which
    // get direct holds the record against (KeyAgreement.h); with -1 the record alone.
    virtual int16_t ReadById(int64_t id, int key, std::string& record, std::optional<std::string>& storedKey,
                             bool& found) = 0;
    int16_t ReadById(int64_t id, std::string& record, bool& found) {
        std::optional<std::string> none;
        return ReadById(id, -1, record, none, found);
    }

    // Inserts a record of recordLength bytes; autoincrement segments holding 0 receive their value in
    // `record`. Returns 0 with the new id, 5 for a duplicate key value.
    virtual int16_t Insert(std::string& record, int64_t& id) = 0;
    // Replaces record `id`, which must still hold `expected` (80 otherwise). 10 when a key without the
    // modifiable flag would change, 5 for a duplicate key value.
    virtual int16_t Update(int64_t id, const std::string& expected, const std::string& record) = 0;
    // Deletes record `id`, which must still hold `expected` (80 otherwise).
    virtual int16_t Delete(int64_t id, const std::string& expected) = 0;
    virtual int16_t Count(uint32_t& count) = 0;

    // Rows read ahead by a walk are served while this value holds still. A storage that cannot tell another
    // process's commit without asking the server answers false to ReadsAhead, and walks then read one row
    // per call.
    virtual uint64_t ChangeCounter() const = 0;
    virtual bool ReadsAhead() const { return true; }
    // The change counter that the rows of the last ReadKey or ReadPhysical belong to, given `before`, the
    // counter read before it; false when the storage cannot tell (its rows are then not kept). A storage
    // whose counter cannot move between the read and the reading of the counter takes `before`.
    virtual bool CounterOfRead(uint64_t before, uint64_t& counter) const {
        counter = before;
        return true;
    }
    // Before a lock-biased read, which always reads the storage: rows the storage keeps for later reads are
    // dropped (a storage that keeps none does nothing).
    virtual void DropKeptRows() {}

    // One storage transaction around many writes through this open file, outside the engine's transactions.
    virtual int16_t BeginBulk() = 0;
    virtual int16_t EndBulk(bool commit) = 0;
    virtual bool InBulk() const = 0;

    // A read transaction kept over many reads (see Engine.h, BeginReadHold); a storage without one does
    // nothing.
    virtual int16_t HoldRead() { return 0; }
    virtual void ReleaseRead() {}
    bool ReadHeld() const { return readHeld_; }

protected:
    DataFile() = default;
    // The key values of `record` differ from those of `current` in a key without the modifiable flag (10).
    bool ChangesFixedKey(const std::string& current, const std::string& record) const;
    // Gives autoincrement segments holding 0 the highest value in the file plus one (the caller keeps other
    // writers out meanwhile).
    int16_t AssignAutoIncrement(std::string& record);

    FileSpec spec_;
    SharedState shared_;
    bool readOnlyFile_ = false;
    bool readHeld_ = false;
};

// Flushes the folder holding `path`, so that a rename into it survives a crash.
void SyncFolder(const std::string& path);

}  // namespace btrieve
