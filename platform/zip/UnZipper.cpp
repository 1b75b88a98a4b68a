/*
 * Implements UnZipper on libzip. SetFileName opens the archive read-only and copies each entry's
 * stat into items, whose positions are the libzip indexes that ExtractFiles later opens.
 * ExtractFiles snapshots the folder's names by upper case. It then streams each matching entry in
 * 64 KiB chunks into a hidden temporary file, sets its mode and time, and renames it into place.
 * The busy_ flag refuses closing or a second extraction while one runs, for example from an event
 * handler.
 */
#include "platform/zip/UnZipper.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "platform/rtl/StringUtils.h"
#include "platform/win/FileMode.h"
#include "platform/win/FindFile.h"
#include "platform/zip/ZipFiles.h"

namespace archive {

namespace {

constexpr size_t kChunk = 64 * 1024;

struct ItemError {
    TErrorClass errorClass;
    int code;
};

// Checksum mismatches become kZipBadCrc, and unsupported methods or encryption become
// kZipUnsupportedEntry. Write errors carry the system errno, and anything else stays a libzip code
// under ecZip.
ItemError FromZipError(int zipError, int systemError) {
    switch (zipError) {
        case ZIP_ER_CRC:
            return {TErrorClass::ecOwn, kZipBadCrc};
        case ZIP_ER_COMPNOTSUPP:
        case ZIP_ER_ENCRNOTSUPP:
        case ZIP_ER_NOPASSWD:
        case ZIP_ER_WRONGPASSWD:
            return {TErrorClass::ecOwn, kZipUnsupportedEntry};
        case ZIP_ER_WRITE:
            return {TErrorClass::ecFileSystem, systemError};
        default:
            return {TErrorClass::ecZip, zipError};
    }
}

bool UnsafeName(std::string_view stored, std::string_view bare) {
    // The empty, "." and ".." checks apply to bare, but the scan covers stored, so a control
    // character anywhere in the stored path, even in a folder part, fails the item.
    if (bare.empty() || bare == "." || bare == "..") return true;
    for (const char c : stored)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

bool FolderEntry(std::string_view stored) { return !stored.empty() && (stored.back() == '/' || stored.back() == '\\'); }

// The folder's names by their upper-case form, so that an entry replaces a file whose name differs in case.
class FolderNames {
public:
    explicit FolderNames(const std::string& folder) {
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (dirent* d = ::readdir(dir)) Add(d->d_name);
            ::closedir(dir);
        }
    }
    // The exact spelling is preferred, then the first spelling seen for that upper-case form. With
    // "DATA.BTR" in the folder, entry "data.btr" goes to "DATA.BTR"; a name not present is used as
    // given.
    std::string Target(const std::string& bare) const {
        auto it = names_.find(rtl::UpperCase(bare));
        if (it == names_.end()) return bare;
        for (const std::string& n : it->second)
            if (n == bare) return n;
        return it->second.front();
    }
    void Add(const std::string& name) {
        auto& list = names_[rtl::UpperCase(name)];
        for (const std::string& n : list)
            if (n == name) return;
        list.push_back(name);
    }

private:
    std::map<std::string, std::vector<std::string>> names_;
};

// A temporary file in the target folder, removed unless committed.
class TempFile {
public:
    // The leading dot hides the file, and keeping it in the target folder lets rename move it over
    // the target without crossing file systems. mkostemp fills in the XXXXXX of path_ and creates
    // the file exclusively, leaving -1 on failure.
    explicit TempFile(const std::string& folder, const std::string& bare) : path_(folder + "/." + bare + ".XXXXXX") {
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    }
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        // -1 means nothing was created, and -2 means Commit already closed the descriptor; the
        // file is still unlinked unless the rename succeeded.
        if (!committed_ && fd_ != -1) ::unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }
    int Commit(const std::string& target) {
        // The data is flushed before the file takes the target's name. fd_ becomes -2 on both
        // paths so the destructor does not close it again.
        if (::fsync(fd_) != 0 || ::close(fd_) != 0) {
            fd_ = -2;
            return errno;
        }
        fd_ = -2;
        if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
        committed_ = true;
        return 0;
    }

private:
    std::string path_;
    int fd_ = -1;
    bool committed_ = false;
};

int WriteAll(int fd, const char* data, size_t length) {
    // write may be interrupted or write less than asked. The loop continues from where it stopped
    // and retries EINTR, returning 0 or the first other errno.
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
    return 0;
}

}  // namespace

