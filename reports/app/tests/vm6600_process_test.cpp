// VM6600 as the suite menu and a scheduler start it: the built program as a child process on a small
// installation. Unattended and self-ending starts get no display variables at all; the interactive one the
// offscreen platform and a responder file.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <filesystem>
#include <fstream>

#include "platform/testing/InheritedDisplay.h"
#include "platform/testing/ProgramProcess.h"
#include "platform/testing/ServerClient.h"
#include "platform/testing/ServerProxy.h"
#include "platform/testing/UnixSocket.h"
#include "platform/win/IniFile.h"
#include "platform/win/Paths.h"
#include "platform/win/TopLevelWindows.h"
#include "reports/app/ReportProgram.h"
#include "reports/core/IProperties.h"
#include "reports/core/tests/RunFixture.h"
#include "shared/UserIdScramble.h"
#include "tools/fixture/Installation.h"
#include "tools/standins/RunLog.h"

namespace reports {
namespace {

namespace fs = std::filesystem;
using testing::Properties;
using testsupport::Display;
using testsupport::Ended;

class Vm6600ProcessTest : public testing::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        Install().Table("SYS_ACCESS").Text("UserId", shared::ToAngou("ADMIN")).Integer("AcsLevel", 9).Post();
        Member(kEmp);
        Punch(1, 480);
        Punch(2, 960);
        out = root.Path() + "/out";
        fs::create_directories(out);
    }

    // A profile of BOSS reporting the day's punches with these target settings, and the scheduler's row
    // (start week 3) that names it.
    int Scheduled(int startTime, const Properties& target, const std::string& name) {
        Properties p = BaseProfile();
        p[prop::kTitle] = {name};
        for (const auto& [code, values] : target) p[code] = values;
        const int repId = Profile(p, "BOSS", name);
        Request(startTime, repId);
        return repId;
    }
    // The work files' paths; the test's own data module ends, so that only the children hold them.
    std::vector<std::string> WorkFiles() {
        std::vector<std::string> files;
        for (const TDM::WorkTable& table : Running().WorkTables())
            files.push_back(win::MapPath(Running().WorkFilePath(table.fileName)));
        Stop();
        return files;
    }
    static int Existing(const std::vector<std::string>& files) {
        return static_cast<int>(
            std::count_if(files.begin(), files.end(), [](const std::string& f) { return fs::exists(f); }));
    }

    std::unique_ptr<QProcess> Start(const QStringList& arguments, Display display = Display::None,
                                    const QStringList& environment = {}) const {
        return testsupport::StartProgram(root, "VM6600", arguments, display, environment);
    }
    // The variables of a run that prints to the test's printer "Office", its printouts going to `out`; with
    // `environment` ("DISPLAY=:1").
    QStringList PrintingTo(const QStringList& environment = {}) const {
        return QStringList{"HORALIS_PRINTERS=Office", QString::fromStdString("HORALIS_PRINTOUTS=" + out)} + environment;
    }
    Ended Run(const QStringList& arguments, Display display = Display::None,
              const QStringList& environment = {}) const {
        return testsupport::WaitForEnd(*Start(arguments, display, PrintingTo(environment)));
    }
    // `VM6600 P A 3 <time>` as a scheduler starts it: nothing in its environment but the installation root, the
    // PDF folder `out` and `environment` ("CUPS_SERVER=...").
    Ended RunScheduled(const char* time, const QStringList& environment) const {
        QProcess process;
        QProcessEnvironment env;
        env.insert("HORALIS_ROOT", QString::fromStdString(root.Path()));
        env.insert("HORALIS_PRINTOUTS", QString::fromStdString(out));
        for (const QString& variable : environment) env.insert(variable.section('=', 0, 0), variable.section('=', 1));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(QString::fromStdString(Home()));
        process.start(QString::fromStdString(Home() + "/VM6600"), {"P", "A", "3", time});
        return testsupport::WaitForEnd(process);
    }
    // A file below the installation root, by its Linux path.
    std::string ReadText(const std::string& path) const {
        return root.ReadFile(fs::relative(path, root.Path()).string());
    }
    std::string Home() const { return root.File("drive_c/APPS/HORALIS/PROGRAMS"); }

