#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/handreader/ByteOrder.h"
#include "platform/handreader/DataLogEvent.h"
#include "platform/handreader/ReaderId.h"
#include "platform/handreader/SimulationFolder.h"
#include "platform/handreader/tests/RsiLibrary.h"

namespace {

using handreader::DataLogEvent;
using handreader::ReaderFolder;
using rsitest::RsiLibrary;
using Bytes5 = std::array<uint8_t, 5>;

// Every test runs on a reader at address 3 on com1. Tests that need other lines or readers make
// them or name them.
class StandIn : public rsitest::SimulationTest {
protected:
    // A reader at address 3 on com1 at 9600 baud, and an open direct channel to it.
    void SetUp() override {
        // The base SetUp must run first: it sets sim and writes the config that skips pauses, and
        // MakeLine below needs sim.
        SimulationTest::SetUp();
        // Every RSI lookup goes through the loaded module, so a test cannot go on without it.
        ASSERT_TRUE(lib.Loaded());
        handreader::MakeLine(sim, "com1", 9600);
        reader.Make();
    }
    // Port index 0 is com1 and 1 is com2, as LinesAndReadersThatAreNotThere shows. EXPECT rather
    // than ASSERT lets the helper still return the channel it got.
    int32_t OpenCom1() {
        const int32_t channel = RSI(rsiInstallChannel)(0);
        EXPECT_NE(channel, 0);
        EXPECT_EQ(RSI(rsiOpenDirectChannel)(channel, 9600), 0);
        return channel;
    }
    // A punch of type 7 on a fixed date. The time is built as "14:0" plus the minute, so minute
    // must be a single digit: 1 gives 14:01.
    static DataLogEvent Punch(const char* badge, int minute) {
        DataLogEvent e;
        e.type = 7;
        e.badge = badge;
        handreader::SetEventTime(e, "2026-03-05", "14:0" + std::to_string(minute));
        return e;
    }

