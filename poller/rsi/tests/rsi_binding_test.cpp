/*
 * Checks the TRsiDll32 binding against the simulated reader library. Each test prepares a reader
 * folder and, where needed, a script that makes chosen entry points fail, then calls the binding.
 * It checks the result, the reader's files and the calls.log lines the simulation writes. SetUp
 * makes line com1 at 9600 baud with reader 3 and a new binding. Connect then installs channel 0,
 * opens a direct channel and selects that reader. SteppingClock lets the dialling time-outs pass
 * without real waiting, and Compact strips per-call values so that call sequences compare as plain
 * text.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <regex>

#include "platform/handreader/DataLogEvent.h"
#include "platform/handreader/SimulationFolder.h"
#include "platform/handreader/tests/RsiLibrary.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exception.h"
#include "poller/rsi/TRsiDll32.h"

namespace {

using namespace poller;
using handreader::ReaderFolder;

// A run-time clock that moves one second on every reading, so a time-out comes without real seconds.
class SteppingClock : public rtl::Clock {
public:
    // Now stays fixed; only the tick count moves, so time-outs depend on TickCount and Sleep
    // alone.
    rtl::TDateTime Now() override { return 46000; }
    // Each reading adds 1000 ms, so a wait for a 50000 ms deadline that polls TickCount ends after
    // about fifty readings, at once in real time.
    uint32_t TickCount() override { return ticks += 1000; }
    // Sleep adds to the same counter instead of blocking, so the 500 ms and 1200 ms pauses of the
    // dialling also count toward any time-out.
    void Sleep(uint32_t milliseconds) override { ticks += milliseconds; }
    // Public so a test can subtract a starting value and check how much simulated time a call
    // used.
    uint32_t ticks = 0;
};

// The call log's lines without channel, reader and result: "rsiCOMDtr dtr=0".
std::vector<std::string> Compact(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    // Removes a space and one key=value pair for each of the three keys, the value running to the
    // next space: "rsiCOMDtr channel=1 dtr=0 result=1" becomes "rsiCOMDtr dtr=0", so sequences
    // compare without per-call values.
    static const std::regex noise(" (channel|reader|result)=[^ ]*");
    for (const auto& line : lines) out.push_back(std::regex_replace(line, noise, ""));
    return out;
}

class RsiBinding : public rsitest::SimulationTest {
protected:
    // The line com1 at 9600 baud and reader 3 on it are made before the binding exists, so Connect
    // finds a reader to select.
    void SetUp() override {
        SimulationTest::SetUp();
        handreader::MakeLine(sim, "com1", 9600);
        reader.Make();
        // A new binding per test, so Retries and Channel start at their defaults, 2 and 0, as
        // LibrariesThatCannotBeBound shows.
        dll = std::make_unique<TRsiDll32>();
    }
    // Channel 0, a direct channel at the line's 9600 baud and reader address 3, matching SetUp;
    // SetHandReader fills status. A failed ASSERT ends only this helper, and the calling test goes
    // on.
    void Connect() {
        ASSERT_TRUE(dll->InstallChannel(0));
        ASSERT_TRUE(dll->OpenDirectChannel(9600));
        ASSERT_TRUE(dll->SetHandReader(3, status));
    }
    // Replaces the simulator's failure script: a line "entry fail always" makes every call of that
    // entry point fail, "entry fail 1" only the next one, and empty text removes all failures.
    void Script(const std::string& text) { root.WriteFile("rsisim/script", text); }
    // Counts cover the whole test's log, so callers subtract an earlier count.
    size_t CallCount(const std::string& entryPoint) const { return Calls(entryPoint).size(); }

    ReaderFolder reader{handreader::SimulationRoot(), "com1", 3};
    std::unique_ptr<TRsiDll32> dll;
    TRsiStatusBlock status{};
};

// A call is made at most Retries + 1 times and stops at the first success. Retries 2 with a call
// that always fails makes 3 calls and fails; one failure then success makes 2 calls and succeeds;
// Retries 0 makes 1 call; no failure makes 1 call whatever Retries is.
TEST_F(RsiBinding, RetryRule) {
    Connect();
    struct Case {
        int32_t retries;
        const char* script;
        bool ok;
        size_t calls;
    } cases[] = {
        {2, "rsiClearUserDataBase fail always\n", false, 3},
        {2, "rsiClearUserDataBase fail 1\n", true, 2},
        {0, "rsiClearUserDataBase fail always\n", false, 1},
        {5, "", true, 1},
    };
    // Holds the count after the previous case, since the log keeps every case's calls.
    size_t before = 0;
    for (const auto& c : cases) {
        // Each case writes its own script, so an earlier "fail always" does not carry over.
        Script(c.script);
        dll->SetRetries(c.retries);
        EXPECT_EQ(dll->ClearUserDataBase(), c.ok) << c.script;
        EXPECT_EQ(CallCount("rsiClearUserDataBase") - before, c.calls) << c.retries << " " << c.script;
        before = CallCount("rsiClearUserDataBase");
    }

    // The data log has its own rule: flag 0, then ten repeats, whatever Retries is.
    Script("rsiGetDataLogElement fail always\n");
    // Each of the three reads makes 11 calls whatever Retries is (0, 2 or 20): the first with
    // repeat=0 and ten with repeat=1, so 33 in all.
    for (int32_t retries : {0, 2, 20}) {
        dll->SetRetries(retries);
        TRsiDataLogRecord record;
        // Filled with 0x55 so the next check proves a failed read leaves the record all zero
        // rather than untouched.
        record.fill(0x55);
        EXPECT_FALSE(dll->GetDataLogElement(record));
        EXPECT_EQ(record, TRsiDataLogRecord{});
    }
    const auto calls = Compact(Calls("rsiGetDataLogElement"));
    ASSERT_EQ(calls.size(), 33u);
    // Indices 0, 11 and 22 start the three groups; all others are repeats.
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i], i % 11 == 0 ? "rsiGetDataLogElement repeat=0" : "rsiGetDataLogElement repeat=1") << i;
}

// Three events of type 7 are queued before Connect, so they are counted in the status block that
// SetHandReader returns.
TEST_F(RsiBinding, ALostEventIsReadAgainWithTheRepeatFlag) {
    for (const char* badge : {"11", "22", "33"}) {
        handreader::DataLogEvent e;
        e.type = 7;
        e.badge = badge;
        reader.Queue(e);
    }
    Connect();
    // The status field at kRsiStatusRecordFlag equals the three queued events.
    EXPECT_EQ(RsiGet32(status.data(), kRsiStatusRecordFlag), 3u);
    std::vector<std::string> badges;
    TRsiDataLogRecord record;
    // Reads the ID field of the current record and turns it into badge text.
    const auto badge = [&] {
        std::string text;
        dll->IDToText(RsiIDAt(record.data(), kRsiLogId), text);
        return text;
    };
    ASSERT_TRUE(dll->GetDataLogElement(record));
    badges.push_back(badge());
    Script("rsiGetDataLogElement fail 1\n");  // the second event's answer is lost on the line
    while (dll->GetDataLogElement(record) && RsiGet32(record.data(), kRsiLogType) != 0) badges.push_back(badge());
    EXPECT_EQ(badges, (std::vector<std::string>{"11", "22", "33"}));
    // Five calls: the first event, the lost answer, its repeat, the third event, and the empty
    // record that ends the loop.
    EXPECT_EQ(Compact(Calls("rsiGetDataLogElement")),
              (std::vector<std::string>{"rsiGetDataLogElement repeat=0", "rsiGetDataLogElement repeat=0",
                                        "rsiGetDataLogElement repeat=1", "rsiGetDataLogElement repeat=0",
                                        "rsiGetDataLogElement repeat=0"}));
    EXPECT_EQ(reader.ReadEvents().size(), 3u);
}

TEST_F(RsiBinding, SetupRecordRoundTrip) {
    TRsiSetupRecord libraryOrder{};
    // Each byte holds its library position plus one, so a byte read in program order shows where
    // it came from.
    for (size_t i = 0; i < libraryOrder.size(); ++i) libraryOrder[i] = static_cast<uint8_t>(i + 1);
    reader.Store(handreader::kSetupFile, libraryOrder.data(), libraryOrder.size());
    Connect();

    TRsiSetupRecord program;
    ASSERT_TRUE(dll->GetSetupData(program));
    // Read together: program bytes 0-9 come from library 40-49, 10-19 from 30-39, 20-29 from
    // 20-29, 30-39 from 10-19 and 40-49 from 0-9. The five 10-byte passwords are reversed, and
    // byte 50 onward keeps its place.
    EXPECT_EQ(program[0], 41);   // library bytes 40-49 are the Service password
    EXPECT_EQ(program[10], 31);  // 30-39 Setup
    EXPECT_EQ(program[20], 21);
    EXPECT_EQ(program[30], 11);
    EXPECT_EQ(program[40], 1);
    EXPECT_EQ(program[50], 51);

    // Writing reverses the passwords again, so the stored file equals the record first stored, and
    // one rsiUpdateNVRam commits it.
    ASSERT_TRUE(dll->HereIsSetupData(program));
    EXPECT_EQ(reader.Load(handreader::kSetupFile), std::string(libraryOrder.begin(), libraryOrder.end()));
    EXPECT_EQ(CallCount("rsiUpdateNVRam"), 1u);

    // A failed send never commits; a failed commit fails the write.
    Script("rsiHereIsSetupData fail always\n");
    // With the default 2 retries the send is tried 3 times, 4 calls in all with the earlier write,
    // and no commit follows.
    EXPECT_FALSE(dll->HereIsSetupData(program));
    EXPECT_EQ(CallCount("rsiHereIsSetupData"), 1u + 3u);
    EXPECT_EQ(CallCount("rsiUpdateNVRam"), 1u);
    // This time the send succeeds and only the commit fails; the count rises by one, so the commit
    // is not retried.
    Script("rsiUpdateNVRam fail 1\n");
    program[50] = 99;
    EXPECT_FALSE(dll->HereIsSetupData(program));
    EXPECT_EQ(CallCount("rsiUpdateNVRam"), 2u);
    // The setup file still holds 51 at byte 50, not the 99 sent without a successful commit.
    EXPECT_EQ(reader.Load(handreader::kSetupFile)->at(50), 51);
}

TEST_F(RsiBinding, MessagesAndUsersThroughTheLibrary) {
    Connect();
    ASSERT_TRUE(dll->HereIsDisplayMessage(0, 4, "HORALIS TIME SYNC", ""));
    const TRsiID none{};
    // The expected bytes come from BuildDisplayMessage with the same arguments, so the stored file
    // must match them byte for byte.
    const auto golden = BuildDisplayMessage(0, 4, "HORALIS TIME SYNC", none);
    EXPECT_EQ(reader.Load(handreader::kDisplayFile), std::string(golden.begin(), golden.end()));
    // Byte 4 carries the second argument, 4.
    EXPECT_EQ(golden[4], 4);
    EXPECT_EQ(golden[8], 0xEE);
    // "12x" is not a number, so the badge is refused before the library is called and the call
    // count stays 1.
    EXPECT_FALSE(dll->HereIsDisplayMessage(1, 0, "HELLO", "12x"));  // no call for a bad badge
    EXPECT_EQ(CallCount("rsiHereIsDisplayMessage"), 1u);

    // An empty message fails after the badge was converted (one rsiTextToID) but before any
    // rsiAddUserMessage.
    EXPECT_FALSE(dll->AddUserMessage("1234", ""));
    EXPECT_EQ(CallCount("rsiAddUserMessage"), 0u);
    EXPECT_EQ(CallCount("rsiTextToID"), 1u);
    ASSERT_TRUE(dll->AddUserMessage("1234", "PLEASE SEE THE PAYROLL OFFICE TODAY"));
    // The file is named by the badge padded to ten digits.
    const auto message = reader.Load("messages/0000001234.msg");
    ASSERT_TRUE(message);
    // Five bytes come before the text, and the 35-character text is cut to 32.
    EXPECT_EQ(message->substr(5), "PLEASE SEE THE PAYROLL OFFICE TO");
    EXPECT_TRUE(dll->RemoveUserMessage("1234"));
    // The second removal fails because the message is already gone.
    EXPECT_FALSE(dll->RemoveUserMessage("1234"));

    TRsiID id;
    // Filled with 0x77 so the check shows that a refused conversion clears the ID.
    id.fill(0x77);
    EXPECT_FALSE(dll->TextToID("12x", id));
    EXPECT_EQ(id, TRsiID{});
    std::string text = "old";
    // An empty ID fails and clears the text that was there.
    EXPECT_FALSE(dll->IDToText(TRsiID{}, text));
    EXPECT_EQ(text, "");
    ASSERT_TRUE(dll->TextToID("1234", id));
    ASSERT_TRUE(dll->IDToText(id, text));
    EXPECT_EQ(text, "1234");

    // Its first five bytes are the ID that TextToID made from "1234", which is why
    // GetUserRecord(id) later finds this record.
    TRsiUserRecord user{0x00, 0x00, 0x00, 0x12, 0x34, 9};
    TRsiExtUserRecord ext = BuildExtUserRecord(user);
    SetExtUserName(ext, "DOE, JOHN");
    // The extended record, built from the user record and given a name, is stored whole in the
    // .ext file.
    ASSERT_TRUE(dll->HereIsExtUserRecord(ext));
    EXPECT_EQ(reader.Load("users/0000001234.ext"), std::string(ext.begin(), ext.end()));
    TRsiUserRecord back;
    // Reading back gives the plain user record that the extended one was built from.
    ASSERT_TRUE(dll->GetUserRecord(id, back));
    EXPECT_EQ(back, user);
    // The library answered, but with a record that names no user.
    const TRsiUserRecord empty{};
    reader.Store("users/0000001234.usr", empty.data(), empty.size());
    // The library call itself succeeded, so there is no retry: only one more rsiGetUserRecord, yet
    // the empty record makes the read fail.
    EXPECT_FALSE(dll->GetUserRecord(id, back));
    EXPECT_EQ(CallCount("rsiGetUserRecord"), 2u);
}

TEST_F(RsiBinding, DialNonHayes) {
    handreader::MakeLine(sim, "phone-5551234");
    handreader::ReaderFolder(sim, "phone-5551234", 1).Make();
    SteppingClock clock;
    // Every sleep and time-out below passes on the stepping clock, not in real time.
    rtl::ClockOverride useClock(clock);
    ASSERT_TRUE(dll->InstallChannel(1));
    ASSERT_TRUE(dll->DialNonHayes(9600, "555-1234"));
    // The binding sets the speed and pulses DTR on-off-on with 500 ms pauses. It then sends each
    // command (escape, hang-up, DTR mode, speed register), each followed by a read of up to 80
    // characters ending at CR (13) with a 1 s time-out, and a 1200 ms pause. It dials as ATDT, the
    // number and CR in three writes, waits up to 50 s for the answer, reads once more and opens
    // the custom channel.
    const std::vector<std::string> expected = {
        "rsiCOMBaudRate baud=9600",
        "rsiCOMDtr dtr=1",
        "rsiSleep ms=500",
        "rsiCOMDtr dtr=0",
        "rsiSleep ms=500",
        "rsiCOMDtr dtr=1",
        "rsiCOMGetString max=80 terminator=13 timeout=1000",
        "rsiSleep ms=1200",
        "rsiCOMPutBuffer length=6 text=\"~~~+++\"",
        "rsiCOMGetString max=80 terminator=13 timeout=1000",
        "rsiSleep ms=1200",
        "rsiCOMPutBuffer length=5 text=\"ATH0\\r\"",
        "rsiCOMGetString max=80 terminator=13 timeout=1000",
        "rsiSleep ms=1200",
        "rsiCOMPutBuffer length=6 text=\"AT&D2\\r\"",
        "rsiCOMGetString max=80 terminator=13 timeout=1000",
        "rsiSleep ms=1200",
        "rsiCOMPutBuffer length=8 text=\"ATS37=6\\r\"",
        "rsiCOMGetString max=80 terminator=13 timeout=1000",
        "rsiSleep ms=1200",
        "rsiCOMPutBuffer length=4 text=\"ATDT\"",
        "rsiCOMPutBuffer length=8 text=\"555-1234\"",
        "rsiCOMPutBuffer length=1 text=\"\\r\"",
        "rsiCOMGetString max=80 terminator=13 timeout=50000",
        "rsiCOMGetString max=80 terminator=13 timeout=1000",
        "rsiOpenCustomChannel",
    };
    auto calls = Compact(Calls(""));
    // The install call is logged before the dialling, so it is dropped from the comparison.
    calls.erase(calls.begin());  // rsiInstallChannel
    EXPECT_EQ(calls, expected);
    // The channel reaches the readers of the dialled line.
    EXPECT_TRUE(dll->SetHandReader(1, status));

    // Hanging up: the DTR sequence, one read, then the channel is closed.
    const size_t before = Calls("").size();
    ASSERT_TRUE(dll->HangUp());
    // Channel 0 after HangUp: the binding holds no channel.
    EXPECT_EQ(dll->Channel(), 0);
    calls = Compact(Calls(""));
    EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<long>(before), calls.end()),
              (std::vector<std::string>{"rsiCOMDtr dtr=1", "rsiSleep ms=500", "rsiCOMDtr dtr=0", "rsiSleep ms=500",
                                        "rsiCOMDtr dtr=1", "rsiCOMGetString max=80 terminator=13 timeout=1000",
                                        "rsiCloseChannel"}));
}

TEST_F(RsiBinding, DialingSpeedsAndFailures) {
    handreader::MakeLine(sim, "phone-5551234");
    SteppingClock clock;
    rtl::ClockOverride useClock(clock);
    struct Case {
        int32_t baud;
        const char* command;
    } cases[] = {{300, "ATS37=3\\r"}, {1200, "ATS37=5\\r"}, {2400, "ATS37=6\\r"}, {19200, "ATS37=6\\r"}};
    for (const auto& c : cases) {
        // The log is emptied for each case, so the writes counted belong to this dialling alone.
        root.WriteFile("rsisim/calls.log", "");
        ASSERT_TRUE(dll->InstallChannel(0));
        EXPECT_TRUE(dll->DialNonHayes(c.baud, "5551234"));
        const auto puts = Compact(Calls("rsiCOMPutBuffer"));
        // Seven writes: escape, ATH0, AT&D2, the speed command, ATDT, the number and CR. Index 3
        // is the speed command, with its CR logged as \r.
        ASSERT_EQ(puts.size(), 7u);
        EXPECT_EQ(puts[3], "rsiCOMPutBuffer length=8 text=\"" + std::string(c.command) + "\"") << c.baud;
        // Hanging up closes the channel, so the next case installs a new one.
        EXPECT_TRUE(dll->HangUp());
    }

    // CONNECT, but the custom channel refuses: the dialling fails with it.
    Script("rsiOpenCustomChannel fail 1\n");
    ASSERT_TRUE(dll->InstallChannel(0));
    // The modem answered, but the failed custom channel fails the whole dialling; HangUp still
    // succeeds after it.
    EXPECT_FALSE(dll->DialNonHayes(9600, "5551234"));
    EXPECT_TRUE(dll->HangUp());

    // No line for the number: NO CARRIER, then silence until 50 seconds have passed on the clock.
    root.WriteFile("rsisim/calls.log", "");
    ASSERT_TRUE(dll->InstallChannel(0));
    const uint32_t start = clock.ticks;
    // No line exists for this number. After NO CARRIER the binding keeps reading until the clock
    // shows 50000 ms since the dial, and it never opens the custom channel.
    EXPECT_FALSE(dll->DialNonHayes(9600, "5550000"));
    EXPECT_GE(clock.ticks - start, 50000u);
    EXPECT_EQ(CallCount("rsiOpenCustomChannel"), 0u);
    // At 1000 ms per clock reading, a 50 s wait takes many reads, more than ten.
    EXPECT_GT(Compact(Calls("rsiCOMGetString")).size(), 10u);
    EXPECT_EQ(SimFile("calls.log").find("waited"), std::string::npos);
}

TEST_F(RsiBinding, ChannelsOfTheOtherConnections) {
    handreader::MakeLine(sim, "phone-5551234");
    handreader::MakeLine(sim, "net-10.1.2.3-3001");
    handreader::ReaderFolder(sim, "net-10.1.2.3-3001", 2).Make();
    EXPECT_TRUE(dll->InstallChannel(0));
    const int32_t held = dll->Channel();
    // A channel already held is kept: no second rsiInstallChannel and the same channel number.
    EXPECT_TRUE(dll->InstallChannel(3));  // a held channel is kept
    EXPECT_EQ(dll->Channel(), held);
    EXPECT_EQ(CallCount("rsiInstallChannel"), 1u);
    // A 120-digit number is cut to 99 characters in the library call, and the speaker flag is
    // passed as 1; the call fails because no line has that number.
    EXPECT_TRUE(dll->OpenModemChannel(2400, std::string(120, '5'), true) == false);
    EXPECT_NE(Calls("rsiOpenModemChannel")[0].find("phone=\"" + std::string(99, '5') + "\" speaker=1"),
              std::string::npos);
    // A number written with a space reaches the line made above.
    EXPECT_TRUE(dll->OpenModemChannel(2400, "555 1234", false));
    EXPECT_TRUE(dll->CloseChannel());
    // Closing returns the held channel to 0.
    EXPECT_EQ(dll->Channel(), 0);

    EXPECT_TRUE(dll->StartupWsock());
    // "x" is not a port number, so port 0 is passed and the library refuses it.
    EXPECT_FALSE(dll->InitWsock("10.1.2.3", "x"));  // port 0
    EXPECT_EQ(Compact(Calls("rsiInitWsock"))[0], "rsiInitWsock address=\"10.1.2.3\" port=0");
    ASSERT_TRUE(dll->InitWsock("10.1.2.3", "3001"));
    // Reader 2 on the network line is reached through the socket.
    EXPECT_TRUE(dll->SetHandReader(2, status));
    EXPECT_TRUE(dll->CloseWsock());
    EXPECT_TRUE(dll->CleanupWsock());
}

TEST_F(RsiBinding, LibrariesThatCannotBeBound) {
    // The fixture's binding is released first, so only the instances below are checked.
    dll.reset();
    try {
        // A library missing rsiUpdateNVRam is refused at construction. The error number is 127 for
        // the missing entry point and, below, 126 for the missing file.
        TRsiDll32 broken(HORALIS_RSI_WITHOUT_NVRAM);
        FAIL() << "bound a library without rsiUpdateNVRam";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "RSIDLL32.DLL initialization failed with error #127");
    }
    // The library was released again.
    EXPECT_EQ(::dlopen(HORALIS_RSI_WITHOUT_NVRAM, RTLD_NOW | RTLD_NOLOAD), nullptr);

    try {
        TRsiDll32 missing(root.File("nowhere/RSIDLL32.DLL"));
        FAIL() << "loaded a missing library";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "RSIDLL32.DLL load failed with error #126");
    }

    // The bare name is the stand-in in the programs' folder.
    TRsiDll32 standIn;
    EXPECT_EQ(standIn.Retries(), 2);
    EXPECT_EQ(standIn.Channel(), 0);
    EXPECT_NO_THROW(standIn.Release());
}

}  // namespace
