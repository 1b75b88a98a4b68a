// The port over a pseudo-terminal and over an in-process peer: bytes both ways, the data event, passes of the
// event loop, the exclusive hold across processes.
#include <gtest/gtest.h>
#include <poll.h>

#include <QProcess>
#include <QTimer>
#include <vector>

#include "platform/comm/ComError.h"
#include "platform/comm/ComPort.h"
#include "platform/comm/EventWait.h"
#include "platform/comm/LinePeer.h"
#include "platform/comm/tests/PseudoTerminal.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"

namespace comm {
namespace {

using commtest::MapComPort;
using commtest::PseudoTerminalTest;

// Waits (bounded, real time) until the port's descriptor has something to read.
bool AwaitReadable(const TComPort& port, int milliseconds = 2000) {
    pollfd in{port.Descriptor(), POLLIN, 0};
    return ::poll(&in, 1, milliseconds) > 0;
}

TEST_F(PseudoTerminalTest, BytesGoBothWaysAndTheDataEventCountsWhatWaits) {
    TComPort port;
    port.Open();
    port.PutString(
        std::string("\x02"
                    "B010=3\x03",
                    8));
    EXPECT_EQ(pty.Read(8), std::string("\x02"
                                       "B010=3\x03",
                                       8));

    // The handler takes two bytes of what waits; the rest is announced again at the next pass.
    std::vector<int> counts;
    std::string taken;
    port.OnTriggerAvail = [&](int count) {
        counts.push_back(count);
        taken += port.GetBlock(2);
    };
    pty.Write("HELLO");
    ASSERT_TRUE(AwaitReadable(port));
    port.ProcessCommunications();
    port.ProcessCommunications();
    port.ProcessCommunications();
    port.ProcessCommunications();
    EXPECT_EQ(counts, (std::vector<int>{5, 3, 1}));
    EXPECT_EQ(taken, "HELLO");
    EXPECT_FALSE(port.CharReady());
    EXPECT_THROW(port.GetChar(), EComError);
}

TEST_F(PseudoTerminalTest, ALoopThatOnlyProcessesMessagesReceivesTheBytes) {
    TComPort port;
    port.Open();
    std::string received;
    port.OnTriggerAvail = [&](int count) { received += port.GetBlock(count); };
    pty.Write("\x06\x03");
    for (int i = 0; i < 200 && received.size() < 2; ++i) {
        AwaitReadable(port, 10);
        ui::Application().ProcessMessages();
    }
    EXPECT_EQ(received, "\x06\x03");
}

TEST_F(PseudoTerminalTest, ClosingAClosedPortDoesNothingAndReopeningWorks) {
    TComPort port;
    port.Close();
    port.Open();
    port.Close();
    port.Close();
    port.Open();
    port.PutString("AT\r");
    EXPECT_EQ(pty.Read(3), "AT\r");
}

TEST_F(PseudoTerminalTest, AComPortHeldByOneProcessIsRefusedToAnotherAtOnce) {
    TComPort port;
    port.Open();
    auto runChild = [](int& exitCode) {
        QProcess child;
        child.start(HORALIS_COMM_TEST_CHILD, {"1"});
        EXPECT_TRUE(child.waitForFinished(10000));
        exitCode = child.exitCode();
        return child.readAllStandardOutput().trimmed().toStdString();
    };
    int exitCode = -1;
    EXPECT_EQ(runChild(exitCode), "Unable to open Com 1 (" + pty.SlavePath() + "): Device or resource busy");
    EXPECT_EQ(exitCode, 3);
    // Within the process too, a second port on the same number is refused; another number is not.
    TComPort second;
    EXPECT_THROW(second.Open(), EComError);
    port.Close();
    EXPECT_EQ(runChild(exitCode), "");
    EXPECT_EQ(exitCode, 0);
}

TEST_F(PseudoTerminalTest, ALineThatStaysBlockedRaisesAfterFiveSecondsOnTheClock) {
    rtl::ManualClock clock(0, 0);
    rtl::ClockOverride useClock(clock);
    TComPort port;
    port.Open();
    // Nobody reads the other side: the line fills up and then takes nothing.
    try {
        port.PutString(std::string(1 << 20, 'x'));
        FAIL() << "a blocked line took everything";
    } catch (const EComError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Unable to write to Com 1 (" + pty.SlavePath() + "): the line takes no more data");
    }
    // Five seconds without progress; before that the line may have taken bytes in bursts.
    EXPECT_GE(clock.TickCount(), 5000u);
}

// A peer that answers every write with the bytes in upper case, and counts the line's opening and closing.
class UpperCasePeer : public TLinePeer {
public:
    std::string Receive(std::string_view bytes) override {
        received += bytes;
        std::string answer(bytes);
        for (char& c : answer) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return answer;
    }
    void LineOpened() override { ++opened; }
    void LineClosed() override { ++closed; }
    std::string received;
    int opened = 0;
    int closed = 0;
};

TEST_F(PseudoTerminalTest, AnInProcessPeerAnswersAtTheNextPassWithoutTheClockMoving) {
    rtl::ManualClock clock(0, 1000);
    rtl::ClockOverride useClock(clock);
    UpperCasePeer peer;
    RegisterPeer("upper", &peer);
    MapComPort(2, "peer:upper");
    TComPort port;
    port.SetComNumber(2);
    port.Open();
    EXPECT_EQ(port.Device(), "peer:upper");
    EXPECT_EQ(peer.opened, 1);
    std::string received;
    port.OnTriggerAvail = [&](int count) { received += port.GetBlock(count); };
    // A long write goes through whole although the line holds less than it at a time.
    const std::string big(300000, 'x');
    port.PutString(big);
    EXPECT_EQ(peer.received.size(), big.size());
    for (int i = 0; i < 100 && received.size() < big.size(); ++i) WaitForEvent(50);
    EXPECT_EQ(received, std::string(big.size(), 'X'));
    EXPECT_EQ(clock.TickCount(), 1000u) << "a waiting byte ends the wait at once";
    port.Close();
    EXPECT_EQ(peer.closed, 1);
    UnregisterPeer("upper");
    MapComPort(2, "peer:gone");
    EXPECT_THROW(port.Open(), EComError);
}

}  // namespace
}  // namespace comm
