// What each hand reader owes the poller, kept across processes. A flag-0 data-log read takes an event off the
// reader; the reader keeps that answer for the repeat flag until the next flag-0 read. So before its first
// flag-0 read a reader is marked owed, and the mark stays until the reader's last event is in hand: a failed
// read, a failure while storing, or a killed process leaves the mark, and the next read of that reader starts
// with the repeat flag. With the mark the memory keeps the last event taken in hand (stored, or held as part
// of a record), so a repeated answer equal to it is known as one already taken; the elements of a record
// still being built (read, not yet stored); and a record being written with the punch files' sizes before
// it, so that after a kill the punch files tell whether it was stored, and whether that record's access row
// is still owed.
//
// The memory is a file of the program folder ("rsirepeat.ini", section "Owed Events", keys per terminal of a
// location by its LOC_ID and SEQ_ID, which a new terminal number does not change), replaced whole at each change, so
// that no kill leaves part of a change; it outlives the process: the next poll may be the next unattended run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "poller/rsi/RsiRecords.h"

namespace poller {

inline constexpr const char* kRsiRepeatFile = "rsirepeat.ini";

// A record handed to the punch files and not yet known to be there.
struct TRsiRecordWrite {
    std::string record;           // the punch record as written, CR LF included
    long long punchFileSize = 0;  // the sizes of "vmpoll.dat" and "vmpoll.bak" before it (-1: missing)
    long long backupSize = 0;
    TRsiDataLogRecord element{};  // the event that completed the record
    bool accessRow = false;       // the record also makes an ACCESS_CONTROL row, posted after it
    std::string owedRow;          // that row with the names it goes under (TAccessControl::OwedText; "": unknown)
};

// Whose memory: the terminal's location and SEQ_ID, and its number (the reader's address), under which earlier
// pollers kept it: read when the terminal has no memory of its own yet, and dropped at its first save.
struct TRsiReaderKey {
    int32_t locId = 0;
    int32_t seqId = 0;
    int address = 0;
};

// A value of the memory that Load could not read: its key and its text, for the log (the next Save drops it).
struct TRsiUnreadableEntry {
    std::string key;
    std::string text;
};

struct TRsiReaderMemory {
    bool owed = false;                            // the reader's last flag-0 answer may not be in hand
    std::vector<TRsiDataLogRecord> held;          // the elements of the record being built, in order
    std::optional<TRsiDataLogRecord> last;        // the last event taken in hand
    std::optional<TRsiRecordWrite> writing;       // a record whose storing was begun
    std::vector<TRsiUnreadableEntry> unreadable;  // read by Load only, never saved
};

class TRsiRepeatReads {
public:
    // `file`: the memory's path as the program gives it (the program folder and kRsiRepeatFile).
    explicit TRsiRepeatReads(std::string file) : file_(std::move(file)) {}

    // A value the memory cannot read counts as missing, and is listed in the answer's unreadable entries.
    TRsiReaderMemory Load(const TRsiReaderKey& reader) const;
    // Replaces the reader's memory in one write of the file. Raises win::EIniFileException when it cannot.
    void Save(const TRsiReaderKey& reader, const TRsiReaderMemory& memory);

private:
    std::string file_;
};

}  // namespace poller
