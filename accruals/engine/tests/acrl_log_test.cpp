// The accrual log files on a fixed clock: names, line layout, codes and kinds, the switch of the "LOG"
// option, the 30-day sweep of the day's first entry, and the viewer's searches over a file's lines.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>

#include "accruals/engine/AcrlLogSearch.h"
#include "accruals/engine/AcrlLogWriter.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/testing/TempRoot.h"
#include "platform/win/Paths.h"

namespace accruals {
namespace {

namespace fs = std::filesystem;

rtl::TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return rtl::EncodeDate(year, month, day) + rtl::EncodeTime(hour, minute, second, 0);
}

// Gives a file a local time stamp.
void Stamp(const std::string& path, rtl::TDateTime moment) {
    // Splits the moment into calendar parts and rebuilds a local struct tm (year from 1900, month
    // from 0). A tm_isdst of -1 lets mktime decide daylight saving itself, so the stamp is read as
    // local wall time.
    rtl::Word y, mo, d, h, mi, s, ms;
    rtl::DecodeDate(moment, y, mo, d);
    rtl::DecodeTime(moment, h, mi, s, ms);
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    // The access and modification times get the same value. An ASSERT inside a void helper only
    // returns from Stamp, so a failed stamp fails the test but the caller goes on.
    const utimbuf times{std::mktime(&tm), std::mktime(&tm)};
    ASSERT_EQ(utime(path.c_str(), &times), 0) << path;
}

// Each test first creates the mapped LOGS folder and sets the prefix "ACRL", since a writer starts
// with an empty prefix.
class AcrlLogTest : public testsupport::RootTest {
protected:
    void SetUp() override {
        fs::create_directories(win::MapPath("C:\\ACRDATA\\LOGS"));
        log.SetLogPrefix("ACRL");
    }
    // The host paths under the root that win::MapPath gives for C:\ACRDATA\LOGS, where the writer
    // puts its files.
    std::string Logs(const std::string& name) const { return root.File("drive_c/ACRDATA/LOGS/" + name); }
    std::string Read(const std::string& name) const { return root.ReadFile("drive_c/ACRDATA/LOGS/" + name); }
    // Writes a one-line file and backdates its time stamp, so the sweep sees it as that old.
    void Touch(const std::string& name, rtl::TDateTime moment) {
        root.WriteFile("drive_c/ACRDATA/LOGS/" + name, "old\r\n");
        Stamp(Logs(name), moment);
    }

