#include "platform/ui/Guard.h"

#include "platform/rtl/Exception.h"
#include "platform/ui/Application.h"

namespace ui {

void Guard(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        // rtl::Exception derives from std::exception: one handler serves both.
        Application().HandleException(error);
    }
}

}  // namespace ui
