// Appending to files held without sharing: the punch files and the poller's raw-message and debug logs.
//
// A handle is a share-deny open (win::ExclusiveFile): while it is held no other share-deny open of the file,
// from this or another process, succeeds. File names are relative to the current folder unless a full path
// is given.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace win {
class ExclusiveFile;
}

namespace poller {

using TFileHandle = std::unique_ptr<win::ExclusiveFile>;

// Closes the handle when it is open; afterwards it is not.
void CloseFileHandle(TFileHandle& handle);

// Opens the file for writing without sharing, creating it when missing, and moves to its end. False (and no
// handle) when it cannot be created, opened or positioned.
bool OpenForAppend(const std::string& fileName, TFileHandle& handle);

// Appends count bytes to the file, opened and closed around the write. Raises "Unable to open <file> file in
// WriteBufToDisk" when it cannot be opened and "Error writing <file> file in WriteBufToDisk" on a failed or
// short write, after cutting the file back to its size before the write: the file never keeps part of a buffer.
void WriteBufToDisk(const void* buffer, size_t count, const std::string& fileName);

// The file's size in bytes, -1 when it cannot be read (missing).
long long FileSize(const std::string& fileName);

// Cuts the file back to a size it had (a missing file's -1 leaves it empty); false when it cannot.
bool CutFileBack(const std::string& fileName, long long size);

// Forces the file's data to the disk, and with withFolder also its folder's entries (needed once after the
// file was created). Raises "Error syncing <file> file to disk" when the file cannot be opened or synced.
void SyncFileToDisk(const std::string& fileName, bool withFolder);

// The text and CR LF appended with WriteBufToDisk.
void AppendLine(std::string_view text, const std::string& fileName);

namespace testing {
// Makes OpenForAppend fail for every name the predicate accepts (nothing when empty). For tests of the
// writers' answers to a file that cannot be opened at a given moment.
void SetOpenFault(std::function<bool(const std::string& fileName)> fault);
// Called with the name of every file SyncFileToDisk has forced to the disk (nothing when empty).
void SetSyncObserver(std::function<void(const std::string& fileName)> observer);
}  // namespace testing

}  // namespace poller
