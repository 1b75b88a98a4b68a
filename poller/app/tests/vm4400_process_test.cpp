// VM4400 as the suite menu and a scheduler start it: the built program as a child process on a small
// installation. Interactive starts get the offscreen platform; unattended ones no display variables at all.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/Golden.h"
#include "platform/testing/InheritedDisplay.h"
#include "platform/testing/ProgramProcess.h"
#include "platform/testing/ServerProxy.h"
#include "platform/win/IniFile.h"
#include "platform/win/NamedObjects.h"
#include "platform/win/Paths.h"
#include "platform/win/RegIniFile.h"
#include "platform/win/TopLevelWindows.h"
#include "poller/app/tests/Vm4400Fixture.h"
#include "poller/punch/TVmpoll.h"
#include "tools/fixture/DemoData.h"
#include "tools/fixture/DemoModel.h"
#include "tools/fixture/Installation.h"
#include "tools/standins/RunLog.h"

namespace poller::testing {
namespace {

constexpr const char* kTitle = "Non-VBK Terminals";

using testsupport::Display;
using testsupport::Ended;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of a log file, each ended by CR LF; a last line without its end is "<unended>".
std::vector<std::string> LogLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back("<unended>");
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// A run's header: "*** Monday March 05, 2001 02:07:33 pm ***".
bool IsRunHeader(const std::string& line) {
    return line.size() > 8 && line.rfind("*** ", 0) == 0 && line.ends_with(" ***");
}

class Vm4400ProcessTest : public Vm4400Test {
protected:
    void SetUp() override {
        Vm4400Test::SetUp();
        SetReadOnly(false);
        AddLocation(1, "North", 3);
        AddTerminal(1, 1, "01", "Front Door");
        Table("BIO_AUTO_SCHEDULE").Integer("Schedule ID", 1).Text("Schedule Name", "Empty").Post();
        Commit();
    }

