#include "platform/ui/PlatformStart.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <csignal>
#include <cstdio>
#include <cstdlib>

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

// Debug, information and warning messages of Qt itself are dropped; critical and fatal ones still go
// wherever they went before.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
    if (previousHandler) {
        previousHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

void Quieten() {
    if (QtMessageHandler previous = qInstallMessageHandler(QuietHandler); previous != QuietHandler)
        previousHandler = previous;
}

// The line for an installation root that does not exist, "" when it does. Nothing below it is made: the
// program would otherwise lay out a Windows directory and a registry there and fail later, far from the
// cause.
std::string MissingInstallation(const std::string& programName) {
    const std::string root = win::InstallationRoot();
    struct stat st;
    if (::stat(root.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
    return programName + ": no installation at " + root +
           (Set("HORALIS_ROOT") ? " (HORALIS_ROOT)" : " (HORALIS_ROOT is not set)") + "; nothing was run";
}

}  // namespace

bool DisplayConfigured() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM"); }

bool PreparePlatform(const std::string& programName, bool unattended) {
    std::signal(SIGXFSZ, SIG_IGN);
    if (const std::string line = MissingInstallation(programName); !line.empty()) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        return false;
    }
    if (DisplayConfigured()) {
        if (OffscreenNamed()) Quieten();
        return true;
    }
    if (!unattended) {
        const std::string line = programName +
                                 ": no display is available (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are not "
                                 "set); an interactive start needs one";
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        return false;
    }
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    Quieten();
    return true;
}

}  // namespace ui
