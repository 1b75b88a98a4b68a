// A small installation for report tests and the benchmark: the employee master of the suite and the
// report work tables as the report definitions read them, with a helper that writes definitions into
// the data directory and compares dumps with golden files.
#pragma once

#include <memory>
#include <string>

#include "platform/rtl/Clock.h"
#include "platform/testing/TempRoot.h"
#include "tools/fixture/Installation.h"

namespace report::testing {

// Layouts of the work tables the tests read (rttempl.btr, rttdly.btr, rttcfg.btr) and of a table
// whose only index does not lead with its link field (empnote.btr).
const std::vector<db::TableLayout>& ReportTables();

// Lays out an installation with EMP_MASTER and the report tables under the current root.
std::unique_ptr<fixture::Installation> MakeInstallation();

// Writes the tests' rows: eight employees in two departments, two cost centers and two job classes, all
// in run 7 with two daily rows each; employees 1001 and 1003 in run 8 with one; the configuration rows
// of both runs; two notes.
void FillRows(fixture::Installation& installation);

// Writes a definition file into the data directory; returns its Windows path.
std::string WriteDefinition(const std::string& fileName, const std::string& text);

// Tests that only read share one installation with the tests' rows per test program; the print date
// and time are fixed at 2026-12-14 17:05.
class SharedInstallation : public ::testing::Test {
protected:
    SharedInstallation();
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static testsupport::TempRoot& Root() { return *root_; }

private:
    rtl::ManualClock clock_;
    rtl::ClockOverride clockOverride_{clock_};
    static testsupport::TempRoot* root_;
};

// Runs a shell command and returns what it wrote to standard output.
std::string RunTool(const std::string& command);

// Compares `actual` with the golden file `name` (HORALIS_UPDATE_GOLDEN=1 rewrites it).
void ExpectGolden(const std::string& name, const std::string& actual);

}  // namespace report::testing
