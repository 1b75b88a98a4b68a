/*
 * Copies the suite's live files into and out of a per-process staging folder, and checks them.
 * KindOfLiveFile picks how a file travels: *.btr and *.ddf files go through the engine's copy and
 * replacement, vmpoll.bak is read and replaced under a share-deny hold, and other files are copied
 * into a temporary file that is renamed over the target. LiveDataFiles lists what to copy, asking
 * the dictionary for names when the folder itself lists none. MisfitLiveFiles and MisfitDataFiles
 * name damaged or mismatched data files, the latter also deleting them from a staged folder.
 * Engine statuses become errno values, so callers see one kind of error code.
 */
#include "dbtools/vm7740/LiveFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/btrieve/FileCopy.h"
#include "platform/btrieve/Status.h"
#include "platform/db/CommitOutcome.h"
#include "platform/db/DataFileCheck.h"
#include "platform/db/Dictionary.h"
#include "platform/db/DictionaryWriter.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/EngineFile.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exception.h"
#include "platform/win/ExclusiveFile.h"
#include "platform/win/FindFile.h"
#include "platform/win/FolderFiles.h"
#include "platform/win/Paths.h"
#include "platform/zip/ZipFiles.h"

namespace vm7740 {
namespace {

// Staging folders are named with this prefix and the owning process id, which is how StagingFolder
// finds and removes leftovers of processes that no longer run.
constexpr const char* kStagePrefix = ".vm7740-stage-";
// The poller holds the punch copy only while it writes it: a few short tries get past that.
constexpr int kHoldTries = 5;
// The pause between hold tries; with five tries there are at most four pauses, as none follows the
// last.
constexpr uint32_t kHoldPause = 100;

// Zero stays zero and any status not listed becomes EIO, which PlaceLiveFile takes as its cue to
// describe the status through ReplacementFailure.
int StatusToErrno(int16_t status) {
    switch (status) {
        case 0:
            return 0;
        case 12:
            return ENOENT;
        case 18:
            return ENOSPC;
        case 85:
        case 88:
            return EBUSY;
        default:
            return EIO;
    }
}

// Why the engine did not put a table's file in place, where no errno says it (StatusToErrno answers EIO): the
// engine's status and text, and what became of the table. A replacement is one step, so the table is as it was,
// except after 38: the server may have stored it.
std::string ReplacementFailure(int16_t status) {
    const std::string error = db::EBtrieveError(status).what();
    if (status == btrieve::kStatusCommitUnknown)
        return error + "\r\nThe table may have been restored. " +
               db::MaybeStoredText("the backup's rows as the table",
                                   "look at the table's rows before you work with it or restore it again");
    return error + "\r\nThe table was not restored: it keeps its rows.";
}

// An empty folder means the current directory; anything else is a Windows path mapped to its Linux
// form.
std::string Linux(const std::string& folder) { return folder.empty() ? std::string(".") : win::MapPath(folder); }

// Copies an open file into a temporary file beside `target` and renames it into place.
int CopyDescriptor(int from, const std::string& target) {
    // mkostemp fills in the six X's, so the temporary file sits in the target's own folder and the
    // final rename replaces the target in one step within one file system.
    std::string temp = target + ".XXXXXX";
    const int to = ::mkostemp(temp.data(), O_CLOEXEC);
    if (to < 0) return errno;
    char buffer[64 * 1024];
    int error = 0;
    // Rewinds so the whole file is copied whatever the descriptor's current offset.
    if (::lseek(from, 0, SEEK_SET) < 0) error = errno;
    while (!error) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        // An interrupted read is retried; a read of zero ends the loop at end of file, and a
        // failed read ends it with error set.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        // Short writes resume where they stopped until all n bytes are out; an interrupted write
        // is retried.
        for (ssize_t done = 0; done < n && !error;) {
            const ssize_t w = ::write(to, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno != EINTR) error = errno;
            if (w > 0) done += w;
        }
    }
    struct stat st;
    // The source's access and modification times are carried over; a failure to set them is not
    // treated as an error.
    if (!error && ::fstat(from, &st) == 0) {
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(to, times);
    }
    // The data is flushed before the rename, so the target is never replaced by a copy that is
    // only partly on disk.
    if (!error && ::fsync(to) != 0) error = errno;
    if (::close(to) != 0 && !error) error = errno;
    if (!error && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    // On any failure the temporary file is removed and the target is left as it was.
    if (error) ::unlink(temp.c_str());
    return error;
}

int CopyPlain(const std::string& source, const std::string& target) {
    // O_NONBLOCK keeps open from waiting on a FIFO or device; fstat then refuses anything but a
    // regular file with EINVAL.
    const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno;
    struct stat st;
    int error = ::fstat(fd, &st) != 0 ? errno : (S_ISREG(st.st_mode) ? 0 : EINVAL);
    if (!error) error = CopyDescriptor(fd, target);
    ::close(fd);
    return error;
}

// The punch copy's share-deny hold, tried a few times; null with *error set when it was not obtained.
std::unique_ptr<win::ExclusiveFile> Hold(const std::string& path, int* error) {
    // Each failed try maps EWOULDBLOCK and EAGAIN to EBUSY, and only EBUSY is retried. Example:
    // five busy tries in a row give null with EBUSY.
    for (int attempt = 0;; ++attempt) {
        win::ShareOpenError failure;
        auto file = win::ExclusiveFile::Open(path, win::ShareOpenMode::Read, &failure);
        if (file) return file;
        *error = failure.error == EWOULDBLOCK || failure.error == EAGAIN ? EBUSY : failure.error;
        if (*error != EBUSY || attempt + 1 >= kHoldTries) return nullptr;
        rtl::Sleep(kHoldPause);
    }
}

// Signal 0 only checks that the process exists; EPERM means it exists under another user, so it
// counts as running.
bool ProcessRuns(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

}  // namespace

// Before making its own folder, removes every staging folder beside the data whose process id is
// not this process and no longer runs.
StagingFolder::StagingFolder(const std::string& dataDirectory) {
    namespace fs = std::filesystem;
    const std::string parent = Linux(dataDirectory);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(parent, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kStagePrefix, 0) != 0) continue;
        // A name with no number after the prefix gives 0, which ProcessRuns treats as not running,
        // so such a folder is removed.
        const pid_t pid = static_cast<pid_t>(std::atol(name.c_str() + std::char_traits<char>::length(kStagePrefix)));
        if (pid != ::getpid() && !ProcessRuns(pid)) fs::remove_all(entry.path(), ec);
    }
    path_ = parent + "/" + kStagePrefix + std::to_string(::getpid());
    // A folder left by an earlier run with the same process id is cleared first, so the stage
    // starts empty; if it cannot be made, construction throws.
    fs::remove_all(path_, ec);
    if (!fs::create_directory(path_, ec))
        throw rtl::Exception("Cannot create the folder " + path_ + ": " + ec.message());
}

