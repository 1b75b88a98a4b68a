// A demo profile run and executed through each destination in one process, with the real selection
// filter library and report engine: a CSV file, a Word file read back with unrtf, a printer's PDF read back
// with pdftotext beside its job record, the application stand-in started with the file, the mail stand-in
// fed the message, and the Exchange folder refused.
#include <gtest/gtest.h>

#include <QFileSystemWatcher>
#include <QProcess>
#include <QSignalSpy>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/report/ReportDocument.h"
#include "platform/report/TCrpe.h"
#include "platform/rtl/Clock.h"
#include "platform/testing/TempRoot.h"
#include "platform/ui/Printer.h"
#include "platform/win/IniFile.h"
#include "platform/win/Paths.h"
#include "reports/core/DataModule.h"
#include "reports/core/IProperties.h"
#include "reports/core/Report.h"
#include "reports/core/tests/DemoMonth.h"
#include "tools/fixture/DemoModel.h"
#include "tools/fixture/DemoReports.h"
#include "tools/fixture/Installation.h"
#include "tools/standins/RunLog.h"

namespace reports {
namespace {

namespace fs = std::filesystem;
using Target = std::vector<std::pair<int, std::string>>;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Standard output of a program run on a file.
std::string Output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished()) << program.toStdString();
    return process.readAllStandardOutput().toStdString();
}

// The run log's lines of a stand-in.
std::vector<std::string> RunsOf(const std::string& program) {
    std::vector<std::string> runs;
    std::istringstream lines(ReadText(standins::RunLogPath()));
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(program + "\t", 0) == 0) runs.push_back(line);
    return runs;
}

class ReportOutputTest : public testsupport::RootTest {
protected:
    // Replaces the profile's target settings.
    void Retarget(TDM& dm, int repId, const Target& target) {
        static const int kTargetCodes[] = {14, 20, 21, 22, 23, 30, 31, 32, 33, 40, 50, 51, 52, 53, 54};
        db::TtbTable& sets = dm.tbTablePROFILE_SETS;
        sets.First();
        while (!sets.Eof()) {
            const int code = sets.FieldByName("Property")->AsInteger();
            if (sets.FieldByName("RepId")->AsInteger() == repId &&
                std::find(std::begin(kTargetCodes), std::end(kTargetCodes), code) != std::end(kTargetCodes))
                sets.Delete();
            else
                sets.Next();
        }
        for (const auto& [code, value] : target) WriteProperty(dm, repId, code, value);
    }

    // Loads, runs and executes the profile through its target; the engine for a look at its document.
    void Execute(TDM& dm, int repId, report::TCrpe& crpe) {
        TReport run(dm);
        ASSERT_TRUE(run.Load(repId));
        run.Run();
        ASSERT_TRUE(run.Finished());
        run.SetupCrystal(crpe);
        crpe.Execute();
    }
};

