/*
 * Turns MessageDlg, ShowMessage and Application.MessageBox calls into one TBoxInfo each and hands
 * it to ShowBox, which picks who answers. MessageDlg and MessageBoxInfo derive buttons, caption,
 * default and cancel answers from their inputs, while ShowMessage fills the box directly. A real
 * box is built by BuildBox and run inside Application.RunOverActiveForm. SaveBoxScreenshot shares
 * BuildBox, so a screenshot shows the same captions, icon and buttons as a real box.
 */
#include "platform/ui/MessageBoxes.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <map>

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screenshot.h"

namespace ui {

const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
const TMsgDlgButtons mbYesAllNoAllCancel{mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel};
const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
const TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};
const TMsgDlgButtons mbAbortIgnore{mbAbort, mbIgnore};

namespace {

// Display order of MessageDlg's buttons, the same as the TMsgDlgBtn values. mbHelp is listed but
// never becomes a button.
constexpr TMsgDlgBtn kButtonOrder[] = {mbYes,    mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                                       mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp};

// The ampersand marks a Qt access key. A result without a case gets an empty caption.
std::string ButtonCaption(TModalResult result) {
    switch (result) {
        case mrOk:
            return "OK";
        case mrCancel:
            return "Cancel";
        case mrAbort:
            return "&Abort";
        case mrRetry:
            return "&Retry";
        case mrIgnore:
            return "&Ignore";
        case mrYes:
            return "&Yes";
        case mrNo:
            return "&No";
        case mrAll:
            return "&All";
        case mrNoToAll:
            return "N&o to All";
        case mrYesToAll:
            return "Yes to &All";
        default:
            return "";
    }
}

// CRLF is converted before a lone CR; the other order would turn each "\r\n" into two breaks.
QString DisplayText(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// Fills a Qt box with what `box` shows; the buttons' results by button.
std::map<QAbstractButton*, TModalResult> BuildBox(const TBoxInfo& box, QMessageBox& dialog) {
    dialog.setWindowTitle(QString::fromStdString(box.Caption));
    dialog.setText(DisplayText(box.Text));
    switch (box.Type) {
        case mtWarning:
            dialog.setIcon(QMessageBox::Warning);
            break;
        case mtError:
            dialog.setIcon(QMessageBox::Critical);
            break;
        case mtInformation:
            dialog.setIcon(QMessageBox::Information);
            break;
        case mtConfirmation:
            dialog.setIcon(QMessageBox::Question);
            break;
        default:
            dialog.setIcon(QMessageBox::NoIcon);
            break;
    }
    // Buttons are added in Buttons order and all share one role; the map, not the role, says what
    // each answers. A DefaultButton or CancelButton not among Buttons sets no default or escape
    // button.
    std::map<QAbstractButton*, TModalResult> results;
    for (TModalResult result : box.Buttons) {
        QPushButton* button = dialog.addButton(QString::fromStdString(ButtonCaption(result)), QMessageBox::ActionRole);
        results[button] = result;
        if (result == box.DefaultButton) dialog.setDefaultButton(button);
        if (result == box.CancelButton) dialog.setEscapeButton(button);
    }
    return results;
}

TModalResult RunRealBox(const TBoxInfo& box) {
    QMessageBox dialog;
    const std::map<QAbstractButton*, TModalResult> results = BuildBox(box, dialog);
    dialog.exec();
    // When no mapped button was clicked (clickedButton gives none, as when the box is closed
    // otherwise), the box answers its CancelButton.
    const auto it = results.find(dialog.clickedButton());
    return it == results.end() ? box.CancelButton : it->second;
}

}  // namespace

std::string SaveBoxScreenshot(const TBoxInfo& box, const std::string& name) {
    QMessageBox dialog;
    BuildBox(box, dialog);
    // The box lays its text out (wrapping a long one) when it is shown.
    dialog.show();
    const std::string path = SaveScreenshot(dialog, name);
    dialog.hide();
    return path;
}

TModalResult ButtonResult(TMsgDlgBtn button) {
    switch (button) {
        case mbYes:
            return mrYes;
        case mbNo:
            return mrNo;
        case mbOK:
            return mrOk;
        case mbCancel:
            return mrCancel;
        case mbAbort:
            return mrAbort;
        case mbRetry:
            return mrRetry;
        case mbIgnore:
            return mrIgnore;
        case mbAll:
            return mrAll;
        case mbNoToAll:
            return mrNoToAll;
        case mbYesToAll:
            return mrYesToAll;
        default:
            return mrNone;
    }
}

std::string TypeName(TMsgDlgType type) {
    switch (type) {
        case mtWarning:
            return "mtWarning";
        case mtError:
            return "mtError";
        case mtInformation:
            return "mtInformation";
        case mtConfirmation:
            return "mtConfirmation";
        default:
            return "mtCustom";
    }
}

TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
    // Example: {mbAbort, mbIgnore} holds neither mbOK nor mbYes, so mbRetry is asked for. It is
    // not in the set, so the five-argument overload falls back to the first shown button, mrAbort.
    const TMsgDlgBtn defaultButton = buttons.Contains(mbOK) ? mbOK : buttons.Contains(mbYes) ? mbYes : mbRetry;
    return MessageDlg(text, type, buttons, helpContext, defaultButton);
}

TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext,
                        TMsgDlgBtn defaultButton) {
    TBoxInfo box;
    box.Text = text;
    box.Type = type;
    box.HelpContext = helpContext;
    switch (type) {
        case mtWarning:
            box.Caption = "Warning";
            break;
        case mtError:
            box.Caption = "Error";
            break;
        case mtInformation:
            box.Caption = "Information";
            break;
        case mtConfirmation:
            box.Caption = "Confirm";
            break;
        default:
            box.Caption = Application().Title();
            break;
    }
    // mbHelp is skipped, so a set holding only mbHelp gets the single OK button added next, like
    // an empty set.
    for (TMsgDlgBtn b : kButtonOrder)
        if (buttons.Contains(b) && b != mbHelp) box.Buttons.push_back(ButtonResult(b));
    if (box.Buttons.empty()) box.Buttons.push_back(mrOk);
    box.DefaultButton = buttons.Contains(defaultButton) ? ButtonResult(defaultButton) : box.Buttons.front();
    // Cancel if in the set, else No, else mrOk; the chosen answer need not be one of the shown
    // buttons.
    box.CancelButton = buttons.Contains(mbCancel) ? mrCancel : buttons.Contains(mbNo) ? mrNo : mrOk;
    return ShowBox(box);
}

void ErrorDlg(const std::string& text) { MessageDlg(text, mtError, {mbOK}); }

// Built directly rather than through MessageDlg: the caption is the application title, no icon is
// shown, and OK answers Enter, Escape and an unattended run.
void ShowMessage(const std::string& text) {
    TBoxInfo box;
    box.Caption = Application().Title();
    box.Text = text;
    box.Type = mtCustom;
    box.Buttons = {mrOk};
    box.DefaultButton = mrOk;
    box.CancelButton = mrOk;
    ShowBox(box);
}

// Example: MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2 is 0x123. Nibble 3 gives Yes, No,
// Cancel; nibble 2 gives mtConfirmation; index 1 makes mrNo the default, with mrCancel for Escape.
TBoxInfo MessageBoxInfo(const std::string& text, const std::string& caption, unsigned flags) {
    TBoxInfo box;
    box.Text = text;
    box.Caption = caption;
    switch (flags & 0xF) {
        case MB_OKCANCEL:
            box.Buttons = {mrOk, mrCancel};
            break;
        case MB_ABORTRETRYIGNORE:
            box.Buttons = {mrAbort, mrRetry, mrIgnore};
            break;
        case MB_YESNOCANCEL:
            box.Buttons = {mrYes, mrNo, mrCancel};
            break;
        case MB_YESNO:
            box.Buttons = {mrYes, mrNo};
            break;
        case MB_RETRYCANCEL:
            box.Buttons = {mrRetry, mrCancel};
            break;
        default:
            box.Buttons = {mrOk};
            break;
    }
    switch (flags & 0xF0) {
        case MB_ICONSTOP:
            box.Type = mtError;
            break;
        case MB_ICONQUESTION:
            box.Type = mtConfirmation;
            break;
        case MB_ICONEXCLAMATION:
            box.Type = mtWarning;
            break;
        case MB_ICONINFORMATION:
            box.Type = mtInformation;
            break;
        default:
            box.Type = mtCustom;
            break;
    }
    // The third nibble is a zero-based index. MB_DEFBUTTON3 on the two-button MB_YESNO box is out
    // of range and falls back to the first button.
    const size_t defaultIndex = (flags & 0xF00) >> 8;
    box.DefaultButton = box.Buttons[defaultIndex < box.Buttons.size() ? defaultIndex : 0];
    // Escape answers Cancel where there is one; a box with OK alone answers OK; others cannot be escaped,
    // and their cancel answer is only used when such a box is closed otherwise.
    box.CancelButton = box.Buttons.size() == 1 ? mrOk : box.Buttons.back() == mrCancel ? mrCancel : box.DefaultButton;
    return box;
}

// A modal result shares its numbers with the ID answers (mrYes == IDYES), so it is returned as the
// int unchanged.
int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    return ShowBox(MessageBoxInfo(text, caption, flags));
}

void WriteBoxToStandardError(const TBoxInfo& box) {
    // Line breaks become "\n", so one box may span several output lines. Flushing puts it out
    // before whatever follows.
    const std::string line = box.Caption + ": " + DisplayText(box.Text).toStdString() + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

// An unattended run never shows or waits, even with a responder, which only records the box and
// the default taken. Otherwise a responder answers; with neither responder nor display the box
// goes to standard error; only then is a real box run.
TModalResult ShowBox(const TBoxInfo& box) {
    TApplication& app = Application();
    if (app.Unattended()) {
        WriteBoxToStandardError(box);
        if (TScriptedResponder* responder = CurrentResponder()) responder->NoteUnattendedBox(box, box.DefaultButton);
        return box.DefaultButton;
    }
    TScriptedResponder* responder = CurrentResponder();
    if (!responder && !HasDisplay()) {
        WriteBoxToStandardError(box);
        return box.DefaultButton;
    }
    // Both the responder's answer and a real box run inside RunOverActiveForm, so the active form
    // loses activation either way.
    return app.RunOverActiveForm([&] { return responder ? responder->AnswerBox(box) : RunRealBox(box); });
}

}  // namespace ui
