#include "platform/report/TCrpe.h"

#include <QCoreApplication>
#include <cmath>

#include "platform/report/BandSequence.h"
#include "platform/report/DataPass.h"
#include "platform/report/DefinitionReader.h"
#include "platform/report/ECrpeError.h"
#include "platform/report/Export.h"
#include "platform/report/Grouping.h"
#include "platform/report/ReportDocument.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTimeParse.h"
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

TCrpeWidgetSide& WidgetSide() {
    static TCrpeWidgetSide side;
    return side;
}

}  // namespace

void TCrpe::SetWidgetSide(const TCrpeWidgetSide& side) { WidgetSide() = side; }

TCrpe::TCrpe(QWidget* owner) {
    if (owner && WidgetSide().setOwner) WidgetSide().setOwner(*this, owner);
    Clear();
}
TCrpe::~TCrpe() { CloseAnyWindow(); }

void TCrpe::CloseAnyWindow() {
    if (WidgetSide().closeWindow) WidgetSide().closeWindow(*this);
}

void TCrpe::OpenWindow() {
    if (!WidgetSide().showWindow)
        throw ECrpeError(TCrpeErrorNumber::ceOutput, "This program has no preview window for " + reportName_);
    WidgetSide().showWindow(*this);
}

void TCrpe::Print(const TReportDocument& document, const TCrpePrinter& printer) const {
    if (!WidgetSide().print)
        throw ECrpeError(TCrpeErrorNumber::ceOutput, "This program has no printer output for " + reportName_);
    WidgetSide().print(document, printer, Title());
}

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
    CloseAnyWindow();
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
            OpenWindow();
        } catch (...) {
            CloseAnyWindow();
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

void TCrpe::PrintDocument(const TCrpePrinter& printer) {
    if (!document_ || !sequence_)
        throw ECrpeError(TCrpeErrorNumber::ceOutput, "There is no report to print; execute the report first");
    bool landscape = document_->Landscape();
    if (printer.Orientation == TCrpeOrientation::orLandscape) landscape = true;
    if (printer.Orientation == TCrpeOrientation::orPortrait) landscape = false;
    if (landscape == document_->Landscape()) {
        Print(*document_, printer);
    } else {
        // Laid out again on the turned page; the window keeps showing the layout it has.
        const TReportDocument turned(sequence_, landscape);
        Print(turned, printer);
    }
}

void TCrpe::ExportDocument(const TCrpeExportOptions& options) {
    if (!document_ || !sequence_)
        throw ECrpeError(TCrpeErrorNumber::ceOutput, "There is no report to export; execute the report first");
    CheckExportDestination(options);
    const std::string content = ExportContent(*sequence_, *document_, Title(), options);
    DeliverExport(content, Title(), options);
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
        QCoreApplication::processEvents(QEventLoop::AllEvents);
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
