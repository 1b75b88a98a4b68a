// The installation root and the mapping of Windows paths onto it.
//
// HORALIS_ROOT names the folder that stands for the workstation's disks; "C:\APPS\x.btr" lives at
// $HORALIS_ROOT/drive_c/APPS/x.btr. Each component that does not exist in the given case is found
// without regard to case, so "F_sysacs.btr" finds f_sysacs.btr. Paths starting with "/" are Linux paths.
// Stored paths keep their Windows form; only the file operations map them.
#pragma once

#include <string>
#include <string_view>

namespace win {

// Linux path of the installation root: $HORALIS_ROOT, else a per-user default folder.
std::string InstallationRoot();

// The one line for a start whose installation root does not exist ("<program>: no installation at <root>
// (HORALIS_ROOT); nothing was run"), "" when it exists. A start that found none makes nothing there: it would
// otherwise lay out a Windows directory and a registry and fail later, far from the cause.
std::string MissingInstallationLine(const std::string& programName);

// Writes that line on standard error when the root does not exist, and answers whether it did (the caller
// then ends with a non-zero status).
bool ReportMissingInstallation(const std::string& programName);

// Maps a Windows path (drive letter, backslashes, any letter case) or a Linux path to the Linux path
// that the file operations use. In a Linux path "\" separates as "/" does, for the folders chosen outside
// the root that are joined with file names the Windows way. A relative path is taken from the current directory
// (and stays relative when the process has none, its folder having been removed); ".." never climbs above a
// drive's folder.
std::string MapPath(std::string_view path);

// MapPath for a program name: a trailing ".EXE" (any case) names the executable without the suffix.
std::string MapProgramPath(std::string_view path);

// Back from a Linux path below the root to its Windows form ("C:\APPS\x"); other paths unchanged.
std::string UnmapPath(std::string_view linuxPath);

// The Windows directory in Windows form, as GetWindowsDirectory returns it: "C:\WINDOWS".
std::string GetWindowsDirectory();

// Linux path of the Windows directory; created when missing.
std::string WindowsDirectoryPath();

// Folder for run-time state shared between processes of one installation (locks, window directory);
// created when missing.
std::string RuntimeDirectory();

// Case-insensitive ASCII comparison used for file names, sections and keys.
bool SameName(std::string_view a, std::string_view b);

// Whether two folder names (Windows form or Linux paths) name one folder: the same text without regard to case
// ("C:\APPS\HORALIS" and "c:\apps\horalis"), or one existing folder on disk (a trailing separator, a
// Linux path and its Windows form). An empty name names none.
bool SameFolderName(std::string_view a, std::string_view b);

}  // namespace win
