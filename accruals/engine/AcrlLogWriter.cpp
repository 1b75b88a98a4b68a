#include "accruals/engine/AcrlLogWriter.h"

#include <filesystem>
#include <fstream>

#include "platform/rtl/Clock.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/win/FindFile.h"
#include "platform/win/Paths.h"

namespace accruals {

namespace fs = std::filesystem;

AcrlLogWriter::AcrlLogWriter(std::string accrualDataFolder, std::function<bool()> loggingOn)
    : folder_(std::move(accrualDataFolder)), loggingOn_(std::move(loggingOn)) {}

std::string AcrlLogWriter::LogFolder() const { return folder_ + "\\LOGS"; }

std::string AcrlLogWriter::LogFileName(rtl::TDateTime moment) const {
    return LogFolder() + "\\" + prefix_ + rtl::FormatDateTime("mmddyyyy", moment) + ".LOG";
}

std::string AcrlLogWriter::FormatLine(rtl::TDateTime moment, char kind, int code, const std::string& text) {
    return rtl::FormatDateTime("hh:mm:ss", moment) + " " + rtl::Format("%s%.5d ", {std::string(1, kind), code}) + text;
}

void AcrlLogWriter::AddEntry(char kind, int code, const std::string& text) {
    try {
        bool on = true;
        try {
            on = !loggingOn_ || loggingOn_();
        } catch (...) {
            // The switch's table cannot be read (the very failure being logged, perhaps): log.
        }
        if (!on) return;
        const rtl::TDateTime moment = rtl::Now();
        const std::string path = win::MapPath(LogFileName(moment));
        std::error_code ec;
        if (!fs::exists(path, ec)) {
            // The folder is never created here: without it the entry is lost.
            if (!fs::is_directory(fs::path(path).parent_path(), ec)) return Lost();
            std::ofstream(path, std::ios::binary | std::ios::app);
            Sweep(moment);
        }
        std::ofstream out(path, std::ios::binary | std::ios::app);
        if (!out) return Lost();
        out << FormatLine(moment, kind, code, text) << "\r\n";
        out.flush();
        if (!out) Lost();
    } catch (...) {
        // Logging never interrupts its caller.
    }
}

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
        if (moment - found.TimeStamp > 30) {
            std::error_code ec;
            fs::remove(win::MapPath(LogFolder() + "\\" + found.Name), ec);
        }
    }
    win::FindClose(found);
}

}  // namespace accruals
