#include "platform/win/FileMode.h"

#include <sys/stat.h>

namespace win {

mode_t NewFileMode() {
    // umask can only be read by setting it; no thread runs beside this (the suite starts none).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace win
