// The restore dialog: the main page lists the six groups of tables with a description of the selected one;
// Select opens the group's page, whose check list picks the group's tables and whose Return goes back.
// Restore takes back the dictionary and the checked tables of the checked groups from a backup zip chosen
// in the open dialog.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace shared {
class TChkListBox;
}
namespace ui {
class Notebook;
class TOpenDialog;
}  // namespace ui

namespace vm7740 {

class TfrmDBOperation;

class TfrmRestore : public ui::TForm {
    Q_OBJECT

public:
    explicit TfrmRestore(TfrmDBOperation& operation, QWidget* owner = nullptr);
    ~TfrmRestore() override;

    ui::Notebook* Notebook1;
    // The main page: the groups, the selected group's description and Select.
    shared::TChkListBox* lstDatabaseTables;
    QLabel* lblDatabaseDescription;
    QPushButton* btnSelect;
    // One per group, in group order: its check list of tables, the selected row's description and Return.
    std::vector<shared::TChkListBox*> lstTables;
    std::vector<QLabel*> lblDescription;
    std::vector<QPushButton*> btnReturn;
    QPushButton* btnRestore;
    QPushButton* btnCancel;
    ui::TOpenDialog* dlgBackupFile;

    void btnSelectClick();
    void btnReturnClick();
    // A key or a mouse button let go over a check list: the selected row's description is shown.
    void chkListKeyUp(shared::TChkListBox& list);
    void chkListMouseUp(shared::TChkListBox& list);
    void btnRestoreClick();
    void btnCancelClick();

    // The base names a restore would take back now.
    std::vector<std::string> RestoreList() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowDescription(const shared::TChkListBox& list);

    TfrmDBOperation& operation_;
};

}  // namespace vm7740
