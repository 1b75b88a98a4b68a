// Definitions and helpers shared by the preview and printing tests: a portrait and a landscape report of
// three pages each, and a fixture whose application object and printer start clean for every test.
#pragma once

#include <string>
#include <vector>

#include "platform/report/tests/ReportFixture.h"

namespace report::testing {

// Three portrait pages (200 x 260 points) of run 7's daily rows, "Page n of 3" at the foot of each.
extern const char* const kPortraitPages;
// The same rows on three landscape pages (200 x 140 points).
extern const char* const kLandscapePages;

class PreviewTest : public SharedInstallation {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace report::testing
