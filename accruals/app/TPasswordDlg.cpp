/*
 * Builds a modal password dialog that checks the typed text against the administrator password
 * when OK is clicked. On a match the callback runs and then the field is cleared, so a reopened
 * dialog starts empty. On a mismatch a message box is shown and the text stays in the field.
 */
#include "accruals/app/TPasswordDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accruals/engine/AcrlAdminPassword.h"
#include "platform/ui/MessageBoxes.h"

namespace accruals {

TPasswordDlg::TPasswordDlg(std::function<void()> onAccepted, QWidget* owner)
    : ui::TForm(owner), onAccepted_(std::move(onAccepted)) {
    SetClassName("TPasswordDlg");
    SetCaption("Password");
    SetBorderStyle(ui::bsDialog);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Password:", this));
    Password = new QLineEdit(this);
    Password->setEchoMode(QLineEdit::Password);
    Password->setStyleSheet("lineedit-password-character: 42");  // "*"
    layout->addWidget(Password);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = new QPushButton("OK", this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

    BindModalResult(OKBtn, ui::mrOk);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    BindModalResult(CancelBtn, ui::mrCancel);
    // Cancel is registered as the cancel button as well as being given its modal result.
    SetCancelButton(CancelBtn);
    setFixedSize(260, 110);
}

void TPasswordDlg::OKBtnClick() {
    if (IsAdminPassword(Password->text().toStdString())) {
        // The callback is optional; with none given, a correct password only clears the field.
        if (onAccepted_) onAccepted_();
        Password->clear();
    } else {
        ui::ShowMessage("This is not the administrator password !");
    }
}

}  // namespace accruals
