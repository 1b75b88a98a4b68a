// The CMI terminal engine, driven by frames built here from docs/terminal-simulators.md.
#include <gtest/gtest.h>

#include "tools/termsim/CmiEngine.h"
#include "tools/termsim/tests/Frames.h"

namespace termsim {
namespace {

using namespace frames;

// Thin wrappers over the shared frame builders. In every frame built here the last two bytes are
// the check and ETX.
std::string SelectFrame(int a) { return CmiSelect(a); }
std::string PollFrame(int a) { return CmiPoll(a); }
std::string DataFrame(int a, const std::string& command) { return CmiData(a, command); }
std::string MessageFrame(int a, const std::string& message) { return CmiMessage(a, message); }
char Xor40(const std::string& bytes) { return CmiCheck(bytes); }
// ACK and NAK each go out followed by ETX, so a reply is compared as two bytes.
const std::string kAck{ACK, ETX};
const std::string kNak{NAK, ETX};
// A lone ETX is what a terminal answers to a poll when nothing is queued, and to an ACK it
// accepts.
const std::string kEtx(1, ETX);

// Sends a command as the host does: select, data frame, lone ETX. Answers the data frame's reply.
std::string Command(TCmiEngine& engine, int a, const std::string& command) {
    // A select to a present terminal is answered with ACK. The data frame's answer is the one the
    // caller checks, and the closing ETX must get no answer at all.
    EXPECT_EQ(engine.Receive(SelectFrame(a)), kAck);
    const std::string reply = engine.Receive(DataFrame(a, command));
    EXPECT_EQ(engine.Receive(kEtx), "");
    return reply;
}

// The check byte is the XOR of every byte from SOH through RS with bit 0x40 set. Here the XOR is
// 0x6A, which already has 0x40, so the check is 'j'.
TEST(CmiTerminal, TheLockFrameForAddressZeroIsAcknowledgedAndAChangedOneIsNot) {
    const std::string lock{SOH, '0', '0', STX, '\\', 'J', '0', GS, 'L', RS, 'j', ETX};
    EXPECT_EQ(DataFrame(0, "L"), lock);
    TCmiEngine engine;
    engine.AddTerminal(0);
    EXPECT_EQ(engine.Receive(SelectFrame(0)), kAck);
    std::string changed = lock;
    // Index 8 holds the command letter. Turning L (0x4C) into O (0x4F) changes the XOR by 0x03 to
    // 0x69 ('i'), so the kept 'j' no longer matches; the frame is NAKed and the lock is not
    // applied.
    changed[8] = 'O';
    EXPECT_EQ(engine.Receive(changed), kNak);
    EXPECT_FALSE(engine.FindTerminal(0)->locked);
    EXPECT_EQ(engine.Receive(lock), kAck);
    EXPECT_TRUE(engine.FindTerminal(0)->locked);
    // A select for an address with no terminal gets no reply at all, not a NAK.
    EXPECT_EQ(engine.Receive(SelectFrame(1)), "") << "no terminal 1 on this line";
    // Address 31 is "O".
    engine.AddTerminal(31);
    EXPECT_EQ(engine.Receive(std::string{EOT, '0', 'O', 'S', ETX}), kAck);
}

TEST(CmiTerminal, APunchIsOfferedAgainAfterNakAndDroppedAfterAck) {
    // With one queued punch, a poll offers it and a NAK keeps it for the next poll. Only an ACK,
    // answered with ETX, removes it from the queue.
    TCmiEngine engine(Scenario::Parse("[terminal 2]\npunch 1 000123456 2603051407 42\n"));
    // The scenario's trailing field 42 appears as an F1 field after RS. A punch without extra
    // fields carries none (see the next tests).
    const std::string punch = std::string("1P00100000123456") + RS + "SD" + US + "2603051407" + RS + "F142";
    EXPECT_EQ(engine.Receive(PollFrame(2)), MessageFrame(2, punch));
    EXPECT_EQ(engine.Receive(kNak), "");
    EXPECT_EQ(engine.Receive(PollFrame(2)), MessageFrame(2, punch));
    EXPECT_EQ(engine.Receive(kAck), kEtx);
    EXPECT_EQ(engine.Receive(PollFrame(2)), kEtx) << "nothing left";
}

TEST(CmiTerminal, TheStatusMessageQueuesBehindThePunches) {
    TCmiEngine engine(
        Scenario::Parse("[terminal 0]\npunch 50 000777 2603051410\n"
                        "punch 6 000778 2603051411 JOB1 260306 0800\n"));
    // S05 is acknowledged at once; its answer comes later, as a message queued behind the punches
    // already waiting.
    EXPECT_EQ(Command(engine, 0, "S05"), kAck);
    std::vector<std::string> messages;
    // Drains the queue poll by poll until the terminal answers a bare ETX. The cap of five stops a
    // runaway engine from looping forever.
    for (std::string reply; (reply = engine.Receive(PollFrame(0))) != kEtx && messages.size() < 5;) {
        const size_t gs = reply.find(GS);
        // Keeps only the message text after GS, dropping the check and ETX. For a reply of size n
        // with GS at g, the length is n - g - 3.
        messages.push_back(reply.substr(gs + 1, reply.size() - gs - 3));
        EXPECT_EQ(engine.Receive(kAck), kEtx);
    }
    // A punch's extra scenario fields become F1, F2 and F3 in order, each after RS. The status
    // answer, AS05 RS OK, comes last.
    EXPECT_EQ(messages, (std::vector<std::string>{std::string("1P05000000777") + RS + "SD" + US + "2603051410",
                                                  std::string("1P00600000778") + RS + "SD" + US + "2603051411" + RS +
                                                      "F1JOB1" + RS + "F2260306" + RS + "F30800",
                                                  std::string("AS05") + RS + "OK"}));
}

TEST(CmiTerminal, DownloadCommandsAreKeptInTheState) {
    TCmiEngine engine;
    engine.AddTerminal(1);
    // The two adjacent literals join into one command, 0B0002726030402, followed by three spaces;
    // the schedule below expects it whole.
    for (const char* command : {"L", "D00Downloading Data", "6D11", "6C110080017001200", "0E",
                                "0B00027260304"
                                "02   ",
                                "0C001000144002879", "9D32", "9C320001231000", "9C320001241000", "T00260305140733",
                                "8C050                ", "O050"})
        EXPECT_EQ(Command(engine, 1, command), kAck) << command;
    // L came first, yet the terminal is expected unlocked, so a later command in the list must
    // clear the lock.
    const CmiTerminal& terminal = *engine.FindTerminal(1);
    EXPECT_FALSE(terminal.locked);
    // Display, time and table entries keep only what follows their command prefix (D00, T00,
    // 9C32). Schedule and application commands are stored whole, in arrival order.
    EXPECT_EQ(terminal.display, "Downloading Data");
    EXPECT_EQ(terminal.time, "260305140733");
    EXPECT_EQ(terminal.bells, "080017001200");
    EXPECT_EQ(terminal.schedule, (std::vector<std::string>{"0B0002726030402   ", "0C001000144002879"}));
    EXPECT_EQ(terminal.tables.at("32"), (std::vector<std::string>{"0001231000", "0001241000"}));
    EXPECT_EQ(terminal.application, std::vector<std::string>{"8C050                "});
    // State() writes each table entry as its own line, with the terminal address padded to two
    // digits.
    EXPECT_NE(engine.State().find("terminal 01 entry 32 0001241000\n"), std::string::npos);
}

TEST(CmiTerminal, EachFaultShowsOnTheLine) {
    // Each case builds a fresh engine with terminal 0, one queued punch and the fault line under
    // test.
    auto engineWith = [](const std::string& lines) {
        return std::make_unique<TCmiEngine>(Scenario::Parse("[terminal 0]\npunch 1 000123 2603051407 5\n" + lines));
    };
    {
        // The first two selects go unanswered; the third is acknowledged.
        auto engine = engineWith("fault ignore-selects 2\n");
        EXPECT_EQ(engine->Receive(SelectFrame(0)), "");
        EXPECT_EQ(engine->Receive(SelectFrame(0)), "");
        EXPECT_EQ(engine->Receive(SelectFrame(0)), kAck);
    }
    {
        auto engine = engineWith("fault nak-data 1\n");
        // The first data frame is NAKed and its lock is never applied; the repeat of the same
        // command is acknowledged.
        EXPECT_EQ(Command(*engine, 0, "L"), kNak);
        EXPECT_FALSE(engine->FindTerminal(0)->locked);
        EXPECT_EQ(Command(*engine, 0, "L"), kAck);
    }
    {
        auto engine = engineWith("fault bad-check-message 1\n");
        // The first offer carries a wrong check. After the host's NAK, which gets no answer, the
        // same body is offered again with the right check.
        const std::string first = engine->Receive(PollFrame(0));
        const std::string body = first.substr(0, first.size() - 2);
        EXPECT_NE(first[first.size() - 2], Xor40(body));
        EXPECT_EQ(engine->Receive(kNak), "");
        const std::string second = engine->Receive(PollFrame(0));
        EXPECT_EQ(second.substr(0, second.size() - 2), body);
        EXPECT_EQ(second[second.size() - 2], Xor40(body));
    }
    // Both faults run against a scenario with two punches queued.
    for (const char* fault : {"bad-check-from 2", "silent-from 2"}) {
        // The first message passes; from the second on the terminal fails every poll.
        auto engine = std::make_unique<TCmiEngine>(
            Scenario::Parse("[terminal 0]\npunch 1 000123 2603051407 5\npunch 1 000124 2603051408 5\nfault " +
                            std::string(fault) + "\n"));
        const std::string first = engine->Receive(PollFrame(0));
        EXPECT_EQ(first[first.size() - 2], Xor40(first.substr(0, first.size() - 2))) << fault;
        // The ACK drops the first punch, so each poll that follows concerns the second.
        engine->Receive(kAck);
        for (int poll = 0; poll < 3; ++poll) {
            const std::string reply = engine->Receive(PollFrame(0));
            if (std::string(fault) == "silent-from 2") {
                EXPECT_EQ(reply, "");
            } else {
                ASSERT_GE(reply.size(), 2u);
                EXPECT_NE(reply[reply.size() - 2], Xor40(reply.substr(0, reply.size() - 2)));
                engine->Receive(kNak);
            }
        }
        // The failing second punch is never removed, so exactly one message stays queued.
        EXPECT_EQ(engine->FindTerminal(0)->messages.size(), 1u) << fault;
    }
    {
        // The punch queue is emptied first, so the status answer is the next message polled. After
        // a 9C32 entry the first S05 reports AS05F with no OK field; a second S05 reports OK
        // again.
        auto engine = engineWith("fault status-fails-after 9C32\n");
        engine->Receive(PollFrame(0));
        engine->Receive(kAck);
        Command(*engine, 0, "9C320001231000");
        Command(*engine, 0, "S05");
        EXPECT_EQ(engine->Receive(PollFrame(0)), MessageFrame(0, "AS05F"));
        engine->Receive(kAck);
        Command(*engine, 0, "S05");
        EXPECT_EQ(engine->Receive(PollFrame(0)), MessageFrame(0, std::string("AS05") + RS + "OK")) << "once";
    }
    {
        // A data frame holding D00 gets no answer at all, yet the terminal still takes the next
        // command.
        auto engine = engineWith("fault silent-on D00\n");
        EXPECT_EQ(Command(*engine, 0, "D00DOWNLOAD ERROR"), "");
        EXPECT_EQ(Command(*engine, 0, "L"), kAck);
    }
    {
        // Table 03 takes two entries, each followed by an OK status. The third is refused with
        // AS05F and is not stored.
        auto engine = engineWith("fault table-full 2\n");
        engine->Receive(PollFrame(0));
        engine->Receive(kAck);
        for (const char* entry : {"9C03000012", "9C03000013"}) {
            Command(*engine, 0, entry);
            Command(*engine, 0, "S05");
            EXPECT_EQ(engine->Receive(PollFrame(0)), MessageFrame(0, std::string("AS05") + RS + "OK"));
            engine->Receive(kAck);
        }
        Command(*engine, 0, "9C03000014");
        Command(*engine, 0, "S05");
        EXPECT_EQ(engine->Receive(PollFrame(0)), MessageFrame(0, "AS05F"));
        EXPECT_EQ(engine->FindTerminal(0)->tables.at("03").size(), 2u);
    }
    {
        // Every ACK is ignored: the message stays and is offered again.
        auto engine = engineWith("fault ignore-ack\n");
        // The answer to each ACK looks normal, so only the repeated poll reply shows that the
        // message was kept.
        const std::string first = engine->Receive(PollFrame(0));
        for (int again = 0; again < 3; ++again) {
            EXPECT_EQ(engine->Receive(kAck), kEtx);
            EXPECT_EQ(engine->Receive(PollFrame(0)), first);
        }
    }
    {
        // The second ACK never arrives: no answer, and that message is offered again; the next ACK takes it.
        auto engine = std::make_unique<TCmiEngine>(
            Scenario::Parse("[terminal 0]\npunch 1 000123 2603051407 5\npunch 1 000124 2603051408 5\n"
                            "fault lose-ack 2\n"));
        engine->Receive(PollFrame(0));
        EXPECT_EQ(engine->Receive(kAck), kEtx);
        const std::string second = engine->Receive(PollFrame(0));
        EXPECT_EQ(engine->Receive(kAck), "");
        EXPECT_EQ(engine->Receive(PollFrame(0)), second);
        EXPECT_EQ(engine->Receive(kAck), kEtx);
        // After the retried ACK nothing is left: lose-ack 2 affects only the second ACK.
        EXPECT_EQ(engine->Receive(PollFrame(0)), kEtx);
    }
    {
        // The queue never runs dry: each poll after the last punch offers a new one.
        auto engine = engineWith("fault endless-messages\n");
        // The scenario's own punch is taken off the queue first. The generated punches that follow
        // count up in their last digits, 1 then 2.
        engine->Receive(PollFrame(0));
        engine->Receive(kAck);
        EXPECT_EQ(engine->Receive(PollFrame(0)),
                  MessageFrame(0, std::string("1P05000900001") + RS + "SD" + US + "2603010001"));
        engine->Receive(kAck);
        EXPECT_EQ(engine->Receive(PollFrame(0)),
                  MessageFrame(0, std::string("1P05000900002") + RS + "SD" + US + "2603010002"));
    }
    {
        // A scenario message line is queued after the punches, with <RS> written as the RS byte. A
        // punch with no extra fields carries no F field.
        TCmiEngine engine(Scenario::Parse("[terminal 0]\npunch 7 000123 2603051407\nmessage AX<RS>hello\n"));
        EXPECT_EQ(engine.Receive(PollFrame(0)),
                  MessageFrame(0, std::string("1P00700000123") + RS + "SD" + US + "2603051407"));
        engine.Receive(kAck);
        EXPECT_EQ(engine.Receive(PollFrame(0)), MessageFrame(0, std::string("AX") + RS + "hello"));
    }
}

}  // namespace
}  // namespace termsim
