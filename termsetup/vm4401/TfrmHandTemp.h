// The employee terminal settings window "Employee Terminal Info": browses the employees that have a hand
// template, shows and edits their authority level, reject threshold, lock-out and display message, lists
// the terminals they are assigned to, opens an employee picked from a list and copies the current
// employee's settings to a range of employees. Commands follow the user's rights, read at every activation
// of the application.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/db/TDataSource.h"
#include "platform/db/TtbTable.h"
#include "platform/ui/Form.h"
#include "termsetup/vm4401/HandTempRules.h"
#include "termsetup/vm4401/TEmployeeMessage.h"
#include "termsetup/vm4401/TEmployeeTemplate.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace ui {
class ComboBox;
class ListBox;
class MainMenu;
class MenuItem;
class TDBNavigator;
class ToolBar;
class ToolButton;
}  // namespace ui

namespace termsetup {

class TfrmHandTemp : public ui::TForm {
    Q_OBJECT

public:
    explicit TfrmHandTemp(QWidget* owner = nullptr);
    ~TfrmHandTemp() override;

    // Tables of "Time & Attendance".
    db::TtbTable tblBIO_EMP_HNDTMPL;
    db::TtbTable tblEMP_MASTER;
    db::TtbTable tblBIO_EMP_TERMASSIGN;
    db::TtbTable tblBIO_TERMINAL;
    db::TtbTable tblBIO_SYS_CONFIG;
    db::TtbTable tblBIO_EMP_MESSAGE;
    db::TDataSource dsTemplate;

    // Tool bar.
    ui::ToolBar* tlbMain;
    ui::ToolButton* btnOpen;
    ui::ToolButton* btnEdit;
    ui::ToolButton* btnSave;
    ui::ToolButton* btnCancel;
    ui::TDBNavigator* nav;
    ui::ToolButton* btnGlobal;

    // "Employee Information".
    QGroupBox* pnlEmpInfo;
    QLineEdit* edtEid;
    QLineEdit* edtBadge;
    QLineEdit* edtEmpName;
    QCheckBox* chkInactive;
    // "Terminal Info" and "Messages".
    QWidget* pnlTermInfo;
    ui::ComboBox* cbxAuthorityLevel;
    ui::ComboBox* cbxRejectThreshold;
    QCheckBox* chkLockOut;
    QLineEdit* edtLine1;
    QLineEdit* edtLine2;
    QCheckBox* chkClearAfterDownload;
    QCheckBox* chkDeleteAfterPunch;
    // "Locations/Terminals": each line carries its terminal's SEQ_ID.
    QGroupBox* pnlLocTerm;
    ui::ListBox* lstLocTerm;

    // Menus.
    std::unique_ptr<ui::MainMenu> mnuMain;
    ui::MenuItem* mniFile;
    ui::MenuItem* mniOpen;
    ui::MenuItem* mniModify;
    ui::MenuItem* mniSave;
    ui::MenuItem* mniCancel;
    ui::MenuItem* mniGlobal;
    ui::MenuItem* mniExit;
    ui::MenuItem* mniBrowse;
    ui::MenuItem* mniFirst;
    ui::MenuItem* mniPrevious;
    ui::MenuItem* mniNext;
    ui::MenuItem* mniLast;
    ui::MenuItem* mniHelp;
    ui::MenuItem* mniAbout;

    bool Writable() const { return writable_; }
    const TEmployeeTemplate& CurrentTemplate() const { return template_; }
    const TEmployeeMessage& CurrentMessage() const { return message_; }
    // The SEQ_IDs of the terminal lines shown, in order.
    std::vector<int> ListedTerminals() const;

    // Handlers.
    void tblBIO_EMP_HNDTMPLAfterScroll();
    void btnOpenClick();
    void mniModifyClick();
    void mniSaveClick();
    void mniCancelClick();
    void mniFirstClick();
    void mniPreviousClick();
    void mniNextClick();
    void mniLastClick();
    void btnGlobalClick();
    void mniExitClick();
    void mniAboutClick();
    void ApplicationActivate();

    void UpdateCommands();
    void RefreshRecord();
    // Takes the edits into the records; false (after the error box) when a choice is invalid.
    bool CollectEdits();
    // Settles an edit of the template row before leaving it: true when the caller may go on.
    bool QuerySaveChanges();
    // Copies the chosen settings of the current employee to the employees of the list.
    void ApplyGlobally(const std::vector<std::string>& empNos, bool authority, bool terminals, bool messages,
                       bool lockOut, bool threshold);

protected:
    void FormCreate() override;
    void FormDestroy() override;
    void FormCloseQuery(bool& canClose) override;

private:
    void BuildMenu();
    void BuildToolBar();
    QWidget* BuildPanels();
    bool Editing() const;
    // False when the save was refused for another workstation's change (after the box saying so).
    bool SaveRecords();
    // Gives a refused save up; true when the employee's template row is still there and in edit again.
    bool RefuseSave();
    void DiscardEdit();
    void Move(void (db::TtbTable::*move)());
    TSettingsEdits Edits() const;
    void ShowEdits(const TSettingsEdits& edits);

    TEmployeeTemplate template_;
    TEmployeeMessage message_;
    // The panel as the current edit began (or as the stored rows were shown again after a refused save):
    // what the user changed is what differs from it.
    TSettingsEdits shown_;
    bool writable_ = false;
    bool scrollSuspended_ = false;
    QAction* navAction_ = nullptr;
};

}  // namespace termsetup
