/*
 * Builds the "Globally Apply" dialog. Three boxes sit in a "Terminal Info" group, the two others
 * below it, then an OK and Cancel row. After ShowModal answers mrOk, the caller reads the boxes
 * through GetChoices into a TGlobalChoices, which TGlobalApply then follows.
 */
#include "termsetup/vm4401/TfrmGlobal.h"
#include "platform/ui/DialogButtons.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace termsetup {

namespace {
// The box is created without a parent. Adding it to a layout that is set on a widget gives it that
// widget as parent, which then owns it.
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

    const ui::TDialogButtons buttons =
        ui::CreateDialogButtons(*this, {.okName = "btnOK", .cancelName = "btnCancel", .okResult = ui::mrOk});
    btnOK = buttons.ok;
    btnCancel = buttons.cancel;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grpTerminalInfo);
    layout->addWidget(chkMessages);
    layout->addWidget(chkTerminals);
    layout->addLayout(buttons.Row());
}

// Each field is set from its box by name. The field order here differs from the order of the boxes
// on screen.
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
