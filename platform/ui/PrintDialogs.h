// The print and printer-setup dialogs: both choose the printer of the printer object, or the file it
// prints to when the user chose "Print to File"; the print dialog also gives copies, collation and a page
// range.
#pragma once

#include "platform/ui/CommonDialog.h"
#include "platform/ui/Printer.h"

namespace ui {

class TPrintDialog : public TCommonDialog {
    Q_OBJECT

public:
    using TCommonDialog::TCommonDialog;

    // Shown when the dialog opens and the user's answer after it: the copies, their collation and the
    // pages chosen (FromPage and ToPage 0: every page). MinPage and MaxPage bound the pages offered.
    int Copies = 1;
    bool Collate = true;
    int FromPage = 0;
    int ToPage = 0;
    int MinPage = 0;
    int MaxPage = 0;

    // The answer as a document's settings on the printer (or the file) chosen.
    TPrintJob Job() const;

    std::string ClassName() const override { return "TPrintDialog"; }
    // A scripted value names the printer to choose.
    void SetScriptedValue(const std::string& value) override;
    // Shows the system's dialog as Execute does for a person; a test answers it by working its widgets.
    TModalResult RunSystemDialog() { return RunDialog(); }

protected:
    TModalResult RunDialog() override;
};

class TPrinterSetupDialog : public TCommonDialog {
    Q_OBJECT

public:
    using TCommonDialog::TCommonDialog;

    std::string ClassName() const override { return "TPrinterSetupDialog"; }
    void SetScriptedValue(const std::string& value) override;

protected:
    TModalResult RunDialog() override;
};

}  // namespace ui
