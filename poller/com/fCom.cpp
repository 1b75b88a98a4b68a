/*
 * Builds the dialog's widgets, then drives everything from the one-second timer. FormShow enables
 * it, and each tick asks the life cycle what to do. Execute dispatches on the operation code to
 * printing, the punch storage program, the information message or the per-location driver loop.
 * The drivers call back into the dialog for logging, status, counting, cancellation and failure
 * marking, and each log line goes both to the four status labels and to the memo. The timer is
 * stopped during a tick and restarted after it, so a long operation does not re-enter OnTimer.
 */
#include "poller/com/fCom.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/ui/Application.h"
#include "platform/ui/Printer.h"
#include "platform/ui/Screen.h"
#include "poller/com/DriverFactory.h"
#include "poller/punch/FileHelpers.h"
#include "poller/punch/KeptFiles.h"
#include "poller/punch/TVmpoll.h"
#include "poller/records/TLocation.h"
#include "poller/records/TLocationList.h"
#include "poller/records/TTerminal.h"
#include "poller/records/Utils.h"

namespace poller {

namespace {
const char* const kNotCutBackLine =
    "THE PUNCH FILES WERE NOT CUT BACK: THE NEXT POLL CUTS THEM BACK TO vmpoll.pnd BEFORE THE PUNCH STORAGE RUNS";
}  // namespace

std::string RunHeader(double now) {
    return rtl::FormatDateTime("\"***\" dddd mmmm dd, yyyy hh:nn:ss am/pm \"***\"", now);
}

// The dialer's cancel callback reads cancelled_ when called, so a Cancel click during a modem wait
// ends that wait.
TfrmCom::TfrmCom(TComHost& host, QWidget* owner)
    : ui::TForm(owner),
      tmr(this),
      theComPort(line_.theComPort),
      host_(host),
      dialer_(
          line_, [this] { return cancelled_; }, [this](const std::string& text) { ShowStatus(text); }) {
    SetClassName("TfrmCom");
    SetBorderStyle(ui::bsDialog);
    SetCaption("Communications");
    SetDrivesItself(true);

    auto* layout = new QVBoxLayout(this);
    auto* statusPanel = new QFrame(this);
    statusPanel->setFrameShape(QFrame::StyledPanel);
    auto* statusLayout = new QVBoxLayout(statusPanel);
    for (QLabel** label : {&lbl1, &lbl2, &lbl3, &lbl4}) {
        *label = new QLabel(statusPanel);
        // Wide enough for the drivers' longest lines (a terminal's summary, a user line with its references).
        (*label)->setMinimumWidth(600);
        statusLayout->addWidget(*label);
    }
    layout->addWidget(statusPanel);

    auto* bottom = new QHBoxLayout();
    btnOK = new QPushButton("Ok", this);
    btnOK->setObjectName("btnOK");
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    lblCounter = new QLabel(this);
    lblCounter->setObjectName("lblCounter");
    lblCounter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bottom->addStretch(1);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    bottom->addStretch(1);
    bottom->addWidget(lblCounter, 1);
    layout->addLayout(bottom);
    lbl1->setObjectName("lbl1");
    lbl2->setObjectName("lbl2");
    lbl3->setObjectName("lbl3");
    lbl4->setObjectName("lbl4");

    // OK closes with mrOk, while Cancel only sets the flag that the running loops read; the dialog
    // then closes through the timer.
    BindModalResult(btnOK, ui::mrOk);
    connect(btnCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    tmr.OnTimer = [this] { OnTimer(); };
    // The timer stays off until FormShow, so no operation starts before the dialog is set up and
    // shown.
    tmr.SetEnabled(false);
}

TfrmCom::~TfrmCom() = default;

void TfrmCom::FormCreate() {
    tmr.SetEnabled(false);
    tmr.SetInterval(1000);
    lifeCycle_.SetTag(0);
    locations_ = nullptr;
    memo_ = nullptr;
    cancelled_ = false;
    operation_ = 0;
    infoSeconds_ = 0;
    btnOK->setVisible(false);
    btnCancel->setVisible(false);
    status_.Clear();
    RepaintStatus();
    totalCount_ = 0;
    commitError_ = false;
}

void TfrmCom::FormShow() {
    lblCounter->clear();
    // A show while the tag is 2, which Execute sets before the run, changes nothing: captions,
    // buttons and the timer stay as they are.
    if (lifeCycle_.Tag() == 2) return;
    switch (operation_) {
        case 7:
            btnCancel->setVisible(true);
            SetCaption("Print Log File");
            ShowStatus("Printing Log");
            break;
        case 8:
            SetCaption("Information");
            btnOK->setVisible(true);
            ShowStatus("Punch Storage");
            break;
        case 9:
            SetCaption("Information");
            btnOK->setVisible(true);
            ShowStatus(infoText_);
            break;
        default:
            btnCancel->setVisible(true);
            SetCaption("Communications");
            break;
    }
    lifeCycle_.Show();
    tmr.SetEnabled(true);
}

void TfrmCom::FormDestroy() { TDownloadData::CloseTables(); }

void TfrmCom::Setup(int operation, TLocationList* locations, QPlainTextEdit* memo) {
    operation_ = operation;
    locations_ = locations;
    memo_ = memo;
}

void TfrmCom::SetupInfo(int seconds, const std::string& message) {
    operation_ = 9;
    infoSeconds_ = seconds;
    infoText_ = message;
}

void TfrmCom::OnTimer() {
    // The timer is disabled first so that the ProcessMessages calls inside the operation cannot
    // fire another tick into it.
    tmr.SetEnabled(false);
    switch (lifeCycle_.Tick(operation_, infoSeconds_)) {
        case TComTickAction::Execute:
            try {
                Execute();
            } catch (...) {
                // A printer error leaves the tick to the application; the dialog still closes at the next.
                lifeCycle_.SetTag(3);
                tmr.SetEnabled(true);
                throw;
            }
            break;
        case TComTickAction::Close:
            // A cancelled run closes with mrCancel even when part of the work was done.
            SetModalResult(cancelled_ ? ui::mrCancel : ui::mrOk);
            break;
        case TComTickAction::Continue:
        case TComTickAction::None:
            break;
    }
    lifeCycle_.SetTag(3);
    tmr.SetEnabled(true);
}

void TfrmCom::OnCancel() { cancelled_ = true; }

void TfrmCom::Execute() {
    switch (operation_) {
        case 7:
            PrintLog();
            break;
        case 8:
            // Records beyond a marker left for the repair were never told of: the terminal sends them again, so
            // the storage waits until the next poll has cut them off.
            punchStorageStatus_ =
                TVmpoll::RepairPending() ? kPunchStorageHeldBack : RunAndWait(host_.GetPunchStoragePath(), {}, 1);
            break;
        case 9:
            btnOK->setFocus();
            break;
        default: {
            ui::TCursorScope hourglass(ui::crHourGlass);
            // Tag 2 marks the run in progress, which FormShow checks.
            lifeCycle_.SetTag(2);
            RunOperation();
            break;
        }
    }
}

void TfrmCom::RunOperation() {
    AddLogLine(RunHeader(rtl::Now()));
    // Only std::exception is caught: the reason is logged, halted_ is set for the exit status, and
    // the run pauses 5 seconds with the reason showing.
    try {
        if (operation_ == 5) PrepareDownload();
        // A poll that includes any type 7 location opens the employee message table once, before
        // any driver runs.
        if (operation_ == 1 && locations_) {
            for (int i = 0; i < locations_->Count(); ++i)
                if ((locations_->Items(i)->TermType() & 0x7F) == 7) {
                    TDownloadData::OpenEmployeeMessages();
                    break;
                }
        }
        if (operation_ == 1) NameKeptFilesWithoutTerminal();
        ProcessLocations();
    } catch (const std::exception& e) {
        lastError_ = e.what();
        halted_ = true;
        AddLogLine("UNEXPECTED APPLICATION ERROR OCCURED. OPERATION HALTED. :");
        AddLogLine("REASON: " + lastError_);
        rtl::Sleep(5000);
    }
    // Checked after the try, so the line is logged even when the run halted.
    if (TVmpoll::RepairPending()) AddLogLine(kNotCutBackLine);
}

void TfrmCom::NameKeptFilesWithoutTerminal() {
    const auto exists = [](const TKeptFileOwner& owner) {
        return TerminalExists(owner.locId, owner.terminal, owner.byNumber);
    };
    for (const std::string& name : KeptFilesWithoutTerminal(exists))
        AddLogLine(name + ": KEPT FOR A TERMINAL THAT NO LONGER EXISTS, NOT READ");
}

void TfrmCom::PrepareDownload() {
    ShowStatus("GENERATING DOWNLOAD DATA");
    download_.Prepare(locations_, host_.DownloadBoxes(), lblCounter);
}

void TfrmCom::ProcessLocations() {
    commitError_ = false;
    // Each location gets its own driver, made and destroyed around its run; count_ restarts at 0
    // and is added to totalCount_ only after the driver returns, so a driver that raises leaves
    // its records out of the total.
    for (int i = 0; locations_ && i < locations_->Count(); ++i) {
        TLocation& location = *locations_->Items(i);
        count_ = 0;
        AddLogLine("LOCATION: " + location.Name());
        // The raw message and debug log files get the run header once per run, at the first
        // location.
        if (i == 0) {
            const std::string header = RunHeader(rtl::Now());
            if (host_.LogRawMessages()) AppendLine(header, host_.GetRawMessageFile());
            if (host_.DebugLogOn()) AppendLine(header, host_.GetDebugLogFile());
        }
        location_ = &location;
        // CreateDriver raises for an invalid type or a family without a driver, which halts the
        // whole run instead of skipping the location.
        std::unique_ptr<TComDriver> driver = CreateDriver(*this, location);
        driver->Execute();
        driver.reset();
        location_ = nullptr;
        totalCount_ += count_;
        // Messages are served between locations so that a Cancel click reaches cancelled_; the
        // remaining locations are then skipped.
        ui::Application().ProcessMessages();
        if (cancelled_) break;
    }
}

void TfrmCom::PrintLog() {
    // Nothing is printed, not even an empty job, when there is no memo or it is empty.
    if (!memo_ || memo_->toPlainText().isEmpty()) return;
    ui::TPrinter& printer = ui::Printer();
    printer.Title = "Log";
    printer.BeginDoc(host_.PrintJob());
    const QStringList lines = memo_->toPlainText().split('\n');
    for (const QString& line : lines) {
        printer.WriteLine(line.toStdString());
        ui::Application().ProcessMessages();
        // A cancel stops at the current line, but EndDoc still ends the job.
        if (cancelled_) break;
    }
    printer.EndDoc();
}

void TfrmCom::ShowStatus(const std::string& text) {
    status_.Add(text);
    RepaintStatus();
}

void TfrmCom::AddLogLine(const std::string& text) {
    ShowStatus(text);
    if (memo_) AddMemoLine(text, *memo_);
}

void TfrmCom::RepaintStatus() {
    // The labels are repainted at once because the operation runs without returning to the event
    // loop between lines.
    QLabel* labels[] = {lbl1, lbl2, lbl3, lbl4};
    for (int i = 0; i < 4; ++i) {
        labels[i]->setText(QString::fromStdString(status_.Line(i + 1)));
        labels[i]->repaint();
    }
}

bool TfrmCom::ConnectModem(TLocation& location) {
    location.GetModemData(dialer_.Modem());
    if (dialer_.DialModem(location)) {
        ShowStatus("CONNECTED");
        return true;
    }
    // On failure the modem status text, e.g. "COMMUNICATIONS FAILED, LINE BUSY", goes to the
    // status lines and the memo before the location is marked.
    AddLogLine(dialer_.GetModemStatusText());
    MarkFailed();
    return false;
}

void TfrmCom::MarkFailed() {
    // Outside a location's run there is nothing to mark.
    if (!location_) return;
    const std::string& name = location_->Name();
    if (std::find(failedLocations_.begin(), failedLocations_.end(), name) == failedLocations_.end())
        failedLocations_.push_back(name);
}

}  // namespace poller
