// The simulators as processes on pseudo-terminal links, reached through the serial layer with Com1 mapped to
// the link, on the real clock; their transcripts and state files read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcess>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/comm/ComPort.h"
#include "platform/comm/EventWait.h"
#include "platform/rtl/Clock.h"
#include "platform/testing/TempRoot.h"
#include "platform/win/IniFile.h"
#include "tools/termsim/tests/Frames.h"

namespace termsim {
namespace {

using namespace frames;

// Reads the whole file in binary mode, so CR, LF and control bytes in transcripts come back
// unchanged; a file that cannot be opened gives an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string KronosFrame(char function, const std::string& data) { return frames::Kronos(function, data); }

// A simulator program started on a link in the test's installation, with Com1 pointing at the link.
class SimulatorTest : public testsupport::RootTest {
protected:
    // Writes the files and the scenario, then starts the simulator and waits for its first line of
    // output, which must begin with "ready /dev/pts/". Only after that does it point Com1 in
    // HORALIS.INI at the link, so the serial layer never opens a link that is not there yet.
    void Start(const std::string& program, const std::string& scenarioText,
               const std::map<std::string, std::string>& otherFiles = {}) {
        // Extra files are written before the simulator starts, so a scenario that attaches another
        // file (as the modem test does with clock.scn) can find it.
        for (const auto& [name, text] : otherFiles) root.WriteFile(name, text);
        root.WriteFile("scenario.scn", scenarioText);
        link = root.File("com1");
        transcript = root.File("transcript.txt");
        state = root.File("state.txt");
        process.start(
            QString::fromStdString(std::string(HORALIS_TERMSIM_BIN) + "/" + program),
            {"--link", QString::fromStdString(link), "--scenario", QString::fromStdString(root.File("scenario.scn")),
             "--transcript", QString::fromStdString(transcript), "--state", QString::fromStdString(state)});
        // An ASSERT inside a void helper only returns from Start; the calling test goes on
        // running.
        ASSERT_TRUE(process.waitForStarted(5000));
        std::string output;
        // Collects output until a newline appears, or until 5 s pass with no new data.
        while (output.find('\n') == std::string::npos && process.waitForReadyRead(5000))
            output += process.readAllStandardOutput().toStdString();
        // rfind at position 0 is a prefix test; on failure it prints both stdout and stderr.
        ASSERT_EQ(output.rfind("ready /dev/pts/", 0), 0u) << output << process.readAllStandardError().toStdString();
        win::TIniFile("HORALIS.INI").WriteString("Serial Ports", "Com1", link);
        // Every byte the port reports as available is appended to `received`, which Exchange
        // clears and inspects.
        port.OnTriggerAvail = [this](int count) { received += port.GetBlock(count); };
    }

    // Ends the simulator as a test run does (SIGTERM) and answers its exit status.
    int Stop() {
        // The port is closed before SIGTERM, so the simulator sees the line close first; the modem
        // test relies on this to log its hang-up.
        port.Close();
        process.terminate();
        EXPECT_TRUE(process.waitForFinished(5000));
        return process.exitCode();
    }

    // Writes a frame and waits (at most 3 s, 50 ms a wait) until what came back satisfies `done`.
    std::string Exchange(const std::string& frame, const std::function<bool(const std::string&)>& done) {
        // Anything that arrived before this call, such as a reply to an earlier bare PutString, is
        // discarded, so `done` sees only this reply.
        received.clear();
        port.PutString(frame);
        // The unsigned subtraction below survives tick wraparound: start 0xFFFFFF00 and now
        // 0x00000100 give 512 ms.
        const uint32_t start = rtl::GetTickCount();
        while (!done(received) && rtl::GetTickCount() - start < 3000) comm::WaitForEvent(50);
        // On timeout it returns whatever partial reply arrived, so the failing EXPECT shows it.
        return received;
    }
    std::string ExchangeToEtx(const std::string& frame) {
        return Exchange(frame, [](const std::string& r) { return !r.empty() && r.back() == ETX; });
    }

