// The report program's objects shared by its windows: the data module (made by the program's entry), the
// registry of open report windows, the command enabling, the command line, and the dialogs that live as
// long as the interactive program (the report-properties wizard and the Profiles Explorer). The unattended
// run and the exit status the program ends with are here too.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/CommandLine.h"
#include "reports/app/CommandEnabling.h"
#include "reports/app/ReportList.h"

namespace report {
class TCrpe;
}

namespace reports {

class TDM;
class TDlgEditProp;
class TDlgReportExplore;
class TFormMain;

// The application title, also the "TApplication" window the second start looks for.
inline constexpr const char* kProgramTitle = "Time Distribution Report";
// The name on the lines the unattended run writes to standard error and output.
inline constexpr const char* kProgramName = "VM6600";
inline constexpr const char* kConfirmCaption = "Confirm your action";
inline constexpr const char* kHelpFile = "VM1000.HLP";
inline constexpr int kHelpContext = 196;

// How the program ends (its exit status).
enum TVm6600ExitStatus : int {
    kExitOk = 0,              // done: the unattended report printed or exported, or any other end
    kExitSecondInstance = 1,  // an unattended start met another instance on the workstation
    kExitFailed = 2,          // an error stopped the unattended run or its output, or an interactive
                              // start found no display
    kExitNothingToRun = 3,    // no sch_rptsel row for the start week and time, or its profile is gone
    kExitNoTarget = 4,        // the scheduled profile has no output target
    kExitNotARun = 5,         // a command line the program does not take: nothing was run
};

// Whether the command line (parameters after the program path) asks for the unattended run: four
// parameters, "P" first and "A" second.
bool IsUnattendedRun(const std::vector<std::string>& parameters);
// Whether it is the interactive start: "P" alone.
bool IsInteractiveStart(const std::vector<std::string>& parameters);
// The command lines the program takes: "P" (the interactive start) or "P A <start week> <start time>".
const ui::CommandLineForms& CommandLines();
// What is wrong with a command line that is neither the interactive start nor the unattended run: none, a
// keyword in the wrong letter case, "P" followed by other parameters than "A", a start week and a start time,
// or a first parameter other than "P"; "" for those two.
std::string MistakenRunReason(const std::vector<std::string>& parameters);

class TReportProgram {
public:
    TReportProgram(TDM& dm, std::vector<std::string> parameters);

    TDM& DM() const { return dm_; }
    const std::vector<std::string>& Parameters() const { return parameters_; }
    bool Unattended() const { return IsUnattendedRun(parameters_); }
    bool Interactive() const { return IsInteractiveStart(parameters_); }

    // The unattended run: the profile sch_rptsel names for the start week and time (the third and fourth
    // parameters) loaded, run, set up on crpe and printed or exported. Answers the exit status; a refusal or
    // failure writes one line on standard error, a printout that a PDF file stands in for one line naming
    // the file on standard output.
    int RunUnattended(report::TCrpe& crpe);

    // Writes "VM6600: " + text as one line on standard error.
    static void ReportFailure(const std::string& text);
    // Writes "VM6600: " + text as one line on standard output: where a done run's output went, when no one
    // could know it otherwise.
    static void ReportOutput(const std::string& text);

    TReportList reports;
    TCommandEnabling commands;
    // The interactive program's windows (null otherwise, and until they are created).
    TFormMain* mainWindow = nullptr;
    TDlgEditProp* wizard = nullptr;
    TDlgReportExplore* explorer = nullptr;
    // The printers the wizard offers (the installed ones when unset).
    std::function<std::vector<std::string>()> printers;
    int exitStatus = kExitOk;

private:
    TDM& dm_;
    std::vector<std::string> parameters_;
};

}  // namespace reports
