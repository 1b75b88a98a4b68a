// The scripted responder: the test seam that answers message boxes, modal forms and common dialogs.
//
// Boxes are answered in the order they were expected; each expectation may assert the text, caption, type
// and buttons. Modal forms and common dialogs are answered per class name by a function that may work the
// form's controls and returns the result. Whatever is shown is recorded. A box without an expectation, a
// box that does not match, or a modal run of a class without an answer is a failure: it goes to the
// failure handler (a test's handler fails the test with the box's text) and the box takes its default.
//
// A responder constructed in a test installs itself for its lifetime. A program started as a process by a
// test loads one from the file named by HORALIS_RESPONDER (see LoadFile for its lines) and appends what it
// showed to that file's name + ".out".
#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/MessageBoxes.h"
#include "platform/ui/ModalResult.h"

namespace ui {

// Implemented by common dialogs: a scripted value from a responder file (a file name, a folder, a find
// text) is put into the dialog before it answers.
class TScriptedValueTarget {
public:
    virtual ~TScriptedValueTarget() = default;
    virtual void SetScriptedValue(const std::string& value) = 0;
};

struct TBoxExpectation {
    TModalResult Answer = mrOk;
    std::optional<std::string> Text;
    std::optional<std::string> Caption;
    std::optional<TMsgDlgType> Type;
    std::optional<std::vector<TModalResult>> Buttons;
    // Runs while the box stands, before it is answered (what other programs do meanwhile).
    std::function<void()> WhileShown;

    TBoxExpectation& WithText(std::string text) {
        Text = std::move(text);
        return *this;
    }
    TBoxExpectation& WithCaption(std::string caption) {
        Caption = std::move(caption);
        return *this;
    }
    TBoxExpectation& WithType(TMsgDlgType type) {
        Type = type;
        return *this;
    }
    TBoxExpectation& WithButtons(std::vector<TModalResult> buttons) {
        Buttons = std::move(buttons);
        return *this;
    }
    TBoxExpectation& Meanwhile(std::function<void()> action) {
        WhileShown = std::move(action);
        return *this;
    }
};

struct TShownBox {
    TBoxInfo Box;
    TModalResult Answer = mrNone;
    bool Unattended = false;  // written to standard error, not answered by the script
};

struct TShownModal {
    std::string ClassName;
    std::string Caption;
    TModalResult Answer = mrNone;
};

class TScriptedResponder {
public:
    using FailureHandler = std::function<void(const std::string& message)>;
    using ModalAnswer = std::function<TModalResult(QObject& subject)>;

    // Installs the responder until it is destroyed (the previous one comes back then). Without a failure
    // handler failures go to standard error and Failures().
    explicit TScriptedResponder(FailureHandler onFailure = {});
    virtual ~TScriptedResponder();
    TScriptedResponder(const TScriptedResponder&) = delete;
    TScriptedResponder& operator=(const TScriptedResponder&) = delete;

    // Reads a responder file; raises rtl::Exception naming the line that cannot be read. Lines (tab
    // separated, "#" starts a comment, text fields escape \r \n \t and \\):
    //   box <answer> [<text>]                    next box answered, its text asserted when given
    //   modal <ClassName> <answer> [<value>]      every modal run of the class; the value goes to a dialog
    static std::unique_ptr<TScriptedResponder> LoadFile(const std::string& path);

    // Expects the next box and answers it.
    TBoxExpectation& ExpectBox(TModalResult answer);
    // Answers every modal run of className.
    void AnswerModal(const std::string& className, ModalAnswer answer);
    void AnswerModal(const std::string& className, TModalResult answer);
    bool HasModalAnswer(const std::string& className) const { return modalAnswers_.count(className) > 0; }
    template <typename T>
    void AnswerModalAs(const std::string& className, std::function<TModalResult(T&)> answer) {
        AnswerModal(className, [className, answer, this](QObject& subject) -> TModalResult {
            if (T* typed = dynamic_cast<T*>(&subject)) return answer(*typed);
            Fail("modal " + className + " is not of the expected type");
            return mrCancel;
        });
    }

    // Appends what is shown to this file (one line each).
    void SetRecordFile(const std::string& path) { recordFile_ = path; }

    const std::vector<TShownBox>& Boxes() const { return boxes_; }
    const std::vector<TShownModal>& Modals() const { return modals_; }
    const std::vector<std::string>& Failures() const { return failures_; }
    size_t PendingBoxes() const { return expected_.size(); }

    // --- the seam's side ---
    TModalResult AnswerBox(const TBoxInfo& box);
    void NoteUnattendedBox(const TBoxInfo& box, TModalResult answer);
    TModalResult AnswerModal(const std::string& className, const std::string& caption, QObject& subject);
    void NoteUnanswered(const std::string& caption, const std::string& className);
    void Fail(const std::string& message);

private:
    void Record(const std::string& line);

    FailureHandler onFailure_;
    TScriptedResponder* previous_ = nullptr;
    std::deque<TBoxExpectation> expected_;
    std::map<std::string, ModalAnswer> modalAnswers_;
    std::vector<TShownBox> boxes_;
    std::vector<TShownModal> modals_;
    std::vector<std::string> failures_;
    std::string recordFile_;
};

// The installed responder; when none is installed, the one of the HORALIS_RESPONDER file (loaded once per
// process); else null.
TScriptedResponder* CurrentResponder();

// Escapes and unescapes the text fields of responder files and records.
std::string EscapeField(const std::string& text);
std::string UnescapeField(const std::string& text);

}  // namespace ui
