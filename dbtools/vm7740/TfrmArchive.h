// The archive dialog: on "&Archive Data" a zip name, a folder and a date range to archive (optionally taking
// the archived rows out of the live tables); on "&Restore Archive" an archive and the folder to restore it
// into, after which the suite works on the restored copy.
#pragma once

#include "platform/ui/Form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace shared {
class TFolderDialog;
}
namespace ui {
class DateTimePicker;
class PageControl;
class TOpenDialog;
}  // namespace ui

namespace vm7740 {

class TdmHXArchive;
class TfrmDBOperation;

class TfrmArchive : public ui::TForm {
    Q_OBJECT

public:
    TfrmArchive(TfrmDBOperation& operation, TdmHXArchive& archive, QWidget* owner = nullptr);
    ~TfrmArchive() override;

    ui::PageControl* PageControl1;
    QWidget* tabArchive;
    QWidget* tabRestore;
    QLineEdit* txtBackupName;
    QLineEdit* txtLocation;
    QPushButton* btnBrowseLocation;
    ui::DateTimePicker* dtpStartDate;
    ui::DateTimePicker* dtpEndDate;
    QCheckBox* ckbDelete;
    QLineEdit* txtArchiveName;
    QLineEdit* txtArchiveLocation;
    QPushButton* btnBrowseArchive;
    QLineEdit* txtRestoreTo;
    QPushButton* btnBrowseRestoreTo;
    QPushButton* btnStart;
    QPushButton* btnCancel;
    shared::TFolderDialog* dlgFolder;
    ui::TOpenDialog* dlgOpen;

    void btnBrowseLocationClick();
    void btnBrowseArchiveClick();
    void btnBrowseRestoreToClick();
    void btnStartClick();
    void btnCancelClick();

private:
    // Runs the folder dialog from the data directory; the chosen folder, empty after a cancel.
    std::string BrowseFolder(const std::string& text);

    TfrmDBOperation& operation_;
    TdmHXArchive& archive_;
};

}  // namespace vm7740
