// The folder browser: choose an existing folder, starting from the given one.
#pragma once

#include <string>

#include "platform/ui/CommonDialog.h"

namespace ui {

class TFolderBrowser : public TCommonDialog {
    Q_OBJECT

public:
    using TCommonDialog::TCommonDialog;

    std::string Folder;  // start folder in, chosen folder out
    std::string RootFolder;

    std::string ClassName() const override { return "TFolderBrowser"; }
    void SetScriptedValue(const std::string& value) override { Folder = value; }

protected:
    TModalResult RunDialog() override;
};

// Lets the user choose a folder; true and directory set when one was chosen.
bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory);

}  // namespace ui
