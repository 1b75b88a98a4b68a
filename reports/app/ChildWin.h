// TFormMDIChildReport: one report window of the main window's frame. Its creation runs the profile that
// was registered last (TReport) with a progress form, and then shows the report engine's preview in
// PanelReport. The window is busy from its creation until the preview shows or the run ends otherwise;
// while busy it refuses to close.
#pragma once

#include <QPointer>
#include <memory>
#include <string>

#include "platform/ui/Form.h"

class QWidget;

namespace report {
class TCrpe;
}

namespace reports {

class TFormIndicator;
class TReport;
class TReportProgram;

class TFormMDIChildReport : public ui::TForm {
    Q_OBJECT

public:
    TFormMDIChildReport(TReportProgram& program, QWidget* owner = nullptr);
    ~TFormMDIChildReport() override;

    // The window's creation once it stands in the frame: runs the last registered profile and shows its
    // preview. A profile that no longer exists, a cancelled run and a cancelled engine job close the window;
    // an error closes it too and reaches the caller (the engine's as "Can not display data! ...").
    // The window may be gone when this returns: the caller holds it by a guarded pointer.
    void RunReport();
    // The Edit command: the profile in the wizard; OK replaces this window by a new one.
    void EditReport();

    bool Busy() const { return busy_; }
    TReport& Report() const { return *report_; }
    int RepId() const { return repId_; }

    QWidget* PanelReport;
    std::unique_ptr<report::TCrpe> CrpeReport;
    TFormIndicator* Indicator;

    static constexpr const char* kDisplayError = "Can not display data! Check all required files and disk free space";
    static constexpr const char* kProfileGone = "The report profile no longer exists.";

protected:
    void FormCloseQuery(bool& canClose) override;
    void FormClose(ui::TCloseAction& action) override;
    void FormActivate() override;
    void FormDeactivate() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BindCallbacks();
    void SetBusy(bool busy);
    // The run ended without a preview: busy cleared, the progress form hidden, the window closed.
    void EndWithoutPreview();
    void SetCursor(int shape);
    void RestoreCursor();

    TReportProgram& program_;
    std::unique_ptr<TReport> report_;
    int repId_ = 0;
    bool busy_ = false;
    bool cursorSet_ = false;
};

}  // namespace reports
