#include "poller/kronos/TKronos.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/rtl/Clock.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Application.h"
#include "poller/com/fCom.h"
#include "poller/kronos/KronosFrames.h"
#include "poller/punch/FileHelpers.h"
#include "poller/punch/KeptFiles.h"
#include "poller/punch/TAccessControl.h"
#include "poller/punch/TVmpoll.h"
#include "poller/records/TLocation.h"
#include "poller/records/TTerminal.h"

namespace poller {

using namespace kronos;

namespace {

std::string Two(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%.2d", value);
    return text;
}

}  // namespace

void RegisterKronosDriver() {
    RegisterDriver(TDriverFamily::Kronos, [](TfrmCom& dialog, TLocation& location) {
        return std::unique_ptr<TComDriver>(new TKronos(dialog, location));
    });
}

TKronos::TKronos(TfrmCom& dialog, TLocation& location)
    : dialog_(dialog),
      location_(location),
      access_(std::make_unique<TAccessControl>()),
      vmpoll_(std::make_unique<TVmpoll>()) {}

TKronos::~TKronos() = default;

void TKronos::Log(const TTerminal& terminal, const std::string& suffix) {
    dialog_.AddLogLine("TERMINAL " + terminal.TermNoText() + suffix);
}

void TKronos::ShowNumber(int number) {
    dialog_.lblCounter->setText(QString::number(number));
    ui::Application().ProcessMessages();
}

void TKronos::Execute() {
    if (!vmpoll_->RepairNote().empty()) dialog_.AddLogLine(vmpoll_->RepairNote());
    const int mode = dialog_.Operation();
    if (mode == 1) {
        access_->SetLocName(location_.Name());
        access_->SetProgram("");
        access_->SetEmpNumber("");
    }
    dialog_.OpenPort(location_.ComNumber(1), comm::TParity::pEven, location_.BaudRate(), 1, 7);
    struct CloseAndPause {
        TfrmCom& dialog;
        ~CloseAndPause() {
            dialog.theComPort.Close();
            rtl::Sleep(5000);  // a plain pause: no messages are served
        }
    } closeAndPause{dialog_};

    if (location_.ConnectType() == 1) {
        if (!dialog_.ConnectModem(location_)) return;
    } else if (location_.ConnectType() != 0) {
        throw rtl::Exception("Invalid connect type, " + rtl::IntToStr(location_.ConnectType()));
    }

    for (int i = 0; i < location_.TerminalCount(); ++i) {
        TTerminal& terminal = location_.Terminals(i);
        if (!terminal.Selected()) continue;
        Log(terminal, ": " + terminal.TermName());
        dialog_.Line().ReceiveBuffer.clear();
        if (!SelectTerminal(terminal.TermNo())) {
            Log(terminal, ": THE TERMINAL IS NOT RESPONDING");
            dialog_.MarkFailed();
        } else {
            if (dialog_.Cancelled()) break;
            switch (mode) {
                case 1:
                    PollTerminal(terminal);
                    break;
                case 4:
                    SetTime(terminal);
                    break;
                case 5:
                    if (dialog_.Host().DownloadBoxes().RelaySchedule) DownloadBells(terminal);
                    if (dialog_.Cancelled()) break;
                    if (dialog_.Host().DownloadBoxes().Employees) DownloadEmployees(terminal);
                    if (dialog_.Cancelled()) break;
                    if (dialog_.Host().DownloadBoxes().Departments) DownloadDepartments(terminal);
                    break;
                default:
                    throw rtl::Exception("Invalid operation for this type of terminal ");
            }
        }
        ui::Application().ProcessMessages();
        if (dialog_.Cancelled()) break;
    }
}

void TKronos::PollTerminal(TTerminal& terminal) {
    access_->SetTermNumber(terminal.TermNoText());
    access_->SetTermName(terminal.TermName());
    PostOwedAccessRows(terminal);
    report_.transactionCount = 0;
    std::vector<std::string> response;
    if (!Transact(terminal, "100#", response)) {
        if (dialog_.Cancelled()) {
            Log(terminal, ": OPERATION CANCELED BY USER");
        } else {
            Log(terminal, ": FAILED TO POLL TRANSACTIONS.");
            Log(terminal, ": ERROR, FIFO NOT CLEARED.");
            dialog_.MarkFailed();
        }
        return;
    }
    dialog_.btnCancel->setEnabled(false);
    if (!ProcessTransactions(response, terminal.TermUsage() == 0)) {
        Log(terminal, ": ERROR PROCESSING TRANSACTIONS.");
        Log(terminal, ": ERROR, FIFO NOT CLEARED.");
        dialog_.SetCommitError(true);
        dialog_.MarkFailed();
        return;
    }
    if (dialog_.Host().ClearKronosFifo()) {
        // The clock forgets its punches at the clear: before it is told, the records are on the disk and what
        // they came from is remembered in one step, so whether the clear happens or the poller dies on the
        // way, the next poll stores each punch once.
        vmpoll_->EndBatch();
        PostAccessRows(terminal);
        std::vector<std::string> cleared;
        if (!Transact(terminal, "110#", cleared)) {
            Log(terminal, ": ERROR, FIFO NOT CLEARED.");
            // The records are written and the clock keeps them: the next poll reads them again and skips them.
            dialog_.SetCommitError(true);
            dialog_.MarkFailed();
        } else {
            try {
                RemoveDurably(KeptName(terminal));
            } catch (const rtl::Exception&) {
                // Harmless: a cleared clock's next report does not begin with the kept lines.
            }
        }
    } else {
        vmpoll_->EndBatch();
        PostAccessRows(terminal);
        Log(terminal, ": FIFO NOT CLEARED DUE TO HORALIS.INI OPTION");
    }
    Log(terminal, ": RECEIVED ALL TRANSACTION DATA. (TERM TXNS=" + rtl::IntToStr(report_.transactionCount) +
                      "), (VMPOLL TXNS=" + rtl::IntToStr(dialog_.GetCount()) + ")");
}

std::string TKronos::KeptName(const TTerminal& terminal) const {
    return KeptFileName(kKronosKeptFamily, location_.LocId(), terminal.SeqId(), terminal.TermNoText());
}

namespace {

// The report's transaction lines as they are remembered: every line but the count and the end.
bool RememberedLine(const std::string& line) { return !line.empty() && line.front() != SUB && line.front() != 'Y'; }

// In the kept text a line that starts with a tab is the punch record of an access row still owed; a report's
// lines are printable, so none starts with one.
constexpr char kOwedRow = '\t';

// The kept text's lines; with owed false the report's lines, with owed true the owed records.
std::vector<std::string> SplitKept(const std::string& text, bool owed = false) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        const bool owedRow = !line.empty() && line.front() == kOwedRow;
        if (owedRow == owed) lines.push_back(owed ? line.substr(1) : line);
    }
    return lines;
}

