// The application object: title, forms created at start, the message loop, activation, the idle event,
// the application-wide exception handler, the unattended flag, help requests and the command line.
//
// One per process, reached through ui::Application(). It works on the QApplication that main (or the test
// main) created. Activation is fired by the layer itself: the application's OnActivate when the program
// starts and when it gains activation from another program; a form's OnActivate whenever it becomes the
// active form, which includes every time a modal form or a message box shown over it closes.
#pragma once

#include <QFont>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ModalResult.h"

class QEventLoop;
class QWidget;

namespace ui {

class TForm;

class TApplication : public QObject {
    Q_OBJECT

public:
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    static TApplication& Instance();

    // Title of the application; setting it publishes the "TApplication" window entry under that title.
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);
    // Full path of the program file.
    std::string ExeName() const;

    // The font every form and control starts with: Liberation Sans at 11 pixels, whose average character
    // width and line height lie within a pixel of the 8-point default the forms' pixel sizes were laid out
    // for (96 dots per inch), so that captions fit the boxes they were given. Pixels are pixels at 96 dots
    // per inch: on a high-density screen Qt scales whole forms by its device-pixel ratio.
    static QFont DefaultFont();
    // Sets the default font and the forms' style (FormStyle.h: the same metrics and look on every machine,
    // whatever the desktop), and maps the faces that forms name to the installed metric-compatible ones. Runs by itself
    // when the QApplication of a program that links this layer is made.
    static void UseDefaultFont();

    // Connects the idle event, the platform's application activation and the process-messages hook.
    // Idempotent; forms and boxes work without it.
    void Initialize();

    // Creates a form owned by the application: constructs it, stores it in reference (and as MainForm when
    // it is the first), then runs its OnCreate. An exception from the constructor or OnCreate leaves here
    // with the form released and reference reset.
    template <typename T, typename... Args>
    void CreateForm(T*& reference, Args&&... args);

    // Shows the main form and serves messages until Terminate (or the main form closes); then releases
    // the forms the application owns, last created first.
    void Run();
    // Asks the message loop and every modal run to end (modal runs answer mrCancel).
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Serves every pending event and returns.
    void ProcessMessages();

    // The program's OnException when bound, else ShowException.
    void HandleException(const std::exception& error);
    // The application's own error box: the message under the title (an OnException passes on what it does
    // not handle itself).
    void ShowException(const std::exception& error);
    std::function<void(const std::exception&)> OnException;
    // Fired when the event queue has emptied, also while a modal run or box is open. Leave done false to
    // be called again before the loop waits.
    std::function<void(bool& done)> OnIdle;
    // Activation of the application as a whole.
    std::function<void()> OnActivate;
    std::function<void()> OnDeactivate;
    // Fire the application's activation; only a change of state fires its handler.
    void Activate();
    void Deactivate();
    bool Active() const { return active_; }

    TForm* MainForm() const { return mainForm_; }
    // The form that currently has the activation (top of the activation stack), or null.
    TForm* ActiveForm() const;

    // The Windows message box: MB_ flags pick buttons, icon and default; returns IDOK..IDNO.
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags = MB_OK);

    // Unattended runs never block: boxes go to standard error and return their default button.
    bool Unattended() const { return unattended_; }
    void SetUnattended(bool unattended) { unattended_ = unattended; }

    // Help requests go to the help recorder of the Windows services layer.
    std::string HelpFile;
    bool HelpCommand(unsigned command, long data);
    // Commands whose data is a text (HELP_PARTIALKEY).
    bool HelpCommand(unsigned command, const std::string& key);
    bool HelpContext(long context);

    // Brings the main form to the front as BringWindowToFront does (what bringing the application to the front
    // does).
    void BringToFront();
    // Handle of the application's "TApplication" entry (0 until the title is set).
    std::uint64_t Handle() const { return handle_; }

    // The command line: element 0 is the program path. Taken from the QApplication unless replaced.
    const std::vector<std::string>& CommandLine() const;
    void SetCommandLine(std::vector<std::string> arguments);

    // Number of MessageBeep calls, for tests of the Parts' beeps.
    int BeepCount() const { return beepCount_; }
    void Beep();

    // Releases the forms the application owns and forgets handlers, title and state; for test fixtures.
    void Reset();

    // --- used by the layer's forms and boxes ---
    // Makes form the active form: the previous one gets OnDeactivate (guarded), form gets OnActivate
    // (its exception leaves to the caller).
    void ActivateForm(TForm& form);
    // The form leaves the activation stack; when it was the active one, the next form below is activated.
    void FormDeactivated(TForm& form);
    // Forgets a form that is being destroyed, without events.
    void FormDestroyed(TForm& form);
    // Around a box or common dialog: the active form loses activation and gets it back afterwards.
    TForm* SuspendActivation();
    void ResumeActivation(TForm* form);
    // Runs a box or common dialog between the two, giving the activation back also when run raises.
    template <class Run>
    auto RunOverActiveForm(Run&& run) {
        TForm* below = SuspendActivation();
        try {
            auto result = run();
            ResumeActivation(below);
            return result;
        } catch (...) {
            ResumeActivation(below);
            throw;
        }
    }
    bool InTransition() const { return transitions_ > 0; }
    // Modal loops register so that Terminate ends them.
    void RegisterLoop(QEventLoop* loop);
    void UnregisterLoop(QEventLoop* loop);

private:
    TApplication();
    void AdoptForm(TForm* form, bool asMain);
    void ReleaseOwnedForms();
    void Idle();
    void PublishApplicationWindow();

    std::string title_;
    bool initialized_ = false;
    bool terminated_ = false;
    bool active_ = false;
    bool unattended_ = false;
    bool inIdle_ = false;
    int beepCount_ = 0;
    int transitions_ = 0;
    std::uint64_t handle_ = 0;
    QPointer<TForm> mainForm_;
    std::vector<QPointer<TForm>> activation_;
    std::vector<TForm*> owned_;
    std::vector<QEventLoop*> loops_;
    QEventLoop* mainLoop_ = nullptr;
    mutable std::vector<std::string> commandLine_;
    mutable bool commandLineSet_ = false;
};

// The application object of this process.
TApplication& Application();

// What a request from another program to bring a window of this one to the front does: shows the window
// normally, raises and activates it. While a modal window runs, the user is in that one: it comes to the front
// and is activated instead, over the window when that is shown, and a window not yet shown (a main form whose
// creation runs the modal window) stays hidden.
void BringWindowToFront(QWidget* window);

// Number of command-line parameters after the program path.
int ParamCount();
// Parameter index (1..ParamCount); 0 is the program path; "" outside the range.
std::string ParamStr(int index);

// Sounds the system beep of the given MB_ICON kind.
void MessageBeep(unsigned type = 0);

}  // namespace ui

#include "platform/ui/Form.h"

namespace ui {

template <typename T, typename... Args>
void TApplication::CreateForm(T*& reference, Args&&... args) {
    T* form = new T(std::forward<Args>(args)...);
    reference = form;
    const bool asMain = mainForm_.isNull();
    AdoptForm(form, asMain);
    try {
        form->DoCreate();
    } catch (...) {
        reference = nullptr;
        if (asMain) mainForm_ = nullptr;
        std::erase(owned_, form);
        delete form;
        throw;
    }
}

}  // namespace ui
