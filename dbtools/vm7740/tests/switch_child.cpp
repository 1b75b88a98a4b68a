// A program the switch tests start as another process, usually with the kill shim preloaded so that it stops
// part-way: it restores an archive as the archive dialog does, or runs Unarchive as the main window's button
// does. Boxes take their default answers (the trash question Yes) and go to standard error.
//
//   vm7740_switch_child restore ZIPFOLDER ZIPNAME RESTOREFOLDER
//   vm7740_switch_child unarchive
//
// Exit status 0 when the operation did its job, 1 when it did not, 97 for a wrong command line.
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "dbtools/vm7740/DBOperations.h"
#include "dbtools/vm7740/MaintenanceShell.h"
#include "dbtools/vm7740/TdmHXArchive.h"
#include "dbtools/vm7740/TdmMerge.h"
#include "platform/ui/Application.h"

int main(int argc, char** argv) {
    ::alarm(120);
    if (argc < 2) return 97;
    const std::string mode = argv[1];
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qapp(argc, argv);
    ui::TApplication& app = ui::Application();
    app.SetUnattended(true);
    app.Initialize();
    app.SetTitle("Database Maintenance");
    if (mode == "restore" && argc == 5) {
        vm7740::TdmHXArchive archive;
        vm7740::TdmMerge merge;
        vm7740::TDBOperations ops(archive, merge);
        ops.SetRestoreFolder(argv[4]);
        ops.SetOperation(vm7740::opRestoreArchive, argv[3], nullptr, argv[2]);
        ops.Run();
        return ops.Succeeded() ? 0 : 1;
    }
    if (mode == "unarchive" && argc == 2) return vm7740::Unarchive() ? 0 : 1;
    return 97;
}
