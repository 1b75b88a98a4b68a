/*
 * Implements TForm. Border styles become Qt window flags. Each Do* life-cycle method runs the
 * virtual hook and then the bound function. ShowModal chooses one way to finish a modal run: the
 * form closed itself while being shown, a guest copy, a self-driving loop, a scripted responder, a
 * reported cancel without a display, or a real modal loop. Closing goes through the close query
 * and DoClose: TryEndModal does this for modal runs and Close for modeless ones, and
 * SetModalResult wakes the loop so it can try to end. The close box, Escape, reject and done all
 * lead into these paths, and the window-directory entry lives from show to hide.
 */
#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

#include "platform/rtl/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/FormPublication.h"
#include "platform/ui/Guard.h"
#include "platform/ui/GuestCopy.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/Responder.h"

namespace ui {

TForm::TForm(QWidget* owner) : QDialog(owner) {
    // Owned forms stay top-level windows; the owner only decides their lifetime.
    SetBorderStyle(bsSizeable);
}

// bsSingle and bsSizeable get the same flags, and the size grip is off for every style. In Qt,
// setWindowFlags on a visible widget hides it, so the form must be shown again after a change
// while it is visible.
void TForm::SetBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    const Qt::WindowFlags frame = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    switch (style) {
        case bsNone:
            setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
            break;
        case bsSingle:
        case bsSizeable:
            setWindowFlags(Qt::Window | frame | Qt::WindowMinMaxButtonsHint);
            break;
        case bsDialog:
            setWindowFlags(Qt::Dialog | frame);
            break;
        case bsToolWindow:
        case bsSizeToolWin:
            setWindowFlags(Qt::Tool | frame);
            break;
    }
    setSizeGripEnabled(false);
}

TForm::~TForm() {
    publication_.reset();
    Application().FormDestroyed(*this);
}

std::string TForm::Caption() const { return windowTitle().toStdString(); }

void TForm::SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

