// The CMI simulator run as a process on a pseudo-terminal link of the test's installation, with Com1 mapped
// to the link, on the real clock. The simulator's state and transcript are read back after it ended.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <string>

#include "platform/win/IniFile.h"
#include "poller/cmi/tests/CmiFixture.h"

namespace poller::testing {

class CmiProcessTest : public CmiTest {
protected:
    ~CmiProcessTest() override { Stop(); }

    // Starts cmi-sim on the scenario; false (with a test failure) when it did not come up.
    bool StartSimulator(const std::string& scenario) {
        root.WriteFile("cmi.scn", scenario);
        const std::string link = root.File("com1");
        simulator_.start(
            QString::fromStdString(std::string(HORALIS_TERMSIM_BIN) + "/cmi-sim"),
            {"--link", QString::fromStdString(link), "--scenario", QString::fromStdString(root.File("cmi.scn")),
             "--transcript", QString::fromStdString(root.File("transcript.txt")), "--state",
             QString::fromStdString(root.File("state.txt"))});
        if (!simulator_.waitForStarted(5000)) {
            ADD_FAILURE() << "cmi-sim did not start";
            return false;
        }
        std::string output;
        while (output.find('\n') == std::string::npos && simulator_.waitForReadyRead(5000))
            output += simulator_.readAllStandardOutput().toStdString();
        if (output.rfind("ready ", 0) != 0) {
            ADD_FAILURE() << "cmi-sim: " << output << simulator_.readAllStandardError().toStdString();
            return false;
        }
        win::TIniFile("HORALIS.INI").WriteString("Serial Ports", "Com1", link);
        return true;
    }

    // Ends the simulator, which writes its state.
    void Stop() {
        if (simulator_.state() == QProcess::NotRunning) return;
        simulator_.terminate();
        EXPECT_TRUE(simulator_.waitForFinished(5000));
        state_ = ReadText(root.File("state.txt"));
        transcript_ = ReadText(root.File("transcript.txt"));
    }

    // The state lines of one kind for a terminal ("terminal 00 command "), without that prefix.
    std::vector<std::string> State(const std::string& prefix) {
        Stop();
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < state_.size()) {
            size_t end = state_.find('\n', start);
            if (end == std::string::npos) end = state_.size();
            const std::string line = state_.substr(start, end - start);
            if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
            start = end + 1;
        }
        return lines;
    }
    std::string StateValue(const std::string& prefix) {
        const std::vector<std::string> lines = State(prefix);
        return lines.empty() ? std::string("<none>") : lines.front();
    }
    const std::string& Transcript() {
        Stop();
        return transcript_;
    }

private:
    QProcess simulator_;
    std::string state_;
    std::string transcript_;
};

}  // namespace poller::testing
