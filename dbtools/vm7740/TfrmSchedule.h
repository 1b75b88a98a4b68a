// The backup schedule editor: named schedules of Backup_Schedule (two times a day, each on or off, and the
// weekdays) browsed through a combo box and added, edited and deleted with the buttons, and the folder of
// the unattended backup (HORALIS.INI [Scheduled Backup] BackupLocation), saved whenever the window is asked
// to close.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;
class QWidget;

namespace db {
class TDataSource;
class TtbTable;
}  // namespace db
namespace shared {
class TFolderDialog;
}
namespace ui {
class ComboBox;
class PictureEdit;
class TDBCheckBox;
}  // namespace ui

namespace vm7740 {

class TfrmSchedule : public ui::TForm {
    Q_OBJECT

public:
    explicit TfrmSchedule(QWidget* owner = nullptr);
    ~TfrmSchedule() override;

    ui::ComboBox* cmbSchedule;
    ui::PictureEdit* txtScheduleName;
    ui::PictureEdit* txtTime1;
    ui::PictureEdit* txtTime2;
    ui::TDBCheckBox* chkTime1Active;
    ui::TDBCheckBox* chkTime2Active;
    // Sunday to Saturday.
    std::array<ui::TDBCheckBox*, 7> chkDays{};
    QLineEdit* txtBackupLocation;
    QPushButton* btnBrowse;
    QPushButton* btnAdd;
    QPushButton* btnEdit;
    QPushButton* btnDelete;
    QPushButton* btnUpdate;
    QPushButton* btnClose;
    std::unique_ptr<db::TtbTable> tblSchedule;
    std::unique_ptr<db::TDataSource> dsSchedule;
    shared::TFolderDialog* dlgFolder;

    void cmbScheduleChange();
    void btnAddClick();
    void btnEditClick();
    void btnUpdateClick();
    void btnDeleteClick();
    void btnBrowseClick();
    void btnCloseClick();
    void tblScheduleAfterScroll();
    void tblScheduleBeforePost();

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormCloseQuery(bool& canClose) override;

private:
    bool Editing() const;
    // Closes and opens the table again, writable or read-only.
    void Reopen(bool writable);
    // Every schedule name in index order, read through a table component of its own.
    void FillNames();
    std::string CurrentName() const;
    void ShowBrowsing();

    bool shownOnce_ = false;
};

}  // namespace vm7740
