// The export destinations with real processes: the application stand-in started with the exported
// file, the mail stand-in fed a MIME message with the file attached, and the refusals that start
// nothing.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QSignalSpy>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "platform/report/ECrpeError.h"
#include "platform/report/Export.h"
#include "platform/report/tests/ExportFixture.h"
#include "platform/win/IniFile.h"
#include "platform/win/Paths.h"
#include "tools/fixture/Installation.h"

namespace report {
namespace {

namespace fs = std::filesystem;
using testing::ExportTest;
using testing::ReadBytes;

std::string RunLog() { return win::MapPath(std::string(fixture::kProgramsDirectory) + "\\standins.log"); }

// The run log's lines of `program` (fields split at tabs).
std::vector<std::vector<std::string>> RunsOf(const std::string& program) {
    // Each result row is one run: field 0 names the program, field 1 holds its arguments, and the
    // mail test reads field 3 as a file name relative to the log's folder. A missing log reads as
    // no runs, so a count taken before any run starts at zero.
    std::vector<std::vector<std::string>> runs;
    std::istringstream lines(ReadBytes(RunLog()));
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        std::string field;
        while (std::getline(parts, field, '\t')) fields.push_back(field);
        // Lines that split into no fields, and lines of other programs, are skipped, so the
        // viewer's and the mail program's runs can be counted separately in the same log.
        if (!fields.empty() && fields[0] == program) runs.push_back(fields);
    }
    return runs;
}

// A mail message split into its headers and its body.
struct Mail {
    std::map<std::string, std::string> headers;
    std::string body;
};

Mail ParseMail(const std::string& text) {
    Mail mail;
    // Headers end at the first empty line. Without one, `end` is npos: every line counts as a
    // header and the body stays empty.
    const size_t end = text.find("\n\n");
    std::istringstream lines(text.substr(0, end));
    std::string line;
    while (std::getline(lines, line)) {
        // Only lines with ": " become headers, and a repeated header name keeps its last value.
        // For the line "Cc: x" the key is "Cc" and the value is "x".
        const size_t colon = line.find(": ");
        if (colon != std::string::npos) mail.headers[line.substr(0, colon)] = line.substr(colon + 2);
    }
    // The body starts after the two line feeds. A part of a multipart body goes through the same
    // parser, so an attachment's headers and its base64 text come apart the same way.
    mail.body = end == std::string::npos ? std::string() : text.substr(end + 2);
    return mail;
}

class DestinationTest : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        // The private folders go under a temporary folder of this test's own, checked empty at the end.
        temporary_ = Root().File("tmp-" + std::to_string(++count_));
        fs::create_directories(temporary_);
        // The earlier TMPDIR is kept so TearDown can put it back. An unset variable is kept as
        // empty, and TearDown then unsets it rather than leaving an empty value.
        previousTmp_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        setenv("TMPDIR", temporary_.c_str(), 1);
        // The mail program is written into HORALIS.INI for every test, so a sendmail path set by
        // one case of MailFailuresAndRefusals does not carry over into the next test.
        SetSendmail(HORALIS_STANDIN_SENDMAIL);
        crpe.Output = TCrpeOutput::toExport;
        crpe.ExportOptions.FileType = TCrpeExportFileType::Csv;
    }
    void TearDown() override {
        // A private folder left behind by any export, whether it succeeded or failed, fails the
        // test here.
        EXPECT_TRUE(fs::is_empty(temporary_)) << "a private folder was left in " << temporary_;
        if (previousTmp_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", previousTmp_.c_str(), 1);
        ExportTest::TearDown();
    }
    static void SetSendmail(const std::string& program) {
        win::TIniFile("HORALIS.INI").WriteString("Mail", "Sendmail", program);
    }
    // The bytes the report's CSV export has.
    std::string Csv() {
        TCrpeExportOptions options;
        // Csv exports the same report through ExportDocument into its own file. That gives the
        // bytes to compare with what the viewer got and with the mail's decoded attachment.
        options.FileName = Folder() + "/expected.csv";
        crpe.ExportDocument(options);
        return ReadBytes(Folder() + "/expected.csv");
    }

    std::string temporary_;
    std::string previousTmp_;
    static inline int count_ = 0;
};