std::string TForm::ClassName() const {
    if (!className_.empty()) return className_;
    std::string name = metaObject()->className();
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// exit only makes loop.exec in RunModalLoop return. The loop then calls TryEndModal, and if the
// close query refuses, the result goes back to mrNone and the loop waits again.
void TForm::SetModalResult(TModalResult result) {
    modalResult_ = result;
    // The loop looks at the result once the current handler has returned.
    if (inModal_ && result != mrNone && modalLoop_) modalLoop_->exit(0);
}

void TForm::SetCancelButton(QAbstractButton* button) { cancelButton_ = button; }

void TForm::BindModalResult(QAbstractButton* button, TModalResult result) {
    Connect(button, &QAbstractButton::clicked, this, [this, result] { SetModalResult(result); });
}

namespace {
// A function-local static exists on first use, so the hook can be set from anywhere regardless of
// static initialisation order.
std::function<bool()>& ClockDrivenIdleHook() {
    static std::function<bool()> hook;
    return hook;
}
}  // namespace

void SetClockDrivenIdle(std::function<bool()> advance) { ClockDrivenIdleHook() = std::move(advance); }

// Returns a copy. RunModalLoop then keeps its own function for the whole run even if
// SetClockDrivenIdle replaces the hook meanwhile.
static std::function<bool()> ClockDrivenIdle() { return ClockDrivenIdleHook(); }

// Throws if the form is already in a modal run or visible. finish runs on both normal and
// exceptional exit, so the form is always hidden and made non-modal again. DoShow comes before the
// window appears, so an exception from FormShow reaches the caller with nothing shown.
TModalResult TForm::ShowModal() {
    if (inModal_ || isVisible()) throw rtl::Exception("Cannot make a visible window modal");
    TApplication& app = Application();
    modalResult_ = mrNone;
    inModal_ = true;
    auto finish = [&] {
        inModal_ = false;
        HideForm();
        setWindowModality(Qt::NonModal);
    };
    try {
        DoShow();
        setWindowModality(Qt::ApplicationModal);
        setVisible(true);
        app.ActivateForm(*this);

        TScriptedResponder* responder = CurrentResponder();
        if (modalResult_ != mrNone && TryEndModal()) {
            // The form closed itself while it was shown (a progress dialog whose work ran in its first
            // activation): nobody has anything left to answer.
        } else if (IsGuestCopy()) {
            // A guest copy always runs the real loop and never consults the responder or the
            // display check.
            RunModalLoop();
        } else if (drivesItself_ && (!responder || !responder->HasModalAnswer(ClassName()))) {
            // Without a clock-driven idle step the form's own timers wake the loop as usual.
            RunModalLoop(ClockDrivenIdle());
        } else if (responder) {
            // The answer falls back in two steps. With no answer from the responder, the form's
            // own result is used; if that is mrNone too, mrCancel. Example: the responder leaves
            // mrNone and the form set nothing, so the result is mrCancel.
            TModalResult answer = responder->AnswerModal(ClassName(), Caption(), *this);
            if (answer == mrNone) answer = modalResult_;
            if (answer == mrNone) answer = mrCancel;
            modalResult_ = answer;
            // TryEndModal resets the result to mrNone on refusal. The failure is reported and the
            // answer is put back, so ShowModal still returns it.
            if (!TryEndModal()) {
                responder->Fail(ClassName() + " refused to close with " + ModalResultName(answer));
                modalResult_ = answer;
            }
        } else if (!HasDisplay() || app.Unattended()) {
            // With no display, or in an unattended run without a responder, nobody can answer. The
            // run is reported and cancelled without entering a loop.
            ReportUnanswered(Caption(), ClassName());
            modalResult_ = mrCancel;
        } else {
            RunModalLoop();
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return modalResult_;
}

// modalLoop_ points at the local loop only during the run and is cleared at the end, so
// SetModalResult never exits a finished loop. Without whenIdle, exec blocks until SetModalResult
// exits it. With whenIdle, each pass serves the pending events once and then advances the idle
// step.
TModalResult TForm::RunModalLoop(const std::function<bool()>& whenIdle) {
    TApplication& app = Application();
    QEventLoop loop;
    modalLoop_ = &loop;
    app.RegisterLoop(&loop);
    for (;;) {
        // Application termination ends the run with mrCancel, without the close query.
        if (app.Terminated()) {
            modalResult_ = mrCancel;
            break;
        }
        if (modalResult_ != mrNone && TryEndModal()) break;
        if (!whenIdle) {
            loop.exec(QEventLoop::DialogExec);
            continue;
        }
        loop.processEvents(QEventLoop::AllEvents);
        // A result set by the events just served is tried first, before the clock is moved on.
        if (modalResult_ != mrNone) continue;
        if (!whenIdle()) {
            // No timer is armed and nothing else can end the run.
            ReportUnanswered(Caption(), ClassName());
            modalResult_ = mrCancel;
            break;
        }
    }
    app.UnregisterLoop(&loop);
    modalLoop_ = nullptr;
    return modalResult_;
}

// The result is captured first so that hooks changing modalResult_ cannot alter what the form
// closes with. Guard handles exceptions from the hooks, and ended then stays false. Example: OK
// sets mrOk, FormCloseQuery clears canClose, so the result becomes mrNone and the form stays open.
bool TForm::TryEndModal() {
    const TModalResult result = modalResult_;
    bool ended = false;
    Guard([&] {
        if (!DoCloseQuery()) return;
        const TCloseAction action = DoClose(caHide);
        if (action == caNone) return;
        // caFree only schedules deletion after the current event, so the modal run can still
        // finish on this form.
        if (action == caFree) Release();
        ended = true;
    });
    modalResult_ = ended ? result : mrNone;
    return ended;
}

// OnShow runs before the window becomes visible, then the form is raised and activated.
void TForm::Show() {
    DoShow();
    setVisible(true);
    raise();
    Application().ActivateForm(*this);
}

void TForm::ShowAsMainForm() {
    DoShow();
    setVisible(true);
    raise();
    Application().Activate();
    Application().ActivateForm(*this);
}

void TForm::Hide() { HideForm(); }

// Returns 0 while the form is not published: hidden, not yet shown, or a guest copy.
win::HWND TForm::Handle() const { return publication_ ? publication_->Handle() : 0; }

void TForm::HideForm() {
    if (isVisible()) setVisible(false);
    // FormDeactivated is reported even if the form was already hidden.
    Application().FormDeactivated(*this);
}

void TForm::Close() {
    // A modal form only gets mrCancel here. The modal loop then runs the close query through
    // TryEndModal.
    if (inModal_) {
        SetModalResult(mrCancel);
        return;
    }
    if (!DoCloseQuery()) return;
    const TCloseAction action = DoClose(caHide);
    if (action == caNone) return;
    // For the main form, any action other than caNone ends the application instead of hiding the
    // form.
    if (this == Application().MainForm()) {
        Application().Terminate();
        return;
    }
    switch (action) {
        case caMinimize:
            showMinimized();
            break;
        case caFree:
            HideForm();
            Release();
            break;
        default:
            HideForm();
            break;
    }
}

// Deletion waits for the event loop, so the handler that called Release can finish on a live
// object. With this as context, the queued call is dropped if the form is deleted another way
// first.
void TForm::Release() {
    QTimer::singleShot(0, this, [this] {
        DoDestroy();
        delete this;
    });
}

void TForm::DoCreate() {
    FormCreate();
    if (OnCreate) OnCreate();
}

void TForm::DoShow() {
    FormShow();
    if (OnShow) OnShow();
}

void TForm::DoActivate() {
    active_ = true;
    FormActivate();
    if (OnActivate) OnActivate();
    emit Activated();
}

void TForm::DoDeactivate() {
    active_ = false;
    FormDeactivate();
    if (OnDeactivate) OnDeactivate();
}

bool TForm::DoCloseQuery() {
    bool canClose = true;
    FormCloseQuery(canClose);
    if (OnCloseQuery) OnCloseQuery(canClose);
    return canClose;
}

TCloseAction TForm::DoClose(TCloseAction action) {
    FormClose(action);
    if (OnClose) OnClose(action);
    return action;
}

void TForm::DoDestroy() {
    // DoDestroy can be reached from both Release and TFormDeleter. The flag lets OnDestroy run
    // once.
    if (destroyed_) return;
    destroyed_ = true;
    FormDestroy();
    if (OnDestroy) OnDestroy();
}

void TForm::DoMessage(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    WndProc(message, wParam, lParam);
    if (OnMessage) OnMessage(message, wParam, lParam);
}

void TForm::closeEvent(QCloseEvent* event) {
    // The close box runs the class library's close: the form decides whether and how it closes.
    event->ignore();
    Guard([this] { Close(); });
}

void TForm::keyPressEvent(QKeyEvent* event) {
    // Only a plain Escape is caught. It is accepted even without a usable cancel button, so
    // QDialog's own Escape handling never closes the form.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (cancelButton_ && cancelButton_->isEnabled() && cancelButton_->isVisible()) cancelButton_->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (IsGuestCopy()) return;  // the host's windows only are published
    // The entry is created once per showing and dropped again in hideEvent. Update publishes the
    // current title.
    if (!publication_) publication_ = std::make_unique<TFormPublication>(*this);
    publication_->Update();
}

void TForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // A spontaneous hide event, as on minimising, leaves isVisible true and keeps the entry.
    if (!isVisible()) publication_.reset();
}

void TForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange && publication_) publication_->Update();
    // With a real display the user may switch between the program's own modeless windows.
    if (event->type() == QEvent::ActivationChange && HasDisplay() && isActiveWindow() && !active_ && isVisible() &&
        !Application().InTransition())
        Guard([this] { Application().ActivateForm(*this); });
}

void TForm::reject() { done(QDialog::Rejected); }

// QDialog::done is never called. Accepted becomes mrOk and any other result mrCancel in a modal
// run; outside a run, the form's own Close runs.
void TForm::done(int result) {
    Guard([&] {
        if (inModal_)
            SetModalResult(result == QDialog::Accepted ? mrOk : mrCancel);
        else
            Close();
    });
}

// A null form is ignored. DoDestroy runs under the guard, so an exception from OnDestroy still
// lets the form be deleted.
void TFormDeleter::operator()(TForm* form) const {
    if (!form) return;
    Guard([form] { form->DoDestroy(); });
    delete form;
}

}  // namespace ui