    // Members are built in declaration order: the clock exists before the override refers to it,
    // and both exist before the writer.
    rtl::ManualClock clock{At(1999, 3, 7, 13, 5, 9)};
    rtl::ClockOverride useClock{clock};
    AcrlLogWriter log{"C:\\ACRDATA"};
};

// Each line is the clock's HH:MM:SS, a space, the kind letter, the code in five zero-padded
// digits, a space and the text, ended by CRLF; code 7 with empty text gives "13:05:09 I00007 ",
// keeping the trailing space.
TEST_F(AcrlLogTest, OneFilePerPrefixAndDayWithTimeKindAndFiveDigitCode) {
    struct Entry {
        char kind;
        int code;
        const char* text;
        const char* line;
    };
    const Entry entries[] = {
        {'I', 0, "Horalis Accruals startup.", "13:05:09 I00000 Horalis Accruals startup."},
        {'W', 32768, "Interval too long. <365><100>", "13:05:09 W32768 Interval too long. <365><100>"},
        {'E', 60000, "There is no Poliy Defined.", "13:05:09 E60000 There is no Poliy Defined."},
        {'I', 7, "", "13:05:09 I00007 "},
        {'E', 11200, "x", "13:05:09 E11200 x"},
        {'I', 99999, "Closing program.", "13:05:09 I99999 Closing program."},
    };
    std::string expected;
    for (const Entry& e : entries) {
        log.AddEntry(e.kind, e.code, e.text);
        expected += std::string(e.line) + "\r\n";
        // LogLineKind reads index 9, the character just after "13:05:09 ".
        EXPECT_EQ(LogLineKind(e.line), e.kind) << "the kind stands in column 10";
    }
    // The name is the prefix, the date as MMDDYYYY and ".LOG" in the LOGS folder of the writer's
    // root.
    EXPECT_EQ(log.LogFileName(clock.Now()), "C:\\ACRDATA\\LOGS\\ACRL03071999.LOG");
    EXPECT_EQ(Read("ACRL03071999.LOG"), expected);

    // The settings checker's prefix gets a file of its own; the prefix is empty until set.
    log.SetLogPrefix("CHECK");
    log.AddEntry('I', 50000, "check");
    EXPECT_EQ(Read("CHECK03071999.LOG"), "13:05:09 I50000 check\r\n");
    AcrlLogWriter fresh("C:\\ACRDATA");
    EXPECT_EQ(fresh.GetLogPrefix(), "");
    fresh.AddEntry('I', 1, "no prefix");
    EXPECT_EQ(Read("03071999.LOG"), "13:05:09 I00001 no prefix\r\n");
}

// Each entry takes its file from the clock at the moment it is written, so one second across
// midnight switches files, here across a year.
TEST_F(AcrlLogTest, EntryOneSecondAfterMidnightGoesToTheNewDay) {
    clock.SetNow(At(1999, 12, 31, 23, 59, 59));
    log.AddEntry('I', 1, "late");
    clock.SetNow(At(2000, 1, 1, 0, 0, 0) + rtl::EncodeTime(0, 0, 1, 0));
    log.AddEntry('I', 2, "early");
    EXPECT_EQ(Read("ACRL12311999.LOG"), "23:59:59 I00001 late\r\n");
    EXPECT_EQ(Read("ACRL01012000.LOG"), "00:00:01 I00002 early\r\n");
}

TEST_F(AcrlLogTest, LoggingOffWritesNothing) {
    bool on = false;
    // The lambda captures `on` by reference, so flipping it changes the answer; with no run open
    // each entry asks again. While off, no file is created.
    log.SetLoggingOn([&] { return on; });
    log.AddEntry('I', 1, "off");
    EXPECT_FALSE(fs::exists(Logs("ACRL03071999.LOG")));
    on = true;
    log.AddEntry('I', 1, "on");
    EXPECT_EQ(Read("ACRL03071999.LOG"), "13:05:09 I00001 on\r\n");
}

// Inside a run the switch is asked once and the file stays open; every line is on disk as soon as it is
// written, the day still changes files at midnight, and after the run the switch is asked again.
TEST_F(AcrlLogTest, ARunAsksTheSwitchOnceAndKeepsEachLineOnDisk) {
    int asked = 0;
    bool on = true;
    log.SetLoggingOn([&] {
        ++asked;
        return on;
    });
    {
        // The run begins when this is built and ends with the block; three entries give only one
        // ask.
        AcrlLogWriter::RunScope run(&log);
        log.AddEntry('I', 1, "first");
        EXPECT_EQ(Read("ACRL03071999.LOG"), "13:05:09 I00001 first\r\n") << "flushed as written";
        on = false;  // a change during the run counts from the next run on
        log.AddEntry('I', 2, "second");
        // Past midnight inside the run the entry still opens the new day's file.
        clock.SetNow(At(1999, 3, 8, 0, 0, 1));
        log.AddEntry('I', 3, "next day");
        EXPECT_EQ(Read("ACRL03081999.LOG"), "00:00:01 I00003 next day\r\n");
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Read("ACRL03071999.LOG"), "13:05:09 I00001 first\r\n13:05:09 I00002 second\r\n");
    // After the run each entry asks again; with `on` false this one writes nothing, so the 0308
    // file keeps only the next-day line.
    log.AddEntry('I', 4, "after the run");
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Read("ACRL03081999.LOG"), "00:00:01 I00003 next day\r\n");

    // The file deleted between runs is created again by the next run.
    on = true;
    fs::remove(Logs("ACRL03081999.LOG"));
    // This run lasts to the end of the test and recreates the file removed above.
    AcrlLogWriter::RunScope run(&log);
    log.AddEntry('I', 5, "again");
    EXPECT_EQ(Read("ACRL03081999.LOG"), "00:00:01 I00005 again\r\n");
}

// Only files with the prefix and the .LOG extension, in any case, whose stamp is more than 30 days
// before the clock go: now - 30.5 is deleted, now - 30 kept. Another prefix or extension stays at
// any age.
TEST_F(AcrlLogTest, DaysFirstEntrySweepsThePrefixsFilesOlderThanThirtyDays) {
    const rtl::TDateTime now = clock.Now();
    Touch("ACRL01011999.LOG", now - 31);
    Touch("acrl01021999.log", now - 30.5);  // names match without regard to case
    Touch("ACRL02051999.LOG", now - 29);
    Touch("ACRL02061999.LOG", now - 30);  // exactly 30 days: kept
    Touch("CHECK01011999.LOG", now - 90);
    Touch("ACRL01011999.TXT", now - 90);

    log.AddEntry('I', 0, "first");
    EXPECT_FALSE(fs::exists(Logs("ACRL01011999.LOG")));
    EXPECT_FALSE(fs::exists(Logs("acrl01021999.log")));
    for (const char* kept : {"ACRL02051999.LOG", "ACRL02061999.LOG", "CHECK01011999.LOG", "ACRL01011999.TXT"})
        EXPECT_TRUE(fs::exists(Logs(kept))) << kept;

    // Later entries of the day delete nothing.
    Touch("ACRL01031999.LOG", now - 60);
    log.AddEntry('I', 0, "second");
    EXPECT_TRUE(fs::exists(Logs("ACRL01031999.LOG")));
    EXPECT_EQ(Read("ACRL03071999.LOG"), "13:05:09 I00000 first\r\n13:05:09 I00000 second\r\n");
}

