// The poller's routines without tables: the text conversions of the location and terminal records,
// the daylight-saving dates, padding and parsing helpers, the employee's text forms, the private
// clipboard, and starting a program and waiting for its end.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "poller/data/TClip.h"
#include "poller/records/EmployeeRoutines.h"
#include "poller/records/TEmployee.h"
#include "poller/records/TLocation.h"
#include "poller/records/TTerminal.h"
#include "poller/records/TerminalRoutines.h"
#include "poller/records/Utils.h"

namespace poller {
namespace {

// Com port texts map to a zero-based port: "Com 4" gives 3, and "Com 1", a bare "Com" and the
// unreadable "Com x" all give 0. In every case ComNumber(1) is expected to be one more than
// ComPort.
TEST(LocationConversions, ComPortTimeZoneAndBaudRateTexts) {
    struct ComCase {
        const char* text;
        int port;
    };
    for (const ComCase& c : {ComCase{"Com 1", 0}, {"Com", 0}, {"Com x", 0}, {"Com 4", 3}}) {
        TLocation location;
        location.SetComPortText(c.text);
        EXPECT_EQ(location.ComPort(), c.port) << c.text;
        EXPECT_EQ(location.ComNumber(1), c.port + 1) << c.text;
    }

    struct ZoneCase {
        const char* text;
        double hours;
        bool negative;
    };
    // GetTimeZone returns the offset as a fraction of a day, so "-10:00" gives 10/24. It reports
    // the sign both through the flag and as its result. An unreadable hour reads as 0 hours, yet
    // "-x:00" keeps its minus, and an empty text reads as +0:00.
    for (const ZoneCase& c : {ZoneCase{"-10:00", 10, true},
                              {"+1:00", 1, false},
                              {"0:00", 0, false},
                              {"", 0, false},
                              {"-x:00", 0, true},
                              {"+10:00", 10, false},
                              {"-5:00", 5, true}}) {
        TLocation location;
        location.SetTimeZoneText(c.text);
        // Both outputs start on values the case cannot expect, so each check proves that
        // GetTimeZone wrote them.
        double offset = -1;
        bool negative = !c.negative;
        EXPECT_EQ(location.GetTimeZone(offset, negative), c.negative) << c.text;
        EXPECT_EQ(negative, c.negative) << c.text;
        EXPECT_DOUBLE_EQ(offset, c.hours / 24) << c.text;
    }

    TLocation location;
    // A text that is not a number leaves the rate at 9600.
    location.SetBaudRateText("abc");
    EXPECT_EQ(location.BaudRate(), 9600);
    location.SetBaudRateText("38400");
    EXPECT_EQ(location.BaudRate(), 38400);
}

TEST(LocationConversions, NetworkAddressPartsKeepTheirLowEightBits) {
    TLocation location;
    EXPECT_EQ(location.IpAddress(), "0.0.0.0");
    EXPECT_EQ(location.IpPort(), 3001);
    // Each part keeps its low eight bits: 300 - 256 = 44, and -1 becomes 255.
    location.SetIpParts(192, 168, 300, -1);
    EXPECT_EQ(location.IpAddress(), "192.168.44.255");
    uint8_t a, b, c, d;
    location.GetIpParts(a, b, c, d);
    EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{192, 168, 44, 255}));
    // With no name set, the padded name is 20 blanks.
    EXPECT_EQ(location.PaddedName(), std::string(20, ' '));
}

