#include "reports/app/ChildWin.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/report/TCrpe.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/MdiFrame.h"
#include "reports/app/Indicator.h"
#include "reports/app/Main.h"
#include "reports/app/ReportProgram.h"
#include "reports/core/IProperties.h"
#include "reports/core/Report.h"
#include "reports/wizard/DlgEditProp.h"

namespace reports {
namespace {

bool IsTemporary(const std::string& name) { return name.find('\n') != std::string::npos; }

std::string WithoutLineFeeds(std::string name) {
    std::erase(name, '\n');
    return name;
}

}  // namespace

TFormMDIChildReport::TFormMDIChildReport(TReportProgram& program, QWidget* owner)
    : ui::TForm(owner), program_(program) {
    SetClassName("TFormMDIChildReport");
    PanelReport = new QWidget(this);
    PanelReport->setObjectName("PanelReport");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PanelReport);
    CrpeReport = std::make_unique<report::TCrpe>(this);
    CrpeReport->WindowEvents = true;
    CrpeReport->ReportOptions.DiscardSavedData = true;
    CrpeReport->WindowStyle = {false, false, false, false};
    CrpeReport->WindowState = report::TCrpeWindowState::wsMaximized;
    CrpeReport->WindowZoom.Mode = report::TCrpeZoomMode::zmPageWidth;
    // The progress form lives as long as the window (a top-level form of its own).
    Indicator = new TFormIndicator(nullptr);
    resize(600, 400);
}

TFormMDIChildReport::~TFormMDIChildReport() {
    RestoreCursor();
    // The preview lives in PanelReport: the engine goes before the panel does.
    CrpeReport.reset();
    delete Indicator;
}

void TFormMDIChildReport::SetCursor(int shape) {
    if (cursorSet_)
        QApplication::changeOverrideCursor(QCursor(static_cast<Qt::CursorShape>(shape)));
    else
        QApplication::setOverrideCursor(QCursor(static_cast<Qt::CursorShape>(shape)));
    cursorSet_ = true;
}

void TFormMDIChildReport::RestoreCursor() {
    if (cursorSet_) QApplication::restoreOverrideCursor();
    cursorSet_ = false;
}

void TFormMDIChildReport::SetBusy(bool busy) {
    if (busy_ == busy) return;
    busy_ = busy;
    if (busy)
        program_.commands.WindowStarted();
    else
        program_.commands.WindowFinished();
}

void TFormMDIChildReport::BindCallbacks() {
    TFormIndicator& progress = *Indicator;
    report_->SetOnBeforeLoad([this, &progress](TReport&) {
        SetCursor(Qt::BusyCursor);
        progress.ButtonCancel->hide();
        progress.ShowStep("Loading profile", "");
    });
    report_->SetOnAfterLoad([&progress](TReport&) {
        progress.ButtonCancel->show();
        progress.ShowStep("", "");
    });
    report_->SetOnBeforeRun([&progress](TReport&) {
        progress.Animate(progress.ImageSearch, TFormIndicator::kSearchFrames);
        progress.ButtonCancel->show();
        progress.ShowStep("Start calculations", "");
    });
    report_->SetOnEmployee([&progress](TReport&, const std::string& empNo) {
        progress.ShowStep(QString::fromStdString(empNo), progress.LabelDay->text());
    });
    report_->SetOnDay([&progress](TReport& run, rtl::TDateTime date) {
        progress.ShowStep(progress.LabelEmpNo->text(), QString::fromStdString(rtl::FormatDateTime("ddddd", date)));
        if (progress.CancelRequested()) run.Cancel();
    });
    report_->SetOnAfterRun([&progress](TReport&) {
        progress.StopAnimation();
        progress.ButtonCancel->hide();
        progress.ShowStep("Preparing data", "");
    });
    CrpeReport->OnExecuteBegin = [this, &progress] {
        progress.ButtonCancel->hide();
        SetCursor(Qt::WaitCursor);
        progress.Animate(progress.ImageBook, TFormIndicator::kBookFrames);
        progress.ShowStep("Creating Report", "");
    };
    CrpeReport->OnExecuteEnd = [this, &progress] {
        RestoreCursor();
        progress.StopAnimation();
    };
    CrpeReport->OnWindowActivate = [&progress] {
        progress.StopAnimation();
        progress.Hide();
    };
}