    std::string out;
};

TEST_F(Vm6600ProcessTest, StartsWithoutPEndByThemselvesAndMistakenRunsSaySo) {
    // "P" with other parameters than the unattended run's (a parameter missing or too many, a letter other
    // than "A") is a scheduler's command line gone wrong, a keyword in the wrong letter case or a first word
    // other than "P" is not recognised, and no parameter at all would do nothing: one line, nothing done.
    const std::vector<std::string> files = WorkFiles();
    const auto notARun = [](const char* line) {
        return "VM6600: \"" + std::string(line) +
               "\" is not an unattended run (P A <start week> <start time>); nothing was run\n";
    };
    const struct {
        QStringList arguments;
        int status;
        std::string errors;
    } cases[] = {
        {{},
         kExitNotARun,
         "VM6600: no parameter (the command line is P, or P A <start week> <start time>); nothing was run\n"},
        {{"X"},
         kExitNotARun,
         "VM6600: parameter \"X\" not recognised (the command line is P, or P A <start week> <start time>); "
         "nothing was run\n"},
        {{"p"},
         kExitNotARun,
         "VM6600: keyword \"p\" not recognised (keywords are case-sensitive: P, A); nothing was run\n"},
        {{"P", "X"}, kExitNotARun, notARun("P X")},
        {{"P", "A", "3"}, kExitNotARun, notARun("P A 3")},
        {{"P", "B", "3", "600"}, kExitNotARun, notARun("P B 3 600")},
        {{"P", "A", "3", "600", "1"}, kExitNotARun, notARun("P A 3 600 1")},
        {{"p", "a", "3", "600"},
         kExitNotARun,
         "VM6600: keywords \"p\", \"a\" not recognised (keywords are case-sensitive: P, A); nothing was run\n"},
    };
    for (const auto& c : cases) {
        const Ended ended = Run(c.arguments);
        const std::string line = c.arguments.join(' ').toStdString();
        EXPECT_EQ(ended.exitCode, c.status) << line;
        EXPECT_EQ(ended.errors, c.errors) << line;
        EXPECT_EQ(Existing(files), 0) << line;
    }
}

// With HORALIS_ROOT unset the per-user default holds no installation: the start names the folder it looked
// in and makes nothing there.
TEST_F(Vm6600ProcessTest, WithoutAnInstallationTheStartNamesTheFolderAndMakesNothing) {
    const std::string home = root.File("home");
    fs::create_directories(home);
    const std::string expected =
        "VM6600: no installation at " + home + "/.local/share/horalis (HORALIS_ROOT is not set); nothing was run\n";
    for (const QStringList& arguments : {QStringList{"P"}, QStringList{"P", "A", "3", "600"}}) {
        auto process = Start(arguments, Display::Offscreen,
                             {"HORALIS_ROOT=", "XDG_DATA_HOME=", QString::fromStdString("HOME=" + home)});
        const Ended ended = testsupport::WaitForEnd(*process);
        EXPECT_EQ(ended.exitCode, kExitFailed) << arguments.join(' ').toStdString();
        EXPECT_EQ(ended.errors, expected);
        EXPECT_TRUE(fs::is_empty(home));
    }
}

