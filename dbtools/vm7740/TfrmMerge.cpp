/*
 * Builds the merge dialog. Two check boxes act as a mode switch between a single archive file and
 * a folder of archives. Browse opens a file or folder dialog to match the mode. Merge either
 * splits the edit into folder and name and runs one merge through the shared progress dialog, or
 * passes the folder to vm7740::ScanArchives with callbacks that run each merge and ask the user
 * about invalid files. The progress dialog is held by reference and reused for each archive.
 */
#include "dbtools/vm7740/TfrmMerge.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dbtools/vm7740/ArchiveScan.h"
#include "dbtools/vm7740/RestoreGroups.h"
#include "dbtools/vm7740/TfrmDBOperation.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Guard.h"
#include "shared/TFolderDialog.h"

namespace vm7740 {

TfrmMerge::TfrmMerge(TfrmDBOperation& operation, QWidget* owner) : ui::TForm(owner), operation_(operation) {
    SetCaption("Merge Data Archive");
    SetBorderStyle(ui::bsDialog);
    auto* group = new QGroupBox(QStringLiteral("Archive to merge:"), this);
    lblType = new QLabel(QStringLiteral("Archive Name: "), group);
    lblType->setMinimumWidth(90);
    txtArchiveName = new QLineEdit(group);
    txtArchiveName->setMinimumWidth(260);
    btnBrowse = new QPushButton(QStringLiteral("&Browse"), group);
    chkSingleFile = new QCheckBox(QStringLiteral("Single File"), group);
    chkDirectory = new QCheckBox(QStringLiteral("All files in directory"), group);
    chkSubdirectories = new QCheckBox(QStringLiteral("Scan Subdirectories"), group);
    auto* grid = new QGridLayout(group);
    grid->addWidget(lblType, 0, 0);
    grid->addWidget(txtArchiveName, 0, 1);
    grid->addWidget(btnBrowse, 0, 2);
    auto* checks = new QHBoxLayout;
    checks->addWidget(chkSingleFile);
    checks->addWidget(chkDirectory);
    checks->addWidget(chkSubdirectories);
    checks->addStretch();
    grid->addLayout(checks, 1, 0, 1, 3);

    btnMerge = new QPushButton(QStringLiteral("&Merge"), this);
    Button3 = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnMerge);
    buttons->addWidget(Button3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(470, 150);

    dlgOpen = new ui::TOpenDialog(this);
    // Filter entries alternate description and pattern, separated by '|'.
    dlgOpen->Filter = "Horalis Archive|*.zip|All Files|*.*";
    dlgOpen->DefaultExt = "zip";
    dlgFolder = new shared::TFolderDialog(this);
    dlgFolder->Title = "Location of archived files";
    dlgFolder->Text = "Select the location where archived files exits";

    // The dialog starts in single-file mode, with the subfolder option hidden until folder mode is
    // chosen.
    chkSingleFile->setChecked(true);
    chkSubdirectories->setVisible(false);

    SetCancelButton(Button3);
    ui::Connect(btnBrowse, &QPushButton::clicked, this, &TfrmMerge::btnBrowseClick);
    ui::Connect(btnMerge, &QPushButton::clicked, this, &TfrmMerge::btnMergeClick);
    ui::Connect(Button3, &QPushButton::clicked, this, &TfrmMerge::Button3Click);
    // clicked is emitted only for user clicks, not for setChecked, so the handlers below can set
    // the other box without calling each other.
    ui::Connect(chkSingleFile, &QCheckBox::clicked, this, &TfrmMerge::chkSingleFileClick);
    ui::Connect(chkDirectory, &QCheckBox::clicked, this, &TfrmMerge::chkDirectoryClick);
}

TfrmMerge::~TfrmMerge() = default;

void TfrmMerge::chkSingleFileClick() {
    // Unticking does nothing, so both boxes can end up unticked; btnMergeClick tests only
    // chkSingleFile and then takes the folder branch.
    if (!chkSingleFile->isChecked()) return;
    chkDirectory->setChecked(false);
    lblType->setText(QStringLiteral("Archive Name"));
    chkSubdirectories->setVisible(false);
}

void TfrmMerge::chkDirectoryClick() {
    if (!chkDirectory->isChecked()) return;
    lblType->setText(QStringLiteral("Directory"));
    chkSubdirectories->setVisible(true);
    // Ticking the folder box clears the single-file box, so at most one of the two stays ticked
    // after any click that ticks one.
    chkSingleFile->setChecked(false);
}

void TfrmMerge::btnBrowseClick() {
    if (chkSingleFile->isChecked()) {
        // A cancelled open dialog leaves the previous name in the edit.
        if (dlgOpen->Execute()) txtArchiveName->setText(QString::fromStdString(dlgOpen->FileName));
        return;
    }
    // Folder mode: a cancelled folder dialog also leaves the edit as it was.
    if (dlgFolder->Execute()) txtArchiveName->setText(QString::fromStdString(dlgFolder->Directory()));
}

void TfrmMerge::btnMergeClick() {
    const std::string edit = txtArchiveName->text().toStdString();
    // Any state other than a ticked single-file box treats the edit as a folder to scan.
    if (!chkSingleFile->isChecked()) {
        ScanArchives(edit);
        return;
    }
    // The structured binding takes folder first, then name, as SplitPath returns them.
    const auto [folder, name] = SplitPath(edit);
    operation_.Ops.SetOperation(opMerge, name, nullptr, folder);
    operation_.ShowModal();
    // A single merge closes the form once the progress dialog returns, whatever the result.
    Close();
}

void TfrmMerge::Button3Click() { Close(); }

void TfrmMerge::ScanArchives(const std::string& folder) {
    TArchiveScan scan;
    // Called once for each archive found: sets the merge and shows the progress dialog, which runs
    // it again because FormShow resets its started flag. ProcessMessages then lets the screen
    // catch up before the next archive.
    scan.Merge = [this](const std::string& name, const std::string& in) {
        operation_.Ops.SetOperation(opMerge, name, nullptr, in);
        operation_.ShowModal();
        ui::Application().ProcessMessages();
    };
    // Returns true only when the user presses OK.
    scan.Ask = [](const std::string& text) {
        return ui::Application().MessageBox(text, "Invalid File", ui::MB_OKCANCEL | ui::MB_ICONERROR) == ui::IDOK;
    };
    // The vm7740:: qualifier is needed: unqualified, the name would resolve to this member
    // function. The form closes only when the scan returns true.
    if (vm7740::ScanArchives(folder, chkSubdirectories->isChecked(), scan)) Close();
}

}  // namespace vm7740
