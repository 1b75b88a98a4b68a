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
// WriteBufToDisk" when it cannot be opened and "Error writing <file> file in WriteBufToDisk" on a short write.
void WriteBufToDisk(const void* buffer, size_t count, const std::string& fileName);

// The text and CR LF appended with WriteBufToDisk.
void AppendLine(std::string_view text, const std::string& fileName);

namespace testing {
// Makes OpenForAppend fail for every name the predicate accepts (nothing when empty). For tests of the
// writers' answers to a file that cannot be opened at a given moment.
void SetOpenFault(std::function<bool(const std::string& fileName)> fault);
}  // namespace testing

}  // namespace poller
