// The accrual manager's unattended recalculation on installations whose data directory is on the private test
// server, started as a scheduler starts it (no display): the demo laid out by install-demo gives the balances
// and history rows of the same demo on files; two installation roots naming one server are two workstations
// sharing one database and one accrual writer flag; runs killed at random moments and run again end as one
// uninterrupted run; a commit whose answer is lost is logged as the server ended it.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "accruals/app/AccrualProgram.h"
#include "accruals/app/tests/AcrlDriverFixture.h"
#include "platform/testing/ProgramProcess.h"
#include "platform/testing/ServerClient.h"
#include "platform/testing/ServerProxy.h"
#include "platform/testing/TempRoot.h"
#include "platform/win/TopLevelWindows.h"
#include "tools/fixture/DemoData.h"
#include "tools/fixture/Installation.h"

namespace accruals::testing {
namespace {

using testsupport::Ended;

struct Snapshot {
    std::vector<std::string> balances, history;
    bool operator==(const Snapshot&) const = default;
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

std::unique_ptr<QProcess> StartRecalc(const testsupport::TempRoot& root) {
    auto process = testsupport::StartProgram(root, "VM8800", {"P", "RECALC"}, testsupport::Display::None);
    process->waitForStarted(30000);
    return process;
}

Ended Recalc(const testsupport::TempRoot& root) {
    auto process = StartRecalc(root);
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

// The small demo company laid out in the current root, its data directory on the server `setting` names.
void InstallDemoOn(const std::string& setting) {
    fixture::InstallationOptions options;
    options.server = setting;
    fixture::Installation installation(options);
    fixture::WriteDemoData(installation, {12, 365});
}

// The current root made another workstation of the installation on the server `setting` names.
void JoinAsWorkstation(const std::string& setting) {
    fixture::InstallationOptions options;
    options.server = setting;
    options.workstation = true;
    fixture::Installation installation(options);
}

// Standard error's lines.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

class Vm8800ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* server = std::getenv("HORALIS_TEST_SERVER");
        if (!server || !*server) GTEST_SKIP() << "needs the test server (HORALIS_TEST_SERVER)";
        // Inherited by install-demo and VM8800: the service file of the test server, which names its password file.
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
    EXPECT_EQ(Take(), onFiles);

    {
        // Another workstation's root naming the same server: the shared database is there already, and
        // install-demo lays out no second one over it.
        testsupport::TempRoot other;
        const Ended refused = InstallDemo(other, {"--server", "horalis_test"});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.errors.find("An installation exists already"), std::string::npos) << refused.errors;
        EXPECT_FALSE(std::filesystem::exists(other.File("drive_c"))) << "a refused installation leaves nothing";
        // Joined as a workstation instead, it recalculates the same database.
        const Ended joined = InstallDemo(other, {"--server", "horalis_test", "--workstation"});
        ASSERT_EQ(joined.exitCode, 0) << joined.errors;
        EXPECT_EQ(DataFiles(other), std::vector<std::string>{});
        const Ended rerun = Recalc(other);
        ASSERT_EQ(rerun.exitCode, 0) << rerun.errors;
    }
    EXPECT_EQ(Take(), onFiles);
}

TEST_F(Vm8800ServerTest, InstallDemoRefusesAServerItCannotUse) {
    struct Case {
        QStringList arguments;
        const char* named;  // what the error names
    };
    for (const Case& c :
         {Case{{"--server", "two words"}, "Database Servers"}, Case{{"--server", "no_such_service"}, "no_such_service"},
          Case{{"--server", "horalis_test", "--schema", "nothing_here", "--workstation"}, "holds no installation"},
          Case{{"--schema", "horalis"}, "need --server"}}) {
        testsupport::TempRoot root;
        const Ended refused = InstallDemo(root, c.arguments);
        EXPECT_NE(refused.exitCode, 0) << c.arguments.join(' ').toStdString();
        EXPECT_NE(refused.errors.find(c.named), std::string::npos) << refused.errors;
        EXPECT_FALSE(std::filesystem::exists(root.File("drive_c"))) << refused.errors;
    }
}

// Two workstations: the run on one is refused while the other holds the writer flag; a run killed on one
// leaves the flag set, and the other takes it over and ends as one uninterrupted run.
TEST_F(Vm8800ServerTest, TwoWorkstationsShareOneWriterFlag) {
    testsupport::TempRoot first;
    const std::string setting = fixture::TestServerSetting(first.Path());
    InstallDemoOn(setting);
    const Ended clean = Recalc(first);
    ASSERT_EQ(clean.exitCode, 0) << clean.errors;
    const Snapshot once = Take();

    testsupport::TempRoot second;  // the current root from here on
    JoinAsWorkstation(setting);
    {
        // This test process holds the flag as an instance on the second workstation would.
        LiveWriterElsewhere holder;
        ASSERT_TRUE(holder.options.WriterHolder());
        const Ended refused = Recalc(first);
        EXPECT_EQ(refused.exitCode, kExitWriterBusy) << refused.errors;
        EXPECT_NE(refused.errors.find("Another instance holds the accrual writer flag"), std::string::npos);
    }
    // The holder is gone without releasing the flag; the first workstation's run is killed part-way.
    auto killed = StartRecalc(first);
    ASSERT_TRUE(WaitForLogLine(first, "I11000 Starting accrual calculations."));
    killed->kill();
    ASSERT_TRUE(killed->waitForFinished(30000));
    ASSERT_EQ(killed->exitStatus(), QProcess::CrashExit) << "the run ended before it could be killed";

    const Ended takenOver = Recalc(second);
    ASSERT_EQ(takenOver.exitCode, kExitOk) << takenOver.errors;
    EXPECT_EQ(CountContaining(LogLines(second), "W12404"), 1);
    EXPECT_EQ(Take(), once);
}

// Killed at ten random moments, each followed by a whole run: every time the tables end as after one
// uninterrupted run. The moments are drawn from the length of a whole run; the seed is printed for a replay.
TEST_F(Vm8800ServerTest, RunsKilledAtRandomMomentsAndRunAgainEndAsOneRun) {
    testsupport::TempRoot root;
    InstallDemoOn(fixture::TestServerSetting(root.Path()));
    const auto start = std::chrono::steady_clock::now();
    const Ended clean = Recalc(root);
    const auto whole = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_EQ(clean.exitCode, 0) << clean.errors;
    const Snapshot once = Take();

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment(0, static_cast<int>(whole.count()));
    for (int trial = 0; trial < 10; ++trial) {
        const int after = moment(random);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", trial " + std::to_string(trial) + ", killed after " +
                     std::to_string(after) + " ms of a " + std::to_string(whole.count()) + " ms run");
        auto process = StartRecalc(root);
        if (!process->waitForFinished(after)) {
            process->kill();
            ASSERT_TRUE(process->waitForFinished(30000));
        }
        const Ended rerun = Recalc(root);
        ASSERT_EQ(rerun.exitCode, kExitOk) << rerun.errors;
        EXPECT_EQ(Take(), once);
    }
}

// The server restarts under a running window (it is out of reach at the window's next activation): one box
// names the service and the reason, and the window closes; no box comes back, and nothing speaks of another
// instance. A program that starts while the server is out of reach ends after one box as well.
TEST_F(Vm8800ServerTest, WithItsServerOutOfReachTheWindowSaysSoOnceAndCloses) {
    testsupport::TempRoot root;
    InstallDemoOn(fixture::TestServerSetting(root.Path()));
    testsupport::ServerProxy server(root.Path());
    ASSERT_TRUE(server.Ready());
    auto process = testsupport::StartProgram(root, "VM8800", {"P"}, testsupport::Display::Offscreen);
    win::HWND window = 0;
    for (QDeadlineTimer deadline(60000); !window && !deadline.hasExpired() && process->state() != QProcess::NotRunning;)
        window = win::FindWindow("TfrmAccruals", nullptr);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitForLogLine(root, "Horalis Accruals startup."));

