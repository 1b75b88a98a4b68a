// Fixture for tests of the layer: a temporary installation root (forms and the application publish their
// windows under it), and an application object and printer that start clean for every test.
#pragma once

#include <gtest/gtest.h>

#include "platform/testing/TempRoot.h"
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

    testsupport::TempRoot root;
};
