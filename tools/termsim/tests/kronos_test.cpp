// The Kronos clock engine, driven by frames built here from docs/terminal-simulators.md.
#include <gtest/gtest.h>

#include "tools/termsim/KronosEngine.h"
#include "tools/termsim/tests/Frames.h"

namespace termsim {
namespace {

using frames::ETX;
using frames::STX;
using frames::SUB;

// Short names for the shared frame builders. Each frame is STX, the function, two length digits,
// the data, two check bytes and ETX.
std::string Frame(char function, const std::string& data) { return frames::Kronos(function, data); }
std::string Select(int address) { return frames::KronosSelect(address); }

// Host requests are B frames whose one data digit picks the request, going by the exchanges below:
// 0 returns the status, 2 the first block, 3 the next block and 4 the same block again.
const std::string kStatus = Frame('B', "0");
const std::string kFirst = Frame('B', "2");
const std::string kNext = Frame('B', "3");
const std::string kAgain = Frame('B', "4");
// The end frame is a C frame with no data. Its check comes from C00, which sums to 163, giving ':'
// (48+10) and '3' (48+3).
const std::string kEnd = std::string(1, STX) + "C00:3" + ETX;

// The data of a reply frame (between the length digits and the check), or "" for anything else.
std::string DataOf(const std::string& frame) {
    // Framing takes seven bytes, so the data starts at index 4 and is size - 7 bytes long.
    if (frame.size() < 7 || frame.front() != STX || frame.back() != ETX) return "";
    return frame.substr(4, frame.size() - 7);
}

// Asks for the response blocks as the host does: B2, then B3 until the end frame; the block at `againAt` (from 1)
// is asked for once more with B4. Answers the data of the blocks, joined.
std::string CollectReport(TKronosEngine& engine, int& blocks, int againAt = 0) {
    std::string report;
    blocks = 0;
    // Each block must be a C frame whose check the builder reproduces. The block at againAt is
    // asked for again with B4 and must come back identical before the next is requested.
    std::string reply = engine.Receive(kFirst);
    while (reply != kEnd) {
        EXPECT_EQ(reply, Frame('C', DataOf(reply))) << "a block with its check";
        ++blocks;
        if (blocks == againAt) {
            EXPECT_EQ(engine.Receive(kAgain), reply);
        }
        report += DataOf(reply);
        reply = engine.Receive(kNext);
        // Stops after a hundred blocks when a report never reaches the end frame.
        if (blocks > 100) break;
    }
    EXPECT_EQ(engine.Receive(kAgain), kEnd) << "B4 repeats the end frame too";
    return report;
}

TEST(KronosClock, AStatusRequestGetsTheBlockCountTheExpectedDigitAndARightCheck) {
    // Worked check: B, 0, 1 and 0 sum to 211. 211 / 16 = 13 gives '=' (48+13), and 211 mod 16 = 3
    // gives '3'.
    EXPECT_EQ(kStatus, std::string(1, STX) + "B010=3" + ETX);
    EXPECT_EQ(kEnd, Frame('C', ""));
    TKronosEngine engine;
    engine.AddClock(1);
    // Frames reach only a selected clock, so before any select the status request goes unanswered.
    EXPECT_EQ(engine.Receive(kStatus), "") << "no clock selected yet";
    EXPECT_EQ(engine.Receive(Select(1)), "") << "a select has no reply";
    EXPECT_EQ(engine.Receive(kStatus), Frame('B', "00000000"));
    // The same status again. For B08 and eight zeros the sum is 554, which is 42 mod 256, so the
    // check is '2' and ':' (48+10), past the digits.
    EXPECT_EQ(engine.Receive(kStatus), std::string(1, STX) + "B08000000002:" + ETX);
}

TEST(KronosClock, CommandDigitsWrapFromNineToZero) {
    TKronosEngine engine;
    engine.AddClock(7);
    engine.Receive(Select(7));
    for (int i = 0; i < 12; ++i) {
        const char digit = static_cast<char>('0' + i % 10);
        // Each command uses digit i mod 10 and gets no reply. The status's second character then
        // shows the next digit expected, so after digit 9 it is 0 again.
        EXPECT_EQ(engine.Receive(Frame(digit, "66#")), "");
        const std::string expected = std::string("0") + static_cast<char>('0' + (i + 1) % 10) + "000000";
        EXPECT_EQ(engine.Receive(kStatus), Frame('B', expected)) << "after digit " << digit;
    }
    // A new select starts the digits at 0 again.
    engine.Receive(Select(7));
    EXPECT_EQ(engine.Receive(kStatus), Frame('B', "00000000"));
}

TEST(KronosClock, TheReportIsSplitIntoBlocksAndTheStatusCountsThem) {
    const Scenario scenario = Scenario::Parse(
        "block-size 16\n[clock 3]\nline Z 15000\nline A 480 000123\nline B 485 000124 25\n"
        "line E 490 1 15001 600 000125 \nline T 500 9 9\n");
    // The report is the queued lines, each ended by CR LF, then a Y line holding the number of
    // queued lines (5), then SUB.
    const std::string expected =
        "Z 15000\r\nA 480 000123\r\nB 485 000124 25\r\nE 490 1 15001 600 000125 \r\n"
        "T 500 9 9\r\nY 5\r\n" +
        std::string(1, SUB);
    // Runs twice: once reading straight through, and once asking for block 2 again with B4, which
    // must not change the report.
    for (const int againAt : {0, 2}) {
        TKronosEngine engine(scenario);
        engine.Receive(Select(3));
        // 100# asks for the report; the status then shows 1 as the next expected digit.
        engine.Receive(Frame('0', "100#"));
        EXPECT_EQ(engine.Receive(kStatus), Frame('B', "01000000"));
        int blocks = 0;
        EXPECT_EQ(CollectReport(engine, blocks, againAt), expected);
        EXPECT_EQ(blocks, 6);  // 82 characters in blocks of 16
        EXPECT_EQ(engine.Receive(kStatus), Frame('B', "61000000")) << "r is the number of blocks sent";
        EXPECT_EQ(engine.FindClock(3)->lines.size(), 5u) << "the queue stays until cleared";

        // "110#" empties it: the next report holds the Y line and SUB alone.
        engine.Receive(Frame('1', "110#"));
        // 110# under digit 1 empties the queue. The status's first character drops back to 0 and
        // the expected digit moves to 2.
        EXPECT_EQ(engine.Receive(kStatus), Frame('B', "02000000"));
        EXPECT_EQ(engine.Receive(kFirst), kEnd) << "110# has no data";
        engine.Receive(Frame('2', "100#"));
        // Even after clearing, the report still ends with the Y line and SUB, now counting 0
        // lines.
        EXPECT_EQ(CollectReport(engine, blocks), "Y 0\r\n" + std::string(1, SUB));
        // The state starts with the queued count, with the clock address padded to two digits.
        EXPECT_EQ(engine.State().find("clock 03 queued 0\n"), 0u);
    }
}

TEST(KronosClock, ClocksOnOneLineAnswerOnlyWhenSelected) {
    // Two clocks share the line, each with one queued line; the select decides which of them
    // answers.
    const Scenario scenario = Scenario::Parse("[clock 1]\nline A 1 111\n[clock 2]\nline A 2 222\n");
    TKronosEngine engine(scenario);
    int blocks = 0;
    for (const int address : {2, 1}) {
        engine.Receive(Select(address));
        engine.Receive(Frame('0', "100#"));
        EXPECT_EQ(engine.Receive(kStatus), Frame('B', "01000000"));
        // Each clock reports only its own line, which carries its own address.
        EXPECT_EQ(CollectReport(engine, blocks), "A " + std::to_string(address) + " " +
                                                     std::string(3, static_cast<char>('0' + address)) + "\r\nY 1\r\n" +
                                                     SUB);
    }
    engine.Receive(Select(9));
    EXPECT_EQ(engine.Receive(kStatus), "") << "a clock that is not on the line never answers";
    // Clock 1 logs only the 100# sent while it was selected.
    EXPECT_EQ(engine.FindClock(1)->commands, std::vector<std::string>{"100#"});
}

TEST(KronosClock, ARepeatedDigitRunsItsCommandAgainOnlyWhenTheScenarioSaysSo) {
    for (const bool runs : {true, false}) {
        TKronosEngine engine(
            Scenario::Parse(runs ? "repeated-digit runs\n[clock 1]\n" : "repeated-digit ignored\n[clock 1]\n"));
        engine.Receive(Select(1));
        // The host sends the same command twice under digit 0. Either way the status expects digit
        // 1 and both frames are logged as commands; only with "runs" is the employee record added
        // twice.
        engine.Receive(Frame('0', "11#123#SMITH, JOHN#00#0#"));
        engine.Receive(Frame('0', "11#123#SMITH, JOHN#00#0#"));  // the host retried the same digit
        EXPECT_EQ(engine.Receive(kStatus), Frame('B', "01000000"));
        EXPECT_EQ(engine.FindClock(1)->employees.size(), runs ? 2u : 1u);
        EXPECT_EQ(engine.FindClock(1)->commands.size(), 2u);
    }
}

TEST(KronosClock, DownloadCommandsAreKeptInTheState) {
    TKronosEngine engine;
    engine.AddClock(4);
    engine.Receive(Select(4));
    const char* const commands[] = {"13#",
                                    "11#45#DOE, JANE#00#0#00:00#",
                                    "134#",
                                    "130#12#",
                                    "66#",
                                    "65#08:00#3#62#",
                                    "113#1#15070#02:00#",
                                    "83#15000#14:07#33#"};
    int digit = 0;
    // The digits advance from 0 to 7, so no command is taken for a repeat.
    for (const char* command : commands) engine.Receive(Frame(static_cast<char>('0' + digit++ % 10), command));
    // The state lists the queued count, then every command in arrival order, then records drawn
    // from some of them: 11# as employee, 130# as department, 65# as bell, 113# as dst and 83# as
    // time, each without its prefix. 13#, 134# and 66# add no record.
    EXPECT_EQ(engine.State(),
              "clock 04 queued 0\n"
              "clock 04 command 13#\nclock 04 command 11#45#DOE, JANE#00#0#00:00#\nclock 04 command 134#\n"
              "clock 04 command 130#12#\nclock 04 command 66#\nclock 04 command 65#08:00#3#62#\n"
              "clock 04 command 113#1#15070#02:00#\nclock 04 command 83#15000#14:07#33#\n"
              "clock 04 employee 45#DOE, JANE#00#0#00:00#\nclock 04 department 12#\nclock 04 bell 08:00#3#62#\n"
              "clock 04 dst 1#15070#02:00#\nclock 04 time 15000#14:07#33#\n");
}

TEST(KronosClock, AFrameWithABadCheckIsIgnored) {
    TKronosEngine engine;
    engine.AddClock(1);
    engine.Receive(Select(1));
    std::string bad = kStatus;
    // Index 5 is the high check byte '='. Changed to '>', the frame fails its check and is dropped
    // with no reply.
    bad[5] = '>';
    EXPECT_EQ(engine.Receive(bad), "");
    // Split across reads, a frame still counts once whole.
    EXPECT_EQ(engine.Receive(kStatus.substr(0, 3)), "");
    EXPECT_EQ(engine.Receive(kStatus.substr(3)), Frame('B', "00000000"));
}

// One fault per scenario: the exchange that shows it.
TEST(KronosClock, EachFaultShowsOnTheLine) {
    // Each case uses blocks of 8 and one queued line, so the 20-character report is three blocks:
    // "A 480 00", then "0123", CR LF, "Y ", then "1", CR LF, SUB; the end frame follows.
    auto engineWith = [](const std::string& clockLines) {
        return std::make_unique<TKronosEngine>(
            Scenario::Parse("block-size 8\n[clock 1]\nline A 480 000123\n" + clockLines));
    };
    int blocks = 0;
    {
        auto engine = engineWith("fault silent\n");
        engine->Receive(Select(1));
        EXPECT_EQ(engine->Receive(kStatus), "");
    }
    {
        // The two status requests after the select go unanswered; the third gets the normal
        // status.
        auto engine = engineWith("fault silent-frames 2\n");
        engine->Receive(Select(1));
        EXPECT_EQ(engine->Receive(kStatus), "");
        EXPECT_EQ(engine->Receive(kStatus), "");
        EXPECT_EQ(engine->Receive(kStatus), Frame('B', "00000000"));
    }
    {
        // After 100# the clock answers nothing, neither status nor block, until it is selected
        // again.
        auto engine = engineWith("fault silent-on 100#\n");
        engine->Receive(Select(1));
        engine->Receive(Frame('0', "100#"));
        EXPECT_EQ(engine->Receive(kStatus), "");
        EXPECT_EQ(engine->Receive(kFirst), "");
        engine->Receive(Select(1));
        EXPECT_EQ(engine->Receive(kStatus), Frame('B', "00000000")) << "until the next select";
    }
    {
        // The first status carries the right data with a wrong check; the next one is whole.
        auto engine = engineWith("fault bad-check-status 1\n");
        engine->Receive(Select(1));
        const std::string reply = engine->Receive(kStatus);
        EXPECT_EQ(DataOf(reply), "00000000");
        EXPECT_NE(reply, Frame('B', "00000000"));
        EXPECT_EQ(engine->Receive(kStatus), Frame('B', "00000000"));
    }
    {
        // The first block's check is wrong. B4 resends it correctly, and B3 then continues with
        // the second block.
        auto engine = engineWith("fault bad-check-block 1\n");
        engine->Receive(Select(1));
        engine->Receive(Frame('0', "100#"));
        const std::string block = engine->Receive(kFirst);
        EXPECT_EQ(DataOf(block), "A 480 00");
        EXPECT_NE(block, Frame('C', "A 480 00"));
        EXPECT_EQ(engine->Receive(kAgain), Frame('C', "A 480 00")) << "the line garbled it: whole again";
        EXPECT_EQ(engine->Receive(kNext), Frame('C', "0123\r\nY "));
    }
    {
        // Three B requests read the three blocks. The fourth brings the end frame, with no data
        // and a bad check, and both B4 and B3 then repeat it unchanged.
        auto engine = engineWith("fault bad-check-end\n");
        engine->Receive(Select(1));
        engine->Receive(Frame('0', "100#"));
        engine->Receive(kFirst);
        engine->Receive(kNext);
        engine->Receive(kNext);
        const std::string end = engine->Receive(kNext);
        EXPECT_EQ(DataOf(end), "");
        EXPECT_NE(end, kEnd);
        EXPECT_EQ(engine->Receive(kAgain), end) << "built wrong by the clock: wrong again";
        EXPECT_EQ(engine->Receive(kNext), end);
    }
    {
        // After the three real blocks, every further B3 brings another "C 0" line, so the end
        // frame never comes.
        auto engine = engineWith("fault endless-report\n");
        engine->Receive(Select(1));
        engine->Receive(Frame('0', "100#"));
        engine->Receive(kFirst);
        engine->Receive(kNext);
        engine->Receive(kNext);
        for (int more = 0; more < 3; ++more) EXPECT_EQ(engine->Receive(kNext), Frame('C', "C 0\r\n"));
    }
    {
        // The first status after digit 0 shows 6 as the expected digit; the next shows the correct
        // 1.
        auto engine = engineWith("fault wrong-digit 1\n");
        engine->Receive(Select(1));
        engine->Receive(Frame('0', "66#"));
        EXPECT_EQ(engine->Receive(kStatus), Frame('B', "06000000"));
        EXPECT_EQ(engine->Receive(kStatus), Frame('B', "01000000"));
    }
    {
        // Two faults at once: the report lacks SUB, and its Y line counts one queued line as 3.
        auto engine = engineWith("fault no-sub\nfault y-offset 2\n");
        engine->Receive(Select(1));
        engine->Receive(Frame('0', "100#"));
        EXPECT_EQ(CollectReport(*engine, blocks), "A 480 000123\r\nY 3\r\n");
    }
    {
        // The clear command is not carried out: the status gets no answer and the queued line
        // stays.
        auto engine = engineWith("fault fail-clear\n");
        engine->Receive(Select(1));
        engine->Receive(Frame('0', "110#"));
        EXPECT_EQ(engine->Receive(kStatus), "");
        EXPECT_EQ(engine->FindClock(1)->lines.size(), 1u);
    }
    {
        // The report in one block whatever its length: the digits cannot count more than 99 characters.
        TKronosEngine engine(
            Scenario::Parse("[clock 1]\nfault oversize-block\nline Z 5907\n"
                            "line A 841 000101\nline A 842 000102\nline A 843 000103\n"
                            "line A 844 000104\nline A 845 000105\nline A 846 000106\n"
                            "line A 847 000107\nline A 848 000108\n"));
        // Nine lines make a report longer than 99 characters. It still goes out in one block whose
        // length digits read 99, followed directly by the end frame.
        engine.Receive(Select(1));
        engine.Receive(Frame('0', "100#"));
        const std::string block = engine.Receive(kFirst);
        ASSERT_GT(block.size(), 7u + 99u);
        EXPECT_EQ(block.substr(1, 3), "C99");
        EXPECT_EQ(engine.Receive(kNext), kEnd);
    }
    // An error line for commands starting 11# replaces the report with the given text as a single
    // block, with no Y line or SUB. Afterwards the status shows one block sent and 1 as the next
    // digit.
    for (const std::string text : {"ERROR 19", "ERROR 99", "EXCEPTION"}) {
        auto engine = engineWith("error 11# " + text + "\n");
        engine->Receive(Select(1));
        engine->Receive(Frame('0', "11#45#DOE, JANE#"));
        EXPECT_EQ(engine->Receive(kStatus), Frame('B', "01000000"));
        EXPECT_EQ(engine->Receive(kFirst), Frame('C', text));
        EXPECT_EQ(engine->Receive(kNext), kEnd);
        EXPECT_EQ(engine->Receive(kStatus), Frame('B', "11000000"));
    }
}

}  // namespace
}  // namespace termsim
