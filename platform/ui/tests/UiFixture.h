// Fixture for tests of the layer: the application object and the printer start clean for every test.
#pragma once

#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/Printer.h"

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application().Reset();
        ui::Printer().Reset();
    }
    void TearDown() override {
        ui::Application().Reset();
        ui::Printer().Reset();
    }
};
