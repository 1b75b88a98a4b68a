// The rules of the record commands shared by every page: the Edit menu's clipboard commands and the
// question before a page whose row is being edited is left.
#pragma once

#include <functional>

namespace poller {

// Whether Cut, Copy, Paste and Select All act on the page: false on pages 0 to 4, true on the Assignments
// page; any other page number raises rtl::Exception "Invalid Page Index".
bool ClipboardCommandActs(int page);

// Asks "Would you like to save the changes to the current record?" (Yes, No, Cancel): Yes answers save(), No
// runs cancel() and answers true, Cancel runs refocus() and answers false.
bool AskToLeaveEditedRow(const std::function<bool()>& save, const std::function<void()>& cancel,
                         const std::function<void()>& refocus);

}  // namespace poller