struct UnZipper::Archive {
    zip_t* za = nullptr;
    std::vector<TZipItem> items;
    ~Archive() {
        // Discarding closes the read-only archive without writing anything back.
        if (za) zip_discard(za);
    }
};

UnZipper::UnZipper() = default;

UnZipper::~UnZipper() = default;

void UnZipper::SetFileName(const std::string& path) {
    // Closing first throws kZipBusy during an extraction, and it leaves no archive open if opening
    // the new one then fails.
    CloseArchive();
    if (path.empty()) return;
    const std::string linuxPath = MapArchivePath(path);
    struct stat st;
    if (::stat(linuxPath.c_str(), &st) != 0)
        throw EZipError(TErrorClass::ecFileSystem, errno,
                        ArchiveMessage(ErrorText(kZipCannotOpen), path, ErrorText(TErrorClass::ecFileSystem, errno)));
    // libzip takes an empty file for an empty archive; it is no zip file.
    if (S_ISREG(st.st_mode) && st.st_size == 0)
        throw EZipError(TErrorClass::ecOwn, kZipNotAZipFile,
                        ArchiveMessage(ErrorText(kZipNotAZipFile), path, "empty file"));
    int error = 0;
    auto archive = std::make_unique<Archive>();
    archive->za = zip_open(linuxPath.c_str(), ZIP_RDONLY, &error);
    if (!archive->za) {
        // No-zip and inconsistent-archive errors become kZipNotAZipFile; any other open failure is
        // kZipCannotOpen, with libzip's text in the message.
        const int code = error == ZIP_ER_NOZIP || error == ZIP_ER_INCONS ? kZipNotAZipFile : kZipCannotOpen;
        throw EZipError(TErrorClass::ecOwn, code,
                        ArchiveMessage(ErrorText(code), path, ErrorText(TErrorClass::ecZip, error)));
    }
    const zip_int64_t count = zip_get_num_entries(archive->za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t zst;
        zip_stat_init(&zst);
        // ZIP_FL_ENC_RAW keeps the names as stored bytes. zst was initialised, so a failed stat
        // leaves an empty name rather than a null one.
        zip_stat_index(archive->za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &zst);
        TZipItem item;
        item.FileName = zst.name ? zst.name : "";
        item.UncompressedSize = zst.size;
        item.CompressedSize = zst.comp_size;
        item.LastModified = zst.mtime;
        item.Crc = zst.crc;
        archive->items.push_back(std::move(item));
    }
    archive_ = std::move(archive);
    fileName_ = path;
}

int UnZipper::Count() const { return archive_ ? static_cast<int>(archive_->items.size()) : 0; }

const TZipItem& UnZipper::Items(int index) const { return archive_->items.at(static_cast<size_t>(index)); }

void UnZipper::CloseArchive() {
    if (busy_) throw EZipError(TErrorClass::ecOwn, kZipBusy, ErrorText(kZipBusy));
    archive_.reset();
    fileName_.clear();
}

std::string UnZipper::RepeatedName() const {
    if (!archive_) return std::string();
    // For entries "Data.btr" and then "sub/DATA.BTR", the answer is "Data.btr".
    std::map<std::string, std::string> seen;  // upper case -> as the first entry held it
    for (const TZipItem& item : archive_->items) {
        if (FolderEntry(item.FileName)) continue;
        const std::string bare(BareName(item.FileName));
        const auto [at, added] = seen.emplace(rtl::UpperCase(bare), bare);
        if (!added) return at->second;
    }
    return std::string();
}

