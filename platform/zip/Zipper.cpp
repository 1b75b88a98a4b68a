/*
 * Queues files of a folder and writes them into a zip archive through libzip in one pass, at Save
 * or CloseArchive. AddFiles opens each matching file and keeps its descriptor in the shared State.
 * Write hands each queued file to a FileSource, which libzip reads during zip_close while the
 * source reports item progress and records an abort. State also tracks the names already in the
 * archive, whether the next write must replace the file, whether anything is pending, and a busy
 * flag that BusyGuard holds for each operation, so a second operation started from a handler fails
 * with kZipBusy.
 */
#include "platform/zip/Zipper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/win/FolderFiles.h"
#include "platform/win/Paths.h"
#include "platform/zip/ZipFiles.h"

namespace archive {

namespace {

// Deflate level used for every added entry; 9 is zlib's strongest level.
constexpr int kCompressionLevel = 9;

// One file waiting for the next write: its name (used both as the stored name and inside the base
// folder), the descriptor opened by AddFiles, and the size and modification time that fstat read
// at that moment.
struct QueuedFile {
    std::string name;
    int fd = -1;
    std::uint64_t size = 0;
    time_t mtime = 0;
};

// A source of libzip's own kind over a file opened at queue time: it counts the bytes libzip reads and turns
// them into the item's progress reports. libzip frees it (and so closes the file) with the archive object.
class FileSource {
public:
    FileSource(QueuedFile file, const TArchiveItemProgressEvent* handler, bool* aborted)
        : file_(std::move(file)), progress_(handler, file_.name, file_.size), aborted_(aborted) {
        zip_error_init(&error_);
    }
    ~FileSource() {
        if (file_.fd >= 0) ::close(file_.fd);
        zip_error_fini(&error_);
    }

    // Static entry point that libzip calls with the pointer given to zip_source_function; it
    // forwards every command to that object.
    static zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
        return static_cast<FileSource*>(state)->Handle(data, length, command);
    }

private:
    zip_int64_t Handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        switch (command) {
            case ZIP_SOURCE_OPEN:
                // Rewinding on each open lets libzip read the file from the start again, and
                // resetting the byte count makes progress restart with it.
                if (::lseek(file_.fd, 0, SEEK_SET) < 0) return Fail(ZIP_ER_SEEK, errno);
                done_ = 0;
                // Progress calls answer true to abort; Abort then fails the open with
                // ZIP_ER_CANCELLED.
                return progress_.Start() ? Abort() : 0;
            case ZIP_SOURCE_READ: {
                ssize_t n;
                // Reads interrupted by a signal are retried; any other read error fails the source
                // with the errno attached.
                do {
                    n = ::read(file_.fd, data, length);
                } while (n < 0 && errno == EINTR);
                if (n < 0) return Fail(ZIP_ER_READ, errno);
                done_ += static_cast<std::uint64_t>(n);
                // A zero-byte read means end of file and closes the item's progress; otherwise the
                // running total goes to Advance, so after reads of 65536 and 10000 bytes it
                // receives 75536.
                const bool abort = n == 0 ? progress_.Finish() : progress_.Advance(done_);
                return abort ? Abort() : n;
            }
            case ZIP_SOURCE_CLOSE:
                return 0;
            case ZIP_SOURCE_STAT: {
                auto* st = static_cast<zip_stat_t*>(data);
                // Size and time come from the fstat done at queue time, not from the file as it is
                // now.
                zip_stat_init(st);
                st->size = file_.size;
                st->mtime = file_.mtime;
                st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
                return sizeof(*st);
            }
            case ZIP_SOURCE_ERROR:
                // Copies the stored error into libzip's buffer so libzip can report why a command
                // returned -1.
                return zip_error_to_data(&error_, data, length);
            case ZIP_SOURCE_FREE:
                // libzip owns the object once zip_source_function succeeds and sends FREE when it
                // drops the source; deleting here runs the destructor, which closes the file.
                delete this;
                return 0;
            case ZIP_SOURCE_SUPPORTS:
                // Tells libzip which commands are handled; any other command reaches the default
                // case and fails as unsupported.
                return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                      ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
            default:
                return Fail(ZIP_ER_OPNOTSUPP, 0);
        }
    }
    zip_int64_t Fail(int zipError, int systemError) {
        zip_error_set(&error_, zipError, systemError);
        return -1;
    }
    zip_int64_t Abort() {
        *aborted_ = true;
        return Fail(ZIP_ER_CANCELLED, 0);
    }