    server.Stop();
    ASSERT_TRUE(win::SetForegroundWindow(window));
    const Ended ended = testsupport::WaitForEnd(*process, 60000);
    EXPECT_EQ(ended.exitCode, kExitRunFailed) << ended.errors;
    EXPECT_EQ(CountContaining(SplitLines(ended.errors), "Btrieve Status 20"), 1) << ended.errors;
    EXPECT_NE(ended.errors.find("The connection to the database server was lost"), std::string::npos);
    EXPECT_NE(ended.errors.find("\"horalis_test\""), std::string::npos) << ended.errors;
    EXPECT_NE(ended.errors.find("cannot connect: connection to server on socket"), std::string::npos) << "the reason";
    EXPECT_EQ(ended.errors.find("another instance"), std::string::npos) << ended.errors;
    EXPECT_EQ(CountContaining(LogLines(root), "I99999 Closing program."), 1);

    // Started while the server is away: one box, and the end.
    auto again = testsupport::StartProgram(root, "VM8800", {"P"}, testsupport::Display::Offscreen);
    const Ended refused = testsupport::WaitForEnd(*again, 60000);
    EXPECT_NE(refused.exitCode, kExitOk);
    EXPECT_EQ(CountContaining(SplitLines(refused.errors), "Btrieve Status 20"), 1) << refused.errors;
    EXPECT_NE(refused.errors.find("\"horalis_test\""), std::string::npos) << refused.errors;
}

