// The record a restored archive copy keeps in its own folder: the names of the files the restore extracts
// there, written before the first of them. It tells a copy this program restored from any other folder's
// files, so that a restore goes only into an empty folder or over such a copy, and Unarchive (or a restore
// that failed) removes only the files a restore brought, whatever the INI keys name.
//
// The record is the file ".vm7740-restored" of the folder, one name a line, replaced whole at each write.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vm7740 {

inline constexpr char kRestoredCopyRecord[] = ".vm7740-restored";

// The names the folder's record holds (Windows or Linux folder); nullopt when it holds no record.
std::optional<std::vector<std::string>> RestoredCopyNames(const std::string& folder);

// Writes the record of the folder: `names` joined with the names an earlier record there holds (without
// regard to case). Throws win::EFileError naming the file when it cannot be written.
void RecordRestoredCopy(const std::string& folder, const std::vector<std::string>& names);

// How a folder may take a restored archive.
enum class RestoreFolderUse {
    Empty,         // nothing in it
    RestoredCopy,  // only the record and files it names (and what an extraction killed part-way left of them)
    Other,         // anything else: files of someone's, a folder, a copy without record
};
RestoreFolderUse UseOfRestoreFolder(const std::string& folder);

// The folder's files (Linux paths) that its record names, with the temporary files an extraction of them
// killed part-way left; empty without a record.
std::vector<std::string> RestoredCopyFiles(const std::string& folder);

// Removes the files of the record and then the record itself (not the folder). False when a file stayed.
bool RemoveRestoredCopy(const std::string& folder);

// Removes the record once its files are gone.
void ForgetRestoredCopy(const std::string& folder);

}  // namespace vm7740
