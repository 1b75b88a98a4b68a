// How a SQLite connection of the engine waits for another process's lock on a data file: it tries again
// every millisecond until its time-out, instead of SQLite's own back-off, which sleeps up to 100 ms between
// two tries. A client that commits in bursts and locks the file again a few milliseconds later (the accrual
// recalculation commits its employees in groups) leaves short gaps between its transactions; the back-off
// would miss gap after gap and let a writer elsewhere wait its whole time-out.
#pragma once

#include <sqlite3.h>

namespace btrieve {

// The engine's busy time-out for files, in milliseconds: a lock not granted within it answers 85.
inline constexpr int kBusyTimeoutMs = 5000;

// Installs the wait on `db` for at most `timeoutMs` milliseconds (0: never wait).
void SetBusyWait(sqlite3* db, int timeoutMs);

}  // namespace btrieve
