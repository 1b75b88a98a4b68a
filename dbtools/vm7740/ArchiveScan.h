// The merge dialog's walk over a folder of archives: every entry in name order (without regard to case),
// subfolders depth first when asked, each ".zip" checked for the copy of the daily hours ("F_DHOUR.BTR" in
// any case) and merged when it holds one. A zip that is not an archive, or no zip at all, is put to the
// user, who goes on (OK) or stops the walk (Cancel).
//
// Every folder counts as a folder whatever its attributes (a write-protected or hidden folder is walked
// too); a link to a folder is not followed, so that a link back to a parent never makes the walk endless.
#pragma once

#include <functional>
#include <string>

namespace vm7740 {

struct TArchiveScan {
    // Merges one archive: the zip's name as listed and the folder it lies in (as the walk was given it).
    std::function<void(const std::string& name, const std::string& folder)> Merge;
    // Puts a refusal ("<path> is not a valid archive file") to the user; true to go on, false to stop.
    std::function<bool(const std::string& text)> Ask;
};

// Walks `folder` (a Windows folder or a Linux path; an empty one holds nothing). False when the user
// stopped the walk, true when it went through (also over an empty or missing folder).
bool ScanArchives(const std::string& folder, bool subdirectories, const TArchiveScan& scan);

// The archive's copy of the daily hours: the entry that makes a zip an archive.
inline constexpr char kDailyHoursEntry[] = "f_dhour.btr";

// Whether a zip holds the copy of the daily hours: 1 it does, 0 it is a zip without it, -1 it cannot be read
// as a zip or holds no entries.
int ArchiveKind(const std::string& zipPath);

}  // namespace vm7740
