// TPasswordDlg: the administrator password prompt in front of the policy page. OK closes the dialog in
// every case; the right password runs the caller's acceptance (the page shown) and empties the field, a
// wrong one says so. The password is checked against the administrator setting (AcrlAdminPassword.h).
#pragma once

#include <functional>

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace accruals {

class TPasswordDlg : public ui::TForm {
    Q_OBJECT
public:
    explicit TPasswordDlg(std::function<void()> onAccepted, QWidget* owner = nullptr);

    void OKBtnClick();

    QLineEdit* Password = nullptr;  // "Password:", shown as "*"
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    std::function<void()> onAccepted_;
};

}  // namespace accruals