// AddEntry throws nothing when the folder is missing, and it does not create it.
TEST_F(AcrlLogTest, MissingFolderOrUnwritableFileLosesTheEntryQuietly) {
    AcrlLogWriter nowhere("C:\\NOWHERE");
    nowhere.SetLogPrefix("ACRL");
    EXPECT_NO_THROW(nowhere.AddEntry('E', 1, "lost"));
    EXPECT_FALSE(fs::exists(win::MapPath("C:\\NOWHERE")));

    // A folder named like the day's file makes that file impossible to open for writing.
    fs::create_directories(Logs("ACRL03071999.LOG"));  // a folder where the file should be
    EXPECT_NO_THROW(log.AddEntry('E', 1, "lost"));
}

// First and Last ignore the selection; Next looks only after it and Prior only before it; -1 means
// none. So W First from 5 gives 1, E Next from -1 starts at 0 and gives 2, and the kindless
// "short" is skipped.
TEST(AcrlLogSearch, KindSearchesAndTextFind) {
    const std::vector<std::string> lines = {
        "10:00:00 I00000 ------",    // 0
        "10:00:01 W13200 no award",  // 1
        "10:00:02 E11200 failed",    // 2
        "short",                     // 3
        "10:00:03 W32768 interval",  // 4
        "10:00:04 I00000 Closing",   // 5
    };
    struct Case {
        char kind;
        LogSearch search;
        int selected;
        int found;
    };
    const Case cases[] = {
        {'W', LogSearch::First, 5, 1}, {'W', LogSearch::Next, 1, 4},   {'W', LogSearch::Next, 4, -1},
        {'W', LogSearch::Prior, 4, 1}, {'W', LogSearch::Prior, 1, -1}, {'W', LogSearch::Last, 0, 4},
        {'E', LogSearch::First, 0, 2}, {'E', LogSearch::Prior, 0, -1}, {'E', LogSearch::Next, 2, -1},
        {'E', LogSearch::Last, 5, 2},  {'E', LogSearch::Next, -1, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindLogKind(lines, c.kind, c.search, c.selected), c.found)
            << c.kind << " from " << c.selected << " search " << static_cast<int>(c.search);
    // A line too short for index 9, or with a letter other than I, W or E there, has kind 0.
    EXPECT_EQ(LogLineKind("short"), 0);
    EXPECT_EQ(LogLineKind("10:00:00 X00000"), 0);

    // Matching ignores case; true searches forward from after the selection and false backward
    // from before it, so "FAILED" from 5 going back finds 2.
    EXPECT_EQ(FindLogText(lines, "closing", 0, true), 5);
    EXPECT_EQ(FindLogText(lines, "closing", 5, true), -1) << "the selected line itself is not searched";
    EXPECT_EQ(FindLogText(lines, "FAILED", 5, false), 2);
    EXPECT_EQ(FindLogText(lines, "nothing", 0, true), -1);
    EXPECT_EQ(LogStatusText(2, 6), "Line 3 of 6");
    EXPECT_EQ(LogStatusText(0, 2), "Line 1 of 2");
    EXPECT_EQ(LogStatusText(-1, 2), "Line 0 of 2");
}

// Lines are split on CRLF. A last line without CRLF still counts, no empty element follows a final
// CRLF, and a missing file gives an empty list.
TEST(AcrlLogSearch, ReadsTheTextLinesOfAFile) {
    testsupport::TempRoot root;
    root.WriteFile("a.log", "one\r\ntwo\r\n");
    EXPECT_EQ(ReadLogLines(root.File("a.log")), (std::vector<std::string>{"one", "two"}));
    root.WriteFile("b.log", "one\r\ntwo");
    EXPECT_EQ(ReadLogLines(root.File("b.log")), (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(ReadLogLines(root.File("missing.log")).empty());
}

}  // namespace
}  // namespace accruals
