// Appending to files held without sharing: the punch files and the poller's raw-message and debug logs.
//
// A handle is a share-deny open (win::ExclusiveFile): while it is held no other share-deny open of the file,
// from this or another process, succeeds. File names are relative to the current folder unless a full path
// is given.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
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

// Small files whose presence records a state that must survive a crash (the punch writer's batch marker).
// WriteDurably replaces the file's content and forces it to the disk (a new name is made durable by the
// RenameDurably that follows), raising "Error writing <file> file to disk"; RenameDurably and RemoveDurably
// change the folder and force its entries to the disk before they return, raising "Error renaming <file>
// file on disk" and "Error removing <file> file from disk" (a missing file is no error for RemoveDurably).
void WriteDurably(const std::string& fileName, const std::string& bytes);
void RenameDurably(const std::string& from, const std::string& to);
void RemoveDurably(const std::string& fileName);
// The whole content of a file; nullopt when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& fileName);
// Whether the file holds the bytes at that offset (-1: the file was missing then, the bytes are at its start):
// after a kill, whether a write noted before it was made.
bool FileHoldsAt(const std::string& fileName, long long offset, const std::string& bytes);

namespace testing {
// Makes OpenForAppend fail for every name the predicate accepts (nothing when empty). For tests of the
// writers' answers to a file that cannot be opened at a given moment.
void SetOpenFault(std::function<bool(const std::string& fileName)> fault);
// Called with the name of every file SyncFileToDisk has forced to the disk (nothing when empty).
void SetSyncObserver(std::function<void(const std::string& fileName)> observer);
// Makes SyncFileToDisk fail for every name the predicate accepts (nothing when empty): a disk that refuses
// to force data out (EIO, or ENOSPC on a network folder).
void SetSyncFault(std::function<bool(const std::string& fileName)> fault);
// Makes CutFileBack fail for every name the predicate accepts (nothing when empty): a file another program
// holds, or a disk that refuses the change.
void SetCutFault(std::function<bool(const std::string& fileName)> fault);
// Called after every step that changes a file on the disk (appends, syncs, cuts, durable writes, renames,
// removals) with the step and the file's name, such as "write vmpoll.dat": a test can end the process right
// after any step.
void SetStepObserver(std::function<void(const std::string& step)> observer);
}  // namespace testing

}  // namespace poller
