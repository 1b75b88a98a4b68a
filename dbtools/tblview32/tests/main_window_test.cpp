// "TblView 32" driven as a user drives it on small installations: the lists of databases, tables and indexes,
// the open with its retry in the alternative folder, the open by path, read-only mode and its password, the
// writer-flag reset the README describes, selecting and deleting rows, find with its history, export and
// import through the dialogs, and screenshots of every form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "dbtools/tblview32/TfrmAbout.h"
#include "dbtools/tblview32/TfrmConfirm.h"
#include "dbtools/tblview32/TfrmFind.h"
#include "dbtools/tblview32/TfrmMain.h"
#include "dbtools/tblview32/TfrmPassword.h"
#include "dbtools/tblview32/TfrmSplash.h"
#include "dbtools/tblview32/ViewerRules.h"
#include "dbtools/tblview32/tests/ViewerFixture.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/testing/DamagedPage.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/FolderTreeDialog.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/controls/ProgressBar.h"
#include "platform/ui/controls/StatusBar.h"
#include "platform/ui/controls/ToolBar.h"
#include "platform/ui/dbcontrols/TDBGrid.h"
#include "platform/ui/dbcontrols/TDBNavigator.h"
#include "platform/win/DataAliases.h"
#include "platform/win/IniFile.h"
#include "platform/win/Paths.h"
#include "platform/win/Registry.h"
#include "shared/password/PasswordSetting.h"

namespace tblview32::testing {
namespace {

class MainWindowTest : public ViewerTest {
protected:
    void TearDown() override {
        form.reset();
        ui::Application().Reset();
    }

    // Commits the rows and shows the window as the program does.
    void ShowForm() {
        Commit();
        form = ui::Create<TfrmMain>();
        form->Show();
    }

    static std::vector<std::string> Items(const ui::ComboBox& list) {
        std::vector<std::string> items;
        for (int i = 0; i < list.Count(); ++i) items.push_back(list.Items(i).toStdString());
        return items;
    }
    static void Choose(ui::ComboBox& list, const std::string& text) {
        const int index = list.IndexOf(QString::fromStdString(text));
        ASSERT_GE(index, 0) << text;
        list.setCurrentIndex(index);
        emit list.activated(index);
    }
    static void Choose(ui::MenuItem* item) { item->Action()->trigger(); }
    static void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // A check box is clicked on its box, which a layout may have placed far from the widget's centre.
    static void Click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
    std::string Status() const { return form->StatusText().toStdString(); }

    // The grid's cell, clicked.
    void ClickCell(int visibleRow, int dataCol, Qt::KeyboardModifiers modifiers = {}) {
        ui::TDBGrid& grid = *form->grdMain;
        grid.VisibleRowCount();  // the rows read as a paint reads them
        const QRect cell = grid.CellRect(grid.GridRowOf(visibleRow), grid.GridColOf(dataCol));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, cell.center());
    }
    // The visible row whose first column reads `text`; -1 when none.
    int RowOf(const std::string& text) {
        for (int r = 0; r < form->grdMain->VisibleRowCount(); ++r)
            if (form->grdMain->CellText(r, 0).toStdString() == text) return r;
        return -1;
    }

    // Answers the password dialog by typing `password` and clicking OK (with "Remember Password" as given).
    void AnswerPassword(const std::string& password, bool remember = false, const std::string& screenshot = "") {
        responder.AnswerModalAs<TfrmPassword>("TfrmPassword", [=](TfrmPassword& dlg) -> ui::TModalResult {
            EXPECT_EQ(dlg.Caption(), "Enter Password");
            EXPECT_TRUE(dlg.chkRememberPassword->isVisibleTo(&dlg));
            QTest::keyClicks(dlg.edtPassword, QString::fromStdString(password));
            if (dlg.chkRememberPassword->isChecked() != remember) Click(dlg.chkRememberPassword);
            if (!screenshot.empty()) ui::SaveScreenshot(dlg, screenshot);
            Click(dlg.btnOK);
            return ui::mrNone;
        });
    }
    void AnswerFile(const std::string& className, const std::string& path) {
        responder.AnswerModal(className, [path](QObject& dialog) {
            static_cast<ui::TOpenDialog&>(dialog).FileName = path;
            return ui::mrOk;
        });
    }

    // The maintenance program restores an archive meanwhile: a copy of the data files, and the suite switched
    // to it as that program leaves the switch.
    static void RestoreArchiveMeanwhile() {
        namespace fs = std::filesystem;
        const fs::path copy = win::MapPath("C:\\RESTORED");
        fs::create_directories(copy);
        for (const auto& entry : fs::directory_iterator(win::MapPath(fixture::kDataDirectory)))
            if (entry.is_regular_file()) fs::copy_file(entry.path(), copy / entry.path().filename());
        win::TIniFile("VM7740.INI").WriteString("Current Process", "Restored Folder", "C:\\RESTORED");
        win::TIniFile("VM7740.INI").WriteInteger("Current Process", "Restored Data", 1);
        win::TIniFile("HORALIS.INI").WriteInteger("Archive Stauts", "IsArchived", 1);
        win::TIniFile("ODBC.INI").WriteString("Time & Attendance", "DataDirectory", "C:\\RESTORED");
    }
    // The one box of every refusal on the restored archive.
    static constexpr const char* kArchiveRefusal =
        "The suite works on a restored archive in C:\\RESTORED (HORALIS.INI [Archive Stauts] IsArchived is 1): no "
        "table is edited or imported into; Unarchive in Database Maintenance puts the suite back on its live data.";

