// The find dialog: the text to find, direction, case and whole-word options, and OnFind for each
// "Find Next". It runs modally through the seam; a responder's answer may call Find() as often as it likes.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/CommonDialog.h"

namespace ui {

constexpr unsigned frDown = 0x1;
constexpr unsigned frWholeWord = 0x2;
constexpr unsigned frMatchCase = 0x4;

class TFindDialog : public TCommonDialog {
    Q_OBJECT

public:
    using TCommonDialog::TCommonDialog;

    std::string FindText;
    unsigned Options = frDown;
    std::function<void()> OnFind;

    std::string ClassName() const override { return "TFindDialog"; }
    void SetScriptedValue(const std::string& value) override { FindText = value; }
    // What "Find Next" does: fires OnFind (guarded).
    void Find();

protected:
    TModalResult RunDialog() override;
};

}  // namespace ui
