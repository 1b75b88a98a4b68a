#include "platform/ui/Application.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/rtl/Clock.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Guard.h"
#include "platform/ui/GuestCopy.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/SeamHooks.h"
#include "platform/win/Help.h"
#include "platform/win/TopLevelWindows.h"

namespace ui {

TApplication::TApplication() { InstallSeamHooks(); }

namespace {
// Never destroyed in a program: forms and Qt objects it refers to are gone before static destruction.
// A guest copy releases it before its library is unloaded.
TApplication* instance = nullptr;
}  // namespace

TApplication& TApplication::Instance() {
    if (!instance) instance = new TApplication();
    return *instance;
}

void ReleaseApplication() {
    if (!instance) return;
    instance->Reset();
    delete instance;
    instance = nullptr;
}

TApplication& Application() { return TApplication::Instance(); }

void TApplication::SetTitle(const std::string& title) {
    title_ = title;
    PublishApplicationWindow();
}

std::string TApplication::ExeName() const {
    const auto& args = CommandLine();
    return args.empty() ? std::string() : args.front();
}

QFont TApplication::DefaultFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    // Unhinted advances: text widths do not depend on the machine's hinting settings.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

void TApplication::UseDefaultFont() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QApplication::setFont(DefaultFont());
    QApplication::setStyle(new TFormStyle);
}

namespace {

void UseDefaultFontAtStart() { TApplication::UseDefaultFont(); }

// True when this code is part of the program itself, not of a library loaded at run time: QtCore keeps
// the functions registered to run when an application object is made, and a library unloaded after
// registering one would leave it pointing into freed code (and would restyle its host).
bool InMainProgram() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&UseDefaultFontAtStart), &info) || !info.dli_fname) return false;
    char self[PATH_MAX];
    char here[PATH_MAX];
    return realpath("/proc/self/exe", self) && realpath(info.dli_fname, here) && std::strcmp(self, here) == 0;
}

// Every QApplication the program makes starts with the forms' font and style.
const bool kDefaultFontRegistered = [] {
    if (InMainProgram()) qAddPreRoutine(UseDefaultFontAtStart);
    return true;
}();

}  // namespace

void TApplication::Initialize() {
    if (initialized_ || IsGuestCopy()) return;
    initialized_ = true;
    QApplication::setQuitOnLastWindowClosed(false);
    // The run-time helpers' waits (Delay) keep the windows served.
    rtl::SetProcessMessagesHook([] { Application().ProcessMessages(); });
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TApplication::Idle);
    // The platform's own activation counts only with a real display, and only once the state has settled:
    // focus moving between the program's own windows passes through a brief inactive state.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState) {
        if (!HasDisplay()) return;
        QTimer::singleShot(0, this, [this] {
            Guard([this] {
                if (transitions_ > 0) return;
                if (QGuiApplication::applicationState() == Qt::ApplicationActive)
                    Activate();
                else
                    Deactivate();
            });
        });
    });
}

void TApplication::AdoptForm(TForm* form, bool asMain) {
    owned_.push_back(form);
    if (asMain) mainForm_ = form;
}

void TApplication::Run() {
    Initialize();
    if (mainForm_ && !terminated_) Guard([this] { mainForm_->ShowAsMainForm(); });
    if (!terminated_) {
        QEventLoop loop;
        mainLoop_ = &loop;
        while (!terminated_) loop.exec();
        mainLoop_ = nullptr;
    }
    ReleaseOwnedForms();
}

