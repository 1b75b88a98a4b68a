// A tiny program for the layer's process tests: started by a test with a mode as its first argument.
//   box         shows a confirmation box and an open dialog; prints the file name; exits with the box's answer
//   unattended  the same box in an unattended run
#include <QApplication>
#include <cstdio>
#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBoxes.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    ui::TApplication& app = ui::Application();
    app.Initialize();
    app.SetTitle("Probe");
    const std::string mode = ui::ParamStr(1);
    if (mode == "box" || mode == "unattended") {
        app.SetUnattended(mode == "unattended");
        const ui::TModalResult answer =
            ui::MessageDlg("Delete the selected profile?\r\nThis cannot be undone.", ui::mtConfirmation,
                           {ui::mbYes, ui::mbNo}, 0, ui::mbNo);
        ui::TOpenDialog open;
        open.Title = "Import";
        if (open.Execute()) std::printf("%s\n", open.FileName.c_str());
        return answer;
    }
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 100;
}
