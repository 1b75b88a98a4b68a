// Reading zip archives: the entries' names and sizes in stored order, and extraction by Windows mask into
// one folder under each entry's bare name, with per-item progress and failure events.
//
// Extraction never writes outside BaseDirectory: the bare name is what follows the last "/", "\" or ":" of
// the stored name; folder entries are skipped without a report; a bare name that is empty, "." or "..", or
// a stored name holding a control character, is an item failure (ecOwn, kZipUnsafeName). Each entry is
// written to a temporary file created exclusively in the folder, its checksum checked, and renamed over the
// target only when complete, so a failed entry (damaged data, unsupported method, encryption, a full disk)
// leaves the old target as it was and no temporary file; the next entry follows. An existing file whose
// name equals the entry's without regard to case is replaced under its existing name, and a link standing
// there is replaced by a plain file, never followed. The extracted file gets the entry's modification time.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "platform/zip/ItemProgress.h"

namespace archive {

struct TZipItem {
    std::string FileName;  // the stored name
    std::uint64_t UncompressedSize = 0;
    std::uint64_t CompressedSize = 0;
    std::time_t LastModified = 0;
    std::uint32_t Crc = 0;  // CRC-32 of the uncompressed data
};

class UnZipper {
public:
    UnZipper();
    ~UnZipper();
    UnZipper(const UnZipper&) = delete;
    UnZipper& operator=(const UnZipper&) = delete;

    // Setting a path opens that archive read-only; EZipError when it cannot be read or is not a zip (an empty
    // file is not one). An archive without entries opens with Count 0. "" closes.
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& path);

    // The folder entries are extracted into; created when missing.
    const std::string& BaseDirectory() const { return baseDirectory_; }
    void SetBaseDirectory(const std::string& folder) { baseDirectory_ = folder; }

    int Count() const;
    const TZipItem& Items(int index) const;

    // Extracts every entry whose bare name matches the Windows mask without regard to case, in stored order.
    // Throws EZipUserAbort when a progress handler aborts (entries extracted before stay, the current target
    // is untouched), EZipError when no archive is open or an operation is running.
    void ExtractFiles(const std::string& mask);

    // The bare name that two entries (folder entries aside) share without regard to case, as the first entry
    // held it; "" when every entry's bare name is its own. Extracting such an archive would let the later
    // entry replace the earlier one.
    std::string RepeatedName() const;

    void CloseArchive();

    TArchiveItemProgressEvent OnArchiveItemProgress;
    TProcessItemFailureEvent OnProcessItemFailure;

private:
    struct Archive;
    std::unique_ptr<Archive> archive_;
    std::string fileName_;
    std::string baseDirectory_;
    bool busy_ = false;
};

}  // namespace archive
