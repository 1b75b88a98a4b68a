// The backup, restore, merge and archive dialogs and the log viewer, driven through their controls with
// the progress dialog running the operations on the test installation.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

#include "DialogsFixture.h"
#include "dbtools/vm7740/BtrUtil.h"
#include "dbtools/vm7740/RestoreGroups.h"
#include "dbtools/vm7740/TfrmArchive.h"
#include "dbtools/vm7740/TfrmBackup.h"
#include "dbtools/vm7740/TfrmLog.h"
#include "dbtools/vm7740/TfrmMain.h"
#include "dbtools/vm7740/TfrmMerge.h"
#include "dbtools/vm7740/TfrmRestore.h"
#include "dbtools/vm7740/TfrmSchedule.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/controls/Menus.h"
#include "platform/ui/controls/Notebook.h"
#include "platform/ui/controls/PageControl.h"

namespace vm7740test {
namespace {

namespace fs = std::filesystem;
using vm7740::TfrmArchive;
using vm7740::TfrmBackup;
using vm7740::TfrmMerge;
using vm7740::TfrmRestore;

TEST_F(DialogsTest, BackupAsksForANameAndAFolderAndBacksUpIntoTheFolder) {
    // The form is built on the fixture's operation dialog, whose Ops records which operation a
    // dialog started and with what names, so the checks after ShowModal read that Ops.
    auto form = ui::Create<TfrmBackup>(*frmDBOperation);
    EXPECT_EQ(form->Caption(), "Backup database");
    ui::TGTestResponder responder;
    std::string chosen;
    // While `chosen` is empty this handler answers Cancel, so the first Browse acts as a cancelled
    // folder pick. Setting `chosen` later turns the same handler into a pick of that folder.
    responder.AnswerModalAs<ui::TFolderTreeDialog>("TFolderTreeDialog", [&](ui::TFolderTreeDialog& dlg) {
        EXPECT_EQ(dlg.Caption(), "Browse for Folder");
        EXPECT_EQ(dlg.lblText->text().toStdString(), "Select folder where you want to store Horalis backup files.");
        if (chosen.empty()) return ui::mrCancel;
        dlg.SelectFolder(chosen);
        return ui::mrOk;
    });
    responder.AnswerModalAs<TfrmBackup>("TfrmBackup", [&](TfrmBackup& f) {
        // A location is typed first so the next check shows that a cancelled browse clears the
        // field rather than keeping what was there.
        Type(f.txtLocation, "C:\\BACKUPS");
        Click(f.btnBrowse);
        EXPECT_EQ(f.txtLocation->text(), "") << "a cancelled folder dialog empties the folder";
        Type(f.txtBackupName, "Full");
        // With the location cleared, Backup only shows the validation box, answered OK, and the
        // dialog stays in its modal run.
        responder.ExpectBox(ui::mrOk).WithText("You must enter a valid Name and Location");
        Click(f.btnBackup);
        EXPECT_TRUE(f.InModalRun()) << "stays";
        chosen = "C:\\BACKUPS";
        Click(f.btnBrowse);
        EXPECT_EQ(f.txtLocation->text(), "C:\\BACKUPS");
        // Both fields are checked: an empty name with a valid location gets the same box.
        Type(f.txtBackupName, "");
        responder.ExpectBox(ui::mrOk).WithText("You must enter a valid Name and Location");
        Click(f.btnBackup);
        Type(f.txtBackupName, "Full");
        ui::SaveScreenshot(f, "vm7740_TfrmBackup");
        // The warning box answered Yes is the question before the backup. After it the operation
        // runs and the dialog leaves its modal loop.
        responder.ExpectBox(ui::mrYes).WithType(ui::mtWarning);
        Click(f.btnBackup);
        // This passes whether the modal run has already ended or a modal result is set that will
        // end it.
        EXPECT_FALSE(f.InModalRun() && f.ModalResult() == ui::mrNone) << "closed after the backup";
        return ui::mrNone;
    });
    form->ShowModal();
    // The zip takes its name from txtBackupName plus ".zip", and the folder holds only that file.
    EXPECT_EQ(List("C:\\BACKUPS"), Names{"Full.zip"});
    EXPECT_EQ(frmDBOperation->Ops.Operation(), vm7740::opBackup);

    // Cancel and Escape start nothing.
    responder.AnswerModalAs<TfrmBackup>("TfrmBackup", [&](TfrmBackup& f) {
        Type(f.txtBackupName, "Other");
        Click(f.btnCancel);
        return ui::mrNone;
    });
    EXPECT_EQ(form->ShowModal(), ui::mrCancel);
    responder.AnswerModalAs<TfrmBackup>("TfrmBackup", [&](TfrmBackup& f) {
        QTest::keyClick(&f, Qt::Key_Escape);
        return ui::mrNone;
    });
    EXPECT_EQ(form->ShowModal(), ui::mrCancel);
    // The unchanged listing shows that neither Cancel nor Escape wrote a backup.
    EXPECT_EQ(List("C:\\BACKUPS"), Names{"Full.zip"});
}

TEST_F(DialogsTest, RestorePagesFollowTheGroupsAndDescribeTheSelectedRow) {
    auto form = ui::Create<TfrmRestore>(*frmDBOperation);
    EXPECT_EQ(form->Caption(), "Restore Horalis Database");
    const auto& groups = vm7740::RestoreGroups();
    // The loop below reads lstTables[g] for each group, so this count guards those indexes.
    ASSERT_EQ(form->lstTables.size(), 6u);
    for (size_t g = 0; g < groups.size(); ++g) {
        shared::TChkListBox* list = form->lstTables[g];
        ASSERT_EQ(list->Count(), static_cast<int>(groups[g].tables.size()));
        // Every table starts checked, with row 0 selected, and each page's label shows that first
        // table's description.
        for (int r = 0; r < list->Count(); ++r) EXPECT_TRUE(list->Checked(r));
        EXPECT_EQ(list->ItemIndex(), 0);
        EXPECT_EQ(list->Items(0).toStdString(), groups[g].tables[0].label);
        EXPECT_EQ(form->lblDescription[g]->text().toStdString(), groups[g].tables[0].description);
    }
    // The main list's rows are the groups, and row 0 starts selected, so the label shows group 0's
    // description.
    EXPECT_EQ(form->lblDatabaseDescription->text().toStdString(), groups[0].description);

    // The form is shown so that the mouse and key events reach its lists.
    form->Show();
    // Mouse up on a row and key up after an arrow show the selected row's description.
    SelectRow(form->lstDatabaseTables, 3);
    EXPECT_EQ(form->lblDatabaseDescription->text(), "Pay Codes, Job Classes, Cost Centers, etc.");
    QTest::keyClick(form->lstDatabaseTables, Qt::Key_Down);
    EXPECT_EQ(form->lstDatabaseTables->ItemIndex(), 4);
    EXPECT_EQ(form->lblDatabaseDescription->text().toStdString(), groups[4].description);
    // A key press moves the selection without toggling the row's check.
    EXPECT_TRUE(form->lstDatabaseTables->Checked(4)) << "selecting keeps the check";
    ui::SaveScreenshot(*form, "vm7740_TfrmRestore_main");
    // Select on main row g opens notebook page g + 1, because page 0 is the group list. For
    // example, group 2 opens page 3, and each Return goes back to page 0.
    for (int g = 0; g < 6; ++g) {
        SelectRow(form->lstDatabaseTables, g);
        Click(form->btnSelect);
        EXPECT_EQ(form->Notebook1->PageIndex(), g + 1);
        ui::SaveScreenshot(*form, std::string("vm7740_TfrmRestore_") + groups[g].page);
        Click(form->btnReturn[g]);
        EXPECT_EQ(form->Notebook1->PageIndex(), 0);
    }
    SelectRow(form->lstDatabaseTables, 3);
    Click(form->btnSelect);
    // This is group 3's own table list. Five Down presses from row 1 move the selection on, and
    // the label follows the row reached.
    shared::TChkListBox* system = form->lstTables[3];
    SelectRow(system, 1);
    EXPECT_EQ(form->lblDescription[3]->text(), "User access rights & password information");
    QTest::keyClick(system, Qt::Key_Down);
    QTest::keyClick(system, Qt::Key_Down);
    QTest::keyClick(system, Qt::Key_Down);
    QTest::keyClick(system, Qt::Key_Down);
    QTest::keyClick(system, Qt::Key_Down);
    // The expected text keeps the '&' as a literal character. The screenshot records how the label
    // draws it.
    EXPECT_EQ(form->lblDescription[3]->text(), "Basic system & organization information");
    ui::SaveScreenshot(*form, "vm7740_TfrmRestore_SystemInfo_ampersand");
    Click(form->btnReturn[3]);
    form->Hide();
}

TEST_F(DialogsTest, RestoreTakesBackTheCheckedTablesFromTheChosenBackup) {
    // The state before the backup: E1 in all three tables and the "punches before" text. Each of
    // these goes into Full.zip.
    Add("EMP_MASTER", {{"EmpNo", "E1"}, {"LstName", "BEFORE"}});
    Add("DLY_HOUR", {{"EmpNo", "E1"}, {"CalcDate", d}, {"SerialNo", 1}});
    Add("DLY_PUNCH", {{"EmpNo", "E1"}, {"CalcDate", d}});
    Write("C:\\APPS\\HORALIS\\vmpoll.bak", "punches before");
    BackUp("Full");
    // Afterwards the live data changes.
    Add("EMP_MASTER", {{"EmpNo", "E2"}, {"LstName", "AFTER"}});
    Add("DLY_HOUR", {{"EmpNo", "E2"}, {"CalcDate", d}, {"SerialNo", 1}});
    Add("DLY_PUNCH", {{"EmpNo", "E2"}, {"CalcDate", d}});
    Write("C:\\APPS\\HORALIS\\vmpoll.bak", "punches after");

    auto form = ui::Create<TfrmRestore>(*frmDBOperation);
    ui::TGTestResponder responder;
    AnswerOpen(responder, win::MapPath("C:\\BACKUPS\\Full.zip"));
    responder.AnswerModalAs<TfrmRestore>("TfrmRestore", [&](TfrmRestore& f) {
        // Employee Information: only Employee Master; Punch Data: only Daily Hour; the other groups off, but
        // Miscellaneous with every row checked.
        for (int g : {2, 3, 4, 5}) Toggle(f.lstDatabaseTables, g);
        SelectRow(f.lstDatabaseTables, 0);
        Click(f.btnSelect);
        // In group 0, every row from 1 on is unchecked, so only row 0 stays checked.
        for (int r = 1; r < f.lstTables[0]->Count(); ++r) Toggle(f.lstTables[0], r);
        Click(f.btnReturn[0]);
        SelectRow(f.lstDatabaseTables, 1);
        Click(f.btnSelect);
        // In group 1, only row 3 stays checked.
        for (int r = 0; r < f.lstTables[1]->Count(); ++r)
            if (r != 3) Toggle(f.lstTables[1], r);
        Click(f.btnReturn[1]);
        // RestoreList gives the file base names of the checked tables in the checked groups, here
        // one from each of groups 0 and 1.
        EXPECT_EQ(f.RestoreList(), (Names{"f_empmst", "f_dhour"}));
        Click(f.btnRestore);
        return ui::mrNone;
    });
    // The restore ends by naming the backup schedules, which no group holds.
    responder.ExpectBox(ui::mrNo).WithType(ui::mtConfirmation);
    form->ShowModal();
    // The last recorded box is that confirmation, and its text names the leftover file.
    EXPECT_NE(responder.Boxes().back().Box.Text.find("no group restores: schbckup.btr."), std::string::npos);
    EXPECT_EQ(openFilter, "Zip File|*.zip");
    EXPECT_EQ(openStart, "C:\\APPS\\HORALIS") << "the open dialog starts in the data directory";
    EXPECT_EQ(frmDBOperation->Ops.Operation(), vm7740::opRestoreBackup);
    EXPECT_EQ(frmDBOperation->Ops.ZipName(), "Full.zip");
    // ZipName is the picked file's name alone, and Folder is its directory without the trailing
    // separator.
    EXPECT_EQ(frmDBOperation->Ops.Folder(), win::MapPath("C:\\BACKUPS")) << "the folder without its separator";
    EXPECT_TRUE(frmDBOperation->Ops.Succeeded());
    EXPECT_EQ(Rows("EMP_MASTER", {"EmpNo"}), Names{"E1"});
    EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo"}), Names{"E1"});
    EXPECT_EQ(Rows("DLY_PUNCH", {"EmpNo"}), (Names{"E1", "E2"})) << "not checked: untouched";
    // vmpoll.bak belongs to an unchecked group, so it keeps the text written after the backup.
    EXPECT_EQ(Read("C:\\APPS\\HORALIS\\vmpoll.bak"), "punches after") << "its group was not checked";

    // No file picked: no operation starts and the dialog closes.
    frmDBOperation->Ops.SetOperation(0, "none", nullptr, "");
    // An empty answer stands for a cancelled open dialog.
    AnswerOpen(responder, "");
    responder.AnswerModalAs<TfrmRestore>("TfrmRestore", [&](TfrmRestore& f) {
        Click(f.btnRestore);
        return ui::mrNone;
    });
    EXPECT_EQ(form->ShowModal(), ui::mrCancel);
    EXPECT_EQ(frmDBOperation->Ops.Operation(), 0);
    EXPECT_EQ(Rows("DLY_PUNCH", {"EmpNo"}), (Names{"E1", "E2"}));
}

TEST_F(DialogsTest, MergeSwitchesBetweenOneFileAndAFolder) {
    auto form = ui::Create<TfrmMerge>(*frmDBOperation);
    EXPECT_EQ(form->Caption(), "Merge Data Archive");
    form->Show();
    // The form starts in single-file mode: the subdirectories box is hidden and the label ends in
    // ": ".
    EXPECT_TRUE(form->chkSingleFile->isChecked());
    EXPECT_FALSE(form->chkSubdirectories->isVisible());
    EXPECT_EQ(form->lblType->text(), "Archive Name: ");
    ui::SaveScreenshot(*form, "vm7740_TfrmMerge_single");
    // Checking chkDirectory unchecks chkSingleFile, switches the label and shows the
    // subdirectories box.
    Click(form->chkDirectory);
    EXPECT_FALSE(form->chkSingleFile->isChecked());
    EXPECT_EQ(form->lblType->text(), "Directory");
    EXPECT_TRUE(form->chkSubdirectories->isVisible());
    ui::SaveScreenshot(*form, "vm7740_TfrmMerge_directory");
    // Unchecking chkDirectory only clears its own check. The label, the box and the other check
    // stay as they were.
    Click(form->chkDirectory);
    EXPECT_FALSE(form->chkDirectory->isChecked());
    EXPECT_EQ(form->lblType->text(), "Directory") << "unchecking changes nothing else";
    EXPECT_TRUE(form->chkSubdirectories->isVisible());
    Click(form->chkSingleFile);
    EXPECT_FALSE(form->chkDirectory->isChecked());
    // Checking single-file mode sets the label to "Archive Name", which is not the same text the
    // form starts with.
    EXPECT_EQ(form->lblType->text(), "Archive Name");
    EXPECT_FALSE(form->chkSubdirectories->isVisible());

    // Browse: the open dialog for one file (a cancel keeps the name), the folder browser for a folder.
    ui::TGTestResponder responder;
    // In single-file mode Browse opens the open dialog with the archive filter, and the whole
    // chosen path goes into txtArchiveName.
    AnswerOpen(responder, "/media/usb/A.zip");
    Click(form->btnBrowse);
    EXPECT_EQ(form->txtArchiveName->text(), "/media/usb/A.zip");
    EXPECT_EQ(openFilter, "Horalis Archive|*.zip|All Files|*.*");
    AnswerOpen(responder, "");
    Click(form->btnBrowse);
    EXPECT_EQ(form->txtArchiveName->text(), "/media/usb/A.zip");
    // In directory mode Browse opens the folder browser instead. The fixture records that
    // browser's caption and text in folderCaption and folderText.
    Click(form->chkDirectory);
    AnswerFolder(responder, "C:\\ARCHIVE");
    Click(form->btnBrowse);
    EXPECT_EQ(form->txtArchiveName->text(), "C:\\ARCHIVE");
    EXPECT_EQ(folderCaption, "Location of archived files");
    EXPECT_EQ(folderText, "Select the location where archived files exits");
    AnswerFolder(responder, "");
    Click(form->btnBrowse);
    EXPECT_EQ(form->txtArchiveName->text(), "C:\\ARCHIVE") << "kept after a cancel";
    form->Hide();
}

TEST_F(DialogsTest, MergeOfAFolderAsksAboutZipsThatAreNoArchivesAndStopsOnCancel) {
    // bad.zip holds plain text, so it cannot be opened as a zip. good.zip is a real archive of day
    // d, made by running the archive operation directly.
    Write("C:\\ARCHIVE\\bad.zip", "damaged");
    Add("EMP_MASTER", {{"EmpNo", "E1"}});
    Add("DLY_HOUR", {{"EmpNo", "E1"}, {"CalcDate", d}, {"SerialNo", 1}});
    ops.SetArchiveRange(d, d);
    ops.SetOperation(vm7740::opArchive, "good", nullptr, kArchive);
    ops.Run();
    ASSERT_TRUE(Exists("C:\\ARCHIVE\\good.zip"));
    auto form = ui::Create<TfrmMerge>(*frmDBOperation);
    ui::TGTestResponder responder;
    // The same walk of the folder runs twice. Cancel on the invalid-file box stops the walk, while
    // OK skips bad.zip and goes on to good.zip.
    for (ui::TModalResult answer : {ui::mrCancel, ui::mrOk}) {
        // The reset on each pass makes Operation show only what that pass started.
        frmDBOperation->Ops.SetOperation(0, "none", nullptr, "");
        responder.AnswerModalAs<TfrmMerge>("TfrmMerge", [&](TfrmMerge& f) {
            Click(f.chkDirectory);
            Type(f.txtArchiveName, "C:\\ARCHIVE");
            responder.ExpectBox(answer)
                .WithCaption("Invalid File")
                .WithText("C:\\ARCHIVE\\bad.zip is not a valid zip file")
                .WithButtons({ui::mrOk, ui::mrCancel});
            Click(f.btnMerge);
            // After Cancel the modal result stays mrNone, so the dialog is still open. After OK
            // the merge ran and set a result. The handler returns mrCancel so that either pass
            // ends.
            EXPECT_EQ(f.ModalResult() == ui::mrNone, answer == ui::mrCancel) << "Cancel leaves the dialog open";
            return ui::mrCancel;
        });
        form->ShowModal();
        if (answer == ui::mrCancel) {
            // This case relies on the walk reaching bad.zip before good.zip.
            EXPECT_EQ(frmDBOperation->Ops.Operation(), 0) << "the walk ended before the archive";
        } else {
            EXPECT_EQ(frmDBOperation->Ops.Operation(), vm7740::opMerge);
            EXPECT_EQ(frmDBOperation->Ops.ZipName(), "good.zip");
            EXPECT_EQ(frmDBOperation->Ops.Folder(), "C:\\ARCHIVE");
            // The merge unpacks the archive's tables into the merge folder under the data
            // directory.
            EXPECT_TRUE(Exists("C:\\APPS\\HORALIS\\merge\\f_dhour.btr")) << "unpacked for the merge";
        }
    }
    // An empty edit: nothing is merged and the dialog closes.
    responder.AnswerModalAs<TfrmMerge>("TfrmMerge", [&](TfrmMerge& f) {
        Click(f.chkDirectory);
        Type(f.txtArchiveName, "");
        Click(f.btnMerge);
        EXPECT_NE(f.ModalResult(), ui::mrNone);
        return ui::mrNone;
    });
    form->ShowModal();
}

TEST_F(DialogsTest, ArchiveAsksBeforeDeletingAndRestoresAnArchiveIntoAFolder) {
    Add("EMP_MASTER", {{"EmpNo", "E1"}});
    // DLY_HOUR gets two rows: day d - 1 and day d.
    for (int delta : {-1, 0}) Add("DLY_HOUR", {{"EmpNo", "E1"}, {"CalcDate", d + delta}, {"SerialNo", 1}});
    // With the clock at noon of day d, both date pickers start at d, so only day d falls in the
    // archive range.
    clock.SetNow(d + 0.5);
    auto form = ui::Create<TfrmArchive>(*frmDBOperation, archive);
    EXPECT_EQ(form->Caption(), "Archive Horalis Database");
    EXPECT_EQ(form->dtpStartDate->Date(), d);
    EXPECT_EQ(form->dtpEndDate->Date(), d);
    EXPECT_EQ(form->PageControl1->tabText(0), "&Archive Data");
    EXPECT_EQ(form->PageControl1->tabText(1), "&Restore Archive");

    ui::TGTestResponder responder;
    AnswerFolder(responder, "C:\\ARCHIVE");
    // The helper goes to page 0, names the archive and browses to C:\ARCHIVE. It checks ckbDelete
    // only when it is unchecked, since an earlier run may have left it either way.
    auto fill = [&](TfrmArchive& f, const QString& name) {
        f.PageControl1->SetActivePageIndex(0);
        Type(f.txtBackupName, name);
        Click(f.btnBrowseLocation);
        EXPECT_EQ(f.txtLocation->text(), "C:\\ARCHIVE");
        if (!f.ckbDelete->isChecked()) Click(f.ckbDelete);
    };
    // Cancel on the question: nothing starts and the dialog stays.
    frmDBOperation->Ops.SetOperation(0, "none", nullptr, "");
    responder.AnswerModalAs<TfrmArchive>("TfrmArchive", [&](TfrmArchive& f) {
        fill(f, "Keep");
        ui::SaveScreenshot(f, "vm7740_TfrmArchive_archive");
        // With deletion checked, Start asks a Yes/No/Cancel question. Cancel starts nothing and
        // leaves the modal result at mrNone.
        responder.ExpectBox(ui::mrCancel)
            .WithText("Are you sure you want to delete records?")
            .WithType(ui::mtWarning)
            .WithButtons({ui::mrYes, ui::mrNo, ui::mrCancel});
        Click(f.btnStart);
        EXPECT_EQ(f.ModalResult(), ui::mrNone);
        // No: archived, nothing deleted.
        responder.ExpectBox(ui::mrNo);
        Click(f.btnStart);
        return ui::mrNone;
    });
    form->ShowModal();
    EXPECT_EQ(folderText, "Select directory that you want Horalis to archive to.");
    EXPECT_EQ(folderStart, "C:\\APPS\\HORALIS") << "the folder dialog starts in the data directory";
    EXPECT_FALSE(archive.DeleteArchived);
    EXPECT_EQ(frmDBOperation->Ops.Operation(), vm7740::opArchive);
    EXPECT_TRUE(Exists("C:\\ARCHIVE\\Keep.zip"));
    EXPECT_EQ(Rows("DLY_HOUR", {"EmpNo"}).size(), 2u);

    // Yes: the archived day leaves the live table.
    responder.AnswerModalAs<TfrmArchive>("TfrmArchive", [&](TfrmArchive& f) {
        fill(f, "Moved");
        // Yes sets DeleteArchived. With the range d to d, the row for d leaves the table and the
        // row for d - 1 stays.
        responder.ExpectBox(ui::mrYes);
        Click(f.btnStart);
        return ui::mrNone;
    });
    form->ShowModal();
    EXPECT_TRUE(archive.DeleteArchived);
    EXPECT_EQ(Rows("DLY_HOUR", {"CalcDate"}), Names{rtl::DateToStr(d - 1)}) << "the archived day left";
    // The box unchecked after that Yes: nothing is deleted.
    Add("DLY_HOUR", {{"EmpNo", "E1"}, {"CalcDate", d}, {"SerialNo", 1}});
    responder.AnswerModalAs<TfrmArchive>("TfrmArchive", [&](TfrmArchive& f) {
        fill(f, "Again");
        Click(f.ckbDelete);
        Click(f.btnStart);
        return ui::mrNone;
    });
    form->ShowModal();
    EXPECT_FALSE(archive.DeleteArchived);
    EXPECT_EQ(Rows("DLY_HOUR", {"CalcDate"}).size(), 2u);

    // Restore Archive: the archive picked in the open dialog goes to the folder chosen.
    fs::create_directories(win::MapPath("C:\\RESTORED"));
    AnswerOpen(responder, "C:\\ARCHIVE\\Moved.zip");
    AnswerFolder(responder, "C:\\RESTORED");
    responder.AnswerModalAs<TfrmArchive>("TfrmArchive", [&](TfrmArchive& f) {
        // SelectPageByUser switches to the Restore Archive tab the way a user would.
        f.PageControl1->SelectPageByUser(1);
        Click(f.btnBrowseArchive);
        // The open dialog's path is split into the file name and its folder, and the folder keeps
        // its trailing backslash.
        EXPECT_EQ(f.txtArchiveName->text(), "Moved.zip");
        EXPECT_EQ(f.txtArchiveLocation->text(), "C:\\ARCHIVE\\");
        Click(f.btnBrowseRestoreTo);
        EXPECT_EQ(f.txtRestoreTo->text(), "C:\\RESTORED");
        ui::SaveScreenshot(f, "vm7740_TfrmArchive_restore");
        Click(f.btnStart);
        return ui::mrNone;
    });
    form->ShowModal();
    EXPECT_EQ(folderText, "Select folder to restore Horalis data to.");
    EXPECT_EQ(frmDBOperation->Ops.Operation(), vm7740::opRestoreArchive);
    EXPECT_EQ(frmDBOperation->Ops.RestoreFolder(), "C:\\RESTORED");
    EXPECT_TRUE(Exists("C:\\RESTORED\\f_dhour.btr"));
    // After the restore, the ODBC data directory points at the restore folder, so the suite now
    // reads the restored data.
    EXPECT_EQ(Ini("ODBC.INI", "TIME & ATTENDANCE", "DataDirectory"), "C:\\RESTORED");
    EXPECT_EQ(buttons.disabled, 0) << "the progress dialog's own main window, not the fake";
}

// An archive whose table file is no data file of its table (another table's records, or text, under the
// punches' name) is checked as a restore checks its files: the suite is not switched to it, one box names the
// file, and no key, no flag and no file of it stays.
TEST_F(DialogsTest, AnArchiveWhoseTableFileIsNoDataFileOfItsTableIsNotSwitchedTo) {
    Add("EMP_MASTER", {{"EmpNo", "E1"}});
    Add("DLY_PUNCH", {{"EmpNo", "E1"}, {"CalcDate", d}, {"ActlDate", d}, {"ActlTime", 480}});
    {
        ui::TGTestResponder responder;
        ops.SetArchiveRange(d, d);
        ops.SetOperation(vm7740::opArchive, "Arch", nullptr, kArchive);
        ops.Run();
        ASSERT_TRUE(ops.Succeeded());
    }
    // This is the file name of DLY_PUNCH's table. Each case replaces that file in the archive's
    // copy.
    const std::string punches = vm7740::LocationFileName(vm7740::GetTableLocation("DLY_PUNCH"));
    // Each case gives the zip's name, how to replace the punches file, and the reason the error
    // box must give.
    const struct {
        const char* zip;
        std::function<void(const std::string& path)> replace;
        std::string why;
    } cases[] = {
        {"Employees",
         [](const std::string& path) {
             fs::remove(win::MapPath(path));
             // The employee master's data file is copied under the punches' name, and a result of
             // 0 is required.
             EXPECT_EQ(btrieve::CopyDataFile("C:\\APPS\\HORALIS\\f_empmst.btr", path), 0);
         },
         "holds records of another table than DLY_PUNCH"},
        {"Text", [](const std::string& path) { Write(path, "EmpNo\tCalcDate\r\nE1\t03/10/2024\r\n"); },
         "is not a data file"},
    };
    fs::create_directories(win::MapPath("C:\\RESTORED"));
    // The switch's keys and flags: ODBC.INI, whether VM7740.INI was written, and IsArchived.
    auto switchState = [] {
        return Read("C:\\WINDOWS\\ODBC.INI") + "|" + std::to_string(Exists("C:\\WINDOWS\\VM7740.INI")) + "|" +
               Ini("HORALIS.INI", "Archive Stauts", "IsArchived");
    };
    const std::string inis = switchState();
    auto form = ui::Create<TfrmArchive>(*frmDBOperation, archive);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zip);
        // The archive's files, with the punches' file replaced, zipped again.
        const std::string folder = std::string("C:\\TAMPERED\\") + c.zip;
        fs::create_directories(win::MapPath(folder));
        {
            // The unzipper is scoped so that it is gone before its extracted files are replaced
            // and zipped again.
            archive::UnZipper unzipper;
            unzipper.SetBaseDirectory(folder);
            unzipper.SetFileName("C:\\ARCHIVE\\Arch.zip");
            unzipper.ExtractFiles("*.*");
        }
        c.replace(folder + "\\" + punches);
        // The tampered folder is zipped again into kArchive under the case's name, and the open
        // dialog below picks that zip.
        MakeZip(std::string(kArchive) + "\\" + c.zip + ".zip", folder);

