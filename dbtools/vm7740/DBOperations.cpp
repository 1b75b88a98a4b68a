#include "dbtools/vm7740/DBOperations.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "dbtools/vm7740/ArchiveScan.h"
#include "dbtools/vm7740/ArchiveSwitch.h"
#include "dbtools/vm7740/BackupLog.h"
#include "dbtools/vm7740/BtrUtil.h"
#include "dbtools/vm7740/LiveFiles.h"
#include "dbtools/vm7740/RestoreGroups.h"
#include "dbtools/vm7740/RestoredCopy.h"
#include "dbtools/vm7740/TdmHXArchive.h"
#include "platform/db/DataFileCheck.h"
#include "platform/db/Dictionary.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/win/DataAliases.h"
#include "platform/win/FindFile.h"
#include "platform/win/IniFile.h"
#include "platform/win/Paths.h"
#include "platform/win/PrivateProfile.h"
#include "platform/zip/InterruptedWrites.h"
#include "platform/zip/UnZipper.h"
#include "platform/zip/ZipFiles.h"
#include "platform/zip/Zipper.h"

namespace vm7740 {

const std::vector<std::string> kArchiveFixedEntries = {
    "f_empmst.btr", "qrvvtsec.btr", "f_cstctr.btr", "qrvvtble.btr", "f_depart.btr", "qrvschwk.btr", "f_jobcls.btr",
    "schlock.btr",  "f_emprt.btr",  "f_clkloc.btr", "f_selrte.btr", "f_autpol.btr", "empvalid.btr", "f_plrk.btr",
    "empasign.btr", "empterm.btr",  "f_gpclck.btr", "custflds.btr", "f_group.btr",  "usrnames.btr", "f_sites.btr",
    "udfentry.btr", "f_kw700.btr",  "f_term.btr",   "f_acsdep.btr", "f_acslvl.btr", "f_brklnh.btr", "f_paycls.btr",
    "f_clkpol.btr", "f_paycd.btr",  "qrvport.btr",  "f_sysacs.btr", "modemstr.btr", "f_syscfg.btr", "qrvpolls.btr",
    "f_zondif.btr", "relay.btr",    "f_zonnam.btr", "qrvschvl.btr", "f_torvy.btr",  "qrvsyscf.btr", "f_schadv.btr",
    "qrvterm.btr",  "f_schaut.btr", "qrvtpoll.btr", "qrvvtass.btr", "qrvvtent.btr", "f_schtmp.btr", "qrvprjt.btr",
    "f_ptotal.btr", "*.ddf",        "*.rpt",        "bioasch.btr",  "bioaschd.btr", "schbckup.btr", "VM7710.EXE"};

const std::vector<std::string> kArchiveCopyTables = {"AUDIT_TRAIL",    "DLY_PUNCH",   "CLK_UNDEFINED",
                                                     "DLY_FLAG",       "DLY_ADD",     "DLY_CALCPOINT",
                                                     "SCH_INDIVIDUAL", "SCH_STANDBY", "DLY_HOUR"};

namespace {

using CopyStep = void (TdmHXArchive::*)(const std::string&, rtl::TDateTime, rtl::TDateTime);

// The copy steps in the order they run.
const struct {
    const char* table;
    CopyStep step;
} kCopySteps[] = {
    {"AUDIT_TRAIL", &TdmHXArchive::CopyAuditTrail},     {"CLK_UNDEFINED", &TdmHXArchive::CopyClkUndefined},
    {"DLY_PUNCH", &TdmHXArchive::CopyDlyPunch},         {"DLY_HOUR", &TdmHXArchive::CopyDlyHour},
    {"DLY_FLAG", &TdmHXArchive::CopyDlyFlag},           {"DLY_ADD", &TdmHXArchive::CopyDlyAdd},
    {"DLY_CALCPOINT", &TdmHXArchive::CopyDlyCalcPoint}, {"SCH_INDIVIDUAL", &TdmHXArchive::CopySchIndividual},
    {"SCH_STANDBY", &TdmHXArchive::CopySchStandby},
};

constexpr const char* kDataAlias = "Time & Attendance";

bool FileExists(const std::string& windowsPath) {
    struct stat st;
    return ::stat(win::MapPath(windowsPath).c_str(), &st) == 0;
}

// The copy file of one of the archive's tables: the file-name part of its dictionary location.
std::string CopyFileName(const std::string& table) { return LocationFileName(GetTableLocation(table)); }

std::string BackupComment(rtl::TDateTime now) {
    uint16_t year, month, day, hour, minute, second, ms;
    rtl::DecodeDate(now, year, month, day);
    rtl::DecodeTime(now, hour, minute, second, ms);
    return "\n\rHoralis Backup File created on " + std::to_string(month) + "-" + std::to_string(day) + "-" +
           std::to_string(year) + "    " + std::to_string(hour) + ":" + std::to_string(minute);
}

// An exclusive flock on a folder for the object's life, waited for; the kernel frees it when its process dies.
// A folder that cannot be opened or locked is not locked.
class FolderLock {
public:
    explicit FolderLock(const std::string& linuxFolder)
        : fd_(::open(linuxFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

std::string Joined(const std::vector<std::string>& names, const char* separator = ", ") {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : separator) + n;
    return text;
}

// The archive's refusal before its first row: the live files that do not fit, one line each.
void RefuseArchive(const std::string& dataDirectory, const std::vector<std::string>& misfits) {
    ui::MessageDlg("The data directory " + dataDirectory + " holds files that cannot be archived:\r\n" +
                       Joined(misfits, "\r\n") + "\r\nNothing was archived.",
                   ui::mtError, {ui::mbOK});
}

// The box of an archive stopped after rows moved: why, and the files in `folder` that hold the rows.
void ArchivedRowsKept(const std::string& zipPath, const std::string& failure, const std::string& folder,
                      const std::vector<std::string>& files) {
    ui::MessageDlg("The archive " + zipPath + " could not be completed: " + failure +
                       ".\r\nThe archived rows are kept in the folder " + folder + ", in the files " + Joined(files) +
                       ".",
                   ui::mtError, {ui::mbOK});
}

}  // namespace

TDBOperations::TDBOperations(TdmHXArchive& archive, TdmMerge& merge) : archive_(archive), merge_(merge) {}

TDBOperations::~TDBOperations() = default;

void TDBOperations::SetOperation(int code, const std::string& zipName, const std::vector<std::string>* list,
                                 const std::string& folder) {
    operation_ = code;
    zipName_ = ForceExtension(zipName, "zip");
    list_ = list ? *list : std::vector<std::string>{};
    folder_ = folder;
}

void TDBOperations::SetArchiveRange(rtl::TDateTime startDate, rtl::TDateTime endDate) {
    startDate_ = startDate;
    endDate_ = endDate;
}

void TDBOperations::SetRestoreFolder(const std::string& folder) {
    restoreFolder_.clear();
    if (!ValidateDirectory(folder)) return;
    // Restoring over the live data would empty its daily tables and switch the suite to itself.
    if (IsLiveDataFolder(folder)) {
        ui::ShowMessage("ERROR: INVALID DIRECTORY SPECIFIED: " + folder);
        return;
    }
    // Files that no restore brought would be mixed into the copy, and Unarchive could not tell them apart.
    if (UseOfRestoreFolder(folder) == RestoreFolderUse::Other) {
        ui::MessageDlg("The folder " + folder +
                           " holds files that are not an archive restored by this program. An archive is restored "
                           "only into an empty folder.",
                       ui::mtError, {ui::mbOK});
        return;
    }
    restoreFolder_ = folder;
}

std::string TDBOperations::ForceExtension(const std::string& name, const std::string& extension) {
    return name.substr(0, name.find('.')) + "." + extension;
}

int TDBOperations::CountFiles(const std::string& mask) {
    win::TSearchRec f;
    int count = 0;
    for (int found = win::FindFirst(mask, win::faAnyFile, f); found == 0; found = win::FindNext(f)) ++count;
    win::FindClose(f);
    return count;
}

std::string TDBOperations::ZipPath(const std::string& folder, const std::string& name) {
    return JoinFolder(folder, name);
}

bool TDBOperations::SameFolder(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    const bool same = std::filesystem::equivalent(win::MapPath(a), win::MapPath(b), ec);
    return !ec && same;
}

bool TDBOperations::IsLiveDataFolder(const std::string& folder) {
    const std::string dataDirectory = DataDirectorySetting();
    if (SameFolder(folder, dataDirectory)) return true;
    const auto aliasFolder = win::AliasPhysicalName(kDataAlias);
    return aliasFolder && SameFolder(folder, *aliasFolder);
}

bool TDBOperations::Run() {
    cancel_ = false;
    abortIgnored_ = false;
    itemFailures_ = 0;
    failedItems_.clear();
    failureReasons_.clear();
    quietFailures_ = false;
    damagedFiles_.clear();
    succeeded_ = false;
    if (View) View->ShowCancel(true);
    std::unique_ptr<TBackupLog> log;
    if (operation_ == opBackup) {
        log = std::make_unique<TBackupLog>();
        log->Add(kBackupLogSeparator);
        log->Add(kBackupStarted);
        log_ = log.get();
    }
    struct ForgetLog {
        TBackupLog*& log;
        ~ForgetLog() { log = nullptr; }
    } forgetLog{log_};

    bool close = true;
    bool raised = false;
    try {
        switch (operation_) {
            case opArchive:
                succeeded_ = ArchiveDatabase(zipName_, folder_);
                break;
            case opRestoreArchive:
                succeeded_ = RestoreArchive(zipName_, folder_);
                break;
            case opBackup:
                succeeded_ = BackupDatabase(zipName_, folder_);
                break;
            case opRestoreBackup:
                succeeded_ = RestoreBackup(zipName_, folder_, list_);
                break;
            case opMerge:
                succeeded_ = MergeArchive(zipName_, folder_);
                break;
            default:
                break;
        }
    } catch (const std::exception& error) {
        succeeded_ = false;
        raised = true;
        zipper_.reset();
        unzipper_.reset();
        if (Unattended) {
            // Nobody could close a box or the dialog: the error is written and the run ends.
            std::fprintf(stderr, "%s: %s\n", ui::Application().Title().c_str(), error.what());
            std::fflush(stderr);
            if (log_) log_->Add(error.what());
        } else {
            ui::Application().HandleException(error);
            if (View) View->ShowCancel(false);
            close = false;
        }
    }
    if (Unattended && operation_ == opBackup && !succeeded_ && !raised && !failureReasons_.empty()) {
        // The files the backup lacks are its one line for whoever started it; the log names each of them.
        std::string text = kBackupNotCompleted + std::string(": ");
        for (size_t i = 0; i < failureReasons_.size(); ++i) text += (i ? "; " : "") + failureReasons_[i];
        std::fprintf(stderr, "%s: %s\n", ui::Application().Title().c_str(), text.c_str());
        std::fflush(stderr);
    }
    if (log_) log_->Add(succeeded_ ? kBackupCompleted : kBackupNotCompleted);
    return close;
}

void TDBOperations::btnCancelClick() {
    cancel_ = true;
    if (View) View->ShowCancel(false);
}

// --- zip components ---------------------------------------------------------------------------------------

namespace {
template <class Component, class Owner>
std::unique_ptr<Component> NewComponent(Owner* owner, bool zipper) {
    auto component = std::make_unique<Component>();
    if (zipper) {
        component->OnArchiveItemProgress = [owner](const std::string& item, int percent, bool& abort) {
            owner->HXZipperArchiveItemProgress(item, percent, abort);
        };
        component->OnProcessItemFailure = [owner](const std::string& item, archive::TProcessType process,
                                                  archive::TErrorClass errorClass, int code) {
            owner->HXZipperProcessItemFailure(item, process, errorClass, code);
        };
    } else {
        component->OnArchiveItemProgress = [owner](const std::string& item, int percent, bool& abort) {
            owner->HXUnZipperArchiveItemProgress(item, percent, abort);
        };
        component->OnProcessItemFailure = [owner](const std::string& item, archive::TProcessType process,
                                                  archive::TErrorClass errorClass, int code) {
            owner->HXUnZipperProcessItemFailure(item, process, errorClass, code);
        };
    }
    return component;
}
}  // namespace

void TDBOperations::HXZipperArchiveItemProgress(const std::string& item, int percent, bool& abort) {
    ItemProgress(item, percent, abort, "Adding  ", true);
}

void TDBOperations::HXUnZipperArchiveItemProgress(const std::string& item, int percent, bool& abort) {
    ItemProgress(item, percent, abort, "Restoring  ", false);
}

void TDBOperations::ItemProgress(const std::string& item, int percent, bool& abort, const char* verb, bool zipper) {
    if (View) {
        View->SetItemLabel(verb + item + "   ");
        View->SetItemPosition(percent);
        View->ProcessMessages();
    }
    if (zipper ? percent >= 100 : percent == 100) {
        if (View) {
            View->SetItemPosition(0);
            View->StepOverall();
            View->SetItemLabel("Finished   ");
        }
        if (zipper && Unattended && log_) log_->Add(item + " backup completed.");
    }
    abort = cancel_ && !abortIgnored_;
    if (cancel_ && View) View->ShowCancel(false);
}

void TDBOperations::HXZipperProcessItemFailure(const std::string& item, archive::TProcessType process,
                                               archive::TErrorClass errorClass, int code) {
    ItemFailure(item, process, errorClass, code, zipper_ ? zipper_->FileName() : std::string(), true,
                archive::ErrorText(errorClass, code));
}

void TDBOperations::HXUnZipperProcessItemFailure(const std::string& item, archive::TProcessType process,
                                                 archive::TErrorClass errorClass, int code) {
    ItemFailure(item, process, errorClass, code, unzipper_ ? unzipper_->FileName() : std::string(), false,
                archive::ErrorText(errorClass, code));
}

void TDBOperations::ItemFailure(const std::string& item, archive::TProcessType process, archive::TErrorClass errorClass,
                                int code, const std::string& zipFileName, bool zipper, const std::string& reason) {
    ++itemFailures_;
    failedItems_.push_back(item);
    // A reason that names the item already (a damaged file's) is kept as it is.
    const std::string bare(archive::BareName(item));
    failureReasons_.push_back(reason.rfind(bare + " ", 0) == 0 ? reason : bare + ": " + reason);
    if (quietFailures_) return;
    if (zipper && Unattended) {
        if (log_) log_->Add("File " + item + " not added to backup.");
        return;
    }
    const bool duplicate = errorClass == archive::TErrorClass::ecOwn && code == archive::kZipDuplicateName;
    if (!duplicate) {
        ui::MessageDlg(process == archive::TProcessType::ptAdd ? "Cannot add " + item + " to " + zipFileName
                                                               : "Cannot extract " + item + " from " + zipFileName,
                       ui::mtError, {ui::mbOK});
        ui::MessageDlg(reason, ui::mtError, {ui::mbOK});
        return;
    }
    if (noDuplicateWarnings_) return;
    const std::string text = std::string(process == archive::TProcessType::ptAdd ? "Cannot Add" : "Cannot Move") +
                             item + ". Would create a duplicate file name." +
                             "Ignore Future future duplicate warnings?";
    if (ui::MessageDlg(text, ui::mtWarning, {ui::mbYes, ui::mbNo}) == ui::mrYes) noDuplicateWarnings_ = true;
}

void TDBOperations::StageAndAdd(StagingFolder& stage, const std::string& dataDirectory, const std::string& mask,
                                const db::Dictionary* dictionary) {
    const std::string live = win::MapPath(dataDirectory);
    const bool dataFiles = KindOfLiveFile(mask) == LiveFileKind::EngineFile;
    const std::vector<std::string> names = dataFiles ? LiveDataFiles(dataDirectory, mask) : MatchingFiles(live, mask);
    for (const std::string& name : names) {
        const int error = CopyLiveFile(live + "/" + name, stage.File(name), KindOfLiveFile(name));
        // A data file listed but not there (a table the dictionary names that the server does not hold) is left
        // out, as a missing file is; a name the folder holds (a link to nothing) is a file the backup lacks.
        struct stat st;
        if (error == ENOENT && dataFiles && ::lstat((live + "/" + name).c_str(), &st) != 0) continue;
        // Reported as the zip layer reports a file it cannot open; the next file follows.
        if (error) {
            HXZipperProcessItemFailure(name, archive::TProcessType::ptAdd, archive::TErrorClass::ecFileSystem, error);
            continue;
        }
        // The copy holds every page of the file as it is (on a server, the table's export): a damaged page, or a
        // table's file the engine no longer opens, would go into the zip unnoticed and reach the live data again
        // at a restore.
        if (const std::string damage = dataFiles ? LiveFileMisfit(stage.File(name), name, dictionary) : std::string();
            !damage.empty()) {
            ::unlink(stage.File(name).c_str());
            const std::string reason = name + " " + damage;
            damagedFiles_.push_back(reason);
            if (Unattended && log_) log_->Add(reason);
            ItemFailure(name, archive::TProcessType::ptAdd, archive::TErrorClass::ecFileSystem, EIO,
                        zipper_ ? zipper_->FileName() : std::string(), true, reason);
        }
    }
    zipper_->SetBaseDirectory(stage.Path());
    zipper_->AddFiles(mask);
}

// --- backup -----------------------------------------------------------------------------------------------

std::string TDBOperations::UnattendedBackupPath(const std::string& folder, const std::string& name) {
    // Backup names repeat (two runs in one minute; 1/11 and 11/1 at 1:05 give the same digits). Runs into
    // one folder take turns (BackupDatabase), so a zip found under the name is another run's, whole, and is
    // kept: the backup gets the next free "_n".
    const std::string stem = name.substr(0, name.find('.'));
    for (int n = 1;; ++n) {
        const std::string path = ZipPath(folder, n == 1 ? name : stem + "_" + std::to_string(n) + ".zip");
        if (!FileExists(path)) return path;
    }
}

bool TDBOperations::BackupDatabase(const std::string& zipName, const std::string& folder) {
    if (!Unattended &&
        ui::MessageDlg("Backing up the Horalis database can take a long time. Are you sure you want to backup Horalis "
                       "database now? ",
                       ui::mtWarning, {ui::mbYes, ui::mbNo}) != ui::mrYes)
        return false;
    const std::string dataDirectory = GetDataDirectory();
    if (dataDirectory.empty()) return false;  // the directory message has been shown
    if (!ValidateDirectory(folder)) return false;
    archive::RemoveInterruptedWrites(win::MapPath(folder));  // a killed backup's temporary zip
    const std::string comment = BackupComment(rtl::Now());
    // Unattended, a backup without the dictionary or any table would be reported complete while holding
    // nothing the suite could be restored from.
    const int dataFiles =
        static_cast<int>(LiveDataFiles(dataDirectory, "*.ddf").size() + LiveDataFiles(dataDirectory, "*.btr").size());
    if (Unattended && dataFiles == 0) {
        const std::string text = "The data directory " + dataDirectory + " holds no dictionary and no table.";
        ui::ShowMessage(text);
        if (log_) log_->Add(text);
        return false;
    }
    // Scheduled runs into one folder take turns from the pick of the name until the zip stands under it: a
    // run that picked a name while another was still writing that zip would replace it.
    std::optional<FolderLock> turn;
    if (Unattended) turn.emplace(win::MapPath(folder));
    std::string zipPath = ZipPath(folder, zipName);
    if (FileExists(zipPath)) {
        if (Unattended) {
            zipPath = UnattendedBackupPath(folder, zipName);
        } else if (ui::MessageDlg("Backup file " + zipPath + "\n\r" + "already exists. Overwite existing backup file?",
                                  ui::mtWarning, {ui::mbYes, ui::mbNo}) != ui::mrYes) {
            return false;
        }
    }
    if (View) {
        View->SetCaption("Backup Horalis Database");
        View->SetOverallRange(1, dataFiles);
    }
    zipper_ = NewComponent<archive::Zipper>(this, true);
    zipper_->AutoSave = false;
    zipper_->DOSMode = false;
    // The old zip stays until the new one is written whole.
    zipper_->NewArchive(zipPath);
    zipper_->SetZipfileComment(comment);
    {
        StagingFolder stage(dataDirectory);
        const std::unique_ptr<db::Dictionary> dictionary = LiveDictionary(dataDirectory);
        StageAndAdd(stage, dataDirectory, "*.btr", dictionary.get());
        StageAndAdd(stage, dataDirectory, "*.ddf", dictionary.get());
        StageAndAdd(stage, dataDirectory, "vmpoll.bak", dictionary.get());
        zipper_->SetBaseDirectory(dataDirectory);
        zipper_->AddFiles("commmsg.log");
        zipper_->Save();
    }
    zipper_->CloseArchive();
    zipper_.reset();
    // Unattended, a file left out is a backup that did not complete; a damaged table left out, in either mode.
    return !(Unattended && itemFailures_ > 0) && damagedFiles_.empty();
}

// --- restore of a backup ----------------------------------------------------------------------------------

bool TDBOperations::OpenZipToRead(const std::string& zipPath, const char* nothingDone) {
    unzipper_ = NewComponent<archive::UnZipper>(this, false);
    unzipper_->SetFileName(zipPath);
    // Extracted one after the other, the later of two entries of one name would silently take the earlier's
    // place.
    const std::string repeated = unzipper_->RepeatedName();
    if (repeated.empty()) return true;
    unzipper_.reset();
    ui::MessageDlg("The zip file " + zipPath + " holds " + repeated + " more than once. " + nothingDone, ui::mtError,
                   {ui::mbOK});
    return false;
}

bool TDBOperations::RestoreBackup(const std::string& zipName, const std::string& folder,
                                  const std::vector<std::string>& list) {
    if (!ValidateDirectory(folder)) return false;
    const std::string dataDirectory = GetDataDirectory();
    if (dataDirectory.empty()) return false;
    const std::string zipPath = ZipPath(folder, zipName);
    if (View) {
        View->SetCaption("Restore Horalis Database");
        View->SetOverallRange(1, static_cast<int>(list.size()) + 7);
    }
    if (!OpenZipToRead(zipPath, "Nothing was restored.")) return false;
    std::vector<std::string> masks{"*.ddf"};
    for (const std::string& name : list) masks.push_back(ForceExtension(name, "btr"));
    auto listed = [&](const char* name) {
        return std::any_of(list.begin(), list.end(), [&](const std::string& n) { return rtl::SameText(n, name); });
    };
    if (listed("vmpoll.bak")) masks.push_back("vmpoll.bak");
    if (listed("commmsg.log")) masks.push_back("commmsg.log");
    RestoreEntries(zipPath, dataDirectory, masks);

    // Tables of the backup that no group of the restore dialog holds could not be chosen: they are named, and
    // restored on request.
    std::vector<std::string> entries;
    for (int i = 0; i < unzipper_->Count(); ++i) entries.emplace_back(archive::BareName(unzipper_->Items(i).FileName));
    std::vector<std::string> others;
    for (const std::string& table : TablesOutsideGroups(entries))
        if (!std::any_of(list.begin(), list.end(),
                         [&](const std::string& n) { return win::SameName(ForceExtension(n, "btr"), table); }))
            others.push_back(table);
    if (!others.empty() &&
        ui::MessageDlg("The backup " + zipPath + " also holds " + std::to_string(others.size()) +
                           (others.size() == 1 ? " table" : " tables") + " that no group restores: " + Joined(others) +
                           ".\r\nRestore " + (others.size() == 1 ? "it" : "them") + " too?",
                       ui::mtConfirmation, {ui::mbYes, ui::mbNo}) == ui::mrYes)
        RestoreEntries(zipPath, dataDirectory, others);
    unzipper_->CloseArchive();
    unzipper_.reset();
    return true;
}

void TDBOperations::RestoreEntries(const std::string& zipPath, const std::string& dataDirectory,
                                   const std::vector<std::string>& masks) {
    StagingFolder stage(dataDirectory);
    unzipper_->SetBaseDirectory(stage.Path());
    for (const std::string& mask : masks) unzipper_->ExtractFiles(mask);

    // Every data file is checked before any takes a table's place; the ones that are no data file of their
    // table stay out, named in one box.
    const std::vector<std::string> misfits = MisfitDataFiles(stage.Path(), dataDirectory);
    if (!misfits.empty()) {
        std::string text =
            "These files of " + zipPath + " are not whole data files of their tables and were not restored:";
        for (const std::string& misfit : misfits) text += "\r\n" + misfit;
        ui::MessageDlg(text, ui::mtError, {ui::mbOK});
    }

    // Each extracted file goes in place; one still in use stays as it is and is that file's failure.
    const std::string live = win::MapPath(dataDirectory);
    for (const std::string& name : MatchingFiles(stage.Path(), "*")) {
        const std::string target = live + "/" + ExistingName(live, name);
        std::string why;
        if (const int error = PlaceLiveFile(target, stage.File(name), KindOfLiveFile(name), &why))
            ItemFailure(name, archive::TProcessType::ptExtract, archive::TErrorClass::ecFileSystem, error,
                        unzipper_->FileName(), false,
                        why.empty() ? archive::ErrorText(archive::TErrorClass::ecFileSystem, error) : why);
    }
}

// --- archive ----------------------------------------------------------------------------------------------

bool TDBOperations::ArchiveDatabase(const std::string& zipName, const std::string& folder) {
    const std::string dataDirectory = GetDataDirectory();
    if (dataDirectory.empty()) return false;
    if (!ValidateDirectory(folder)) return false;
    // Refused without a message: the copies would replace the live daily tables.
    if (IsLiveDataFolder(folder)) return false;
    archive::RemoveInterruptedWrites(win::MapPath(folder));  // a killed archive's temporary zip
    // The copies are created over any file of their name: a folder that holds one is not used.
    const std::string target = win::MapPath(folder);
    for (const std::string& table : kArchiveCopyTables) {
        const std::string name = CopyFileName(table);
        struct stat st;
        if (!name.empty() && ::lstat((target + "/" + ExistingName(target, name)).c_str(), &st) == 0) {
            ui::MessageDlg("The folder " + folder + " already holds " + ExistingName(target, name) + ".", ui::mtError,
                           {ui::mbOK});
            return false;
        }
    }
    // Every live file the archive zips and every table its steps read or take rows out of is checked before the
    // first row moves: a step that meets damage part-way would leave the rows moved so far outside any zip.
    std::vector<std::string> fixedDataFiles, stepTables{"EMP_MASTER"};
    for (const std::string& entry : kArchiveFixedEntries)
        if (KindOfLiveFile(entry) == LiveFileKind::EngineFile) fixedDataFiles.push_back(entry);
    for (const auto& step : kCopySteps) stepTables.push_back(step.table);
    if (const std::vector<std::string> misfits = MisfitLiveFiles(dataDirectory, fixedDataFiles, stepTables);
        !misfits.empty()) {
        RefuseArchive(dataDirectory, misfits);
        return false;
    }
    const std::string zipPath = ZipPath(folder, zipName);
    if (FileExists(zipPath) &&
        ui::MessageDlg("Archive file " + zipPath + "\n\r" + "already exists. Overite exisiting backup file?",
                       ui::mtWarning, {ui::mbYes, ui::mbNo}) != ui::mrYes)
        return false;
    if (View) {
        View->SetCaption("Archive Horalis Database");
        View->SetOverallRange(1, 56);
    }
    zipper_ = NewComponent<archive::Zipper>(this, true);
    zipper_->NewArchive(zipPath);
    zipper_->AutoSave = true;
    zipper_->DOSMode = false;
    zipper_->SetZipfileComment("Horalis Archive File");
    {
        StagingFolder stage(dataDirectory);
        const std::unique_ptr<db::Dictionary> dictionary = LiveDictionary(dataDirectory);
        for (const std::string& entry : kArchiveFixedEntries) {
            if (KindOfLiveFile(entry) == LiveFileKind::EngineFile) {
                StageAndAdd(stage, dataDirectory, entry, dictionary.get());
            } else {
                zipper_->SetBaseDirectory(dataDirectory);
                zipper_->AddFiles(entry);
            }
        }
        zipper_->Save();
    }
    // A file damaged since the check (its copy is checked too) leaves the zip without it: no row moves.
    if (!damagedFiles_.empty()) {
        zipper_->CloseArchive();
        zipper_.reset();
        std::filesystem::remove(win::MapPath(zipPath));
        RefuseArchive(dataDirectory, damagedFiles_);
        return false;
    }

    std::vector<std::string> made;
    std::string stepFailure;
    for (const auto& step : kCopySteps) {
        if (cancel_) break;
        if (View) View->SetItemLabel("Adding " + JoinFolder(folder, rtl::TrimRight(GetTableLocation(step.table))));
        made.push_back(step.table);
        try {
            (archive_.*step.step)(folder, startDate_, endDate_);
        } catch (const std::exception& error) {
            stepFailure = error.what();
            break;
        }
    }

    // The copies may hold the only rows left of the range: they leave the folder only once the zip holds
    // them whole, and a cancel no longer stops their save.
    std::vector<std::string> files;
    for (const std::string& table : kArchiveCopyTables)
        if (std::find(made.begin(), made.end(), table) != made.end()) files.push_back(CopyFileName(table));
    if (!stepFailure.empty()) {
        // The rows of the steps before, and of the failed step's committed part, are in their copies only: they
        // stay where they are, named, and the zip of the fixed entries alone is no archive.
        zipper_->CloseArchive();
        zipper_.reset();
        std::filesystem::remove(win::MapPath(zipPath));
        std::vector<std::string> kept;
        for (const std::string& file : files)
            if (FileExists(JoinFolder(folder, ExistingName(target, file)))) kept.push_back(ExistingName(target, file));
        ArchivedRowsKept(zipPath, stepFailure, folder, kept);
        return false;
    }
    abortIgnored_ = true;
    std::string failure;
    try {
        zipper_->SetBaseDirectory(folder);
        for (const std::string& file : files) zipper_->AddFiles(file);
        zipper_->Save();
        zipper_->CloseArchive();
    } catch (const std::exception& error) {
        failure = error.what();
    }
    abortIgnored_ = false;
    zipper_.reset();
    if (failure.empty() && !ArchiveCopiesHeld(zipPath, files, folder))
        failure = "the archive does not hold every copy whole";
    if (!failure.empty()) {
        ArchivedRowsKept(zipPath, failure, folder, files);
        return false;
    }
    for (const std::string& file : files) std::filesystem::remove(target + "/" + ExistingName(target, file));
    return true;
}

bool TDBOperations::ArchiveCopiesHeld(const std::string& zipPath, const std::vector<std::string>& copies,
                                      const std::string& folder) {
    try {
        archive::UnZipper check;
        check.SetFileName(zipPath);
        const std::string target = win::MapPath(folder);
        for (const std::string& copy : copies) {
            const std::string path = target + "/" + ExistingName(target, copy);
            struct stat st;
            const auto crc = archive::FileCrc(path);
            if (::stat(path.c_str(), &st) != 0 || !crc) return false;
            bool held = false;
            for (int i = 0; i < check.Count() && !held; ++i) {
                const archive::TZipItem& item = check.Items(i);
                held = win::SameName(item.FileName, copy) &&
                       item.UncompressedSize == static_cast<std::uint64_t>(st.st_size) && item.Crc == *crc;
            }
            if (!held) return false;
        }
        return true;
    } catch (const archive::EZipError&) {
        return false;
    }
}

// --- restore of an archive --------------------------------------------------------------------------------

bool TDBOperations::RestoreArchive(const std::string& zipName, const std::string& folder) {
    if (restoreFolder_.empty()) return false;
    // The restore saves ODBC.INI's folder as the live one: over a restored copy it would save the copy's.
    const TArchiveSwitch state = ReadArchiveSwitch();
    if (state.OnRestoredCopy()) {
        ui::MessageDlg("The suite works on the restored archive in " + state.dataDirectory +
                           ". Unarchive it before another archive is restored.",
                       ui::mtError, {ui::mbOK});
        return false;
    }
    const std::string zipPath = ZipPath(folder, zipName);
    // Everything that can fail comes before the first setting changes; the copy is complete before the suite
    // is switched to it (ArchiveSwitch.h).
    if (!OpenZipToRead(zipPath, "Nothing was restored.")) return false;
    unzipper_->SetBaseDirectory(restoreFolder_);
    if (View) {
        View->SetCaption("Restore Horalis Archive");
        View->SetOverallRange(1, unzipper_->Count());
        View->SetOverallPosition(1);
    }
    std::vector<std::string> names;
    for (int i = 0; i < unzipper_->Count(); ++i) {
        const std::string bare(archive::BareName(unzipper_->Items(i).FileName));
        if (!bare.empty()) names.push_back(bare);
    }
    // Without its daily hours a zip is no archive.
    if (std::none_of(names.begin(), names.end(),
                     [](const std::string& name) { return win::SameName(name, kDailyHoursEntry); })) {
        unzipper_.reset();
        ui::MessageDlg(zipPath + " is not a valid archive file: it holds no daily hours (" +
                           std::string(kDailyHoursEntry) + "). The suite stays on its own data.",
                       ui::mtError, {ui::mbOK});
        return false;
    }
    // The folder records what the restore brings before the first file arrives, so that only those files
    // are ever taken away again.
    RecordRestoredCopy(restoreFolder_, names);
    // A failed entry is said once, with the others, in the box that tells why the suite stays.
    quietFailures_ = true;
    try {
        unzipper_->ExtractFiles("*.*");
    } catch (...) {
        quietFailures_ = false;
        RemoveRestoredCopy(restoreFolder_);
        throw;
    }
    quietFailures_ = false;
    unzipper_->CloseArchive();
    unzipper_.reset();
    std::string problem;
    for (const std::string& reason : failureReasons_) problem += "\r\n" + reason;
    // A file that came out whole may still be no data file of its table (text, or another table's records
    // under its name): checked as a restore checks its files, it is one more failed entry.
    for (const std::string& misfit : MisfitDataFiles(win::MapPath(restoreFolder_), DataDirectorySetting()))
        problem += "\r\n" + misfit;
    if (problem.empty() && !HoldsSuiteData(restoreFolder_))
        problem = "\r\nThe copy does not hold the suite's dictionary and data files.";
    if (!problem.empty()) {
        // A part of an archive, or a mix with an earlier copy in that folder, is nothing to keep.
        RemoveRestoredCopy(restoreFolder_);
        ui::MessageDlg("The archive " + zipPath + " could not be restored into " + restoreFolder_ + ":" + problem +
                           "\r\nThe suite stays on its own data.",
                       ui::mtError, {ui::mbOK});
        return false;
    }
    archive_.SetAllLevelsReadOnly(restoreFolder_);
    SwitchToRestoredCopy(restoreFolder_);
    if (MainButtons) MainButtons->DisableForRestoredArchive();
    return true;
}

// --- merge ------------------------------------------------------------------------------------------------

bool TDBOperations::MergeArchive(const std::string& zipName, const std::string& folder) {
    namespace fs = std::filesystem;
    const std::string zipPath = folder + "\\" + zipName;
    if (!FileExists(zipPath)) return true;
    const std::string dataDirectory = GetDataDirectory();
    if (dataDirectory.empty()) return true;
    if (!OpenZipToRead(zipPath, "Nothing was merged.")) return false;
    const std::string mergeFolder = JoinFolder(dataDirectory, "merge");
    const fs::path live = win::MapPath(dataDirectory);
    const fs::path merge = win::MapPath(mergeFolder);
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(merge, ec);
    if (fs::exists(status)) {
        // Every file in it is deleted: it must be a folder of its own inside the data directory.
        const bool inside = fs::is_directory(status) &&
                            fs::equivalent(fs::canonical(merge, ec).parent_path(), fs::canonical(live, ec), ec);
        if (!inside)
            throw rtl::Exception("The merge folder " + mergeFolder +
                                 " is not a folder of its own inside the data directory. Nothing was merged.");
        for (const auto& entry : fs::directory_iterator(merge))
            if (entry.symlink_status().type() == fs::file_type::regular) fs::remove(entry.path());
    } else if (!fs::create_directory(merge, ec)) {
        throw rtl::Exception("Cannot create the folder " + mergeFolder + ": " + ec.message());
    }
    unzipper_->SetBaseDirectory(mergeFolder);
    unzipper_->ExtractFiles("*.*");
    unzipper_->CloseArchive();
    unzipper_.reset();

    // Every copy a step takes, and every live table it writes, is checked before the first row moves: one that
    // cannot be read to its end would stop the merge part-way, with the tables before it merged. A copy is read
    // in the layout the live dictionary gives its table: another table's records would merge as garbage.
    const std::unique_ptr<db::Dictionary> dictionary = LiveDictionary(dataDirectory);
    std::string refused;
    std::vector<std::string> tables;
    for (const TdmMerge::Copy& copy : TdmMerge::CopiesToMerge()) {
        const db::TableDef* table = dictionary ? dictionary->FindTable(copy.table) : nullptr;
        if (const std::string why = db::DataFileMisfit(copy.path, table); !why.empty())
            refused += "\r\n" + LocationFileName(copy.path) + " " + why;
        tables.push_back(copy.table);
    }
    if (!refused.empty()) {
        ui::MessageDlg(
            "The archive " + zipPath + " holds files that cannot be merged:" + refused + "\r\nNothing was merged.",
            ui::mtError, {ui::mbOK});
        return false;
    }
    if (const std::vector<std::string> misfits = MisfitLiveFiles(dataDirectory, {}, tables); !misfits.empty()) {
        ui::MessageDlg("The archive " + zipPath + " cannot be merged into these tables of " + dataDirectory + ":\r\n" +
                           Joined(misfits, "\r\n") + "\r\nNothing was merged.",
                       ui::mtError, {ui::mbOK});
        return false;
    }

    merge_.ItemBar = View;
    merge_.MergeEmpMaster();
    merge_.MergeDlyHour();
    merge_.MergeDlyPunch();
    merge_.MergeSchAdvance();
    merge_.MergeDlyAdd();
    merge_.MergeSchAuto();
    merge_.MergeSchIndividual();
    merge_.MergeSchTemplate();
    return true;
}

}  // namespace vm7740
