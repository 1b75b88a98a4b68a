// Test main for every test binary: no display needed, one application object per process.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

namespace ui {
// The class library's hooks for code without widgets (platform/ui/SeamHooks.h). A program's application
// object installs them when the program starts; a test program over the class library installs them here,
// before any test, whether or not its tests make an application object. Declared weak: a test program
// without the class library's application object has none.
[[gnu::weak]] void InstallSeamHooks();
}  // namespace ui

int main(int argc, char** argv) {
    // Listing or running a test binary never needs a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Nothing a test prints reaches the machine's print queues: the printer object, and the programs a test
    // starts, see no printer but the stand-ins a test names.
    setenv("HORALIS_PRINTERS", "", 0);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    if (ui::InstallSeamHooks) ui::InstallSeamHooks();
    return RUN_ALL_TESTS();
}