void UnZipper::ExtractFiles(const std::string& mask) {
    if (!archive_) throw EZipError(TErrorClass::ecOwn, kZipNoArchive, ErrorText(kZipNoArchive));
    if (busy_) throw EZipError(TErrorClass::ecOwn, kZipBusy, ErrorText(kZipBusy));
    busy_ = true;
    // Release clears busy_ on every exit, including the EZipUserAbort throws below.
    struct Release {
        bool& busy;
        ~Release() { busy = false; }
    } release{busy_};

    const std::string folder = MapFolder(baseDirectory_);
    std::error_code ignored;
    // A failure to create the folder is ignored here; it shows up per item when the temporary file
    // cannot be created.
    std::filesystem::create_directories(folder, ignored);
    FolderNames names(folder);
    const mode_t newMode = win::NewFileMode();
    std::vector<char> buffer(kChunk);

    auto fail = [this](const std::string& stored, ItemError e) {
        if (OnProcessItemFailure) OnProcessItemFailure(stored, TProcessType::ptExtract, e.errorClass, e.code);
    };

    for (size_t i = 0; i < archive_->items.size(); ++i) {
        const TZipItem& item = archive_->items[i];
        const std::string& stored = item.FileName;
        if (FolderEntry(stored)) continue;
        const std::string bare(BareName(stored));
        // An empty bare name skips the mask, so it reaches UnsafeName and is reported instead of
        // being passed over.
        if (!bare.empty() && !win::MatchesMask(bare, mask)) continue;
        if (UnsafeName(stored, bare)) {
            fail(stored, {TErrorClass::ecOwn, kZipUnsafeName});
            continue;
        }

        ItemProgress progress(&OnArchiveItemProgress, stored, item.UncompressedSize);
        // Start reports 0 before anything is read, so a handler can abort before the entry is
        // touched.
        if (progress.Start()) throw EZipUserAbort();
        // A nonzero errno from the extract rule of CurrentDiskFaults fails the item before libzip
        // is asked for it.
        if (const auto& rule = CurrentDiskFaults().extract)
            if (const int error = rule(stored)) {
                fail(stored, {TErrorClass::ecFileSystem, error});
                continue;
            }

        // Index i is valid for libzip because items was filled in libzip's index order.
        zip_file_t* file = zip_fopen_index(archive_->za, i, 0);
        if (!file) {
            zip_error_t* e = zip_get_error(archive_->za);
            fail(stored, FromZipError(zip_error_code_zip(e), zip_error_code_system(e)));
            zip_error_clear(archive_->za);
            continue;
        }
        struct CloseFile {
            zip_file_t* f;
            ~CloseFile() { zip_fclose(f); }
        } closeFile{file};

        const std::string targetName = names.Target(bare);
        const std::string target = folder + "/" + targetName;
        TempFile temp(folder, bare);
        if (temp.Fd() < 0) {
            fail(stored, {TErrorClass::ecFileSystem, errno});
            continue;
        }
        std::optional<ItemError> error;
        std::uint64_t done = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
            if (n < 0) {
                zip_error_t* e = zip_file_get_error(file);
                error = FromZipError(zip_error_code_zip(e), zip_error_code_system(e));
                break;
            }
            if (n == 0) break;
            if (const int writeError = WriteAll(temp.Fd(), buffer.data(), static_cast<size_t>(n))) {
                error = ItemError{TErrorClass::ecFileSystem, writeError};
                break;
            }
            done += static_cast<std::uint64_t>(n);
            // The throw unwinds CloseFile and TempFile, which closes the entry and removes the
            // partial temporary file while the target stays as it was.
            if (progress.Advance(done)) throw EZipUserAbort();
        }
        if (!error) {
            struct stat old;
            // lstat does not follow a link, so only an existing regular file passes its permission
            // bits on. A link or a missing target gets NewFileMode, and rename then replaces the
            // link itself. Both the access and the modification time become the entry's time.
            const bool keepMode = ::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
            const timespec times[2] = {{item.LastModified, 0}, {item.LastModified, 0}};
            if (::fchmod(temp.Fd(), keepMode ? (old.st_mode & 07777) : newMode) != 0 ||
                ::futimens(temp.Fd(), times) != 0)
                error = ItemError{TErrorClass::ecFileSystem, errno};
            else if (const int commitError = temp.Commit(target))
                error = ItemError{TErrorClass::ecFileSystem, commitError};
        }
        if (error) {
            fail(stored, *error);
            continue;
        }
        // Recording the committed name lets a later entry that differs only in case replace this
        // file under the same spelling.
        names.Add(targetName);
        // Finish reports 100 only after the rename, so an abort here leaves this entry extracted.
        if (progress.Finish()) throw EZipUserAbort();
    }
}

}  // namespace archive