    ui::TGTestResponder responder;
    ui::FormPtr<TfrmMain> form;
};

TEST_F(MainWindowTest, ListsDatabasesTablesAndIndexesAndRemembersTheChoice) {
    AddHours("E1", 2);
    ShowForm();
    EXPECT_EQ(form->Caption(), "TblView 32");
    EXPECT_EQ(Items(*form->cbxDatabases), (std::vector<std::string>{"HorAccruals", "Time & Attendance"}));
    EXPECT_EQ(form->cbxDatabases->Text(), "Time & Attendance") << "no saved name";
    EXPECT_EQ(Items(*form->cbxTables),
              (std::vector<std::string>{"ACCRUAL_OPTIONS", "ALL_TYPES", "DLY_HOUR", "EMP_MASTER"}));
    // The first two tables hold no row: a first start shows one that does.
    EXPECT_EQ(form->cbxTables->Text(), "DLY_HOUR") << "no saved table: the first that holds a row";
    EXPECT_EQ(Items(*form->cbxIndex),
              (std::vector<std::string>{"", " 0 - EmpNo+CalcDate+ShiftMode+SerialNo",
                                        "10 - EmpNo+CalcDate+PayCode+CostCenter+Department+JobClass"}));
    EXPECT_EQ(form->Table().RecordCount(), 2);
    EXPECT_EQ(form->grdMain->CellText(0, 0).toStdString(), "E1");
    EXPECT_TRUE(form->Table().Active());
    EXPECT_TRUE(form->Table().ReadOnly()) << "the button starts up";
    ui::SaveScreenshot(*form, "tblview32_first_start");

    Choose(*form->cbxIndex, "10 - EmpNo+CalcDate+PayCode+CostCenter+Department+JobClass");
    EXPECT_EQ(form->Table().IndexName(), "10 - EmpNo+CalcDate+PayCode+CostCenter+Department+JobClass");
    EXPECT_TRUE(form->Table().Active());
    Choose(*form->cbxIndex, "");
    EXPECT_EQ(form->Table().IndexName(), "");
    EXPECT_TRUE(form->Table().Active());
    Choose(*form->cbxTables, "ACCRUAL_OPTIONS");
    EXPECT_EQ(Items(*form->cbxIndex), (std::vector<std::string>{"", " 1 - OPTName"}));

    // The table chosen last comes back, also when it holds no row.
    win::TIniFile settings(kSettingsFile);
    EXPECT_EQ(settings.ReadString("Database", "Name", ""), "Time & Attendance");
    EXPECT_EQ(settings.ReadString("Database", "Table", ""), "ACCRUAL_OPTIONS");
    form.reset();
    ui::Application().Reset();
    form = ui::Create<TfrmMain>();
    form->Show();
    EXPECT_EQ(form->cbxTables->Text(), "ACCRUAL_OPTIONS") << "the saved table";

    // An unknown saved name picks the first database.
    settings.WriteString("Database", "Name", "Gone");
    form.reset();
    ui::Application().Reset();
    form = ui::Create<TfrmMain>();
    form->Show();
    EXPECT_EQ(form->cbxDatabases->Text(), "HorAccruals");
    EXPECT_EQ(form->CurrentRoutine(), "UNDEFINED");
    EXPECT_FALSE(form->EndedByError());
}

TEST_F(MainWindowTest, WithoutAnyAliasTheErrorBoxEndsTheProgram) {
    Commit();
    win::TRegistry registry(win::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.DeleteKey(win::kAliasesKey));
    ASSERT_TRUE(win::AliasNames().empty());
    responder.ExpectBox(ui::mrOk)
        .WithText("procedure TfrmMain.FormShow(Sender: TObject);\nNo databases defined in registry")
        .WithType(ui::mtError);
    bool told = false;
    form = ui::Create<TfrmMain>();
    form->OnEndedByError = [&] { told = true; };
    form->Show();
    EXPECT_TRUE(form->EndedByError());
    EXPECT_TRUE(told);
    EXPECT_EQ(form->CurrentRoutine(), "UNDEFINED");
    QApplication::processEvents();  // the posted close request
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MainWindowTest, AMissingTableFileOpensFromTheAlternativeFolder) {
    AddHours("E1", 3);
    Commit();
    // The hours file lives in the default alternative folder only.
    ASSERT_EQ(std::rename(root.File("drive_c/APPS/HORALIS/f_dhour.btr").c_str(),
                          root.File("drive_c/HORALIS/f_dhour.btr").c_str()),
              0);
    win::TIniFile(kSettingsFile).WriteString("Database", "Table", "DLY_HOUR");
    ShowForm();
    EXPECT_EQ(form->edtAltPath->text(), "c:\\horalis");
    EXPECT_TRUE(form->Table().Active());
    EXPECT_EQ(form->Table().RecordCount(), 3);
    EXPECT_EQ(Status(), "Failed to open C:\\APPS\\HORALIS\\f_dhour.btr");
    EXPECT_EQ(form->cbxIndex->Count(), 3);

    // An alternative folder outside the installation root, chosen with "...".
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const std::string outsidePath = outside.path().toStdString();
    ASSERT_EQ(std::rename(root.File("drive_c/HORALIS/f_dhour.btr").c_str(), (outsidePath + "/f_dhour.btr").c_str()), 0);
    responder.AnswerModalAs<ui::TFolderTreeDialog>("TFolderTreeDialog", [&](ui::TFolderTreeDialog& dlg) {
        EXPECT_TRUE(dlg.SelectFolder(outsidePath));
        return ui::mrOk;
    });
    Click(form->btnAltPath);
    EXPECT_EQ(form->edtAltPath->text().toStdString(), outsidePath);
    EXPECT_EQ(win::TIniFile(kSettingsFile).ReadString("Database", "Alt Path", ""), outsidePath);
    Choose(*form->cbxTables, "EMP_MASTER");
    Choose(*form->cbxTables, "DLY_HOUR");
    EXPECT_TRUE(form->Table().Active());
    EXPECT_EQ(form->Table().RecordCount(), 3);
    EXPECT_EQ(Status(), "Failed to open C:\\APPS\\HORALIS\\f_dhour.btr");

    // Missing in both folders: both paths on the status line, nothing open.
    ASSERT_EQ(std::remove((outsidePath + "/f_dhour.btr").c_str()), 0);
    Choose(*form->cbxTables, "EMP_MASTER");
    Choose(*form->cbxTables, "DLY_HOUR");
    EXPECT_FALSE(form->Table().Active());
    EXPECT_EQ(Status(),
              "Failed to open C:\\APPS\\HORALIS\\f_dhour.btr, Failed to open " + outsidePath + "\\f_dhour.btr");
    EXPECT_EQ(form->cbxIndex->Count(), 0);

    // Any other engine error is shown as it is, and the program goes on.
    root.WriteFile("drive_c/APPS/HORALIS/f_empmst.btr", "not a data file");
    responder.ExpectBox(ui::mrOk).WithText(
        "Btrieve Status 30 - The specified file is not a data file [C:\\APPS\\HORALIS\\f_empmst.btr]");
    Choose(*form->cbxTables, "EMP_MASTER");
    EXPECT_FALSE(form->Table().Active());
    EXPECT_EQ(Status(), "");
    EXPECT_FALSE(form->EndedByError());
}

TEST_F(MainWindowTest, OpensATableFileByPathAfterTheConfirmation) {
    AddOption("SEMAPHORE", 1);
    ShowForm();
    const std::string file = root.File("drive_c/APPS/HORALIS/f_acropt.btr");
    const std::string windowsPath = "C:\\APPS\\HORALIS\\f_acropt.btr";
    const std::string question = "Open " + windowsPath + " with the current database.";
    auto answerConfirm = [&](ui::TModalResult answer, bool showAgain, const std::string& screenshot = "") {
        responder.AnswerModalAs<TfrmConfirm>("TfrmConfirm", [=](TfrmConfirm& dlg) -> ui::TModalResult {
            EXPECT_EQ(dlg.Caption(), "Confirm");
            EXPECT_EQ(dlg.lblMessage->text().toStdString(), question);
            EXPECT_TRUE(dlg.chkShowAgain->isChecked()) << "the key's default";
            if (!showAgain) Click(dlg.chkShowAgain);
            if (!screenshot.empty()) ui::SaveScreenshot(dlg, screenshot);
            Click(answer == ui::mrYes ? dlg.btnYes : dlg.btnNo);
            return ui::mrNone;
        });
    };
    responder.AnswerModalAs<ui::TOpenDialog>("TOpenDialog", [&](ui::TOpenDialog& dlg) {
        EXPECT_EQ(dlg.Title, "Open Table");
        EXPECT_EQ(dlg.Filter, "Btrieve files (*.btr)|*.BTR");
        EXPECT_EQ(dlg.DefaultExt, "BTR");
        dlg.FileName = file;
        return ui::mrOk;
    });
    // Without a chosen database there is nothing to open the file with.
    form->cbxDatabases->setCurrentIndex(-1);
    responder.ExpectBox(ui::mrOk).WithText("No database selected. Please select a database.").WithType(ui::mtWarning);
    Choose(form->mniOpen);
    EXPECT_TRUE(responder.Modals().empty());
    Choose(*form->cbxDatabases, "Time & Attendance");

    Choose(*form->cbxTables, "EMP_MASTER");
    answerConfirm(ui::mrNo, true);
    Choose(form->mniOpen);
    EXPECT_EQ(form->Table().TableName(), "EMP_MASTER") << "No opens nothing";
    EXPECT_EQ(form->cbxTables->IndexOf(QString::fromStdString(windowsPath)), -1);

    answerConfirm(ui::mrYes, false, "tblview32_confirm");
    Click(form->btnOpen);
    EXPECT_EQ(form->Table().TableName(), windowsPath);
    EXPECT_TRUE(form->Table().Active());
    EXPECT_EQ(form->Table().RecordCount(), 1);
    EXPECT_EQ(form->cbxTables->Text().toStdString(), windowsPath);
    EXPECT_FALSE(win::TIniFile(kSettingsFile).ReadBool("tblview32", "query open table", true));

    // The key off: no question, and the path is listed once.
    Choose(form->mniOpen);
    EXPECT_EQ(responder.Modals().size(), 5u) << "three open dialogs and two confirmations";
    int listed = 0;
    for (const std::string& item : Items(*form->cbxTables)) listed += item == windowsPath;
    EXPECT_EQ(listed, 1);
}

TEST_F(MainWindowTest, ReadOnlyModeNeedsThePassword) {
    AddHours("E1", 2);
    ShowForm();
    Choose(*form->cbxTables, "DLY_HOUR");
    form->UpdateCommands();
    EXPECT_FALSE(form->btnDelete->isEnabled()) << "read-only";
    EXPECT_TRUE(form->mniReadOnly->Checked());

    // In read-only mode an import warns and changes nothing.
    responder.ExpectBox(ui::mrOk)
        .WithText("Sorry, but the table is currently in read only mode.")
        .WithType(ui::mtWarning);
    Choose(form->Import1);
    EXPECT_TRUE(responder.Modals().empty()) << "no file asked for";
    EXPECT_EQ(form->Table().RecordCount(), 2);

    // Another letter case is refused: the button comes back up and the password is not remembered.
    AnswerPassword("pelorax", true);
    responder.ExpectBox(ui::mrOk).WithText("Invalid Password").WithType(ui::mtWarning);
    Click(form->btnReadOnly);
    EXPECT_FALSE(form->btnReadOnly->isChecked());
    EXPECT_TRUE(form->Table().ReadOnly());
    EXPECT_FALSE(win::TIniFile(kSettingsFile).ReadBool("tblview32", "RememberPassword", true));

    // Cancel leaves it read-only.
    responder.AnswerModalAs<TfrmPassword>("TfrmPassword", [](TfrmPassword& dlg) -> ui::TModalResult {
        QTest::keyClicks(dlg.edtPassword, "PELORAX");
        Click(dlg.btnCancel);
        EXPECT_EQ(dlg.ModalResult(), ui::mrCancel);
        return ui::mrNone;
    });
    Click(form->btnReadOnly);
    EXPECT_FALSE(form->btnReadOnly->isChecked());
    EXPECT_TRUE(form->Table().ReadOnly());

    // The default password, remembered.
    AnswerPassword("PELORAX", true, "tblview32_password");
    Click(form->btnReadOnly);
    EXPECT_TRUE(form->btnReadOnly->isChecked());
    EXPECT_FALSE(form->Table().ReadOnly());
    EXPECT_TRUE(form->Table().Active());
    form->UpdateCommands();
    EXPECT_TRUE(form->btnDelete->isEnabled());
    EXPECT_TRUE(form->mniDelete->Enabled());
    EXPECT_FALSE(form->mniReadOnly->Checked());
    EXPECT_TRUE(win::TIniFile(kSettingsFile).ReadBool("tblview32", "RememberPassword", false));

    // Back to read-only through the menu, then writable again without the dialog.
    const size_t modals = responder.Modals().size();
    Choose(form->mniReadOnly);
    EXPECT_FALSE(form->btnReadOnly->isChecked());
    EXPECT_TRUE(form->Table().ReadOnly());
    Choose(form->mniReadOnly);
    EXPECT_TRUE(form->btnReadOnly->isChecked());
    EXPECT_FALSE(form->Table().ReadOnly());
    EXPECT_EQ(responder.Modals().size(), modals) << "remembered: no dialog";

    // An empty table: nothing to delete even when writable; the mode stays when another table is chosen.
    Choose(*form->cbxTables, "EMP_MASTER");
    EXPECT_FALSE(form->Table().ReadOnly());
    form->UpdateCommands();
    EXPECT_FALSE(form->btnDelete->isEnabled());
    EXPECT_FALSE(form->mniFind->Enabled());

    // A password set with the tool's routine replaces the default; a wrong one forgets the remembered one.
    shared::StorePassword(shared::kTableViewerPassword, "Ab-12");
    win::TIniFile(kSettingsFile).WriteBool("tblview32", "RememberPassword", false);
    Choose(form->mniReadOnly);
    AnswerPassword("PELORAX");
    responder.ExpectBox(ui::mrOk).WithText("Invalid Password");
    Click(form->btnReadOnly);
    EXPECT_TRUE(form->Table().ReadOnly());
    AnswerPassword("Ab-12");
    Click(form->btnReadOnly);
    EXPECT_FALSE(form->Table().ReadOnly());
    EXPECT_EQ(win::TIniFile(kSettingsFile).ReadString("tblview32", "Password", "none"), "none");
}

// The README's steps for clearing the accrual manager's writer flag by hand.
TEST_F(MainWindowTest, TheWriterFlagIsResetAsTheReadmeSays) {
    AddOption("CARRY", 3);
    AddOption("SEMAPHORE", 1);
    AddOption("ZONE", 7);
    ShowForm();
    Choose(*form->cbxDatabases, "Time & Attendance");
    Choose(*form->cbxTables, "ACCRUAL_OPTIONS");
    EXPECT_EQ(Items(*form->cbxIndex), (std::vector<std::string>{"", " 1 - OPTName"}));
    AnswerPassword("PELORAX");
    Click(form->btnReadOnly);
    ASSERT_FALSE(form->Table().ReadOnly());

    const int row = RowOf("SEMAPHORE");
    ASSERT_GE(row, 0);
    ClickCell(row, 1);
    ui::TDBGrid& grid = *form->grdMain;
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_F2);
    auto* editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "1");
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "0");
    QTest::keyClick(editor, Qt::Key_Return);
    form->UpdateCommands();
    ASSERT_TRUE(form->navMain->ButtonEnabled(ui::nbPost));
    Click(form->navMain->Button(ui::nbPost));

    EXPECT_EQ(Rows("ACCRUAL_OPTIONS"), (std::vector<std::string>{"CARRY|3", "SEMAPHORE|0", "ZONE|7"}));
}

