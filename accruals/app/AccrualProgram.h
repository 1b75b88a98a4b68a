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
#include "platform/ui/CommandLine.h"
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

// The command lines the program takes: "P" first (the launch guard refuses any other first word), then for
// the unattended run "RECALC" and at most one parameter holding "FROMDATE=", in any order.
const ui::CommandLineForms& CommandLines();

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
    // The holder gives up the writer flag at the end of a run: false when writing the row failed (the server
    // gone, a full disk). That is logged with what becomes of the flag; standard error has it too only when
    // no failure of the run was said there before (failureSaid false): its one line stays the cause.
    bool ReleaseWriterFlag(bool failureSaid);
    // An unattended run whose log entries cannot be written says so once on standard error, naming the
    // folder; interactive runs lose log entries silently.
    void ReportLostLogEntries();

    // The options window, created after the main window (null until then).
    TfrmAcrualOptions* optionsWindow = nullptr;
    // The status the program ends with.
    int exitStatus = kExitOk;

private:
    // The E line of a failure in the day's log.
    void LogFailure(int code, const std::string& text);

    ui::FormPtr<TfrmAcrlLogs> logs_;
    std::unique_ptr<AcrlModuleHost> host_;
    std::unique_ptr<AcrlLib> lib_;
    std::unique_ptr<AcrlCalcRun> run_;
};

}  // namespace accruals
