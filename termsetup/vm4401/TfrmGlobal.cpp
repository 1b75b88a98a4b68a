#include "termsetup/vm4401/TfrmGlobal.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace termsetup {

namespace {
QCheckBox* Box(const char* caption, const char* name) {
    auto* box = new QCheckBox(QString::fromLatin1(caption));
    box->setObjectName(QString::fromLatin1(name));
    return box;
}
}  // namespace

TfrmGlobal::TfrmGlobal(QWidget* owner) : ui::TForm(owner) {
    SetClassName("TfrmGlobal");
    SetCaption("Globally Apply");
    SetBorderStyle(ui::bsDialog);
    grpTerminalInfo = new QGroupBox("Terminal Info", this);
    grpTerminalInfo->setObjectName("grpTerminalInfo");
    chkAuthorityLevel = Box("Authority Level", "chkAuthorityLevel");
    chkRejectThreshold = Box("Reject Threshold", "chkRejectThreshold");
    chkLockOut = Box("Lock Out", "chkLockOut");
    auto* group = new QVBoxLayout(grpTerminalInfo);
    group->addWidget(chkAuthorityLevel);
    group->addWidget(chkRejectThreshold);
    group->addWidget(chkLockOut);
    chkMessages = Box("Messages", "chkMessages");
    chkTerminals = Box("Terminal Assigments", "chkTerminals");

    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    BindModalResult(btnOK, ui::mrOk);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    BindModalResult(btnCancel, ui::mrCancel);
    SetCancelButton(btnCancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grpTerminalInfo);
    layout->addWidget(chkMessages);
    layout->addWidget(chkTerminals);
    layout->addLayout(buttons);
}

TGlobalChoices TfrmGlobal::GetChoices() const {
    TGlobalChoices choices;
    choices.authority = chkAuthorityLevel->isChecked();
    choices.terminals = chkTerminals->isChecked();
    choices.messages = chkMessages->isChecked();
    choices.lockOut = chkLockOut->isChecked();
    choices.threshold = chkRejectThreshold->isChecked();
    return choices;
}

}  // namespace termsetup
