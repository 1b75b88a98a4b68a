// The report engine object that the programs drive: one per report window, unattended run, accrual
// report dialog and history window. Setting ReportName reads and checks a definition of our own
// format (docs/report-definitions.md); the caller then repoints tables, sets parameters and group
// options, picks the output and calls Execute, which runs the data pass (every table opened
// read-only and closed again before Execute returns), builds the band sequence and lays it out into
// pages. The output then goes to the preview window (a panel's child, or a window of its own), a
// printer, or an export.
#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/ReportDefinition.h"

class QWidget;

namespace report {

class BandSequence;
class TReportDocument;
class TCrpePreview;

enum class TCrpeJobStatus { jsNotStarted, jsCompleted, jsFailed, jsCancelled };
enum class TCrpeOutput { toWindow, toPrinter, toExport };
enum class TCrpeSortDirection { sdAscending, sdDescending };
enum class TCrpeOrientation { orDefault, orPortrait, orLandscape };
enum class TCrpeExportDestination { toFile, toApplication, toMAPI, toVIM, toExchangeFolder };
enum class TCrpeExportFileType {
    TabSeparated,
    CharacterSeparated,
    Csv,
    Ascii,
    TabSeparatedText,
    PaginatedText,
    Records,
    CrystalReportRPT,
    Dif,
    RTF,
    WordForWindows,
    ExcelXLS,
    LotusWK1,
    LotusWK3,
    LotusWKS,
    HTML30,
    HTML32ext,
    HTML32std
};
enum class TCrpeExcelVersion { Excel2, Excel3, Excel4, Excel5 };
enum class TCrpeWindowState { wsNormal, wsMaximized };
enum class TCrpeZoomMode { zmPageWidth, zmWholePage, zmPercent };

// The frame of a top-level preview window; a window in a parent widget has none.
struct TCrpeWindowStyle {
    bool SystemMenu = true;
    bool MinButton = true;
    bool MaxButton = true;
    bool Border = true;
};

struct TCrpeWindowZoom {
    TCrpeZoomMode Mode = TCrpeZoomMode::zmPageWidth;
    int Percent = 100;  // zmPercent only
};

struct TCrpeTable {
    const std::string& Name() const { return name_; }
    // The folder of the table's file, ending with "\" or "/"; empty for a table opened by dictionary name.
    const std::string& Path() const { return path_; }
    void SetPath(const std::string& path) { path_ = path; }

    std::string name_;
    std::string path_;
};

struct TCrpeParamField {
    const std::string& Name() const { return name_; }
    ParameterKind Kind() const { return kind_; }
    const std::string& Value() const { return value_; }
    bool HasValue() const { return hasValue_; }
    // The value as text: a number, a text, or a date in the short date format.
    void SetValue(const std::string& value) { value_ = value, hasValue_ = true; }
    void ClearValue() { value_.clear(), hasValue_ = false; }

    std::string name_;
    ParameterKind kind_ = ParameterKind::Number;
    std::string value_;
    bool hasValue_ = false;
};

struct TCrpeGroupOption {
    TCrpeSortDirection SortDirection = TCrpeSortDirection::sdAscending;
    bool RepeatGroupHeader = false;
};

struct TCrpeReportOptions {
    bool SaveSummaries = false;
    bool SaveData = false;
    bool UseIndexForSpeed = true;
    bool ConvertDateTimeToString = true;
    bool DiscardSavedData = false;
};

struct TCrpePrinter {
    std::string Name;                                            // empty: the default printer
    TCrpeOrientation Orientation = TCrpeOrientation::orDefault;  // orDefault: the definition's
    bool Collation = true;
    int Copies = 1;
    // The pages to print, 1-based and inclusive; both 0 print every page.
    int FromPage = 0, ToPage = 0;
};

struct TCrpeExportOptions {
    TCrpeExportDestination Destination = TCrpeExportDestination::toFile;
    std::string FileName;
    TCrpeExportFileType FileType = TCrpeExportFileType::Csv;
    std::string CharSepQuote = "\"";
    std::string CharSepSeparator = ",";
    int LinesPerPage = 60;
    TCrpeExcelVersion ExcelVersion = TCrpeExcelVersion::Excel5;
    bool UseReportDateFormat = false;
    bool UseReportNumberFormat = false;
    std::string AppName;  // the application destination's program
    // Mail: address lists (";" or "," between addresses; BCC for VIM mail only) and the subject.
    std::string To, CC, BCC, Subject;
    // Exchange folder (a destination that is refused); the password is never logged, written or shown.
    std::string Profile, Folder, Password;
};

class TCrpe;

// The engine's widget side, in the preview library (TCrpeWindow.cpp), which installs it when it is linked
// in: the preview window and printing. Without it (a program or library without widgets) a run to the
// window or to a printer fails with ECrpeError; exports work the same.
struct TCrpeWidgetSide {
    void (*setOwner)(TCrpe& crpe, QWidget* owner) = nullptr;  // the preview window's owner
    void (*showWindow)(TCrpe& crpe) = nullptr;
    void (*closeWindow)(TCrpe& crpe) = nullptr;
    void (*print)(const TReportDocument& document, const TCrpePrinter& printer, const std::string& title) = nullptr;
};

class TCrpe {
public:
    // `owner` owns a top-level preview window (a form; none: an independent window).
    explicit TCrpe(QWidget* owner = nullptr);
    // Closes the preview window.
    ~TCrpe();
    TCrpe(const TCrpe&) = delete;
    TCrpe& operator=(const TCrpe&) = delete;