    QProcess process;
    comm::TComPort port;
    // `received` is written by the port callback and read by Exchange; it holds only the current
    // exchange.
    std::string link, transcript, state, received;
};

TEST_F(SimulatorTest, KronosSimServesAPollThroughTheSerialLayer) {
    Start("kronos-sim", "block-size 16\n[clock 1]\nline Z 15000\nline A 480 000123\n");
    port.SetParity(comm::TParity::pEven);
    port.Open();
    // Selects clock 000001 without waiting for a reply; the status poll that follows is what
    // waits.
    port.PutString(KronosFrame('A', "000001"));
    EXPECT_EQ(ExchangeToEtx(KronosFrame('B', "0")), KronosFrame('B', "00000000"));
    // After the command is queued, the status changes from "00000000" to "01000000".
    port.PutString(KronosFrame('0', "100#"));
    EXPECT_EQ(ExchangeToEtx(KronosFrame('B', "0")), KronosFrame('B', "01000000"));
    std::string report;
    std::string reply = ExchangeToEtx(KronosFrame('B', "2"));
    // Fetches the report block by block: B2 for the first, B3 for each next. It stops at the empty
    // 'C' end frame, at a reply of 7 bytes or less (a frame with no data), or past 200 characters
    // as a guard against a loop that never ends.
    while (reply.size() > 7 && reply != KronosFrame('C', "") && report.size() < 200) {
        // Strips 4 leading bytes (STX, 'C', two-digit length) and 3 trailing bytes. With
        // block-size 16 the first block carries "Z 15000\r\nA 480 0".
        report += reply.substr(4, reply.size() - 7);
        reply = ExchangeToEtx(KronosFrame('B', "3"));
    }
    // The "Y 2" line and the 0x1A end byte are not in the scenario, so the simulator adds them.
    EXPECT_EQ(report, "Z 15000\r\nA 480 000123\r\nY 2\r\n\x1a");
    EXPECT_EQ(ExchangeToEtx(KronosFrame('B', "0")), KronosFrame('B', "21000000"));

    // The port closes and opens again, as the poller does per location; the clock keeps its queue.
    port.Close();
    // The second select and command are sent without waiting; the status poll shows a command
    // queued again.
    port.Open();
    port.PutString(KronosFrame('A', "000001"));
    port.PutString(KronosFrame('0', "110#"));
    EXPECT_EQ(ExchangeToEtx(KronosFrame('B', "0")), KronosFrame('B', "01000000"));
    EXPECT_EQ(Stop(), 0);

    const std::string lines = ReadText(transcript);
    EXPECT_NE(lines.find("in 01 select 000001\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("in 01 command 0 100#\n"), std::string::npos);
    EXPECT_NE(lines.find("out 01 block <STX>C16Z 15000<CR><LF>A 480 0"), std::string::npos);
    EXPECT_NE(lines.find("out 01 end <STX>C00:3<ETX>\n"), std::string::npos);
    EXPECT_NE(lines.find("in 01 command 0 110#\n"), std::string::npos);
    // The state file lists the queue count and then each received command, in order of arrival.
    EXPECT_EQ(ReadText(state), "clock 01 queued 0\nclock 01 command 100#\nclock 01 command 110#\n");
    EXPECT_FALSE(std::filesystem::exists(link)) << "the link goes with the simulator";
}

TEST_F(SimulatorTest, CmiSimAcceptsACommandAndHandsOverAPunch) {
    Start("cmi-sim", "[terminal 0]\npunch 1 000123 2603051407 5\n");
    // Parity is set before Open; this link uses odd parity, the clock test even.
    port.SetParity(comm::TParity::pOdd);
    port.Open();
    const std::string ack{ACK, ETX};
    EXPECT_EQ(ExchangeToEtx(std::string{EOT, '0', '0', 'S', ETX}), ack);
    EXPECT_EQ(ExchangeToEtx(std::string{SOH, '0', '0', STX, '\\', 'J', '0', GS, 'L', RS, 'j', ETX}), ack);
    // A lone ETX is sent with no reply awaited.
    port.PutString(std::string(1, ETX));
    const std::string message = ExchangeToEtx(std::string{EOT, '0', '0', 'P', ETX});
    EXPECT_EQ(message.substr(0, 8), (std::string{SOH, '0', '0', STX, '\\', 'J', '0', GS}));
    // The polled message must carry the scenario's punch, including badge 000123.
    EXPECT_NE(message.find("1P00100000123"), std::string::npos);
    EXPECT_EQ(ExchangeToEtx(ack), std::string(1, ETX));
    // Once the punch has been acknowledged, a second poll gets only ETX: nothing is left to hand
    // over.
    EXPECT_EQ(ExchangeToEtx(std::string{EOT, '0', '0', 'P', ETX}), std::string(1, ETX));
    EXPECT_EQ(Stop(), 0);

    const std::string lines = ReadText(transcript);
    EXPECT_NE(lines.find("in 00 data <SOH>00<STX>\\J0<GS>L<RS>j<ETX>\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("out 00 message <SOH>00<STX>\\J0<GS>1P00100000123<RS>SD<US>2603051407<RS>F15"),
              std::string::npos);
    EXPECT_NE(lines.find("in 00 ack <ACK><ETX>\nout 00 end <ETX>\n"), std::string::npos);
    const std::string dump = ReadText(state);
    EXPECT_NE(dump.find("terminal 00 queued 0\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("terminal 00 locked yes\n"), std::string::npos);
}

TEST_F(SimulatorTest, HayesSimConnectsToAClockAndHangsUpWhenTheLineCloses) {
    Start("hayes-sim", "[number 5551234]\nanswer CONNECT 9600\nattach kronos clock.scn\n",
          {{"clock.scn", "[clock 1]\nline A 1 111\n"}});
    port.Open();
    // Builds a `done` test that is true once the reply ends with the given text.
    auto endsWith = [](const std::string& tail) {
        return [tail](const std::string& r) { return r.size() >= tail.size() && r.ends_with(tail); };
    };
    // The modem echoes the command and then answers with CRLF-framed result text.
    EXPECT_EQ(Exchange("ATZ\r", endsWith("OK\r\n")), "ATZ\r\r\nOK\r\n");
    EXPECT_EQ(Exchange("ATDT5551234\r", endsWith("CONNECT 9600\r\n")), "ATDT5551234\r\r\nCONNECT 9600\r\n");
    // After CONNECT, bytes reach the attached clock scenario, which answers as the clock simulator
    // does.
    port.PutString(KronosFrame('A', "000001"));
    EXPECT_EQ(ExchangeToEtx(KronosFrame('B', "0")), KronosFrame('B', "00000000"));
    EXPECT_EQ(Stop(), 0);  // closing the port drops the line first

    const std::string lines = ReadText(transcript);
    EXPECT_NE(lines.find("-- -- connected 5551234\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("in 01 select 000001\n"), std::string::npos);
    EXPECT_NE(lines.find("-- -- line closed, hung up\n"), std::string::npos);
    // After the hang-up, the state dump begins with the modem back in command mode.
    EXPECT_EQ(ReadText(state).rfind("modem mode command\n", 0), 0u);
}

TEST_F(SimulatorTest, ASimulatorWithNobodyOnTheLineUsesLittleProcessorTime) {
    Start("kronos-sim", "[clock 1]\n");
    // Nobody holds the slave: the master reports a hang-up on every poll for these two seconds.
    auto cpuTicks = [this] {
        // Fields 14 and 15 of /proc/<pid>/stat are the user and system time in clock ticks; their
        // sum is the process's processor time.
        std::istringstream stat(ReadText("/proc/" + std::to_string(process.processId()) + "/stat"));
        std::string field;
        long ticks = 0;
        for (int i = 1; i <= 15 && stat >> field; ++i)
            if (i == 14 || i == 15) ticks += std::stol(field);
        return ticks;
    };
    const long before = cpuTicks();
    const uint32_t start = rtl::GetTickCount();
    // Waiting for an exit that should not come serves as a 2 s sleep that also proves the
    // simulator is still alive.
    EXPECT_FALSE(process.waitForFinished(2000)) << "still running";
    const double elapsed = (rtl::GetTickCount() - start) / 1000.0;
    // Ticks become seconds through _SC_CLK_TCK: at 100 ticks a second, 15 ticks are 0.15 s.
    const double used = static_cast<double>(cpuTicks() - before) / static_cast<double>(sysconf(_SC_CLK_TCK));
    EXPECT_GE(elapsed, 1.9);
    // The limit is 10% of the elapsed time; over 2 s that means under 0.2 s of processor time.
    EXPECT_LT(used, 0.1 * elapsed) << used << " s of processor time in " << elapsed << " s";
    EXPECT_EQ(Stop(), 0);
}

}  // namespace
}  // namespace termsim
