// How controls call their event handlers: every handler runs under the layer's guard (ui::Guard), so
// an exception that escapes a handler reaches Application.HandleException instead of unwinding Qt.
#pragma once

#include <functional>
#include <utility>

namespace ui {

// Runs one handler invocation under the application's exception guard.
void GuardedInvoke(const std::function<void()>& call);

// Calls an event handler when one is assigned.
template <class Signature, class... Args>
void Fire(const std::function<Signature>& handler, Args&&... args) {
    if (!handler) return;
    GuardedInvoke([&] { handler(std::forward<Args>(args)...); });
}

}  // namespace ui
