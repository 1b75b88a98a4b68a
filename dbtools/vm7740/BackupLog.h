// The backup log "C:\Horalis\AutoBackup.log": one line per entry, "dd/mmm/yyyy hh:nn:ss " (the run-time
// layer's date and time separators and month names) before the text, CR LF after it. Appended to, created
// when missing, written through at every line; never rotated.
#pragma once

#include <string>
#include <vector>

namespace vm7740 {

inline constexpr const char* kBackupLogFile = "C:\\Horalis\\AutoBackup.log";
inline constexpr const char* kBackupLogSeparator =
    "=================================================================";  // 65 "="
inline constexpr const char* kBackupStarted = "Started auto backup";
inline constexpr const char* kBackupCompleted = "Auto backup completed";
inline constexpr const char* kBackupNotCompleted = "Auto backup not completed";

// What the log viewer says before the first unattended backup has written the log.
inline constexpr const char* kNoBackupLogged = "No backup has been logged yet.";

class TBackupLog {
public:
    explicit TBackupLog(std::string fileName = kBackupLogFile) : fileName_(std::move(fileName)) {}

    // Appends one stamped line. A log that cannot be written is said once on standard error; the backup
    // goes on.
    void Add(const std::string& text);
    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
    bool failed_ = false;
};

// The backup log as the viewer shows it: its text with LF line ends, or kNoBackupLogged when the file is
// missing or empty.
std::string BackupLogViewText(const std::string& fileName = kBackupLogFile);

// Appends the lines of a run that was refused before its backup started: the separator and "Auto backup not
// completed" (the reason goes to standard error).
void LogBackupNotRun();

}  // namespace vm7740
