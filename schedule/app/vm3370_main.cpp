// VM3370, the schedule editor: the data module opens the tables, the main window runs the launch guard,
// the single-instance check and the first load, and the message loop runs until the window closes. Started
// without a display, or with a command line other than nothing or the suite menu's "P", it says so on
// standard error and ends with status 1.
#include <QApplication>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/CommandLine.h"
#include "platform/ui/PlatformStart.h"
#include "schedule/Holidays.h"
#include "schedule/ProgramEnd.h"
#include "schedule/app/CommandLines.h"
#include "schedule/app/TfrmMain.h"
#include "schedule/dmSchedule.h"

int main(int argc, char** argv) {
    // Nothing, or the suite menu's "P"; any other command line is refused before anything runs.
    const std::string refusal = schedule::CommandLines().LineRefusal(std::vector<std::string>(argv + 1, argv + argc));
    if (!ui::PreparePlatform("VM3370", !refusal.empty())) return 1;
    if (!refusal.empty()) {
        ui::WriteRefusal("VM3370", refusal);
        return 1;
    }
    QApplication qapp(argc, argv);
    ui::TApplication& app = ui::Application();
    app.Initialize();
    app.SetTitle("HorSchedule");
    int status = 0;
    try {
        schedule::TdmSchedule dmSchedule;
        schedule::TfrmMain* frmMain = nullptr;
        try {
            app.CreateForm(frmMain);
        } catch (const schedule::EProgramEnd& end) {
            return end.ExitCode();
        }
        app.Run();
    } catch (const std::exception& error) {
        app.HandleException(error);
        status = 1;
    }
    schedule::FreeHolidaySet();
    return status;
}
