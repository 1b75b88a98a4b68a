// Message boxes: MessageDlg, ShowMessage and the box behind Application.MessageBox.
//
// Every box goes through one seam (ShowBox): an unattended run writes it to standard error and takes the
// default button; otherwise the scripted responder answers it; otherwise, without a display, it goes to
// standard error too; otherwise a person answers a real box. A box that is shown (answered by the
// responder or a person) takes the activation from the active form and gives it back when it closes.
// Texts keep their line breaks: "\r\n" shows as one break.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/ui/ModalResult.h"

namespace ui {

// Unscoped like the class library's, so that code writes mtWarning and mbYes as the programs do.
enum TMsgDlgType : int { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : int { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };

// A set of buttons; shown in the order of TMsgDlgBtn whatever order the set is written in.
class TMsgDlgButtons {
public:
    TMsgDlgButtons() = default;
    TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
        for (TMsgDlgBtn b : buttons) bits_ |= 1u << b;
    }
    bool Contains(TMsgDlgBtn button) const { return (bits_ >> button) & 1u; }
    bool Empty() const { return bits_ == 0; }

private:
    unsigned bits_ = 0;
};

extern const TMsgDlgButtons mbYesNoCancel;
extern const TMsgDlgButtons mbYesAllNoAllCancel;
extern const TMsgDlgButtons mbOKCancel;
extern const TMsgDlgButtons mbAbortRetryIgnore;
extern const TMsgDlgButtons mbAbortIgnore;

// Everything a box shows, as the responder sees and records it.
struct TBoxInfo {
    std::string Caption;
    std::string Text;  // as the program passed it ("\r\n" kept)
    TMsgDlgType Type = mtCustom;
    std::vector<TModalResult> Buttons;     // in display order
    TModalResult DefaultButton = mrOk;     // what Enter (and an unattended run) answers
    TModalResult CancelButton = mrCancel;  // what Escape answers
    int HelpContext = 0;
};

// The class library's confirmation box: caption "Warning", "Error", "Information", "Confirm" or the
// application title (mtCustom). The default button is mbOK if present, else mbYes, else mbRetry, unless
// defaultButton names one of the buttons.
TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext,
                        TMsgDlgBtn defaultButton);
// A box with the application title and an OK button.
void ShowMessage(const std::string& text);
// An error box with an OK button: MessageDlg(text, mtError, {mbOK}).
void ErrorDlg(const std::string& text);

// The box of Application.MessageBox: MB_ flags give buttons, icon and default button.
TBoxInfo MessageBoxInfo(const std::string& text, const std::string& caption, unsigned flags);

// The seam every box goes through; returns the answer.
TModalResult ShowBox(const TBoxInfo& box);

// Modal result of a button, and its caption on a shown box ("&Yes", "OK").
TModalResult ButtonResult(TMsgDlgBtn button);
std::string TypeName(TMsgDlgType type);

// Saves the box as a person would see it as a PNG (SaveScreenshot), so that a test can look at a box its
// responder answered. Returns the file's path, or "" when screenshots are not kept.
std::string SaveBoxScreenshot(const TBoxInfo& box, const std::string& name);

// Writes a box that nobody answers to standard error as "caption: text", line breaks kept.
void WriteBoxToStandardError(const TBoxInfo& box);

}  // namespace ui