TEST(TerminalNumberText, NumbersAreKeptInEightBitsAndReservedOnesRefused) {
    struct Case {
        const char* text;
        int termNo;
        bool raises;
    };
    // The number keeps its low eight bits, so "300" gives 300 - 256 = 44. "170", "255" and the
    // unreadable "ab" raise, after which the number reads 1 rather than the 12 set before. An
    // empty text leaves the 12 in place.
    for (const Case& c : {Case{"7", 7, false},
                          {"07", 7, false},
                          {"31", 31, false},
                          {"300", 44, false},
                          {"170", 1, true},
                          {"255", 1, true},
                          {"ab", 1, true},
                          {"", 12, false}}) {
        TTerminal terminal;
        // Set first, so the cases can tell an unchanged number from one the setter changed.
        terminal.SetTermNoText("12");
        if (c.raises) {
            try {
                terminal.SetTermNoText(c.text);
                ADD_FAILURE() << c.text << " was taken";
            } catch (const rtl::Exception& e) {
                EXPECT_EQ(e.Message(), "Invalid Terminal Address") << c.text;
            }
        } else {
            terminal.SetTermNoText(c.text);
        }
        EXPECT_EQ(terminal.TermNo(), c.termNo) << c.text;
    }
    TTerminal terminal;
    terminal.SetTermNoText("7");
    // The text form is two digits with a leading zero.
    EXPECT_EQ(terminal.TermNoText(), "07");
    terminal.SetTermNoText("31");
    EXPECT_EQ(terminal.TermNoText(), "31");
}

TEST(TerminalRanges, ByTerminalType) {
    // These are the lowest numbers for types 0 to 8, and type 9 lies outside them and reads 0.
    // Every type tops out at 31. Only type 4 allows 32 terminals per location, and -1 gets 31 like
    // the rest.
    const int lowest[] = {0, 1, 1, 1, 0, 1, 0, 0, 0};
    for (int type = 0; type <= 8; ++type) {
        EXPECT_EQ(LowestTerminalNumber(type), lowest[type]) << type;
        EXPECT_EQ(HighestTerminalNumber(type), 31) << type;
        EXPECT_EQ(MaxTerminalsPerLocation(type), type == 4 ? 32 : 31) << type;
    }
    EXPECT_EQ(LowestTerminalNumber(9), 0);
    EXPECT_EQ(MaxTerminalsPerLocation(-1), 31);
}

