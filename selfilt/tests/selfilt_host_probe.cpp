// A host of libselfilt.so started as a process by the library's tests: it uses both exports first without
// an application object, then as a program with a published window, a responder file and its own boxes,
// frees the library and goes on serving its event loop until another process brings its window to the
// front; then a timer shows one more box and the program ends. What it saw goes to standard output.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageBoxes.h"
#include "selfilt/tests/SelfiltBinding.h"

namespace {

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void HostShowError(const char* text) { Say(std::string("hook box: ") + text); }
void HostDebug(const char* text) { Say(std::string("hook debug: ") + text); }

// Clicks the editor's Cancel as soon as the library shows it.
void CancelEditorWhenShown() {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() != "frmExpression" || !widget->isVisible()) continue;
            poll->stop();
            poll->deleteLater();
            if (auto* cancel = widget->findChild<QPushButton*>("btnCancel")) cancel->click();
            return;
        }
    });
    poll->start(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    {
        selfilt::testing::SelfiltBinding lib;
        if (!lib.Bound()) {
            std::fprintf(stderr, "cannot bind the library: %s\n", lib.error.text.c_str());
            return 10;
        }
        char buffer[16] = "untouched";
        const int shown = lib.showFilterDlg(buffer, sizeof buffer);
        Say("bare dialog: " + std::to_string(shown) + " " + lib.LastError() + " " + buffer);
        Say("bare selected: " + std::to_string(lib.isEmployeeSelected("1001", "'A'")));
        lib.Free();
    }

    QApplication app(argc, argv);
    ui::TApplication& host = ui::Application();
    host.Initialize();
    host.SetTitle("Selfilt Host");
    ui::TForm form;
    form.SetClassName("TfrmHost");
    form.SetCaption("Selfilt Host Window");
    form.Show();
    ui::MessageDlg("Before the library", ui::mtInformation, {ui::mbOK});

    {
        selfilt::testing::SelfiltBinding lib;
        if (!lib.Bound()) return 11;
        Say("guest selected: " + std::to_string(lib.isEmployeeSelected("1001", "'A'")));
        const SelFiltHost hooks = {sizeof(SelFiltHost), &HostShowError, &HostDebug};
        lib.setHost(&hooks);
        Say("selected: " + std::to_string(lib.isEmployeeSelected("1001", "FIELD1 = 'A'")));
        Say("invalid: " + std::to_string(lib.isEmployeeSelected("1001", "'A'")));
        CancelEditorWhenShown();
        char buffer[16] = "untouched";
        Say("dialog: " + std::to_string(lib.showFilterDlg(buffer, sizeof buffer)) + " " + buffer);
        if (!lib.Free()) return 12;
    }

    form.OnMessage = [&app](win::UINT message, win::WPARAM, win::LPARAM) {
        if (message != win::kBringToFrontMessage) return;
        Say("brought to front");
        QTimer::singleShot(10, &app, [&app] {
            ui::MessageDlg("After the library", ui::mtInformation, {ui::mbOK});
            Say("done");
            app.quit();
        });
    };
    // Nobody coming is a failure, not a hang.
    QTimer::singleShot(60000, &app, [&app] { app.exit(3); });
    Say("ready");
    return app.exec();
}
