// The backup dialog: a zip name and the folder to store it in, then a backup through the progress dialog.
#pragma once

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace shared {
class TFolderDialog;
}

namespace vm7740 {

class TfrmDBOperation;

class TfrmBackup : public ui::TForm {
    Q_OBJECT

public:
    explicit TfrmBackup(TfrmDBOperation& operation, QWidget* owner = nullptr);
    ~TfrmBackup() override;

    QLineEdit* txtBackupName;
    QLineEdit* txtLocation;
    QPushButton* btnBrowse;
    QPushButton* btnBackup;
    QPushButton* btnCancel;
    shared::TFolderDialog* dlgBrowse;

    void btnBrowseClick();
    void btnBackupClick();
    void btnCancelClick();

private:
    TfrmDBOperation& operation_;
};

}  // namespace vm7740
