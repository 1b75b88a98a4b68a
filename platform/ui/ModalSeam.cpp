/*
 * Decides who answers a modal run. A guest copy always runs the real dialog. Otherwise a responder
 * answers when there is one, and a run without a display or in unattended mode is reported and
 * cancelled.
 */
#include "platform/ui/ModalSeam.h"

#include <QGuiApplication>
#include <cstdio>

#include "platform/ui/Application.h"
#include "platform/ui/GuestCopy.h"
#include "platform/ui/Responder.h"

namespace ui {

bool HasDisplay() {
    const QString platform = QGuiApplication::platformName();
    // Prefix match, so any platform name beginning with offscreen or minimal counts as having no
    // display.
    return !platform.startsWith(QLatin1String("offscreen")) && !platform.startsWith(QLatin1String("minimal"));
}

void ReportUnanswered(const std::string& caption, const std::string& className) {
    const std::string line = caption + ": " + className + " not shown, nobody can answer it\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    if (TScriptedResponder* responder = CurrentResponder()) responder->NoteUnanswered(caption, className);
}

TModalResult RunModal(const std::string& className, const std::string& caption, QObject& subject,
                      const std::function<TModalResult()>& runner) {
    TApplication& app = Application();
    if (IsGuestCopy()) return app.RunOverActiveForm(runner);
    TScriptedResponder* responder = CurrentResponder();
    // Unlike ShowBox, an unattended run with a responder still lets the responder answer.
    if (!responder && (!HasDisplay() || app.Unattended())) {
        ReportUnanswered(caption, className);
        return mrCancel;
    }
    return app.RunOverActiveForm(
        [&] { return responder ? responder->AnswerModal(className, caption, subject) : runner(); });
}

}  // namespace ui
