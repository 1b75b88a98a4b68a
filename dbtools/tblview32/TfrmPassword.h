// "Enter Password": the password shown as "*" and, when a settings file is given, "Remember Password"
// showing that file's "RememberPassword" and writing it back on OK. The caller checks the password.
#pragma once

#include "platform/ui/Form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace win {
class TIniFile;
}

namespace tblview32 {

class TfrmPassword : public ui::TForm {
    Q_OBJECT

public:
    // `settings` may be null; the dialog does not own it.
    explicit TfrmPassword(win::TIniFile* settings, QWidget* owner = nullptr);

    QLineEdit* edtPassword;
    QCheckBox* chkRememberPassword;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnOKClick();

private:
    win::TIniFile* settings_;
};

}  // namespace tblview32
