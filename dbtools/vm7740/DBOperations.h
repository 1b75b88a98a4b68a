// The maintenance operations: backup, restore of chosen tables, archive of a date range, restore of an
// archive into a folder (switching the suite to it) and merge of an archive, with the zip components'
// progress and failure handlers.
//
// The progress dialog TfrmDBOperation stays thin: it owns one TDBOperations, shows what it is told through
// TOperationView, forwards its Cancel button and runs Run() once per showing. The main window's buttons are
// reached through TMainButtons. Questions and errors go through the message-box seam.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dbtools/vm7740/TdmMerge.h"
#include "platform/rtl/DateTime.h"
#include "platform/zip/ZipError.h"

namespace db {
class Dictionary;
}

namespace archive {
class UnZipper;
class Zipper;
}  // namespace archive

namespace vm7740 {

class TBackupLog;
class TdmHXArchive;
class StagingFolder;

// Operation codes set by the caller before the dialog is shown.
enum TOperationCode : int {
    opArchive = 1,
    opRestoreArchive = 2,
    opBackup = 4,
    opRestoreBackup = 5,
    opMerge = 6,
};

// The progress dialog as the operations see it.
class TOperationView : public TItemBar {
public:
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetOverallRange(int minimum, int maximum) = 0;
    virtual void SetOverallPosition(int position) = 0;
    virtual void StepOverall() = 0;
    virtual void SetItemLabel(const std::string& text) = 0;
    // btnCancel shown and btnClose hidden (true), or the other way round.
    virtual void ShowCancel(bool cancelShown) = 0;
    // Lets pending window messages run (the Cancel button among them).
    virtual void ProcessMessages() = 0;
};

// The main window's buttons and menu commands that the operations switch.
class TMainButtons {
public:
    virtual ~TMainButtons() = default;
    // A restored archive is now the suite's data: Backup, Restore and Archive are no longer offered.
    virtual void DisableForRestoredArchive() = 0;
};

// The archive's 56 fixed entries, in the order they are added.
extern const std::vector<std::string> kArchiveFixedEntries;
// The nine tables whose date-range copies the archive holds, in the order their copies are added.
extern const std::vector<std::string> kArchiveCopyTables;

class TDBOperations {
public:
    TDBOperations(TdmHXArchive& archive, TdmMerge& merge);
    ~TDBOperations();
    TDBOperations(const TDBOperations&) = delete;
    TDBOperations& operator=(const TDBOperations&) = delete;

    TOperationView* View = nullptr;
    TMainButtons* MainButtons = nullptr;
    // Set only by the unattended backup: no questions, progress and failures to the backup log.
    bool Unattended = false;

    void SetOperation(int code, const std::string& zipName, const std::vector<std::string>* list,
                      const std::string& folder);
    void SetArchiveRange(rtl::TDateTime startDate, rtl::TDateTime endDate);
    // Stores the folder when it passes the directory check, is not the live data's folder and is empty or holds
    // only an archive this program restored (RestoredCopy.h); else clears it, saying why.
    void SetRestoreFolder(const std::string& folder);
    const std::string& RestoreFolder() const { return restoreFolder_; }
    int Operation() const { return operation_; }
    const std::string& ZipName() const { return zipName_; }
    const std::string& Folder() const { return folder_; }

    static std::string ForceExtension(const std::string& name, const std::string& extension);
    // Entries of any attribute matching the mask (a Windows path with a mask as its last part).
    static int CountFiles(const std::string& mask);

    // Runs the operation set: the cancel request cleared, the routine, the backup log for a backup. An error
    // raised by the routine is handled here: interactively it goes to the application's error box and the
    // dialog is to stay open (the answer is false); unattended it goes to standard error and the log. True
    // when the dialog is to close itself. Succeeded() tells what the routine returned.
    bool Run();
    bool Succeeded() const { return succeeded_; }