        ui::TGTestResponder responder;
        AnswerOpen(responder, std::string(kArchive) + "\\" + c.zip + ".zip");
        AnswerFolder(responder, "C:\\RESTORED");
        responder.ExpectBox(ui::mrOk)
            .WithType(ui::mtError)
            .WithText(std::string("The archive C:\\ARCHIVE\\") + c.zip +
                      ".zip could not be restored into C:\\RESTORED:\r\n" + punches + " " + c.why +
                      "\r\nThe suite stays on its own data.");
        responder.AnswerModalAs<TfrmArchive>("TfrmArchive", [&](TfrmArchive& f) {
            f.PageControl1->SelectPageByUser(1);
            Click(f.btnBrowseArchive);
            Click(f.btnBrowseRestoreTo);
            Click(f.btnStart);
            return ui::mrNone;
        });
        form->ShowModal();
        ASSERT_EQ(responder.Boxes().size(), 1u);
        if (std::string(c.zip) == "Employees")
            ui::SaveBoxScreenshot(responder.Boxes()[0].Box, "vm7740_restore_archive_misfit");
        EXPECT_FALSE(frmDBOperation->Ops.Succeeded());
        EXPECT_EQ(switchState(), inis) << "no key, no flag changed";
        EXPECT_EQ(List("C:\\RESTORED"), Names{}) << "nothing of the archive stays";
        EXPECT_EQ(Rows("DLY_PUNCH", {"EmpNo"}), Names{"E1"}) << "the suite reads its own punches";
    }
}

