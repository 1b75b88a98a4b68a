// Errors of the zip layer: the classes and codes that item failures report, the texts of the layer's own
// codes, the exceptions raised for archive-wide failures, and a seam that lets tests make a write or an
// extraction fail as a full disk would.
#pragma once

#include <functional>
#include <string>

#include "platform/rtl/Exception.h"

namespace archive {

// What was being done to an item when it failed.
enum class TProcessType { ptAdd, ptExtract, ptMove };

// Where an error code comes from: the operating system (an errno), libzip (a ZIP_ER_* code) or this layer.
enum class TErrorClass { ecFileSystem, ecZip, ecOwn };

// The layer's own error codes (class ecOwn).
inline constexpr int kZipCannotOpen = 1;         // the archive file cannot be opened or read
inline constexpr int kZipNotAZipFile = 2;        // the file is not a zip archive
inline constexpr int kZipUserAbort = 3;          // a progress handler answered abort
inline constexpr int kZipEmptyArchive = 4;       // the write would leave an archive without entries
inline constexpr int kZipBusy = 5;               // an operation of this archive object is running
inline constexpr int kZipWriteFailed = 6;        // the archive could not be written
inline constexpr int kZipDuplicateName = 7;      // an entry of that name (any letter case) exists or is queued
inline constexpr int kZipUnsafeName = 8;         // a stored name that cannot be extracted inside the folder
inline constexpr int kZipBadCrc = 9;             // the entry's data does not match its checksum
inline constexpr int kZipUnsupportedEntry = 10;  // an encrypted entry or an unknown compression method
inline constexpr int kZipNoArchive = 11;         // no archive is open

// The text of one of the layer's own codes.
std::string ErrorText(int code);
// The text of a code of any class: strerror for the file system, libzip's text for its codes.
std::string ErrorText(TErrorClass errorClass, int code);

// An archive-wide failure: the whole add, save, open or extraction did not happen.
class EZipError : public rtl::Exception {
public:
    EZipError(TErrorClass errorClass, int code, const std::string& message)
        : rtl::Exception(message), errorClass_(errorClass), code_(code) {}
    TErrorClass ErrorClass() const { return errorClass_; }
    int ErrorCode() const { return code_; }

private:
    TErrorClass errorClass_;
    int code_;
};

// A progress handler answered abort; the message is ErrorText(kZipUserAbort).
class EZipUserAbort : public EZipError {
public:
    EZipUserAbort() : EZipError(TErrorClass::ecOwn, kZipUserAbort, ErrorText(kZipUserAbort)) {}
};

// Test seam for the callers' tests, unused by the programs. Each rule answers an errno (ENOSPC, EIO) to make
// that operation fail as the disk would, or 0 to let it run: `archiveWrite` gets the Linux path of an
// archive about to be written (the write then fails whole, the file stays as it was), `extract` the stored
// name of an entry about to be extracted (an item failure of class ecFileSystem; the target stays as it was).
struct DiskFaults {
    std::function<int(const std::string& archivePath)> archiveWrite;
    std::function<int(const std::string& storedName)> extract;
};
void SetDiskFaults(DiskFaults faults);
const DiskFaults& CurrentDiskFaults();

}  // namespace archive
