// Programs of a test's installation started as child processes, the way the suite menu or a scheduler starts
// them: from the installation's programs' home folder, under the test's installation root, with no scripted
// responder. A scheduler's child gets no display variables at all; an interactive one gets the offscreen
// platform in place of a display.
#pragma once

#include <QProcess>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class TempRoot;

enum class Display {
    None,       // DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM and XDG_RUNTIME_DIR removed
    Offscreen,  // the same, with QT_QPA_PLATFORM=offscreen standing for a display
};

// Starts `program` (a file of the programs' home, e.g. "VM8800") with `arguments`; `environment` adds or
// replaces variables ("NAME=value"), e.g. a responder file for an interactive child; the child runs in
// `workingFolder` (a Linux path) when one is given, else in the programs' home.
std::unique_ptr<QProcess> StartProgram(const TempRoot& root, const std::string& program, const QStringList& arguments,
                                       Display display, const QStringList& environment = {},
                                       const std::string& workingFolder = {});

struct Ended {
    int exitCode = -1;   // -1: crashed, or killed after the time-out
    std::string errors;  // standard error
    std::string output;  // standard output
};

// Waits for the child to end; after `timeoutMs` it is killed and reported as crashed.
Ended WaitForEnd(QProcess& process, int timeoutMs = 120000);

}  // namespace testsupport
