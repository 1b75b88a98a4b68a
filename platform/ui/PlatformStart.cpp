#include "platform/ui/PlatformStart.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace ui {
namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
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

}  // namespace

bool DisplayConfigured() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM"); }

bool PreparePlatform(const std::string& programName, bool unattended) {
    if (DisplayConfigured()) return true;
    if (!unattended) {
        std::fprintf(stderr,
                     "%s: no display is available (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are not set); "
                     "an interactive start needs one\n",
                     programName.c_str());
        std::fflush(stderr);
        return false;
    }
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    previousHandler = qInstallMessageHandler(QuietHandler);
    return true;
}

}  // namespace ui