TEST_F(MainWindowTest, SelectedRowsAreDeletedAfterTheQuestion) {
    AddHours("E1", 6);
    AddHours("E2", 2);
    win::TIniFile(kSettingsFile).WriteString("Database", "Table", "DLY_HOUR");
    ShowForm();
    AnswerPassword("PELORAX");
    Click(form->btnReadOnly);
    ASSERT_EQ(form->Table().RecordCount(), 8);

    // Three rows chosen with Ctrl+click.
    form->Table().First();
    ClickCell(1, 0, Qt::ControlModifier);
    ClickCell(2, 0, Qt::ControlModifier);
    ClickCell(4, 0, Qt::ControlModifier);
    ASSERT_EQ(form->grdMain->SelectedRows().Count(), 3);
    ui::SaveScreenshot(*form, "tblview32_main");
    responder.ExpectBox(ui::mrNo).WithText("Are you sure you want to delete the selected records?");
    Choose(form->mniDelete);
    EXPECT_EQ(form->Table().RecordCount(), 8);
    responder.ExpectBox(ui::mrYes)
        .WithText("Are you sure you want to delete the selected records?")
        .WithType(ui::mtConfirmation)
        .WithButtons({ui::mrYes, ui::mrNo});
    Click(form->btnDelete);
    const std::vector<std::string> left = Rows("DLY_HOUR");
    ASSERT_EQ(left.size(), 5u);
    for (const char* serial : {"|1|REG", "|4|REG", "|6|REG"})
        EXPECT_EQ(std::count_if(left.begin(), left.end(),
                                [&](const std::string& r) {
                                    return r.rfind("E1|", 0) == 0 && r.find(serial) != std::string::npos;
                                }),
                  1)
            << serial;

    // Without a selection the current row goes.
    form->Table().First();
    responder.ExpectBox(ui::mrYes).WithText("Are you sure you want to delete the current record?");
    Choose(form->mniDelete);
    EXPECT_EQ(Rows("DLY_HOUR").size(), 4u);

    // Select all, then delete every row.
    Choose(form->mniSelectAll);
    EXPECT_EQ(form->grdMain->SelectedRows().Count(), 4);
    EXPECT_TRUE(form->grdMain->isVisible());
    responder.ExpectBox(ui::mrYes).WithText("Are you sure you want to delete the selected records?");
    Choose(form->mniDelete);
    EXPECT_TRUE(Rows("DLY_HOUR").empty());
    form->UpdateCommands();
    EXPECT_FALSE(form->btnDelete->isEnabled());
}

