// The CMI driver against the simulator's engine in process, under the test clock: a terminal that never
// answers its selects, and Cancel pressed while a poll request, a set-time command or a download command
// waits for its reply; the golden application files arriving as the records they hold.
#include <gtest/gtest.h>

#include <QPushButton>
#include <algorithm>
#include <functional>

#include "platform/comm/LinePeer.h"
#include "platform/comm/TraceLog.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/ui/controls/Timer.h"
#include "platform/win/IniFile.h"
#include "poller/cmi/tests/CmiFixture.h"
#include "shared/cmi/CmiRecordText.h"
#include "shared/cmi/tests/CmiGoldenFiles.h"
#include "tools/termsim/CmiEngine.h"

namespace poller::testing {
namespace {

// Passes the host's bytes to the engine; `pressCancel` says, for what the host wrote, whether Cancel is
// pressed before the engine answers.
class CancellingPeer : public comm::TLinePeer {
public:
    explicit CancellingPeer(termsim::TCmiEngine& engine) : engine_(engine) {}
    std::string Receive(std::string_view bytes) override {
        if (pressCancel && pressCancel(std::string(bytes))) cancel();
        return engine_.Receive(bytes);
    }
    std::function<bool(const std::string& bytes)> pressCancel;
    std::function<void()> cancel;

private:
    termsim::TCmiEngine& engine_;
};

class CmiEngineTest : public CmiTest {
protected:
    CmiEngineTest() {
        ui::Timer::SetDrivenByClock(true);
        engine.SetTranscript([this](const std::string& line) { transcript.push_back(line); });
        peer.cancel = [this] { form->btnCancel->click(); };
        comm::RegisterPeer("cmi", &peer);
        win::TIniFile("HORALIS.INI").WriteString("Serial Ports", "Com1", "peer:cmi");
        AddCmiLocation();
    }
    ~CmiEngineTest() override {
        form.reset();
        comm::UnregisterPeer("cmi");
        ui::Timer::SetDrivenByClock(false);
    }

    int Count(const std::string& what) const {
        int count = 0;
        for (const std::string& line : transcript) count += line.find(what) != std::string::npos;
        return count;
    }
    // Presses Cancel once, when the host first writes a data frame carrying the command.
    void CancelOnCommand(const std::string& command) {
        peer.pressCancel = [command, done = false](const std::string& bytes) mutable {
            if (done || bytes.find(std::string(1, '\x1D') + command) == std::string::npos) return false;
            return done = true;
        };
    }

