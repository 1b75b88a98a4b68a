// The main of a stand-in that shows one window: it records its run in the run log, then shows the form
// until the form is closed. Status 0, or 1 with the error on standard error under the program's name.
#pragma once

#include <QApplication>
#include <cstdio>
#include <exception>

#include "platform/ui/Application.h"
#include "platform/ui/PlatformStart.h"
#include "tools/standins/RunLog.h"

namespace standins {

template <class TForm>
int RunWindowStandin(int argc, char** argv, const char* program) {
    // A missing installation or, for these windows, a missing display: one line and the end.
    if (!ui::PreparePlatform(program, false)) return 1;
    QApplication qapp(argc, argv);
    try {
        AppendRunLine(Arguments(argc, argv));
        ui::TApplication& app = ui::Application();
        app.Initialize();
        // No application title: these programs publish only their one window, as the originals do.
        TForm* form = nullptr;
        app.CreateForm(form);
        app.Run();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return 1;
    }
}

}  // namespace standins