TEST_F(MainWindowTest, FindSearchesAFieldAndKeepsTheHistory) {
    for (const char* empNo : {"1001", "1002", "1003", "2001"})
        Table("EMP_MASTER")
            .Text("EmpNo", empNo)
            .Text("LstName", std::string(empNo) == "1002" ? "  smith " : "Jones")
            .Post();
    Table("EMP_MASTER").Text("EmpNo", "3001").Text("LstName", "Smithson").Post();
    Table("EMP_MASTER").Text("EmpNo", "4001").Text("LstName", "SMITH").Post();
    win::TIniFile settings(kSettingsFile);
    settings.WriteString("Database", "Table", "EMP_MASTER");
    settings.WriteString("Find History", "Find1", "older");
    settings.WriteString("Find History", "Find2", "Smith");
    ShowForm();
    form->UpdateCommands();
    EXPECT_TRUE(form->mniFind->Enabled());
    EXPECT_FALSE(form->mniFindNext->Enabled());

    auto answerFind = [&](const std::string& field, const std::string& text, bool screenshot = false) {
        responder.AnswerModalAs<TfrmFind>("TfrmFind", [=](TfrmFind& dlg) -> ui::TModalResult {
            EXPECT_EQ(dlg.Caption(), "Find");
            EXPECT_EQ(dlg.cbxFields->Text(), "EmpNo") << "the first field";
            EXPECT_EQ(dlg.cbxFind->Text(), QString::fromStdString(dlg.History().front()));
            Choose(*dlg.cbxFields, field);
            dlg.cbxFind->lineEdit()->selectAll();
            QTest::keyClicks(dlg.cbxFind->lineEdit(), QString::fromStdString(text));
            if (screenshot) ui::SaveScreenshot(dlg, "tblview32_find");
            Click(dlg.btnOK);
            return ui::mrNone;
        });
    };
    answerFind("LstName", " Smith ", true);
    Choose(form->mniFind);
    EXPECT_EQ(form->SearchField(), "LstName");
    EXPECT_EQ(form->SearchText(), "SMITH");
    EXPECT_EQ(form->Table().FieldByName("EmpNo")->AsString(), "1002");
    EXPECT_TRUE(form->grdMain->SelectedRows().CurrentRowSelected());
    EXPECT_EQ(settings.ReadString("Find History", "Find1", ""), "Smith");
    EXPECT_EQ(settings.ReadString("Find History", "Find2", ""), "older");
    EXPECT_EQ(settings.ReadSection("Find History").size(), 20u);

    form->UpdateCommands();
    ASSERT_TRUE(form->mniFindNext->Enabled());
    Choose(form->mniFindNext);
    EXPECT_EQ(form->Table().FieldByName("EmpNo")->AsString(), "4001") << "not Smithson";
    responder.ExpectBox(ui::mrOk).WithText("Finished searching!");
    Choose(form->mniFindNext);

    // Leaving the dialog with Escape searches nothing and keeps the history.
    responder.AnswerModalAs<TfrmFind>("TfrmFind", [](TfrmFind& dlg) -> ui::TModalResult {
        QTest::keyClicks(dlg.cbxFind->lineEdit(), "x");
        QTest::keyClick(&dlg, Qt::Key_Escape);
        EXPECT_EQ(dlg.ModalResult(), ui::mrCancel);
        return ui::mrNone;
    });
    Choose(form->mniFind);
    EXPECT_EQ(form->SearchText(), "SMITH");
    EXPECT_EQ(settings.ReadString("Find History", "Find1", ""), "Smith");

    // A part of a value finds nothing; the new text goes in front.
    answerFind("LstName", "smi");
    responder.ExpectBox(ui::mrOk).WithText("Finished searching!");
    Choose(form->mniFind);
    EXPECT_EQ(settings.ReadString("Find History", "Find1", ""), "smi");
    EXPECT_EQ(settings.ReadString("Find History", "Find2", ""), "Smith");

    // Choosing another table forgets the search.
    Choose(*form->cbxTables, "DLY_HOUR");
    EXPECT_EQ(form->SearchField(), "");
    EXPECT_EQ(form->SearchText(), "");
}

