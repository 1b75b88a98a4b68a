#include "reports/app/ReportProgram.h"

#include <cstdio>
#include <exception>

#include "platform/report/TCrpe.h"
#include "platform/rtl/Conversions.h"
#include "reports/core/Report.h"

namespace reports {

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

int TReportProgram::RunUnattended(report::TCrpe& crpe) {
    const std::string week = parameters_.at(2), time = parameters_.at(3);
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
        report.Run();
        report.SetupCrystal(crpe);
        if (crpe.ReportName().empty()) {
            ReportFailure("the report definition was not set for \"" + report.Name() + "\": nothing was printed");
            return kExitFailed;
        }
        crpe.Execute();
        return kExitOk;
    } catch (const std::exception& error) {
        ReportFailure(std::string("the unattended report stopped by an error: ") + error.what());
        return kExitFailed;
    }
}

}  // namespace reports
