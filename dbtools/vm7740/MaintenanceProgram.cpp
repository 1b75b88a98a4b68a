/*
 * Checks the command line, reports refusals on standard error and in the backup log, and drives
 * one run of the maintenance program. RunMaintenanceProgram refuses a scheduled backup on a
 * restored archive before any window exists. It then creates the data modules and the forms in the
 * order their constructors need, and either runs one backup modally through the progress dialog or
 * hands control to the message loop.
 */
#include "dbtools/vm7740/MaintenanceProgram.h"

#include "dbtools/vm7740/BackupLog.h"
#include "dbtools/vm7740/MaintenanceShell.h"
#include "dbtools/vm7740/TdmHXArchive.h"
#include "dbtools/vm7740/TdmMerge.h"
#include "dbtools/vm7740/TfrmArchive.h"
#include "dbtools/vm7740/TfrmBackup.h"
#include "dbtools/vm7740/TfrmDBOperation.h"
#include "dbtools/vm7740/TfrmMain.h"
#include "dbtools/vm7740/TfrmMerge.h"
#include "dbtools/vm7740/TfrmRestore.h"
#include "dbtools/vm7740/TfrmSchedule.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommandLine.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/win/IniFile.h"
#include "shared/archive/ArchivedSuite.h"

namespace vm7740 {

std::string CommandLineRefusal(const std::vector<std::string>& parameters) {
    ui::CommandLineWords words;
    words.keywords = {"RUNBACKUP", "P"};
    words.usage = "empty, P or RUNBACKUP";
    // Accepts a word only in the first position and only when it is one of the two keywords, so
    // {"P"} passes while {"P", "RUNBACKUP"} is refused at its second word.
    words.takes = [](const std::vector<std::string>& p, size_t i) {
        return i == 0 && (p[0] == "RUNBACKUP" || p[0] == "P");
    };
    return ui::CommandLineRefusal(parameters, words);
}

void ReportRefusal(const std::string& text) {
    ui::WriteRefusal("VM7740", text);
    // The separator goes in before the text, so each refusal starts its own block in the log.
    TBackupLog log;
    log.Add(kBackupLogSeparator);
    log.Add("VM7740: " + text);
}

int RunMaintenanceProgram(bool unattended) {
    ui::TApplication& app = ui::Application();
    // On a restored archive the scheduled backup would save the copy as if it were the live data (the window
    // offers no backup then either).
    if (unattended) {
        if (const auto archive = shared::RestoredArchiveInUse()) {
            ReportRefusal(shared::ArchiveRefusal(*archive, "no backup was made"));
            return kExitRefused;
        }
    }
    // The data modules are plain objects that the progress dialog works with; they outlive every form.
    TdmHXArchive dmHXArchive;
    TdmMerge dmMerge;
    // Declared after the data modules, so it is destroyed first: every return path, the early ones
    // included, resets the application and releases the forms while dmHXArchive and dmMerge still
    // exist.
    struct ReleaseForms {
        ~ReleaseForms() { ui::Application().Reset(); }
    } releaseForms;

    TfrmMain* frmMain = nullptr;
    try {
        app.CreateForm(frmMain);
    } catch (const EProgramEnd& end) {
        if (unattended) LogBackupNotRun();
        return end.ExitCode();
    }
    TfrmDBOperation* frmDBOperation = nullptr;
    // The progress dialog is created before the other dialogs because each of them takes it by
    // reference, and it reaches the main window's buttons through MainButtons.
    app.CreateForm(frmDBOperation, dmHXArchive, dmMerge);
    frmDBOperation->Ops.MainButtons = frmMain;
    TMaintenanceDialogs& dialogs = frmMain->Dialogs;
    app.CreateForm(dialogs.frmArchive, *frmDBOperation, dmHXArchive);
    app.CreateForm(dialogs.frmSchedule);
    app.CreateForm(dialogs.frmMerge, *frmDBOperation);
    app.CreateForm(dialogs.frmBackup, *frmDBOperation);
    app.CreateForm(dialogs.frmRestore, *frmDBOperation);

    if (SuiteMainProgramRuns()) {
        ui::ShowMessage("This module cannot be executed when Horalis is running");
        if (unattended) LogBackupNotRun();
        return kExitRefused;
    }
    if (unattended) {
        frmDBOperation->Ops.Unattended = true;
        const std::string folder = win::TIniFile("HORALIS.INI").ReadString("Scheduled Backup", "BackupLocation", "");
        // The backup runs modally, and Succeeded alone decides between kExitOk and
        // kExitNotBackedUp.
        frmDBOperation->Ops.SetOperation(opBackup, UnattendedBackupName(rtl::Now()), nullptr, folder);
        frmDBOperation->ShowModal();
        return frmDBOperation->Ops.Succeeded() ? kExitOk : kExitNotBackedUp;
    }
    // Every end of the interactive message loop answers kExitOk.
    app.Run();
    return kExitOk;
}

}  // namespace vm7740
