// A tiny program for the layer's process tests: started by a test with a mode as its first argument.
//   box          shows a confirmation box and an open dialog; prints the file name; exits with the box's answer
//   unattended   the same box in an unattended run; it also raises a window, which the offscreen
//                platform comments on
//   serve TITLE  application titled TITLE with a main form "Probe Main" (class TfrmProbe) that hides itself
//                once started; prints "ready", "shown" when brought back, "message N" for posted messages;
//                ends when the main form is closed
//   front TITLE  finds the "TApplication" window titled TITLE and brings it to the front; exit 1 if not found
//   printers     prints the names of the installed printers, one a line
//   unattended-platform  an unattended run that prints the name of the Qt platform it runs on, then the
//                QT_QPA_PLATFORM that programs it starts get ("QT_QPA_PLATFORM unset" when they get none)
#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/PlatformStart.h"
#include "platform/ui/Printer.h"
#include "platform/win/TopLevelWindows.h"

namespace {

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class TfrmProbe : public ui::TForm {
public:
    TfrmProbe() {
        SetClassName("TfrmProbe");
        SetCaption("Probe Main");
    }
    bool started = false;

protected:
    void FormActivate() override {
        if (started) return;
        started = true;
        // Out of sight, as a minimised or covered main window; only the application entry stays.
        QTimer::singleShot(0, this, [this] {
            Hide();
            Say("ready");
        });
    }
    void showEvent(QShowEvent* event) override {
        ui::TForm::showEvent(event);
        if (started) Say("shown");
    }
    void WndProc(win::UINT message, win::WPARAM, win::LPARAM) override { Say("message " + std::to_string(message)); }
};

}  // namespace

int main(int argc, char** argv) {
    // Without a display only an unattended run starts (exit 99 otherwise).
    if (!ui::PreparePlatform("ui_probe", argc > 1 && std::string(argv[1]).rfind("unattended", 0) == 0)) return 99;
    QApplication qapp(argc, argv);
    ui::TApplication& app = ui::Application();
    app.Initialize();
    const std::string mode = ui::ParamStr(1);
    if (mode == "box" || mode == "unattended") {
        app.SetTitle("Probe");
        app.SetUnattended(mode == "unattended");
        if (mode == "unattended") {
            QWidget window;
            window.show();
            window.raise();
        }
        const ui::TModalResult answer = ui::MessageDlg("Delete the selected profile?\r\nThis cannot be undone.",
                                                       ui::mtConfirmation, {ui::mbYes, ui::mbNo}, 0, ui::mbNo);
        ui::TOpenDialog open;
        open.Title = "Import";
        if (open.Execute()) std::printf("%s\n", open.FileName.c_str());
        return answer;
    }
    if (mode == "serve") {
        app.SetTitle(ui::ParamStr(2));
        TfrmProbe* main = nullptr;
        app.CreateForm(main);
        app.Run();
        return 0;
    }
    if (mode == "front") {
        const win::HWND hwnd = win::FindWindow("TApplication", ui::ParamStr(2).c_str());
        if (!hwnd) return 1;
        return win::SetForegroundWindow(hwnd) ? 0 : 2;
    }
    if (mode == "unattended-platform") {
        Say(QGuiApplication::platformName().toStdString());
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        Say(platform ? std::string("QT_QPA_PLATFORM=") + platform : "QT_QPA_PLATFORM unset");
        return 0;
    }
    if (mode == "printers") {
        for (const std::string& name : ui::Printer().Printers()) Say(name);
        return 0;
    }
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 100;
}
