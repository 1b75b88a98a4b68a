// The accrual manager's daily log files: the writer behind TfrmAcrlLogs.AddEntry. Each prefix ("ACRL" for
// calculations and start-up, "CHECK" for the settings checker) gets one file a day in the folder LOGS under
// the accrual alias's folder, named prefix + "mmddyyyy" + ".LOG", one CR LF line per entry:
//     hh:mm:ss <kind><code of at least five digits> <text>
// The kind ("I", "W", "E") always stands in column 10; the viewer relies on it.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"

namespace accruals {

class AcrlLogWriter {
public:
    // accrualDataFolder: the Windows path the alias HorAccruals names. loggingOn is asked before every
    // entry outside a run and once per run inside one (the ACCRUAL_OPTIONS row "LOG"); none means always on.
    explicit AcrlLogWriter(std::string accrualDataFolder = {}, std::function<bool()> loggingOn = {});
    ~AcrlLogWriter();
    AcrlLogWriter(const AcrlLogWriter&) = delete;
    AcrlLogWriter& operator=(const AcrlLogWriter&) = delete;

    void SetAccrualDataFolder(const std::string& folder);
    const std::string& AccrualDataFolder() const { return folder_; }
    void SetLoggingOn(std::function<bool()> loggingOn);
    void SetLogPrefix(const std::string& prefix);
    const std::string& GetLogPrefix() const { return prefix_; }

    // Appends one line to the current prefix's file of the current day (the run-time clock's moment, taken
    // once). The day's first entry creates the file and deletes this prefix's files older than 30 days.
    // Never raises: an entry that cannot be written (no log folder, a file that cannot be opened or
    // written) is lost, and the first lost entry calls onLost with the log folder. A "LOG" switch that
    // cannot be read counts as on.
    void AddEntry(char kind, int code, const std::string& text);
    void SetOnLost(std::function<void(const std::string& logFolder)> onLost) { onLost_ = std::move(onLost); }

    // A run writes many lines: between BeginRun and EndRun the "LOG" switch is asked once, and the day's
    // file is mapped and opened once and kept open, each line flushed as it is written, so that a run that
    // is killed keeps every line written before. Outside a run each entry asks, opens and closes again.
    // EndRun also forgets the answer, so that a change of the switch counts from the next run on.
    void BeginRun();
    void EndRun();
    bool InRun() const { return inRun_; }

    // BeginRun for the life of the object (nothing when the writer is null).
    class RunScope {
    public:
        explicit RunScope(AcrlLogWriter* writer) : writer_(writer) {
            if (writer_) writer_->BeginRun();
        }
        ~RunScope() {
            if (writer_) writer_->EndRun();
        }
        RunScope(const RunScope&) = delete;
        RunScope& operator=(const RunScope&) = delete;

    private:
        AcrlLogWriter* writer_;
    };

    // Lines held back: between HoldLines and WriteHeldLines each entry is kept in memory with its moment
    // (the recalculation's group commit holds the lines of the employees it has not committed yet, so that a
    // run killed before the commit leaves no line about rows it lost). WriteHeldLines writes them in order,
    // flushed once; DropHeldLines forgets them. Either ends the holding.
    void HoldLines() { holding_ = true; }
    void WriteHeldLines();
    void DropHeldLines();
    // Writes the held error lines ("E") and forgets the others: what a group that was rolled back still has
    // to say.
    void WriteHeldErrors();
    bool HoldingLines() const { return holding_; }

    // Windows paths: the log folder, and the file of the current prefix for a moment.
    std::string LogFolder() const;
    std::string LogFileName(rtl::TDateTime moment) const;

    // One line, without its line end.
    static std::string FormatLine(rtl::TDateTime moment, char kind, int code, const std::string& text);

private:
    bool LoggingOn();
    // The open stream of the file named `fileName` (a Windows path); null when it cannot be written.
    std::FILE* Stream(const std::string& fileName, rtl::TDateTime moment);
    void CloseStream();
    void Sweep(rtl::TDateTime moment) const;
    // Writes one line to the day's file of its moment; false when it could not be written.
    bool Write(rtl::TDateTime moment, const std::string& line);
    void Lost();

    std::string folder_;
    std::function<bool()> loggingOn_;
    std::string prefix_;
    std::function<void(const std::string&)> onLost_;
    bool lostReported_ = false;
    bool inRun_ = false;
    int loggingKnown_ = -1;  // inside a run: the switch's answer (0 off, 1 on), -1 not asked yet
    std::string openName_;   // the Windows name of the open file
    std::FILE* out_ = nullptr;
    struct HeldLine {
        rtl::TDateTime moment;
        std::string line;
    };
    bool holding_ = false;
    std::vector<HeldLine> held_;
};

}  // namespace accruals
