/*
 * Builds a yes/no question whose check box stands for one Boolean key of a settings file that the
 * dialog holds by reference. FormShow loads the box from that key, and each click writes the box
 * straight back, so the choice is saved whether the user then answers Yes or No. Yes and No set
 * the modal results mrYes and mrNo, and No also serves as the cancel button.
 */
#include "dbtools/tblview32/TfrmConfirm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/ui/Guard.h"
#include "platform/win/IniFile.h"

namespace tblview32 {

TfrmConfirm::TfrmConfirm(const std::string& message, win::TIniFile& settings, std::string section, std::string key,
                         QWidget* owner)
    : ui::TForm(owner), settings_(settings), section_(std::move(section)), key_(std::move(key)) {
    SetClassName("TfrmConfirm");
    SetCaption("Confirm");
    SetBorderStyle(ui::bsDialog);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    lblMessage = new QLabel(QString::fromStdString(message), this);
    lblMessage->setObjectName("lblMessage");
    lblMessage->setWordWrap(true);
    lblMessage->setMinimumWidth(280);
    chkShowAgain = new QCheckBox("Show This Message Again", this);
    chkShowAgain->setObjectName("chkShowAgain");
    btnYes = new QPushButton("Yes", this);
    btnYes->setDefault(true);
    btnNo = new QPushButton("No", this);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(lblMessage, 1);
    layout->addLayout(top);
    layout->addWidget(chkShowAgain);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    layout->addLayout(buttons);

    BindModalResult(btnYes, ui::mrYes);
    BindModalResult(btnNo, ui::mrNo);
    SetCancelButton(btnNo);
    ui::Connect(chkShowAgain, &QCheckBox::clicked, this, &TfrmConfirm::chkShowAgainClick);
    adjustSize();
}

// A key never written reads as true, so the box starts checked until the user clears it.
void TfrmConfirm::FormShow() { chkShowAgain->setChecked(settings_.ReadBool(section_, key_, true)); }

void TfrmConfirm::chkShowAgainClick() { settings_.WriteBool(section_, key_, chkShowAgain->isChecked()); }

}  // namespace tblview32
