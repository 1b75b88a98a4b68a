// A built program started as a process: its boxes answered from a responder file and read back, and an
// unattended run writing its box to standard error.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "platform/rtl/Exception.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/Responder.h"

using namespace ui;

namespace {

std::string ReadAll(const QString& path) {
    std::ifstream in(path.toStdString());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const QString& path, const std::string& text) { std::ofstream(path.toStdString()) << text; }

struct ProbeRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

ProbeRun RunProbe(const QStringList& args, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationDirPath() + "/ui_probe", args);
    ProbeRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

QProcessEnvironment ProbeEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("HORALIS_RESPONDER");
    return env;
}

TEST(ProcessTest, ProgramAnswersItsBoxesFromAResponderFileAndRecordsThem) {
    QTemporaryDir dir;
    const QString script = dir.path() + "/responder.txt";
    WriteAll(script,
             "# the probe's box, then its open dialog\n"
             "box\tmrYes\tDelete the selected profile?\\r\\nThis cannot be undone.\n"
             "modal\tTOpenDialog\tmrOk\t/data/import file.txt\n");
    QProcessEnvironment env = ProbeEnvironment();
    env.insert("HORALIS_RESPONDER", script);
    const ProbeRun run = RunProbe({"box"}, env);
    EXPECT_EQ(mrYes, run.exitCode) << run.err;
    EXPECT_EQ("/data/import file.txt\n", run.out);
    EXPECT_EQ(
        "box\tmtConfirmation\tConfirm\tDelete the selected profile?\\r\\nThis cannot be undone.\tmrYes\n"
        "modal\tTOpenDialog\tImport\tmrOk\n",
        ReadAll(script + ".out"));
}

TEST(ProcessTest, ResponderFileFailuresAreRecordedInTheProgram) {
    QTemporaryDir dir;
    const QString script = dir.path() + "/responder.txt";
    WriteAll(script, "box\tmrYes\tSomething else\n");
    QProcessEnvironment env = ProbeEnvironment();
    env.insert("HORALIS_RESPONDER", script);
    const ProbeRun run = RunProbe({"box"}, env);
    EXPECT_EQ(mrYes, run.exitCode);
    const std::string record = ReadAll(script + ".out");
    EXPECT_NE(std::string::npos, record.find("fail\tmessage box [Confirm] Delete the selected profile?"));
    EXPECT_NE(std::string::npos, record.find("fail\tunexpected modal TOpenDialog [Import]"));
}

TEST(ProcessTest, UnattendedProgramWritesItsBoxToStandardError) {
    const ProbeRun run = RunProbe({"unattended"}, ProbeEnvironment());
    EXPECT_EQ(mrNo, run.exitCode);
    EXPECT_EQ("", run.out);
    EXPECT_NE(std::string::npos, run.err.find("Confirm: Delete the selected profile?\nThis cannot be undone.\n"));
    EXPECT_NE(std::string::npos, run.err.find("Import: TOpenDialog not shown"));
}

TEST(ResponderFileTest, BadLinesAreRejectedWithTheirNumber) {
    QTemporaryDir dir;
    const QString script = dir.path() + "/responder.txt";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"box\tmrMaybe\n", "line 1"},
        {"# fine\nbox\tmrOk\nmodal\tTfrmX\n", "line 3"},
        {"\nbogus\n", "line 2"},
        {"modal\t\tmrOk\n", "line 1"},
    };
    for (const auto& [text, where] : cases) {
        WriteAll(script, text);
        try {
            TScriptedResponder::LoadFile(script.toStdString());
            ADD_FAILURE() << "accepted: " << text;
        } catch (const rtl::Exception& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(where)) << e.what();
        }
    }
    EXPECT_THROW(TScriptedResponder::LoadFile((dir.path() + "/missing.txt").toStdString()), rtl::Exception);
}

TEST(ResponderFileTest, FieldEscapesRoundTrip) {
    const std::string text = "a\\b\r\nc\td";
    EXPECT_EQ("a\\\\b\\r\\nc\\td", EscapeField(text));
    EXPECT_EQ(text, UnescapeField(EscapeField(text)));
}

}  // namespace
