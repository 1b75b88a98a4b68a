// AutoProcess: stand-in of the suite's outside scheduler window "Auto Process". It records its run in the
// run log and shows its window until the window is closed (the database maintenance program posts it a
// close request).
#include <QApplication>
#include <cstdio>
#include <exception>

#include "platform/ui/Application.h"
#include "tools/standins/RunLog.h"
#include "tools/standins/TfrmAutoProcess.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    try {
        standins::AppendRunLine(standins::Arguments(argc, argv));
        ui::TApplication& app = ui::Application();
        app.Initialize();
        // No application title: these programs publish only their one window, as the originals do.
        standins::TfrmAutoProcess* form = nullptr;
        app.CreateForm(form);
        app.Run();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "AutoProcess: %s\n", e.what());
        return 1;
    }
}