    // `environment` adds variables ("DISPLAY=:1").
    std::unique_ptr<QProcess> Start(const QStringList& arguments, Display display,
                                    const QStringList& environment = {}) const {
        return testsupport::StartProgram(root, "VM4400", arguments, display, environment);
    }
    static Ended Wait(QProcess& process) { return testsupport::WaitForEnd(process); }
    static win::HWND WaitForWindow(QProcess& process) {
        for (QDeadlineTimer deadline(60000); !deadline.hasExpired();) {
            if (const win::HWND window = win::FindWindow("TfrmVM4400", kTitle)) return window;
            if (process.state() == QProcess::NotRunning) break;
            process.waitForFinished(50);
        }
        return 0;
    }
    // Runs VM4400 unattended, with no punch file left behind; `line` ("" for none) is its one line on standard
    // error (after "VM4400: ") and the log's only line. `display`: the display it inherits.
    void ExpectUnattendedEnd(const QStringList& arguments, int exitCode, const std::string& line,
                             testsupport::InheritedDisplay* display = nullptr) const {
        const QStringList environment = display ? display->Environment() : QStringList();
        const std::string what = (arguments + environment).join(' ').toStdString();
        std::filesystem::remove(LogFile());
        auto poller = Start(arguments, Display::None, environment);
        if (display) display->JobRunning(*poller);
        const Ended ended = Wait(*poller);
        EXPECT_EQ(ended.exitCode, exitCode) << what << ": " << ended.errors;
        if (display) {
            EXPECT_EQ(ended.errors, line.empty() ? "" : "VM4400: " + line + "\n") << what;
            EXPECT_FALSE(display->Reached()) << what;
        }
        EXPECT_FALSE(std::filesystem::exists(win::MapPath(fixture::kProgramsDirectory) + "/vmpoll.bak")) << what;
        if (line.empty()) {
            EXPECT_EQ(ended.errors.find("VM4400"), std::string::npos) << what << ": " << ended.errors;
            EXPECT_FALSE(std::filesystem::exists(LogFile())) << what;
        } else {
            EXPECT_NE(ended.errors.find("VM4400: " + line + "\n"), std::string::npos) << what << ": " << ended.errors;
            // Under a header of the run's own date and time.
            const std::vector<std::string> log = LogLines(ReadFile(LogFile()));
            ASSERT_EQ(log.size(), 2u) << what << ": " << ReadFile(LogFile());
            EXPECT_TRUE(IsRunHeader(log[0])) << what << ": " << log[0];
            EXPECT_EQ(log[1], line) << what;
        }
    }
    static std::string LogFile() { return win::MapPath(std::string(fixture::kProgramsDirectory) + "\\commmsg.log"); }
};

TEST_F(Vm4400ProcessTest, AnythingButPOrAFirstIsRefused) {
    // Started by hand with a display: the launch guard's box (unattended or headless, ACommandLineItDoesNotTake).
    for (const QStringList& arguments : {QStringList{}, QStringList{"X"}}) {
        auto poller = Start(arguments, Display::Offscreen);
        const Ended ended = Wait(*poller);
        EXPECT_EQ(ended.exitCode, 1) << arguments.join(' ').toStdString();
        EXPECT_NE(ended.errors.find("Access Denied.\nYou must execute this program\nunder the Horalis Menu."),
                  std::string::npos)
            << ended.errors;
    }
}

// A command line the program does not take is refused before anything runs, with a display or without: a
// keyword in the wrong letter case is named wherever it stands, a word after "P" or after the schedule name
// with the command lines the program takes, "A" without a name as such, a wrong first word as the launch
// guard's refusal.
TEST_F(Vm4400ProcessTest, ACommandLineItDoesNotTakeIsRefusedWithItsLine) {
    const std::string keywords = " not recognised (keywords are case-sensitive: P, A); nothing was run";
    const std::string line = " (the command line is P, or A <schedule name>); nothing was run";
    const std::string usage = " not recognised" + line;
    const std::string denied = ", not P or A (you must execute this program under the Horalis Menu); nothing was run";
    const struct {
        QStringList arguments;
        std::string refusal;
    } cases[] = {
        {{"a", "Empty"}, "keyword \"a\"" + keywords},
        {{"p"}, "keyword \"p\"" + keywords},
        {{"X", "a"}, "keyword \"a\"" + keywords},
        {{"A", "Empty", "extra"}, "parameter \"extra\"" + usage},
        {{"P", "extra"}, "parameter \"extra\"" + usage},
        {{"A"}, "parameter <schedule name> missing after \"A\"" + line},
        {{"A", " "}, "parameter <schedule name> missing after \"A\"" + line},
        {{"X", "A"}, "Access Denied: the first parameter is \"X\"" + denied},
        {{"X"}, "Access Denied: the first parameter is \"X\"" + denied},
        {{}, "Access Denied: no parameter" + denied},
    };
    for (const auto& c : cases) ExpectUnattendedEnd(c.arguments, 1, c.refusal);
    // With a display the same line, and no box.
    auto poller = Start({"a", "Empty"}, Display::Offscreen);
    const Ended ended = Wait(*poller);
    EXPECT_EQ(ended.exitCode, 1);
    EXPECT_EQ(ended.errors, "VM4400: " + cases[0].refusal + "\n");
}

TEST_F(Vm4400ProcessTest, UnattendedRunsEndByTheirSchedule) {
    // An unknown schedule runs nothing and says so by its status, on standard error and in the log; one
    // without terminals runs nothing either and ends normally, writing nothing.
    ExpectUnattendedEnd({"A", "Unknown"}, 3, "SCHEDULE NOT FOUND: Unknown");
    ExpectUnattendedEnd({"A", "Empty"}, 0, "");
}

// A run queued from a desktop inherits its display, which may be gone, go away during the run, or never answer:
// the run never depends on it. By hand on a display that cannot be opened the program says which one and ends.
TEST_F(Vm4400ProcessTest, UnattendedRunsRunWhateverDisplayTheyInherit) {
    for (const auto kind : testsupport::InheritedDisplay::Kinds()) {
        testsupport::InheritedDisplay unknown(kind);
        SCOPED_TRACE(unknown.Name());
        ExpectUnattendedEnd({"A", "Unknown"}, 3, "SCHEDULE NOT FOUND: Unknown", &unknown);
        testsupport::InheritedDisplay empty(kind);
        ExpectUnattendedEnd({"A", "Empty"}, 0, "", &empty);
    }
    auto poller = Start({"P"}, Display::None, {"DISPLAY=:4711"});
    const Ended ended = Wait(*poller);
    EXPECT_EQ(ended.exitCode, 1);
    EXPECT_EQ(ended.errors,
              "VM4400: the X display \":4711\" (DISPLAY) cannot be opened; an interactive start needs a display\n");
}

TEST_F(Vm4400ProcessTest, AnErrorTrappedByTheDialogEndsTheRunWithStatusTwoAndTheLogSaved) {
    // A location of a type no driver serves, and "Auto Save" off: the save question goes to standard error,
    // answered Yes, so the log with the trap's lines is saved before the window closes.
    AddLocation(2, "Old", 1);
    AddTerminal(2, 2, "03", "Veriprint");
    Table("BIO_AUTO_SCHEDULE").Integer("Schedule ID", 2).Text("Schedule Name", "Nightly").Post();
    Table("BIO_AUTO_SCHDET").Integer("Schedule ID", 2).Integer("Loc ID", 2).Integer("TermSeqNo", 2).Post();
    Commit();
    win::TRegIniFile("vm4400").WriteBool("Log File", "Auto Save", false);

    auto poller = Start({"A", "Nightly"}, Display::None);
    const Ended ended = Wait(*poller);
    EXPECT_EQ(ended.exitCode, 2) << ended.errors;
    EXPECT_NE(ended.errors.find("Would you like to save the log?"), std::string::npos) << ended.errors;
    EXPECT_NE(ended.errors.find("VM4400: operation 1 stopped by an error: Invalid terminal type"), std::string::npos)
        << ended.errors;
    std::ifstream in(LogFile(), std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(log.find("Invalid terminal type"), std::string::npos) << log;
}

// The database cannot be opened when the nightly poll starts (on a server: the server stopped for
// maintenance; on files: a table file gone): the run ends with status 2, one line on standard error naming
// what failed, and the same line at the end of commmsg.log after the previous nights' lines, under a header of
// its own night. Two such nights (their clocks set apart by the time zone) are two headers and two lines.
TEST_F(Vm4400ProcessTest, ADatabaseThatCannotBeOpenedEndsTheRunWithItsLineInTheLog) {
    Table("BIO_AUTO_SCHEDULE").Integer("Schedule ID", 2).Text("Schedule Name", "Nightly").Post();
    Commit();
    std::ofstream(LogFile(), std::ios::binary) << "LAST NIGHT\r\n";
    std::unique_ptr<testsupport::ServerProxy> server;
    std::string named;
    if (std::getenv("HORALIS_INSTALL_SERVER")) {
        server = std::make_unique<testsupport::ServerProxy>(root.Path());
        ASSERT_TRUE(server->Ready());
        server->Stop();
        named = "Database server service \"horalis_test\"";
    } else {
        named = "C:\\APPS\\HORALIS\\f_bioter.btr";
        ASSERT_TRUE(std::filesystem::remove(win::MapPath(named)));
    }

    std::vector<std::string> expected = {"LAST NIGHT"};
    for (const char* night : {"TZ=AAA+0", "TZ=BBB-13"}) {
        SCOPED_TRACE(night);
        auto poller = Start({"A", "Nightly"}, Display::None, {night});
        const Ended ended = Wait(*poller);
        EXPECT_EQ(ended.exitCode, 2) << ended.errors;
        const std::string start = "VM4400: A Database error has occured in Module dvm4400, procedure OnCreate: ";
        EXPECT_EQ(ended.errors.rfind(start, 0), 0u) << ended.errors;
        EXPECT_EQ(std::count(ended.errors.begin(), ended.errors.end(), '\n'), 1) << ended.errors;
        EXPECT_TRUE(ended.errors.ends_with("; the schedule was not run\n")) << ended.errors;
        EXPECT_NE(ended.errors.find(named), std::string::npos) << ended.errors;
        const std::vector<std::string> log = LogLines(ReadFile(LogFile()));
        ASSERT_EQ(log.size(), expected.size() + 2) << ReadFile(LogFile());
        EXPECT_TRUE(IsRunHeader(log[expected.size()])) << log[expected.size()];
        expected.push_back(log[expected.size()]);
        expected.push_back(ended.errors.substr(8, ended.errors.size() - 9));
        EXPECT_EQ(log, expected);
    }
    EXPECT_NE(expected[1], expected[3]) << "each night under its own header";
}

// The access tables, read when the window activates, gone: a scheduled run does not wait for ever with its
// schedule not started, it ends with status 2 and the reason in the log under its own header.
TEST_F(Vm4400ProcessTest, AnAccessTableThatCannotBeReadEndsTheScheduledRun) {
    if (std::getenv("HORALIS_INSTALL_SERVER")) GTEST_SKIP() << "a server's tables have no file to remove";
    Table("BIO_AUTO_SCHEDULE").Integer("Schedule ID", 2).Text("Schedule Name", "Nightly").Post();
    Commit();
    std::ofstream(LogFile(), std::ios::binary) << "LAST NIGHT\r\n";
    ASSERT_TRUE(std::filesystem::remove(win::MapPath("C:\\APPS\\HORALIS\\f_sysacs.btr")));

    auto poller = Start({"A", "Nightly"}, Display::None);
    const Ended ended = Wait(*poller);
    EXPECT_EQ(ended.exitCode, 2) << ended.errors;
    // The engine names the file as the access tables open it.
    EXPECT_NE(ended.errors.find("F_sysacs.btr]"), std::string::npos) << ended.errors;
    EXPECT_EQ(std::count(ended.errors.begin(), ended.errors.end(), '\n'), 1) << ended.errors;
    const std::vector<std::string> log = LogLines(ReadFile(LogFile()));
    ASSERT_EQ(log.size(), 3u) << ReadFile(LogFile());
    EXPECT_TRUE(IsRunHeader(log[1])) << log[1];
    EXPECT_EQ("VM4400: " + log[2] + "\n", ended.errors);
}

TEST_F(Vm4400ProcessTest, AScheduleThatOnlyPollsStoresTheClocksPunchesAndEnds) {
    // A Kronos clock on Com1, which HORALIS.INI maps to the simulator's link.
    root.WriteFile("scenario.scn", "[clock 1]\nline Z 5907\nline A 847 000123\n");
    QProcess simulator;
    simulator.start(
        QString::fromStdString(std::string(HORALIS_TERMSIM_BIN) + "/kronos-sim"),
        {"--link", QString::fromStdString(root.File("com1")), "--scenario",
         QString::fromStdString(root.File("scenario.scn")), "--state", QString::fromStdString(root.File("state.txt"))});
    ASSERT_TRUE(simulator.waitForStarted(5000));
    std::string output;
    while (output.find('\n') == std::string::npos && simulator.waitForReadyRead(5000))
        output += simulator.readAllStandardOutput().toStdString();
    ASSERT_EQ(output.rfind("ready ", 0), 0u) << output;
    win::TIniFile("HORALIS.INI").WriteString("Serial Ports", "Com1", root.File("com1"));
    AddLocation(3, "Plant", 2);
    AddTerminal(7, 3, "1", "Clock 1");
    Table("BIO_AUTO_SCHEDULE").Integer("Schedule ID", 3).Text("Schedule Name", "Nightly").Post();
    Table("BIO_AUTO_SCHDET").Integer("Schedule ID", 3).Integer("Loc ID", 3).Integer("TermSeqNo", 7).Post();
    // Poll only, but with boxes: they are set, not downloaded, and stored when the window hides.
    Table("BIO_AUTO_SCHEDULE2").Integer("SEQ_NO", 3).Boolean("POLL", true).Boolean("DEPARTMENT", true).Post();
    Commit();

    auto poller = Start({"A", "Nightly"}, Display::None);
    const Ended ended = Wait(*poller);
    simulator.terminate();
    simulator.waitForFinished(5000);
    EXPECT_EQ(ended.exitCode, 0) << ended.errors;

    // The program folder is the child's current folder here: the punch files and the log lie there.
    const std::string home = win::MapPath(fixture::kProgramsDirectory);
    std::ifstream bak(home + "/vmpoll.bak", std::ios::binary);
    const std::string punches((std::istreambuf_iterator<char>(bak)), {});
    EXPECT_EQ(punches.size(), 66u) << punches;
    EXPECT_EQ(punches.substr(0, 12), "060000000123");
    std::ifstream in(LogFile(), std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), {});
    size_t headers = 0;
    for (size_t at = log.find("*** "); at != std::string::npos; at = log.find("*** ", at + 1)) ++headers;
    EXPECT_EQ(headers, 1u) << log;  // one poll, no download
    // The punch storage ran once, after the poll.
    std::ifstream runs(standins::RunLogPath());
    int storageRuns = 0;
    for (std::string line; std::getline(runs, line);)
        if (line.find("vm5500") != std::string::npos) ++storageRuns;
    EXPECT_EQ(storageRuns, 1);
    EXPECT_EQ(win::TRegIniFile("vm4400").ReadString("Download", "Departments", ""), "1");
    EXPECT_EQ(win::TRegIniFile("vm4400").ReadString("Download", "Employees", "unwritten"), "unwritten");
}

// Location 3 "Gate" with hand reader 1 on Com1 of the stand-in library's simulated lines, holding these
// events, and the poll-only schedule "Nightly" of that reader.
class Vm4400ReaderPollTest : public Vm4400ProcessTest {
protected:
    void PrepareReader(const std::string& events) {
        std::filesystem::create_directories(root.File("rsisim/com1/reader-1"));
        root.WriteFile("rsisim/config", "sleep skip\n");
        root.WriteFile("rsisim/com1/reader-1/events", events);
        AddLocation(3, "Gate", 0);
        AddTerminal(7, 3, "1", "Reader 1");
        Table("BIO_AUTO_SCHEDULE").Integer("Schedule ID", 3).Text("Schedule Name", "Nightly").Post();
        Table("BIO_AUTO_SCHDET").Integer("Schedule ID", 3).Integer("Loc ID", 3).Integer("TermSeqNo", 7).Post();
        Table("BIO_AUTO_SCHEDULE2").Integer("SEQ_NO", 3).Boolean("POLL", true).Post();
        Commit();
    }
};

TEST_F(Vm4400ReaderPollTest, AnUnattendedPollReadsAHandReader) {
    // One punch waiting.
    PrepareReader("7 0 0 123 2001-03-05 08:01:00\n");

    auto poller = Start({"A", "Nightly"}, Display::None);
    const Ended ended = Wait(*poller);
    EXPECT_EQ(ended.exitCode, 0) << ended.errors;
    std::ifstream bak(win::MapPath(fixture::kProgramsDirectory) + "/vmpoll.bak", std::ios::binary);
    const std::string punches((std::istreambuf_iterator<char>(bak)), {});
    EXPECT_EQ(punches.substr(0, 26), "04000000012320010305080100") << punches;
    std::ifstream in(LogFile(), std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(log.find("TERMINAL 01: RECEIVED ALL TRANSACTION DATA. (TERM TXNS=2), (VMPOLL TXNS=1)"), std::string::npos)
        << log;
}

TEST_F(Vm4400ReaderPollTest, AnUnattendedPollThatRefusesHandReaderElementsEndsWithTheTerminalsStatus) {
    // Between two punches, an all transfer whose middle element is missing.
    PrepareReader(
        "7 0 0 123 2001-03-05 08:01:00\n"
        "7 35 17 1105 2001-03-05 09:05:00\n"
        "7 37 4660 1105 2001-03-05 09:05:00\n"
        "7 0 0 124 2001-03-05 10:00:00\n");

    auto poller = Start({"A", "Nightly"}, Display::None);
    const Ended ended = Wait(*poller);
    EXPECT_EQ(ended.exitCode, 5) << ended.errors;
    EXPECT_NE(ended.errors.find("VM4400: TERMINALS FAILED AT: Gate\n"), std::string::npos) << ended.errors;
    const std::string log = ReadFile(LogFile());
    EXPECT_NE(log.find("TERMINAL 01: INCOMPLETE RECORD NOT STORED: (TYPE 7, SUB-CODE 35, BADGE 1105, "
                       "2001-03-05 09:05:00)\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("TERMINAL 01: RECORD ELEMENT REFUSED: (TYPE 7, SUB-CODE 37, BADGE 1105, "
                       "2001-03-05 09:05:00)\r\n"),
              std::string::npos)
        << log;
    const std::string punches = ReadFile(win::MapPath(fixture::kProgramsDirectory) + "/vmpoll.bak");
    ASSERT_EQ(punches.size(), 2 * kPunchRecordLength) << punches;
    EXPECT_EQ(punches.substr(0, 26), "04000000012320010305080100");
    EXPECT_EQ(punches.substr(kPunchRecordLength, 26), "04000000012420010305100000");
}

TEST_F(Vm4400ProcessTest, ARunWhoseTerminalsOrPunchStorageFailedEndsWithItsOwnStatus) {
    // Reader 1 has a punch; reader 2 is in the schedule but not on the line.
    root.WriteFile("rsisim/config", "sleep skip\n");
    root.WriteFile("rsisim/com1/reader-1/events", "7 0 0 123 2001-03-05 08:01:00\n");
    AddLocation(3, "Gate", 0);
    AddTerminal(7, 3, "1", "Reader 1");
    AddTerminal(8, 3, "2", "Reader 2");
    Table("BIO_AUTO_SCHEDULE").Integer("Schedule ID", 3).Text("Schedule Name", "Nightly").Post();
    for (int seq : {7, 8})
        Table("BIO_AUTO_SCHDET").Integer("Schedule ID", 3).Integer("Loc ID", 3).Integer("TermSeqNo", seq).Post();
    Table("BIO_AUTO_SCHEDULE2").Integer("SEQ_NO", 3).Boolean("POLL", true).Post();
    Commit();
    const std::string home = win::MapPath(fixture::kProgramsDirectory);
    const auto log = [&] { return ReadFile(LogFile()); };

    auto poller = Start({"A", "Nightly"}, Display::None);
    Ended ended = Wait(*poller);
    EXPECT_EQ(ended.exitCode, 5) << ended.errors;
    EXPECT_NE(ended.errors.find("VM4400: TERMINALS FAILED AT: Gate\n"), std::string::npos) << ended.errors;
    EXPECT_NE(log().find("TERMINAL 02: THE TERMINAL IS NOT RESPONDING\r\n"), std::string::npos) << log();
    EXPECT_NE(log().find("TERMINALS FAILED AT: Gate\r\n"), std::string::npos) << log();
    EXPECT_EQ(ReadFile(home + "/vmpoll.bak").substr(0, 12), "040000000123");
    EXPECT_EQ(ReadFile(home + "/vmpoll.dat"), "");  // stored

    // Reader 2 answers now, but the punch file holds a stray part of a record: the punch storage refuses it.
    std::filesystem::create_directories(root.File("rsisim/com1/reader-2"));
    root.WriteFile("rsisim/com1/reader-1/events", "7 0 0 124 2001-03-05 08:02:00\n");
    std::ofstream(home + "/vmpoll.dat", std::ios::binary) << "0400";
    poller = Start({"A", "Nightly"}, Display::None);
    ended = Wait(*poller);
    EXPECT_EQ(ended.exitCode, 6) << ended.errors;
    // It names the program the poller started.
    const std::string line =
        "PUNCH STORAGE FAILED: " + home + "/vm5500 ENDED WITH STATUS 2, THE PUNCHES STAY IN VMPOLL.DAT";
    EXPECT_NE(ended.errors.find("VM4400: " + line + "\n"), std::string::npos) << ended.errors;
    EXPECT_EQ(ended.errors.find("TERMINALS FAILED"), std::string::npos) << ended.errors;
    EXPECT_NE(log().find(line + "\r\n"), std::string::npos) << log();
    EXPECT_EQ(ReadFile(home + "/vmpoll.dat").substr(4, 12), "040000000124");

    // Nothing new and reader 2 gone again: the waiting punches go to the punch storage all the same, which
    // fails again, and both failures end the run.
    std::filesystem::remove_all(root.File("rsisim/com1/reader-2"));
    poller = Start({"A", "Nightly"}, Display::None);
    ended = Wait(*poller);
    EXPECT_EQ(ended.exitCode, 6) << ended.errors;
    EXPECT_NE(ended.errors.find("VM4400: " + line + "\n"), std::string::npos) << ended.errors;
    EXPECT_NE(ended.errors.find("VM4400: TERMINALS FAILED AT: Gate\n"), std::string::npos) << ended.errors;

    // Once the stray part is gone, a run with nothing new stores the waiting punch.
    std::filesystem::create_directories(root.File("rsisim/com1/reader-2"));
    const std::string waiting = ReadFile(home + "/vmpoll.dat").substr(4);
    std::ofstream(home + "/vmpoll.dat", std::ios::binary) << waiting;
    poller = Start({"A", "Nightly"}, Display::None);
    ended = Wait(*poller);
    EXPECT_EQ(ended.exitCode, 0) << ended.errors;
    EXPECT_EQ(ReadFile(home + "/vmpoll.dat"), "");
    EXPECT_EQ(ReadFile(home + "/vm5500.done").substr(ReadFile(home + "/vm5500.done").size() - 66, 12), "040000000124");

    // Each run's lines are in the log once, a failed run's failure lines at its end.
    const auto lines = [&] {
        std::vector<std::string> all;
        std::istringstream in(log());
        for (std::string text; std::getline(in, text);) all.push_back(text.substr(0, text.find('\r')));
        return all;
    }();
    const auto count = [&](const std::string& text) { return std::count(lines.begin(), lines.end(), text); };
    EXPECT_EQ(count("LOCATION: Gate"), 4) << log();
    EXPECT_EQ(count("TERMINAL 01: Reader 1"), 4) << log();
    EXPECT_EQ(count("TERMINAL 02: THE TERMINAL IS NOT RESPONDING"), 2) << log();
    EXPECT_EQ(count("TERMINALS FAILED AT: Gate"), 2) << log();
    EXPECT_EQ(count(line), 2) << log();
    const std::vector<std::string> runEnds = {"TERMINALS FAILED AT: Gate", line, line, "TERMINALS FAILED AT: Gate"};
    std::vector<std::string> failures;
    for (const std::string& text : lines)
        if (text == line || text == "TERMINALS FAILED AT: Gate") failures.push_back(text);
    EXPECT_EQ(failures, runEnds) << log();
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] == line || lines[i] == "TERMINALS FAILED AT: Gate") {
            EXPECT_TRUE(lines[i + 1].rfind("*** ", 0) == 0 || lines[i + 1] == line ||
                        lines[i + 1] == "TERMINALS FAILED AT: Gate")
                << "a failure line inside a run: " << log();
        }
    }
}

// A simulator program on a link of the installation; HORALIS.INI maps the COM port to the link.
class Simulator {
public:
    Simulator(const testsupport::TempRoot& root, const std::string& program, const std::string& port,
              const std::string& scenario)
        : root_(root), port_(port) {
        root.WriteFile(port + ".scn", scenario);
        process_.start(QString::fromStdString(std::string(HORALIS_TERMSIM_BIN) + "/" + program),
                       {"--link", QString::fromStdString(root.File(port)), "--scenario",
                        QString::fromStdString(root.File(port + ".scn")), "--state",
                        QString::fromStdString(root.File(port + ".state"))});
        std::string output;
        if (process_.waitForStarted(5000))
            while (output.find('\n') == std::string::npos && process_.waitForReadyRead(5000))
                output += process_.readAllStandardOutput().toStdString();
        ready_ = output.rfind("ready ", 0) == 0;
        win::TIniFile("HORALIS.INI").WriteString("Serial Ports", port, root.File(port));
    }
    ~Simulator() { Stop(); }
    bool Ready() const { return ready_; }
    // Ends the simulator and answers its state lines that begin with the prefix, without it.
    std::vector<std::string> State(const std::string& prefix) {
        Stop();
        std::ifstream in(root_.File(port_ + ".state"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
        return lines;
    }

private:
    void Stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        process_.waitForFinished(5000);
    }
    const testsupport::TempRoot& root_;
    std::string port_;
    QProcess process_;
    bool ready_ = false;
};

TEST_F(Vm4400ProcessTest, ANightlyRunPollsAndDownloadsReadersClocksAndTerminals) {
    // A hand reader, a Kronos clock and a CMI terminal, each with a punch waiting, in one schedule that polls
    // and then downloads the employees and the departments.
    root.WriteFile("rsisim/config", "sleep skip\n");
    root.WriteFile("rsisim/com1/reader-1/events", "7 0 0 101 2001-03-05 08:01:00\n");
    Simulator kronos(root, "kronos-sim", "com2", "[clock 1]\nline Z 5907\nline A 847 000102\n");
    Simulator cmi(root, "cmi-sim", "com3", "[terminal 0]\npunch 1 000000103 0103051407 42\n");
    ASSERT_TRUE(kronos.Ready());
    ASSERT_TRUE(cmi.Ready());
    const std::string home = win::MapPath(fixture::kProgramsDirectory);
    root.WriteFile("drive_c/APPS/HORALIS/PROGRAMS/NIGHTLY.cmi",
                   "\"L\"\r\n\"9B02000701000050 \"\r\n\"9B32001560900050 \"\r\n");

    auto location = [this](int id, const char* name, const char* port, int type) {
        Table("BIO_SYS_CONFIG")
            .Integer("LOC_ID", id)
            .Text("LOCATION", name)
            .Text("TIMEZONE", "0:00")
            .Text("COMPORT", port)
            .Text("BAUDRATE", "9600")
            .Integer("CONNECTTYPE", 0)
            .Integer("TERM_TYPE", type)
            .Boolean("KRONOS_DST_AHEAD", true)
            .Post();
    };
    location(11, "MAIN PLANT", "Com 1", 7);
    location(12, "TIME CLOCKS", "Com 2", 3);
    location(13, "OFFICE", "Com 3", 4);
    AddTerminal(21, 11, "01", "FRONT DOOR");
    AddTerminal(22, 12, "1", "LOBBY CLOCK");
    AddTerminal(23, 13, "00", "OFFICE DOOR");
    Table("BIO_TERM2").Integer("SEQ_ID", 23).Text("APP_NAME", "NIGHTLY.cmi").Boolean("HAS_APP", true).Post();
    Table("DEPARTMENT").Text("DeptNo", "20").Text("DeptDescrip", "Assembly").Post();
    for (const char* empNo : {"101", "102", "103"}) {
        Table("EMP_MASTER")
            .Text("EmpNo", empNo)
            .Text("BagId", std::string("000") + empNo)
            .Text("LstName", std::string("Worker") + empNo)
            .Integer("ActInact", 0)
            .Post();
        Table("BIO_EMP_HNDTMPL").Text("EMPNO", empNo).Integer("DATA1", 7).Post();
        for (int seq : {21, 22, 23})
            Table("BIO_EMP_TERMASSIGN").Integer("TERM_SEQ_NO", seq).Text("EMPNO", empNo).Post();
    }
    Table("BIO_AUTO_SCHEDULE").Integer("Schedule ID", 7).Text("Schedule Name", "Nightly").Post();
    for (auto [loc, seq] : {std::pair{11, 21}, std::pair{12, 22}, std::pair{13, 23}})
        Table("BIO_AUTO_SCHDET").Integer("Schedule ID", 7).Integer("Loc ID", loc).Integer("TermSeqNo", seq).Post();
    Table("BIO_AUTO_SCHEDULE2")
        .Integer("SEQ_NO", 7)
        .Boolean("POLL", false)
        .Boolean("EMPLOYEE", true)
        .Boolean("DEPARTMENT", true)
        .Post();
    Commit();

    const std::string data = win::MapPath(fixture::kDataDirectory);
    auto poller = testsupport::StartProgram(root, "VM4400", {"A", "Nightly"}, Display::None, {}, data);
    const Ended ended = Wait(*poller);
    EXPECT_EQ(ended.exitCode, 0) << ended.errors;

    // The punches of all three, stored once by the punch storage after the poll.
    const std::string golden = std::string(POLLER_APP_GOLDEN) + "/";
    testsupport::ExpectGoldenFile(golden + "nightly_vmpoll.bak", ReadFile(data + "/vmpoll.bak"));
    testsupport::ExpectGoldenFile(golden + "nightly_vm5500.done", ReadFile(data + "/vm5500.done"));
    EXPECT_EQ(ReadFile(data + "/vmpoll.dat"), "");
    std::ifstream runs(standins::RunLogPath());
    int storageRuns = 0;
    for (std::string line; std::getline(runs, line);)
        if (line.find("vm5500") != std::string::npos) ++storageRuns;
    EXPECT_EQ(storageRuns, 1);

    // One poll and one download in the log.
    const std::string log = ReadFile(LogFile());
    size_t headers = 0;
    for (size_t at = log.find("*** "); at != std::string::npos; at = log.find("*** ", at + 1)) ++headers;
    EXPECT_EQ(headers, 2u) << log;

    // What each one holds now.
    const std::vector<std::string> users = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root.File("rsisim/com1/reader-1/users")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }();
    EXPECT_EQ(users, (std::vector<std::string>{"0000000101.ext", "0000000101.usr", "0000000102.ext", "0000000102.usr",
                                               "0000000103.ext", "0000000103.usr"}))
        << log;
    EXPECT_EQ(kronos.State("clock 01 employee ").size(), 3u) << log;
    EXPECT_EQ(kronos.State("clock 01 department "), (std::vector<std::string>{"20#"})) << log;
    EXPECT_EQ(cmi.State("terminal 00 table 32 "), (std::vector<std::string>{"3"})) << log;
    EXPECT_EQ(cmi.State("terminal 00 table 02 "), (std::vector<std::string>{"1"})) << log;