TEST_F(MainWindowTest, ExportAndImportThroughTheirDialogs) {
    AddHours("E1", 3);
    win::TIniFile(kSettingsFile).WriteString("Database", "Table", "DLY_HOUR");
    ShowForm();
    const std::string exported = root.File("out/hours.txt");
    root.WriteFile("out/keep", "");
    responder.AnswerModalAs<ui::TSaveDialog>("TSaveDialog", [&](ui::TSaveDialog& dlg) {
        EXPECT_EQ(dlg.Title, "Export File");
        EXPECT_EQ(dlg.Filter, "Text files (*.txt)|*.TXT");
        EXPECT_EQ(dlg.DefaultExt, "TXT");
        EXPECT_TRUE(dlg.Options & ui::ofOverwritePrompt);
        dlg.FileName = exported;
        return ui::mrOk;
    });
    responder.ExpectBox(ui::mrOk).WithText("Successfully exported 3 record(s).").WithType(ui::mtInformation);
    Choose(form->Export1);
    const std::string text = root.ReadFile("out/hours.txt");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);

    AnswerPassword("PELORAX");
    Click(form->btnReadOnly);
    AnswerFile("TOpenDialog", exported);
    responder.ExpectBox(ui::mrOk)
        .WithText(
            "Successfully imported 0 of 3 records.\n3 line(s) were refused and written to Error.Txt:\n"
            "line 2: its key is already in the table\nline 3: its key is already in the table\n"
            "line 4: its key is already in the table")
        .WithType(ui::mtInformation);
    Choose(form->Import1);
    EXPECT_EQ(root.ReadFile("out/Error.Txt"), text.substr(text.find("\r\n") + 2));
    EXPECT_TRUE(form->grdMain->isVisible());
    EXPECT_FALSE(form->prgImport->isVisible());
    EXPECT_EQ(form->navMain->DataSource(), form->grdMain->DataSource());

    // Into the emptied table every line comes back.
    Choose(form->mniSelectAll);
    responder.ExpectBox(ui::mrYes);
    Choose(form->mniDelete);
    responder.ExpectBox(ui::mrOk).WithText("Successfully imported 3 of 3 records.");
    Choose(form->Import1);
    EXPECT_EQ(form->Table().RecordCount(), 3);

    // A file whose first line names no field of the table: one box, nothing written, the window goes on.
    root.WriteFile("out/letter.txt", "Dear Sir,\r\nthe hours are attached.\r\n");
    AnswerFile("TOpenDialog", root.File("out/letter.txt"));
    responder.ExpectBox(ui::mrOk)
        .WithText(
            "The column \"Dear Sir,\" of the file's first line names no field of the table DLY_HOUR. "
            "Nothing was imported.")
        .WithType(ui::mtError);
    Choose(form->Import1);
    EXPECT_EQ(form->Table().RecordCount(), 3);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->grdMain->isVisible());
    EXPECT_EQ(form->CurrentRoutine(), "UNDEFINED");
}