TEST_F(DialogsTest, TheLogViewerShowsTheBackupLog) {
    {
        // The scoped form is destroyed before any backup exists, so it shows the no-log text.
        auto empty = ui::Create<vm7740::TfrmLog>();
        EXPECT_EQ(empty->Caption(), "Auto Backup Log");
        EXPECT_EQ(empty->FileViewer->toPlainText().toStdString(), "No backup has been logged yet.");
        ui::SaveScreenshot(*empty, "vm7740_TfrmLog_no_backup_yet");
    }
    // The backup writes three log lines: a row of 65 '=' signs, the start and the completion. Each
    // line has a prefix before the checked text, so the checks use endsWith.
    BackUp("Logged");
    auto form = ui::Create<vm7740::TfrmLog>();
    // SkipEmptyParts drops blank lines, so the count is the three logged lines.
    const QStringList lines = form->FileViewer->toPlainText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(QString(65, '=')));
    EXPECT_TRUE(lines[1].endsWith("Started auto backup"));
    EXPECT_TRUE(lines[2].endsWith("Auto backup completed"));
    EXPECT_TRUE(form->FileViewer->isReadOnly());
    EXPECT_TRUE(QFontInfo(form->FileViewer->font()).fixedPitch());
    ui::SaveScreenshot(*form, "vm7740_TfrmLog");
    ui::TGTestResponder responder;
    responder.AnswerModalAs<vm7740::TfrmLog>("TfrmLog", [](vm7740::TfrmLog& f) {
        Click(f.btnOK);
        return ui::mrNone;
    });
    // The OK button closes the viewer with mrOk.
    EXPECT_EQ(form->ShowModal(), ui::mrOk);
}

}  // namespace
}  // namespace vm7740test

