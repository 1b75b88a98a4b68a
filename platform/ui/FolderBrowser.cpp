#include "platform/ui/FolderBrowser.h"

#include <QFileDialog>

namespace ui {

TModalResult TFolderBrowser::RunDialog() {
    const QString start = QString::fromStdString(Folder.empty() ? RootFolder : Folder);
    const QString chosen = QFileDialog::getExistingDirectory(DialogParent(), QString::fromStdString(Title), start);
    if (chosen.isEmpty()) return mrCancel;
    Folder = chosen.toStdString();
    return mrOk;
}

bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory) {
    TFolderBrowser browser;
    browser.Title = caption;
    browser.RootFolder = root;
    browser.Folder = directory;
    if (!browser.Execute()) return false;
    directory = browser.Folder;
    return true;
}

}  // namespace ui