std::string JoinKept(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

}  // namespace

bool TKronos::ProcessTransactions(const std::vector<std::string>& response, bool accessControl) {
    std::vector<std::string> lines;
    if (!SplitReportLines(response, lines, [this](int entry) { ShowNumber(entry); })) return false;
    const TReportContext context{location_.TermType(), accessControl};
    std::vector<std::string> records;
    std::vector<std::string> remembered;
    std::vector<size_t> recordsAfter;  // the records built up to each remembered line
    const bool logRaw = dialog_.Host().LogRawMessages();
    for (size_t i = 0; i < lines.size(); ++i) {
        ShowNumber(static_cast<int>(i) + 1);
        if (logRaw) AppendLine(lines[i], dialog_.Host().GetRawMessageFile());
        if (!DispatchLine(lines[i], context, report_, records)) return false;
        if (RememberedLine(lines[i])) {
            remembered.push_back(lines[i]);
            recordsAfter.push_back(records.size());
        }
    }
    // A clock that was told to clear and did not sends the stored lines again at the head of its report.
    size_t skip = 0;
    if (terminal_ && dialog_.Host().ClearKronosFifo()) {
        const std::optional<std::string> kept = TVmpoll::KeptText(KeptName(*terminal_));
        const std::vector<std::string> stored = kept ? SplitKept(*kept) : std::vector<std::string>();
        if (!stored.empty() && stored.size() <= remembered.size() &&
            std::equal(stored.begin(), stored.end(), remembered.begin())) {
            skip = recordsAfter[stored.size() - 1];
            Log(*terminal_, ": " + rtl::IntToStr(static_cast<int>(stored.size())) +
                                " TRANSACTIONS REPEAT THOSE STORED AT AN EARLIER POLL (" +
                                rtl::IntToStr(static_cast<int>(skip)) + " PUNCH RECORDS), NOT STORED AGAIN");
        }
    }
    // The access rows only once the batch has ended: a report that fails part-way is taken back from the punch
    // files and comes again whole, and its rows would be doubled. They are kept with the batch, so that its end
    // makes them owed in the same step as it stores the records: a poller killed before they are posted leaves
    // them to the next poll of the clock.
    accessRecords_.clear();
    for (size_t i = skip; i < records.size(); ++i)
        if (records[i][24] == '5') accessRecords_.push_back(records[i]);
    // Without the clear the report's lines are of no use at the next poll.
    std::vector<std::string> kept = dialog_.Host().ClearKronosFifo() ? remembered : std::vector<std::string>();
    // A record without its CR LF, with the names its row goes under, keeps to its line.
    for (const std::string& record : accessRecords_) kept.push_back(kOwedRow + access_->OwedText(record));
    // From here on the records go to the punch files: no cancel and no closing.
    dialog_.btnCancel->setEnabled(false);
    dialog_.setWindowFlag(Qt::WindowCloseButtonHint, false);
    // Kept where the clock is told to clear, else only while access rows are owed.
    const bool keep = terminal_ && (dialog_.Host().ClearKronosFifo() || !accessRecords_.empty());
    vmpoll_->BeginBatch(location_.Name() + " TERMINAL " + (terminal_ ? terminal_->TermNoText() : std::string()),
                        JoinKept(kept), keep ? KeptName(*terminal_) : std::string(),
                        static_cast<int>(records.size() - skip));
    for (size_t i = skip; i < records.size(); ++i) {
        ShowNumber(static_cast<int>(i - skip) + 1);
        dialog_.IncCount();
        vmpoll_->SetRecord(records[i]);
        vmpoll_->WriteRecord();
    }
    return true;
}

