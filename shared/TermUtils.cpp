/*
 * Pads text and shows the two one-button message boxes by passing them to the platform's dialog
 * calls.
 */
#include "shared/TermUtils.h"

#include "platform/ui/MessageBoxes.h"

namespace shared {

std::string PadString(const std::string& value, int length, char padChar, int side) {
    if (static_cast<int>(value.size()) >= length) return value;
    // Example: PadString("7", 3, '0', kPadLeft) builds a pad of two zeros and returns "007".
    const std::string pad(static_cast<size_t>(length) - value.size(), padChar);
    return side == kPadLeft ? pad + value : value + pad;
}

void ErrorBox(const std::string& msg) { ui::ErrorDlg(msg); }

void WarningBox(const std::string& msg) { ui::MessageDlg(msg, ui::mtWarning, {ui::mbOK}); }

}  // namespace shared
