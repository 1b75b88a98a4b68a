// The maintenance program's main window: five commands with a line of explanation each, the File, Options
// and Help menus. Creating it runs the start check ("Auto Process", the data directory and the commands'
// state); Unarchive switches the suite back from a restored archive.
#pragma once

#include "dbtools/vm7740/DBOperations.h"
#include "dbtools/vm7740/MaintenanceShell.h"
#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class MainMenu;
class MenuItem;
}  // namespace ui

namespace vm7740 {

class TfrmArchive;
class TfrmBackup;
class TfrmMerge;
class TfrmRestore;
class TfrmSchedule;

// The dialogs the commands open; created at program start after the main window.
struct TMaintenanceDialogs {
    TfrmArchive* frmArchive = nullptr;
    TfrmSchedule* frmSchedule = nullptr;
    TfrmMerge* frmMerge = nullptr;
    TfrmBackup* frmBackup = nullptr;
    TfrmRestore* frmRestore = nullptr;
};

class TfrmMain : public ui::TForm, public TMainButtons {
    Q_OBJECT

public:
    TfrmMain();
    ~TfrmMain() override;

    QPushButton* btnBackup;
    QPushButton* btnRestore;
    QPushButton* btnArchive;
    QPushButton* btnRestoreArchive;
    QPushButton* btnMerge;

    std::unique_ptr<ui::MainMenu> MainMenu1;
    ui::MenuItem* Exit1;
    ui::MenuItem* Backup1;
    ui::MenuItem* Restore1;
    ui::MenuItem* Archive1;
    ui::MenuItem* Schedule1;
    ui::MenuItem* ViewLogFile1;
    ui::MenuItem* About1;

    // What is offered now.
    TCommandState CommandState() const;
    void SetCommandState(const TCommandState& state);

    TMaintenanceDialogs Dialogs;

    void DisableForRestoredArchive() override;
    void btnBackupClick();
    void btnRestoreClick();
    void btnArchiveClick();
    void btnMergeClick();
    void btnRestoreArchiveClick();
    void Schedule1Click();
    void ViewLogFile1Click();

protected:
    // Raises EProgramEnd(kExitRefused) when "Auto Process" is to stay.
    void FormCreate() override;

private:
    void Help(const char* file, unsigned command, unsigned long context);
};

}  // namespace vm7740
