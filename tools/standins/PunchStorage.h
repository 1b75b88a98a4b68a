// What the punch storage stand-in does with the poller's punch file: it takes the records of "vmpoll.dat"
// in a folder under the same share-deny hold as the punch writer, checks that they are whole 66-byte punch
// records, appends them to "vm5500.done" beside it (so that a person or a test sees what was "stored") and
// empties "vmpoll.dat". It never loses a record: the file is emptied only after every record was copied, and
// a file it cannot take whole is left as it is. "vmpoll.bak" is never touched.
#pragma once

#include <string>

namespace standins {

inline constexpr const char* kPunchFile = "vmpoll.dat";
inline constexpr const char* kStoredPunchFile = "vm5500.done";
inline constexpr int kPunchRecordSize = 66;

struct PunchStorageResult {
    int status = 0;    // 0 stored (also no records), 1 failed, 2 not whole punch records, 3 the file is held
    int records = 0;   // records stored
    std::string note;  // the run-log note: the folder, the number of records and what went wrong
};

// Stores the punch file of the Linux folder.
PunchStorageResult StorePunches(const std::string& folder);

}  // namespace standins
