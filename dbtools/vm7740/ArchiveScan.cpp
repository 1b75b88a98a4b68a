/*
 * Walks one folder's entries through FindFirst and FindNext, sorts out the ".zip" files by their
 * upper-cased suffix, and has ArchiveKind read each one. An archive goes to the scan's Merge
 * callback, and any other zip goes to its Ask callback. A false answer from Ask ends the loop at
 * its own level and is handed up through every recursive call, so the whole walk stops.
 */
#include "dbtools/vm7740/ArchiveScan.h"

#include <sys/stat.h>

#include <exception>

#include "platform/rtl/StringUtils.h"
#include "platform/win/FindFile.h"
#include "platform/win/Paths.h"
#include "platform/zip/UnZipper.h"

namespace vm7740 {

namespace {

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const char last = folder.back();
    // A folder that already ends in either separator is joined as it stands, e.g. "C:\Data\" +
    // "a.zip" gives "C:\Data\a.zip".
    if (last == '\\' || last == '/') return folder + name;
    // Linux paths keep "/", Windows paths "\".
    return folder + (folder.front() == '/' ? "/" : "\\") + name;
}

bool IsLink(const std::string& path) {
    struct stat st;
    // lstat examines the link itself rather than its target, so S_ISLNK can see it; a path that
    // cannot be examined counts as no link.
    return ::lstat(win::MapPath(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string Extension(const std::string& name) {
    // Only the text after the last dot counts, upper-cased: "Week.1.zip" gives "ZIP". A name
    // without a dot gives "" and is skipped.
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : rtl::UpperCase(name.substr(dot + 1));
}

}  // namespace

int ArchiveKind(const std::string& zipPath) {
    try {
        archive::UnZipper unzipper;
        unzipper.SetFileName(zipPath);
        const int count = unzipper.Count();
        // A zip without entries is reported like an unreadable one.
        if (count == 0) return -1;
        // Names are compared upper-cased on both sides, so any case of the entry's name matches.
        for (int i = 0; i < count; ++i)
            if (rtl::UpperCase(unzipper.Items(i).FileName) == rtl::UpperCase(kDailyHoursEntry)) return 1;
        return 0;
    } catch (const std::exception&) {
        // Any std::exception thrown while the zip is read maps to -1.
        return -1;
    }
}

bool ScanArchives(const std::string& folder, bool subdirectories, const TArchiveScan& scan) {
    if (folder.empty()) return true;
    win::TSearchRec f;
    // A non-zero status (e.g. a missing folder) skips the loop, and the walk answers true.
    int status = win::FindFirst(Join(folder, "*.*"), win::faAnyFile, f);
    bool goOn = true;
    for (; status == 0 && goOn; status = win::FindNext(f)) {
        const std::string path = Join(folder, f.Name);
        if (f.Attr & win::faDirectory) {
            // A false answer from a subfolder ends this folder's loop as well.
            if (subdirectories && !IsLink(path)) goOn = ScanArchives(path, subdirectories, scan);
            continue;
        }
        if (Extension(f.Name) != "ZIP") continue;
        switch (ArchiveKind(path)) {
            case 1:
                // Merge gets the bare listed name and this level's folder, not the joined path.
                scan.Merge(f.Name, folder);
                break;
            case 0:
                goOn = scan.Ask(path + " is not a valid archive file");
                break;
            default:
                goOn = scan.Ask(path + " is not a valid zip file");
                break;
        }
    }
    win::FindClose(f);
    return goOn;
}

}  // namespace vm7740