void TApplication::Terminate() {
    terminated_ = true;
    for (QEventLoop* loop : loops_) loop->exit(0);
    if (mainLoop_) mainLoop_->exit(0);
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::HandleException(const std::exception& error) {
    try {
        if (OnException) {
            OnException(error);
            return;
        }
        ShowException(error);
    } catch (const std::exception& nested) {
        std::fprintf(stderr, "Exception in the exception handler: %s\n", nested.what());
        std::fflush(stderr);
    }
}

void TApplication::ShowException(const std::exception& error) {
    // The class library ends the shown message with a period when it ends with a letter or digit.
    std::string message = error.what();
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    MessageBox(message, title_, MB_OK | MB_ICONSTOP);
}

void TApplication::Idle() {
    if (inIdle_ || !OnIdle) return;
    inIdle_ = true;
    bool done = true;
    Guard([&] { OnIdle(done); });
    inIdle_ = false;
    // Not done: run again before the loop waits for the next event.
    if (!done) QTimer::singleShot(0, this, [] {});
}

void TApplication::Activate() {
    if (active_) return;
    active_ = true;
    if (OnActivate) OnActivate();
}

void TApplication::Deactivate() {
    if (!active_) return;
    active_ = false;
    if (OnDeactivate) OnDeactivate();
}

TForm* TApplication::ActiveForm() const {
    for (auto it = activation_.rbegin(); it != activation_.rend(); ++it)
        if (*it) return it->data();
    return nullptr;
}

void TApplication::ActivateForm(TForm& form) {
    TForm* current = ActiveForm();
    if (current == &form && form.IsActive()) return;
    if (current && current != &form && current->IsActive()) Guard([current] { current->DoDeactivate(); });
    std::erase_if(activation_, [&](const QPointer<TForm>& f) { return f.isNull() || f == &form; });
    activation_.emplace_back(&form);
    form.DoActivate();
}

void TApplication::FormDeactivated(TForm& form) {
    const bool wasTop = ActiveForm() == &form;
    std::erase_if(activation_, [&](const QPointer<TForm>& f) { return f.isNull() || f == &form; });
    if (form.IsActive()) Guard([&form] { form.DoDeactivate(); });
    if (!wasTop) return;
    if (TForm* next = ActiveForm(); next && !next->IsActive()) Guard([next] { next->DoActivate(); });
}

void TApplication::FormDestroyed(TForm& form) {
    std::erase_if(activation_, [&](const QPointer<TForm>& f) { return f.isNull() || f == &form; });
    std::erase(owned_, &form);
    if (mainForm_ == &form) mainForm_ = nullptr;
}

TForm* TApplication::SuspendActivation() {
    ++transitions_;
    TForm* form = ActiveForm();
    if (form && form->IsActive()) Guard([form] { form->DoDeactivate(); });
    return form;
}

void TApplication::ResumeActivation(TForm* form) {
    --transitions_;
    // The form may have gone while the box was open; only the form still on top gets the activation back.
    if (form && ActiveForm() == form && !form->IsActive()) Guard([form] { form->DoActivate(); });
}

void TApplication::RegisterLoop(QEventLoop* loop) { loops_.push_back(loop); }

void TApplication::UnregisterLoop(QEventLoop* loop) { std::erase(loops_, loop); }

bool TApplication::HelpCommand(unsigned command, long data) {
    return win::WinHelp(HelpFile, command, static_cast<std::uint64_t>(data));
}

bool TApplication::HelpCommand(unsigned command, const std::string& key) {
    return win::WinHelp(HelpFile, command, key);
}

bool TApplication::HelpContext(long context) { return HelpCommand(win::HELP_CONTEXT, context); }

void TApplication::BringToFront() { BringWindowToFront(mainForm_.data()); }

void BringWindowToFront(QWidget* window) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != window) {
        if (window && window->isVisible()) {
            if (window->isMinimized()) window->showNormal();
            window->raise();
        }
        window = modal;
    }
    if (!window) return;
    window->showNormal();
    window->raise();
    window->activateWindow();
}

const std::vector<std::string>& TApplication::CommandLine() const {
    if (!commandLineSet_) {
        commandLine_.clear();
        for (const QString& arg : QCoreApplication::arguments()) commandLine_.push_back(arg.toStdString());
        if (!commandLine_.empty()) commandLine_.front() = QCoreApplication::applicationFilePath().toStdString();
        commandLineSet_ = true;
    }
    return commandLine_;
}

void TApplication::SetCommandLine(std::vector<std::string> arguments) {
    commandLine_ = std::move(arguments);
    commandLineSet_ = true;
}

void TApplication::Beep() {
    ++beepCount_;
    if (HasDisplay()) QApplication::beep();
}

void TApplication::ReleaseOwnedForms() {
    while (!owned_.empty()) {
        TForm* form = owned_.back();
        owned_.pop_back();
        TFormDeleter()(form);
    }
}

void TApplication::Reset() {
    for (QEventLoop* loop : loops_) loop->exit(0);
    ReleaseOwnedForms();
    activation_.clear();
    mainForm_ = nullptr;
    title_.clear();
    terminated_ = false;
    active_ = false;
    unattended_ = false;
    beepCount_ = 0;
    transitions_ = 0;
    commandLineSet_ = false;
    OnException = nullptr;
    OnIdle = nullptr;
    OnActivate = nullptr;
    OnDeactivate = nullptr;
    HelpFile.clear();
    if (handle_) win::WithdrawWindow(handle_);
    handle_ = 0;
}

void TApplication::PublishApplicationWindow() {
    if (IsGuestCopy()) return;
    if (handle_) {
        win::SetWindowText(handle_, title_);
        return;
    }
    // The application's own window: what single-instance checks look for by class and title. Bringing it
    // to the front shows the main form; closing it closes the main form.
    handle_ = win::PublishWindow("TApplication", title_, [this](const win::Message& m) {
        Guard([&] {
            if (m.message == win::kBringToFrontMessage) BringToFront();
            if (m.message == win::WM_CLOSE) {
                if (mainForm_)
                    mainForm_->Close();
                else
                    Terminate();
            }
        });
    });
}

int ParamCount() { return std::max(0, static_cast<int>(Application().CommandLine().size()) - 1); }

std::string ParamStr(int index) {
    const auto& args = Application().CommandLine();
    return index >= 0 && index < static_cast<int>(args.size()) ? args[index] : std::string();
}

void MessageBeep(unsigned type) { Application().Beep(); }

}  // namespace ui
