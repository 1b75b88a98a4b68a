// The report engine object that the programs drive: one per report window, unattended run, accrual
// report dialog and history window. Setting ReportName reads and checks a definition of our own
// format (docs/report-definitions.md); the caller then repoints tables, sets parameters and group
// options, picks the output and calls Execute, which runs the data pass (every table opened
// read-only and closed again before Execute returns), builds the band sequence and lays it out into
// pages.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/ReportDefinition.h"

namespace report {

class BandSequence;
class TReportDocument;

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
    std::string Name;  // empty: the default printer
    TCrpeOrientation Orientation = TCrpeOrientation::orDefault;
    bool Collation = true;
    int Copies = 1;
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
    std::string AppName;
    // Mail and Exchange destinations.
    std::string MailTo, MailCC, MailBCC, MailSubject;
    std::string ExchangeProfile, ExchangeFolder, ExchangePassword;
};

class TCrpe {
public:
    TCrpe();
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

    // Runs the report. Raises ECrpeError (JobStatus failed) when there is no report, a table cannot be
    // opened or read, a parameter the selection needs has no value, or an expression fails; ends with
    // JobStatus cancelled when Cancel was called during the data pass.
    void Execute();
    TCrpeJobStatus JobStatus() const { return status_; }
    // Asks a running Execute to stop at its next look at the message queue.
    void Cancel() { cancelRequested_ = true; }

    // The last completed run's band sequence and its laid-out document (null before).
    const BandSequence* Sequence() const { return sequence_.get(); }
    TReportDocument* Document() const { return document_.get(); }
    const ReportDefinition* Definition() const { return def_.get(); }

    // Called around the run (the report window shows its progress with them).
    std::function<void()> OnExecuteBegin;
    std::function<void()> OnExecuteEnd;

private:
    void Run();
    void Clear();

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
};

}  // namespace report
