#include "shared/TFolderDialog.h"

#include <QDir>
#include <memory>

#include "platform/ui/Application.h"
#include "platform/ui/FolderTreeDialog.h"
#include "platform/ui/controls/Events.h"

namespace shared {
namespace {

// The Linux folder a root folder starts the tree at; "" for the whole tree. The shell's folders without a
// counterpart here (printers, control panel, network, recycle bin ...) show the whole tree.
std::string RootPath(TShellFolder root) {
    if (root == sfoPersonal) return QDir::homePath().toStdString();
    return {};
}

}  // namespace

std::string TFolderDialog::Directory() const { return open_ ? open_->SelectedFolder() : directory_; }

bool TFolderDialog::Execute() {
    QWidget* owner = qobject_cast<QWidget*>(parent());
    if (!owner) owner = ui::Application().MainForm();
    std::unique_ptr<ui::TFolderTreeDialog, ui::TFormDeleter> dialog(new ui::TFolderTreeDialog(options_.Bits(), owner));
    dialog->SetCaption(Title);
    dialog->SetText(Text);
    dialog->SetRoot(RootPath(RootFolder));
    dialog->SelectFolder(directory_);
    if (CustomButton) dialog->SetCustomButton(CustomButton);
    dialog->OnFolderChange = [this](const std::string&) { ui::Fire(OnChange); };
    if (options_.Has(bfScreenCenter) || options_.Has(bfParentCenter) || !owner) {
        // The layer centres a dialog over its owner or the screen by itself.
    } else {
        dialog->move(owner->mapToGlobal(QPoint(Left, Top)));
    }
    open_ = dialog.get();
    ui::Fire(OnShow);
    const bool confirmed = dialog->ShowModal() == ui::mrOk;
    if (confirmed) dialog->ReturnCustomButtonState();
    directory_ = confirmed ? dialog->SelectedFolder() : std::string();
    open_ = nullptr;
    ui::Fire(OnClose);
    return confirmed;
}

}  // namespace shared
