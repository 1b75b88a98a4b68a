// The open and save dialogs: file name, filter in the class library's form ("Text (*.txt)|*.txt|All|*.*"),
// filter index (1-based), initial folder, default extension and options. File names are Linux paths.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/CommonDialog.h"

class QFileDialog;

namespace ui {

constexpr unsigned ofOverwritePrompt = 0x1;
constexpr unsigned ofHideReadOnly = 0x2;
constexpr unsigned ofAllowMultiSelect = 0x4;
constexpr unsigned ofPathMustExist = 0x8;
constexpr unsigned ofFileMustExist = 0x10;

class TOpenDialog : public TCommonDialog {
    Q_OBJECT

public:
    using TCommonDialog::TCommonDialog;

    std::string FileName;
    std::vector<std::string> Files;  // every chosen file (one unless ofAllowMultiSelect)
    std::string Filter;
    int FilterIndex = 1;
    std::string InitialDir;
    std::string DefaultExt;
    unsigned Options = ofHideReadOnly;

    std::string ClassName() const override { return "TOpenDialog"; }
    // A scripted value is the chosen file name.
    void SetScriptedValue(const std::string& value) override;

    // The filter in Qt's form: "Text (*.txt);;All (*.*)".
    static std::string QtFilter(const std::string& filter);
    // Sets a Qt file dialog up as the real dialog is shown: title, mode, filters (matched without regard to
    // case), folder, default extension and file name.
    void SetUp(QFileDialog& dialog) const;
    // The folder the dialog opens in: InitialDir mapped from its Windows form ("C:\APPS\HORALIS").
    std::string StartFolder() const;

protected:
    TModalResult RunDialog() override;
    void Confirmed() override;
    virtual bool Saving() const { return false; }
};

class TSaveDialog : public TOpenDialog {
    Q_OBJECT

public:
    using TOpenDialog::TOpenDialog;
    std::string ClassName() const override { return "TSaveDialog"; }

protected:
    bool Saving() const override { return true; }
};

}  // namespace ui
