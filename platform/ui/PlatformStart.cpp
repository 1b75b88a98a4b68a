#include "platform/ui/PlatformStart.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLatin1String>
#include <QString>
#include <QtGlobal>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/ui/DisplayProbe.h"
#include "platform/win/Paths.h"

namespace ui {
namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// QT_QPA_PLATFORM names the offscreen platform (also with options: "offscreen:fontengine=freetype").
bool OffscreenNamed() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return platform == "offscreen" || platform.startsWith("offscreen:");
}

QtMessageHandler previousHandler = nullptr;

// A message kept: wherever messages went before.
void Forward(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (previousHandler) {
        previousHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// Debug, information and warning messages of Qt itself are dropped; critical and fatal ones still go
// wherever they went before.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
    Forward(type, context, message);
}

// Qt's note that XDG_RUNTIME_DIR is not set (always so for root, and in many service sessions) says nothing a
// user can act on: it is dropped on every platform; Qt's other lines stay.
void RuntimeFolderHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) Forward(type, context, message);
}

void QuietenRuntimeFolder() {
    if (QtMessageHandler previous = qInstallMessageHandler(RuntimeFolderHandler); previous != RuntimeFolderHandler)
        previousHandler = previous;
}

void Quieten() {
    if (QtMessageHandler previous = qInstallMessageHandler(QuietHandler); previous != QuietHandler)
        previousHandler = previous;
}

// The variables a job's QApplication is made with in place of the inherited ones, and those inherited values
// (null: unset), given back once the platform is chosen.
struct Inherited {
    const char* name;
    std::optional<QByteArray> value;
};
std::vector<Inherited>& JobPlatformVariables() {
    static std::vector<Inherited> variables;
    return variables;
}

// Runs when the QApplication is made, after Qt has chosen and opened its platform: the programs a job starts
// (an export opened in its application) get the display the job inherited.
void GiveBackInheritedVariables() {
    for (const Inherited& variable : JobPlatformVariables()) {
        if (variable.value)
            qputenv(variable.name, *variable.value);
        else
            qunsetenv(variable.name);
    }
    JobPlatformVariables().clear();
}

// A job shows no window, so it never depends on a display: the offscreen platform, whatever display the
// environment names (one gone with the desktop the job was queued from, a compositor without Qt's plugin for
// it, an X server that accepts and never answers), is never probed or opened, and nothing it does can stop or
// hang the job. Without GLX the offscreen platform opens no X display for OpenGL either.
void ChooseOffscreen() {
    if (!JobPlatformVariables().empty()) return;
    for (const char* name : {"QT_QPA_PLATFORM", "QT_QPA_OFFSCREEN_NO_GLX"}) {
        std::optional<QByteArray> value;
        if (qEnvironmentVariableIsSet(name)) value = qgetenv(name);
        JobPlatformVariables().push_back({name, value});
    }
    if (!OffscreenNamed()) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    qputenv("QT_QPA_OFFSCREEN_NO_GLX", QByteArray("1"));
    qAddPreRoutine(GiveBackInheritedVariables);
}

}  // namespace

bool DisplayConfigured() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM"); }

bool PreparePlatform(const std::string& programName, bool unattended) {
    std::signal(SIGXFSZ, SIG_IGN);
    if (win::ReportMissingInstallation(programName)) return false;
    if (unattended) {
        ChooseOffscreen();
        // Standard error holds the run's own lines only.
        Quieten();
        return true;
    }
    std::string refusal;
    if (!DisplayConfigured())
        refusal = "no display is available (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are not set); an "
                  "interactive start needs one";
    else if (OffscreenNamed() && !Set("HORALIS_RESPONDER") && !Set("HORALIS_SCREENSHOTS"))
        // Windows on the offscreen platform are seen by nobody: only a responder script or screenshots use them.
        refusal = "QT_QPA_PLATFORM names the offscreen platform, which shows no window; an interactive start needs "
                  "a display";
    else if (!OffscreenNamed())
        // Probed before the QApplication exists: Qt would end the process on it with its own lines.
        if (const std::string unopenable = UnopenableDisplay(); !unopenable.empty())
            refusal = unopenable + "; an interactive start needs a display";
    if (!refusal.empty()) {
        std::fprintf(stderr, "%s: %s\n", programName.c_str(), refusal.c_str());
        std::fflush(stderr);
        return false;
    }
    if (OffscreenNamed()) Quieten();
    else QuietenRuntimeFolder();
    return true;
}

}  // namespace ui