    QueuedFile file_;
    ItemProgress progress_;
    bool* aborted_;
    std::uint64_t done_ = 0;
    zip_error_t error_;
};

std::string ZipErrorText(int code) { return ErrorText(TErrorClass::ecZip, code); }

}  // namespace

// Per-archive state, present only while an archive is open; a null state_ means no archive is
// open.
struct Zipper::State {
    std::string fileName;  // as given
    std::string path;      // Linux path
    bool replace = false;  // a new archive whose first write replaces whatever file is at `path`
    bool pending = false;  // something to write: a new archive, queued files or a changed comment
    bool busy = false;
    std::vector<std::string> entries;  // names written
    std::vector<QueuedFile> queued;

    // The State owns the queued descriptors, so dropping it, or its queue, closes them.
    ~State() { DropQueue(); }
    void DropQueue() {
        for (QueuedFile& f : queued)
            if (f.fd >= 0) ::close(f.fd);
        queued.clear();
    }
    // True when the name matches, by win::SameName, an entry already written or a file already
    // queued, so adding the same mask twice before a write reports the second set as duplicates.
    bool HasName(const std::string& name) const {
        auto same = [&](const std::string& n) { return win::SameName(n, name); };
        return std::any_of(entries.begin(), entries.end(), same) ||
               std::any_of(queued.begin(), queued.end(), [&](const QueuedFile& f) { return same(f.name); });
    }
};