StagingFolder::~StagingFolder() {
    std::error_code ec;
    // Removes the stage and everything in it, ignoring errors.
    std::filesystem::remove_all(path_, ec);
}

LiveFileKind KindOfLiveFile(const std::string& name) {
    if (win::MatchesMask(name, "*.btr") || win::MatchesMask(name, "*.ddf")) return LiveFileKind::EngineFile;
    if (win::SameName(name, "vmpoll.bak")) return LiveFileKind::HeldFile;
    return LiveFileKind::PlainFile;
}

std::vector<std::string> MatchingFiles(const std::string& folder, const std::string& mask) {
    return win::FolderFiles(folder, mask);
}

std::vector<std::string> LiveDataFiles(const std::string& dataDirectory, const std::string& mask) {
    const std::string live = Linux(dataDirectory);
    // Where the folder holds no files (a database server), the dictionary names them: its own three files and
    // the files its tables are located at in the data directory.
    const auto dictionaryFiles = [&]() -> std::vector<std::string> {
        std::vector<std::string> all;
        try {
            const db::Dictionary dictionary(dataDirectory);
            all = {"FILE.DDF", "FIELD.DDF", "INDEX.DDF"};
            for (const std::string& name : dictionary.TableNames()) {
                const db::TableDef& table = *dictionary.FindTable(name);
                const std::string file = table.FileName();
                // The location's part before the file name is its folder; an empty folder means
                // the data directory itself.
                const std::string folder = table.location.substr(0, table.location.size() - file.size());
                // A table located in another folder is not the data directory's, as its file would not be there.
                std::error_code ec;
                // equivalent gives false with ec set when either path is missing, so such a table
                // is skipped as well.
                if (file.empty() || (!folder.empty() && !std::filesystem::equivalent(win::MapPath(folder), live, ec)))
                    continue;
                all.push_back(file);
            }
        } catch (const db::EBtrieveError& error) {
            // Only a missing dictionary is taken as empty; any other engine error propagates to
            // the caller.
            if (error.Status() != btrieve::kStatusFileNotFound) throw;
            return {};  // no dictionary: nothing of the suite's is there
        }
        return all;
    };
    std::vector<std::string> names;
    // A nonzero result from the engine's listing becomes an exception carrying the engine's last
    // error text.
    if (btrieve::ListDataFiles(live, mask, dictionaryFiles, names) != 0) throw rtl::Exception(btrieve::LastErrorText());
    return names;
}