// A value holding a tab or a line break is exported with a blank in its place, and the end of the export
// says so; the file imports into the emptied table without a junk row.
TEST_F(MainWindowTest, AnExportSaysWhichValuesHeldATabOrALineBreak) {
    AddHours("E1", 2);
    Table("DLY_HOUR")
        .Text("EmpNo", "E2")
        .Day("CalcDate", 45000)
        .Text("PayCode", "R\nG")
        .Text("CostCenter", "C\t1")
        .Post();
    win::TIniFile(kSettingsFile).WriteString("Database", "Table", "DLY_HOUR");
    ShowForm();
    const std::string exported = root.File("out/hours.txt");
    root.WriteFile("out/keep", "");
    responder.AnswerModalAs<ui::TSaveDialog>("TSaveDialog", [&](ui::TSaveDialog& dlg) {
        dlg.FileName = exported;
        return ui::mrOk;
    });
    responder.ExpectBox(ui::mrOk)
        .WithText(
            "Successfully exported 3 record(s).\n2 value(s) held a tab or a line break, written as a blank; "
            "the first in row 3, field PayCode.")
        .WithType(ui::mtInformation);
    Choose(form->Export1);
    const std::string text = root.ReadFile("out/hours.txt");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);

    AnswerPassword("PELORAX");
    Click(form->btnReadOnly);
    Choose(form->mniSelectAll);
    responder.ExpectBox(ui::mrYes);
    Choose(form->mniDelete);
    AnswerFile("TOpenDialog", exported);
    responder.ExpectBox(ui::mrOk).WithText("Successfully imported 3 of 3 records.");
    Choose(form->Import1);
    EXPECT_EQ(form->Table().RecordCount(), 3);
    EXPECT_FALSE(std::filesystem::exists(root.File("out/Error.Txt")));
}

TEST_F(MainWindowTest, SplashAndAboutBox) {
    Commit();
    rtl::ManualClock clock(45000.5);
    rtl::ClockOverride useClock(clock);
    auto splash = ui::Create<TfrmSplash>();
    ShowSplash(*splash);
    EXPECT_GE(rtl::Now() - 45000.5, 3e-5);
    EXPECT_LT(rtl::Now() - 45000.5, 3e-5 + 1e-6);
    EXPECT_TRUE(splash->isVisible());
    ui::SaveScreenshot(*splash, "tblview32_splash");
    form = ui::Create<TfrmMain>();
    form->Splash = splash.get();
    form->Show();
    EXPECT_FALSE(splash->isVisible()) << "the window closes the splash";

    int shown = 0;
    responder.AnswerModalAs<TfrmAbout>("TfrmAbout", [&](TfrmAbout& dlg) -> ui::TModalResult {
        EXPECT_EQ(dlg.Caption(), "About");
        if (shown++ == 0) {
            ui::SaveScreenshot(dlg, "tblview32_about");
            Click(dlg.btnOK);
        } else {
            QTest::mouseClick(dlg.imgAbout, Qt::LeftButton);
        }
        EXPECT_EQ(dlg.ModalResult(), ui::mrOk) << "OK, or a click on the picture, closes it";
        return ui::mrNone;
    });
    Choose(form->About1);
    Choose(form->About1);
    EXPECT_EQ(shown, 2);
}

}  // namespace
}  // namespace tblview32::testing

