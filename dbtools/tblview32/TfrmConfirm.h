// "Confirm": a question with "Yes" and "No" and the check box "Show This Message Again", tied to one Boolean
// key of the settings file: read when the dialog is shown, written at every click of the box.
#pragma once

#include <string>

#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace win {
class TIniFile;
}

namespace tblview32 {

class TfrmConfirm : public ui::TForm {
    Q_OBJECT

public:
    // The key `section`/`key` of `settings` (not owned) stands behind the check box.
    TfrmConfirm(const std::string& message, win::TIniFile& settings, std::string section, std::string key,
                QWidget* owner = nullptr);

    QLabel* lblMessage;
    QCheckBox* chkShowAgain;
    QPushButton* btnYes;
    QPushButton* btnNo;

    void chkShowAgainClick();

protected:
    void FormShow() override;

private:
    win::TIniFile& settings_;
    std::string section_;
    std::string key_;
};

}  // namespace tblview32
