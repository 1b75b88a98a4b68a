#include "platform/report/TCrpe.h"

#include <algorithm>
#include <cmath>

#include "platform/report/BandSequence.h"
#include "platform/report/DataPass.h"
#include "platform/report/DefinitionReader.h"
#include "platform/report/ECrpeError.h"
#include "platform/report/Export.h"
#include "platform/report/Grouping.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/PrinterOutput.h"
#include "platform/report/ReportDocument.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTimeParse.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/Printer.h"
#include "platform/win/Paths.h"

namespace report {
namespace {

// Thrown by the data pass's look at the message queue after Cancel; not an error.
struct Cancelled {};

constexpr int kRowsPerMessageCheck = 256;

void CollectSelectionParameters(const ReportScope& scope, std::vector<int>& indexes) {
    for (const TableSpec& table : scope.tables) {
        if (table.where) table.where->CollectParameters(indexes);
        for (const LinkTerm& link : table.links) link.value->CollectParameters(indexes);
    }
}

}  // namespace

TCrpe::TCrpe(QWidget* owner) : owner_(owner) { Clear(); }
TCrpe::~TCrpe() { CloseWindow(); }

void TCrpe::Clear() {
    reportName_.clear();
    def_.reset();
    tables_.assign(1, {});  // no report: an empty main report
    params_.clear();
    groupOptions_.clear();
    selected_ = 0;
    sequence_.reset();
    status_ = TCrpeJobStatus::jsNotStarted;
}

void TCrpe::SetReportName(const std::string& name) {
    Clear();
    if (name.empty()) return;
    std::shared_ptr<const ReportDefinition> def = ReadDefinitionFile(win::MapPath(name), name);
    auto tablesOf = [](const ReportScope& scope) {
        std::vector<TCrpeTable> tables;
        for (const TableSpec& spec : scope.tables) {
            TCrpeTable table;
            table.name_ = spec.name;
            table.path_ = LocationFolder(spec.location);
            tables.push_back(std::move(table));
        }
        return tables;
    };
    tables_[0] = tablesOf(def->main);
    for (const ReportScope& sub : def->subreports) tables_.push_back(tablesOf(sub));
    for (const ParameterSpec& spec : def->parameters) {
        TCrpeParamField field;
        field.name_ = spec.name;
        field.kind_ = spec.kind;
        if (spec.hasDefault) field.SetValue(spec.defaultValue);
        params_.push_back(std::move(field));
    }
    for (const GroupSpec& group : def->groups) {
        TCrpeGroupOption option;
        option.SortDirection = group.descending ? TCrpeSortDirection::sdDescending : TCrpeSortDirection::sdAscending;
        option.RepeatGroupHeader = group.repeatHeader;
        groupOptions_.push_back(option);
    }
    def_ = std::move(def);
    reportName_ = name;
}

int TCrpe::SubreportCount() const { return def_ ? static_cast<int>(def_->subreports.size()) : 0; }

std::vector<std::string> TCrpe::SubreportNames() const {
    std::vector<std::string> names;
    if (def_)
        for (const ReportScope& sub : def_->subreports) names.push_back(sub.name);
    return names;
}

void TCrpe::SelectSubreport(int index) {
    if (index < 0 || index > SubreportCount())
        throw ECrpeError(TCrpeErrorNumber::ceNoReport, "Subreport index " + std::to_string(index) + " out of range");
    selected_ = index;
}

std::vector<TCrpeTable>& TCrpe::Tables() { return tables_[selected_]; }

void TCrpe::Execute() {
    // The window shows the document that the new run replaces.
    CloseWindow();
    cancelRequested_ = false;
    document_.reset();
    sequence_.reset();
    if (!def_) {
        status_ = TCrpeJobStatus::jsFailed;
        throw ECrpeError(TCrpeErrorNumber::ceNoReport, "No report file name");
    }
    auto fail = [this] {
        document_.reset();
        sequence_.reset();
        status_ = TCrpeJobStatus::jsFailed;
    };
    Fire(OnExecuteBegin);
    try {
        Run();
        if (Output == TCrpeOutput::toPrinter) PrintDocument(Printer);
        if (Output == TCrpeOutput::toExport) ExportDocument(ExportOptions);
    } catch (const Cancelled&) {
        document_.reset();
        sequence_.reset();
        status_ = TCrpeJobStatus::jsCancelled;
        Fire(OnExecuteEnd);
        return;
    } catch (...) {
        fail();
        Fire(OnExecuteEnd);
        throw;
    }
    Fire(OnExecuteEnd);
    if (Output == TCrpeOutput::toWindow) {
        try {
            ShowWindow();
        } catch (...) {
            CloseWindow();
            fail();
            throw;
        }
    }
    status_ = TCrpeJobStatus::jsCompleted;
}

std::string TCrpe::Title() const {
    if (!reportTitle_.empty()) return reportTitle_;
    return def_ ? def_->title : std::string();
}

void TCrpe::ShowWindow() {
    if (WindowParent) {
        auto* pane = new TCrpePreview(*this, WindowParent);
        window_ = pane;
        preview_ = pane;
        pane->FillParent();
        pane->show();
        pane->setFocus();
        // The form that holds the panel (the nearest, also inside a frame window) is active already:
        // showing is the first activation, and each later activation of that form activates the preview
        // again.
        for (QWidget* widget = WindowParent; widget; widget = widget->parentWidget())
            if (auto* host = qobject_cast<ui::TForm*>(widget)) {
                QObject::connect(host, &ui::TForm::Activated, pane, [this] { Fire(OnWindowActivate); });
                break;
            }
        Fire(OnWindowActivate);
        return;
    }
    auto* form = new TCrpePreviewForm(*this, owner_.data());
    window_ = form;
    preview_ = form->Pane();
    form->SetCaption(Title());
    if (!WindowStyle.Border) {
        form->SetBorderStyle(ui::bsNone);
    } else {
        Qt::WindowFlags flags = form->windowFlags() & ~(Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint);
        if (WindowStyle.SystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (WindowStyle.MinButton) flags |= Qt::WindowMinimizeButtonHint;
        if (WindowStyle.MaxButton) flags |= Qt::WindowMaximizeButtonHint;
        form->setWindowFlags(flags);
    }
    // The form's activation (its first when it is shown) is the preview's.
    QObject::connect(form, &ui::TForm::Activated, form, [this] { Fire(OnWindowActivate); });
    form->OnClose = [this, form](ui::TCloseAction& action) {
        action = ui::caFree;
        if (window_ == form) {
            window_.clear();
            preview_.clear();
        }
        Fire(OnWindowClose);
    };
    if (WindowState == TCrpeWindowState::wsMaximized) form->setWindowState(Qt::WindowMaximized);
    form->Show();
    form->Pane()->setFocus();
}

void TCrpe::CloseWindow() {
    QPointer<QWidget> window = window_;
    window_.clear();
    preview_.clear();
    if (!window) return;
    if (auto* form = qobject_cast<ui::TForm*>(window.data())) {
        form->OnClose = nullptr;
        form->Hide();
        form->Release();
    } else {
        window->hide();
        window->deleteLater();
    }
}

QWidget* TCrpe::Window() const { return window_.data(); }
TCrpePreview* TCrpe::Preview() const { return preview_.data(); }

void TCrpe::WindowClosedByUser() {
    CloseWindow();
    Fire(OnWindowClose);
}

void TCrpe::SetWindowBounds(int left, int top, int width, int height) {
    if (window_) window_->setGeometry(left, top, width, height);
}

void TCrpe::PrintDocument(const TCrpePrinter& printer) {
    if (!document_ || !sequence_)
        throw ECrpeError(TCrpeErrorNumber::ceOutput, "There is no report to print; execute the report first");
    bool landscape = document_->Landscape();
    if (printer.Orientation == TCrpeOrientation::orLandscape) landscape = true;
    if (printer.Orientation == TCrpeOrientation::orPortrait) landscape = false;
    if (landscape == document_->Landscape()) {
        PrintReport(*document_, printer, Title());
    } else {
        // Laid out again on the turned page; the window keeps showing the layout it has.
        const TReportDocument turned(sequence_, landscape);
        PrintReport(turned, printer, Title());
    }
}

void TCrpe::ExportDocument(const TCrpeExportOptions& options) {
    if (!document_ || !sequence_)
        throw ECrpeError(TCrpeErrorNumber::ceOutput, "There is no report to export; execute the report first");
    CheckExportDestination(options);
    const std::string content = ExportContent(*sequence_, *document_, Title(), options);
    DeliverExport(content, Title(), options);
}

bool TCrpe::ExportFromWindow() {
    TCrpeExportOptions options = ExportOptions;
    if (options.Destination == TCrpeExportDestination::toFile && options.FileName.empty()) {
        ui::TSaveDialog dialog;
        const std::string extension = ExportExtension(options);
        dialog.Title = "Export";
        dialog.DefaultExt = extension.substr(1);
        dialog.Filter = ExportFormatName(options) + " files *" + extension + "|*" + extension + "|All files *.*|*.*";
        if (!dialog.Execute()) return false;
        options.FileName = dialog.FileName;
    }
    ExportDocument(options);
    return true;
}

bool TCrpe::PrintFromWindow() {
    if (!Printer.Name.empty()) {
        PrintDocument(Printer);
        return true;
    }
    ui::TPrintDialog dialog;
    dialog.MinPage = 1;
    dialog.MaxPage = document_ ? static_cast<int>(document_->Pages().size()) : 1;
    if (!dialog.Execute()) return false;
    TCrpePrinter chosen = Printer;
    chosen.Name = ui::Printer().ChosenPrinter();
    chosen.Copies = static_cast<std::int16_t>(std::clamp(dialog.Copies, 0, 0x7fff));
    PrintDocument(chosen);
    return true;
}

void TCrpe::Run() {
    RunValues run;
    for (const TCrpeParamField& param : params_) {
        if (!param.HasValue()) {
            run.parameters.emplace_back();
            continue;
        }
        try {
            switch (param.Kind()) {
                case ParameterKind::Number:
                    run.parameters.push_back(Value::Number(rtl::StrToFloat(param.Value())));
                    break;
                case ParameterKind::Text:
                    run.parameters.push_back(Value::Text(param.Value()));
                    break;
                case ParameterKind::Date:
                    run.parameters.push_back(Value::Date(rtl::StrToDate(param.Value())));
                    break;
            }
        } catch (const rtl::EConvertError& error) {
            throw ECrpeError(TCrpeErrorNumber::ceParameter,
                             "Parameter \"" + param.Name() + "\" of " + reportName_ + ": " + error.what());
        }
    }
    std::vector<int> used;
    CollectSelectionParameters(def_->main, used);
    for (const ReportScope& sub : def_->subreports) CollectSelectionParameters(sub, used);
    for (int index : used)
        if (!params_[index].HasValue())
            throw ECrpeError(TCrpeErrorNumber::ceParameter,
                             "Parameter \"" + params_[index].Name() + "\" of " + reportName_ + " has no value");
    run.title = reportTitle_.empty() ? def_->title : reportTitle_;
    const rtl::TDateTime now = rtl::Now();
    run.printDate = std::floor(now);
    run.printTime = now - std::floor(now);

    std::vector<std::vector<std::string>> folders;
    for (const auto& tables : tables_) {
        folders.emplace_back();
        for (const TCrpeTable& table : tables) folders.back().push_back(table.Path());
    }
    int rowsRead = 0;
    auto poll = [this, &rowsRead] {
        if (rowsRead++ % kRowsPerMessageCheck != 0) return;
        ui::Application().ProcessMessages();
        if (cancelRequested_) throw Cancelled{};
    };

    auto sequence = std::make_shared<BandSequence>(def_, run);
    DataPass pass(*def_, folders, run, poll);
    pass.Open();
    std::vector<Row> rows = pass.MainRows();
    std::vector<bool> descending, repeat;
    for (const TCrpeGroupOption& option : groupOptions_) {
        descending.push_back(option.SortDirection == TCrpeSortDirection::sdDescending);
        repeat.push_back(option.RepeatGroupHeader);
    }
    GroupedRows grouped;
    try {
        grouped = GroupRows(std::move(rows), *def_, descending, run);
    } catch (const std::exception& error) {
        throw ECrpeError(TCrpeErrorNumber::ceEvaluation, def_->file + ": group or sort key: " + error.what());
    }
    sequence->Build(std::move(grouped), pass, repeat);
    pass.Close();
    if (cancelRequested_) throw Cancelled{};
    sequence_ = std::move(sequence);
    document_ = std::make_unique<TReportDocument>(sequence_, def_->page.landscape);
}

}  // namespace report