namespace tblview32::testing {
namespace {

// While the suite works on a restored archive the viewer only reads: a viewer left writable goes back to
// read-only mode when it is next activated, and leaving read-only mode or an import is refused, each with one
// box and without the password or a file being asked for; the copy keeps its rows.
TEST_F(MainWindowTest, OnARestoredArchiveNothingIsEditedOrImported) {
    AddHours("E1", 2);
    win::TIniFile(kSettingsFile).WriteString("Database", "Table", "DLY_HOUR");
    ShowForm();
    AnswerPassword("PELORAX", true);
    Click(form->btnReadOnly);
    ASSERT_FALSE(form->Table().ReadOnly());

    RestoreArchiveMeanwhile();
    const std::vector<std::string> rows = Rows("DLY_HOUR");
    ASSERT_EQ(rows.size(), 2u);
    const std::string refusal = kArchiveRefusal;
    const size_t modals = responder.Modals().size();
    auto expectReadOnly = [&] {
        EXPECT_FALSE(form->btnReadOnly->isChecked());
        EXPECT_TRUE(form->Table().ReadOnly());
        form->UpdateCommands();
        EXPECT_TRUE(form->mniReadOnly->Checked());
        EXPECT_FALSE(form->btnDelete->isEnabled());
        EXPECT_FALSE(form->navMain->ButtonEnabled(ui::nbInsert));
        EXPECT_FALSE(form->navMain->ButtonEnabled(ui::nbEdit));
    };

    responder.ExpectBox(ui::mrOk).WithText(refusal).WithType(ui::mtWarning);
    ui::Application().Deactivate();
    ui::Application().Activate();
    expectReadOnly();

    // Leaving read-only mode, by the button or the menu, even with the password remembered.
    responder.ExpectBox(ui::mrOk).WithText(refusal).WithType(ui::mtWarning);
    Click(form->btnReadOnly);
    ui::SaveBoxScreenshot(responder.Boxes().back().Box, "tblview32_on_restored_archive");
    expectReadOnly();
    responder.ExpectBox(ui::mrOk).WithText(refusal);
    Choose(form->mniReadOnly);
    expectReadOnly();

    responder.ExpectBox(ui::mrOk).WithText(refusal).WithType(ui::mtWarning);
    Choose(form->Import1);
    EXPECT_EQ(responder.Modals().size(), modals) << "neither the password nor a file was asked for";
    EXPECT_EQ(Rows("DLY_HOUR"), rows);
    EXPECT_EQ(form->Table().RecordCount(), 2);
    EXPECT_TRUE(form->grdMain->isVisible());
    EXPECT_EQ(form->CurrentRoutine(), "UNDEFINED");
    EXPECT_FALSE(form->EndedByError());
}

// A row being edited when an archive is restored, its new value typed key by key into the grid: written into
// the field with Enter (the row in edit state), or still in the cell's editor. The activation after the
// restore drops it with the box and turns the viewer read-only: nothing reaches the live file or the copy,
// and reopening the table through the empty index keeps it read-only.
class EditAcrossArchiveRestoreTest : public MainWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EditAcrossArchiveRestoreTest, TheEditIsDroppedAndTheViewerTurnsReadOnly) {
    const bool written = GetParam();
    AddOption("SEMAPHORE", 1);
    AddOption("ZONE", 7);
    win::TIniFile(kSettingsFile).WriteString("Database", "Table", "ACCRUAL_OPTIONS");
    ShowForm();
    AnswerPassword("PELORAX");
    Click(form->btnReadOnly);
    ASSERT_FALSE(form->Table().ReadOnly());
    const std::vector<std::string> rows = Rows("ACCRUAL_OPTIONS");
    ASSERT_EQ(rows, (std::vector<std::string>{"SEMAPHORE|1", "ZONE|7"}));

    const int row = RowOf("SEMAPHORE");
    ASSERT_GE(row, 0);
    ClickCell(row, 1);
    ui::TDBGrid& grid = *form->grdMain;
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_4);
    auto* editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(grid.EditorOpen());
    QTest::keyClick(editor, Qt::Key_2);
    EXPECT_EQ(editor->text(), "42");
    if (written) {
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_EQ(form->Table().State(), db::TDataSetState::dsEdit);
        ASSERT_EQ(form->Table().FieldByName("OPTValue")->AsInteger(), 42);
    }
    ui::SaveScreenshot(*form,
                       written ? "tblview32_edit_before_archive_restore" : "tblview32_typing_before_archive_restore");

    RestoreArchiveMeanwhile();
    responder.ExpectBox(ui::mrOk).WithText(kArchiveRefusal).WithType(ui::mtWarning);
    ui::Application().Deactivate();
    ui::Application().Activate();
    EXPECT_EQ(form->Table().State(), db::TDataSetState::dsBrowse);
    EXPECT_FALSE(grid.EditorOpen());
    EXPECT_TRUE(form->Table().ReadOnly());
    EXPECT_FALSE(form->btnReadOnly->isChecked());
    EXPECT_EQ(grid.CellText(RowOf("SEMAPHORE"), 1), "1");
    form->UpdateCommands();
    EXPECT_FALSE(form->navMain->ButtonEnabled(ui::nbPost));
    EXPECT_FALSE(form->navMain->ButtonEnabled(ui::nbEdit));
    ui::SaveScreenshot(*form,
                       written ? "tblview32_edit_after_archive_restore" : "tblview32_typing_after_archive_restore");

    // The empty index reopens the table, now the copy's: still read-only, and typing opens no editor.
    Choose(*form->cbxIndex, "");
    EXPECT_TRUE(form->Table().ReadOnly());
    ClickCell(RowOf("SEMAPHORE"), 1);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_9);
    EXPECT_FALSE(grid.EditorOpen());
    EXPECT_EQ(Rows("ACCRUAL_OPTIONS"), rows) << "the copy";
    const std::string liveFile =
        std::string(fixture::kDataDirectory) + "\\" + fixture::Catalogue::Instance().Table("ACCRUAL_OPTIONS").location;
    EXPECT_EQ(Rows(liveFile), rows) << "the live file";
    EXPECT_EQ(responder.Boxes().size(), 1u);
    EXPECT_FALSE(form->EndedByError());
}

INSTANTIATE_TEST_SUITE_P(Edits, EditAcrossArchiveRestoreTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WrittenIntoTheField" : "StillInTheCell");
                         });

