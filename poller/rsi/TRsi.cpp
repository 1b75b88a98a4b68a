/*
 * Runs one location for the dialog's chosen operation. ProcessLocation clears the per-run flags,
 * opens an access-control log for a poll only, sets the library's retry count, connects through
 * the location's line, walks the selected terminals, dispatches the operation for each one, then
 * disconnects and drops the log on both the normal and the raising path. Connect and Disconnect
 * share wsockStarted_ and wsockOpen_, so only the network steps that succeeded are undone. A
 * failed connection or a silent terminal marks the run failed through the owner and does not
 * raise.
 */
#include "poller/rsi/TRsi.h"

#include <QLabel>
#include <QPushButton>

#include "platform/rtl/Exception.h"
#include "platform/ui/Application.h"
#include "poller/com/fCom.h"
#include "poller/data/Tdm.h"
#include "poller/punch/FileHelpers.h"
#include "poller/punch/TAccessControl.h"
#include "poller/punch/TVmpoll.h"
#include "poller/records/TLocation.h"
#include "poller/records/TTerminal.h"
#include "poller/rsi/RsiOperations.h"

namespace poller {

// Joins the two parts as they are, e.g. EmpNo "123" and Badge "456" give "123, BADGE:456".
std::string EmployeeRef(const TEmployee& employee) { return employee.EmpNo() + ", BADGE:" + employee.Badge(); }

void RegisterHandPunchDriver() {
    // Each call of the factory builds a new driver for the dialog and location it is given, and
    // the library is loaded then, so a load failure raises out of the factory.
    RegisterDriver(TDriverFamily::HandPunch, [](TfrmCom& owner, TLocation& location) {
        return std::unique_ptr<TComDriver>(new TRsi(owner, location));
    });
}

// Members initialise in declaration order, so the library is bound (and may raise) before the
// punch writer or the repeat file is created; the repeat file sits in the program folder.
TRsi::TRsi(TfrmCom& owner, TLocation& location, std::string_view library)
    : owner_(owner),
      location_(location),
      dll_(std::make_unique<TRsiDll32>(library)),
      vmpoll_(std::make_unique<TVmpoll>()),
      repeats_(owner.Host().GetProgramDir() + kRsiRepeatFile) {}

TRsi::~TRsi() = default;

void TRsi::Log(const std::string& text) { owner_.AddLogLine(text); }

void TRsi::TermLog(const TTerminal& terminal, const std::string& text) {
    const std::string prefix = "TERMINAL " + terminal.TermNoText();
    // With TermNoText "03", the text "OK" gives "TERMINAL 03: OK" and ":X" gives "TERMINAL 03:X";
    // an empty text gets ": ".
    Log(!text.empty() && text[0] == ':' ? prefix + text : prefix + ": " + text);
}

// Pumping the event queue between terminals lets a press of Cancel reach owner_.Cancelled() before
// the next terminal.
void TRsi::ProcessMessages() { ui::Application().ProcessMessages(); }

void TRsi::ProcessLocation(TLocation& location) {
    // The writer's repair of an earlier killed batch, whichever terminal it was (of this or another family).
    if (!vmpoll_->RepairNote().empty()) Log(vmpoll_->RepairNote());
    // Cleared on every run so that Disconnect never closes or shuts down a socket that a previous
    // location opened and this run did not.
    newTemplates_ = wsockStarted_ = wsockOpen_ = false;
    OpenAccessLog(location);
    const TComHost& host = owner_.Host();
    if (owner_.Operation() == kOperationPoll && host.LogRawMessages())
        AppendLine("LOCATION: " + location.Name(), host.GetRawMessageFile());
    // The count applies to every retried library call made for this location.
    dll_->SetRetries(host.GetRsiTries());
    try {
        if (Connect(location)) {
            owner_.btnCancel->setEnabled(true);
            ProcessTerminals(location);
        } else {
            owner_.MarkFailed();
        }
    } catch (...) {
        // On any exception the line is closed and the log dropped before rethrowing, the same
        // cleanup that the normal path does below.
        Disconnect(location);
        accessLog_.reset();
        throw;
    }
    Disconnect(location);
    accessLog_.reset();
}

void TRsi::OpenAccessLog(TLocation& location) {
    accessLog_.reset();
    // For any operation but a poll accessLog_ stays null, so code that writes access rows must
    // test it.
    if (owner_.Operation() != kOperationPoll) return;
    accessLog_ = std::make_unique<TAccessControl>();
    accessLog_->SetLocName(location.Name());
    accessLog_->SetProgram("");
    accessLog_->SetEmpNumber("");
}

// Types 0 to 2 install a serial channel (an existing one is kept) and then open it in their own
// way; type 3 starts and connects the network stack; any other value raises. Cancel is disabled
// while a modem dials and enabled again by ProcessLocation only after a connection.
bool TRsi::Connect(TLocation& location) {
    const std::string baud = std::to_string(location.BaudRate());
    auto installChannel = [&] {
        if (dll_->InstallChannel(location.ComPort())) return true;
        // The message reports ComNumber(1), not the ComPort() index handed to the library.
        Log("FAILED TO INITIALIZE COM PORT: " + std::to_string(location.ComNumber(1)));
        return false;
    };
    switch (location.ConnectType()) {
        case 0:
            if (!installChannel()) return false;
            if (dll_->OpenDirectChannel(location.BaudRate())) return true;
            Log("FAILED TO CONNECT - CONNECT TYPE: DIRECT, BAUDRATE: " + baud);
            return false;
        case 1:
            owner_.btnCancel->setEnabled(false);
            if (!installChannel()) return false;
            if (dll_->OpenModemChannel(location.BaudRate(), location.Phone(), location.Speaker())) return true;
            Log("FAILED TO CONNECT - CONNECT TYPE: MODEM, BAUDRATE: " + baud + ", PHONE: " + location.Phone());
            return false;
        case 2:
            owner_.btnCancel->setEnabled(false);
            if (!installChannel()) return false;
            if (dll_->DialNonHayes(location.BaudRate(), location.Phone())) return true;
            Log("FAILED TO CONNECT - CONNECT TYPE: NON-HAYES, BAUDRATE: " + baud + ", PHONE: " + location.Phone());
            return false;
        case 3:
            if (!dll_->StartupWsock()) {
                Log("WINSOCK STARTUP FAILURE: ");
                return false;
            }
            // Each flag is set only after its step succeeds, so a failed InitWsock still leaves a
            // cleanup for Disconnect but no close.
            wsockStarted_ = true;
            if (!dll_->InitWsock(location.IpAddress(), location.IpPortText())) {
                Log("WINSOCK INITIALIZATION FAILURE: IP: " + location.IpAddress() +
                    ",  PORT: " + location.IpPortText());
                return false;
            }
            wsockOpen_ = true;
            return true;
        default:
            throw rtl::Exception("Invalid connect type, " + std::to_string(location.ConnectType()));
    }
}

// Also runs after a failed Connect: type 2 pulses DTR and closes, type 3 undoes only the flagged
// steps, and every other type closes the channel.
void TRsi::Disconnect(TLocation& location) {
    switch (location.ConnectType()) {
        case 2:
            dll_->HangUp();
            break;
        case 3:
            if (wsockOpen_ && !dll_->CloseWsock()) Log("WINSOCK CLOSE FAILURE: ");
            // The stack gets a moment to finish the close before it is shut down.
            owner_.WaitAndProcess(100);
            if (wsockStarted_ && !dll_->CleanupWsock()) Log("WINSOCK SHUTDOWN FAILURE: ");
            break;
        default:
            dll_->CloseChannel();
            break;
    }
}

void TRsi::ProcessTerminals(TLocation& location) {
    // Cancellation is checked only between terminals; a terminal already started finishes its
    // operation.
    for (int i = 0; i < location.TerminalCount() && !owner_.Cancelled(); ++i) {
        TTerminal& terminal = location.Terminals(i);
        if (!terminal.Selected()) continue;
        TermLog(terminal, terminal.TermName());
        // The terminal is addressed by its number; status_ is zeroed and refilled by the library
        // for this terminal.
        if (dll_->SetHandReader(terminal.TermNo(), status_))
            RunOperation(location, terminal);
        else {
            TermLog(terminal, ": THE TERMINAL IS NOT RESPONDING");
            owner_.MarkFailed();
        }
        ProcessMessages();
    }
}

void TRsi::RunOperation(TLocation& location, TTerminal& terminal) {
    switch (owner_.Operation()) {
        case kOperationPoll:
            PollTerminal(location, terminal);
            // Set from this terminal's employee count after the poll; when there are any, badges
            // are resolved against the employee master when the data module exists, the employees
            // are saved and their templates uploaded.
            newTemplates_ = terminal.EmployeeCount() > 0;
            if (newTemplates_) {
                if (Tdm* dm = Tdm::Instance()) terminal.ResolveBadges(dm->tblEmpMast);
                terminal.SaveEmployees();
                UploadTemplates(location, terminal);
            }
            break;
        case kOperationUploadTemplates:
            UploadTemplates(location, terminal);
            break;
        case kOperationDownloadTemplates:
            DownloadTemplates(location, terminal);
            break;
        case kOperationSetTime:
            SetTime(location, terminal);
            break;
        case kOperationDownload:
            Download(location, terminal);
            break;
        case kOperationClearUsers:
            ClearUsers(location, terminal);
            break;
        case kOperationSetup:
            DownloadSetup(location, terminal);
            break;
        // Operations not listed do nothing for the terminal.
        default:
            break;
    }
}

}  // namespace poller
