#include "platform/ui/controls/Events.h"

#include "platform/ui/Guard.h"

namespace ui {

// Passes each handler invocation to ui::Guard.
void GuardedInvoke(const std::function<void()>& call) { Guard(call); }

}  // namespace ui