// One page of the live f_dhour.btr damaged while the viewer is writable on DLY_HOUR: an import and leaving
// read-only mode (the password remembered) check the file first and are refused with a box naming the damage,
// before a file or the password is asked for; a writable viewer choosing the table opens it read-only with the
// box. A value typed key by key into the grid opens no editor, and the file keeps every byte.
TEST_F(MainWindowTest, ADamagedTableStaysReadOnlyAndNothingIsWrittenIntoIt) {
    AddHours("E1", 300);
    win::TIniFile(kSettingsFile).WriteString("Database", "Table", "DLY_HOUR");
    ShowForm();
    AnswerPassword("PELORAX", true);
    Click(form->btnReadOnly);
    ASSERT_FALSE(form->Table().ReadOnly());

    const std::string file = win::MapPath(std::string(fixture::kDataDirectory) + "\\" +
                                          fixture::Catalogue::Instance().Table("DLY_HOUR").location);
    ASSERT_GT(testsupport::DamageLeafPage(file), 1);
    auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();
    const size_t modals = responder.Modals().size();
    auto expectRefused = [&] {
        ASSERT_FALSE(responder.Boxes().empty());
        const std::string box = responder.Boxes().back().Box.Text;
        EXPECT_EQ(box.rfind("The table's file C:\\APPS\\HORALIS\\f_dhour.btr is damaged: ", 0), 0u) << box;
        EXPECT_NE(box.find("The table stays in read only mode"), std::string::npos) << box;
        EXPECT_FALSE(form->btnReadOnly->isChecked());
        EXPECT_TRUE(form->Table().ReadOnly());
        EXPECT_EQ(responder.Modals().size(), modals) << "neither a file nor the password was asked for";
    };

    responder.ExpectBox(ui::mrOk).WithType(ui::mtError);
    Choose(form->Import1);
    expectRefused();
    responder.ExpectBox(ui::mrOk).WithType(ui::mtError);
    Click(form->btnReadOnly);
    expectRefused();
    ui::SaveBoxScreenshot(responder.Boxes().back().Box, "tblview32_damaged_table");

    ClickCell(0, 1);
    ui::TDBGrid& grid = *form->grdMain;
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_4);
    QTest::keyClick(&grid, Qt::Key_2);
    EXPECT_FALSE(grid.EditorOpen());
    EXPECT_EQ(form->Table().State(), db::TDataSetState::dsBrowse);
    ui::SaveScreenshot(*form, "tblview32_damaged_table_read_only");

    // Writable on another table, then the damaged one chosen.
    Choose(*form->cbxTables, "ACCRUAL_OPTIONS");
    Click(form->btnReadOnly);
    ASSERT_FALSE(form->Table().ReadOnly());
    responder.ExpectBox(ui::mrOk).WithType(ui::mtError);
    Choose(*form->cbxTables, "DLY_HOUR");
    expectRefused();
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(form->EndedByError());
}

// With no activation in between (the maintenance program on another screen), the empty index, which reopens
// the table on the restored copy, turns the viewer read-only with the box.
TEST_F(MainWindowTest, TheEmptyIndexReopensATableOnARestoredArchiveReadOnly) {
    AddOption("SEMAPHORE", 1);
    win::TIniFile(kSettingsFile).WriteString("Database", "Table", "ACCRUAL_OPTIONS");
    ShowForm();
    AnswerPassword("PELORAX");
    Click(form->btnReadOnly);
    ASSERT_FALSE(form->Table().ReadOnly());
    RestoreArchiveMeanwhile();
    responder.ExpectBox(ui::mrOk).WithText(kArchiveRefusal).WithType(ui::mtWarning);
    Choose(*form->cbxIndex, "");
    EXPECT_TRUE(form->Table().Active());
    EXPECT_TRUE(form->Table().ReadOnly());
    EXPECT_FALSE(form->btnReadOnly->isChecked());
}

TEST_F(MainWindowTest, ActivationRefreshesAndAnErrorInAHandlerEndsTheProgram) {
    AddOption("SEMAPHORE", 1);
    win::TIniFile(kSettingsFile).WriteString("Database", "Table", "ACCRUAL_OPTIONS");
    ShowForm();
    ASSERT_EQ(form->grdMain->CellText(0, 1), "1");
    {
        auto other = Open("ACCRUAL_OPTIONS");
        other->Edit();
        other->FieldByName("OPTValue")->SetAsInteger(0);
        other->Post();
    }
    ui::Application().Deactivate();
    ui::Application().Activate();
    EXPECT_EQ(form->grdMain->CellText(0, 1), "0") << "the application's activation refreshes the table";

    AnswerPassword("PELORAX");
    Click(form->btnReadOnly);
    // A row being edited is left alone: the activation neither posts nor drops it.
    form->Table().Edit();
    form->Table().FieldByName("OPTValue")->SetAsInteger(5);
    ui::Application().Deactivate();
    ui::Application().Activate();
    EXPECT_EQ(form->Table().State(), db::TDataSetState::dsEdit);
    EXPECT_EQ(Rows("ACCRUAL_OPTIONS"), (std::vector<std::string>{"SEMAPHORE|0"}));
    form->Table().Cancel();

    const std::string missing = root.File("gone/import.txt");
    AnswerFile("TOpenDialog", missing);
    responder.ExpectBox(ui::mrOk)
        .WithText("procedure TfrmMain.Import1Click(Sender: TObject);\nThe file " + missing + " does not exist")
        .WithType(ui::mtError);
    Choose(form->Import1);
    EXPECT_TRUE(form->EndedByError());
    EXPECT_TRUE(form->grdMain->isVisible()) << "the grid comes back also after an error";
    EXPECT_EQ(form->navMain->DataSource(), form->grdMain->DataSource());
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible()) << "the posted close request ended the window";
}

}  // namespace
}  // namespace tblview32::testing
