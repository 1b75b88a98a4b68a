// What decides who answers a modal run: the scripted responder, nobody (no display, or an unattended run),
// or a person in a real modal loop.
#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "platform/ui/ModalResult.h"

namespace ui {

// False under the offscreen and minimal platforms, where nobody can see or answer a window.
bool HasDisplay();

// Writes a line for a modal form or dialog that nobody can answer to standard error (and the responder's
// record file when there is one); the caller answers mrCancel.
void ReportUnanswered(const std::string& caption, const std::string& className);

// One modal showing of a common dialog (or any non-form subject): the active form loses activation for its
// duration; the responder answers per class, or nobody (mrCancel), or runner runs the real dialog.
TModalResult RunModal(const std::string& className, const std::string& caption, QObject& subject,
                      const std::function<TModalResult()>& runner);

}  // namespace ui
