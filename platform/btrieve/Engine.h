// The engine's dispatcher behind BTRCALL: one call, one operation on behalf of one client.
#pragma once

#include <cstdint>
#include <mutex>

#include "platform/btrieve/OpenFile.h"

namespace btrieve {

// Serialises every call into the engine's process-wide state (open files, locks, transactions).
std::mutex& EngineMutex();

// BTRCALL for an explicit client. Calls are serialised: the engine is safe to call from any thread.
int16_t Call(const ClientId& client, uint16_t operation, void* positionBlock, void* dataBuffer, uint32_t* dataLength,
             void* keyBuffer, uint8_t keyLength, int8_t keyNumber);

// One SQLite transaction around many writes through one open file, outside the engine's transactions (bulk
// loads). Returns 3 for a block that holds no open file, 37 / 39 when one is / is not running, 85 when a
// transaction holds the file.
int16_t BeginBulk(void* positionBlock);
int16_t EndBulk(void* positionBlock, bool commit);

// A mark in the client's running transaction, for one unit of work inside a longer transaction (such as one
// employee's rows among the several a group commit writes at once): UndoToMark undoes every write the client
// made since its latest MarkTransaction and leaves the transaction running, with its files and their locks
// (on a server, a table joined after the mark that another client took at the undo leaves the transaction and
// joins again at its next write: see ServerTransaction); a new mark replaces the last, and the transaction's
// end ends it. Both answer 39 when the client runs no transaction, 36 when the transaction can no longer be
// used (or UndoToMark finds no mark), 20 when a server's connection dropped.
int16_t MarkTransaction(const ClientId& client);
int16_t UndoToMark(const ClientId& client);

// A read hold over many reads (one unit of work, such as one employee's calculation): while it runs, each
// file read through its own connection keeps its shared lock (DataFile::HoldRead) instead of taking and
// dropping it, with its journal check, around every statement. Other processes read as before; their
// writers wait (the busy timeout) only for commits, and at most until the hold ends or this process
// writes. Every hold of the process is released before a write through a file's own connection, before a
// transaction ends, before a bulk load and when the hold ends; a file that a transaction holds is never
// held for reading. Holds do not nest: the inner begin and end count, the outermost end releases.
// On a database server a hold keeps no lock: its reads outside transactions run in one read snapshot of the
// server (ServerSession::HoldSnapshot), in which walks read ahead; other workstations commit meanwhile, and
// their commits are seen once the snapshot ends (see Engine.cpp, ReleaseReads, for when it does).
void BeginReadHold();
void EndReadHold();
// Ends the read snapshots that the process's read holds keep on database servers; the holds go on, and their
// next read begins a new snapshot. Called before the program waits for its user (a box, a dialog, an idle
// window): no server transaction of this process stays open meanwhile, which another client's exclusive lock
// would wait for.
void EndReadSnapshots();

}  // namespace btrieve
