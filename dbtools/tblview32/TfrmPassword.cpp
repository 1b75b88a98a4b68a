#include "dbtools/tblview32/TfrmPassword.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dbtools/tblview32/ViewerRules.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/Guard.h"
#include "platform/win/IniFile.h"

namespace tblview32 {

TfrmPassword::TfrmPassword(win::TIniFile* settings, QWidget* owner) : ui::TForm(owner), settings_(settings) {
    SetClassName("TfrmPassword");
    SetCaption("Enter Password");
    SetBorderStyle(ui::bsDialog);
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName("edtPassword");
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setStyleSheet("lineedit-password-character: 42");  // "*"
    chkRememberPassword = new QCheckBox("Remember Password", this);
    chkRememberPassword->setObjectName("chkRememberPassword");
    chkRememberPassword->setVisible(settings_ != nullptr);
    if (settings_) chkRememberPassword->setChecked(settings_->ReadBool(kViewerSection, kRememberPasswordKey, false));
    const ui::TDialogButtons buttons = ui::CreateDialogButtons(*this, {.okResult = ui::mrOk});
    btnOK = buttons.ok;
    btnCancel = buttons.cancel;

    auto* layout = new QGridLayout(this);
    auto* label = new QLabel("Password:", this);
    label->setBuddy(edtPassword);
    layout->addWidget(label, 0, 0);
    layout->addWidget(edtPassword, 0, 1);
    layout->addWidget(chkRememberPassword, 1, 1);
    layout->addLayout(buttons.Row(), 2, 0, 1, 2);

    ui::Connect(btnOK, &QPushButton::clicked, this, &TfrmPassword::btnOKClick);
    setFixedSize(280, 110);
}

void TfrmPassword::btnOKClick() {
    if (settings_) settings_->WriteBool(kViewerSection, kRememberPasswordKey, chkRememberPassword->isChecked());
}

}  // namespace tblview32
