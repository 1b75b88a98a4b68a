#include "platform/ui/PlatformStart.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QtGlobal>
#include <csignal>
#include <cstdio>
#include <cstdlib>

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

}  // namespace

bool DisplayConfigured() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM"); }

bool PreparePlatform(const std::string& programName, bool unattended) {
    std::signal(SIGXFSZ, SIG_IGN);
    if (win::ReportMissingInstallation(programName)) return false;
    if (unattended) {
        // A job never depends on a display: one inherited from a desktop (a job queued with at, a user timer)
        // may be gone by the time it runs, and Qt would abort on it. A display that opens is kept: on it the
        // printer layer prints to the installed printers rather than to PDF files.
        if (!OffscreenNamed() && (!DisplayConfigured() || !UnopenableDisplay().empty()))
            qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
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
