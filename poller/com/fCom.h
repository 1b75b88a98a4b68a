// The communications dialog: every terminal operation of the poller runs inside it. The main window sets it
// up with an operation, the locations and its log memo, shows it modally and frees it; a one-second timer
// starts the operation after the dialog appeared, and the dialog closes itself a second after it finished.
// It hands each location to the driver of its terminal family, shows the last four status lines, appends every
// log line to the memo, counts the punch records, offers Cancel, and owns the serial line and the modem
// dial-up that the drivers use.
//
// Operations: 1 poll, 2 upload hand templates, 3 download hand templates, 4 set time, 5 download, 6 clear the
// terminals' user records, 7 print the log, 8 punch storage, 9 information, 10 terminal program and setup.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/controls/Timer.h"
#include "poller/com/ComHost.h"
#include "poller/com/ComLifeCycle.h"
#include "poller/com/ComLine.h"
#include "poller/com/DownloadData.h"
#include "poller/com/ModemDialer.h"
#include "poller/com/StatusLines.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace poller {

class TLocation;
class TLocationList;

class TfrmCom : public ui::TForm {
public:
    explicit TfrmCom(TComHost& host, QWidget* owner = nullptr);
    ~TfrmCom() override;

    QLabel* lbl1;
    QLabel* lbl2;
    QLabel* lbl3;
    QLabel* lbl4;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QLabel* lblCounter;
    ui::Timer tmr;

    // --- for the main window ---
    // Operation, locations (not owned; nil for 7 and 8) and log memo (not owned; nil for 8).
    void Setup(int operation, TLocationList* locations, QPlainTextEdit* memo);
    // Operation 9: the message, shown for the given seconds.
    void SetupInfo(int seconds, const std::string& message);
    int GetTotalCount() const { return totalCount_; }
    bool GetCommitError() const { return commitError_; }
    // Whether an error halted the operation (the unattended run's exit status).
    bool Halted() const { return halted_; }
    // The names of the locations where a terminal or the connection failed, in run order, each once.
    const std::vector<std::string>& FailedLocations() const { return failedLocations_; }
    // Operation 8: the punch storage program's exit status (-1 when it could not be started,
    // kPunchStorageHeldBack when it was not started because the punch files wait for their repair).
    int PunchStorageStatus() const { return punchStorageStatus_; }
    static constexpr int kPunchStorageHeldBack = -2;

    // --- for the drivers ---
    TComHost& Host() const { return host_; }
    int Operation() const { return operation_; }
    bool Cancelled() const { return cancelled_; }
    // Drivers that clear the flag at the start of every exchange, so that a Cancel ends only the wait in
    // progress.
    void ClearCancel() { cancelled_ = false; }
    void AddLogLine(const std::string& text);
    void ShowStatus(const std::string& text);
    void IncCount() { ++count_; }
    int GetCount() const { return count_; }
    void SetCommitError(bool value) { commitError_ = value; }
    // The current location's connection or one of its terminals failed (its log line says how).
    void MarkFailed();
    TComLine& Line() { return line_; }
    comm::TComPort& theComPort;
    void OpenPort(int comNumber, comm::TParity parity, int baud, int stopBits, int dataBits) {
        line_.OpenPort(comNumber, parity, baud, stopBits, dataBits);
    }
    void WaitAndProcess(uint32_t milliseconds) { line_.WaitAndProcess(milliseconds); }
    // Dials the location's modem; on failure the modem status text has been logged.
    bool ConnectModem(TLocation& location);
    TModemDialer& Dialer() { return dialer_; }
    // The download data of operation 5.
    const TDownloadData& Download() const { return download_; }

    const TStatusLines& StatusLines() const { return status_; }
    const TComLifeCycle& LifeCycle() const { return lifeCycle_; }
    const std::string& LastError() const { return lastError_; }

    void OnTimer();
    void OnCancel();

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;

private:
    void Execute();
    void RunOperation();
    void PrepareDownload();
    // A poll names the kept files beside the punch files whose terminal was deleted since they were kept.
    void NameKeptFilesWithoutTerminal();
    void ProcessLocations();
    void PrintLog();
    void RepaintStatus();

    TComHost& host_;
    TComLine line_;
    TModemDialer dialer_;
    TComLifeCycle lifeCycle_;
    TStatusLines status_;
    TDownloadData download_;
    TLocationList* locations_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    int operation_ = 0;
    bool cancelled_ = false;
    int infoSeconds_ = 0;
    std::string infoText_;
    int count_ = 0;
    int totalCount_ = 0;
    bool commitError_ = false;
    bool halted_ = false;
    std::string lastError_;
    TLocation* location_ = nullptr;  // the location being processed
    std::vector<std::string> failedLocations_;
    int punchStorageStatus_ = 0;
};

// The run header: "*** Monday March 05, 2001 02:07:33 pm ***".
std::string RunHeader(double now);

}  // namespace poller
