// A copy of this layer linked into a shared library that a host program loads. The host owns the
// QApplication, its window directory entries, its responder file and its hooks on the event loop; a guest
// copy keeps out of all of them:
//   - its forms and application object are never published as windows (no message server of its own);
//   - it reads no responder file (HORALIS_RESPONDER belongs to the host's copy);
//   - TApplication::Initialize does nothing, so no hook is left on the host's event dispatcher or
//     application after the library is unloaded;
//   - modal runs are real modal loops whatever the display (nothing else in the copy could answer them);
//     message boxes still go to standard error where nobody can answer them.
// The library sets the switch before anything else and releases its application object before it is
// unloaded.
#pragma once

namespace ui {

void SetGuestCopy(bool guest);
bool IsGuestCopy();

// Deletes this copy's application object (its forms first); the next use creates a new one.
void ReleaseApplication();

}  // namespace ui
