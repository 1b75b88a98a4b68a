// The merge dialog: one archive, or every archive in a folder (and, when asked, its subfolders), merged
// into the live tables through the progress dialog.
#pragma once

#include <string>

#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shared {
class TFolderDialog;
}
namespace ui {
class TOpenDialog;
}

namespace vm7740 {

class TfrmDBOperation;

class TfrmMerge : public ui::TForm {
    Q_OBJECT

public:
    explicit TfrmMerge(TfrmDBOperation& operation, QWidget* owner = nullptr);
    ~TfrmMerge() override;

    QLabel* lblType;
    QLineEdit* txtArchiveName;
    QPushButton* btnBrowse;
    QCheckBox* chkSingleFile;
    QCheckBox* chkDirectory;
    QCheckBox* chkSubdirectories;
    QPushButton* btnMerge;
    QPushButton* Button3;
    ui::TOpenDialog* dlgOpen;
    shared::TFolderDialog* dlgFolder;

    void btnBrowseClick();
    void btnMergeClick();
    void Button3Click();
    void chkSingleFileClick();
    void chkDirectoryClick();

    // Merges every archive found in the folder; closes the dialog unless the user stopped the walk.
    void ScanArchives(const std::string& folder);

private:
    TfrmDBOperation& operation_;
};

}  // namespace vm7740
