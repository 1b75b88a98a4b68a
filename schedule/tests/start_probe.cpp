// Stands in for the schedule editor's start-up in the start-up tests, started as a process: the main
// window carries the launch guard and runs the single-instance check first in its creation handler.
// Prints "ready" once its main window is shown, "front" when it is brought to the front, "ended N" when a
// start-up check ended it with exit status N.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "schedule/HoralisSecurity.h"
#include "schedule/ProgramEnd.h"
#include "schedule/SingleInstance.h"

namespace {

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class TfrmMain : public ui::TForm {
public:
    TfrmMain() {
        SetClassName("TfrmMain");
        SetCaption("Horalis Schedule Editor");
    }

    schedule::THoralisSecurity HoralisSecurity1;
    schedule::TSingleInstance SingleInstance1;

protected:
    void FormCreate() override { schedule::CheckPreviousInstance(*this); }
    void FormActivate() override {
        if (started_) return;
        started_ = true;
        QTimer::singleShot(0, this, [] { Say("ready"); });
    }
    void WndProc(win::UINT message, win::WPARAM, win::LPARAM) override {
        if (message == win::kBringToFrontMessage) Say("front");
    }

private:
    bool started_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    ui::TApplication& app = ui::Application();
    app.Initialize();
    app.SetTitle("Schedule Probe");
    TfrmMain* main = nullptr;
    try {
        app.CreateForm(main);
    } catch (const schedule::EProgramEnd& end) {
        Say("ended " + std::to_string(end.ExitCode()));
        return end.ExitCode();
    }
    app.Run();
    return 0;
}
