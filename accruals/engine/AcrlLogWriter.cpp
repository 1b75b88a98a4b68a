/*
 * Writes the dated log files and keeps at most one FILE stream open, named by openName_. AddEntry
 * formats a line, then either holds it in held_ or writes it through Stream, which reopens
 * whenever the day's file name changes and sweeps old files when it creates a new one. Inside a
 * run the stream and the logging switch's answer are kept; outside a run both are dropped after
 * each entry. Write or flush failures go to Lost, which reports once.
 */
#include "accruals/engine/AcrlLogWriter.h"

#include <filesystem>

#include "platform/rtl/Clock.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/win/FindFile.h"
#include "platform/win/Paths.h"

namespace accruals {

namespace fs = std::filesystem;

AcrlLogWriter::AcrlLogWriter(std::string accrualDataFolder, std::function<bool()> loggingOn)
    : folder_(std::move(accrualDataFolder)), loggingOn_(std::move(loggingOn)) {}

AcrlLogWriter::~AcrlLogWriter() { CloseStream(); }

// Closing the stream makes the next entry open its file in the new folder instead of appending to
// the old one.
void AcrlLogWriter::SetAccrualDataFolder(const std::string& folder) {
    folder_ = folder;
    CloseStream();
}

// Forgetting the cached answer makes the new switch be asked on the next entry, even inside a run.
void AcrlLogWriter::SetLoggingOn(std::function<bool()> loggingOn) {
    loggingOn_ = std::move(loggingOn);
    loggingKnown_ = -1;
}

void AcrlLogWriter::SetLogPrefix(const std::string& prefix) {
    prefix_ = prefix;
    CloseStream();
}

std::string AcrlLogWriter::LogFolder() const { return folder_ + "\\LOGS"; }

std::string AcrlLogWriter::LogFileName(rtl::TDateTime moment) const {
    return LogFolder() + "\\" + prefix_ + rtl::FormatDateTime("mmddyyyy", moment) + ".LOG";
}

// The time takes 8 characters plus a space, so the kind lands at index 9. "%.5d" pads the code to
// at least five digits, e.g. kind 'I' with code 12 gives "hh:mm:ss I00012 text".
std::string AcrlLogWriter::FormatLine(rtl::TDateTime moment, char kind, int code, const std::string& text) {
    return rtl::FormatDateTime("hh:mm:ss", moment) + " " + rtl::Format("%s%.5d ", {std::string(1, kind), code}) + text;
}

void AcrlLogWriter::BeginRun() {
    inRun_ = true;
    loggingKnown_ = -1;
}

void AcrlLogWriter::EndRun() {
    inRun_ = false;
    loggingKnown_ = -1;
    CloseStream();
}

// Without a switch, logging is on. Inside a run the first answer is cached in loggingKnown_ until
// EndRun or SetLoggingOn.
bool AcrlLogWriter::LoggingOn() {
    if (!loggingOn_) return true;
    if (!inRun_) return loggingOn_();
    if (loggingKnown_ < 0) loggingKnown_ = loggingOn_() ? 1 : 0;
    return loggingKnown_ == 1;
}

void AcrlLogWriter::CloseStream() {
    if (out_) std::fclose(out_);
    out_ = nullptr;
    openName_.clear();
}

std::FILE* AcrlLogWriter::Stream(const std::string& fileName, rtl::TDateTime moment) {
    // A new day or prefix gives a different name, so the old stream is closed and the new file
    // opened.
    if (out_ && fileName == openName_) return out_;
    CloseStream();
    const std::string path = win::MapPath(fileName);
    std::error_code ec;
    // The file is created before Sweep, so only the day's first entry triggers a sweep, and the
    // new file is too recent to be swept.
    if (!fs::exists(path, ec)) {
        // The folder is never created here: without it the entry is lost.
        if (!fs::is_directory(fs::path(path).parent_path(), ec)) return nullptr;
        if (std::FILE* created = std::fopen(path.c_str(), "ab")) std::fclose(created);
        Sweep(moment);
    }
    out_ = std::fopen(path.c_str(), "ab");
    if (out_) openName_ = fileName;
    return out_;
}

void AcrlLogWriter::AddEntry(char kind, int code, const std::string& text) {
    try {
        bool on = true;
        try {
            on = LoggingOn();
        } catch (...) {
            // The switch's table cannot be read (the very failure being logged, perhaps): log.
        }
        if (!on) return;
        // One moment feeds both the line's time and the file's day, so they cannot disagree around
        // midnight.
        const rtl::TDateTime moment = rtl::Now();
        std::string line = FormatLine(moment, kind, code, text) + "\r\n";
        if (holding_) {
            held_.push_back({moment, std::move(line)});
            return;
        }
        if (!Write(moment, line) || (out_ && std::fflush(out_) != 0)) Lost();
        if (!inRun_) CloseStream();
    } catch (...) {
        // Logging never interrupts its caller.
    }
}

bool AcrlLogWriter::Write(rtl::TDateTime moment, const std::string& line) {
    std::FILE* out = Stream(LogFileName(moment), moment);
    return out && std::fwrite(line.data(), 1, line.size(), out) == line.size();
}

void AcrlLogWriter::WriteHeldLines() {
    holding_ = false;
    std::vector<HeldLine> lines;
    lines.swap(held_);
    try {
        bool written = true;
        // Every held line is attempted even after one fails, and written stays false once any
        // write fails.
        for (const HeldLine& held : lines) written = Write(held.moment, held.line) && written;
        if (!written || (out_ && std::fflush(out_) != 0)) Lost();
        if (!inRun_) CloseStream();
    } catch (...) {
        // Logging never interrupts its caller.
    }
}

// Lines of 9 characters or fewer have no kind column and are dropped with the non-error lines.
void AcrlLogWriter::WriteHeldErrors() {
    // The kind stands in column 10 of every line.
    std::erase_if(held_, [](const HeldLine& held) { return held.line.size() <= 9 || held.line[9] != 'E'; });
    WriteHeldLines();
}

void AcrlLogWriter::DropHeldLines() {
    holding_ = false;
    held_.clear();
}

// lostReported_ is never cleared, so onLost is called at most once in the writer's life.
void AcrlLogWriter::Lost() {
    // Before the alias has been read there is no folder to name.
    if (lostReported_ || !onLost_ || folder_.empty()) return;
    lostReported_ = true;
    onLost_(LogFolder());
}

// Deletes this prefix's files whose time stamp lies more than 30 days before the moment; files that cannot
// be deleted are skipped.
void AcrlLogWriter::Sweep(rtl::TDateTime moment) const {
    win::TSearchRec found;
    for (int rc = win::FindFirst(LogFolder() + "\\" + prefix_ + "*.LOG", win::faAnyFile, found); rc == 0;
         rc = win::FindNext(found)) {
        if (found.Attr & win::faDirectory) continue;
        // TDateTime differences are in days, so a file stamped 30.5 days before the moment is
        // removed, and one stamped exactly 30 days before is kept.
        if (moment - found.TimeStamp > 30) {
            std::error_code ec;
            fs::remove(win::MapPath(LogFolder() + "\\" + found.Name), ec);
        }
    }
    win::FindClose(found);
}

}  // namespace accruals
