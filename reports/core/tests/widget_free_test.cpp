// The core runs in a process without Qt Widgets and without a display: its test programs start with no
// display or Qt platform named, on a QCoreApplication, and no widget library is loaded.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/ui/seams/ErrorMessages.h"
#include "platform/ui/seams/PrinterNames.h"

namespace {

TEST(WidgetFreeCore, RunsWithoutDisplayOrWidgetLibrary) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        EXPECT_EQ(std::getenv(name), nullptr) << name << " is set; ctest starts this program without it";
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_FALSE(QCoreApplication::instance()->inherits("QGuiApplication"));

    std::ifstream maps("/proc/self/maps");
    ASSERT_TRUE(maps.is_open());
    std::string line;
    while (std::getline(maps, line)) {
        EXPECT_EQ(line.find("libQt6Widgets"), std::string::npos) << line;
        EXPECT_EQ(line.find("libQt6PrintSupport"), std::string::npos) << line;
    }
}

// Without the class library a run sees no printers and is unattended: a filter library's error goes to
// standard error instead of a box nobody could answer.
TEST(WidgetFreeCore, WithoutTheClassLibraryErrorsGoToStandardErrorAndNoPrinterIsInstalled) {
    EXPECT_TRUE(ui::InstalledPrinters().empty());
    EXPECT_TRUE(ui::RunsUnattended());
    testing::internal::CaptureStderr();
    ui::ShowErrorMessage("Error: Invalid filter string");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Invalid filter string\n");
}

}  // namespace