    // The schedule's boxes are stored as the interactive defaults when the window hides.
    win::TRegIniFile settings("vm4400");
    EXPECT_EQ(settings.ReadString("Download", "Employees", ""), "1");
    EXPECT_EQ(settings.ReadString("Download", "Departments", ""), "1");
    EXPECT_EQ(settings.ReadString("Download", "Relay Schedule", "unwritten"), "unwritten");
}

// The demo's Kronos clock, simulated from the demo installation's own scenario on the link its Com 2 names,
// polled by a scheduler's run: the clock's punch is stored on the last demo day.
class DemoClockTest : public testsupport::RootTest {};

TEST_F(DemoClockTest, TheDemoClocksPunchIsStoredOnTheLastDemoDay) {
    {
        fixture::Installation installation;
        fixture::WriteDemoData(installation, {6, 7});
        // A schedule that polls the lobby clock alone.
        installation.Table("BIO_AUTO_SCHEDULE").Integer("Schedule ID", 9).Text("Schedule Name", "Clock").Post();
        installation.Table("BIO_AUTO_SCHDET")
            .Integer("Schedule ID", 9)
            .Integer("Loc ID", 3)
            .Integer("TermSeqNo", 4)
            .Post();
        installation.Table("BIO_AUTO_SCHEDULE2").Integer("SEQ_NO", 9).Boolean("POLL", true).Post();
        installation.Commit();
    }
    const std::string sim = win::MapPath(fixture::kDemoSimulatorFolder);
    QProcess simulator;
    simulator.start(
        QString::fromStdString(std::string(HORALIS_TERMSIM_BIN) + "/kronos-sim"),
        {"--link",
         QString::fromStdString(win::MapPath(win::TIniFile("HORALIS.INI").ReadString("Serial Ports", "Com2", ""))),
         "--scenario", QString::fromStdString(sim + "/" + fixture::kDemoKronosScenario)});
    ASSERT_TRUE(simulator.waitForStarted(5000));
    std::string output;
    while (output.find('\n') == std::string::npos && simulator.waitForReadyRead(5000))
        output += simulator.readAllStandardOutput().toStdString();
    ASSERT_EQ(output.rfind("ready ", 0), 0u) << output << simulator.readAllStandardError().toStdString();

    const std::string data = win::MapPath(fixture::kDataDirectory);
    auto poller = testsupport::StartProgram(root, "VM4400", {"A", "Clock"}, Display::None, {}, data);
    const Ended ended = testsupport::WaitForEnd(*poller);
    simulator.terminate();
    simulator.waitForFinished(5000);
    EXPECT_EQ(ended.exitCode, 0) << ended.errors;
    int year, month, day;
    fixture::demo::Civil(fixture::demo::LastDemoDay(), year, month, day);
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d1407", year, month, day);
    const std::string punches = ReadFile(data + "/vmpoll.bak");
    ASSERT_EQ(punches.size(), 66u) << punches;
    EXPECT_EQ(punches.substr(0, 24), std::string("07") + "0000000123" + stamp) << punches;
}

TEST_F(Vm4400ProcessTest, ASecondStartBringsTheFirstForward) {
    auto first = Start({"P"}, Display::Offscreen);
    const win::HWND window = WaitForWindow(*first);
    ASSERT_NE(window, 0u) << first->readAllStandardError().toStdString();
    ASSERT_NE(win::FindWindow("TApplication", kTitle), 0u);

    auto interactive = Start({"P"}, Display::Offscreen);
    Ended ended = Wait(*interactive);
    EXPECT_EQ(ended.exitCode, 0) << ended.errors;
    // An unattended start did not run its schedule: its own status and one line.
    auto unattended = Start({"A", "Empty"}, Display::None);
    ended = Wait(*unattended);
    EXPECT_EQ(ended.exitCode, 4);
    EXPECT_NE(ended.errors.find("another instance"), std::string::npos) << ended.errors;

    ASSERT_TRUE(win::PostMessage(window, win::WM_CLOSE, 0, 0));
    ended = Wait(*first);
    EXPECT_EQ(ended.exitCode, 0) << ended.errors;
}

TEST_F(Vm4400ProcessTest, ASecondStartAsksTheRunningPollerToComeForward) {
    // This test stands for the running poller: it holds the instance lock and publishes the application window.
    auto mutex = win::CreateMutex("vm4400Mutex", true);
    ASSERT_TRUE(mutex);
    std::vector<win::UINT> received;
    const win::HWND window =
        win::PublishWindow("TApplication", kTitle, [&](const win::Message& m) { received.push_back(m.message); });
    ASSERT_NE(window, 0u);
    struct Case {
        QStringList arguments;
        Display display;
        int exitCode;
    };
    for (const Case& c : {Case{{"P"}, Display::Offscreen, 0}, Case{{"A", "Empty"}, Display::None, 4}}) {
        const size_t before = received.size();
        auto second = Start(c.arguments, c.display);
        const Ended ended = Wait(*second);
        EXPECT_EQ(ended.exitCode, c.exitCode) << c.arguments.join(' ').toStdString() << ": " << ended.errors;
        for (QDeadlineTimer deadline(10000); received.size() == before && !deadline.hasExpired();)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_EQ(received.size(), before + 1) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(received.back(), win::kBringToFrontMessage);
    }
    win::WithdrawWindow(window);
}

}  // namespace
}  // namespace poller::testing
