#include "poller/cmi/TCmi.h"

#include <QLabel>
#include <algorithm>
#include <filesystem>

#include "platform/comm/ComPort.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Application.h"
#include "platform/win/Paths.h"
#include "poller/cmi/CmiFrames.h"
#include "poller/com/fCom.h"
#include "poller/punch/FileHelpers.h"
#include "poller/punch/KeptFiles.h"
#include "poller/punch/TAccessControl.h"
#include "poller/punch/TVmpoll.h"
#include "poller/records/TLocation.h"
#include "poller/records/TTerminal.h"
#include "shared/cmi/CmiRecordText.h"

namespace poller {

using namespace cmi;

namespace {

// The kept file holds the message taken last and, while the access row of its punch is owed, ETX and the
// punch record: a message never holds ETX, which ends its frame.
constexpr char kOwedRow = ETX;

// Beside the punch files: the messages the terminal offered again after they were refused, each line its
// location, terminal and text, acknowledged so that the punches behind them come.
constexpr const char* kRejectFileName = "vmpoll.rej";

// The refused message's memory holds the message and, once it is being set aside, ETX and the reject file's
// size before its line.
constexpr char kSetAsideAt = ETX;

std::string KeptMessage(const std::string& kept) { return kept.substr(0, kept.find(kOwedRow)); }

std::string OwedRecord(const std::string& kept) {
    const size_t at = kept.find(kOwedRow);
    return at == std::string::npos ? std::string() : kept.substr(at + 1);
}

}  // namespace

void RegisterCmiDriver() {
    RegisterDriver(TDriverFamily::Cmi, [](TfrmCom& dialog, TLocation& location) {
        return std::unique_ptr<TComDriver>(new TCmi(dialog, location));
    });
}

TCmi::TCmi(TfrmCom& dialog, TLocation& location)
    : dialog_(dialog),
      location_(location),
      access_(std::make_unique<TAccessControl>()),
      vmpoll_(std::make_unique<TVmpoll>()) {
    widths_.fill(-1);
}

TCmi::~TCmi() = default;

void TCmi::Execute() { Execute(location_); }

void TCmi::Execute(TLocation& location) {
    if (!vmpoll_->RepairNote().empty()) dialog_.AddLogLine(vmpoll_->RepairNote());
    access_->SetLocName(location.Name());
    access_->SetProgram("");
    access_->SetEmpNumber("");
    comm::TComPort& port = dialog_.Line().theComPort;
    const uint32_t pause = location.ConnectType() == 1 ? 5000 : 500;
    try {
        dialog_.OpenPort(location.ComNumber(1), comm::TParity::pOdd, location.BaudRate(), 1, 7);
        port.SetTracing(dialog_.Host().TracingOn());
        port.SetLogging(dialog_.Host().LoggingOn());
        ServeTerminals(location);
    } catch (...) {
        port.Close();
        dialog_.WaitAndProcess(pause);
        throw;
    }
    port.Close();
    dialog_.WaitAndProcess(pause);
}

void TCmi::ServeTerminals(TLocation& location) {
    if (location.ConnectType() == 1) {
        if (!dialog_.ConnectModem(location)) return;
    } else if (location.ConnectType() != 0) {
        throw rtl::Exception("Invalid connect type, " + rtl::IntToStr(location.ConnectType()));
    }
    replySteps_ = kReplySteps;
    if (dialog_.Cancelled()) return;

    const int mode = dialog_.Operation();
    for (int i = 0; i < location.TerminalCount(); ++i) {
        TTerminal& terminal = location.Terminals(i);
        if (!terminal.Selected()) continue;
        terminal_ = &terminal;
        termText_ = terminal.TermNoText();
        const std::string kept = TVmpoll::KeptText(KeptName()).value_or(std::string());
        lastTaken_ = KeptMessage(kept);
        const std::string refused = ReadWholeFile(RefusedName()).value_or(std::string());
        refused_ = refused.substr(0, refused.find(kSetAsideAt));
        rejectAt_ = refused.size() > refused_.size() ? rtl::StrToIntDef(refused.substr(refused_.size() + 1), -1) : -1;
        setAside_ = false;
        // The access rows of every mode name the terminal they came from.
        access_->SetTermNumber(termText_);
        access_->SetTermName(terminal.TermName());
        // A poller killed between storing a punch and posting its access row left the row owed; one posted
        // before the kill is not posted again.
        if (const std::string owed = OwedRecord(kept); !owed.empty()) {
            access_->PostOwed({owed});
            TVmpoll::ReplaceKeptText(KeptName(), lastTaken_);
        }
        Log(": " + terminal.TermName());
        dialog_.Line().ClearReceive();
        if (!terminal.HasApp() && mode != 10) {
            Log("MUST FIRST DOWNLOAD APPLICATION.");
            dialog_.MarkFailed();
        } else if (!ConnectTerminal(terminal)) {
            Log("THE TERMINAL IS NOT RESPONDING");
            dialog_.MarkFailed();
        } else {
            switch (mode) {
                case 1:
                    PollTerminal();
                    break;
                case 4:
                    SetTime();
                    break;
                case 5:
                    Download();
                    break;
                case 10:
                    DownloadProgram();
                    break;
                default:
                    throw rtl::Exception("Invalid operation for this type of terminal ");
            }
        }
        ui::Application().ProcessMessages();
        if (dialog_.Cancelled()) break;
    }
}

void TCmi::Log(const std::string& suffix) {
    if (suffix.rfind(": ", 0) == 0)
        dialog_.AddLogLine("TERMINAL " + termText_ + suffix);
    else
        dialog_.AddLogLine("TERMINAL " + termText_ + ": " + suffix);
}

void TCmi::ShowCounter(int number) { dialog_.lblCounter->setText(QString::number(number)); }

// --- link ---

bool TCmi::SendAndWait(const std::string& frame) {
    TComLine& line = dialog_.Line();
    line.ClearReceive();
    dialog_.ClearCancel();
    line.theComPort.PutString(frame);
    bool timedOut = false;
    for (int step = 1;; ++step) {
        line.ProcessOnce(1);
        if (line.EtxFlag || dialog_.Cancelled()) break;
        if (step >= (line.DataFlag ? kDataSteps : replySteps_)) {
            timedOut = true;
            break;
        }
    }
    return line.EtxFlag && !timedOut && !dialog_.Cancelled();
}

bool TCmi::SelectTerminal() {
    if (!SendAndWait(SelectFrame(address_))) return false;
    const std::string& buffer = dialog_.Line().ReceiveBuffer;
    return buffer.find(ACK) != std::string::npos || buffer.find(NAK) != std::string::npos;
}

bool TCmi::ConnectTerminal(const TTerminal& terminal) {
    address_ = AddressChar(terminal.TermNo());
    for (int tries = 0; tries < 11; ++tries) {
        const bool selected = SelectTerminal();
        dialog_.WaitAndProcess(1);
        if (selected) return true;
    }
    return false;
}

bool TCmi::SendData(const std::string& data) {
    return SendAndWait(DataFrame(address_, data)) && dialog_.Line().ReceiveBuffer.find(ACK) != std::string::npos;
}

bool TCmi::SendCommand(const std::string& command) {
    for (int tries = 0; tries < 10; ++tries) {
        bool sent = false;
        if (SelectTerminal()) {
            dialog_.WaitAndProcess(15);
            if (SendData(CommandData(command))) {
                dialog_.WaitAndProcess(15);
                dialog_.Line().theComPort.PutString(std::string(1, ETX));
                sent = true;
            }
        }
        dialog_.WaitAndProcess(15);
        if (sent) return true;
        if (dialog_.Cancelled()) return false;
    }
    return false;
}

std::string TCmi::KeptName() const {
    return KeptFileName(kCmiKeptFamily, location_.LocId(), terminal_->SeqId(), termText_);
}

std::string TCmi::RefusedName() const {
    return "vmpoll.ref" + std::to_string(location_.LocId()) + "_" + std::to_string(terminal_->SeqId());
}

bool TCmi::TakeRefused(const std::string& message, const std::string& why) {
    if (message != refused_) {
        // Refused for the first time: line noise comes whole at the next poll, the terminal's own message
        // identical. Remembered on the disk for the next run; a memory lost costs one more refusal only.
        refused_ = message;
        rejectAt_ = -1;
        WriteDurably(RefusedName(), message);
        return false;
    }
    // Once, whatever the other terminals set aside meanwhile: the terminal's memory says where the line goes
    // before it is written, and is cleared only after the acknowledgement, so a poller killed in between finds
    // the line there when the terminal offers the message again.
    const std::string line = location_.Name() + " TERMINAL " + termText_ + ": " + cmi::VisibleText(message);
    if (rejectAt_ < 0 || !FileHoldsAt(kRejectFileName, rejectAt_, line + "\r\n")) {
        rejectAt_ = std::max(FileSize(kRejectFileName), 0LL);
        WriteDurably(RefusedName(), message + kSetAsideAt + std::to_string(rejectAt_));
        AppendLine(line, kRejectFileName);
    }
    SyncFileToDisk(kRejectFileName, true);
    Log(": REFUSED TRANSACTION (" + cmi::VisibleText(message) + "), " + why +
        ", OFFERED AGAIN: ACKNOWLEDGED AND KEPT IN " + kRejectFileName + ", NOT STORED");
    dialog_.MarkFailed();
    setAside_ = true;
    return true;
}

void TCmi::ForgetRefused() {
    setAside_ = false;
    if (refused_.empty()) return;
    refused_.clear();
    rejectAt_ = -1;
    RemoveDurably(RefusedName());
}

bool TCmi::ReceiveMessage(std::string& message, bool& noMore, const std::function<bool(const std::string&)>& take) {
    TComLine& line = dialog_.Line();
    for (int tries = 0; tries < 10; ++tries) {
        if (SendAndWait(PollFrame(address_))) {
            dialog_.WaitAndProcess(15);
            if (const std::optional<std::string> accepted = AcceptedMessage(line.ReceiveBuffer)) {
                if (const size_t noise = NoiseBeforeFrame(line.ReceiveBuffer))
                    Log(": DISCARDED " + rtl::IntToStr(static_cast<int>(noise)) + " BYTES BEFORE THE FRAME");
                message = *accepted;
                if (take && !take(message)) {
                    line.theComPort.PutString(std::string{NAK, ETX});
                    dialog_.WaitAndProcess(15);
                    return false;
                }
                // The record on the disk and the message kept in one step before the terminal is told: the
                // poller may die on either side of the acknowledgement, and the punch is stored once.
                vmpoll_->EndBatch();
                lastTaken_ = message;
                if (!accessRecord_.empty()) {
                    access_->LoadFromPunchRecord(accessRecord_);
                    access_->Post();  // a refused row costs the row only
                    accessRecord_.clear();
                    TVmpoll::ReplaceKeptText(KeptName(), message);  // no longer owed
                }
                dialog_.WaitAndProcess(15);
                SendAndWait(std::string{ACK, ETX});  // its reply does not matter
                // A message set aside is in the reject file and now acknowledged: its memory goes.
                if (setAside_) ForgetRefused();
                noMore = false;
                return true;
            }
            if (line.ReceiveBuffer == std::string(1, ETX)) {
                message.clear();
                noMore = true;
                return true;
            }
        }
        line.theComPort.PutString(std::string{NAK, ETX});
        dialog_.WaitAndProcess(15);
    }
    return false;
}

// --- commands ---

bool TCmi::CmiCommand(const std::string& command) {
    TComHost& host = dialog_.Host();
    if (host.DebugLogOn()) AppendLine(command, host.GetDebugLogFile());
    double offset = 0;
    bool negative = false;
    location_.GetTimeZone(offset, negative);
    const std::string company = command.rfind("8C050", 0) == 0 ? host.GetCompanyName() : std::string();
    const std::optional<std::string> text = TerminalCommand(command, company, ZoneTime(rtl::Now(), offset, negative));
    if (!text) {
        Log("INVALID COMMAND " + command);
        return false;
    }
    if (!SendCommand(*text)) {
        Log("COMMUNICATIONS TIMEOUT");
        return false;
    }
    return true;
}

bool TCmi::CollectStatus() {
    TComHost& host = dialog_.Host();
    status_.clear();
    for (int messages = 0;; ++messages) {
        if (messages >= kMaxPollMessages) {
            Log(": STOPPED AFTER " + rtl::IntToStr(messages) + " MESSAGES, THE TERMINAL DID NOT END ITS STATUS");
            return false;
        }
        std::string message;
        bool noMore = false;
        std::optional<std::string> refusal;
        // A punch queued before the status must reach the punch files before its acknowledgement or it is
        // lost. Whether it could be taken does not change the status.
        const auto take = [&](const std::string& received) {
            if (Repeats(received)) return true;
            if (host.DebugLogOn()) AppendLine(received, host.GetDebugLogFile());
            refusal = RefusedPunch(received);
            if (refusal) return TakeRefused(received, *refusal);  // left on the terminal once, as a poll leaves it
            ForgetRefused();
            if (received.size() > 1 && received[1] == 'P') ProcessTransaction(received);
            return true;
        };
        if (!ReceiveMessage(message, noMore, take)) {
            if (refusal)
                Log(": REFUSED TRANSACTION (" + cmi::VisibleText(message) + "), " + *refusal);
            else if (!dialog_.Cancelled())
                Log(": COMMUNICATIONS TIMEOUT");
            return false;
        }
        if (noMore) return true;
        status_.push_back(message);
        if (dialog_.Cancelled()) return true;
    }
}

bool TCmi::CheckStatus() {
    if (const std::optional<std::string> failed = FailedStatus(status_)) {
        Log(": COMMAND FAILED WITH STATUS=" + *failed);
        return false;
    }
    return true;
}

// --- poll ---

void TCmi::PollTerminal() {
    int messages = 0;
    int repeats = 0;
    std::string repeated;  // a message offered again once, logged when the poll moves on
    const auto logRepeat = [&] {
        if (repeats == 0) return;
        Log(": SAME AS THE LAST TRANSACTION TAKEN, NOT STORED (" + cmi::VisibleText(repeated) + ")");
        repeats = 0;
    };
    for (;;) {
        std::string message;
        bool noMore = false;
        bool processed = true;
        std::optional<std::string> refusal;
        const auto take = [&](const std::string& received) {
            if (Repeats(received)) {
                // Acknowledged again, stored once.
                ++repeats;
                repeated = received;
                return true;
            }
            logRepeat();
            ShowCounter(++messages);
            refusal = RefusedPunch(received);
            if (refusal) return TakeRefused(received, *refusal);
            ForgetRefused();
            processed = ProcessMessage(received);
            return true;
        };
        if (!ReceiveMessage(message, noMore, take)) {
            if (refusal) {
                // Left on the terminal: noise on the line comes whole at the next poll.
                PollFailed(": REFUSED TRANSACTION " + rtl::IntToStr(messages) + " (" + cmi::VisibleText(message) +
                               "), " + *refusal,
                           messages - 1);
                return;
            }
            logRepeat();
            // The messages not yet taken stay on the terminal for the next poll.
            PollFailed(": FAILED TO RECEIVE ALL TRANSACTION DATA", messages);
            return;
        }
        if (noMore) break;
        if (!processed) {
            logRepeat();
            // The terminal dropped the message with its acknowledgement: the log keeps its text.
            PollFailed(
                ": FAILED TO PROCESS TRANSACTION " + rtl::IntToStr(messages) + " (" + cmi::VisibleText(message) + ")",
                messages);
            return;
        }
        if (repeats >= kMaxRepeats) {
            PollFailed(": THE TERMINAL OFFERED TRANSACTION " + rtl::IntToStr(messages) + " (" +
                           cmi::VisibleText(repeated) + ") " + rtl::IntToStr(repeats) +
                           " TIMES AFTER ITS ACKNOWLEDGEMENT, POLL STOPPED",
                       messages);
            return;
        }
        if (messages >= kMaxPollMessages) {
            PollFailed(": STOPPED AFTER " + rtl::IntToStr(messages) +
                           " TRANSACTIONS, THE TERMINAL DID NOT END ITS TRANSACTION DATA",
                       messages);
            return;
        }
        if (dialog_.Cancelled()) break;
    }
    logRepeat();
    if (messages == 0)
        Log(": NO TRANSACTION DATA AVAILABLE.");
    else
        Log(": RECEIVED ALL TRANSACTION DATA. (TERM TXNS=" + rtl::IntToStr(messages) +
            "), (VMPOLL TXNS=" + rtl::IntToStr(dialog_.GetCount()) + ")");
}

void TCmi::PollFailed(const std::string& what, int taken) {
    Log(what + ". (TERM TXNS=" + rtl::IntToStr(taken) + "), (VMPOLL TXNS=" + rtl::IntToStr(dialog_.GetCount()) + ")");
    dialog_.MarkFailed();
}

bool TCmi::ProcessMessage(const std::string& message) {
    TComHost& host = dialog_.Host();
    if (host.DebugLogOn()) AppendLine(message, host.GetDebugLogFile());
    if (message.size() < 4) return false;
    if (message[1] != 'P') return true;
    return ProcessTransaction(message);
}

bool TCmi::ProcessTransaction(const std::string& message) {
    TComHost& host = dialog_.Host();
    if (host.LogRawMessages()) AppendLine(message, host.GetRawMessageFile());
    bool accessRow = false;
    const std::optional<std::string> record =
        PunchRecord(message, location_.TermType(), terminal_->TermUsage(), accessRow);
    if (!record) return false;
    // The batch's end stores the record and makes its access row owed in one step.
    vmpoll_->BeginBatch(location_.Name() + " TERMINAL " + termText_,
                        accessRow ? message + kOwedRow + access_->OwedText(*record) : message, KeptName(), 1);
    dialog_.IncCount();
    vmpoll_->SetRecord(*record);
    vmpoll_->WriteRecord();
    // The row once the record is stored (ReceiveMessage): a record that fails leaves no row behind for the
    // message the terminal sends again.
    if (accessRow) accessRecord_ = *record;
    return true;
}

// --- set time and program ---

void TCmi::SetTime() { Log(CmiCommand("T") ? ": TIME SYNC SUCCESSFUL" : ": TIME SYNC FAILED"); }

bool TCmi::LoadApplicationFile(std::vector<std::string>& lines) {
    const std::string& name = terminal_->AppName();
    // Only a file of the program folder itself: a stored name with a folder part would reach outside it.
    std::string path;
    if (IsBareFileName(name)) path = win::MapPath(dialog_.Host().ProgramDirFile(name));
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        Log(": FILE NOT FOUND" + name);
        return false;
    }
    lines = ::cmi::LoadLines(path);
    return true;
}

void TCmi::ReadValidationWidths() {
    widths_.fill(-1);
    std::vector<std::string> lines;
    if (LoadApplicationFile(lines)) widths_ = cmi::ValidationWidths(lines);
}

void TCmi::DownloadProgram() {
    TTerminal& terminal = *terminal_;
    terminal.SetHasApp(false);
    Log("DOWNLOADING " + terminal.AppName());
    std::vector<std::string> lines;
    bool done = LoadApplicationFile(lines);
    for (size_t i = 0; done && i < lines.size(); ++i) {
        ShowCounter(static_cast<int>(lines.size() - i));
        const std::optional<std::string> command = ::cmi::RecordText(lines[i]);
        if (!command) continue;
        done = CmiCommand(*command);
        if (done && *command == "S05") done = CollectStatus() && CheckStatus();
    }
    if (done) {
        terminal.SetHasApp(true);
        Log("SUCCESSFULLY DOWNLOADED " + terminal.AppName());
    } else {
        Log("FAILED TO DOWNLOAD APPLICATION " + terminal.AppName());
    }
}

}  // namespace poller
