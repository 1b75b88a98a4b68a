/*
 * Builds the log-file options dialog: a two-item radio group (index 0 overwrite, 1 append) and an
 * auto-save box, with OK and Cancel. The values travel through saveOption_ and autoSave_: Execute
 * puts the caller's values there, FormShow copies them into the controls, btnOkClick copies the
 * controls back, and Execute returns them to the caller only on mrOk. Cancel therefore leaves the
 * caller's values unchanged.
 */
#include "poller/dialogs/TfrmLogConfig.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/controls/RadioGroup.h"

namespace poller {

TfrmLogConfig::TfrmLogConfig(QWidget* owner) : TSetupForm(rkLogConfig, owner) {
    SetClassName("TfrmLogConfig");
    SetCaption("Config Log File");
    auto* layout = new QVBoxLayout(this);
    rgpSaveOption = new ui::RadioGroup("Save Option", this);
    rgpSaveOption->setObjectName("rgpSaveOption");
    rgpSaveOption->SetItems({"Overwrite File", "Append File"});
    chkAutoSave = new QCheckBox("Auto Save Log File", this);
    chkAutoSave->setObjectName("chkAutoSave");
    MakeOkCancel(btnOk, btnCancel, "Ok");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addWidget(rgpSaveOption);
    layout->addWidget(chkAutoSave);
    layout->addLayout(buttons);
    // The OK handler only copies the controls into the fields; Execute reads the fields after
    // ShowModal returns.
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
}

void TfrmLogConfig::FormCreate() {
    saveOption_ = 1;
    autoSave_ = true;
}

void TfrmLogConfig::FormShow() {
    rgpSaveOption->SetItemIndex(saveOption_);
    chkAutoSave->setChecked(autoSave_);
}

void TfrmLogConfig::btnOkClick() {
    saveOption_ = rgpSaveOption->ItemIndex();
    autoSave_ = chkAutoSave->isChecked();
}

// Read-only mode disables the two choices, but OK stays enabled; sender and done are ignored.
void TfrmLogConfig::UpdateControls(QObject* /*sender*/, bool writable, bool& /*done*/) {
    rgpSaveOption->setEnabled(writable);
    chkAutoSave->setEnabled(writable);
}

ui::TModalResult TfrmLogConfig::Execute(int& saveOption, bool& autoSave, QWidget* owner) {
    auto dialog = ui::Create<TfrmLogConfig>(owner);
    dialog->SetSaveOption(saveOption);
    dialog->SetAutoSave(autoSave);
    const ui::TModalResult result = dialog->ShowModal();
    if (result == ui::mrOk) {
        saveOption = dialog->SaveOption();
        autoSave = dialog->AutoSave();
    }
    return result;
}

}  // namespace poller