    rtl::ManualClock clock{rtl::EncodeDate(2026, 3, 5) + rtl::EncodeTime(14, 7, 0, 0), 0};
    rtl::ClockOverride useClock{clock};
    termsim::TCmiEngine engine;
    CancellingPeer peer{engine};
    std::vector<std::string> transcript;
};

TEST_F(CmiEngineTest, ATerminalThatNeverAnswersItsElevenSelects) {
    engine.AddTerminal(1).faults.ignoredSelects = 11;
    AddCmiTerminal(1, "01");
    Run(1);
    EXPECT_EQ(TerminalLines(),
              (std::vector<std::string>{"TERMINAL 01: Door 01", "TERMINAL 01: THE TERMINAL IS NOT RESPONDING"}));
    EXPECT_EQ(Count("select"), 11);
    EXPECT_EQ(Count("poll"), 0);
    // Each select waits its 125 steps of 1 ms and pauses 1 ms; the port closes with a pause of 500 ms.
    EXPECT_EQ(clock.TickCount(), 11u * (125 + 1) + 500);
    EXPECT_FALSE(form->theComPort.IsOpen());
}

TEST_F(CmiEngineTest, CancelDuringAPollRequestLetsThePollGoOn) {
    termsim::CmiTerminal& terminal = engine.AddTerminal(0);
    terminal.messages.push_back(termsim::TCmiEngine::PunchMessage(50, "000123456", "2603051407", {}));
    terminal.messages.push_back(termsim::TCmiEngine::PunchMessage(1, "000123457", "2603051408", {"42"}));
    AddCmiTerminal(1, "00");
    int polls = 0;
    peer.pressCancel = [&polls](const std::string& bytes) {
        return bytes ==
                   "\x04"
                   "00P\x03" &&
               ++polls == 1;
    };
    Run(1);
    EXPECT_EQ(TerminalLines().back(), "TERMINAL 00: RECEIVED ALL TRANSACTION DATA. (TERM TXNS=2), (VMPOLL TXNS=2)");
    // The cancelled request was refused with a NAK and the message offered again.
    EXPECT_EQ(Count("in 00 nak"), 1);
    EXPECT_EQ(engine.FindTerminal(0)->messages.size(), 0u);
    EXPECT_EQ(PunchFile("vmpoll.dat").size(), 2 * 66u);
    EXPECT_EQ(form->GetTotalCount(), 2);
}

TEST_F(CmiEngineTest, CancelDuringASetTimeStopsTheRunAfterThatTerminal) {
    engine.AddTerminal(0);
    engine.AddTerminal(1);
    AddCmiTerminal(1, "00");
    AddCmiTerminal(2, "01");
    CancelOnCommand("T00");
    Run(4);
    EXPECT_EQ(TerminalLines(), (std::vector<std::string>{"TERMINAL 00: Door 00", "TERMINAL 00: COMMUNICATIONS TIMEOUT",
                                                         "TERMINAL 00: TIME SYNC FAILED"}));
    EXPECT_EQ(Count("in 01 select"), 0);
    EXPECT_TRUE(form->Cancelled());
}

TEST_F(CmiEngineTest, CancelDuringADownloadLeavesTheErrorAndServesTheNextTerminal) {
    engine.AddTerminal(0);
    engine.AddTerminal(1);
    WriteProgramFile("DEMO.cmi", Application({"L", "9B32001560900050 "}));
    AddCmiTerminal(1, "00");
    AddCmiTerminal(2, "01");
    CancelOnCommand("T00");
    Run(5);
    const std::vector<std::string> lines = TerminalLines();
    EXPECT_EQ(lines, (std::vector<std::string>{"TERMINAL 00: Door 00", "TERMINAL 00: COMMUNICATIONS TIMEOUT",
                                               "TERMINAL 00: FAILED TO SYNC TIME", "TERMINAL 01: Door 01"}));
    const termsim::CmiTerminal& first = *engine.FindTerminal(0);
    EXPECT_TRUE(first.locked);
    EXPECT_EQ(first.display, "DOWNLOAD ERROR");
    const termsim::CmiTerminal& second = *engine.FindTerminal(1);
    EXPECT_FALSE(second.locked);
    EXPECT_EQ(second.commands.front(), "L");
    EXPECT_EQ(second.commands.back(), "O050");
    EXPECT_FALSE(form->Cancelled());
}

// The status after "S05" is collected like a poll: bounded, and a punch queued before it whose badge is not
// digits is refused and left on the terminal. Either way the program download fails with its line.
TEST_F(CmiEngineTest, AStatusThatNeverEndsOrFollowsARefusedPunchFailsTheProgramDownload) {
    struct Case {
        const char* name;
        std::function<void(termsim::CmiTerminal&)> prepare;
        const char* line;  // after the terminal's prefix
        size_t queued;     // messages left on the terminal
    };
    const Case cases[] = {
        {"the status offered again after every acknowledgement",
         [](termsim::CmiTerminal& terminal) { terminal.faults.ignoreAck = true; },
         "STOPPED AFTER 1000 MESSAGES, THE TERMINAL DID NOT END ITS STATUS", 1},
        {"a punch with a binary badge before the status",
         [](termsim::CmiTerminal& terminal) {
             terminal.messages.push_back(std::string("1P05000\x01") + "23" + "\x1E" + "SD\x1F" + "2603051407");
         },
         "REFUSED TRANSACTION (1P05000<01>23<RS>SD<US>2603051407), BADGE IS NOT DIGITS", 2},
    };
    WriteProgramFile("STATUS.cmi", Application({"S05"}));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        cases[i].prepare(engine.AddTerminal(static_cast<int>(i)));
        AddCmiTerminal(static_cast<int>(i + 1), "0" + std::to_string(i), 1, false, "STATUS.cmi");
    }
    Run(10);
    const std::vector<std::string> lines = TerminalLines();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::string prefix = "TERMINAL 0" + std::to_string(i) + ": ";
        EXPECT_NE(std::find(lines.begin(), lines.end(), prefix + cases[i].line), lines.end())
            << ::testing::PrintToString(lines);
        EXPECT_NE(std::find(lines.begin(), lines.end(), prefix + "FAILED TO DOWNLOAD APPLICATION STATUS.cmi"),
                  lines.end());
        EXPECT_FALSE(HasApp(static_cast<int>(i + 1)));
        EXPECT_EQ(engine.FindTerminal(static_cast<int>(i))->messages.size(), cases[i].queued);
    }
    EXPECT_EQ(PunchFile("vmpoll.dat"), "");
}

TEST_F(CmiEngineTest, GoldenApplicationFilesArriveAsTheRecordsTheyHold) {
    const std::vector<::cmi::testing::GoldenFile> files = ::cmi::testing::GoldenFiles();
    for (size_t i = 0; i < files.size(); ++i) {
        engine.AddTerminal(static_cast<int>(i));
        WriteProgramFile(files[i].name, ::cmi::testing::GoldenBytes(files[i].name));
        AddCmiTerminal(static_cast<int>(i + 1), "0" + std::to_string(i), 1, false, files[i].name);
    }
    const rtl::TDateTime before = rtl::Now();
    Run(10);
    const rtl::TDateTime after = rtl::Now();
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        EXPECT_TRUE(HasApp(static_cast<int>(i + 1)));
        const std::vector<std::string> records =
            ::cmi::RecordTexts(::cmi::SplitLines(::cmi::testing::GoldenBytes(files[i].name)));
        const std::vector<std::string>& commands = engine.FindTerminal(static_cast<int>(i))->commands;
        ASSERT_EQ(commands.size(), records.size());
        for (size_t n = 0; n < records.size(); ++n) {
            if (records[n] == "T") {
                // The clock as the workstation had it while the file went.
                EXPECT_GE(commands[n], "T00" + rtl::FormatDateTime("yymmddhhnnss", before));
                EXPECT_LE(commands[n], "T00" + rtl::FormatDateTime("yymmddhhnnss", after));
            } else {
                EXPECT_EQ(commands[n], records[n]) << comm::TTraceLog::Printable(records[n]);
            }
        }
    }
}

}  // namespace
}  // namespace poller::testing
