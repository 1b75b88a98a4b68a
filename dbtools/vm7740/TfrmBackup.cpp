/*
 * Builds the backup dialog: a name edit, a folder edit with a Browse button, and Backup and Cancel
 * buttons. Browse fills the folder edit from the folder dialog. Backup checks that both edits hold
 * text, hands the name and folder to the shared progress dialog's operation set as a backup, shows
 * that dialog modally and closes this form once it returns. The progress dialog is held by
 * reference, so it must outlive this form.
 */
#include "dbtools/vm7740/TfrmBackup.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dbtools/vm7740/TfrmDBOperation.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "shared/TFolderDialog.h"

namespace vm7740 {

// operation_ binds to the caller's progress dialog; this form neither creates nor destroys it.
TfrmBackup::TfrmBackup(TfrmDBOperation& operation, QWidget* owner) : ui::TForm(owner), operation_(operation) {
    SetCaption("Backup database");
    SetBorderStyle(ui::bsDialog);
    auto* group = new QGroupBox(QStringLiteral("Backup to:"), this);
    txtBackupName = new QLineEdit(group);
    txtLocation = new QLineEdit(group);
    txtLocation->setMinimumWidth(260);
    btnBrowse = new QPushButton(QStringLiteral("&Browse"), group);
    auto* location = new QHBoxLayout;
    location->addWidget(txtLocation, 1);
    location->addWidget(btnBrowse);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("Name:"), txtBackupName);
    form->addRow(QStringLiteral("Store in:"), location);

    btnBackup = new QPushButton(QStringLiteral("&Backup"), this);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnBackup);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(440, 160);

    // The title and prompt are set once here and reused on every Browse.
    dlgBrowse = new shared::TFolderDialog(this);
    dlgBrowse->Title = "Browse for Folder";
    dlgBrowse->Text = "Select folder where you want to store Horalis backup files.";

    SetCancelButton(btnCancel);
    ui::Connect(btnBrowse, &QPushButton::clicked, this, &TfrmBackup::btnBrowseClick);
    ui::Connect(btnBackup, &QPushButton::clicked, this, &TfrmBackup::btnBackupClick);
    ui::Connect(btnCancel, &QPushButton::clicked, this, &TfrmBackup::btnCancelClick);
}

TfrmBackup::~TfrmBackup() = default;

void TfrmBackup::btnBrowseClick() {
    // A cancelled folder dialog gives an empty folder.
    dlgBrowse->Execute();
    txtLocation->setText(QString::fromStdString(dlgBrowse->Directory()));
}

void TfrmBackup::btnBackupClick() {
    // Both edits are read as they stand: only emptiness is checked below, so text made only of
    // spaces passes.
    const std::string name = txtBackupName->text().toStdString();
    const std::string folder = txtLocation->text().toStdString();
    // For example, name "jan" with an empty folder shows the message and runs nothing.
    if (name.empty() || folder.empty()) {
        ui::ShowMessage("You must enter a valid Name and Location");
        return;
    }
    // This only records the pending backup; the progress dialog runs it in its first activation.
    // SetOperation must therefore come before ShowModal.
    operation_.Ops.SetOperation(opBackup, name, nullptr, folder);
    operation_.ShowModal();
    // Reached after the progress dialog closes, whether the backup finished, failed or was
    // cancelled.
    Close();
}

void TfrmBackup::btnCancelClick() { Close(); }

}  // namespace vm7740
