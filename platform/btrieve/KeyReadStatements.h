// The SQL of the key reads (DataFile::ReadKey), one table for both back-ends: each seek's condition on the
// key's column and its order are written once, and what the SQLite files and the server tables spell
// differently is a dialect's fields. Both back-ends prepare a statement once per open and key and seek.
//
// Every statement has the shape
//   SELECT id, data, <column> FROM <table> WHERE <condition> ORDER BY <column>[, id] [DESC] LIMIT <limit>
// and reads the key's path only: a null key (stored as NULL) fails every condition. The stored key comes
// along, so that the reader can tell a record whose bytes give another key (RowBatch).
#pragma once

#include <string>

#include "platform/btrieve/DataFile.h"

namespace btrieve {

// What a back-end's SQL spells its own way in a key read.
struct KeyReadDialect {
    // The character before a parameter's number: ?1 (SQLite) or $1 (PostgreSQL).
    char placeholder;
    // Parameters numbered by what they hold, the same in every statement (1 the encoded value, 2 the id, 3
    // the row limit), as SQLite binds each value by its number; otherwise numbered in the order a statement
    // first uses them, as the server is passed just the values a statement uses, in that order.
    bool numberedByRole;
    // The condition of a read from either end (first, last), %s standing for the key's column.
    const char* notNull;
    // Every key's index orders equal values by id (SQLite's indexes end in the rowid), so (column, id) is the
    // index's order for a unique key too. Otherwise only a key with duplicates has id in its index, and a
    // unique key orders by its column alone, the order of its one-column index.
    bool idInEveryIndex;
    // After and before bound the column alone as well as comparing (column, id): a plain range on the key's
    // column for the server's planner to read the key's index from.
    bool boundColumn;
};

extern const KeyReadDialect kSqliteKeyReads;
extern const KeyReadDialect kServerKeyReads;

// The column holding key `key`'s encoding (k0, k1, ...), in a file's records table and in a server table.
std::string KeyColumn(int key);

// The numbers of a key read's parameters: 0 for one the statement does not use. The numbers grow in the
// order value, id, limit; every statement has a limit.
struct KeyReadParams {
    int value = 0;  // the encoded key value
    int id = 0;     // the id that after and before pass
    int limit = 0;  // the most rows read
};

struct KeyReadStatement {
    std::string sql;
    KeyReadParams params;
};

// The read of key `key` (column kN) of `table` (qualified and quoted as the back-end names it) for `seek`,
// ascending from First, Equal, Greater, GreaterOrEqual and After, descending from the others.
KeyReadStatement KeyReadSql(const KeyReadDialect& dialect, const std::string& table, int key, bool duplicates,
                            DataFile::Seek seek);

}  // namespace btrieve
