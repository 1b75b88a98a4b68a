// "TblView 32": any table of any database the data-access layer knows, in a grid. The top panel picks the
// database, the table and the index and names the alternative folder for table files that are not found;
// the tool bar and the menus open a file by path, leave read-only mode (behind the password, and
// never while the suite works on a restored archive), select and
// delete rows, search a field, and export and import tab-separated text.
//
// Every routine records on entry a text that names it in the form of its declaration and sets it to
// "UNDEFINED" when it leaves. An error inside one is caught there: the error box shows that text, a line
// feed and the error's message, and a close request is posted to the window, which ends the program
// (EndedByError). Only the not-found retry of the open, values that cannot be converted during export and
// import, and duplicate keys during an import are handled otherwise.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace db {
class TDataSource;
class TtbTable;
}  // namespace db

namespace win {
class TIniFile;
}

namespace ui {
class ComboBox;
class MainMenu;
class MenuItem;
class ProgressBar;
class StatusBar;
class TDBGrid;
class TDBNavigator;
class ToolBar;
class ToolButton;
}  // namespace ui

namespace tblview32 {

class TfrmSplash;

class TfrmMain : public ui::TForm {
    Q_OBJECT

public:
    explicit TfrmMain(QWidget* owner = nullptr);
    ~TfrmMain() override;

    // Top panel.
    ui::ComboBox* cbxDatabases;
    ui::ComboBox* cbxTables;
    ui::ComboBox* cbxIndex;
    QLineEdit* edtAltPath;
    QPushButton* btnAltPath;
    // Grid, tool bar, navigator, status line and the progress bar of an import.
    ui::TDBGrid* grdMain;
    ui::ToolBar* tlbMain;
    ui::ToolButton* btnOpen;
    ui::ToolButton* btnReadOnly;  // down (checked): writable
    ui::ToolButton* btnSelectAll;
    ui::ToolButton* btnDelete;
    ui::ToolButton* btnFind;
    ui::TDBNavigator* navMain;
    ui::StatusBar* stbMain;
    ui::ProgressBar* prgImport;
    // Menus.
    std::unique_ptr<ui::MainMenu> mnuMain;
    ui::MenuItem* mniOpen;
    ui::MenuItem* mniReadOnly;
    ui::MenuItem* Export1;
    ui::MenuItem* Import1;
    ui::MenuItem* Exit1;
    ui::MenuItem* mniDelete;
    ui::MenuItem* mniSelectAll;
    ui::MenuItem* mniFind;
    ui::MenuItem* mniFindNext;
    ui::MenuItem* About1;

    // The table the grid shows (owned by the window) and the settings file.
    db::TtbTable& Table() const { return *tblMain_; }
    win::TIniFile& Settings() const { return *settings_; }
    // The splash window that FormShow closes (not owned).
    TfrmSplash* Splash = nullptr;
    // The routine running now ("UNDEFINED" between routines).
    const std::string& CurrentRoutine() const { return currentRoutine_; }
    // An error box of a routine has asked the program to end.
    bool EndedByError() const { return endedByError_; }
    // Told when an error box asks the program to end (the program's exit status follows it).
    std::function<void()> OnEndedByError;
    const std::string& SearchField() const { return searchField_; }
    const std::string& SearchText() const { return searchText_; }
    QString StatusText() const;

    // Routines.
    bool IsDatabaseSelected();
    bool IsTableSelected();
    bool IsIndexSelected();
    void SetCurrentTableInfo(const std::string& databaseName, const std::string& tableName,
                             const std::string& indexName);
    std::string ExtractTablePath(const std::string& errorText);
    void HandleOpenTableError(const std::string& errorText, bool alternative);
    void OpenCurrentTable(bool alternative);
    void SetCurrentTableReadOnly(bool readOnly);
    void OnActivate();
    // Handlers.
    void cbxDatabasesChange();
    void cbxTablesChange();
    void cbxIndexChange();
    void btnAltPathClick();
    void mniOpenClick();
    void btnReadOnlyClick();
    void mniReadOnlyClick();
    void mniSelectAllClick();
    void mniDeleteClick();
    void Export1Click();
    void Import1Click();
    void mniFindClick();
    void mniFindNextClick();
    void Exit1Click();
    void About1Click();

    // The commands' state, set whenever the application is idle.
    void UpdateCommands();

protected:
    void FormCreate() override;
    void FormDestroy() override;
    void FormShow() override;

private:
    void BuildMenu();
    void BuildToolBar();
    QWidget* BuildTopPanel();
    // Runs body as the routine `declaration`; false when it failed (the error box is shown then).
    bool Routine(const char* declaration, const std::function<void()>& body);
    void Search();
    // While the suite works on a restored archive nothing is written: every program reads the copy read-only
    // and Unarchive discards it. True, after one box and with the table back in read-only mode, when it does.
    bool RefusedOnArchive();
    // Drops a row being edited and reopens the table read-only, the button unchecked.
    void BackToReadOnly();
    // A table whose file is damaged is only read: nothing is edited in or imported into it. True, after one box
    // naming the damage and with the table back in read-only mode, when the open table's file is damaged.
    bool RefusedOnDamage();
    // Both refusals, the archive's first.
    bool RefusedToWrite() { return RefusedOnArchive() || RefusedOnDamage(); }

    std::unique_ptr<win::TIniFile> settings_;
    std::unique_ptr<db::TtbTable> tblMain_;
    std::unique_ptr<db::TDataSource> dsMain_;
    std::string currentRoutine_ = "UNDEFINED";
    bool endedByError_ = false;
    std::string searchField_;
    std::string searchText_;
};

}  // namespace tblview32