// A server that stops answering in the middle of an unattended run (here with a bound of 4 s): the run ends
// with its error status and one line naming the service within the bound and a few seconds, nothing of the
// employee it was calculating stored; the same run on the answering server then gives one run's results.
TEST_F(Vm8800ServerTest, ARecalcWhoseServerStopsAnsweringEndsWithinTheBound) {
    testsupport::TempRoot root;
    InstallDemoOn(fixture::TestServerSetting(root.Path()));
    const Ended clean = Recalc(root);
    ASSERT_EQ(clean.exitCode, kExitOk) << clean.errors;
    const Snapshot once = Take();

    testsupport::ServerProxy server(root.Path());
    ASSERT_TRUE(server.Ready());
    ::setenv("HORALIS_SERVER_TIMEOUT", "2", 1);  // the bound: 2 s and 2 s for the network
    auto process = StartRecalc(root);
    ::unsetenv("HORALIS_SERVER_TIMEOUT");
    ASSERT_TRUE(WaitForLogLine(root, "I11000 Starting accrual calculations."));
    server.Freeze();
    const auto stopped = std::chrono::steady_clock::now();
    const Ended ended = testsupport::WaitForEnd(*process, 120000);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - stopped).count();
    server.Thaw();
    EXPECT_EQ(ended.exitCode, kExitRunFailed) << ended.errors;
    EXPECT_LT(seconds, 4 + 5) << ended.errors;
    EXPECT_EQ(SplitLines(ended.errors).size(), 1u) << ended.errors;
    EXPECT_NE(ended.errors.find("\"horalis_test\""), std::string::npos) << ended.errors;
    EXPECT_EQ(ended.errors.find("another instance"), std::string::npos) << ended.errors;

    const Ended rerun = Recalc(root);
    ASSERT_EQ(rerun.exitCode, kExitOk) << rerun.errors;
    EXPECT_EQ(Take(), once);
}