    // The definition's path in Windows or Linux form. Setting it reads the definition; a missing,
    // unreadable or wrong definition raises ECrpeError and leaves no report loaded (an empty name).
    const std::string& ReportName() const { return reportName_; }
    void SetReportName(const std::string& name);

    // The text that title items print; empty: the definition's own title.
    const std::string& ReportTitle() const { return reportTitle_; }
    void SetReportTitle(const std::string& title) { reportTitle_ = title; }

    TCrpeReportOptions ReportOptions;
    TCrpeOutput Output = TCrpeOutput::toWindow;
    TCrpePrinter Printer;
    TCrpeExportOptions ExportOptions;

    // Subreports: 0 is the main report. SelectSubreport picks the report whose Tables are listed.
    int SubreportCount() const;
    std::vector<std::string> SubreportNames() const;
    void SelectSubreport(int index);
    int SelectedSubreport() const { return selected_; }
    std::vector<TCrpeTable>& Tables();

    std::vector<TCrpeParamField>& ParamFields() { return params_; }
    std::vector<TCrpeGroupOption>& GroupOptions() { return groupOptions_; }

    // The preview window: in WindowParent (it fills the parent's client area and follows its size, with
    // no frame), else a top-level form owned by the engine's owner, published under the report title
    // with WindowStyle and WindowState.
    QWidget* WindowParent = nullptr;
    TCrpeWindowStyle WindowStyle;
    TCrpeWindowState WindowState = TCrpeWindowState::wsNormal;
    TCrpeWindowZoom WindowZoom;
    // On: the events below fire.
    bool WindowEvents = false;

    // Runs the report and sends it to the output: to the window (shown once the run has ended), to the
    // printer, or to an export. Raises ECrpeError (JobStatus failed) when there is no report, a table
    // cannot be opened or read, a parameter the selection needs has no value, an expression fails, or
    // the output fails; ends with JobStatus cancelled when Cancel was called during the data pass. No
    // job is in progress once Execute has returned. A window of an earlier run is closed first.
    void Execute();
    TCrpeJobStatus JobStatus() const { return status_; }
    // Asks a running Execute to stop at its next look at the message queue.
    void Cancel() { cancelRequested_ = true; }

    // The last completed run's band sequence and its laid-out document (null before).
    const BandSequence* Sequence() const { return sequence_.get(); }
    TReportDocument* Document() const { return document_.get(); }
    const ReportDefinition* Definition() const { return def_.get(); }

    // Window, Preview, CloseWindow, WindowClosedByUser, SetWindowBounds, ExportFromWindow and
    // PrintFromWindow are the preview library's (TCrpeWindow.cpp).
    // The preview window (the form, or the pane in WindowParent); null when none is open.
    QWidget* Window() const;
    TCrpePreview* Preview() const;
    // Closes the preview window (without the window-closed event, which the window's own Close fires).
    void CloseWindow();
    // The window's own Close: closes it and fires the window-closed event.
    void WindowClosedByUser();
    void SetWindowBounds(int left, int top, int width, int height);
    // Prints the last run with the given settings: the printer found by its exact name among the
    // installed printers (empty: the default one), the copies made by the device or, when it cannot,
    // painted again (collated 1..n, 1..n; else 1, 1, 2, 2), an orientation other than the layout's laid
    // out again; only the pages of its range. Raises ECrpeError naming the printer for one that is not
    // installed, a number of copies the printer layer cannot take, or a range without a page of the report.
    void PrintDocument(const TCrpePrinter& printer);
    // Exports the last run with the given settings (format, destination). Raises ECrpeError for a format
    // or destination that is not supported, a mail without a recipient or with a line break in a header
    // value (all before anything is written or started), and for a failed write or start.
    void ExportDocument(const TCrpeExportOptions& options);
    // The preview's Export: the engine's export settings; a disk file without a name is asked for with
    // the save dialog. False when the dialog was cancelled.
    bool ExportFromWindow();
    // The preview's Print: the engine's printer settings when they name a printer, else the print
    // dialog's printer, copies, collation and pages. False when the dialog was cancelled.
    bool PrintFromWindow();

    // The events (only with WindowEvents on): execution begins and ends around the run (the report
    // window shows its progress with them); the preview window was activated (shown, or active again);
    // the user closed the preview window.
    std::function<void()> OnExecuteBegin;
    std::function<void()> OnExecuteEnd;
    std::function<void()> OnWindowActivate;
    std::function<void()> OnWindowClose;

    static void SetWidgetSide(const TCrpeWidgetSide& side);
    // Installs the preview library's side; that library calls it when it is loaded.
    static void InstallWidgetSide();

private:
    // Through the widget side.
    void CloseAnyWindow();
    void OpenWindow();
    void Print(const TReportDocument& document, const TCrpePrinter& printer) const;
    void Run();
    void Clear();
    void ShowWindow();
    void Fire(const std::function<void()>& event) const {
        if (WindowEvents && event) event();
    }
    std::string Title() const;

    std::string reportName_;
    std::string reportTitle_;
    std::shared_ptr<const ReportDefinition> def_;
    std::vector<std::vector<TCrpeTable>> tables_;  // per report: 0 main, s the subreport s - 1
    std::vector<TCrpeParamField> params_;
    std::vector<TCrpeGroupOption> groupOptions_;
    int selected_ = 0;
    TCrpeJobStatus status_ = TCrpeJobStatus::jsNotStarted;
    bool cancelRequested_ = false;
    std::shared_ptr<BandSequence> sequence_;
    std::unique_ptr<TReportDocument> document_;
    QPointer<QWidget> owner_;
    QPointer<QWidget> window_;
    QPointer<TCrpePreview> preview_;
};

}  // namespace report
