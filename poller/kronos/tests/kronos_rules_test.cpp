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
    // Without a "Z" line the reference is 30 December 1899; a missing field counts as 0.
    TReportState state;
    std::vector<std::string> records;
    EXPECT_TRUE(DispatchLine("A", {}, state, records));
    EXPECT_EQ(records[0].substr(2, 22),
              "0000000000"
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
}

}  // namespace
}  // namespace poller::kronos