    RsiLibrary lib;
    // Names the folder of the reader at address 3 on com1. SetUp creates it with Make.
    ReaderFolder reader{handreader::SimulationRoot(), "com1", 3};
};

// One decimal digit per nibble, right-aligned in five bytes. "1234567" has an odd count of digits,
// so it is padded to 00 01 23 45 67.
TEST_F(StandIn, BadgesAsBinaryCodedDecimal) {
    struct Case {
        const char* text;
        bool ok;
        Bytes5 id;
    } cases[] = {
        {"1234", true, {0x00, 0x00, 0x00, 0x12, 0x34}},
        {"1234567", true, {0x00, 0x01, 0x23, 0x45, 0x67}},
        {"9876543210", true, {0x98, 0x76, 0x54, 0x32, 0x10}},
        {"0", true, {0, 0, 0, 0, 0}},
        {"", false, {}},
        {"12345678901", false, {}},
        {"12a4", false, {}},
        {" 1234", false, {}},
        {"-1", false, {}},
    };
    for (const auto& c : cases) {
        // The prefill shows which bytes a successful call really wrote.
        Bytes5 id{0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
        EXPECT_EQ(RSI(rsiTextToID)(c.text, id.data()) == 0, c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(id, c.id) << c.text;
        }
    }

    // Leading zero digits are dropped: 00 00 00 00 07 gives "7". An all-zero ID fails even though
    // "0" encodes to it. A nibble of 0xA is not a digit, so that ID fails.
    struct Back {
        Bytes5 id;
        const char* text;  // nullptr: fails
    } backs[] = {
        {{0x00, 0x00, 0x00, 0x12, 0x34}, "1234"},  {{0x98, 0x76, 0x54, 0x32, 0x10}, "9876543210"},
        {{0x00, 0x00, 0x00, 0x00, 0x07}, "7"},     {{0, 0, 0, 0, 0}, nullptr},
        {{0x00, 0x00, 0x00, 0x1A, 0x00}, nullptr},
    };
    for (const auto& b : backs) {
        char text[20];
        // The 'x' fill makes EXPECT_STREQ pass only if the call wrote the terminating zero.
        std::memset(text, 'x', sizeof text);
        const int32_t rc = RSI(rsiIDToText)(b.id.data(), text);
        if (b.text) {
            EXPECT_EQ(rc, 0) << b.text;
            EXPECT_STREQ(text, b.text);
        } else {
            EXPECT_NE(rc, 0);
        }
    }

    // Transfer values and entry codes read in byte order.
    EXPECT_EQ(handreader::BcdValue("1234"), 0x34120000u);
    // "123" is right-aligned into four bytes, 00 00 01 23, and read little-endian that gives
    // 0x23010000.
    EXPECT_EQ(handreader::BcdValue("123"), 0x23010000u);
    EXPECT_EQ(handreader::BcdValue("12345678"), 0x78563412u);
    // Nine digits do not fit in four bytes.
    EXPECT_FALSE(handreader::BcdValue("123456789"));
}

TEST_F(StandIn, DataLogWalkWithTheRepeatFlagAndTheStatusCount) {
    reader.Queue(Punch("1234", 1));
    reader.Queue(Punch("5678", 2));
    const int32_t channel = OpenCom1();
    std::array<uint8_t, 96> status;
    status.fill(0xFF);
    ASSERT_EQ(RSI(rsiSetHandReader)(channel, 3, status.data()), 0);
    // Offset 48 of the status block holds the count of pending events. Because the block was
    // prefilled with 0xFF, finding 95 zero bytes shows the call wrote the whole block.
    EXPECT_EQ(handreader::ReadLE32(&status[48]), 2u);
    EXPECT_EQ(std::count(status.begin(), status.end(), 0), 95);

    auto get = RSI(rsiGetDataLogElement);
    handreader::DataLogRecord rec{};
    // A repeat before any element answers the end record.
    ASSERT_EQ(get(channel, rec.data(), 1), 0);
    // Bytes 8 to 11 of the end record are zero.
    EXPECT_EQ(handreader::ReadLE32(&rec[8]), 0u);

    ASSERT_EQ(get(channel, rec.data(), 0), 0);
    EXPECT_EQ(rec, Punch("1234", 1).ToRecord());
    EXPECT_EQ(rec[1], 0);   // second
    EXPECT_EQ(rec[2], 1);   // minute
    EXPECT_EQ(rec[3], 14);  // hour
    EXPECT_EQ(rec[6], 26);  // year of the century
    EXPECT_EQ(rec[15], 0x12);
    rec.fill(0);
    // Clearing the record first shows that the repeat really rewrote it.
    ASSERT_EQ(get(channel, rec.data(), 1), 0);
    EXPECT_EQ(rec, Punch("1234", 1).ToRecord());

    ASSERT_EQ(RSI(rsiSendStatusCRC)(channel, status.data()), 0);
    // The refreshed status counts only the event still pending.
    EXPECT_EQ(handreader::ReadLE32(&status[48]), 1u);

    ASSERT_EQ(get(channel, rec.data(), 0), 0);
    EXPECT_EQ(rec, Punch("5678", 2).ToRecord());
    ASSERT_EQ(get(channel, rec.data(), 0), 0);
    // After the last event, a plain read answers the all-zero end record.
    EXPECT_EQ(rec, handreader::DataLogRecord{});

    EXPECT_TRUE(reader.PendingEvents().empty());
    ASSERT_EQ(reader.ReadEvents().size(), 2u);
    EXPECT_EQ(reader.ReadEvents()[1].badge, "5678");
    EXPECT_EQ(RSI(rsiCloseChannel)(channel), 0);
    // A closed channel cannot be closed again.
    EXPECT_NE(RSI(rsiCloseChannel)(channel), 0);
}

TEST_F(StandIn, LinesAndReadersThatAreNotThere) {
    auto install = RSI(rsiInstallChannel);
    auto open = RSI(rsiOpenDirectChannel);
    std::array<uint8_t, 96> status{};
    // Installing a channel succeeds even where the line is missing. Only opening it fails.
    const int32_t com2 = install(1);
    ASSERT_NE(com2, 0);
    EXPECT_NE(open(com2, 9600), 0);  // no line com2
    const int32_t com1 = install(0);
    EXPECT_NE(open(com1, 2400), 0);  // the line runs at 9600
    ASSERT_EQ(open(com1, 9600), 0);
    EXPECT_NE(RSI(rsiSetHandReader)(com1, 4, status.data()), 0);  // not responding
    EXPECT_NE(RSI(rsiSendStatusCRC)(com1, status.data()), 0);     // no reader chosen

    // rsiInitWsock returns 0 on failure, here because no net line exists yet.
    EXPECT_EQ(RSI(rsiInitWsock)("10.0.0.5", 3001), 0);
    // An address that steps out of the folder to com1 is not accepted either.
    EXPECT_EQ(RSI(rsiInitWsock)("../com1", 3001), 0);
    // A network line is the folder named net-<address>-<port>.
    handreader::MakeLine(sim, "net-10.0.0.5-3001");
    const int32_t net = RSI(rsiInitWsock)("10.0.0.5", 3001);
    EXPECT_NE(net, 0);
    EXPECT_EQ(RSI(rsiCloseWsock)(net), 0);

    // The earlier rsiSetHandReader for address 4 failed, so no reader is chosen.
    EXPECT_NE(RSI(rsiSetExtUserData)(com1, status.data()), 0);
    const auto calls = Calls("rsiOpenDirectChannel");
    ASSERT_EQ(calls.size(), 3u);
    // Log lines show "-" for no chosen reader, and the failed open's result is 1.
    EXPECT_EQ(calls[1], "rsiOpenDirectChannel channel=" + std::to_string(com1) + " reader=- baud=2400 result=1");
}

TEST_F(StandIn, ScriptedFailures) {
    // A rule is an entry point, an optional line and reader, then fail with a count or always.
    // Lines beginning with # are kept.
    root.WriteFile("rsisim/script",
                   "# failures\n"
                   "rsiGetSetupData line com1 reader 3 fail 2\n"
                   "rsiHereIsTime line com2 fail always\n"
                   "rsiGetDataLogElement fail 1\n");
    reader.Queue(Punch("1234", 1));
    reader.Queue(Punch("5678", 2));
    const int32_t channel = OpenCom1();
    std::array<uint8_t, 96> status{};
    ASSERT_EQ(RSI(rsiSetHandReader)(channel, 3, status.data()), 0);

    std::array<uint8_t, 144> setup{};
    EXPECT_NE(RSI(rsiGetSetupData)(channel, setup.data()), 0);
    // Each failure counts the rule down by one and rewrites the file, leaving the other lines as
    // they were.
    EXPECT_EQ(SimFile("script"),
              "# failures\nrsiGetSetupData line com1 reader 3 fail 1\nrsiHereIsTime line com2 fail always\n"
              "rsiGetDataLogElement fail 1\n");
    EXPECT_NE(RSI(rsiGetSetupData)(channel, setup.data()), 0);
    // Once the count reaches zero, the call passes again.
    EXPECT_EQ(RSI(rsiGetSetupData)(channel, setup.data()), 0);
    // The rule for another line does not touch this one.
    const std::array<uint8_t, 6> time{0, 0, 12, 1, 1, 26};
    EXPECT_EQ(RSI(rsiHereIsTime)(channel, time.data()), 0);

    // A lost data-log answer: the event left the log, and a repeat returns it.
    handreader::DataLogRecord rec{};
    // The failed read leaves the record untouched, yet the event has left the pending log.
    EXPECT_NE(RSI(rsiGetDataLogElement)(channel, rec.data(), 0), 0);
    EXPECT_EQ(rec, handreader::DataLogRecord{});
    EXPECT_EQ(reader.PendingCount(), 1);
    ASSERT_EQ(RSI(rsiGetDataLogElement)(channel, rec.data(), 1), 0);
    EXPECT_EQ(rec, Punch("1234", 1).ToRecord());

    root.WriteFile("rsisim/script", "rsiSetHandReader fail\n");
    EXPECT_NE(RSI(rsiSetHandReader)(channel, 3, status.data()), 0);  // an unreadable script fails the call
}

TEST_F(StandIn, TheReaderKeepsItsLastAnswerAndADroppedLineFailsWhatFollows) {
    // Two reads pass, the third drops the connection: its event has left the log.
    root.WriteFile("rsisim/script", "rsiGetDataLogElement line com1 reader 3 after 2 drop\n");
    reader.Queue(Punch("1001", 1));
    reader.Queue(Punch("1002", 2));
    reader.Queue(Punch("1003", 3));
    reader.Queue(Punch("1004", 4));
    auto get = RSI(rsiGetDataLogElement);
    handreader::DataLogRecord rec{};
    std::array<uint8_t, 96> status{};
    const int32_t first = OpenCom1();
    ASSERT_EQ(RSI(rsiSetHandReader)(first, 3, status.data()), 0);
    ASSERT_EQ(get(first, rec.data(), 0), 0);
    ASSERT_EQ(get(first, rec.data(), 0), 0);
    EXPECT_EQ(SimFile("script"), "rsiGetDataLogElement line com1 reader 3 drop\n");
    EXPECT_NE(get(first, rec.data(), 0), 0);
    EXPECT_EQ(SimFile("script"), "rsiGetDataLogElement line com1 reader 3 fail 0\n");
    // After the drop, every call on this channel fails, even the repeat.
    EXPECT_NE(get(first, rec.data(), 1), 0);
    EXPECT_NE(RSI(rsiSendStatusCRC)(first, status.data()), 0);
    // Only 1004 is still pending. 1003 was lost with the dropped answer.
    EXPECT_EQ(reader.PendingCount(), 1);
    // Closing still succeeds on a dropped channel.
    EXPECT_EQ(RSI(rsiCloseChannel)(first), 0);

    // A new channel, as the next poll opens it: the repeat flag brings the lost event back once.
    const int32_t second = OpenCom1();
    ASSERT_EQ(RSI(rsiSetHandReader)(second, 3, status.data()), 0);
    ASSERT_EQ(get(second, rec.data(), 1), 0);
    EXPECT_EQ(rec, Punch("1003", 3).ToRecord());
    ASSERT_EQ(get(second, rec.data(), 0), 0);
    EXPECT_EQ(rec, Punch("1004", 4).ToRecord());
}

TEST_F(StandIn, AScriptedKillEndsTheCallerOnceTheEventHasLeftTheLog) {
    root.WriteFile("rsisim/script", "rsiGetDataLogElement line com1 reader 3 after 1 kill\n");
    reader.Queue(Punch("1001", 1));
    reader.Queue(Punch("1002", 2));
    reader.Queue(Punch("1003", 3));
    // Flushing stdio buffers keeps the child from writing the parent's buffered output a second
    // time.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    // The child uses _exit so that test framework teardown does not run twice. Exit code 2 means
    // no reader was chosen, and 1 means the child outlived three reads.
    if (child == 0) {
        // The child reads until it is killed; an exit code says it was not.
        std::array<uint8_t, 96> status{};
        const int32_t channel = OpenCom1();
        if (RSI(rsiSetHandReader)(channel, 3, status.data()) != 0) ::_exit(2);
        handreader::DataLogRecord rec{};
        for (int i = 0; i < 3; ++i) RSI(rsiGetDataLogElement)(channel, rec.data(), 0);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    // The kill rule, like the drop, is left as "fail 0".
    EXPECT_EQ(SimFile("script"), "rsiGetDataLogElement line com1 reader 3 fail 0\n");
    // The second event left the log with the kill; the reader still has it for the repeat flag.
    EXPECT_EQ(reader.PendingCount(), 1);
    const int32_t channel = OpenCom1();
    // The name status is already taken by the wait status.
    std::array<uint8_t, 96> block{};
    ASSERT_EQ(RSI(rsiSetHandReader)(channel, 3, block.data()), 0);
    handreader::DataLogRecord rec{};
    ASSERT_EQ(RSI(rsiGetDataLogElement)(channel, rec.data(), 1), 0);
    EXPECT_EQ(rec, Punch("1002", 2).ToRecord());
}

TEST_F(StandIn, SetupIsStagedUntilNonVolatileMemoryIsUpdated) {
    const int32_t channel = OpenCom1();
    std::array<uint8_t, 96> status{};
    ASSERT_EQ(RSI(rsiSetHandReader)(channel, 3, status.data()), 0);
    std::array<uint8_t, 144> setup{};
    // Bytes 0 to 143 make any partial or shifted write visible.
    for (size_t i = 0; i < setup.size(); ++i) setup[i] = static_cast<uint8_t>(i);
    ASSERT_EQ(RSI(rsiHereIsSetupData)(channel, setup.data()), 0);
    // Before rsiUpdateNVRam the reader folder has no setup file.
    EXPECT_FALSE(reader.Load(handreader::kSetupFile));
    std::array<uint8_t, 144> back{};
    ASSERT_EQ(RSI(rsiGetSetupData)(channel, back.data()), 0);
    EXPECT_NE(back, setup);  // still the reader's own
    ASSERT_EQ(RSI(rsiUpdateNVRam)(channel), 0);
    // The file holds exactly the 144 staged bytes.
    EXPECT_EQ(reader.Load(handreader::kSetupFile), std::string(setup.begin(), setup.end()));
    ASSERT_EQ(RSI(rsiGetSetupData)(channel, back.data()), 0);
    EXPECT_EQ(back, setup);
    // The call log never holds a record's bytes.
    EXPECT_EQ(Calls("rsiHereIsSetupData")[0],
              "rsiHereIsSetupData channel=" + std::to_string(channel) + " reader=3 result=0");
}

TEST_F(StandIn, UsersAndMessages) {
    const int32_t channel = OpenCom1();
    std::array<uint8_t, 96> status{};
    ASSERT_EQ(RSI(rsiSetHandReader)(channel, 3, status.data()), 0);
    // The first five bytes are the user's ID, 1234 in BCD, and rsiGetUserRecord finds the user by
    // them.
    std::array<uint8_t, 24> user{0x00, 0x00, 0x00, 0x12, 0x34, 9, 8, 7};
    ASSERT_EQ(RSI(rsiHereIsUserRecord)(channel, user.data()), 0);
    std::array<uint8_t, 24> back{};
    ASSERT_EQ(RSI(rsiGetUserRecord)(channel, user.data(), back.data()), 0);
    EXPECT_EQ(back, user);
    const Bytes5 unknown{0, 0, 0, 0x99, 0x99};
    EXPECT_NE(RSI(rsiGetUserRecord)(channel, unknown.data(), back.data()), 0);

    std::array<uint8_t, 37> message{0x00, 0x00, 0x00, 0x12, 0x34, 'H', 'I'};
    std::array<uint8_t, 100> work{};
    ASSERT_EQ(RSI(rsiAddUserMessage)(channel, message.data(), work.data()), 0);
    // Message files are named from the ID padded to ten digits.
    EXPECT_EQ(reader.List("messages"), std::vector<std::string>{"0000001234.msg"});
    ASSERT_EQ(RSI(rsiRemoveUserMessage)(channel, message.data()), 0);
    // Removing a message that is already gone fails.
    EXPECT_NE(RSI(rsiRemoveUserMessage)(channel, message.data()), 0);

    ASSERT_EQ(RSI(rsiClearUserDataBase)(channel), 0);
    // Clearing the user database removes the stored user.
    EXPECT_NE(RSI(rsiGetUserRecord)(channel, user.data(), back.data()), 0);
}

TEST_F(StandIn, TheSimulationFolderCanBeNamed) {
    const std::string other = root.File("elsewhere");
    handreader::MakeLine(other, "com2");
    ::setenv("HORALIS_RSI_SIM", other.c_str(), 1);
    const int32_t com2 = RSI(rsiInstallChannel)(1);
    // The line made in the named folder opens at 1200.
    const int32_t com2Opened = RSI(rsiOpenDirectChannel)(com2, 1200);
    const int32_t com1 = RSI(rsiInstallChannel)(0);
    const int32_t com1Opened = RSI(rsiOpenDirectChannel)(com1, 9600);
    ::unsetenv("HORALIS_RSI_SIM");
    EXPECT_EQ(com2Opened, 0);
    EXPECT_NE(com1Opened, 0);  // the line of the installation's folder is not there
    // The call log is written to the named folder, not the installation's.
    EXPECT_NE(root.ReadFile("elsewhere/calls.log").find("rsiOpenDirectChannel"), std::string::npos);
}

}  // namespace
