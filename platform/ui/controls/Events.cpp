#include "platform/ui/controls/Events.h"

namespace ui {

void GuardedInvoke(const std::function<void()>& call) { call(); }

}  // namespace ui