// Gives the folder's own spelling of a name matching under SameName; if the exact name exists
// (lstat, so links count) or the folder cannot be opened, the name comes back as given.
std::string ExistingName(const std::string& folder, const std::string& name) {
    struct stat st;
    if (::lstat((folder + "/" + name).c_str(), &st) == 0) return name;
    if (DIR* dir = ::opendir(folder.c_str())) {
        std::string found = name;
        while (dirent* d = ::readdir(dir))
            if (win::SameName(d->d_name, name)) {
                found = d->d_name;
                break;
            }
        ::closedir(dir);
        return found;
    }
    return name;
}

std::unique_ptr<db::Dictionary> LiveDictionary(const std::string& dataDirectory) {
    try {
        // Any failure to read the dictionary gives null, letting callers check files without table
        // definitions.
        return std::make_unique<db::Dictionary>(dataDirectory);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::string LiveFileMisfit(const std::string& path, const std::string& name, const db::Dictionary* dictionary) {
    // The dictionary's own files are looked up first, then the live dictionary by file name; with
    // neither, a file the engine refuses as not a data file counts as no misfit.
    const db::TableDef* def = db::DictionaryFileDef(name);
    if (!def && dictionary) def = dictionary->FindByFileName(name);
    if (!def) {
        db::EngineFile probe;
        if (probe.Open(path, db::kOpenReadOnly) == btrieve::kStatusNotADataFile) return "";
    }
    return db::DataFileMisfit(path, def);
}

std::vector<std::string> MisfitLiveFiles(const std::string& dataDirectory, const std::vector<std::string>& masks,
                                         const std::vector<std::string>& tables) {
    const std::string live = Linux(dataDirectory);
    std::unique_ptr<db::Dictionary> dictionary;
    std::string unread;
    try {
        // A dictionary that cannot be read is kept as its message instead of thrown, so the files
        // can still be checked.
        dictionary = std::make_unique<db::Dictionary>(dataDirectory);
    } catch (const std::exception& error) {
        unread = error.what();
    }
    std::vector<std::string> misfits, checked;
    // True when the name was already checked under SameName, so a file matched by two masks, or a
    // table already met through a mask, is judged once.
    auto seen = [&](const std::string& name) {
        if (std::any_of(checked.begin(), checked.end(), [&](const std::string& c) { return win::SameName(c, name); }))
            return true;
        checked.push_back(name);
        return false;
    };
    for (const std::string& mask : masks)
        for (const std::string& name : LiveDataFiles(dataDirectory, mask)) {
            if (seen(name)) continue;
            const std::string path = live + "/" + name;
            // Listed but not there: a table the dictionary names that a server does not hold.
            db::EngineFile probe;
            if (probe.Open(path, db::kOpenReadOnly) == btrieve::kStatusFileNotFound) continue;
            probe.Close();
            if (const std::string why = LiveFileMisfit(path, name, dictionary.get()); !why.empty())
                misfits.push_back(name + " " + why);
        }
    // Without the dictionary no table can be found: said once.
    if (!dictionary && !tables.empty()) misfits.push_back("The dictionary cannot be read: " + unread);
    // With no dictionary the named tables are skipped, their absence having been said once above.
    for (const std::string& table : dictionary ? tables : std::vector<std::string>{}) {
        const db::TableDef* def = dictionary->FindTable(table);
        if (!def) {
            misfits.push_back(table + " cannot be found in the dictionary of " + dataDirectory);
            continue;
        }
        if (seen(def->FileName())) continue;
        // The table's file is checked at its dictionary location, which may lie outside the data
        // directory.
        const std::string why = db::DataFileMisfit(db::DataFilePath(dataDirectory, def->location), def);
        if (!why.empty()) misfits.push_back(def->FileName() + " " + why);
    }
    return misfits;
}

int CopyLiveFile(const std::string& source, const std::string& target, LiveFileKind kind) {
    switch (kind) {
        case LiveFileKind::EngineFile: {
            const int16_t status = btrieve::CopyDataFile(source, target);
            // Not a data file: nobody commits to it through the engine, so it goes as it is.
            return status == 30 ? CopyPlain(source, target) : StatusToErrno(status);
        }
        case LiveFileKind::HeldFile: {
            int error = 0;
            auto hold = Hold(source, &error);
            // The copy reads through the held descriptor; the hold is released when it goes out of
            // scope after the copy.
            return hold ? CopyDescriptor(hold->Descriptor(), target) : error;
        }
        case LiveFileKind::PlainFile:
            break;
    }
    return CopyPlain(source, target);
}

std::vector<std::string> MisfitDataFiles(const std::string& folder, const std::string& dataDirectory) {
    std::vector<std::string> misfits;
    // A refused file is named with its fault and deleted from the folder, so it is never put in
    // place.
    auto refuse = [&](const std::string& name, const std::string& why) {
        misfits.push_back(name + " " + why);
        ::unlink((folder + "/" + name).c_str());
    };
    int dictionaryFiles = 0;
    // Only recognised dictionary files that pass their check count towards a whole dictionary.
    for (const std::string& name : MatchingFiles(folder, "*.ddf")) {
        const db::TableDef* def = db::DictionaryFileDef(name);
        const std::string why = db::DataFileMisfit(folder + "/" + name, def);
        if (!why.empty())
            refuse(name, why);
        else if (def)
            ++dictionaryFiles;
    }
    // The tables are those of the dictionary that will be in use: the folder's own when it is whole.
    std::unique_ptr<db::Dictionary> dictionary;
    // Example: three sound .ddf files that DictionaryFileDef recognises give three, so the
    // folder's own dictionary is read; with two, the data directory's dictionary is used instead.
    const bool ownWhole = dictionaryFiles == 3;
    try {
        dictionary = std::make_unique<db::Dictionary>(ownWhole ? folder : dataDirectory);
    } catch (const std::exception&) {
        dictionary.reset();  // none to go by: a table file need only be a data file
    }
    for (const std::string& name : MatchingFiles(folder, "*.btr")) {
        const db::TableDef* def = dictionary ? dictionary->FindByFileName(name) : nullptr;
        const std::string why = db::DataFileMisfit(folder + "/" + name, def);
        if (!why.empty()) refuse(name, why);
    }
    return misfits;
}

int PlaceLiveFile(const std::string& target, const std::string& staged, LiveFileKind kind, std::string* why) {
    struct stat st;
    // Whether the target exists as a regular file decides whether vmpoll.bak is held before being
    // replaced.
    const bool exists = ::lstat(target.c_str(), &st) == 0;
    switch (kind) {
        case LiveFileKind::EngineFile: {
            // why is filled only when the engine's replacement fails with EIO, and only when the
            // caller passed a place for it.
            const int16_t status = btrieve::ReplaceDataFile(target, staged);
            const int error = StatusToErrno(status);
            if (error == EIO && why) *why = ReplacementFailure(status);
            return error;
        }
        case LiveFileKind::HeldFile:
            if (exists && S_ISREG(st.st_mode)) {
                int error = 0;
                auto hold = Hold(target, &error);
                if (!hold) return error;
                // The rename happens while the hold is still held, and its errno is returned when
                // it fails.
                return ::rename(staged.c_str(), target.c_str()) == 0 ? 0 : errno;
            }
            break;
        case LiveFileKind::PlainFile:
            break;
    }
    // Plain files, and vmpoll.bak where no regular file stands, are renamed over the target, so
    // the staged file must be on the same file system.
    return ::rename(staged.c_str(), target.c_str()) == 0 ? 0 : errno;
}

}  // namespace vm7740
