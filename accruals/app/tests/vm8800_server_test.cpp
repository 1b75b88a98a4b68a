// The demo installation laid out by install-demo with its data directory on the private test server, and the
// unattended "VM8800 P RECALC" run on it as a scheduler starts it (no display): the balances and history rows
// equal those of the same demo on files. A second installation root that names the same server finds the
// shared database there and is refused, the first one's rows untouched.
#include <gtest/gtest.h>

#include <QProcess>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "accruals/app/tests/AcrlDriverFixture.h"
#include "platform/testing/ProgramProcess.h"
#include "platform/testing/TempRoot.h"

namespace accruals::testing {
namespace {

using testsupport::Ended;

struct Snapshot {
    std::vector<std::string> balances, history;
};

Snapshot Take() { return {SortedRows("ACCRUAL_DETAIL"), SortedRows("ACCRUAL_HISTORY")}; }

// install-demo of a small demo company into `root`, with `more` arguments.
Ended InstallDemo(const testsupport::TempRoot& root, const QStringList& more = {}) {
    QProcess process;
    process.start(
        HORALIS_INSTALL_DEMO,
        QStringList{"--root", QString::fromStdString(root.Path()), "--employees", "12", "--days", "365"} + more);
    return testsupport::WaitForEnd(process);
}

Ended Recalc(const testsupport::TempRoot& root) {
    auto process = testsupport::StartProgram(root, "VM8800", {"P", "RECALC"}, testsupport::Display::None);
    return testsupport::WaitForEnd(*process, 300000);
}

// The data directory's files whose names end as the suite's data files do.
std::vector<std::string> DataFiles(const testsupport::TempRoot& root) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(root.File("drive_c/APPS/HORALIS"))) {
        const std::string name = entry.path().filename().string();
        for (const char* end : {".btr", ".BTR", ".DDF", ".ddf"})
            if (name.size() > 4 && name.ends_with(end)) files.push_back(name);
    }
    return files;
}

class Vm8800ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* server = std::getenv("HORALIS_TEST_SERVER");
        if (!server || !*server) GTEST_SKIP() << "needs the test server (HORALIS_TEST_SERVER)";
        // Inherited by install-demo and VM8800: the service file of the test server, with no password.
        setenv("PGSERVICEFILE", (std::string(server) + "/pg_service.conf").c_str(), 1);
    }
};

TEST_F(Vm8800ServerTest, RecalcOnTheServerInstallationGivesTheBalancesOfTheFileInstallation) {
    Snapshot onFiles;
    {
        testsupport::TempRoot root;
        const Ended installed = InstallDemo(root);
        ASSERT_EQ(installed.exitCode, 0) << installed.errors;
        const Ended ran = Recalc(root);
        ASSERT_EQ(ran.exitCode, 0) << ran.errors;
        onFiles = Take();
    }
    ASSERT_FALSE(onFiles.balances.empty());
    ASSERT_FALSE(onFiles.history.empty());

    testsupport::TempRoot root;
    const Ended installed = InstallDemo(root, {"--server", "horalis_test"});
    ASSERT_EQ(installed.exitCode, 0) << installed.errors;
    EXPECT_EQ(DataFiles(root), std::vector<std::string>{}) << "the data directory's tables belong on the server";
    EXPECT_TRUE(std::filesystem::exists(root.File("drive_c/APPS/HORALIS/PROGRAMS/FILE.DDF")))
        << "the programs' home keeps its own copy of the dictionary";
    const Ended ran = Recalc(root);
    ASSERT_EQ(ran.exitCode, 0) << ran.errors;
    const Snapshot onServer = Take();
    EXPECT_EQ(onServer.balances, onFiles.balances);
    EXPECT_EQ(onServer.history, onFiles.history);

    {
        // Another workstation's root naming the same server: the shared database is there already.
        testsupport::TempRoot other;
        const Ended refused = InstallDemo(other, {"--server", "horalis_test"});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.errors.find("An installation exists already"), std::string::npos) << refused.errors;
    }
    EXPECT_EQ(Take().balances, onFiles.balances);
}

TEST_F(Vm8800ServerTest, InstallDemoRefusesAServerItCannotUse) {
    struct Case {
        const char* service;
        const char* named;  // what the error names
    };
    for (const Case& c : {Case{"two words", "Database Servers"}, Case{"no_such_service", "no_such_service"}}) {
        testsupport::TempRoot root;
        const Ended refused = InstallDemo(root, {"--server", c.service});
        EXPECT_EQ(refused.exitCode, 1) << c.service;
        EXPECT_NE(refused.errors.find(c.named), std::string::npos) << refused.errors;
    }
}

}  // namespace
}  // namespace accruals::testing
