/*
 * Moves the punch file's records into the stored file without losing any of them. StorePunches
 * opens vmpoll.dat with share-deny, reads it whole and checks the records with FirstBadRecord. It
 * then appends the records to vm5500.done and only after that truncates the punch file, still
 * through the same open handle. Every exit goes through finish, which sets the status and writes
 * the note from the record count known at that moment.
 */
#include "tools/standins/PunchStorage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/win/AtomicFile.h"
#include "platform/win/ExclusiveFile.h"
#include "platform/win/SystemErrors.h"

namespace standins {
namespace {

// The number (from 1) of the first record that is not a whole punch record ending in CR LF, or 0.
int FirstBadRecord(const std::string& data) {
    // Walks the data in 66-byte steps and checks bytes 64 and 65 of each record. A 132-byte file
    // passes; a 100-byte file gives 2, since only 34 bytes remain for the second record.
    const size_t size = kPunchRecordSize;
    for (size_t start = 0; start < data.size(); start += size) {
        const int number = static_cast<int>(start / size) + 1;
        if (data.size() - start < size || data[start + 64] != '\r' || data[start + 65] != '\n') return number;
    }
    return 0;
}

// Reads to end of file; false on a read error, with errno left for the caller's message.
bool ReadAll(win::ExclusiveFile& file, std::string& data) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = file.Read(buffer, sizeof buffer);
        if (n < 0) return false;
        if (n == 0) return true;
        data.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace

PunchStorageResult StorePunches(const std::string& folder) {
    PunchStorageResult result;
    const std::string path = folder + "/" + kPunchFile;
    // result.records is still 0 on every exit before the copy, so failure notes report 0 records.
    const auto finish = [&](int status, const std::string& problem) {
        result.status = status;
        result.note = "folder " + folder + ", " + std::to_string(result.records) + " records";
        if (!problem.empty()) result.note += "; " + problem;
        return result;
    };

    win::ShareOpenError error;
    auto file = win::ExclusiveFile::Open(path, win::ShareOpenMode::ReadWrite, &error);
    if (!file) {
        // A missing punch file means there is nothing to store, so the status is 0.
        if (error.code == win::kErrorFileNotFound) return finish(0, "");
        if (error.code == win::kErrorSharingViolation) return finish(3, std::string(kPunchFile) + " in use");
        return finish(1, "cannot open " + std::string(kPunchFile) + ": " + error.text);
    }
    std::string data;
    if (!ReadAll(*file, data)) return finish(1, "cannot read " + std::string(kPunchFile) + ": " + std::strerror(errno));
    if (data.empty()) return finish(0, "");
    // A damaged file is refused before anything is copied, and the file is left as it is.
    if (const int bad = FirstBadRecord(data))
        return finish(2, "record " + std::to_string(bad) + " of " + kPunchFile + " is not a whole punch record");

    try {
        const std::string done = folder + "/" + kStoredPunchFile;
        // Rewrites the whole stored file with the new records appended; a missing stored file
        // starts empty.
        win::WriteFileAtomic(done, win::ReadFileContents(done).value_or("") + data);
    } catch (const std::exception& e) {
        return finish(1, e.what());
    }
    // Counted only once the copy has succeeded.
    result.records = static_cast<int>(data.size() / kPunchRecordSize);
    // The file is emptied through the handle still held, and the change is flushed to disk. On
    // failure the records are already in the stored file, so the note says "stored".
    if (::ftruncate(file->Descriptor(), 0) != 0 || ::fsync(file->Descriptor()) != 0)
        return finish(1, std::string("stored, but cannot empty ") + kPunchFile + ": " + std::strerror(errno));
    return finish(0, "");
}

}  // namespace standins
