// The accrual manager's program-wide objects, created in this order at start: the data module, the options
// and writer flag, the log window (the writer every part logs through), then, once the main window exists,
// the library's host, the library and the calculation driver's run state. The program entry owns it; the
// main window reaches it for its start-up, activation and close.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "accruals/engine/AccrualDataModule.h"
#include "accruals/engine/AcrlOptions.h"
#include "platform/ui/Form.h"

namespace accruals {

class AccrualFrame;
class AcrlCalcRun;
class AcrlLib;
class AcrlModuleHost;
class TfrmAcrlLogs;
class TfrmAcrualOptions;

// How a run of the program ends (its exit status).
enum AcrlExitStatus : int {
    kExitOk = 0,
    kExitRefused = 1,          // no "P" first, the accrual alias is missing from the registry, or an
                               // interactive start found no display
    kExitRunFailed = 2,        // an unattended run met an error
    kExitWriterBusy = 3,       // an unattended run found another instance holding the writer flag
    kExitSetupIncomplete = 4,  // an unattended run found no policy, pay code or rule
    kExitBadFromDate = 5,      // an unattended run was given a "FROMDATE=" that is no date it can use
    kExitSecondInstance = 6,   // another instance runs on this workstation: this start did nothing
    kExitOnArchive = 7,        // an unattended run found the suite on a restored archive: nothing was calculated
};

// The program's name on the lines an unattended run writes to standard error.
inline constexpr const char* kProgramName = "VM8800";

// Whether the command line asks for the unattended run ("RECALC" among the parameters, case as written).
bool IsUnattendedCommandLine(int argc, char** argv);

// The refusal of a command line the program does not take ("" when it takes it): after "P" first, each
// parameter is "RECALC" or holds "FROMDATE="; a keyword in the wrong letter case is named wherever it
// stands. A first parameter other than "P" is the launch guard's to refuse ("Access Denied").
std::string CommandLineRefusal(const std::vector<std::string>& parameters);

// Ends the program at once from its creation (the registry check): the exit status it ends with.
class EAccrualsEnd : public std::exception {
public:
    explicit EAccrualsEnd(int exitCode) : exitCode_(exitCode) {}
    int ExitCode() const { return exitCode_; }
    const char* what() const noexcept override { return "program end"; }

private:
    int exitCode_;
};

class AccrualProgram {
public:
    AccrualProgram();
    ~AccrualProgram();
    AccrualProgram(const AccrualProgram&) = delete;
    AccrualProgram& operator=(const AccrualProgram&) = delete;

    TAccrualDataModule dm;
    AcrlOptions options;

    TfrmAcrlLogs& Logs() { return *logs_; }
    // The main window has been built: the library's host, the library and the run state follow it.
    void AttachFrame(AccrualFrame& frame);
    AcrlModuleHost& Host() { return *host_; }
    AcrlLib& Lib() { return *lib_; }
    AcrlCalcRun& CalcRun() { return *run_; }

    // An unattended run's report of a failure or a refusal: one line on standard error and one E line in the
    // day's log (the alias is read here when the start failed before it was; without a usable log folder
    // only the standard error line remains).
    void ReportUnattendedFailure(int code, const std::string& text);
    // An unattended run whose log entries cannot be written says so once on standard error, naming the
    // folder; interactive runs lose log entries silently.
    void ReportLostLogEntries();

    // The options window, created after the main window (null until then).
    TfrmAcrualOptions* optionsWindow = nullptr;
    // The status the program ends with.
    int exitStatus = kExitOk;

private:
    ui::FormPtr<TfrmAcrlLogs> logs_;
    std::unique_ptr<AcrlModuleHost> host_;
    std::unique_ptr<AcrlLib> lib_;
    std::unique_ptr<AcrlCalcRun> run_;
};

}  // namespace accruals
