// The Qt platform a program starts on, chosen before its QApplication exists.
//
// With a display (DISPLAY or WAYLAND_DISPLAY set), or a platform named in QT_QPA_PLATFORM, nothing changes.
// Without any of them (cron, a service manager, a console session) an unattended run gets the offscreen
// platform, so that it starts instead of aborting in Qt, and Qt's own diagnostics of such a run (a missing
// run-time folder, window operations the platform lacks) are kept off standard error, which a scheduler
// mails as the run's report. An interactive start has nothing to show its windows on: it writes one line
// saying so on standard error, and the program ends with a non-zero status.
#pragma once

#include <string>

namespace ui {

// Call first in main. True when the program may create its QApplication and go on; false (after the line
// on standard error, which names `programName`) for an interactive start without a display.
bool PreparePlatform(const std::string& programName, bool unattended);

// Whether the environment names a display or a platform (DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM).
bool DisplayConfigured();

}  // namespace ui
