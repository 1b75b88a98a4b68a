// The folder dialog's options: thirteen bits with the interlocks between them, and the root folders the
// tree can start at.
#pragma once

#include <cstdint>

namespace shared {

enum TFolderDialogOption {
    bfFileSysDirsOnly = 0,       // OK only while the selection has a path
    bfDontGoBelowDomain = 1,     // no meaning on this file system
    bfStatusText = 2,            // a status line
    bfFileSysAncestors = 3,      // no meaning on this file system
    bfBrowseForComputer = 4,     // not built: computers are not browsed here
    bfBrowseForPrinter = 5,      // not built: printers are not browsed here
    bfBrowseIncludeFiles = 6,    // not built: the tree shows folders only
    bfShowPathInStatusArea = 7,  // the selected path in the status line, shortened in the middle
    bfSyncCustomButton = 8,      // the custom button enabled with OK
    bfAlignCustomButton = 9,     // the custom button at the left edge, level with OK
    bfScreenCenter = 10,         // centred on the screen, a third of the free height from the top
    bfParentCenter = 11,         // centred over the owner, a quarter of its height from its top
    bfResizeCustomButton = 12,   // the custom button as large as OK
};

enum TShellFolder {
    sfoDesktopExpanded,
    sfoDesktop,
    sfoPrograms,
    sfoControlPanel,
    sfoPrinters,
    sfoPersonal,
    sfoFavorites,
    sfoStartup,
    sfoRecent,
    sfoSendto,
    sfoRecycleBin,
    sfoStartMenu,
    sfoDesktopDirectory,
    sfoMyComputer,
    sfoNetwork,
    sfoNetworkNeighborhood,
    sfoFonts,
    sfoTemplates,
    sfoCommonStartMenu,
    sfoCommonPrograms,
    sfoCommonStartup,
    sfoCommonDesktopDirectory,
    sfoAppData,
    sfoPrintHood,
};

// A set of options. Including an option applies its interlocks; a root folder the interlocks change is
// handed back through root.
class TFolderDialogOptions {
public:
    static constexpr std::uint32_t kDefault = 2949;

    TFolderDialogOptions() : bits_(kDefault) {}
    // The bits as given, with the interlocks applied bit by bit from the lowest.
    explicit TFolderDialogOptions(std::uint32_t bits);

    bool Has(TFolderDialogOption option) const { return bits_ & Bit(option); }
    void Include(TFolderDialogOption option, TShellFolder* root = nullptr);
    void Exclude(TFolderDialogOption option);
    // The whole set assigned at once: bits 10 and 11 together keep the one that was not set before.
    void Assign(std::uint32_t bits, TShellFolder* root = nullptr);
    std::uint32_t Bits() const { return bits_; }

private:
    static constexpr std::uint32_t Bit(TFolderDialogOption option) { return 1u << option; }
    std::uint32_t bits_;
};

}  // namespace shared
