/*
 * Runs the folder tree dialog modally and keeps its result. Execute builds a TFolderTreeDialog
 * from the options, caption, text, root and starting folder, places it, and forwards folder
 * changes to OnChange. OnShow fires before the modal run and OnClose after it. While the dialog
 * runs, open_ points at it so Directory reports the live selection; afterwards directory_ holds
 * the confirmed folder or is emptied.
 */
#include "shared/TFolderDialog.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <memory>

#include "platform/ui/Application.h"
#include "platform/ui/FolderTreeDialog.h"
#include "platform/ui/controls/Events.h"

namespace shared {
namespace {

// The Linux folder a root folder starts the tree at; "" for the whole tree. The shell's folders without a
// counterpart here (printers, control panel, network, recycle bin ...) show the whole tree.
std::string RootPath(TShellFolder root) {
    // Only sfoPersonal maps to a folder, the home directory.
    if (root == sfoPersonal) return QDir::homePath().toStdString();
    return {};
}

}  // namespace

QPoint TFolderDialog::Placement(const QSize& size, const QWidget* owner) const {
    // Parent centring without an owner falls back to screen centring. With a free area of
    // 1920x1040 at the origin and a 400x300 dialog: (760, 246).
    if (options_.Has(bfScreenCenter) || (options_.Has(bfParentCenter) && !owner)) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // When there is no primary screen, a 1024x768 area stands in.
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        return {area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 3};
    }
    // With no owner and no centring, Left and Top are taken as screen coordinates.
    if (!owner) return {Left, Top};
    if (options_.Has(bfParentCenter)) {
        const QRect frame = owner->frameGeometry();
        // With an owner frame at (100, 100) sized 800x600 and a 400x300 dialog, the result is
        // (300, 250).
        return {frame.x() + (frame.width() - size.width()) / 2, frame.y() + frame.height() / 4};
    }
    return owner->mapToGlobal(QPoint(Left, Top));
}

std::string TFolderDialog::Directory() const { return open_ ? open_->SelectedFolder() : directory_; }

bool TFolderDialog::Execute() {
    QWidget* owner = qobject_cast<QWidget*>(parent());
    // If the parent is not a widget, the application's main form owns the dialog.
    if (!owner) owner = ui::Application().MainForm();
    // TFormDeleter disposes of the dialog when Execute returns.
    std::unique_ptr<ui::TFolderTreeDialog, ui::TFormDeleter> dialog(new ui::TFolderTreeDialog(options_.Bits(), owner));
    dialog->SetCaption(Title);
    dialog->SetText(Text);
    dialog->SetRoot(RootPath(RootFolder));
    dialog->SelectFolder(directory_);
    if (CustomButton) dialog->SetCustomButton(CustomButton);
    dialog->OnFolderChange = [this](const std::string&) { ui::Fire(OnChange); };
    dialog->move(Placement(dialog->size(), owner));
    // This is set before OnShow so that OnShow and OnChange handlers read the live selection
    // through Directory.
    open_ = dialog.get();
    ui::Fire(OnShow);
    const bool confirmed = dialog->ShowModal() == ui::mrOk;
    // The custom button's state is copied back only when the user confirms.
    if (confirmed) dialog->ReturnCustomButtonState();
    directory_ = confirmed ? dialog->SelectedFolder() : std::string();
    // Cleared before OnClose so that handlers read the stored result, and before the dialog is
    // destroyed.
    open_ = nullptr;
    ui::Fire(OnClose);
    return confirmed;
}

}  // namespace shared