TEST_F(DestinationTest, ApplicationGetsTheExportedFilesFullPath) {
    crpe.ExportOptions.Destination = TCrpeExportDestination::toApplication;
    crpe.ExportOptions.AppName = HORALIS_STANDIN_VIEWER;
    crpe.ExportOptions.FileName = Folder() + "/../exports/for viewer.csv";
    // Runs are counted before and after, because the log is shared and may already hold lines from
    // earlier tests.
    const size_t before = RunsOf("ReportViewer").size();
    // The log's folder is watched because the log may not exist yet. The log file itself can only
    // be added once it exists, which the loop below retries.
    QFileSystemWatcher watcher({QString::fromStdString(fs::path(RunLog()).parent_path().string())});
    if (fs::exists(RunLog())) watcher.addPath(QString::fromStdString(RunLog()));
    QSignalSpy fileChanged(&watcher, &QFileSystemWatcher::fileChanged);
    QSignalSpy folderChanged(&watcher, &QFileSystemWatcher::directoryChanged);
    crpe.Execute();
    // The application is not waited for: its line appears in the run log when it has run.
    for (int round = 0; round < 50 && RunsOf("ReportViewer").size() == before; ++round) {
        if (fs::exists(RunLog())) watcher.addPath(QString::fromStdString(RunLog()));
        (fileChanged.isEmpty() ? folderChanged : fileChanged).wait(100);
    }
    const auto runs = RunsOf("ReportViewer");
    ASSERT_EQ(runs.size(), before + 1);
    const std::string full = fs::path(Folder() + "/for viewer.csv").lexically_normal().string();
    // Field 1 is the path the viewer was started with. It must be absolute and normalized, not the
    // relative form given in FileName.
    EXPECT_EQ(runs.back()[1], full);
    EXPECT_EQ(runs.back().size(), 3u) << "the viewer did not find the file";
    // The file the viewer got must still hold the full CSV export afterwards, since the viewer is
    // not waited for.
    EXPECT_EQ(ReadBytes(full), Csv());

    crpe.ExportOptions.AppName = "C:\\NOWHERE\\VIEWER.EXE";
    try {
        crpe.Execute();
        ADD_FAILURE() << "no error";
    } catch (const ECrpeError& error) {
        // rfind at position 0 checks only that the message begins with this text; anything after
        // the path is not compared.
        EXPECT_EQ(std::string(error.what()).rfind("Application cannot be started: C:\\NOWHERE\\VIEWER.EXE", 0), 0u)
            << error.what();
    }
    EXPECT_EQ(crpe.JobStatus(), TCrpeJobStatus::jsFailed);
}

TEST_F(DestinationTest, MailCarriesHeadersAndTheFileAsAnAttachment) {
    struct Case {
        TCrpeExportDestination kind;
        const char* bcc;  // the Bcc header expected, "" for none
    };
    // The first case is a MAPI destination, whose mail carries no Bcc header. The second is a VIM
    // destination, which carries the blind copies as a header.
    for (const Case& c : {Case{TCrpeExportDestination::toMAPI, ""},
                          Case{TCrpeExportDestination::toVIM, "boss@example.com, audit@example.com"}}) {
        SCOPED_TRACE(c.bcc);
        TCrpeExportOptions& options = crpe.ExportOptions;
        options.Destination = c.kind;
        options.To = "payroll@example.com; hr@example.com";
        options.CC = " lead@example.com ";
        options.BCC = "boss@example.com,audit@example.com";
        options.Subject = "Hours of week 50 – final";
        // With no file name, the export goes to a private folder under TMPDIR and the attachment
        // is named from the report title.
        options.FileName.clear();
        const size_t before = RunsOf("sendmail").size();
        crpe.Execute();
        const auto runs = RunsOf("sendmail");
        ASSERT_EQ(runs.size(), before + 1);
        // "-t" makes sendmail take the recipients from the message's headers, and "-i" stops a
        // lone dot line from ending the message.
        EXPECT_EQ(runs.back()[1], "-t -i");
        // Field 3 of the run's log line names the saved copy of the message the program read,
        // relative to the log's folder.
        const std::string saved = ReadBytes((fs::path(RunLog()).parent_path() / runs.back()[3]).string());
        const Mail mail = ParseMail(saved);
        EXPECT_EQ(mail.headers.at("To"), "payroll@example.com, hr@example.com");
        EXPECT_EQ(mail.headers.at("Cc"), "lead@example.com");
        EXPECT_EQ(mail.headers.count("Bcc") ? mail.headers.at("Bcc") : "", c.bcc);
        // The subject holds a non-ASCII dash, so it is expected as one base64 encoded word in
        // UTF-8 rather than raw bytes.
        EXPECT_EQ(mail.headers.at("Subject"),
                  "=?UTF-8?B?" + QByteArray("Hours of week 50 – final").toBase64().toStdString() + "?=");
        EXPECT_EQ(mail.headers.at("MIME-Version"), "1.0");
        const std::string type = mail.headers.at("Content-Type");
        ASSERT_EQ(type.rfind("multipart/mixed; boundary=\"", 0), 0u) << type;
        // The prefix `multipart/mixed; boundary="` is 27 characters. With boundary "abc" the type
        // is 31 long, and substr(27, 3) leaves abc without the closing quote.
        const std::string boundary = type.substr(27, type.size() - 28);
        // Two parts: the text naming the report, then the attachment.
        std::vector<std::string> parts;
        // Each part starts after a line "--boundary" and its line feed, which is boundary.size() +
        // 3 characters. It ends where the next "--boundary" begins. The walk stops at the closing
        // "--boundary--", which is boundary.size() + 4 characters.
        for (size_t at = mail.body.find("--" + boundary + "\n"); at != std::string::npos;) {
            const size_t from = at + boundary.size() + 3;
            const size_t next = mail.body.find("--" + boundary, from);
            parts.push_back(mail.body.substr(from, next - from));
            at = mail.body.compare(next, boundary.size() + 4, "--" + boundary + "--") == 0 ? std::string::npos : next;
        }
        ASSERT_EQ(parts.size(), 2u) << mail.body;
        EXPECT_NE(parts[0].find("\"Hours by department\""), std::string::npos) << parts[0];
        const Mail attachment = ParseMail(parts[1]);
        EXPECT_EQ(attachment.headers.at("Content-Disposition"), "attachment; filename=\"Hours by department.csv\"");
        EXPECT_EQ(attachment.headers.at("Content-Transfer-Encoding"), "base64");
        // The attachment's decoded body must equal a fresh CSV export byte for byte.
        EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(attachment.body)).toStdString(), Csv());
    }
}

