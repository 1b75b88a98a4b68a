// Whole files taken out of and put back into the live data directory while other programs may use them.
//
// A backup or an archive never zips a live file directly: a commit during the zip would tear it, and a file
// a killed writer left with a journal would go out unrepaired. The files are first copied into a private
// staging folder on the data directory's file system (engine files through the engine's consistent copy,
// the punch copy under its share-deny hold) and zipped from there. A restore extracts into such a folder and
// puts each file in place: engine files only through the engine's replacement (never over a file a process
// holds open), the punch copy only under its hold, other files by rename.
//
// A data directory on a database server holds its tables on the server, not in the folder: they are listed
// from the dictionary, and the engine's copy and replacement export and import them as data files of the
// file format, so a zip is the same whichever back-end made it and restores onto either.
//
// Every function answers 0 or an errno describing why the file was not copied or placed; the zip layer's
// item failures report it as a file-system error of the file.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace db {
class Dictionary;
}

namespace vm7740 {

// A private folder "<data directory>/.vm7740-stage-<pid>" removed with its contents when the object goes.
// Creating one first removes folders of that pattern left by processes that no longer run.
class StagingFolder {
public:
    // `dataDirectory` in Windows or Linux form. Throws rtl::Exception naming the folder when it cannot be made.
    explicit StagingFolder(const std::string& dataDirectory);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    // Linux path of the folder.
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// How a file is taken out of or put into the data directory.
enum class LiveFileKind {
    EngineFile,  // "*.btr", "*.ddf": the engine's consistent copy and replacement
    HeldFile,    // "vmpoll.bak": under the share-deny hold
    PlainFile,   // anything else
};

// The kind of a file by its name.
LiveFileKind KindOfLiveFile(const std::string& name);

// The files of a folder (Linux path) whose names match the Windows mask, in the zip layer's name order.
std::vector<std::string> MatchingFiles(const std::string& folder, const std::string& mask);

// The data files of the data directory (Windows or Linux form) whose names match the mask, in the zip layer's
// name order (btrieve::ListDataFiles). On files they are the folder's files. On a database server the folder
// holds none: they are the dictionary's three files and the files its tables are located at in the data
// directory, by the names the dictionary gives them (the names a file installation's folder holds), whether or
// not the table exists. Throws rtl::Exception when the folder's setting is malformed, db::EBtrieveError when
// the dictionary cannot be read for a reason other than its absence.
std::vector<std::string> LiveDataFiles(const std::string& dataDirectory, const std::string& mask);

// The name under which `name` exists in the folder without regard to case, else `name` itself.
std::string ExistingName(const std::string& folder, const std::string& name);

// The dictionary of the data directory (Windows or Linux form); null when it cannot be read.
std::unique_ptr<db::Dictionary> LiveDictionary(const std::string& dataDirectory);

// Why the data file at `path`, which the data directory holds under `name`, is not whole data of what the
// dictionary keeps under that name (db::DataFileMisfit): the dictionary's own files of their layouts, a table's
// file of its table ("f_dpunch.btr is damaged: it is empty (0 bytes)", "... holds records of another table than
// DLY_PUNCH"). A file the dictionary (null: none could be read) does not name need only have whole pages where
// it is a data file: one the engine does not take for one is nobody's table and fits. "" when it fits.
std::string LiveFileMisfit(const std::string& path, const std::string& name, const db::Dictionary* dictionary);

// Checks the live data files an operation will read or write, before it changes anything: the data directory's
// files matching `masks` (as LiveDataFiles lists them; one that is not there is skipped) and the files of
// `tables` (logical names; one the dictionary does not locate, or that is not there, cannot be read and is
// named; a dictionary that cannot be read is one line). Answers one line for each that does not fit
// (LiveFileMisfit): its name and why.
std::vector<std::string> MisfitLiveFiles(const std::string& dataDirectory, const std::vector<std::string>& masks,
                                         const std::vector<std::string>& tables);

// Copies the live file `source` to `target` (Linux paths; the target is written under a temporary name and
// renamed). An engine file that the engine does not take for a data file is copied as it is.
int CopyLiveFile(const std::string& source, const std::string& target, LiveFileKind kind);

// Checks every engine file of a folder whose files are to become the suite's data (a restore's staging folder
// before any of them is put in place, a restored archive's copy before the suite is switched to it): each must
// be a data file of its table (db::DataFileMisfit), the dictionary's files of the dictionary's layouts and every
// table file of the table the folder's dictionary locates at its name (the live dictionary of `dataDirectory`
// when the folder's own is missing or refused; a file no dictionary names need only be a data file). Removes
// the files that do not fit and answers one line for each: its name and why.
std::vector<std::string> MisfitDataFiles(const std::string& folder, const std::string& dataDirectory);

// Puts `staged` in place of `target` (Linux paths on one file system). A target held open (an engine
// file open in any process, the punch copy under its hold) is left as it was (EBUSY). An engine failure that no
// errno names (EIO: a database server unreachable, a commit whose outcome the server could not tell) also gives
// `why`: the engine's status and text, and whether the table may have been restored (38) or was not.
int PlaceLiveFile(const std::string& target, const std::string& staged, LiveFileKind kind, std::string* why = nullptr);

}  // namespace vm7740
