// The base of every form and dialog: caption, class name, modal result, modal and modeless showing,
// closing with the close query, and the life-cycle hooks a program form overrides or binds.
//
// Hooks: FormCreate/OnCreate (after construction, through Create<T> or Application.CreateForm),
// FormShow/OnShow, FormActivate/OnActivate (every time the form becomes the active form, also after a
// modal form or box over it closes), FormDeactivate/OnDeactivate, FormCloseQuery/OnCloseQuery,
// FormClose/OnClose, FormDestroy/OnDestroy (before deletion). The virtual hook runs first, then the bound one.
// Exceptions from creation, FormShow and the first activation in ShowModal leave to the caller; later
// ones are handled by the guard (Application.HandleException).
#pragma once

#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/ModalResult.h"
#include "platform/win/TopLevelWindows.h"

class QAbstractButton;
class QEventLoop;

namespace ui {

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

class TForm : public QDialog {
    Q_OBJECT

public:
    explicit TForm(QWidget* owner = nullptr);
    ~TForm() override;

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    // The form's class name ("TfrmMain"): the window class it is published under and the key of per-class
    // modal answers. Defaults to the meta-object's class name without its namespace.
    std::string ClassName() const;
    void SetClassName(const std::string& className) { className_ = className; }

    // Frame of the window: bsSizeable (the default) has minimise and maximise buttons, bsDialog only a close
    // box, bsNone no frame.
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);

    TModalResult ModalResult() const { return modalResult_; }
    // Setting a result other than mrNone during a modal run closes the form with it (after the close query).
    void SetModalResult(TModalResult result);
    // A click on button sets the form's modal result. Bind it before connecting the button's own click
    // handler, so that the handler can take the result back with SetModalResult(mrNone).
    void BindModalResult(QAbstractButton* button, TModalResult result);
    // Escape clicks this button; without one, Escape does nothing (a dialog does not close by itself).
    void SetCancelButton(QAbstractButton* button);

    // Shows the form modally and returns its modal result; through the modal seam (scripted responder,
    // no display, or a real modal loop). A form that sets its modal result while it is being shown (in
    // FormShow or its first activation) closes with it before anybody is asked.
    TModalResult ShowModal();
    bool InModalRun() const { return inModal_; }
    // A form whose modal run drives itself (works from its own timers and sets its modal result when done)
    // runs its real modal loop also without a display, in an unattended run and under a responder that has no
    // answer for its class; a responder that answers the class still answers it. Off by default.
    bool DrivesItself() const { return drivesItself_; }
    void SetDrivesItself(bool value) { drivesItself_ = value; }
    // Shows the form modeless and makes it the active form.
    void Show();
    void Hide();
    // Closes as the class library does: a modal form gets mrCancel; otherwise the close query and OnClose
    // decide; closing the main form ends the application.
    void Close();
    // Deletes the form after the current event (caFree).
    void Release();
    bool IsActive() const { return active_; }
    // The window handle under which the shown form is published; 0 while it is not shown.
    win::HWND Handle() const;

    std::function<void()> OnCreate;
    std::function<void()> OnShow;
    std::function<void()> OnActivate;
    std::function<void()> OnDeactivate;
    std::function<void(bool& canClose)> OnCloseQuery;
    std::function<void(TCloseAction& action)> OnClose;
    std::function<void()> OnDestroy;
    // A window message posted to this form from this or another process (WM_CLOSE closes the form and
    // bringing it to the front raises it before; both reach the handler only if it is bound).
    std::function<void(win::UINT message, win::WPARAM wParam, win::LPARAM lParam)> OnMessage;

    // --- life cycle, run by the layer ---
    void DoCreate();
    void DoShow();
    void DoActivate();
    void DoDeactivate();
    bool DoCloseQuery();
    TCloseAction DoClose(TCloseAction action);
    void DoDestroy();
    void DoMessage(win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    // Shows the main form at the start of the message loop (the application activation comes between the
    // form's OnShow and its OnActivate).
    void ShowAsMainForm();

signals:
    // After the activation hooks; for widgets that live in the form and follow its activation (a report
    // preview in a panel).
    void Activated();

protected:
    virtual void FormCreate() {}
    virtual void FormShow() {}
    virtual void FormActivate() {}
    virtual void FormDeactivate() {}
    virtual void FormCloseQuery(bool& canClose) {}
    virtual void FormClose(TCloseAction& action) {}
    virtual void FormDestroy() {}
    virtual void WndProc(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {}

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;
    void done(int result) override;

private:
    friend class TApplication;
    // The modal loop; with whenIdle it serves the pending events and then runs whenIdle, ending the run with
    // mrCancel when whenIdle answers that nothing is left to wait for.
    TModalResult RunModalLoop(const std::function<bool()>& whenIdle = {});
    bool TryEndModal();
    void HideForm();

    std::string className_;
    TModalResult modalResult_ = mrNone;
    TFormBorderStyle borderStyle_ = bsSizeable;
    bool inModal_ = false;
    bool drivesItself_ = false;
    bool active_ = false;
    bool destroyed_ = false;
    QEventLoop* modalLoop_ = nullptr;
    QPointer<QAbstractButton> cancelButton_;
    std::unique_ptr<class TFormPublication> publication_;
};

// How a self-driving modal loop goes on when it has nothing left to serve while timers are driven by the
// run-time clock (no Qt timer would wake it): the hook moves the clock to the next timer's deadline and fires
// the timers that are due, answering false when no timer is armed. The timers install it while they are
// driven by the clock; without one the loop waits for events as usual.
void SetClockDrivenIdle(std::function<bool()> advance);

// Deleter that runs the form's OnDestroy before deleting it.
struct TFormDeleter {
    void operator()(TForm* form) const;
};
template <typename T>
using FormPtr = std::unique_ptr<T, TFormDeleter>;

// Creates a form for one use (a dialog created, shown and freed by its caller): constructs it and runs its
// OnCreate; an exception from either leaves here.
template <typename T, typename... Args>
FormPtr<T> Create(Args&&... args) {
    // A form whose creation failed is deleted without OnDestroy.
    std::unique_ptr<T> form(new T(std::forward<Args>(args)...));
    form->DoCreate();
    return FormPtr<T>(form.release());
}

}  // namespace ui