TEST_F(ReportOutputTest, OneDemoProfilePerDestination) {
    testing::DemoSession demo(12, 14);
    ASSERT_TRUE(demo.errors.empty()) << demo.errors.front();
    TDM& dm = *demo.dm;
    const std::string out = root.Path() + "/out";
    fs::create_directories(out);
    ui::Printer().SetPrinters({"Office"});
    ui::Printer().SetPdfFolder(out);
    win::TIniFile("HORALIS.INI").WriteString("Mail", "Sendmail", HORALIS_STANDIN_SENDMAIL);
    const int repId = fixture::kReportTimeCards;

    {  // CSV file
        Retarget(dm, repId, {{14, "1"}, {30, out + "/cards.csv"}, {31, "2"}});
        report::TCrpe crpe;
        Execute(dm, repId, crpe);
        const std::string csv = ReadText(out + "/cards.csv");
        EXPECT_NE(csv.find("Department: 200"), std::string::npos) << csv.substr(0, 400);
        EXPECT_NE(csv.find("Employee total"), std::string::npos);
    }
    {  // Word file
        Retarget(dm, repId, {{14, "1"}, {30, out + "/cards.doc"}, {31, "10"}});
        report::TCrpe crpe;
        Execute(dm, repId, crpe);
        const std::string text = Output("unrtf", {"--text", QString::fromStdString(out + "/cards.doc")});
        EXPECT_NE(text.find("Production Time Cards"), std::string::npos) << text.substr(0, 400);
        EXPECT_NE(text.find("Signature:"), std::string::npos);
    }
    {  // Printer: two collated copies in landscape
        Retarget(dm, repId, {{14, "0"}, {20, "Office"}, {21, "2"}, {22, "1"}, {23, "0"}});
        report::TCrpe crpe;
        Execute(dm, repId, crpe);
        const std::string pdf = out + "/Production Time Cards.pdf";
        ASSERT_TRUE(fs::exists(pdf));
        const std::string job = ReadText(pdf + ".job");
        EXPECT_NE(job.find("Printer=Office"), std::string::npos) << job;
        EXPECT_NE(job.find("Copies=2"), std::string::npos) << job;
        EXPECT_NE(job.find("Collation=1"), std::string::npos) << job;
        EXPECT_NE(job.find("Orientation=Landscape"), std::string::npos) << job;
        const std::string text = Output("pdftotext", {QString::fromStdString(pdf), "-"});
        EXPECT_NE(text.find("Production Time Cards"), std::string::npos);
        EXPECT_NE(text.find("Page 1 of "), std::string::npos);
        if (const char* shots = std::getenv("HORALIS_SCREENSHOTS"))
            QProcess::execute("pdftoppm", {"-png", "-r", "70", "-f", "1", "-l", "2", QString::fromStdString(pdf),
                                           QString::fromStdString(std::string(shots) + "/time cards printed")});
    }
    {  // Application: started with the exported file, not waited for
        Retarget(dm, repId, {{14, "2"}, {40, HORALIS_STANDIN_VIEWER}, {30, out + "/cards.rtf"}, {31, "9"}});
        const size_t before = RunsOf("ReportViewer").size();
        const std::string log = standins::RunLogPath();
        QFileSystemWatcher watcher({QString::fromStdString(fs::path(log).parent_path().string())});
        if (fs::exists(log)) watcher.addPath(QString::fromStdString(log));
        QSignalSpy fileChanged(&watcher, &QFileSystemWatcher::fileChanged);
        QSignalSpy folderChanged(&watcher, &QFileSystemWatcher::directoryChanged);
        report::TCrpe crpe;
        Execute(dm, repId, crpe);
        for (int round = 0; round < 50 && RunsOf("ReportViewer").size() == before; ++round) {
            if (fs::exists(log)) watcher.addPath(QString::fromStdString(log));
            (fileChanged.isEmpty() ? folderChanged : fileChanged).wait(100);
        }
        const std::vector<std::string> runs = RunsOf("ReportViewer");
        ASSERT_EQ(runs.size(), before + 1);
        EXPECT_NE(runs.back().find(out + "/cards.rtf"), std::string::npos) << runs.back();
        EXPECT_EQ(runs.back().find("missing"), std::string::npos) << runs.back();
    }
    {  // MAPI mail through the mail program
        Retarget(dm, repId,
                 {{14, "3"},
                  {50, "0"},
                  {51, "payroll@example.com"},
                  {52, "boss@example.com"},
                  {54, "Time cards"},
                  {31, "2"}});
        const size_t before = RunsOf("sendmail").size();
        report::TCrpe crpe;
        Execute(dm, repId, crpe);
        const std::vector<std::string> runs = RunsOf("sendmail");
        ASSERT_EQ(runs.size(), before + 1);
        const size_t name = runs.back().find("sendmail-");
        ASSERT_NE(name, std::string::npos) << runs.back();
        const std::string file = runs.back().substr(name, runs.back().find(".eml", name) + 4 - name);
        const std::string message = ReadText((fs::path(standins::RunLogPath()).parent_path() / file).string());
        EXPECT_NE(message.find("To: payroll@example.com"), std::string::npos) << message.substr(0, 400);
        EXPECT_NE(message.find("Cc: boss@example.com"), std::string::npos);
        EXPECT_NE(message.find("Subject: Time cards"), std::string::npos);
        EXPECT_NE(message.find(".csv"), std::string::npos);
    }
    {  // Exchange folder: refused, and its stored password never read
        Retarget(dm, repId, {{14, "3"}, {50, "2"}, {51, "Payroll"}, {52, "Reports"}, {53, "SECRET"}, {31, "2"}});
        TReport run(dm);
        ASSERT_TRUE(run.Load(repId));
        run.Run();
        report::TCrpe crpe;
        run.SetupCrystal(crpe);
        EXPECT_EQ(crpe.ExportOptions.Password, "");
        try {
            crpe.Execute();
            ADD_FAILURE() << "no error";
        } catch (const std::exception& error) {
            EXPECT_STREQ(error.what(), "Export destination not supported: Exchange folder");
        }
    }
    ui::Printer().Reset();
}

}  // namespace
}  // namespace reports