TEST_F(DestinationTest, AnAttachmentTitledLikeAPathStaysInItsPrivateFolder) {
    // The title looks like a path two folders up. The export may neither write x.csv there nor use
    // the title as a path in the message.
    crpe.SetReportTitle("../../x");
    crpe.ExportOptions.Destination = TCrpeExportDestination::toMAPI;
    crpe.ExportOptions.To = "payroll@example.com";
    crpe.Execute();
    const Mail mail = ParseMail(ReadBytes((fs::path(RunLog()).parent_path() / RunsOf("sendmail").back()[3]).string()));
    // Each of the six dots and slashes in the title becomes an underscore in the attachment name.
    EXPECT_NE(mail.body.find("filename=\"______x.csv\""), std::string::npos) << mail.body;
    EXPECT_FALSE(fs::exists(fs::path(temporary_).parent_path() / "x.csv"));
    EXPECT_FALSE(fs::exists(fs::path(temporary_).parent_path().parent_path() / "x.csv"));
    // TearDown finds the temporary folder empty: the private folder is gone.

    // A file name of the profile is where the file goes; in the message its quotes cannot end the name.
    crpe.ExportOptions.FileName = Folder() + "/say \"hi\".csv";
    crpe.Execute();
    EXPECT_TRUE(fs::exists(Folder() + "/say \"hi\".csv"));
    const Mail named = ParseMail(ReadBytes((fs::path(RunLog()).parent_path() / RunsOf("sendmail").back()[3]).string()));
    // The trailing line feed checks that the name's closing quote is the real end of the header
    // line.
    EXPECT_NE(named.body.find("filename=\"say _hi_.csv\"\n"), std::string::npos) << named.body;
}

TEST_F(DestinationTest, MailFailuresAndRefusals) {
    crpe.ExportOptions.Destination = TCrpeExportDestination::toVIM;
    crpe.ExportOptions.To = "payroll@example.com";
    struct Case {
        const char* name;
        std::string sendmail;
        std::string to, cc, bcc, subject;
        std::string message;
        bool started;
    };
    // The cases cover a missing program, a nonzero exit, a line feed and a carriage return that
    // could start a new header, and lists holding only separators.
    const Case cases[] = {
        {"no program", "/nowhere/sendmail", "payroll@example.com", "", "", "x",
         "Mail cannot be sent: no mail program /nowhere/sendmail", false},
        {"exit status", "/bin/false", "payroll@example.com", "", "", "x",
         "Mail cannot be sent: the mail program /bin/false ended with status 1", false},
        {"line feed in the subject", HORALIS_STANDIN_SENDMAIL, "payroll@example.com", "", "",
         "Hours\nBcc: all@example.com", "Mail cannot be sent: the subject holds a line break", false},
        {"carriage return in a list", HORALIS_STANDIN_SENDMAIL, "payroll@example.com\r", "", "", "x",
         "Mail cannot be sent: the To holds a line break", false},
        {"no recipient", HORALIS_STANDIN_SENDMAIL, " ; ", ",", "", "x", "Mail cannot be sent: no recipient", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSendmail(c.sendmail);
        // Every field is set for each case, so a value from an earlier case cannot make a later
        // case pass or fail.
        crpe.ExportOptions.To = c.to;
        crpe.ExportOptions.CC = c.cc;
        crpe.ExportOptions.BCC = c.bcc;
        crpe.ExportOptions.Subject = c.subject;
        const size_t before = RunsOf("sendmail").size();
        try {
            crpe.Execute();
            ADD_FAILURE() << "no error";
        } catch (const ECrpeError& error) {
            EXPECT_EQ(error.Number(), TCrpeErrorNumber::ceOutput);
            EXPECT_EQ(error.what(), c.message);
        }
        EXPECT_EQ(crpe.JobStatus(), TCrpeJobStatus::jsFailed);
        EXPECT_EQ(RunsOf("sendmail").size(), before);
        EXPECT_TRUE(fs::is_empty(temporary_));
    }
}

}  // namespace
}  // namespace report
