// The Qt platform a program starts on, chosen before its QApplication exists.
//
// An unattended run shows no window and never depends on a display: it always runs on the offscreen platform,
// whatever display it inherits (none under cron or a service manager; one from the desktop a job was queued
// from, which may be gone before or while it runs; a Wayland compositor for which Qt has no plugin; an X server
// that accepts and never answers). That display is neither probed nor opened, so nothing it does can stop or
// hang the run; the programs the run starts inherit it as it was. Its standard error holds the program's own
// lines only, none of Qt's diagnostics (a missing run-time folder, window operations the platform lacks): a
// scheduler mails it as the run's report.
//
// An interactive start goes on with a display (DISPLAY or WAYLAND_DISPLAY set) or a platform named in
// QT_QPA_PLATFORM whose display opens (DisplayProbe.h); a display that cannot be opened ends it with one line
// naming that display. It has nothing to show its windows on without a display, and on the offscreen platform
// unless a responder script (HORALIS_RESPONDER) answers its boxes or its windows are saved as screenshots
// (HORALIS_SCREENSHOTS): it writes one line saying so on standard error, and the program ends with a non-zero
// status. Qt's note that XDG_RUNTIME_DIR is not set is dropped on every platform. A start whose installation
// root is missing ends with one line too, naming the folder, before anything is made there. (A command line
// the program does not take is refused before this, CommandLine.h, and needs no display to say so.)
//
// Every program writes data files (punch files, logs, the engine's files), so the start also ignores SIGXFSZ:
// under a file-size limit (ulimit -f, a service's LimitFSIZE=) a write past it then fails with EFBIG, and the
// writer reports and cuts it back like any failed write, instead of the process dying in the middle of a record.
#pragma once

#include <string>

namespace ui {

// Call first in main (it ignores SIGXFSZ whatever it answers). True when the program may create its
// QApplication and go on; false (after the line on standard error, which names `programName`) for an
// interactive start without a display, on a display that cannot be opened or on an offscreen platform nobody
// uses, and for any start when the
// installation root (HORALIS_ROOT, or the per-user default) does not exist. A start that only refuses its
// command line counts as unattended: it shows nothing.
bool PreparePlatform(const std::string& programName, bool unattended);

// Whether the environment names a display or a platform (DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM).
bool DisplayConfigured();

}  // namespace ui
