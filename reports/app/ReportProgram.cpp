#include "reports/app/ReportProgram.h"

#include <cstdio>
#include <exception>

#include "platform/report/TCrpe.h"
#include "platform/rtl/Conversions.h"
#include "platform/ui/Printer.h"
#include "platform/ui/seams/PrinterNames.h"
#include "reports/core/OutputTarget.h"
#include "reports/core/Report.h"

namespace reports {

namespace {

// The printer target of a loaded report, or null.
const TOutputPrinter* PrinterTarget(const TReport& report) {
    return dynamic_cast<const TOutputPrinter*>(report.Output());
}

// What a refused printout adds to the engine's words when the workstation has no printer of the profile's
// name (or its print system gave no list to look for it in): the engine knows only the name that stands for it.
std::string MissingPrinter(const TReport& report) {
    const TOutputPrinter* printer = PrinterTarget(report);
    if (!printer || printer->PrinterName() == printer->ProfilePrinter()) return {};
    if (printer->ProfilePrinter().empty()) return " (the profile names no printer)";
    if (!ui::PrinterListSilence().empty()) return " (the profile's printer is \"" + printer->ProfilePrinter() + "\")";
    return " (the profile's printer \"" + printer->ProfilePrinter() + "\" is not a printer of this workstation)";
}

}  // namespace

bool IsUnattendedRun(const std::vector<std::string>& parameters) {
    return parameters.size() == 4 && parameters[0] == "P" && parameters[1] == "A";
}

bool IsInteractiveStart(const std::vector<std::string>& parameters) {
    return parameters.size() == 1 && parameters[0] == "P";
}

const ui::CommandLineForms& CommandLines() {
    static const ui::CommandLineForms forms(kProgramName, {"P", "P A <start week> <start time>"}, false, "A");
    return forms;
}

std::string MistakenRunReason(const std::vector<std::string>& parameters) {
    const std::string refusal = CommandLines().Check(parameters).refusal;
    if (refusal.empty()) return {};
    if (!parameters.empty() && parameters[0] == "P" &&
        ui::MiscasedKeywords(parameters, CommandLines().Keywords()).empty()) {
        std::string line;
        for (const std::string& parameter : parameters) line += (line.empty() ? "" : " ") + parameter;
        return "\"" + line + "\" is not an unattended run (P A <start week> <start time>); nothing was run";
    }
    return refusal;
}

TReportProgram::TReportProgram(TDM& dm, std::vector<std::string> parameters)
    : dm_(dm), parameters_(std::move(parameters)) {}

void TReportProgram::ReportFailure(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", kProgramName, text.c_str());
    std::fflush(stderr);
}

void TReportProgram::ReportOutput(const std::string& text) {
    std::fprintf(stdout, "%s: %s\n", kProgramName, text.c_str());
    std::fflush(stdout);
}

int TReportProgram::RunUnattended(report::TCrpe& crpe) {
    const std::string week = parameters_.at(2), time = parameters_.at(3);
    // The profile's printer is looked for, and printed on, with one answer of the print system.
    const ui::PrinterListHold hold;
    std::string printerNote;
    try {
        TReport report(dm_);
        if (!report.LoadForSchedule(rtl::StrToInt(week), rtl::StrToInt(time))) {
            ReportFailure("nothing to run: no report profile is scheduled for start week " + week + ", start time " +
                          time + " (no sch_rptsel row of vm6600, or its profile no longer exists)");
            return kExitNothingToRun;
        }
        if (!report.Output()) {
            ReportFailure("the scheduled report profile \"" + report.Name() +
                          "\" has no output target: nothing was printed or exported");
            return kExitNoTarget;
        }
        printerNote = MissingPrinter(report);
        report.Run();
        report.SetupCrystal(crpe);
        if (crpe.ReportName().empty()) {
            ReportFailure("the report definition was not set for \"" + report.Name() + "\": nothing was printed");
            return kExitFailed;
        }
        crpe.Execute();
        // A PDF file that stands in for the printer is of no use unless someone can find it.
        if (const TOutputPrinter* printer = PrinterTarget(report); printer && !ui::Printer().OutputFile().empty())
            ReportOutput("\"" + report.Name() + "\" went to the PDF file " + ui::Printer().OutputFile() +
                         ", which stands in for the printer \"" + printer->PrinterName() + "\"");
        return kExitOk;
    } catch (const std::exception& error) {
        ReportFailure(std::string("the unattended report stopped by an error: ") + error.what() + printerNote);
        return kExitFailed;
    }
}

}  // namespace reports
