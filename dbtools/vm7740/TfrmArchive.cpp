/*
 * Builds the two-page dialog that collects an archive's or a restore's parameters and hands them
 * to the shared TfrmDBOperation, whose modal form then runs. The Archive page gathers a backup
 * name, a target folder, a date range and whether archived rows are deleted, the latter stored
 * straight into the shared TdmHXArchive; the Restore page gathers a zip's name and folder and the
 * folder to restore into. Browse buttons fill the edits from a folder dialog or an open dialog,
 * and Start reads whichever page is active. The form holds references to operation_ and archive_,
 * which must outlive it.
 */
#include "dbtools/vm7740/TfrmArchive.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dbtools/vm7740/BtrUtil.h"
#include "dbtools/vm7740/RestoreGroups.h"
#include "dbtools/vm7740/TdmHXArchive.h"
#include "dbtools/vm7740/TfrmDBOperation.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/controls/PageControl.h"
#include "shared/TFolderDialog.h"

namespace vm7740 {

namespace {

// An edit with a Browse button beside it, as one row of a form layout.
QHBoxLayout* WithBrowse(QLineEdit* edit, QPushButton* browse) {
    // Stretch factor 1 gives the edit all spare width and keeps the button at its natural size.
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(browse);
    return row;
}

}  // namespace

TfrmArchive::TfrmArchive(TfrmDBOperation& operation, TdmHXArchive& archive, QWidget* owner)
    : ui::TForm(owner), operation_(operation), archive_(archive) {
    SetCaption("Archive Horalis Database");
    SetBorderStyle(ui::bsDialog);
    // Widgets are created with the form or its pages as parent, so Qt deletes them with the form.
    PageControl1 = new ui::PageControl(this);
    tabArchive = PageControl1->AddPage(QStringLiteral("&Archive Data"));
    tabRestore = PageControl1->AddPage(QStringLiteral("&Restore Archive"));

    auto* archiveTo = new QGroupBox(QStringLiteral("Archive to:"), tabArchive);
    txtBackupName = new QLineEdit(archiveTo);
    txtLocation = new QLineEdit(archiveTo);
    txtLocation->setMinimumWidth(250);
    btnBrowseLocation = new QPushButton(QStringLiteral("Browse"), archiveTo);
    auto* archiveForm = new QFormLayout(archiveTo);
    archiveForm->addRow(QStringLiteral("Name:"), txtBackupName);
    archiveForm->addRow(QStringLiteral("Folder:"), WithBrowse(txtLocation, btnBrowseLocation));
    auto* range = new QGroupBox(QStringLiteral("Enter date range:"), tabArchive);
    dtpStartDate = new ui::DateTimePicker(ui::DateTimeKind::Date, range);
    dtpEndDate = new ui::DateTimePicker(ui::DateTimeKind::Date, range);
    // Both pickers use the long weekday and month-name format.
    for (ui::DateTimePicker* picker : {dtpStartDate, dtpEndDate}) picker->setDisplayFormat("dddd, MMMM dd, yyyy");
    auto* rangeForm = new QFormLayout(range);
    rangeForm->addRow(QStringLiteral("Start Date:"), dtpStartDate);
    rangeForm->addRow(QStringLiteral("End Date:"), dtpEndDate);
    ckbDelete = new QCheckBox(QStringLiteral("Delete archived data from Horalis"), tabArchive);
    auto* archivePage = new QVBoxLayout(tabArchive);
    archivePage->addWidget(archiveTo);
    archivePage->addWidget(range);
    archivePage->addWidget(ckbDelete);
    archivePage->addStretch();

    auto* restoreFrom = new QGroupBox(QStringLiteral("Restore from Archive:"), tabRestore);
    txtArchiveName = new QLineEdit(restoreFrom);
    txtArchiveLocation = new QLineEdit(restoreFrom);
    btnBrowseArchive = new QPushButton(QStringLiteral("Browse"), restoreFrom);
    auto* fromForm = new QFormLayout(restoreFrom);
    fromForm->addRow(QStringLiteral("Name:"), txtArchiveName);
    fromForm->addRow(QStringLiteral("Folder:"), WithBrowse(txtArchiveLocation, btnBrowseArchive));
    auto* restoreTo = new QGroupBox(QStringLiteral("Restore database to :"), tabRestore);
    txtRestoreTo = new QLineEdit(restoreTo);
    btnBrowseRestoreTo = new QPushButton(QStringLiteral("Browse"), restoreTo);
    auto* toForm = new QFormLayout(restoreTo);
    toForm->addRow(QStringLiteral("Folder:"), WithBrowse(txtRestoreTo, btnBrowseRestoreTo));
    auto* restorePage = new QVBoxLayout(tabRestore);
    restorePage->addWidget(restoreFrom);
    restorePage->addWidget(restoreTo);
    restorePage->addStretch();

    btnStart = new QPushButton(QStringLiteral("Start"), this);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnStart);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
    resize(460, 330);

