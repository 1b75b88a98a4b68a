// A program the archive's crash test starts as another process: it runs the daily-hours copy step with
// DeleteArchived over the installation of HORALIS_ROOT and kills itself (SIGKILL) once window messages have
// run a given number of times, that is part-way through the copy.
//
//   archive_child FOLDER START END KILL_AFTER     dates as serial days; exits 0 when the step ended first
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <cstdlib>

#include "dbtools/vm7740/TdmHXArchive.h"

int main(int argc, char** argv) {
    if (argc != 5) return 97;
    ::alarm(120);
    QCoreApplication app(argc, argv);
    const int killAfter = std::atoi(argv[4]);
    int runs = 0;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++runs >= killAfter) ::kill(::getpid(), SIGKILL);
    });
    timer.start();
    vm7740::TdmHXArchive archive;
    archive.DeleteArchived = true;
    try {
        archive.CopyDlyHour(argv[1], std::atof(argv[2]), std::atof(argv[3]));
    } catch (...) {
        return 2;
    }
    return 0;
}
