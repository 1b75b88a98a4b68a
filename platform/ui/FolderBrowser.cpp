/*
 * Runs the folder browser on the suite's folder tree dialog and wraps it in SelectDirectory, which
 * copies the chosen folder back only when Execute reports true.
 */
#include "platform/ui/FolderBrowser.h"

#include <memory>

#include "platform/ui/FolderTreeDialog.h"
#include "platform/win/Paths.h"

namespace ui {

TModalResult TFolderBrowser::RunDialog() {
    // The suite's one folder tree, giving the chosen folder as a Linux path.
    std::unique_ptr<TFolderTreeDialog, TFormDeleter> dialog(
        new TFolderTreeDialog(1u << 2 | 1u << 7 | 1u, DialogParent()));
    if (!Title.empty()) dialog->SetCaption(Title);
    if (!RootFolder.empty()) dialog->SetRoot(win::MapPath(RootFolder));
    // Selection starts at Folder, or at RootFolder when no folder is given.
    dialog->SelectFolder(Folder.empty() ? RootFolder : Folder);
    if (dialog->ShowModal() != mrOk) return mrCancel;
    Folder = dialog->SelectedLinuxPath();
    // A confirmed dialog whose current node carries no path, such as the top "My Computer" node,
    // counts as cancelled.
    return Folder.empty() ? mrCancel : mrOk;
}

bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory) {
    TFolderBrowser browser;
    browser.Title = caption;
    browser.RootFolder = root;
    browser.Folder = directory;
    // directory is left untouched when the browser was not confirmed.
    if (!browser.Execute()) return false;
    directory = browser.Folder;
    return true;
}

}  // namespace ui