TEST_F(Vm6600ProcessTest, OneUnattendedRunPerDestination) {
    win::TIniFile("HORALIS.INI").WriteString("Mail", "Sendmail", HORALIS_STANDIN_SENDMAIL);
    Scheduled(600, {{prop::kDestination, {"1"}}, {prop::kFileName, {"cards.csv"}}, {prop::kFileFormat, {"2"}}},
              "File Cards");
    Scheduled(601,
              {{prop::kDestination, {"0"}},
               {prop::kPrinterName, {"Office"}},
               {prop::kCopies, {"2"}},
               {prop::kCollated, {"1"}},
               {prop::kPortrait, {"1"}}},
              "Printed Cards");
    Scheduled(602,
              {{prop::kDestination, {"3"}},
               {prop::kMailKind, {"0"}},
               {prop::kMailTo, {"payroll@example.com"}},
               {prop::kMailSubject, {"Cards"}},
               {prop::kFileFormat, {"2"}}},
              "Mailed Cards");
    const std::vector<std::string> files = WorkFiles();

    // A CSV file in the current folder (the programs' home).
    Ended ended = Run({"P", "A", "3", "600"});
    EXPECT_EQ(ended.exitCode, kExitOk) << ended.errors;
    EXPECT_EQ(ended.errors, "");
    const std::string csv = ReadText(Home() + "/cards.csv");
    EXPECT_NE(csv.find("1001"), std::string::npos) << csv.substr(0, 300);
    EXPECT_EQ(Existing(files), 0);

    // The injected printer's PDF with its job record.
    ended = Run({"P", "A", "3", "601"});
    EXPECT_EQ(ended.exitCode, kExitOk) << ended.errors;
    const std::string job = ReadText(out + "/Printed Cards.pdf.job");
    EXPECT_NE(job.find("Printer=Office"), std::string::npos) << job;
    EXPECT_NE(job.find("Copies=2"), std::string::npos) << job;
    EXPECT_TRUE(fs::exists(out + "/Printed Cards.pdf"));

    // The mail stand-in's message.
    ended = Run({"P", "A", "3", "602"});
    EXPECT_EQ(ended.exitCode, kExitOk) << ended.errors;
    const std::string runs = ReadText(standins::RunLogPath());
    const size_t run = runs.rfind("sendmail\t");
    ASSERT_NE(run, std::string::npos) << runs;
    const size_t name = runs.find("sendmail-", run);
    ASSERT_NE(name, std::string::npos) << runs;
    const std::string file = runs.substr(name, runs.find(".eml", name) + 4 - name);
    const std::string message = ReadText((fs::path(standins::RunLogPath()).parent_path() / file).string());
    EXPECT_NE(message.find("To: payroll@example.com"), std::string::npos) << message.substr(0, 300);
    EXPECT_NE(message.find("Subject: Cards"), std::string::npos);
    EXPECT_EQ(Existing(files), 0);
}

// A scheduled print queued from a desktop inherits its display, which may be gone, go away during the run, or
// never answer: the run never depends on it. By hand on a display that cannot be opened the program says which
// one and ends.
TEST_F(Vm6600ProcessTest, AScheduledPrintRunsWhateverDisplayItInherits) {
    Scheduled(600, {{prop::kDestination, {"0"}}, {prop::kPrinterName, {"Office"}}}, "Printed Cards");
    for (const auto kind : testsupport::InheritedDisplay::Kinds()) {
        testsupport::InheritedDisplay display(kind);
        SCOPED_TRACE(display.Name());
        fs::remove(out + "/Printed Cards.pdf");
        auto print = Start({"P", "A", "3", "600"}, Display::None, PrintingTo(display.Environment()));
        display.JobRunning(*print);
        const Ended ended = testsupport::WaitForEnd(*print);
        EXPECT_EQ(ended.exitCode, kExitOk) << ended.errors;
        EXPECT_EQ(ended.errors, "");
        EXPECT_TRUE(fs::exists(out + "/Printed Cards.pdf"));
        EXPECT_FALSE(display.Reached());
    }
    const Ended interactive = Run({"P"}, Display::None, {"DISPLAY=:4711"});
    EXPECT_EQ(interactive.exitCode, kExitFailed);
    EXPECT_EQ(interactive.errors,
              "VM6600: the X display \":4711\" (DISPLAY) cannot be opened; an interactive start needs a display\n");
}

