// Whole data files copied out of and put back into a live data directory, while other processes may hold
// them open and commit to them.
//
// CopyDataFile takes a consistent copy: the source is opened through the engine (so a journal left by a dead
// writer is rolled back first) and every page is copied in one step under a read lock, so a commit can
// neither tear the copy nor make it start over. ReplaceDataFile puts a new file in place of one that no
// process holds open. Both take Windows or Linux paths, mapped as the engine maps them, and answer an engine
// status; neither ever rewrites a file in place.
//
// A data file whose folder is on a database server (StorageLocation) travels in the same file format: the
// copy exports the table, read in one snapshot, into a self-contained data file of the file format (record
// positions kept), and the replacement imports such a file as the table, in one server transaction, only
// while no client on any workstation holds the table open (88 otherwise). So a backup is the same whichever
// back-end made it, and restores into either. A copy onto a server folder is such an import of the copy.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace btrieve {

// Copies the data file `source` to `target` (written to a temporary file in the target's folder and renamed
// into place, with the source's modification time). Returns 0; 12 no source; 30 not a data file (nothing is
// copied: the caller decides what to do with such a file); 85 the read lock was not granted within the busy
// timeout; 88 the source is open exclusively; 18 disk full; 25 the target cannot be written. On any failure
// the target is as it was and no temporary file remains. A target in a folder on a database server is the
// table: the copy, made in the system's temporary folder, is imported as ReplaceDataFile does (88 while the
// table is open anywhere, 20, 25, 38 as a replacement answers).
int16_t CopyDataFile(const std::string& source, const std::string& target);

// Reads every page of the data file `source` (Windows or Linux path) and checks every index against the
// records: the integrity check of the file's own engine. A file whose header and specification read may still
// hold a page that cannot be read (a damaged disk block, a file overwritten in part): an open, a stat and the
// reads that miss the page pass, and a copy carries the page along. On a database server the check reads the
// table as its copy (CopyDataFile) would hold it. Returns 0 when the file is whole; 2 when it is damaged
// (LastErrorText gives the first fault found, in the words of the file's engine: "Page 9: btreeInitPage()
// returns error code 11"); 12 no file; 30 not a data file; 85 the read lock was not granted within the busy
// timeout.
int16_t CheckDataFile(const std::string& source);

// Renames `newFile` over `target`, only while no process holds `target` open (88 otherwise, the target
// untouched; opens tried meanwhile answer 88). A journal a dead writer left beside the old target is removed
// first: it belongs to the old file and must never be played into the new one. The new file is not checked,
// and must lie on the target's file system. A missing target is created. Returns 0; 12 no new file; 88; 25
// the rename failed; on a server folder (an import) also 20, and 38 when the server could not tell whether it
// stored the table.
int16_t ReplaceDataFile(const std::string& target, const std::string& newFile);

// Where to build a new data file that ReplaceDataFileFrom then puts in place of `target` (Windows or Linux
// path): beside the target in a folder of files (the rename stays on one file system), in the system's
// temporary folder for a folder on a database server (a file made in that folder would be one of its
// tables). Returns 0 with `temporary` (a Linux path); 20 when the folder's setting is malformed.
int16_t TemporaryDataFilePath(const std::string& target, std::string& temporary);

// Puts the finished data file `temporary` (made at TemporaryDataFilePath) in place of `target` in one step,
// so that no reader ever meets half a file: a rename in a folder of files (opens of the old file read on in
// it; 25 when the rename fails), an import on a database server (88 while the table is open anywhere, 20,
// 25, 38 when the server could not tell whether it stored it; the temporary file is removed either way).
// Returns 0 when done.
int16_t ReplaceDataFileFrom(const std::string& temporary, const std::string& target);

// The data files in `folder` (Windows or Linux path) whose names match the Windows `mask`, in the zip layer's
// name order. In a folder of files they are the folder's files that match. A folder on a database server
// holds none, and the server keeps table names without their case: there they are the names `named` gives
// (the caller's dictionary: its files and the files of its tables in the folder, spelled as a folder of files
// holds them) that match, whether or not their table exists; `named` is called only there. Returns 0; 20
// when the folder's setting is malformed (LastErrorText says why).
int16_t ListDataFiles(const std::string& folder, const std::string& mask,
                      const std::function<std::vector<std::string>()>& named, std::vector<std::string>& out);

// For the storages' copies (Storage::CopyOut): makes a temporary file beside `target` (the new file mode),
// lets `write` fill it and renames it over the target; on failure the temporary file is removed. Returns
// `write`'s status, 18 or 25 when the temporary file cannot be made, 25 when the rename fails.
int16_t WriteAndRename(const std::string& target, const std::function<int16_t(const std::string& temp)>& write);

}  // namespace btrieve