void TKronos::PostAccessRows(const TTerminal& terminal) {
    for (const std::string& record : accessRecords_) {
        access_->LoadFromPunchRecord(record);
        access_->Post();
    }
    if (!accessRecords_.empty()) SettleOwedRows(terminal);
    accessRecords_.clear();
}

void TKronos::PostOwedAccessRows(const TTerminal& terminal) {
    const std::optional<std::string> kept = TVmpoll::KeptText(KeptName(terminal));
    if (!kept) return;
    const std::vector<std::string> owed = SplitKept(*kept, true);
    if (owed.empty()) return;
    // A killed poller may have posted some of them before it died: those are not posted again.
    access_->PostOwed(owed);
    SettleOwedRows(terminal);
}

void TKronos::SettleOwedRows(const TTerminal& terminal) {
    const std::string keptName = KeptName(terminal);
    const std::optional<std::string> kept = TVmpoll::KeptText(keptName);
    if (!kept) return;
    const std::vector<std::string> lines = SplitKept(*kept);
    if (lines.empty())
        RemoveDurably(keptName);
    else
        TVmpoll::ReplaceKeptText(keptName, JoinKept(lines));
}

void TKronos::SetTime(TTerminal& terminal) {
    std::vector<std::string> lines;
    if (location_.DstEnabled()) {
        const int startDay = static_cast<int>(std::floor(location_.DstStartDate())) - kDayBase;
        const double fraction = location_.DstStartTime() - std::floor(location_.DstStartTime());
        const int minutes = static_cast<int>(std::lround(fraction * 1440)) % 1440;
        const std::string command = "113#" + std::string(location_.KronosDstAhead() ? "1" : "0") + "#" +
                                    rtl::IntToStr(startDay) + "#" + Two(minutes / 60) + ":" + Two(minutes % 60) + "#";
        Log(terminal, Transact(terminal, command, lines) ? ":SUCCESSFULLY DOWNLOADED DAYLIGHT SAVINGS DATA"
                                                         : ":FAILED TO DOWNLOAD DAYLIGHT SAVINGS DATA");
    }
    double offset = 0;
    bool negative = false;
    location_.GetTimeZone(offset, negative);
    const double clockTime = rtl::Now() + (negative ? -offset : offset);
    // Whole seconds first, so that a time just before midnight never rounds into a wrong day.
    const long long seconds = std::llround(clockTime * 86400.0);
    const long long day = seconds / 86400;
    const int secondOfDay = static_cast<int>(seconds % 86400);
    const std::string command = "83#" + std::to_string(day - kDayBase) + "#" + Two(secondOfDay / 3600) + ":" +
                                Two(secondOfDay / 60 % 60) + "#" + Two(secondOfDay % 60) + "#";
    Log(terminal, Transact(terminal, command, lines) ? ": TIME SYNC SUCCESSFUL" : ": TIME SYNC FAILED");
}

}  // namespace poller
