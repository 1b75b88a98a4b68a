/*
 * Builds the program-wide objects and reports failures. The constructor creates the log window and
 * points the data module's log at its writer. AttachFrame later builds the host, library and run
 * state, which need the main window. A failure of an unattended run goes to standard error and,
 * through LogFailure, to the day's log; a failed release of the writer flag is reported the same
 * way. The destructor removes the run state, library and host in the reverse of their creation,
 * then unhooks the log from the data module.
 */
#include "accruals/app/AccrualProgram.h"

#include <cstdio>

#include "accruals/app/AcrlCalcRun.h"
#include "accruals/app/TfrmAcrlLogs.h"
#include "accruals/engine/AcrlLib.h"
#include "accruals/engine/AcrlModuleHost.h"
#include "platform/win/Registry.h"

namespace accruals {

// The forms object is built on the first call and shared by every later one.
const ui::CommandLineForms& CommandLines() {
    static const ui::CommandLineForms forms(kProgramName, {"P", "P RECALC [FROMDATE=<m/d/yyyy>]"}, true, "RECALC");
    return forms;
}

void AccrualProgram::ReportUnattendedFailure(int code, const std::string& text) {
    // Standard error is written and flushed before the log is touched, so the line is out first.
    std::fprintf(stderr, "%s: %s\n", kProgramName, text.c_str());
    std::fflush(stderr);
    LogFailure(code, text);
}

void AccrualProgram::LogFailure(int code, const std::string& text) {
    AcrlLogWriter& writer = logs_->Writer();
    // An empty data folder means the writer was never given one; the alias is read here so that
    // the failure can still be logged.
    if (writer.AccrualDataFolder().empty()) {
        // The start failed before the registry was read: read the alias for the log alone, quietly.
        win::TRegistry registry(win::HKEY_LOCAL_MACHINE);
        // Without the key or its PhysicalName value there is no log folder: the entry is dropped,
        // and only a standard error line from the caller, if any, remains.
        if (!registry.OpenKeyReadOnly("SOFTWARE\\Titan\\Btrieve\\Aliases\\HorAccruals")) return;
        const std::string folder = registry.ReadString("PhysicalName");
        if (folder.empty()) return;
        writer.SetAccrualDataFolder(folder);
    }
    // The prefix is set again before each entry, so the E line always goes under ACRL.
    writer.SetLogPrefix("ACRL");
    writer.AddEntry('E', code, text);
}

bool AccrualProgram::ReleaseWriterFlag(bool failureSaid) {
    // Read before the release, because the message must say whether the lock was held.
    const bool locked = options.HolderLocked();
    try {
        options.ReleaseWriterLock();
        return true;
    } catch (const std::exception& error) {
        // The lock goes with the release (a server's lock ends with its connection): the row alone stays set.
        const std::string text = std::string("The accrual writer flag was not released: ") + error.what() +
                                 (locked ? " (its row stays set; the next instance takes the flag over)"
                                         : " (its row stays set: no instance takes the flag until it is reset to 0)");
        // When the run's failure was already written to standard error, this one goes only to the
        // log, so that single line stays the cause.
        if (failureSaid)
            LogFailure(12403, text);
        else
            ReportUnattendedFailure(12403, text);
        return false;
    }
}

void AccrualProgram::ReportLostLogEntries() {
    // The callback is installed on the shared writer, so it covers every later entry of this
    // program; the writer decides when it fires.
    logs_->Writer().SetOnLost([](const std::string& folder) {
        std::fprintf(stderr, "%s: the accrual log folder %s cannot be written: this run's log entries are lost\n",
                     kProgramName, folder.c_str());
        std::fflush(stderr);
    });
}

AccrualProgram::AccrualProgram() : options(dm.tbAcrlOptions, &dm.tblEmpMaster) {
    // The log folder is known once the registry has been read (TfrmAccruals::CheckRegistry).
    logs_ = ui::Create<TfrmAcrlLogs>(std::string(), &dm.tbAcrlOptions);
    dm.SetLog(&logs_->Writer());
}

AccrualProgram::~AccrualProgram() {
    // Each object goes before what it refers to: the run state uses the library and host, and the
    // library uses the host. The data module's log is cleared last.
    run_.reset();
    lib_.reset();
    host_.reset();
    dm.SetLog(nullptr);
}

void AccrualProgram::AttachFrame(AccrualFrame& frame) {
    // Built in dependency order: the library takes the host, and the run state takes both. All
    // three share the one log writer and the options.
    host_ = std::make_unique<AcrlModuleHost>(dm, frame, logs_->Writer(), options);
    lib_ = std::make_unique<AcrlLib>(*host_);
    run_ = std::make_unique<AcrlCalcRun>(dm, *host_, *lib_, frame);
}

}  // namespace accruals
