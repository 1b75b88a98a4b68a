// The rule of the Edit menu's clipboard commands shared by every page.
#pragma once

namespace poller {

// Whether Cut, Copy, Paste and Select All act on the page: false on pages 0 to 4, true on the Assignments
// page; any other page number raises rtl::Exception "Invalid Page Index".
bool ClipboardCommandActs(int page);

}  // namespace poller