// A group's commit whose answer is lost: the connections drop while the server still works at the commit
// (here its check waits for a lock this test holds). When the server stores it and is back within the bound,
// the run learns so and goes on to the end as one run; when it cannot be asked within the bound, the run ends
// with its error status and says of each employee of the group that it may have been saved, not that it was
// not saved.
TEST_F(Vm8800ServerTest, ARecalcWhoseCommitAnswerIsLostLogsWhatTheServerDid) {
    testsupport::TempRoot root;
    const std::string setting = fixture::TestServerSetting(root.Path());
    InstallDemoOn(setting);
    const Ended clean = Recalc(root);
    ASSERT_EQ(clean.exitCode, kExitOk) << clean.errors;
    const Snapshot once = Take();

    testsupport::ServerClient direct;  // made before the proxy: straight to the server
    const std::string schema = testsupport::SchemaOfSetting(setting);
    ASSERT_EQ(testsupport::HoldCommits(direct, schema, "f_acrdet.btr", "INSERT OR UPDATE", 8800), "");
    const std::string waiting = "FROM pg_locks WHERE locktype = 'advisory' AND objid = 8800 AND NOT granted";
    testsupport::ServerProxy server(root.Path());
    ASSERT_TRUE(server.Ready());
    for (const bool storedInTime : {true, false}) {
        SCOPED_TRACE(storedInTime ? "stored, and the server back in time" : "the server out of reach");
        const size_t linesBefore = LogLines(root).size();
        ASSERT_EQ(direct.Run("SELECT pg_advisory_lock(8800)"), "");
        if (!storedInTime) ::setenv("HORALIS_SERVER_TIMEOUT", "3", 1);  // the bound: 6 s
        auto process = StartRecalc(root);
        ::unsetenv("HORALIS_SERVER_TIMEOUT");
        ASSERT_TRUE(direct.WaitUntil("SELECT count(*) > 0 " + waiting, {}, std::chrono::seconds(60)))
            << "a group's commit waits";
        const std::string committing = direct.Run("SELECT min(pid) " + waiting);
        server.Stop();
        if (storedInTime) {
            ASSERT_EQ(direct.Run("SELECT pg_advisory_unlock(8800)"), "t");
            ASSERT_TRUE(direct.WaitUntil("SELECT count(*) = 0 FROM pg_stat_activity WHERE pid = " + committing +
                                         " AND backend_xid IS NOT NULL"));
            server.Start();
        }
        const Ended ended = testsupport::WaitForEnd(*process, 120000);
        std::vector<std::string> lines = LogLines(root);
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(linesBefore));
        if (storedInTime) {
            EXPECT_EQ(ended.exitCode, kExitOk) << ended.errors;
            EXPECT_EQ(CountContaining(lines, "E12203"), 0);
            EXPECT_EQ(CountContaining(lines, "E12204"), 0);
            EXPECT_EQ(Take(), once);
            continue;
        }
        EXPECT_EQ(ended.exitCode, kExitRunFailed) << ended.errors;
        // One line, of the error that stopped the run: the writer flag's release, which cannot reach the server
        // either, is in the log alone.
        const std::vector<std::string> errorLines = SplitLines(ended.errors);
        ASSERT_EQ(errorLines.size(), 1u) << ended.errors;
        EXPECT_NE(errorLines[0].find("Btrieve Status 38"), std::string::npos) << ended.errors;
        EXPECT_NE(errorLines[0].find("may have stored it"), std::string::npos) << ended.errors;
        EXPECT_EQ(CountContaining(lines, "E12403 The accrual writer flag was not released"), 1);
        EXPECT_EQ(CountContaining(lines, "the next instance takes the flag over"), 1);
        EXPECT_GE(CountContaining(lines, "may have been saved"), 1);
        EXPECT_EQ(CountContaining(lines, "E12203"), 0) << "no employee is said not to be saved";
        direct.Run("SELECT pg_advisory_unlock(8800)");
        server.Start();
        const Ended rerun = Recalc(root);
        ASSERT_EQ(rerun.exitCode, kExitOk) << rerun.errors;
        EXPECT_EQ(Take(), once);
    }
}

}  // namespace
}  // namespace accruals::testing
