#include "platform/rtl/FormatSettings.h"

namespace rtl {

TFormatSettings& FormatSettings() {
    // Built on first use, so that other static initialisers may already read it.
    static TFormatSettings settings;
    return settings;
}

}  // namespace rtl
