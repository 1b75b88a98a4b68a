/*
 * Builds the Settings dialog: one Raw Messages box in a Terminal Message Logging group, with OK
 * and Cancel. There is no OK handler; Execute sets the box from the caller's flag before ShowModal
 * and copies it back only when the result is mrOk.
 */
#include "poller/dialogs/TfrmSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace poller {

TfrmSettings::TfrmSettings(QWidget* owner) : TSetupForm(rkSettings, owner) {
    SetClassName("TfrmSettings");
    SetCaption("Settings");
    auto* layout = new QVBoxLayout(this);
    grpLogging = new QGroupBox("Terminal Message Logging", this);
    grpLogging->setObjectName("grpLogging");
    auto* group = new QVBoxLayout(grpLogging);
    chkRawMessages = new QCheckBox("Raw Messages", grpLogging);
    chkRawMessages->setObjectName("chkRawMessages");
    group->addWidget(chkRawMessages);
    MakeOkCancel(btnOk, btnCancel, "OK");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addWidget(grpLogging);
    layout->addLayout(buttons);
}

// Read-only mode disables the group, but OK stays enabled.
void TfrmSettings::UpdateControls(QObject* /*sender*/, bool writable, bool& /*done*/) {
    grpLogging->setEnabled(writable);
}

ui::TModalResult TfrmSettings::Execute(bool& rawMessages, QWidget* owner) {
    auto dialog = ui::Create<TfrmSettings>(owner);
    dialog->chkRawMessages->setChecked(rawMessages);
    const ui::TModalResult result = dialog->ShowModal();
    // On Cancel rawMessages is left as the caller passed it.
    if (result == ui::mrOk) rawMessages = dialog->chkRawMessages->isChecked();
    return result;
}

}  // namespace poller
