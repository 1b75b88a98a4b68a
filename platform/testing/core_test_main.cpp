// Test main for the test programs of code without widgets: a QCoreApplication, which needs neither a
// display nor a Qt platform (ctest starts these programs with neither named in their environment).
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