// A scheduler starts the run with nothing but the installation root: no display, no session. The profile's
// printer is looked up among the printers of the print system whatever the display (here its answer is
// stubbed by the printers HORALIS_PRINTERS names, stand-ins whose printout is the PDF file with its job
// record); the run then says where the PDF file went. A printer the workstation lacks is refused with the
// engine's words and the profile's printer; so is one the real print system lacks, asked without a display.
TEST_F(Vm6600ProcessTest, AScheduledPrintGoesToTheProfilesPrinterOrIsRefusedNamingIt) {
    Scheduled(600, {{prop::kDestination, {"0"}}, {prop::kPrinterName, {"Office"}}, {prop::kCopies, {"2"}}},
              "Printed Cards");
    const std::string absent = "Horalis absent queue 7731";
    Scheduled(601, {{prop::kDestination, {"0"}}, {prop::kPrinterName, {absent}}}, "Lost Cards");
    Scheduled(602, {{prop::kDestination, {"0"}}}, "Unnamed Cards");
    WorkFiles();
    const std::string pdf = out + "/Printed Cards.pdf";
    const std::string refused = "VM6600: the unattended report stopped by an error: Printer \"Ivalid printer\" is "
                                "not installed";

    Ended ended = RunScheduled("600", {"HORALIS_PRINTERS=Front desk;Office"});
    EXPECT_EQ(ended.exitCode, kExitOk) << ended.errors;
    EXPECT_EQ(ended.errors, "");
    EXPECT_EQ(ended.output, "VM6600: \"Printed Cards\" went to the PDF file " + pdf +
                                ", which stands in for the printer \"Office\"\n");
    const std::string job = ReadText(pdf + ".job");
    EXPECT_NE(job.find("Printer=Office\nCopies=2\n"), std::string::npos) << job;
    EXPECT_TRUE(fs::exists(pdf));
    fs::remove_all(out);
    fs::create_directories(out);

    const struct {
        const char* time;
        QStringList environment;
        std::string line;
    } refusals[] = {
        {"601",
         {"HORALIS_PRINTERS=Front desk;Office"},
         refused + " (the profile's printer \"" + absent + "\" is not a printer of this workstation)\n"},
        {"602", {"HORALIS_PRINTERS=Front desk;Office"}, refused + " (the profile names no printer)\n"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(std::string(c.time) + " " + c.environment.join(' ').toStdString());
        ended = RunScheduled(c.time, c.environment);
        EXPECT_EQ(ended.exitCode, kExitFailed);
        EXPECT_EQ(ended.errors, c.line);
        EXPECT_EQ(ended.output, "");
        EXPECT_TRUE(fs::is_empty(out));
    }
}

// A print server of the test's own: cupsd on a socket in a folder of the test's (CUPS_SERVER finds it), with
// the queues "Refusing" (it accepts no jobs), "Restricted" (to a user that does not exist) and "Stopped" (it
// takes jobs and holds them). Where cupsd cannot run, Unavailable() says why.
class PrivatePrintServer {
public:
    explicit PrivatePrintServer(const std::string& folder) : folder_(folder) {
        const char* cupsd = "/usr/sbin/cupsd";
        if (!fs::exists(cupsd)) {
            unavailable_ = "cupsd is not installed (package cups-daemon)";
            return;
        }
        for (const char* sub : {"conf", "spool", "cache", "state", "logs"}) fs::create_directories(folder + "/" + sub);
        Write("conf/cupsd.conf",
              "Listen " + Socket() + "\nLogLevel warn\nBrowsing No\nWebInterface No\n" +
                  "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n" +
                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        Write("conf/cups-files.conf", "ServerRoot " + folder + "/conf\nRequestRoot " + folder + "/spool\nCacheDir " +
                                          folder + "/cache\nStateDir " + folder + "/state\nTempDir " + folder +
                                          "/spool\nErrorLog " + folder + "/logs/error_log\nAccessLog " + folder +
                                          "/logs/access_log\nPageLog " + folder + "/logs/page_log\n");
        Write("conf/printers.conf",
              "<Printer Refusing>\nDeviceURI file:///dev/null\nState Idle\nAccepting No\n</Printer>\n"
              "<Printer Restricted>\nDeviceURI file:///dev/null\nState Idle\nAccepting Yes\n"
              "AllowUser horalis-no-such-user\n</Printer>\n"
              "<Printer Stopped>\nDeviceURI file:///dev/null\nState Stopped\nAccepting Yes\n</Printer>\n");
        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        cupsd_.start(cupsd, {"-f", "-c", QString::fromStdString(folder + "/conf/cupsd.conf"), "-s",
                             QString::fromStdString(folder + "/conf/cups-files.conf")});
        // Ready once its socket takes a connection; a cupsd that ends (it cannot run here) is waited for no longer.
        QDeadlineTimer deadline(10000);
        while (!Listening() && cupsd_.state() != QProcess::NotRunning && !deadline.hasExpired())
            cupsd_.waitForFinished(20);
        if (!Listening()) unavailable_ = "cupsd did not start here: " + cupsd_.readAll().toStdString() + ReadLog();
    }
    ~PrivatePrintServer() {
        if (cupsd_.state() == QProcess::NotRunning) return;
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(10000)) cupsd_.kill();
        cupsd_.waitForFinished(10000);
    }
    const std::string& Unavailable() const { return unavailable_; }
    std::string Socket() const { return folder_ + "/cups.sock"; }
    // The documents the server holds (a held job keeps its document in the spool folder as d<job>-<n>).
    int HeldDocuments() const {
        int held = 0;
        for (const auto& entry : fs::directory_iterator(folder_ + "/spool"))
            held += entry.path().filename().string().rfind("d", 0) == 0 ? 1 : 0;
        return held;
    }

private:
    void Write(const std::string& name, const std::string& text) const { std::ofstream(folder_ + "/" + name) << text; }
    bool Listening() const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", Socket().c_str());
        const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return connected;
    }
    std::string ReadLog() const {
        std::ifstream in(folder_ + "/logs/error_log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string folder_;
    std::string unavailable_;
    QProcess cupsd_;
};

// A scheduled print, started as a scheduler starts it, whose print system refuses the job, does not answer or
// is not running: status 2 and one line with the print system's words, or saying that it did not answer (the
// profile's printer is not "missing"). The wait for a print system that does not answer is the short bound the
// run is given. A job the print server takes ends 0.
TEST_F(Vm6600ProcessTest, AScheduledPrintThePrintSystemRefusesOrLeavesUnansweredEndsWithOneLine) {
    Scheduled(600, {{prop::kDestination, {"0"}}, {prop::kPrinterName, {"Office"}}}, "Office Cards");
    Scheduled(601, {{prop::kDestination, {"0"}}, {prop::kPrinterName, {"Refusing"}}}, "Refused Cards");
    Scheduled(602, {{prop::kDestination, {"0"}}, {prop::kPrinterName, {"Restricted"}}}, "Restricted Cards");
    Scheduled(603, {{prop::kDestination, {"0"}}, {prop::kPrinterName, {"Stopped"}}}, "Held Cards");
    WorkFiles();
    const auto scheduled = [this](const char* time, const std::string& server) {
        return RunScheduled(time, {"HORALIS_PRINT_TIMEOUT=1", QString::fromStdString("CUPS_SERVER=" + server)});
    };
    const std::string stopped = "VM6600: the unattended report stopped by an error: ";

    // A print server that takes the connection and never answers, and one that is not running.
    const std::string silent = root.Path() + "/silent.sock";
    const int listener = testsupport::ListenAt(silent, 16);
    ASSERT_GE(listener, 0);
    Ended ended = scheduled("600", silent);
    EXPECT_EQ(ended.exitCode, kExitFailed);
    EXPECT_EQ(ended.errors, stopped + "Printer \"Ivalid printer\" cannot be looked for: the print system at \"" +
                                silent + "\" gave no answer within 1 s (the profile's printer is \"Office\")\n");
    const std::string absent = root.Path() + "/absent.sock";
    ended = scheduled("600", absent);
    EXPECT_EQ(ended.exitCode, kExitFailed);
    const std::string unreached = stopped + "Printer \"Ivalid printer\" cannot be looked for: the print system at \"" +
                                  absent + "\" cannot be reached (";
    EXPECT_EQ(ended.errors.rfind(unreached, 0), 0u) << ended.errors;
    EXPECT_NE(ended.errors.find(") (the profile's printer is \"Office\")\n"), std::string::npos) << ended.errors;
    EXPECT_TRUE(fs::is_empty(out));
    ::close(listener);

    PrivatePrintServer server(root.Path() + "/cups");
    if (!server.Unavailable().empty()) GTEST_SKIP() << "no print server of the test's own: " << server.Unavailable();
    const struct {
        const char* time;
        int status;
        std::string line;
    } cases[] = {
        {"600", kExitFailed,
         stopped + "Printer \"Ivalid printer\" is not installed (the profile's printer \"Office\" is not a printer of "
                   "this workstation)\n"},
        {"601", kExitFailed,
         stopped + "Cannot print on \"Refusing\": The print system refused the document for the printer \"Refusing\": "
                   "Destination \"Refusing\" is not accepting jobs.\n"},
        {"602", kExitFailed,
         stopped + "Cannot print on \"Restricted\": The print system refused the document for the printer "
                   "\"Restricted\": Not allowed to print.\n"},
        {"603", kExitOk, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        ended = scheduled(c.time, server.Socket());
        EXPECT_EQ(ended.exitCode, c.status);
        EXPECT_EQ(ended.errors, c.line);
        EXPECT_EQ(ended.output, "");
    }
    EXPECT_EQ(server.HeldDocuments(), 1);
    EXPECT_TRUE(fs::is_empty(out));
}

// Copies beyond what the printer layer takes stop the run with the number stored, instead of printing one.
TEST_F(Vm6600ProcessTest, CopiesThePrinterCannotTakeStopTheRunWithTheNumber) {
    Scheduled(600,
              {{prop::kDestination, {"0"}},
               {prop::kPrinterName, {"Office"}},
               {prop::kCopies, {"65537"}},
               {prop::kCollated, {"1"}}},
              "Printed Cards");
    const Ended ended = Run({"P", "A", "3", "600"});
    EXPECT_EQ(ended.exitCode, kExitFailed);
    EXPECT_NE(ended.errors.find("Cannot print 65537 copies on \"Office\": from 1 to 9999 copies can be printed"),
              std::string::npos)
        << ended.errors;
    EXPECT_TRUE(fs::is_empty(out));
}

TEST_F(Vm6600ProcessTest, RunsWithNothingToPrintOrAFailureEndWithOneLineAndTheirStatus) {
    Request(601, 999);  // a profile deleted since
    Scheduled(602, {{prop::kSections, {"9"}}, {prop::kDestination, {"1"}}, {prop::kFileName, {"bad.csv"}}}, "Broken");
    Scheduled(603, {}, "No Target");
    const std::vector<std::string> files = WorkFiles();
    struct Case {
        const char* time;
        int status;
        const char* line;
    };
    const Case cases[] = {
        {"600", kExitNothingToRun,
         "VM6600: nothing to run: no report profile is scheduled for start week 3, start time 600 (no sch_rptsel row "
         "of vm6600, or its profile no longer exists)\n"},
        {"601", kExitNothingToRun,
         "VM6600: nothing to run: no report profile is scheduled for start week 3, start time 601 (no sch_rptsel row "
         "of vm6600, or its profile no longer exists)\n"},
        {"602", kExitFailed, "VM6600: the unattended report stopped by an error: Wrong section code in properties!\n"},
        {"603", kExitNoTarget,
         "VM6600: the scheduled report profile \"No Target\" has no output target: nothing was printed or exported\n"},
    };
    for (const Case& c : cases) {
        const Ended ended = Run({"P", "A", "3", c.time});
        EXPECT_EQ(ended.exitCode, c.status) << c.time;
        EXPECT_EQ(ended.errors, c.line) << c.time;
        EXPECT_EQ(Existing(files), 0) << c.time;
    }
    EXPECT_FALSE(fs::exists(Home() + "/bad.csv"));
    EXPECT_TRUE(fs::is_empty(out));
}

// A filter that does not parse stops the unattended run before anything is written: status 2, one line with
// the parser's reason, and the output file of the run before left as it was.
TEST_F(Vm6600ProcessTest, AnInvalidFilterStopsTheRunWithItsReasonAndWritesNothing) {
    const int repId = Scheduled(
        600, {{prop::kDestination, {"1"}}, {prop::kFileName, {"cards.csv"}}, {prop::kFileFormat, {"2"}}}, "File Cards");
    WriteExpression(Running(), repId, "FIELD1 =");
    const std::vector<std::string> files = WorkFiles();
    root.WriteFile("drive_c/APPS/HORALIS/PROGRAMS/cards.csv", "the last run's cards\n");
    const Ended ended = Run({"P", "A", "3", "600"});
    EXPECT_EQ(ended.exitCode, kExitFailed) << ended.errors;
    EXPECT_EQ(ended.errors.rfind("VM6600: the unattended report stopped by an error: Invalid filter string: ", 0), 0u)
        << ended.errors;
    EXPECT_EQ(std::count(ended.errors.begin(), ended.errors.end(), '\n'), 1) << ended.errors;
    EXPECT_EQ(ReadText(Home() + "/cards.csv"), "the last run's cards\n");
    EXPECT_EQ(Existing(files), 0);
}

TEST_F(Vm6600ProcessTest, ADataModuleThatCannotOpenItsTablesEndsTheRunWithOneLine) {
    Scheduled(600, {{prop::kDestination, {"1"}}, {prop::kFileName, {"cards.csv"}}, {prop::kFileFormat, {"2"}}},
              "File Cards");
    const std::vector<std::string> files = WorkFiles();
    fs::remove(win::MapPath("C:\\APPS\\HORALIS\\f_sysacs.btr"));
    const Ended ended = Run({"P", "A", "3", "600"});
    EXPECT_EQ(ended.exitCode, kExitFailed);
    EXPECT_EQ(ended.errors,
              "VM6600: the data module failed, nothing was printed: Can not open table SYS_ACCESS! (Btrieve Status 12 "
              "- The record manager cannot find the specified file [C:\\APPS\\HORALIS\\f_sysacs.btr])\n");
    EXPECT_FALSE(fs::exists(Home() + "/cards.csv"));
    EXPECT_EQ(Existing(files), 0);
}

// The database server goes away while the data module opens its tables (the open of DLY_HOUR waits for the
// table, which another client holds, and the server stops meanwhile): the run's one line names the table, the engine's
// status, the service and the server's words.
TEST_F(Vm6600ProcessTest, ADataModuleWhoseServerGoesAwayNamesTheStatusAndTheServersWords) {
    if (!std::getenv("HORALIS_INSTALL_SERVER")) GTEST_SKIP() << "a database server that goes away";
    Scheduled(600, {{prop::kDestination, {"1"}}, {prop::kFileName, {"cards.csv"}}, {prop::kFileFormat, {"2"}}},
              "File Cards");
    WorkFiles();
    const std::string setting = fixture::TestServerSetting(root.Path());
    const std::string schema = setting.substr(setting.find("schema=") + 7);
    testsupport::ServerClient other, watch;  // made before the proxy: straight to the server
    ASSERT_EQ(other.Run("BEGIN"), "");
    ASSERT_EQ(other.Run("LOCK TABLE \"" + schema + "\".\"f_dhour.btr\" IN ACCESS EXCLUSIVE MODE"), "");
    testsupport::ServerProxy server(root.Path());
    ASSERT_TRUE(server.Ready());
    auto process = Start({"P", "A", "3", "600"});
    // The watch asks outside the other client's transaction, in which the activity list stays as it was.
    ASSERT_TRUE(
        watch.WaitUntil("SELECT count(*) > 0 FROM pg_stat_activity WHERE application_name LIKE 'horalis %' "
                        "AND wait_event_type = 'Lock' AND query LIKE '%f_dhour.btr%'",
                        {}, std::chrono::seconds(60)));
    server.Stop();
    const Ended ended = testsupport::WaitForEnd(*process, 60000);
    other.Run("ROLLBACK");
    EXPECT_EQ(ended.exitCode, kExitFailed);
    EXPECT_EQ(ended.errors.rfind("VM6600: the data module failed, nothing was printed: Can not open table DLY_HOUR! "
                                 "(Btrieve Status 20 - The record manager is inactive [",
                                 0),
              0u)
        << ended.errors;
    EXPECT_NE(ended.errors.find("Database server service \"horalis_test\""), std::string::npos) << ended.errors;
    EXPECT_NE(ended.errors.find("cannot connect: connection to server on socket"), std::string::npos) << ended.errors;
    EXPECT_EQ(std::count(ended.errors.begin(), ended.errors.end(), '\n'), 1) << ended.errors;
}

TEST_F(Vm6600ProcessTest, ASecondStartMeetsTheFirstInstance) {
    Scheduled(600, {{prop::kDestination, {"1"}}, {prop::kFileName, {"cards.csv"}}, {prop::kFileFormat, {"2"}}},
              "File Cards");
    const std::vector<std::string> files = WorkFiles();
    // The first: the explorer cancelled, the exit question answered Yes when the test closes it.
    const std::string responder = root.File("responder.txt");
    std::ofstream(responder) << "modal\tTDlgReportExplore\tmrCancel\nbox\tmrYes\tDo you want to exit from Time "
                                "Distribution Report now?\n";
    auto first = Start({"P"}, Display::Offscreen, {QString::fromStdString("HORALIS_RESPONDER=" + responder)});
    win::HWND window = 0;
    for (QDeadlineTimer deadline(60000); !window && !deadline.hasExpired();) {
        window = win::FindWindow("TFormMain", kProgramTitle);
        if (first->state() == QProcess::NotRunning) break;
        first->waitForFinished(50);
    }
    ASSERT_NE(window, 0u) << first->readAllStandardError().toStdString();
    ASSERT_NE(win::FindWindow("TApplication", kProgramTitle), 0u);
    EXPECT_EQ(Existing(files), static_cast<int>(files.size()));

    // A second interactive start brings the first forward and ends; an unattended one ends with status 1.
    Ended second = Run({"P"}, Display::Offscreen);
    EXPECT_EQ(second.exitCode, kExitOk) << second.errors;
    EXPECT_EQ(second.errors.find("VM6600"), std::string::npos) << second.errors;
    second = Run({"P", "A", "3", "600"});
    EXPECT_EQ(second.exitCode, kExitSecondInstance);
    EXPECT_EQ(second.errors,
              "VM6600: another instance of the report program runs on this workstation: nothing was printed\n");
    EXPECT_FALSE(fs::exists(Home() + "/cards.csv"));
    EXPECT_EQ(Existing(files), static_cast<int>(files.size()));
    EXPECT_EQ(first->state(), QProcess::Running);

    ASSERT_TRUE(win::PostMessage(window, win::WM_CLOSE, 0, 0));
    const Ended closed = testsupport::WaitForEnd(*first);
    EXPECT_EQ(closed.exitCode, kExitOk) << closed.errors;
    EXPECT_EQ(Existing(files), 0);
    const std::string shown = ReadText(responder + ".out");
    EXPECT_NE(shown.find("TDlgReportExplore"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Do you want to exit from Time Distribution Report now?"), std::string::npos) << shown;
}

}  // namespace
}  // namespace reports