    dlgFolder = new shared::TFolderDialog(this);
    dlgFolder->Title = "Browse for Folder";
    dlgOpen = new ui::TOpenDialog(this);
    dlgOpen->Filter = "Horalis Archive|*.zip|All Files|*.*";
    dlgOpen->DefaultExt = "zip";

    // Both ends start at today, so an untouched range covers just today.
    const rtl::TDateTime today = rtl::Date();
    dtpStartDate->SetDate(today);
    dtpEndDate->SetDate(today);

    SetCancelButton(btnCancel);
    ui::Connect(btnBrowseLocation, &QPushButton::clicked, this, &TfrmArchive::btnBrowseLocationClick);
    ui::Connect(btnBrowseArchive, &QPushButton::clicked, this, &TfrmArchive::btnBrowseArchiveClick);
    ui::Connect(btnBrowseRestoreTo, &QPushButton::clicked, this, &TfrmArchive::btnBrowseRestoreToClick);
    ui::Connect(btnStart, &QPushButton::clicked, this, &TfrmArchive::btnStartClick);
    ui::Connect(btnCancel, &QPushButton::clicked, this, &TfrmArchive::btnCancelClick);
}

TfrmArchive::~TfrmArchive() = default;

std::string TfrmArchive::BrowseFolder(const std::string& text) {
    dlgFolder->Text = text;
    // The dialog opens in the data directory; the edit receives whatever Directory() holds once
    // Execute returns.
    dlgFolder->SetDirectory(GetDataDirectory());
    dlgFolder->Execute();
    return dlgFolder->Directory();
}

void TfrmArchive::btnBrowseLocationClick() {
    txtLocation->setText(QString::fromStdString(BrowseFolder("Select directory that you want Horalis to archive to.")));
}

void TfrmArchive::btnBrowseRestoreToClick() {
    txtRestoreTo->setText(QString::fromStdString(BrowseFolder("Select folder to restore Horalis data to.")));
}

void TfrmArchive::btnBrowseArchiveClick() {
    dlgOpen->InitialDir = GetDataDirectory();
    if (!dlgOpen->Execute()) return;
    // SplitPath's folder lacks the final separator, hence folder.size() + 1 below: for
    // "C:\Arch\a.zip" the folder "C:\Arch" has 7 characters and substr(0, 8) gives "C:\Arch\".
    const auto [folder, name] = SplitPath(dlgOpen->FileName);
    txtArchiveName->setText(QString::fromStdString(name));
    // The folder keeps its separator.
    txtArchiveLocation->setText(QString::fromStdString(dlgOpen->FileName.substr(0, folder.size() + 1)));
}

void TfrmArchive::btnStartClick() {
    // The active page alone picks the operation; the other page's fields are ignored.
    if (PageControl1->ActivePage() == tabArchive) {
        if (ckbDelete->isChecked()) {
            const ui::TModalResult answer =
                ui::MessageDlg("Are you sure you want to delete records?", ui::mtWarning, ui::mbYesNoCancel);
            // Cancel leaves the form open with nothing run; No archives without deleting; Yes
            // deletes.
            if (answer == ui::mrCancel) return;
            archive_.DeleteArchived = answer == ui::mrYes;
        } else {
            // Reset on every Start, since archive_ is shared and would otherwise keep a Yes from
            // an earlier one.
            archive_.DeleteArchived = false;
        }
        // The pickers' dates are handed over as they stand, then the name and folder edits as
        // typed.
        operation_.Ops.SetArchiveRange(dtpStartDate->Date(), dtpEndDate->Date());
        operation_.Ops.SetOperation(opArchive, txtBackupName->text().toStdString(), nullptr,
                                    txtLocation->text().toStdString());
    } else {
        // The restore target goes over separately; SetOperation takes the archive's name and
        // folder.
        operation_.Ops.SetRestoreFolder(txtRestoreTo->text().toStdString());
        operation_.Ops.SetOperation(opRestoreArchive, txtArchiveName->text().toStdString(), nullptr,
                                    txtArchiveLocation->text().toStdString());
    }
    // Opens the operation form modally; this form closes once it returns, whatever its result.
    operation_.ShowModal();
    Close();
}

void TfrmArchive::btnCancelClick() { Close(); }

}  // namespace vm7740
