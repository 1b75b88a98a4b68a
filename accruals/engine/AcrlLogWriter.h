// The accrual manager's daily log files: the writer behind TfrmAcrlLogs.AddEntry. Each prefix ("ACRL" for
// calculations and start-up, "CHECK" for the settings checker) gets one file a day in the folder LOGS under
// the accrual alias's folder, named prefix + "mmddyyyy" + ".LOG", one CR LF line per entry:
//     hh:mm:ss <kind><code of at least five digits> <text>
// The kind ("I", "W", "E") always stands in column 10; the viewer relies on it.
#pragma once

#include <functional>
#include <string>

#include "platform/rtl/DateTime.h"

namespace accruals {

class AcrlLogWriter {
public:
    // accrualDataFolder: the Windows path the alias HorAccruals names. loggingOn is asked before every
    // entry (the ACCRUAL_OPTIONS row "LOG"); none means always on.
    explicit AcrlLogWriter(std::string accrualDataFolder = {}, std::function<bool()> loggingOn = {});

    void SetAccrualDataFolder(const std::string& folder) { folder_ = folder; }
    const std::string& AccrualDataFolder() const { return folder_; }
    void SetLoggingOn(std::function<bool()> loggingOn) { loggingOn_ = std::move(loggingOn); }
    void SetLogPrefix(const std::string& prefix) { prefix_ = prefix; }
    const std::string& GetLogPrefix() const { return prefix_; }

    // Appends one line to the current prefix's file of the current day (the run-time clock's moment, taken
    // once). The day's first entry creates the file and deletes this prefix's files older than 30 days.
    // Never raises: an entry that cannot be written (no log folder, a file that cannot be opened or
    // written) is lost, and the first lost entry calls onLost with the log folder. A "LOG" switch that
    // cannot be read counts as on.
    void AddEntry(char kind, int code, const std::string& text);
    void SetOnLost(std::function<void(const std::string& logFolder)> onLost) { onLost_ = std::move(onLost); }

    // Windows paths: the log folder, and the file of the current prefix for a moment.
    std::string LogFolder() const;
    std::string LogFileName(rtl::TDateTime moment) const;

    // One line, without its line end.
    static std::string FormatLine(rtl::TDateTime moment, char kind, int code, const std::string& text);

private:
    void Sweep(rtl::TDateTime moment) const;
    void Lost();

    std::string folder_;
    std::function<bool()> loggingOn_;
    std::string prefix_;
    std::function<void(const std::string&)> onLost_;
    bool lostReported_ = false;
};

}  // namespace accruals
