// The permissions the suite gives a file it creates.
#pragma once

#include <sys/types.h>

namespace win {

// 0666 under the process umask, as open(2) gives a file it creates. A file made under a temporary name
// (mkstemp gives 0600) takes them before it is renamed into place, so that every file the suite creates,
// copies or restores follows the one rule, and another user of the workstation reads it as the umask allows.
mode_t NewFileMode();

}  // namespace win
