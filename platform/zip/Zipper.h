// Writing zip archives: files of one folder added by Windows mask, each deflated at level 9 under its bare
// name, with an archive comment and per-item progress and failure events.
//
// When the data is read. libzip reads the files only while it writes the archive (at Save and
// CloseArchive), and one file it cannot read there would fail the whole write. So AddFiles opens each file
// when it queues it and the write reads from that open file: a file that cannot be opened is reported at
// once through OnProcessItemFailure (ptAdd, ecFileSystem, its errno) and is not queued, and a file removed
// after AddFiles is still written whole. Nothing reaches the archive file before Save or CloseArchive
// returns: a caller must not treat a file as zipped, or remove data because it is zipped, before then, and
// a caller that removes data once it is zipped reopens the archive and checks its entries first.
//
// Every write replaces the archive file atomically (a temporary file beside it, then a rename): an
// aborted, failed or interrupted write leaves the file exactly as it was and no temporary file behind.
// A write that would leave an archive without any entry is refused (EZipError kZipEmptyArchive) and writes
// nothing. No thread is started and window messages run only inside the caller's handlers.
#pragma once

#include <memory>
#include <string>

#include "platform/win/FindFile.h"
#include "platform/zip/ItemProgress.h"

namespace archive {

class Zipper {
public:
    Zipper();
    ~Zipper();
    Zipper(const Zipper&) = delete;
    Zipper& operator=(const Zipper&) = delete;

    // The archive's path as given (Windows paths are mapped). Setting a path opens that archive for adding
    // (created at the first write when missing; EZipError when it exists but is not a readable zip); setting
    // "" closes it as CloseArchive does.
    const std::string& FileName() const;
    void SetFileName(const std::string& path);
    // Starts a new, empty archive at `path`. A file already there stays whole until the first write of the
    // new archive succeeds, which replaces it; if that write is aborted or fails, the old file remains.
    void NewArchive(const std::string& path);

    // The folder whose files AddFiles takes.
    const std::string& BaseDirectory() const { return baseDirectory_; }
    void SetBaseDirectory(const std::string& folder) { baseDirectory_ = folder; }
    // Accepted for the callers' sake; stored names are always bare long names.
    bool DOSMode = false;
    // Accepted for the callers' sake; the archive is written at Save and CloseArchive only.
    bool AutoSave = false;

    // The archive comment, byte for byte (control characters included). libzip refuses a comment that is
    // neither ASCII nor UTF-8; the write then fails with EZipError.
    const std::string& ZipfileComment() const { return comment_; }
    void SetZipfileComment(const std::string& comment);

    // Queues every file (not folder) of BaseDirectory whose name matches the Windows mask without regard to
    // case, in name order without regard to case. `attributes` is accepted; files of every attribute are
    // taken. A name equal (any case) to an entry or a queued file is an item failure (ecOwn,
    // kZipDuplicateName) and is not queued. A mask that matches nothing adds and reports nothing.
    void AddFiles(const std::string& mask, int attributes = win::faAnyFile);

    // Writes the archive (the queued files after the existing entries, and the comment) and keeps it open for
    // further adds. Throws EZipUserAbort when a progress handler aborts, EZipError when the write fails; either
    // way the queued files are dropped and the file stays as it was.
    void Save();
    // Writes what is pending, closes the archive and clears FileName. On an exception the archive is closed
    // all the same and nothing pending is written. Destroying a Zipper writes nothing: what is pending is dropped.
    void CloseArchive();

    // Number of entries: those written plus those queued.
    int Count() const;

    TArchiveItemProgressEvent OnArchiveItemProgress;
    TProcessItemFailureEvent OnProcessItemFailure;

private:
    struct State;
    void Open(const std::string& path, bool replace);
    void Write(bool save);
    void Reset();

    std::unique_ptr<State> state_;
    std::string baseDirectory_;
    std::string comment_;
};

}  // namespace archive