    bool BackupDatabase(const std::string& zipName, const std::string& folder);
    bool RestoreBackup(const std::string& zipName, const std::string& folder, const std::vector<std::string>& list);
    bool ArchiveDatabase(const std::string& zipName, const std::string& folder);
    bool RestoreArchive(const std::string& zipName, const std::string& folder);
    // False when the merge was refused before its first row (a copy that is damaged or no data file).
    bool MergeArchive(const std::string& zipName, const std::string& folder);

    void btnCancelClick();
    bool CancelRequested() const { return cancel_; }

    void HXZipperArchiveItemProgress(const std::string& item, int percent, bool& abort);
    void HXZipperProcessItemFailure(const std::string& item, archive::TProcessType process,
                                    archive::TErrorClass errorClass, int code);
    void HXUnZipperArchiveItemProgress(const std::string& item, int percent, bool& abort);
    void HXUnZipperProcessItemFailure(const std::string& item, archive::TProcessType process,
                                      archive::TErrorClass errorClass, int code);

    // The zip path of a backup or archive written to or read from `folder`.
    static std::string ZipPath(const std::string& folder, const std::string& name);
    // Whether two folders are one folder (after mapping, through links, case and "..").
    static bool SameFolder(const std::string& a, const std::string& b);
    // True when `folder` is the folder the suite's data lives in now (ODBC.INI or the alias).
    static bool IsLiveDataFolder(const std::string& folder);

private:
    void ItemProgress(const std::string& item, int percent, bool& abort, const char* verb, bool zipper);
    // `reason` is said after the box naming the item, and with the item's name in the failures collected.
    void ItemFailure(const std::string& item, archive::TProcessType process, archive::TErrorClass errorClass, int code,
                     const std::string& zipFileName, bool zipper, const std::string& reason);
    std::string UnattendedBackupPath(const std::string& folder, const std::string& name);
    // Copies the data directory's files matching the mask into the stage and adds them to the zip. A data file
    // whose copy is damaged, or no data file of what `dictionary` (the live one; may be null) keeps under its
    // name, is left out: an item failure whose reason names the fault (LiveFileMisfit).
    void StageAndAdd(StagingFolder& stage, const std::string& dataDirectory, const std::string& mask,
                     const db::Dictionary* dictionary);
    // Opens the zip at `zipPath` for reading into unzipper_; false (the zip refused in a box ending with
    // `nothingDone`, unzipper_ null) when two of its entries share a name.
    bool OpenZipToRead(const std::string& zipPath, const char* nothingDone);
    // Extracts the entries matching the masks from the open zip into a staging folder and puts them in place of
    // the data directory's files, all but those that are not data files of their tables (said in one box).
    void RestoreEntries(const std::string& zipPath, const std::string& dataDirectory,
                        const std::vector<std::string>& masks);
    bool ArchiveCopiesHeld(const std::string& zipPath, const std::vector<std::string>& copies,
                           const std::string& folder);

    TdmHXArchive& archive_;
    TdmMerge& merge_;
    std::unique_ptr<archive::Zipper> zipper_;
    std::unique_ptr<archive::UnZipper> unzipper_;
    TBackupLog* log_ = nullptr;

    int operation_ = 0;
    std::string zipName_;
    std::string folder_;
    std::vector<std::string> list_;
    rtl::TDateTime startDate_ = 0;
    rtl::TDateTime endDate_ = 0;
    std::string restoreFolder_;

    bool cancel_ = false;
    bool noDuplicateWarnings_ = false;
    // The save of the archive's copies finishes whatever the cancel request says.
    bool abortIgnored_ = false;
    int itemFailures_ = 0;
    // The items whose add or extraction failed in this run.
    std::vector<std::string> failedItems_;
    // Set while item failures are only collected, for one box at the end.
    bool quietFailures_ = false;
    // Every item failure of this run, as its name and reason.
    std::vector<std::string> failureReasons_;
    // Data files left out of the zip because they are damaged, each named with its damage: a backup with one
    // is not completed, an archive with one moves no row.
    std::vector<std::string> damagedFiles_;
    bool succeeded_ = false;
};

}  // namespace vm7740
