/*
 * Keeps the option bits consistent. Include sets a bit and clears the bits that conflict with it
 * or adds the ones it needs, while Exclude clears a bit and the bit that depends on it. Assign
 * rebuilds the whole set by including each raw bit in ascending order, so later interlocks act on
 * bits set earlier.
 */
#include "shared/TFolderDialogOptions.h"

namespace shared {

// No root pointer is passed, so the computer option moves no root here.
TFolderDialogOptions::TFolderDialogOptions(std::uint32_t bits) : bits_(0) { Assign(bits); }

void TFolderDialogOptions::Include(TFolderDialogOption option, TShellFolder* root) {
    bits_ |= Bit(option);
    switch (option) {
        case bfBrowseForComputer:
            bits_ &= ~(Bit(bfFileSysDirsOnly) | Bit(bfFileSysAncestors) | Bit(bfBrowseForPrinter));
            // The root moves only when the caller supplied one.
            if (root) *root = sfoNetwork;
            break;
        case bfBrowseForPrinter:
            bits_ &= ~(Bit(bfFileSysDirsOnly) | Bit(bfDontGoBelowDomain) | Bit(bfFileSysAncestors) |
                       Bit(bfBrowseForComputer));
            break;
        case bfShowPathInStatusArea:
            // Exclude undoes this pairing: clearing the status text also clears the path in the
            // status area.
            bits_ |= Bit(bfStatusText);
            break;
        case bfScreenCenter:
            bits_ &= ~Bit(bfParentCenter);
            break;
        case bfParentCenter:
            bits_ &= ~Bit(bfScreenCenter);
            break;
        default:
            break;
    }
}

void TFolderDialogOptions::Exclude(TFolderDialogOption option) {
    bits_ &= ~Bit(option);
    if (option == bfStatusText) bits_ &= ~Bit(bfShowPathInStatusArea);
}

void TFolderDialogOptions::Assign(std::uint32_t bits, TShellFolder* root) {
    const std::uint32_t before = bits_;
    const std::uint32_t centring = Bit(bfScreenCenter) | Bit(bfParentCenter);
    // Both centring bits: the one that was not set before wins.
    if ((bits & centring) == centring) bits &= ~(before & centring);
    bits_ = 0;
    // Bits above bfResizeCustomButton are dropped, and the ascending order decides conflicts: with
    // both printer and computer set, the higher of the two clears the lower.
    for (int b = 0; b <= bfResizeCustomButton; ++b)
        if (bits & (1u << b)) Include(static_cast<TFolderDialogOption>(b), root);
}

}  // namespace shared