namespace {
// Marks the archive object busy for the length of one operation.
class BusyGuard {
public:
    // Refuses a second operation while one is running on the same archive, such as an AddFiles or
    // Save called from a progress handler during a write.
    explicit BusyGuard(bool& busy) : busy_(busy) {
        if (busy_) throw EZipError(TErrorClass::ecOwn, kZipBusy, ErrorText(kZipBusy));
        busy_ = true;
    }
    // Clears the flag on every exit, including exceptions.
    ~BusyGuard() { busy_ = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    bool& busy_;
};
}  // namespace

Zipper::Zipper() = default;

Zipper::~Zipper() = default;

const std::string& Zipper::FileName() const {
    // Lets FileName return a reference while no archive is open.
    static const std::string none;
    return state_ ? state_->fileName : none;
}

void Zipper::SetFileName(const std::string& path) {
    // The old archive's pending work is written first; if that write throws, the exception
    // propagates and the new path is not opened.
    CloseArchive();
    if (!path.empty()) Open(path, false);
}

void Zipper::NewArchive(const std::string& path) {
    CloseArchive();
    Open(path, true);
}

void Zipper::Open(const std::string& fileName, bool replace) {
    // The new State is built apart and assigned to state_ only at the end, so a throw leaves no
    // archive open. A new archive starts pending so that it is written even with no files added.
    // An existing file is read once for its entry names and comment, then discarded unchanged; a
    // missing file leaves both empty and is created at the first write.
    auto state = std::make_unique<State>();
    state->fileName = fileName;
    state->path = MapArchivePath(fileName);
    state->replace = replace;
    state->pending = replace;
    comment_.clear();
    struct stat st;
    if (!replace && ::stat(state->path.c_str(), &st) == 0) {
        int error = 0;
        zip_t* za = zip_open(state->path.c_str(), ZIP_RDONLY, &error);
        if (!za) {
            // A file that libzip sees as not a zip, or as inconsistent, becomes kZipNotAZipFile;
            // any other open failure becomes kZipCannotOpen, with libzip's reason appended to the
            // message.
            const int code = error == ZIP_ER_NOZIP || error == ZIP_ER_INCONS ? kZipNotAZipFile : kZipCannotOpen;
            throw EZipError(TErrorClass::ecOwn, code, ArchiveMessage(ErrorText(code), fileName, ZipErrorText(error)));
        }
        const zip_int64_t count = zip_get_num_entries(za, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            // Raw names keep the stored bytes, so duplicate checks compare exactly what is in the
            // archive; a name libzip cannot return is kept as an empty string so the entry still
            // counts.
            const char* name = zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
            state->entries.emplace_back(name ? name : "");
        }
        int length = 0;
        if (const char* comment = zip_get_archive_comment(za, &length, ZIP_FL_ENC_RAW))
            comment_.assign(comment, static_cast<size_t>(length));
        zip_discard(za);
    }
    state_ = std::move(state);
}

void Zipper::SetZipfileComment(const std::string& comment) {
    comment_ = comment;
    // Marks the archive pending so that a comment change is written even with no files queued.
    if (state_) state_->pending = true;
}

void Zipper::AddFiles(const std::string& mask, int /*attributes*/) {
    if (!state_) throw EZipError(TErrorClass::ecOwn, kZipNoArchive, ErrorText(kZipNoArchive));
    BusyGuard busy(state_->busy);
    const std::string folder = MapFolder(baseDirectory_);
    // FolderFiles gives the matching names; each one is checked for duplicates, opened and stat'ed
    // here, and only a file that passes all three is queued.
    const std::vector<std::string> names = win::FolderFiles(folder, mask);

    // Item failures go to the handler when one is set and are skipped silently otherwise; either
    // way the loop goes on with the next name.
    auto fail = [this](const std::string& name, TErrorClass errorClass, int code) {
        if (OnProcessItemFailure) OnProcessItemFailure(name, TProcessType::ptAdd, errorClass, code);
    };
    for (const std::string& name : names) {
        if (state_->HasName(name)) {
            fail(name, TErrorClass::ecOwn, kZipDuplicateName);
            continue;
        }
        // Non-blocking, so that a pipe standing under a matching name cannot stall the open.
        const int fd = ::open((folder + "/" + name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            fail(name, TErrorClass::ecFileSystem, errno);
            continue;
        }
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            const int error = errno != 0 && !S_ISREG(st.st_mode) ? EINVAL : errno;
            ::close(fd);
            fail(name, TErrorClass::ecFileSystem, error);
            continue;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        // Blocking mode was restored just above for the later reads; from here the queue owns the
        // descriptor, together with the size and time taken from fstat.
        state_->queued.push_back({name, fd, static_cast<std::uint64_t>(st.st_size), st.st_mtime});
        state_->pending = true;
    }
}

// Queued files count before they are written; for example, 3 entries read at open plus 2 queued
// gives 5.
int Zipper::Count() const { return state_ ? static_cast<int>(state_->entries.size() + state_->queued.size()) : 0; }

void Zipper::Save() {
    if (!state_) throw EZipError(TErrorClass::ecOwn, kZipNoArchive, ErrorText(kZipNoArchive));
    Write(true);
}

// Reset runs whether or not the write throws, so the archive is closed either way, and any
// exception then reaches the caller.
void Zipper::CloseArchive() {
    if (!state_) return;
    try {
        Write(false);
    } catch (...) {
        Reset();
        throw;
    }
    Reset();
}

void Zipper::Reset() {
    // Refuses to drop the State while an operation on it is running, as when this is called from a
    // handler inside a write.
    if (state_ && state_->busy) throw EZipError(TErrorClass::ecOwn, kZipBusy, ErrorText(kZipBusy));
    state_.reset();
}

void Zipper::Write(bool save) {
    State& s = *state_;
    BusyGuard busy(s.busy);
    // A new archive not yet written is written at every Save, so that a Save that would leave it empty fails.
    if (!s.pending && !(save && s.replace)) return;
    // Whatever happens below, what was pending is either written or dropped.
    s.pending = false;
    // Runs on every exit from Write, normal or thrown, so descriptors not yet handed to a source
    // are closed and the queue ends up empty.
    struct DropQueue {
        State& s;
        ~DropQueue() { s.DropQueue(); }
    } dropQueue{s};

    // libzip would remove the archive file when no entry survives the write, also the old file that a new
    // archive was to replace only once written.
    if (s.entries.empty() && s.queued.empty())
        throw EZipError(TErrorClass::ecOwn, kZipEmptyArchive,
                        ArchiveMessage("Cannot write", s.fileName, ErrorText(kZipEmptyArchive)));
    // The test rule is consulted before libzip touches the file, so an injected failure leaves the
    // archive file unchanged.
    if (const auto& rule = CurrentDiskFaults().archiveWrite)
        if (const int error = rule(s.path))
            throw EZipError(TErrorClass::ecFileSystem, error,
                            ArchiveMessage("Cannot write", s.fileName, ErrorText(TErrorClass::ecFileSystem, error)));

    int openError = 0;
    // ZIP_TRUNCATE makes a new archive start without the old file's entries; libzip writes only at
    // zip_close, so the old file stays until then.
    zip_t* za = zip_open(s.path.c_str(), s.replace ? ZIP_CREATE | ZIP_TRUNCATE : ZIP_CREATE, &openError);
    if (!za)
        throw EZipError(TErrorClass::ecZip, openError,
                        ArchiveMessage("Cannot open", s.fileName, ZipErrorText(openError)));

    bool aborted = false;
    // Reads libzip's code and text before zip_discard frees the archive; discarding drops every
    // change made since the open. An abort flagged by a source takes precedence over libzip's
    // cancel error.
    auto failWrite = [&](const std::string& what) {
        const int code = zip_error_code_zip(zip_get_error(za));
        const std::string reason = zip_strerror(za);
        zip_discard(za);
        if (aborted) throw EZipUserAbort();
        throw EZipError(TErrorClass::ecZip, code, ArchiveMessage(what, s.fileName, reason));
    };
    std::vector<std::string> added;
    for (QueuedFile& file : s.queued) {
        // Name and time are copied before the move below empties file.
        const std::string name = file.name;
        const time_t mtime = file.mtime;
        auto* state = new FileSource(std::move(file), &OnArchiveItemProgress, &aborted);
        // Moving does not clear the int, so the queue's copy is marked closed by hand; otherwise
        // DropQueue would close the descriptor the source now owns.
        file.fd = -1;
        zip_source_t* source = zip_source_function(za, &FileSource::Callback, state);
        if (!source) {
            // libzip did not take the object, so it is freed here.
            delete state;
            failWrite("Cannot add to");
        }
        const zip_int64_t index = zip_file_add(za, name.c_str(), source, ZIP_FL_ENC_GUESS);
        if (index < 0) {
            // The source was never attached to an entry, so freeing it sends FREE and the
            // FileSource deletes itself.
            zip_source_free(source);
            failWrite("Cannot add to");
        }
        const auto entry = static_cast<zip_uint64_t>(index);
        // Compression and time are set on the entry just added; if either fails, the whole write
        // fails.
        if (zip_set_file_compression(za, entry, ZIP_CM_DEFLATE, kCompressionLevel) < 0 ||
            zip_file_set_mtime(za, entry, mtime, 0) < 0)
            failWrite("Cannot add to");
        // Names join entries only after zip_close succeeds, so a failed write leaves entries as
        // they were.
        added.push_back(name);
    }
    // The zip comment length is a 16-bit field, so a longer comment fails the write instead of
    // being cut short.
    if (comment_.size() > 0xFFFF ||
        zip_set_archive_comment(za, comment_.data(), static_cast<zip_uint16_t>(comment_.size())) < 0)
        failWrite("Cannot set the comment of");
    // The files are actually read here, so the FileSource progress events and any abort happen
    // inside zip_close.
    if (zip_close(za) < 0) failWrite("Cannot write");

    s.entries.insert(s.entries.end(), added.begin(), added.end());
    // Once written, the file is the archive itself, so later writes add to it instead of
    // truncating it.
    s.replace = false;
}

}  // namespace archive