// The start is the first Sunday of April and the end the last Sunday of October of the date's
// year. Neither the day within the year nor the time of day changes them: 1999 gives 4 April and
// 31 October, 2000 gives 2 April and 29 October.
TEST(DaylightSaving, FirstSundayOfAprilAndLastOfOctober) {
    struct Case {
        rtl::TDateTime date;
        rtl::TDateTime start, end;
    };
    for (const Case& c :
         {Case{rtl::EncodeDate(1999, 7, 15) + 0.5, rtl::EncodeDate(1999, 4, 4), rtl::EncodeDate(1999, 10, 31)},
          {rtl::EncodeDate(1999, 1, 1), rtl::EncodeDate(1999, 4, 4), rtl::EncodeDate(1999, 10, 31)},
          {rtl::EncodeDate(2000, 12, 31), rtl::EncodeDate(2000, 4, 2), rtl::EncodeDate(2000, 10, 29)}}) {
        // Started at 99 so the checks prove that both dates are written.
        rtl::TDateTime start = 99, end = 99;
        GetDaylightSavingDates(start, end, c.date);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
    EXPECT_EQ(FirstSundayOfMonth(4, 1999), 4);
    // 2004 is a leap year whose 29 February is a Sunday; in 2003 the last Sunday of February is
    // the 23rd.
    EXPECT_EQ(LastSundayOfMonth(2, 2004), 29);
    EXPECT_EQ(LastSundayOfMonth(2, 2003), 23);
    EXPECT_EQ(FirstSundayOfMonth(13, 1999), FirstSundayOfMonth(12, 1999));  // the month is kept within 1 to 12
}

TEST(TextHelpers, StripPadParseAndIntersect) {
    // Blanks are trimmed along with the leading zeros, and text of only zeros becomes empty. In
    // PadString a last argument of 0 pads on the left and 1 pads on the right. A text already
    // longer than the width comes back whole.
    EXPECT_EQ(StripLeadingZeros("000"), "");
    EXPECT_EQ(StripLeadingZeros("  0012 "), "12");
    EXPECT_EQ(PadString("7", 2, '0', 0), "07");
    EXPECT_EQ(PadString("7", 3, ' ', 1), "7  ");
    EXPECT_EQ(PadString("12345", 2, '0', 0), "12345");

    struct Time {
        const char* text;
        int hour, minute;
    };
    // Each unreadable part reads 255, and values are not range-checked, so 24:61 stays as is. A
    // text without a colon is taken as minutes with hour 255. An empty text gives 0:00, and "300"
    // keeps its low eight bits, 44.
    for (const Time& t : {Time{"7:05", 7, 5},
                          {"24:61", 24, 61},
                          {"ab:cd", 255, 255},
                          {"", 0, 0},
                          {"30", 255, 30},
                          {"x", 255, 255},
                          {"300:1", 44, 1},
                          {":5", 255, 5}}) {
        // Started at 1 so each case shows both outputs written.
        uint8_t hour = 1, minute = 1;
        ParseHourMinute(t.text, hour, minute);
        EXPECT_EQ(hour, t.hour) << t.text;
        EXPECT_EQ(minute, t.minute) << t.text;
    }

    // The result is replaced, not appended to. Items compare without case, so a single list loses
    // its later case duplicate "a". The kept items take the first list's spelling and order.
    std::vector<std::string> result{"stale"};
    IntersectLists({{"A", "b", "a", "C"}}, result);
    EXPECT_EQ(result, (std::vector<std::string>{"A", "b", "C"}));
    // A is in every list as "a" or "A", and C as "c" or "C", but B is missing from the second
    // list.
    IntersectLists({{"A", "B", "C"}, {"c", "a"}, {"x", "C", "A"}}, result);
    EXPECT_EQ(result, (std::vector<std::string>{"A", "C"}));
    // An empty list leaves nothing in common.
    IntersectLists({{"A", "B"}, {}}, result);
    EXPECT_TRUE(result.empty());
    IntersectLists({{"A", ""}, {}}, result);  // an empty text is in every list
    EXPECT_EQ(result, (std::vector<std::string>{""}));
}

TEST(EmployeeText, CodesBadgesNamesAndLines) {
    // Leading blanks are skipped and the code runs to the next blank; a text with no blank gives
    // an empty code.
    EXPECT_EQ(CodeBeforeBlank("   123 Smith, John"), "123");
    EXPECT_EQ(CodeBeforeBlank("123"), "");
    std::vector<std::string> codes;
    // "vac" repeats VAC in another case and is dropped, and the empty code and JUR are not added
    // either.
    for (const char* code : {"VAC", "vac", "", "SCK", "PER", "FLT", "BRV", "JUR"}) AddBenefitCode(code, codes);
    EXPECT_EQ(codes, (std::vector<std::string>{"VAC", "SCK", "PER", "FLT", "BRV"}));
    // The employee number is right-aligned in 10 columns of blanks, the badge in 9 columns of
    // zeros.
    std::string text = "12";
    EXPECT_EQ(PadEmpNo(text), "        12");
    text = "12";
    EXPECT_EQ(PadBadge(text), "000000012");

    TEmployee employee;
    // The badge text is trimmed and zero-filled to nine digits; an empty text gives nine zeros.
    employee.SetBadgeText(" 0012 ");
    EXPECT_EQ(employee.Badge(), "000000012");
    EXPECT_EQ(employee.BadgeWithoutZeros(), "12");
    employee.SetBadgeText("");
    EXPECT_EQ(employee.Badge(), "000000000");

    // The number is trimmed and cut to its first 10 characters, and the badge is cleared. The
    // names are set to the error text, and the full name reads last name, comma, first name.
    employee.SetNotFound("  12345678901 ");
    EXPECT_EQ(employee.EmpNo(), "1234567890");
    EXPECT_EQ(employee.Badge(), "000000000");
    EXPECT_EQ(employee.FstName(), "ERROR");
    EXPECT_EQ(employee.LstName(), "NOT FOUND IN EMPMAST");
    EXPECT_FALSE(employee.IsFound());
    EXPECT_FALSE(employee.IsActive());
    EXPECT_FALSE(employee.IsSupervisor());
    EXPECT_EQ(employee.FullName(), "NOT FOUND IN EMPMAST, ERROR");

    employee.SetEmpNo("42");
    employee.SetBadgeText("7");
    // The list line holds the padded number in columns 0 to 9, the padded badge in 11 to 19 and
    // the full name from 21 on.
    const std::string line = employee.ListLine();
    EXPECT_EQ(line.substr(0, 10), "        42");
    EXPECT_EQ(line.substr(11, 9), "000000007");
    EXPECT_EQ(line.substr(21), "NOT FOUND IN EMPMAST, ERROR");
    // The Kronos line starts with the badge without its zeros and separates the fields with #.
    EXPECT_EQ(employee.KronosLine(), "7#NOT FOUND IN EMPMAST, ERROR#00#0#00:00#00:00#00:00#00:00#00:00#00:00#");
}

// Days run from 1 for Sunday to 7 for Saturday, while slots run Monday first: day 2 reads slot 1
// and day 1 reads slot 7. Days outside 1 to 7, and a slot whose Use is 0, give -1.
TEST(EmployeeText, AutomaticScheduleSlotsRunMondayToSunday) {
    TEmployee employee;
    // The second field of slot n is 100 + n, so each result names the slot it came from.
    for (int slot = 0; slot < 7; ++slot) employee.Autos[static_cast<size_t>(slot)] = {1, 100 + slot + 1, "", 0};
    EXPECT_EQ(employee.AutoScheduleFor(1), 107);  // Sunday: slot 7
    EXPECT_EQ(employee.AutoScheduleFor(2), 101);  // Monday: slot 1
    EXPECT_EQ(employee.AutoScheduleFor(7), 106);
    EXPECT_EQ(employee.AutoScheduleFor(0), -1);
    EXPECT_EQ(employee.AutoScheduleFor(8), -1);
    employee.Autos[6].Use = 0;
    EXPECT_EQ(employee.AutoScheduleFor(1), -1);
}

// Only the format last set answers to HasFormat. GetText of any other format empties the output
// instead of leaving it as it was.
TEST(Clip, FormatsMustMatch) {
    TClip clip;
    EXPECT_FALSE(clip.HasFormat(0));
    clip.SetText(1, "E1\nE2");
    EXPECT_TRUE(clip.HasFormat(1));
    EXPECT_FALSE(clip.HasFormat(0));
    EXPECT_FALSE(clip.HasFormat(2));
    std::string text = "old";
    clip.GetText(2, text);
    EXPECT_EQ(text, "");
    clip.GetText(0, text);
    EXPECT_EQ(text, "");
    clip.GetText(1, text);
    EXPECT_EQ(text, "E1\nE2");
}

// The child ends with the code it is given or kills itself with SIGKILL. A kill reads as 128 plus
// the signal number, 137.
TEST(RunAndWait, ExitCodesOfChildren) {
    // A program that cannot start gives -1; otherwise the child's exit code comes back.
    EXPECT_EQ(RunAndWait("/nonexistent/folder/program", {}, 1), -1);
    EXPECT_EQ(RunAndWait(POLLER_RUN_CHILD, {"exit", "3"}, 1), 3);
    EXPECT_EQ(RunAndWait(POLLER_RUN_CHILD, {"exit", "0"}, 1), 0);
    // A child ended by a signal never reads as a success.
    EXPECT_EQ(RunAndWait(POLLER_RUN_CHILD, {"signal"}, 1), 128 + 9);
}

// The folder, the program name and an argument each contain a blank. The run only succeeds, and
// the file only appears, if each is passed whole.
TEST(RunAndWait, ProgramPathAndArgumentsWithBlanks) {
    QTemporaryDir dir;
    const std::filesystem::path folder = std::filesystem::path(dir.path().toStdString()) / "Program Files";
    std::filesystem::create_directories(folder);
    const std::filesystem::path program = folder / "run child";
    std::filesystem::copy_file(POLLER_RUN_CHILD, program);
    const std::string target = (folder / "out put.txt").string();
    // The child's touch verb creates the file named by its second argument.
    EXPECT_EQ(RunAndWait(program.string(), {"touch", target}, 1), 0);
    EXPECT_TRUE(std::filesystem::exists(target));
}

}  // namespace
}  // namespace poller
