// VM1000: stand-in of the suite's main program, the menu window from which the suite's programs start.
// It records its run in the run log and runs until its window is closed (also by a WM_CLOSE posted to it).
#include <QApplication>
#include <cstdio>
#include <exception>

#include "platform/ui/Application.h"
#include "tools/standins/RunLog.h"
#include "tools/standins/TfrmSuiteMenu.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    try {
        standins::AppendRunLine(standins::Arguments(argc, argv));
        ui::TApplication& app = ui::Application();
        app.Initialize();
        // No application title: these programs publish only their one window, as the originals do.
        standins::TfrmSuiteMenu* menu = nullptr;
        app.CreateForm(menu);
        app.Run();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "VM1000: %s\n", e.what());
        return 1;
    }
}
