// The core runs in a process without Qt Widgets and without a display: its test programs start with no
// display or Qt platform named, on a QCoreApplication, and no widget library is loaded.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <fstream>
#include <string>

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

}  // namespace
