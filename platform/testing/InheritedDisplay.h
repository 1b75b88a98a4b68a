// Displays an unattended job may inherit from the desktop it was queued from, each made for one run of the job
// as a scheduler starts it (ProgramProcess.h: no display variables, then these added). The job shows no window
// and must do its work as with no display under every one of them:
// - an X display without a server, a Wayland display without a compositor, the X11 platform named without a
//   display: nothing listens;
// - a live X server of the test's own (Xvfb) that goes away during the run, as at a logout: the moment the job
//   connects to it, else once the job's Qt platform is up;
// - a Wayland socket that accepts connections, a compositor for which Qt has no plugin here;
// - an X socket that accepts connections and never answers, as a server that hangs.
// The test tells whether the job connected to a display that a server or a socket of its own stands for.
#pragma once

#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QProcess;
class QTemporaryDir;

namespace testsupport {

class InheritedDisplay {
public:
    enum class Kind {
        XWithoutServer,
        WaylandWithoutCompositor,
        X11PlatformWithoutDisplay,
        XServerGoneDuringRun,
        WaylandWithoutPlugin,
        XServerThatNeverAnswers,
    };
    // Every kind, in this order; the X server that goes away only where Xvfb is installed.
    static std::vector<Kind> Kinds();

    // Makes the display: starts its X server, or listens on its socket. A failure to make it fails the test.
    explicit InheritedDisplay(Kind kind);
    ~InheritedDisplay();
    InheritedDisplay(const InheritedDisplay&) = delete;
    InheritedDisplay& operator=(const InheritedDisplay&) = delete;

    // What it is, for a test's trace.
    const std::string& Name() const { return name_; }
    // The variables the job inherits ("DISPLAY=:12").
    const QStringList& Environment() const { return environment_; }
    // Call once the job (process `pid`) has started; `ended` answers whether it has ended (it may wait briefly).
    // The X server that goes away waits here for the job to connect to it or to load its Qt platform plugin,
    // then ends.
    void JobRunning(qint64 pid, const std::function<bool()>& ended);
    // The same for a job started as a QProcess.
    void JobRunning(QProcess& job);
    // Whether a program connected to the display's server or socket (false where the test has none).
    bool Reached();

private:
    std::string name_;
    QStringList environment_;
    std::unique_ptr<QProcess> server_;
    std::string serverDisplay_;  // its number
    std::unique_ptr<QTemporaryDir> runtimeFolder_;
    int socket_ = -1;
    std::string socketPath_, lockPath_;
    bool reached_ = false;
};

}  // namespace testsupport
