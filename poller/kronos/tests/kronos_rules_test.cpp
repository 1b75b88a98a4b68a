// The Kronos driver's pure rules: frames and their checks, sequence digits, error codes, and the transaction
// report turned into punch records.
#include <gtest/gtest.h>

#include "poller/kronos/KronosFrames.h"
#include "poller/kronos/KronosTransactions.h"

namespace poller::kronos {
namespace {

std::string Blanks(size_t n) { return std::string(n, ' '); }

TEST(KronosFrames, LayoutChecksAndDigits) {
    EXPECT_EQ(BuildFrame('B', "0"),
              "\x02"
              "B010=3"
              "\x03");
    EXPECT_EQ(BuildFrame('C', ""),
              "\x02"
              "C00:3"
              "\x03");
    EXPECT_EQ(BuildFrame('0', "100#").substr(1, 3), "004");
    EXPECT_EQ(BuildFrame('A', "000001").substr(1, 3), "A06");
    EXPECT_EQ(BuildFrame('1', "130#SALES123#").substr(1, 3), "113");
    for (const std::string& frame : {BuildFrame('B', "0"), BuildFrame('7', "83#5907#14:07#33#"), BuildFrame('C', "")}) {
        EXPECT_TRUE(CheckFrame(frame));
        EXPECT_TRUE(CheckFrame(frame.substr(1, frame.size() - 2)));  // without STX and ETX
        for (size_t i = 1; i + 1 < frame.size(); ++i) {
            std::string changed = frame;
            changed[i] = static_cast<char>(changed[i] ^ 0x01);
            EXPECT_FALSE(CheckFrame(changed)) << i;
        }
    }
    EXPECT_FALSE(
        CheckFrame("\x02"
                   "B\x03"));
    EXPECT_EQ(NextDigit(9), 0);
    EXPECT_EQ(NextDigit(4), 5);
    EXPECT_EQ(PreviousDigit(0), 9);
    EXPECT_EQ(PreviousDigit(5), 4);
}

// A frame whose check is right whatever its length digits say.
std::string Labelled(const std::string& digits, const std::string& data) {
    const std::string body = "C" + digits + data;
    unsigned sum = 0;
    for (const unsigned char c : body) sum += c;
    sum %= 256;
    return STX + body + static_cast<char>(48 + sum / 16) + static_cast<char>(48 + sum % 16) + ETX;
}

TEST(KronosFrames, TheLengthDigitsCountTheData) {
    struct Case {
        const char* digits;
        std::string data;
        bool accepted;
    };
    const Case cases[] = {
        {"04", "abcd", true},
        {"99", std::string(99, 'x'), true},
        {"99", std::string(166, 'x'), false},  // a clock's report sent in one block, labelled 99
        {"05", "abcd", false},
        {"03", "abcd", false},
        {"0A", "abcd", false},
        {"  ", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.digits) + " with " + std::to_string(c.data.size()) + " characters");
        EXPECT_EQ(CheckFrame(Labelled(c.digits, c.data)), c.accepted);
    }
}

TEST(KronosFrames, ErrorCodesAndMessages) {
    struct Case {
        const char* text;
        int code;
        const char* message;
    };
    for (const Case& c : {Case{"ERROR 18", 18, "WRONG MODE"}, Case{"ERROR 19", 19, "EMPLOYEE FILE FULL"},
                          Case{"ERROR 22", 22, "LIST FULL"}, Case{"ERROR 23", 23, "LIST SIZE=0"},
                          Case{"ERROR 99", 99, "ILLEGAL COMMAND"}, Case{"ERROR 5", 5, "UNDEFINED ERROR"},
                          Case{"ERROR", 0, "UNDEFINED ERROR"}, Case{"ERROR X", 0, "UNDEFINED ERROR"},
                          Case{"EXCEPTION", 0, "UNDEFINED ERROR"}}) {
        int code = -1;
        std::string message;
        KronosError(c.text, code, message);
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_EQ(message, c.message) << c.text;
    }
}

// The records of the lines, after the reference line "Z 5907" (5 March 2001).
std::vector<std::string> Records(const std::vector<std::string>& lines, TReportContext context = {},
                                 bool* passed = nullptr) {
    TReportState state;
    std::vector<std::string> records;
    bool ok = DispatchLine("Z 5907", context, state, records);
    for (const std::string& line : lines) ok = DispatchLine(line, context, state, records) && ok;
    if (passed) *passed = ok;
    return records;
}

TEST(KronosFrames, TheLastFrameOfABufferStartsAtItsStx) {
    const std::string block = BuildFrame('C', "A 847 1\r\n");
    EXPECT_EQ(LastFrameStart(block), 0u);
    EXPECT_EQ(LastFrameStart(block + block), block.size());  // a late reply in front of the same block
    EXPECT_EQ(LastFrameStart("x\x05" + block), 2u);          // line noise
    EXPECT_EQ(LastFrameStart(block + "\x02C0"), 0u);         // a frame still arriving: the complete one
    EXPECT_EQ(LastFrameStart("noise"), 0u);
}

TEST(KronosFrames, EmployeeCommandsCutTheNameToFitAFrame) {
    const std::string times = "#00#0#00:00#00:00#00:00#00:00#00:00#00:00#";  // with "11#" and two "#": 46 fixed
    struct Case {
        std::string badge, name, sentName;
        size_t kept;
    };
    const Case cases[] = {
        {"123", "Smith, Ann", "Smith, Ann", std::string::npos},
        {"123456789", std::string(44, 'N'), std::string(44, 'N'), std::string::npos},  // exactly 99
        {"123456789", std::string(45, 'N'), std::string(44, 'N'), 44},
        {"1234", std::string(30, 'L') + ", " + std::string(30, 'F'), std::string(30, 'L') + ", " + std::string(17, 'F'),
         49},
    };
    for (const Case& c : cases) {
        size_t kept = 0;
        const std::string command = EmployeeCommand(c.badge + "#" + c.name + times, kept);
        EXPECT_EQ(command, "11#" + c.badge + "#" + c.sentName + times) << c.name;
        EXPECT_LE(command.size(), kMaxFrameData);
        EXPECT_EQ(kept, c.kept) << c.name;
        EXPECT_TRUE(CheckFrame(BuildFrame('0', command))) << c.name;
    }
}

TEST(KronosTransactions, FormsAsGoldenRecords) {
    const std::string common =
        "0000000123"
        "200103051407";
    struct Case {
        const char* line;
        std::string record;
    };
    const Case cases[] = {
        {"A 847 000123", "06" + common + "00" + Blanks(38)},
        {"A 847 000123 ", "06" + common + "00" + Blanks(38)},
        {"B 847 000123 ", "06" + common + "06" + Blanks(38)},
        {"B 847 000123 0000", "06" + common + "06" + Blanks(38)},
        {"B 847 000123 0025", "06" + common + "06" + Blanks(8) + "25" + Blanks(28)},
        {"E 847 0 5908 540 000123 ", "06" + common + "04" + "  " + "20010306" + Blanks(6) + "0900" + Blanks(18)},
        {"I 847 0 5906 0 0 450 0 7 000123 ",
         "06" + common + "03" + Blanks(7) + "007" + Blanks(6) + "0730" + "  " + "20010304" + Blanks(8)},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> records = Records({c.line});
        ASSERT_EQ(records.size(), 1u) << c.line;
        EXPECT_EQ(records[0], c.record + "\r\n") << c.line;
    }
    // Clock type 3 writes record type "07".
    EXPECT_EQ(Records({"A 847 000123"}, {3, false})[0].substr(0, 2), "07");
}

TEST(KronosTransactions, AccessControlMarksEveryCode) {
    const char* lines[] = {"A 847 1", "B 847 1 5", "E 847 0 5908 540 1 ", "I 847 0 5906 0 0 450 0 7 1 "};
    const char* codes[] = {"50", "56", "54", "53"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Records({lines[i]}, {2, true})[0].substr(24, 2), codes[i]) << lines[i];
}

TEST(KronosTransactions, MinutesCarryIntoDaysAsWholeNumbers) {
    EXPECT_EQ(Records({"A 1439 1"})[0].substr(12, 12), "200103052359");
    EXPECT_EQ(Records({"A 1500 1"})[0].substr(12, 12), "200103060100");
    EXPECT_EQ(Records({"A 0 1"})[0].substr(12, 12), "200103050000");
    // Without a "Z" line the reference is 30 December 1899.
    TReportState state;
    std::vector<std::string> records;
    EXPECT_TRUE(DispatchLine("A 0 1", {}, state, records));
    EXPECT_EQ(records[0].substr(2, 22),
              "0000000001"
              "189912300000");
}

TEST(KronosTransactions, CountsAndLineChecks) {
    bool passed = false;
    Records({"A 847 1", "C 1 2 3", "Y 3"}, {}, &passed);  // Z, A and C counted
    EXPECT_TRUE(passed);
    Records({"A 847 1", "Y 1"}, {}, &passed);
    EXPECT_FALSE(passed);
    for (const char* bad : {"", "X 1", "a 847 1"}) {
        Records({bad}, {}, &passed);
        EXPECT_FALSE(passed) << bad;
    }
    Records({"\x1a"}, {}, &passed);
    EXPECT_TRUE(passed);
}

// Line noise inside a block lands in the transaction lines: a line whose number fields are not all digits,
// that lacks a field its form needs, or holds control characters fails, and makes no record.
TEST(KronosTransactions, NoisyLinesFailAndMakeNoRecord) {
    const char* noisy[] = {
        "Z 59\x0507",     // control character in the reference day
        "Z 59#07",        // the reference day would read as 0: January 1985
        "Z ",             // no reference day
        "A 8x47 000123",  // minutes
        "A 847",          // no badge
        "A",              // no fields at all
        "A 847 0001\x7f"
        "23",                            // DEL inside the badge
        "B -847 000123 25",              // a sign in the minutes
        "E 847 0 59O8 540 000123 ",      // a letter O in the days
        "E 847 0 5908 000123 ",          // minutes2 missing: the badge lands in it
        "I 847 0 5906 0 0 1440 0 7 1 ",  // a time of day of 24:00
        "I 847 0 5906 0 0 450 0 7 ",     // no badge
        "Y 1x",                          // count
        "\x02A 847 000123",              // framing byte before the letter
        "AA 847 000123",                 // the letter does not stand alone
    };
    for (const char* line : noisy) {
        TReportState state;
        std::vector<std::string> records;
        if (line[0] != 'Z') ASSERT_TRUE(DispatchLine("Z 5907", {}, state, records));
        const int day = state.referenceDay;
        EXPECT_FALSE(DispatchLine(line, {}, state, records)) << line;
        EXPECT_TRUE(records.empty()) << line;
        EXPECT_EQ(state.referenceDay, day) << line;
    }
}

std::string Block(const std::string& data) { return BuildFrame('C', data); }

TEST(KronosTransactions, ReportLinesAcrossBlocksMustEndInSub) {
    std::vector<std::string> lines;
    const std::vector<std::string> report = {Block("Z 5907\r\nA 84"), Block("7 000123\r\nY 2\r"), Block("\n\x1a"),
                                             Block("")};
    EXPECT_TRUE(SplitReportLines(report, lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"Z 5907", "A 847 000123", "Y 2", "\x1a"}));

    EXPECT_FALSE(SplitReportLines({Block("Z 5907\r\nY 1\r\n"), Block("")}, lines));  // no SUB
    EXPECT_FALSE(SplitReportLines({Block("Z 5907\r\nY 1")}, lines));                 // a line left open
    EXPECT_FALSE(SplitReportLines({}, lines));

    // The end frame alone: a clock with nothing queued.
    lines = {"stale"};
    EXPECT_TRUE(SplitReportLines({Block("")}, lines));
    EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace poller::kronos
