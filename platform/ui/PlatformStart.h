// The Qt platform a program starts on, chosen before its QApplication exists.
//
// With a display (DISPLAY or WAYLAND_DISPLAY set), or a platform named in QT_QPA_PLATFORM, nothing changes.
// Without any of them (cron, a service manager, a console session) an unattended run gets the offscreen
// platform, so that it starts instead of aborting in Qt. On the offscreen platform, chosen here or named in
// QT_QPA_PLATFORM, Qt's own diagnostics (a missing run-time folder, window operations the platform lacks)
// are kept off standard error, which holds the program's own lines only: a scheduler mails it as the run's
// report. An interactive start has nothing to show its windows on: it writes one line saying so on standard
// error (or, when a parameter is one of the program's keywords in the wrong letter case, that the keyword
// was not recognised), and the program ends with a non-zero status. A start whose installation root is missing
// ends the same way, naming the folder, before anything is made there.
//
// Every program writes data files (punch files, logs, the engine's files), so the start also ignores SIGXFSZ:
// under a file-size limit (ulimit -f, a service's LimitFSIZE=) a write past it then fails with EFBIG, and the
// writer reports and cuts it back like any failed write, instead of the process dying in the middle of a record.
#pragma once

#include <string>
#include <vector>

namespace ui {

// Call first in main (it ignores SIGXFSZ whatever it answers). True when the program may create its QApplication and go
// on; false (after the line on standard error, which names `programName`) for an interactive start without a display,
// and for any start when the installation root (HORALIS_ROOT, or the per-user default) does not exist. `parameters`
// (after the program path) and the program's case-sensitive `keywords` let the line name a mistyped keyword.
bool PreparePlatform(const std::string& programName, bool unattended, const std::vector<std::string>& parameters = {},
                     const std::vector<std::string>& keywords = {});

// Whether the environment names a display or a platform (DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM).
bool DisplayConfigured();

// The parameters that equal one of `keywords` only when letter case is ignored ("runbackup" for
// "RUNBACKUP"), in command-line order.
std::vector<std::string> MiscasedKeywords(const std::vector<std::string>& parameters,
                                          const std::vector<std::string>& keywords);

// The text saying that `miscased` were not recognised as keywords, listing the program's keywords.
std::string KeywordsNotRecognised(const std::vector<std::string>& miscased, const std::vector<std::string>& keywords);

}  // namespace ui
