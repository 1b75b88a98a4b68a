/*
 * A single file-local flag that SetGuestCopy writes and IsGuestCopy reads.
 */
#include "platform/ui/GuestCopy.h"

namespace ui {

namespace {
bool guestCopy = false;
}

void SetGuestCopy(bool guest) { guestCopy = guest; }

bool IsGuestCopy() { return guestCopy; }

}  // namespace ui
