// A small installation for the stand-ins' tests: the user and calculation-point tables, the run log read
// back line by line, and the built stand-ins started as processes of the test's installation.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/TempRoot.h"
#include "platform/win/TopLevelWindows.h"
#include "shared/UserIdScramble.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/DemoData.h"
#include "tools/fixture/Installation.h"
#include "tools/standins/RunLog.h"

namespace standins::testing {

struct RunLine {
    std::string program;
    std::string arguments;
    std::string time;
    std::string note;
};

class StandinTest : public testsupport::RootTest {
protected:
    // Lays out an installation holding only the given tables (the demo users in SYS_ACCESS when it is one
    // of them), then the rows that `rows` writes. With linkPrograms false the programs' home gets no links to
    // built programs, so that a test decides what it holds.
    void Install(const std::vector<std::string>& tables, const std::function<void(fixture::Installation&)>& rows = {},
                 bool linkPrograms = true) {
        fixture::InstallationOptions options;
        for (const std::string& name : tables) options.tables.push_back(fixture::Catalogue::Instance().Table(name));
        if (!linkPrograms) options.programsFolder = root.File("no-programs");
        fixture::Installation installation(options);
        for (const std::string& name : tables) {
            if (name != "SYS_ACCESS") continue;
            for (const char* user : {fixture::kDemoViewer, fixture::kDemoAdmin, fixture::kDemoSupervisor})
                installation.Table("SYS_ACCESS").Text("UserId", shared::ToAngou(user)).Integer("AcsLevel", 9).Post();
        }
        if (rows) rows(installation);
        installation.Commit();
    }

    // Linux path of a file of the programs' home folder.
    std::string Home(const std::string& name = "") const {
        return root.File("drive_c/APPS/HORALIS/PROGRAMS" + (name.empty() ? "" : "/" + name));
    }

    std::vector<RunLine> RunLog() const {
        std::vector<RunLine> lines;
        std::istringstream in(root.ReadFile("drive_c/APPS/HORALIS/PROGRAMS/standins.log"));
        for (std::string text; std::getline(in, text);) {
            RunLine line;
            std::istringstream fields(text);
            std::getline(fields, line.program, '\t');
            std::getline(fields, line.arguments, '\t');
            std::getline(fields, line.time, '\t');
            std::getline(fields, line.note);
            lines.push_back(line);
        }
        return lines;
    }

    static bool IsTime(const std::string& text) {
        return std::regex_match(text, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"));
    }

    static QString BuiltProgram(const char* name) { return QCoreApplication::applicationDirPath() + "/" + name; }

    // Starts a built stand-in offscreen in this test's installation.
    std::unique_ptr<QProcess> Start(const char* program, const QStringList& arguments = {}) const {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HORALIS_ROOT", QString::fromStdString(root.Path()));
        env.remove("HORALIS_RESPONDER");
        process->setProcessEnvironment(env);
        process->start(BuiltProgram(program), arguments);
        return process;
    }

    // The window of class and title once the process has published it; 0 when it ended or never did.
    static win::HWND WaitForWindow(QProcess& process, const char* className, const char* title) {
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            if (const win::HWND hwnd = win::FindWindow(className, title)) return hwnd;
            if (process.state() == QProcess::NotRunning) return 0;
            process.waitForFinished(50);  // returns at once when the process ends
        }
        return 0;
    }

    // Closes the window as another program does and waits for its process to end; its exit code.
    static int CloseAndWait(QProcess& process, win::HWND hwnd) {
        if (!win::PostMessage(hwnd, win::WM_CLOSE, 0, 0)) return -1;
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished(5000);
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
};

}  // namespace standins::testing