namespace vm7740test {
namespace {

// One installation through the main window's buttons and menu commands: a backup, a restore of two tables
// from it, an archive that takes a day away, the merge that brings it back, and the archive restored into
// a folder, after which only Merge and Unarchive are offered.
TEST_F(DialogsTest, TheMainWindowRunsEveryOperationThroughItsDialogs) {
    Add("EMP_MASTER", {{"EmpNo", "E1"}, {"LstName", "FIRST"}});
    for (int delta : {-1, 0}) Add("DLY_HOUR", {{"EmpNo", "E1"}, {"CalcDate", d + delta}, {"SerialNo", 1}});
    Add("DLY_PUNCH", {{"EmpNo", "E1"}, {"CalcDate", d}});
    clock.SetNow(d + 0.5);
    auto main = ui::Create<vm7740::TfrmMain>();
    // MainButtons points the operations at this main window so that the runs below can change its
    // command state.
    frmDBOperation->Ops.MainButtons = main.get();
    auto frmArchive = ui::Create<TfrmArchive>(*frmDBOperation, archive);
    auto frmSchedule = ui::Create<vm7740::TfrmSchedule>();
    auto frmMerge = ui::Create<TfrmMerge>(*frmDBOperation);
    auto frmBackup = ui::Create<TfrmBackup>(*frmDBOperation);
    auto frmRestore = ui::Create<TfrmRestore>(*frmDBOperation);
    // The main window is given the five dialogs so its buttons and menu items open these
    // instances.
    main->Dialogs = {frmArchive.get(), frmSchedule.get(), frmMerge.get(), frmBackup.get(), frmRestore.get()};
    main->Show();
    ui::TGTestResponder responder;

    responder.AnswerModalAs<TfrmBackup>("TfrmBackup", [&](TfrmBackup& f) {
        Type(f.txtBackupName, "Flow");
        Type(f.txtLocation, "C:\\BACKUPS");
        responder.ExpectBox(ui::mrYes);
        Click(f.btnBackup);
        return ui::mrNone;
    });
    Click(main->btnBackup);
    ASSERT_EQ(List("C:\\BACKUPS"), Names{"Flow.zip"});

    Add("EMP_MASTER", {{"EmpNo", "E2"}, {"LstName", "LATER"}});
    Add("DLY_PUNCH", {{"EmpNo", "E2"}, {"CalcDate", d}});
    AnswerOpen(responder, "C:\\BACKUPS\\Flow.zip");
    responder.AnswerModalAs<TfrmRestore>("TfrmRestore", [&](TfrmRestore& f) {
        // These are the same selections as the earlier restore test, but the table lists are
        // toggled without opening their pages.
        for (int g : {2, 3, 4, 5}) Toggle(f.lstDatabaseTables, g);
        for (int r = 1; r < f.lstTables[0]->Count(); ++r) Toggle(f.lstTables[0], r);
        for (int r = 0; r < f.lstTables[1]->Count(); ++r)
            if (r != 3) Toggle(f.lstTables[1], r);
        Click(f.btnRestore);
        return ui::mrNone;
    });
    // The count and the file name in this box come from the backup's extra table. The answer No
    // skips it.
    responder.ExpectBox(ui::mrNo).WithText(
        "The backup C:\\BACKUPS\\Flow.zip also holds 1 table that no group restores: schbckup.btr.\r\nRestore it "
        "too?");
    main->Restore1->Click();
    EXPECT_EQ(Rows("EMP_MASTER", {"EmpNo"}), Names{"E1"}) << "Employee Master restored";
    EXPECT_EQ(Rows("DLY_PUNCH", {"EmpNo"}), (Names{"E1", "E2"})) << "Daily Punch not";

    responder.AnswerModalAs<TfrmArchive>("TfrmArchive", [&](TfrmArchive& f) {
        Type(f.txtBackupName, "Arch");
        Type(f.txtLocation, "C:\\ARCHIVE");
        // One click checks ckbDelete here, so Start asks the question. Yes then removes day d, the
        // only day in the range.
        Click(f.ckbDelete);
        responder.ExpectBox(ui::mrYes).WithText("Are you sure you want to delete records?");
        Click(f.btnStart);
        return ui::mrNone;
    });
    Click(main->btnArchive);
    EXPECT_EQ(Rows("DLY_HOUR", {"CalcDate"}), Names{rtl::DateToStr(d - 1)});
    // E1's punch went into the archive. E2's stayed because E2 is not in the employee master.
    EXPECT_EQ(Rows("DLY_PUNCH", {"EmpNo"}), Names{"E2"}) << "E2 is no employee of the master: not archived";

    responder.AnswerModalAs<TfrmMerge>("TfrmMerge", [&](TfrmMerge& f) {
        // In single-file mode a typed path is used as it stands, and the operation's folder is
        // that file's directory.
        Type(f.txtArchiveName, "C:\\ARCHIVE\\Arch.zip");
        Click(f.btnMerge);
        return ui::mrNone;
    });
    Click(main->btnMerge);
    EXPECT_EQ(frmDBOperation->Ops.Operation(), vm7740::opMerge);
    EXPECT_EQ(frmDBOperation->Ops.Folder(), "C:\\ARCHIVE");
    EXPECT_EQ(Rows("DLY_HOUR", {"CalcDate"}), (Names{rtl::DateToStr(d - 1), rtl::DateToStr(d)})) << "merged back";
    EXPECT_EQ(Rows("DLY_PUNCH", {"EmpNo"}), (Names{"E1", "E2"}));

    std::filesystem::create_directories(win::MapPath("C:\\RESTORED"));
    // On the Restore Archive page the three fields are typed rather than browsed.
    responder.AnswerModalAs<TfrmArchive>("TfrmArchive", [&](TfrmArchive& f) {
        f.PageControl1->SelectPageByUser(1);
        Type(f.txtArchiveName, "Arch.zip");
        Type(f.txtArchiveLocation, "C:\\ARCHIVE");
        Type(f.txtRestoreTo, "C:\\RESTORED");
        Click(f.btnStart);
        return ui::mrNone;
    });
    main->Archive1->Click();
    EXPECT_TRUE(Exists("C:\\RESTORED\\f_dhour.btr"));
    EXPECT_EQ(Ini("ODBC.INI", "TIME & ATTENDANCE", "DataDirectory"), "C:\\RESTORED");
    // Once the suite runs on the restored archive, only the fourth command flag is on, and the
    // Backup, Restore and Archive menu items are disabled.
    EXPECT_EQ(main->CommandState(), (vm7740::TCommandState{false, false, false, true, false}));
    EXPECT_FALSE(main->Backup1->Enabled() || main->Restore1->Enabled() || main->Archive1->Enabled());

    // The schedule editor and the log viewer open from the menu.
    responder.AnswerModal("TfrmSchedule", ui::mrCancel);
    responder.AnswerModal("TfrmLog", ui::mrOk);
    main->Schedule1->Click();
    main->ViewLogFile1->Click();
    Names shown;
    // Modals lists each modal shown, in order. Only one TOpenDialog appears, the restore's,
    // because every other step typed its path.
    for (const ui::TShownModal& m : responder.Modals()) shown.push_back(m.ClassName);
    const Names expected = {"TfrmBackup", "TOpenDialog", "TfrmRestore",  "TfrmArchive",
                            "TfrmMerge",  "TfrmArchive", "TfrmSchedule", "TfrmLog"};
    EXPECT_EQ(shown, expected);
    main->Hide();
}

}  // namespace
}  // namespace vm7740test