void TFormMDIChildReport::RunReport() {
    TFormMain& main = *program_.mainWindow;
    // 1. No other work while the run goes on; the window waits minimized.
    SetBusy(true);
    if (QMdiSubWindow* frame = main.Frame->ChildWindow(this)) frame->showMinimized();

    // 2. The entry registered for this window.
    const int entry = program_.reports.LastRegistered();
    program_.reports.ClearLastRegistered();
    SetCaption("");
    if (entry < 0) {
        // Nothing was registered for it (a refused name): there is nothing to run.
        EndWithoutPreview();
        return;
    }
    repId_ = program_.reports.ReportRepIdAt(entry);
    const std::string name = program_.reports.ReportNameAt(entry);
    // The entry holds this window from now on (its index may move as other entries go).
    program_.reports.SetReportWindowAt(entry, this);

    std::string failure;
    try {
        // 3. The run and its progress form.
        report_ = std::make_unique<TReport>(program_.DM());
        BindCallbacks();
        Indicator->Show();
        // 4. Load and run; the run processes messages between days and employees.
        if (!report_->Load(repId_)) {
            ui::MessageDlg(kProfileGone, ui::mtInformation, {ui::mbOK});
            EndWithoutPreview();
            return;
        }
        report_->Run();
        // 5. The caption: a temporary profile shows its date and time.
        SetCaption(WithoutLineFeeds(name));
        // 6. A cancelled run closes the window.
        if (report_->CancelRequested()) {
            EndWithoutPreview();
            return;
        }
    } catch (...) {
        EndWithoutPreview();
        throw;
    }

    // 7. The engine's preview in PanelReport.
    try {
        report_->SetupCrystal(*CrpeReport);
        CrpeReport->Output = report::TCrpeOutput::toWindow;
        CrpeReport->WindowParent = PanelReport;
        CrpeReport->Execute();
    } catch (const std::exception&) {
        failure = kDisplayError;
    }
    if (failure.empty() && CrpeReport->JobStatus() == report::TCrpeJobStatus::jsCancelled) {
        EndWithoutPreview();
        return;
    }
    if (!failure.empty() || CrpeReport->JobStatus() != report::TCrpeJobStatus::jsCompleted) {
        EndWithoutPreview();
        throw rtl::Exception(kDisplayError);
    }
    if (QMdiSubWindow* frame = main.Frame->ChildWindow(this)) frame->showMaximized();
    RestoreCursor();
    SetBusy(false);
    Indicator->Hide();
    main.Frame->SetActiveChild(this);
}

void TFormMDIChildReport::EndWithoutPreview() {
    RestoreCursor();
    SetBusy(false);
    Indicator->StopAnimation();
    Indicator->Hide();
    // The last use of this window: closing it frees it.
    program_.mainWindow->CloseReportWindow(this);
}

void TFormMDIChildReport::FormCloseQuery(bool& canClose) {
    // Closing during the run or the engine's job would free them under their own loops.
    canClose = !busy_;
}

void TFormMDIChildReport::FormClose(ui::TCloseAction& action) {
    action = ui::caFree;
    // The window's own entry: a temporary profile is registered under its line feed and date-time, which
    // the caption does not show. An edited window has given its entry to its successor already.
    const int entry = program_.reports.IndexOfWindow(this);
    const bool temporary = entry >= 0 && IsTemporary(program_.reports.ReportNameAt(entry));
    if (temporary) DeleteProfile(program_.DM(), repId_);
    if (CrpeReport) CrpeReport->CloseWindow();
    program_.reports.RemoveWindow(this);
    program_.commands.WindowClosed();
    report_.reset();
}

void TFormMDIChildReport::FormActivate() { program_.commands.WindowActivated(); }

void TFormMDIChildReport::FormDeactivate() { program_.commands.WindowDeactivated(); }

void TFormMDIChildReport::resizeEvent(QResizeEvent* event) {
    ui::TForm::resizeEvent(event);
    if (CrpeReport && CrpeReport->Window() && CrpeReport->WindowParent == PanelReport)
        CrpeReport->SetWindowBounds(0, 0, PanelReport->width(), PanelReport->height());
}

void TFormMDIChildReport::EditReport() {
    TDlgEditProp& wizard = *program_.wizard;
    wizard.LoadProfile(repId_);
    wizard.SetWizardMode(false);
    if (wizard.ShowModal() != ui::mrOk) return;
    TFormMain& main = *program_.mainWindow;
    if (QMdiSubWindow* frame = main.Frame->ChildWindow(this)) frame->showMinimized();
    // The entry that holds this window, found by the window, goes; the edited profile is registered anew.
    program_.reports.RemoveWindow(this);
    const std::string name = wizard.ProfileName();
    if (!main.MakeRoomFor(name)) return;
    program_.reports.RegisterReport(wizard.ProfileId(), name);
    QPointer<TFormMDIChildReport> self(this);
    main.CreateReportWindow();
    if (self) main.CloseReportWindow(self);
}

}  // namespace reports
