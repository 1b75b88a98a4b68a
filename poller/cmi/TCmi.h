// The driver of the CMI 1600 terminals (terminal type 4): one location's terminals over a serial line, direct
// or dialled through a modem. Poll collects each terminal's transaction messages (acknowledged one by one, so
// the terminal drops each as it is taken) into the punch files; set time sends the terminal's clock; the
// program download sends an application file; the download (CmiDownload.cpp) locks the terminal, loads its
// bells, lock-in schedules and validation tables, sets its clock and unlocks it. Every result is a line of
// the dialog's log, "TERMINAL " and the terminal's number in front.
//
// Every exchange that expects a reply clears the dialog's cancel flag first, so a Cancel ends the wait in
// progress and stops the run only where the flag is looked at before the next exchange: a command gives up,
// a poll request tries again.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "poller/cmi/CmiRules.h"
#include "poller/com/DriverFactory.h"

namespace poller {

class TAccessControl;
class TfrmCom;
class TLocation;
class TEmployee;
class TTerminal;
class TVmpoll;

class TCmi : public TComDriver {
public:
    // Wait steps a reply may take to begin, and to end once it has begun.
    static constexpr int kReplySteps = 125;
    static constexpr int kDataSteps = 5000;

    // Creates the access-control writer and the punch file writer; a punch file that cannot be opened
    // raises here.
    TCmi(TfrmCom& dialog, TLocation& location);
    ~TCmi() override;

    void Execute() override;
    // One validation table of codes of the download (CmiDownload.cpp).
    struct TCodeTable;
    // The dialog's operation over the location's selected terminals; the port is closed on every way out.
    void Execute(TLocation& location);

    // Link steps, on the terminal of the address character.
    bool SendAndWait(const std::string& frame);
    bool SelectTerminal();
    // Raises "Invalid terminal address." for an address above 31; then up to 11 selects.
    bool ConnectTerminal(const TTerminal& terminal);
    bool SendData(const std::string& data);
    bool SendCommand(const std::string& command);
    // A message from the terminal. The terminal drops a message once it is acknowledged, so take gets it
    // first: what take writes to the punch files is synced to disk, and the message kept as the terminal's
    // last (KeptName), before the acknowledgement; an error raised by take leaves the message unacknowledged,
    // for the next poll. A message take answers false for is refused: answered NAK, kept by the terminal,
    // and ReceiveMessage answers false.
    bool ReceiveMessage(std::string& message, bool& noMore, const std::function<bool(const std::string&)>& take = {});
    // Whether the message is a punch and the message taken last from the terminal (in this run, or kept from
    // an earlier one): offered again right after its acknowledgement, it is the same punch. Other messages
    // store nothing and may well come twice (a status after each "S05").
    bool Repeats(const std::string& message) const {
        return message.size() > 1 && message[1] == 'P' && message == lastTaken_;
    }
    // The file that keeps the last message stored from the terminal, and its access row while that is owed.
    std::string KeptName() const;
    // The file that remembers the punch message last refused at the terminal.
    std::string RefusedName() const;

    // The most messages one poll takes from a terminal, and how often in a row it may offer the message it
    // was just told it had delivered: a terminal that never ends its data cannot hold an unattended run.
    static constexpr int kMaxPollMessages = 1000;
    static constexpr int kMaxRepeats = 3;

    // Commands and status, for every operation.
    bool CmiCommand(const std::string& command);
    bool CollectStatus();
    bool CheckStatus();
    // The application file's lines; false (and ": FILE NOT FOUND" logged) when APP_NAME names no file of
    // the program folder.
    bool LoadApplicationFile(std::vector<std::string>& lines);
    void ReadValidationWidths();
    const cmi::TValidationWidths& ValidationWidths() const { return widths_; }
    const std::vector<std::string>& StatusLines() const { return status_; }

private:
    void ServeTerminals(TLocation& location);
    void PollTerminal();
    // A poll that failed: one line with what failed, the messages the terminal handed over and the punch
    // records of the location so far.
    void PollFailed(const std::string& what, int taken);
    void SetTime();
    void DownloadProgram();
    // A message of the poll; false when it cannot be taken.
    bool ProcessMessage(const std::string& message);
    // A punch message into the punch files (and an access-control row); false when it is no punch record.
    bool ProcessTransaction(const std::string& message);
    // A punch message that cannot be a punch (why says so). Refused the first time (false: answered NAK, left
    // on the terminal); offered again identical, it is the terminal's own and would hold every punch behind it
    // for good: true, it is acknowledged, its text kept in the log and the reject file, and the location fails.
    bool TakeRefused(const std::string& message, const std::string& why);
    // A message other than the refused one was taken (the terminal went past it), or the refused one was set
    // aside and acknowledged: its memory goes.
    void ForgetRefused();
    void Log(const std::string& suffix);
    void ShowCounter(int number);

    // The reference download (CmiDownload.cpp).
    void Download();
    bool DownloadSteps();
    bool DownloadBells();
    bool DownloadLockIns();
    bool DownloadEmployees(bool lockIns);
    int LockInNumber(const TEmployee& employee) const;
    // The table's entries are loaded once its width is known.
    bool DownloadCodes(const TCodeTable& table);
    bool SendStatusRequest();

    TfrmCom& dialog_;
    TLocation& location_;
    TTerminal* terminal_ = nullptr;
    std::string termText_;
    char address_ = '0';
    int replySteps_ = kReplySteps;
    std::vector<std::string> status_;
    cmi::TValidationWidths widths_;
    std::unique_ptr<TAccessControl> access_;
    std::unique_ptr<TVmpoll> vmpoll_;
    std::string lastTaken_;     // the terminal's message taken last
    std::string refused_;       // the terminal's punch message refused last, until another is taken
    long long rejectAt_ = -1;   // where its line goes in the reject file once it is being set aside
    bool setAside_ = false;     // the message at hand was set aside: its memory goes after the acknowledgement
    std::string accessRecord_;  // the record just written, when it also makes an access row
};

// Puts the CMI driver into the dialog's factory for terminal type 4.
void RegisterCmiDriver();

}  // namespace poller
