// The HandPunch driver's poll and template upload against simulated readers: what each data-log record
// becomes in the punch files, the access-control log and the log lines; the connections and their
// disconnects; cancel; the raw-message file; a lost data-log record brought back by the repeat.
#include <gtest/gtest.h>

#include <QMetaObject>
#include <QPushButton>
#include <QTimer>

#include "platform/handreader/ReaderId.h"
#include "platform/ui/Screenshot.h"
#include "platform/win/IniFile.h"
#include "poller/punch/FileHelpers.h"
#include "poller/punch/TVmpoll.h"
#include "poller/rsi/tests/RsiDriverFixture.h"

namespace poller::testing {
namespace {

// The folder of the expected punch and raw-message files, given by the build.
const std::string kGolden = HORALIS_RSI_GOLDEN;

// Three readers share one direct line: 3 and 4 have a downloaded menu, while 5 has none and
// nothing queued. One run is then checked through its log lines, the punch file with its backup,
// and the raw-message file, all against golden copies.
TEST_F(RsiDriverTest, PollOfTwoReadersWritesThePunchFilesAndTheRawMessages) {
    AddLocation(1, "North", 0);
    AddReaderTerminal(1, 1, 3, 1, true);
    AddReaderTerminal(2, 1, 4, 1, true);
    AddReaderTerminal(3, 1, 5, 1, false);
    DirectReaders({3, 4, 5});
    // Reader 3: five events and the end record.
    Sim({"punch", "com", "1", "3", "1234", "2001-03-05", "08:01"});
    Sim({"transfer", "com", "1", "3", "1234", "2001-03-05", "08:02", "department", "1234"});
    Sim({"transfer", "com", "1", "3", "77", "2001-03-05", "08:03", "job", "987654"});
    Sim({"punch", "com", "1", "3", "5", "2001-03-05", "12:00", "4", "42"});
    Sim({"event", "com", "1", "3", "30", "0", "0", "5", "2001-03-05", "12:01"});  // ignored
    // Reader 4: an all transfer, hours and an amount by entry code, a second punch.
    Sim({"alltransfer", "com", "1", "4", "2468", "2001-03-05", "09:00", "11", "2222", "333333"});
    Sim({"hours", "com", "1", "4", "2468", "2001-03-05", "09:10", "123", "7:30"});
    Sim({"amount", "com", "1", "4", "2468", "2001-03-05", "09:20", "45", "12.50"});
    Sim({"second", "com", "1", "4", "2468", "2001-03-05", "09:30", "2001-03-06", "17:45"});
    // Reader 5: nothing pending.

    // The dialog as it stands after the second reader's summary.
    std::string shot;
    // The screenshot is taken once, at the first text change after terminal 04's summary appears,
    // so it shows the dialog part-way through the run.
    QObject::connect(&memo, &QPlainTextEdit::textChanged, [&] {
        if (shot.empty() && memo.toPlainText().contains("TERMINAL 04: RECEIVED"))
            shot = ui::SaveScreenshot(*form, "poller_rsi_poll");
    });
    const std::vector<std::string> lines = Run(1);
    EXPECT_FALSE(shot.empty());
    EXPECT_TRUE(Has(lines, "TERMINAL 03: Reader3"));
    // Reader 3 counts six elements, its five events plus the end record. Only four of them become
    // transactions, because the type 30 event is ignored. Reader 4 reports 12 terminal and 8
    // punch-file transactions for its four records.
    EXPECT_TRUE(Has(lines, "TERMINAL 03: RECEIVED ALL TRANSACTION DATA. (TERM TXNS=6), (VMPOLL TXNS=4)"));
    EXPECT_TRUE(Has(lines, "TERMINAL 04: RECEIVED ALL TRANSACTION DATA. (TERM TXNS=12), (VMPOLL TXNS=8)"));
    EXPECT_TRUE(Has(lines, "TERMINAL 05: NO TRANSACTION DATA AVAILABLE."));
    EXPECT_EQ(form->GetTotalCount(), 8);
    // The empty reader was asked for its status only.
    for (const std::string& call : Calls("rsiGetDataLogElement")) EXPECT_EQ(call.find("reader=5"), std::string::npos);

    // The punch file and its backup vmpoll.bak must both equal the same golden file.
    EXPECT_EQ(ReadFileText("vmpoll.dat"), ReadFileText(kGolden + "/two_readers.vmpoll"));
    EXPECT_EQ(ReadFileText("vmpoll.bak"), ReadFileText(kGolden + "/two_readers.vmpoll"));
    EXPECT_EQ(ReadFileText(host.rawMessageFile), ReadFileText(kGolden + "/two_readers.raw"));
}

// Each record must be synced to vmpoll.dat before the following rsiGetDataLogElement call, so
// nothing already taken off the reader exists only in memory.
TEST_F(RsiDriverTest, EachPunchIsOnDiskBeforeTheReaderIsAskedForTheNextElement) {
    AddLocation(1, "North", 0);
    AddReaderTerminal(1, 1, 3, 1, true);
    DirectReaders({3});
    Sim({"punch", "com", "1", "3", "1234", "2001-03-05", "08:01"});
    Sim({"punch", "com", "1", "3", "1234", "2001-03-05", "08:02"});
    // At each sync of the punch file: the data-log elements asked for so far, the records on disk.
    std::vector<std::pair<size_t, size_t>> synced;
    SetSyncObserver([&](const std::string& name) {
        // Only syncs of the punch file count. Each one records how many reads were made and how
        // many lines were on disk at that moment.
        if (name == "vmpoll.dat") synced.emplace_back(Calls("rsiGetDataLogElement").size(), PunchLines().size());
    });
    Run(1);
    // The observer captures synced by reference, so it is cleared before the vector goes out of
    // scope.
    SetSyncObserver({});
    // {1,1} then {2,2}: the first punch is on disk after the first read and before the second
    // read.
    EXPECT_EQ(synced, (std::vector<std::pair<size_t, size_t>>{{1, 1}, {2, 2}}));
}

// The transaction code of a punch line, positions 24-25.
std::string CodeOf(const std::string& line) { return line.substr(24, 2); }

// Keeps, in order, the lines that begin with "WARNING:", using a prefix match at position 0.
std::vector<std::string> Warnings(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (line.rfind("WARNING:", 0) == 0) out.push_back(line);
    return out;
}

// Four readers on one line: access control (usage 0) or time clock (usage 1), each with and without a
// downloaded menu.
class RsiPunchTest : public RsiDriverTest {
protected:
    // Terminal n sits at address n. Addresses 1 and 2 are access control and 3 and 4 are time
    // clock; the even ones have a menu.
    RsiPunchTest() {
        AddLocation(1, "Gate", 0);
        AddReaderTerminal(1, 1, 1, 0, false);
        AddReaderTerminal(2, 1, 2, 0, true);
        AddReaderTerminal(3, 1, 3, 1, false);
        AddReaderTerminal(4, 1, 4, 1, true);
        DirectReaders({1, 2, 3, 4});
    }
    // Picks the address built in the constructor. For example, usage 1 with a menu gives 3 + 1 =
    // 4, and usage 0 without one gives 1.
    static int Address(int usage, bool hasApp) { return (usage == 0 ? 1 : 3) + (hasApp ? 1 : 0); }
};

// Each case sends one type 7 event to the reader chosen by usage and menu. It then checks the
// transaction code written, the access-control rows and the warnings. The same sub-code can give
// different codes: sub-code 4 with department 12 writes "56" at an access reader without a menu,
// but "06" at a clock with one. With no department it writes "50" and adds an access row.
TEST_F(RsiPunchTest, ClockRecordsBySubCodeMenuAndUsage) {
    struct Case {
        uint32_t subCode;
        uint32_t value;  // the record's bytes 24-27 as a little-endian number
        bool hasApp;
        int usage;
        bool refresh;
        const char* code;  // "" when nothing is written
        int accessRows;
        const char* warning;  // the first of the two warnings, "" for none
        const char* ignoring;
    } cases[] = {
        {0, 0, false, 0, false, "50", 1, "", ""},
        {4, 0x12000000, false, 0, false, "56", 0, "", ""},  // department 12 (binary-coded decimal)
        {4, 0, false, 0, false, "50", 1, "", ""},
        {4, 0x12000000, true, 1, false, "06", 0, "", ""},
        {103, 0, true, 0, false, "00", 0, "", ""},
        {102, 0, true, 0, false, "50", 1, "", ""},
        {32, 0x34120000, true, 1, false, "05", 0, "", ""},
        {33, 0x34120000, true, 0, false, "56", 0, "", ""},
        {34, 0x34120000, true, 1, false, "07", 0, "", ""},
        {255, 0, true, 1, false, "", 0, "", ""},
        {255, 0, false, 1, false, "00", 0, "", ""},
        {255, 0, true, 1, true, "", 0, "", ""},
        {255, 0, false, 1, true, "00", 0, "", ""},
        {32, 0x34120000, false, 1, false, "", 0, "WARNING: cost center transfer received, no successful menu download.",
         "WARNING: Ignoring cost center transfer."},
        {33, 0x34120000, false, 0, false, "", 0, "WARNING: department transfer received, no successful menu download.",
         "WARNING: Ignoring department transfer."},
        {34, 0x34120000, false, 1, false, "", 0, "WARNING: job transfer received, no successful menu download.",
         "WARNING: Ignoring job transfer."},
        {102, 0, false, 0, false, "", 0, "WARNING: Punch or Access message received, no successful menu download.",
         "WARNING: Ignoring extra punch."},
        {103, 0, false, 1, false, "", 0, "WARNING: Explicit punch received, no successful menu download.",
         "WARNING: Ignoring extra punch."},
        {77, 0, false, 1, false, "00", 0, "", ""},
    };
    // These are running totals, because the punch file and ACCESS_CONTROL keep growing across the
    // cases.
    size_t punches = 0;
    int rows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.subCode) + " app " + std::to_string(c.hasApp) + " usage " +
                     std::to_string(c.usage) + " refresh " + std::to_string(c.refresh));
        // The refresh setting is applied before each run; only the two sub-code 255 cases turn it
        // on.
        host.refreshBioTemplates = c.refresh;
        const int address = Address(c.usage, c.hasApp);
        // Event arguments after the address: type 7, the sub-code, the value, badge 1234, the date
        // and the time.
        Sim({"event", "com", "1", std::to_string(address), "7", std::to_string(c.subCode), std::to_string(c.value),
             "1234", "2001-03-05", "08:15"});
        const std::vector<std::string> lines = Run(1, {address});
        const std::vector<std::string> written = PunchLines();
        // A case with a code adds exactly one line; a case without one adds none.
        ASSERT_EQ(written.size(), punches + (*c.code ? 1 : 0));
        if (*c.code) {
            EXPECT_EQ(CodeOf(written.back()), c.code);
            // The first 24 characters are "04", badge 1234 padded to ten digits, 20010305 and
            // 0815, so the code sits at positions 24-25.
            EXPECT_EQ(written.back().substr(0, 24), "040000001234200103050815");
        }
        punches = written.size();
        rows += c.accessRows;
        // Only three cases add a row: sub-code 0, sub-code 4 with no department, and 102 with a
        // menu. All three are at access readers and all write "50".
        EXPECT_EQ(Rows("ACCESS_CONTROL"), rows);
        // Without a menu, transfers and extra punches give a pair of warnings and write nothing.
        // Sub-codes 255 and 77 write "00" there instead.
        if (*c.warning)
            EXPECT_EQ(Warnings(lines), (std::vector<std::string>{c.warning, c.ignoring}));
        else
            EXPECT_TRUE(Warnings(lines).empty());
        // With "Refresh Biometric Templates" a sub-code 255 queues the user for the template upload.
        const std::string tn = "TERMINAL 0" + std::to_string(address);
        // lines.back() is printed so that a failure shows the run's last line.
        EXPECT_EQ(Has(lines, tn + ": USER RECORDS UPLOADED 0, USER RECORDS FOUND 1"), c.refresh) << lines.back();
    }
}

// Sent once to the clock without a menu (address 3) and once to the clock with one (address 4).
TEST_F(RsiPunchTest, AllTransferNeedsTheMenu) {
    for (bool hasApp : {false, true}) {
        SCOPED_TRACE(hasApp);
        const int address = Address(1, hasApp);
        Sim({"alltransfer", "com", "1", std::to_string(address), "55", "2001-03-05", "09:00", "1", "22", "333"});
        const std::vector<std::string> lines = Run(1, {address});
        const std::string tn = "TERMINAL 0" + std::to_string(address);
        if (!hasApp) {
            EXPECT_EQ(Warnings(lines),
                      (std::vector<std::string>{"WARNING: All transfer received, no successful menu download.",
                                                "WARNING: Ignoring All transfer."}));
            // The all transfer's four elements are still counted as read, although nothing is
            // written.
            EXPECT_TRUE(Has(lines, tn + ": RECEIVED ALL TRANSACTION DATA. (TERM TXNS=4), (VMPOLL TXNS=0)"));
            EXPECT_EQ(form->GetTotalCount(), 0);
            EXPECT_TRUE(PunchLines().empty());
        } else {
            EXPECT_TRUE(Warnings(lines).empty());
            // With the menu, the record is written under code "01" with its three values
            // right-aligned in ten-character fields, followed by eight blanks: 64 characters in
            // all.
            EXPECT_EQ(PunchLines(),
                      (std::vector<std::string>{"04000000005520010305090001         1        22       333        "}));
        }
    }
}

TEST_F(RsiPunchTest, DataRecordSequences) {
    // The clock reader that has a menu, at address 4.
    const int address = Address(1, true);
    const std::string a = std::to_string(address);
    // Negative hours and a negative amount write nothing; a positive amount writes "08" without a pay code.
    Sim({"hours", "com", "1", a, "1234", "2001-03-05", "10:00", "21", "-7:30"});
    Sim({"amount", "com", "1", a, "1234", "2001-03-05", "10:01", "21", "-1.25"});
    Sim({"amount", "com", "1", a, "1234", "2001-03-05", "10:02", "21", "3.75"});
    // A second punch is complete after two records: the hours sequence after it is whole.
    Sim({"second", "com", "1", a, "1234", "2001-03-05", "10:03", "2001-03-05", "18:00"});
    Sim({"hours", "com", "1", a, "1234", "2001-03-05", "10:04", "21", "1:15"});
    // Another first sub-code: written after its third record, with a blank transaction code.
    Sim({"event", "com", "1", a, "15", "50", "0", "0", "2001-03-05", "10:05"});
    Sim({"event", "com", "1", a, "15", "1", "0", "1234", "2001-03-05", "10:06"});
    Sim({"event", "com", "1", a, "15", "2", "0", "1234", "2001-03-05", "10:07"});
    const std::vector<std::string> lines = Run(1, {address});
    EXPECT_TRUE(form->FailedLocations().empty()) << ::testing::PrintToString(lines);
    const std::vector<std::string> written = PunchLines();
    ASSERT_EQ(written.size(), 4u);
    // The amount 3.75 is written as 00375 at 10:02 under code "08", after five blanks where a pay
    // code would go.
    EXPECT_EQ(written[0].substr(0, 36), "04000000123420010305100208     00375");
    // The second punch gives code "04", and the hours entry after it gives "03".
    EXPECT_EQ(CodeOf(written[1]), "04");
    EXPECT_EQ(CodeOf(written[2]), "03");
    // The type 15 sequence 50, 1, 2 gives one line. It takes the time 10:05 from its first record,
    // yet carries badge 1234 from the later records, whereas the first one has badge 0. The code
    // is blank and 40 blanks follow, again 64 characters.
    EXPECT_EQ(written[3], std::string("040000001234200103051005").append(40, ' '));
}

// A record cut by the end of the reader's log waits for its other elements, named at each poll while it waits:
// the next poll that reads them stores it once with nothing refused, or reports it when the next element does
// not continue it.
TEST_F(RsiPunchTest, ARecordCutByTheEndOfTheLogIsCompletedAtTheNextPoll) {
    // Each case polls three times: once with the record's first elements, once with nothing new,
    // and once with the rest. The first two polls must name the held record without failing the
    // location or writing a line. The third must write exactly one line that starts with the
    // expected 26 characters.
    const int address = Address(1, true);
    const std::string a = std::to_string(address);
    const std::string tn = "TERMINAL 0" + a + ": ";
    using Events = std::vector<std::vector<std::string>>;  // rsisim "event" arguments after the address
    const std::vector<std::string> transfer35 = {"7", "35", "11", "1105", "2001-03-05", "09:05"};
    const std::vector<std::string> transfer36 = {"7", "36", "22", "1105", "2001-03-05", "09:05"};
    const std::vector<std::string> transfer37 = {"7", "37", "333", "1105", "2001-03-05", "09:05"};
    const std::vector<std::string> closing = {"15", "0", "0", "1105", "2001-03-05", "09:05"};
    // A held element is named by type, sub-code, badge, and date and time to the second.
    const std::string held35 = "(TYPE 7, SUB-CODE 35, BADGE 1105, 2001-03-05 09:05:00)";
    struct Case {
        const char* name;
        Events first, rest;
        std::string held;      // the elements named while the record waits
        const char* stored;    // the punch record's first 26 characters
        const char* reported;  // at the poll that reads the rest ("" for none)
    } cases[] = {
        {"an all transfer after its first element",
         {transfer35},
         {transfer36, transfer37},
         held35,
         "04000000110520010305090501",
         ""},
        {"an all transfer after its second element",
         {transfer35, transfer36},
         {transfer37},
         held35 + " (TYPE 7, SUB-CODE 36, BADGE 1105, 2001-03-05 09:05:00)",
         "04000000110520010305090501",
         ""},
        {"an hours entry after its entry code",
         {{"15", "21", "0", "1105", "2001-03-05", "09:05"}},
         {{"15", "8", "0", "1105", "2001-03-05", "09:05"}, closing},
         "(TYPE 15, SUB-CODE 21, BADGE 1105, 2001-03-05 09:05:00)",
         "04000000110520010305090503",
         ""},
        {"a second punch after its first element",
         {{"15", "255", "0", "1105", "2001-03-05", "09:05"}},
         {closing},
         "(TYPE 15, SUB-CODE 255, BADGE 1105, 2001-03-05 09:05:00)",
         "04000000110520010305090504",
         ""},
        {"an all transfer that the next element does not continue",
         {transfer35},
         {{"7", "0", "0", "1105", "2001-03-05", "09:06"}},
         held35,
         "04000000110520010305090600",
         "INCOMPLETE RECORD NOT STORED: (TYPE 7, SUB-CODE 35, BADGE 1105, 2001-03-05 09:05:00)"},
    };
    // Queues events on this reader, each prefixed with event, com, 1 and the address.
    const auto queue = [&](const Events& events) {
        for (const std::vector<std::string>& e : events) {
            std::vector<std::string> args = {"event", "com", "1", a};
            args.insert(args.end(), e.begin(), e.end());
            Sim(args);
        }
    };
    // Keeps the REFUSED and INCOMPLETE lines with their terminal prefix cut off, so they compare
    // with the case text.
    const auto reports = [&](const std::vector<std::string>& lines) {
        std::vector<std::string> reported;
        for (const std::string& line : lines)
            if (line.find("REFUSED") != std::string::npos || line.find("INCOMPLETE") != std::string::npos)
                reported.push_back(line.substr(tn.size()));
        return reported;
    };
    // Counts the lines written so far, because every case adds to the same punch file.
    size_t stored = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> waiting = {"INCOMPLETE RECORD HELD FOR THE NEXT POLL: " + c.held};
        queue(c.first);
        // Only the first elements are on the reader, so the record waits: nothing is written and
        // no location fails.
        const std::vector<std::string> first = Run(1, {address});
        EXPECT_EQ(reports(first), waiting);
        EXPECT_TRUE(form->FailedLocations().empty());
        EXPECT_EQ(PunchLines().size(), stored);
        // A poll with nothing new on the reader still names the record.
        const std::vector<std::string> idle = Run(1, {address});
        EXPECT_TRUE(Has(idle, tn + "NO TRANSACTION DATA AVAILABLE.")) << ::testing::PrintToString(idle);
        EXPECT_EQ(reports(idle), waiting);
        EXPECT_TRUE(form->FailedLocations().empty());
        queue(c.rest);
        const std::vector<std::string> second = Run(1, {address});
        // Only the case whose next element does not continue the record reports it and fails the
        // location. That case still writes the 09:06 element as a line of its own with code "00".
        EXPECT_EQ(reports(second), *c.reported ? std::vector<std::string>{c.reported} : std::vector<std::string>());
        EXPECT_EQ(form->FailedLocations().empty(), !*c.reported);
        const std::vector<std::string> written = PunchLines();
        ASSERT_EQ(written.size(), stored + 1);
        EXPECT_EQ(written[stored].substr(0, 26), c.stored);
        stored = written.size();
    }
}

// A memory entry that cannot be read loses what it held to the poll: the log keeps its key and text, and the
// location fails.
TEST_F(RsiPunchTest, AMemoryEntryThatCannotBeReadIsLoggedWithItsText) {
    // A lone sub-code 35 element leaves a held entry in the repeat file under "Owed Events", keyed
    // by location and terminal.
    const int address = Address(1, true);
    const std::string a = std::to_string(address);
    Sim({"event", "com", "1", a, "7", "35", "11", "1105", "2001-03-05", "09:05"});
    Run(1, {address});
    win::TIniFile memory(host.GetProgramDir() + kRsiRepeatFile);
    const std::string key = "Location 1 Terminal " + a + " Held";
    // Appending "A" to the stored text makes the entry unreadable while its key stays the same.
    const std::string damaged = memory.ReadString("Owed Events", key, "") + "A";
    memory.WriteString("Owed Events", key, damaged);
    Sim({"event", "com", "1", a, "7", "36", "22", "1105", "2001-03-05", "09:05"});
    Sim({"event", "com", "1", a, "7", "37", "333", "1105", "2001-03-05", "09:05"});

    // The log line shows key=value with the damaged text, the location Gate fails, and the 36 and
    // 37 elements that follow write nothing.
    const std::vector<std::string> lines = Run(1, {address});
    EXPECT_TRUE(
        Has(lines, "TERMINAL 0" + a + ": rsirepeat.ini ENTRY THAT CANNOT BE READ, NOT USED: " + key + "=" + damaged))
        << ::testing::PrintToString(lines);
    EXPECT_EQ(form->FailedLocations(), std::vector<std::string>{"Gate"});
    EXPECT_TRUE(PunchLines().empty());
    // The next save drops it: the poll after is clean.
    Run(1, {address});
    EXPECT_TRUE(form->FailedLocations().empty());
}

// Elements that do not make a record, between two punches: each poll refuses them with a line and a failed
// location and stores the two punches only.
TEST_F(RsiPunchTest, ElementsThatMakeNoRecordAreRefused) {
    // Every case brackets its elements with a punch for badge 101 at 08:04 and one for badge 102
    // at 10:00. Both punches must be written with code "00", while the elements between them are
    // reported.
    const int address = Address(1, true);
    const std::string a = std::to_string(address);
    const std::string tn = "TERMINAL 0" + a + ": ";
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> events;  // rsisim "event" arguments after the address
        std::vector<std::string> reported;
    } cases[] = {
        {"the end of an all transfer alone",
         {{"7", "37", "333", "1105", "2001-03-05", "09:05"}},
         {"RECORD ELEMENT REFUSED: (TYPE 7, SUB-CODE 37, BADGE 1105, 2001-03-05 09:05:00)"}},
        {"an all transfer without its middle",
         {{"7", "35", "11", "1105", "2001-03-05", "09:05"}, {"7", "37", "333", "1105", "2001-03-05", "09:05"}},
         {"INCOMPLETE RECORD NOT STORED: (TYPE 7, SUB-CODE 35, BADGE 1105, 2001-03-05 09:05:00)",
          "RECORD ELEMENT REFUSED: (TYPE 7, SUB-CODE 37, BADGE 1105, 2001-03-05 09:05:00)"}},
        {"hours without their entry code",
         {{"15", "8", "0", "1105", "2001-03-05", "09:05"}, {"15", "0", "0", "1105", "2001-03-05", "09:05"}},
         {"RECORD ELEMENT REFUSED: (TYPE 15, SUB-CODE 8, BADGE 1105, 2001-03-05 09:05:00)",
          "RECORD ELEMENT REFUSED: (TYPE 15, SUB-CODE 0, BADGE 1105, 2001-03-05 09:05:00)"}},
        {"an hours entry of two badges",
         {{"15", "21", "0", "1105", "2001-03-05", "09:05"}, {"15", "8", "0", "1106", "2001-03-05", "09:05"}},
         {"INCOMPLETE RECORD NOT STORED: (TYPE 15, SUB-CODE 21, BADGE 1105, 2001-03-05 09:05:00)",
          "RECORD ELEMENT REFUSED: (TYPE 15, SUB-CODE 8, BADGE 1106, 2001-03-05 09:05:00)"}},
        {"a second punch cut by a punch",
         {{"15", "255", "0", "1105", "2001-03-05", "09:05"}},
         {"INCOMPLETE RECORD NOT STORED: (TYPE 15, SUB-CODE 255, BADGE 1105, 2001-03-05 09:05:00)"}},
    };
    size_t stored = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sim({"punch", "com", "1", a, "101", "2001-03-05", "08:04"});
        for (const std::vector<std::string>& e : c.events) {
            std::vector<std::string> args = {"event", "com", "1", a};
            args.insert(args.end(), e.begin(), e.end());
            Sim(args);
        }
        Sim({"punch", "com", "1", a, "102", "2001-03-05", "10:00"});
        const std::vector<std::string> lines = Run(1, {address});
        std::vector<std::string> reported;
        // Uses the same filter as the reports lambda in
        // ARecordCutByTheEndOfTheLogIsCompletedAtTheNextPoll.
        for (const std::string& line : lines)
            if (line.find("REFUSED") != std::string::npos || line.find("INCOMPLETE") != std::string::npos)
                reported.push_back(line.substr(tn.size()));
        EXPECT_EQ(reported, c.reported);
        // Each case fails the location, even when the stored punches are correct.
        EXPECT_EQ(form->FailedLocations(), std::vector<std::string>{"Gate"});
        const std::vector<std::string> written = PunchLines();
        // Each case adds exactly its two punches.
        ASSERT_EQ(written.size(), stored + 2);
        EXPECT_EQ(written[stored].substr(0, 26), "04000000010120010305080400");
        EXPECT_EQ(written[stored + 1].substr(0, 26), "04000000010220010305100000");
        stored = written.size();
    }
}

// Terminal 3 holds user 123, with authority 3, reject threshold 150 and time zone 12, and user
// 555. Template events arrive for five badges, two of which are 123 written with and without
// leading zeros.
TEST_F(RsiDriverTest, TemplatesMetInThePollAreReadBackAndStored) {
    AddLocation(1, "North", 0);
    AddReaderTerminal(1, 1, 3, 1, true);
    AddEmployee("E100", "000000123");
    AddEmployee("E200", "000000789", "Gone", 1);
    DirectReaders({3});
    Sim({"user", "com", "1", "3", "123", "3", "150", "12"});
    Sim({"user", "com", "1", "3", "555"});
    for (const char* badge : {"000123", "123", "789", "456", "555"})
        Sim({"template", "com", "1", "3", badge, "2001-03-05", "07:00"});
    const std::vector<std::string> lines = Run(1);
    const std::vector<std::string> expected = {
        "TERMINAL 03: RECEIVED ALL TRANSACTION DATA. (TERM TXNS=6), (VMPOLL TXNS=0)",
        "TERMINAL 03: INACTIVE USER RECORD (EID:E200, BADGE:000000789) NOT FOUND IN TERMINAL",
        "TERMINAL 03: USER RECORD (EID:, BADGE:000000456) NOT FOUND IN EMPLOYEE MASTER",
        "TERMINAL 03: USER RECORD (EID:, BADGE:000000555) NOT FOUND IN EMPLOYEE MASTER",
        "TERMINAL 03: USER RECORDS UPLOADED 1, USER RECORDS FOUND 4",
    };
    // Only the tail of the log is compared. Badges are shown padded to nine digits: E200 is
    // reported as an inactive user missing from the terminal, and 456 and 555 as unknown to the
    // employee master.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(expected.size()), lines.end()), expected);
    // Both E100 and E200 end up assigned to terminal sequence 1, as the loop below checks.
    EXPECT_EQ(Rows("BIO_EMP_TERMASSIGN"), 2);

    db::TtbTable templates;
    templates.SetDatabaseName("Time & Attendance");
    templates.SetTableName("BIO_EMP_HNDTMPL");
    templates.Open();
    // Only E100 gets a stored template, carrying the authority, threshold and time zone that the
    // reader holds for user 123.
    ASSERT_EQ(templates.RecordCount(), 1);
    templates.First();
    EXPECT_EQ(templates.FieldByName("EMPNO")->AsString(), "E100");
    // DATA1 to DATA9 hold 0x11 times their index, that is 0x11 to 0x99.
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(templates.FieldByName("DATA" + std::to_string(i))->AsInteger(), 0x11 * i);
    EXPECT_EQ(templates.FieldByName("AUTHORITY")->AsInteger(), 3);
    EXPECT_EQ(templates.FieldByName("REJECTTHRESHOLD")->AsInteger(), 150);
    EXPECT_EQ(templates.FieldByName("TIMEZONE")->AsInteger(), 12);

    db::TtbTable assignments;
    assignments.SetDatabaseName("Time & Attendance");
    assignments.SetTableName("BIO_EMP_TERMASSIGN");
    assignments.Open();
    std::vector<std::string> empNos;
    for (assignments.First(); !assignments.Eof(); assignments.Next()) {
        EXPECT_EQ(assignments.FieldByName("TERM_SEQ_NO")->AsInteger(), 1);
        empNos.push_back(assignments.FieldByName("EMPNO")->AsString());
    }
    EXPECT_EQ(empNos, (std::vector<std::string>{"E100", "E200"}));
}

// Each of two employees has a message on the reader and a shown event, but only E100's message has
// DELETE_AFTER_SWIPE set.
TEST_F(RsiDriverTest, MessageShownIsRemovedOnlyWhenDeletedAfterSwipe) {
    // Type 7 (the 4000): the dialog opens the employees' messages for the poll.
    AddLocation(1, "North", 7);
    AddReaderTerminal(1, 1, 3, 1, true);
    AddEmployee("E100", "000001234");
    AddEmployee("E200", "000005678");
    Table("BIO_EMP_MESSAGE").Text("EMPNO", "E100").Text("LINE1", "Hello").Boolean("DELETE_AFTER_SWIPE", true).Post();
    Table("BIO_EMP_MESSAGE").Text("EMPNO", "E200").Text("LINE1", "Stay").Boolean("DELETE_AFTER_SWIPE", false).Post();
    DirectReaders({3});
    const handreader::ReaderFolder reader(sim, "com1", 3);
    for (const char* badge : {"1234", "5678"}) {
        const handreader::ReaderId id = *handreader::BadgeToId(badge);
        // Each message file is 37 zero bytes, led by the reader id of the badge.
        uint8_t message[37] = {};
        std::copy(id.begin(), id.end(), message);
        reader.Store(handreader::MessageFile(id.data()), message, sizeof message);
        Sim({"shown", "com", "1", "3", badge, "2001-03-05", "07:00"});
    }
    Run(1);
    // Only E200's file, named after the id 0000005678, stays on the reader, and the shown events
    // write no punch.
    EXPECT_EQ(reader.List("messages"), (std::vector<std::string>{"0000005678.msg"}));
    EXPECT_TRUE(PunchLines().empty());
}

// Each case sets the far location's connect type and phone, and can also make a simulated line
// with reader 3 on it. It checks the log after the first two lines, which closing calls were made
// and in what order, and whether Cancel stays enabled.
TEST_F(RsiDriverTest, ConnectionsAndTheirDisconnects) {
    struct Case {
        int connectType;
        const char* phone;
        const char* makeLine;               // rsisim "line" arguments, "" for none
        std::vector<std::string> expected;  // lines after "LOCATION: Far"
        const char* disconnects;            // the closing calls in order
        bool cancelEnabled;
    };
    const std::vector<Case> cases = {
        {0, "", "", {"FAILED TO CONNECT - CONNECT TYPE: DIRECT, BAUDRATE: 9600"}, "rsiCloseChannel", true},
        {0,
         "",
         "com 1 9600",
         {"TERMINAL 03: Reader3", "TERMINAL 03: NO TRANSACTION DATA AVAILABLE."},
         "rsiCloseChannel",
         true},
        {1,
         "555-0100",
         "",
         {"FAILED TO CONNECT - CONNECT TYPE: MODEM, BAUDRATE: 9600, PHONE: 555-0100"},
         "rsiCloseChannel",
         false},
        {1,
         "555-0100",
         "phone 5550100",
         {"TERMINAL 03: Reader3", "TERMINAL 03: NO TRANSACTION DATA AVAILABLE."},
         "rsiCloseChannel",
         true},
        {2,
         "555-0100",
         "",
         {"FAILED TO CONNECT - CONNECT TYPE: NON-HAYES, BAUDRATE: 9600, PHONE: 555-0100"},
         "",
         false},
        {2,
         "555-0100",
         "phone 5550100",
         {"TERMINAL 03: Reader3", "TERMINAL 03: NO TRANSACTION DATA AVAILABLE."},
         "",
         true},
        {3, "", "", {"WINSOCK INITIALIZATION FAILURE: IP: 10.1.2.3,  PORT: 3001"}, "rsiCleanupWsock", true},
        {3,
         "",
         "net 10.1.2.3 3001",
         {"TERMINAL 03: Reader3", "TERMINAL 03: NO TRANSACTION DATA AVAILABLE."},
         "rsiCloseWsock rsiCleanupWsock",
         true},
    };
    AddReaderTerminal(1, 1, 3, 1, true);
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.connectType) + " " + c.makeLine);
        // Each case starts from an empty simulator folder, so calls.log holds only that case's
        // calls.
        std::filesystem::remove_all(sim);
        std::filesystem::create_directories(sim);
        root.WriteFile("rsisim/config", "sleep skip\n");
        if (*c.makeLine) {
            std::vector<std::string> args = {"line"};
            std::istringstream words(c.makeLine);
            for (std::string w; words >> w;) args.push_back(w);
            Sim(args);
            args[0] = "reader";
            // A com line's reader omits the baud, so "line com 1 9600" is followed by "reader com
            // 1 3".
            if (args.size() == 4 && args[1] == "com") args.pop_back();
            args.push_back("3");
            Sim(args);
        }
        // The far location is added and the form opened only once; the later cases only edit the
        // location's row.
        if (first) {
            AddFarLocation(c.connectType);
            Open();
            first = false;
        }
        dm->tblLocations.First();
        dm->tblLocations.Edit();
        dm->tblLocations.FieldByName("CONNECTTYPE")->SetAsInteger(c.connectType);
        dm->tblLocations.FieldByName("PHONE")->SetAsString(c.phone);
        dm->tblLocations.Post();
        // A non-Hayes dial that gets no answer waits out its time on the run-time clock, which moves here
        // whenever messages are processed.
        QTimer ticking;
        QObject::connect(&ticking, &QTimer::timeout, [&] { clock.Advance(1000); });
        // The timer fires on each pass of the event loop and is stopped right after the run, so
        // the other cases keep a still clock.
        if (c.connectType == 2 && !*c.makeLine) ticking.start(0);
        std::vector<std::string> lines = Run(1);
        ticking.stop();
        ASSERT_GE(lines.size(), 2u);
        // The first two lines are skipped; the rest must match the case exactly.
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()), c.expected);
        std::string closing;
        // Closing calls are picked by the first word of each calls.log entry, in the order they
        // were made. For non-Hayes lines they are collected but not checked.
        for (const std::string& call : SplitLines(ReadFileText(sim + "/calls.log"))) {
            const std::string name = call.substr(0, call.find(' '));
            if (name == "rsiCloseChannel" || name == "rsiCloseWsock" || name == "rsiCleanupWsock")
                closing += (closing.empty() ? "" : " ") + name;
        }
        if (c.connectType != 2) {
            EXPECT_EQ(closing, c.disconnects);
        }
        // Cancel is disabled after a failed modem or non-Hayes dial and enabled in every other
        // case.
        EXPECT_EQ(form->btnCancel->isEnabled(), c.cancelEnabled);
    }

    // Any other connect type halts the run, after the channel was closed.
    dm->tblLocations.First();
    dm->tblLocations.Edit();
    dm->tblLocations.FieldByName("CONNECTTYPE")->SetAsInteger(4);
    dm->tblLocations.Post();
    // Connect type 4 lies outside 0 to 3, so it halts the run and the reason names the number.
    const std::vector<std::string> lines = Run(1);
    EXPECT_TRUE(form->Halted());
    EXPECT_EQ(lines.back(), "REASON: Invalid connect type, 4");
    EXPECT_FALSE(Calls("rsiCloseChannel").empty());
}

// Three punches are queued on each of readers 3 and 4. Cancel must let the record being read
// finish and then skip reader 4 entirely.
TEST_F(RsiDriverTest, CancelStopsAfterTheCurrentRecordAndSkipsTheOtherTerminals) {
    AddLocation(1, "North", 0);
    AddReaderTerminal(1, 1, 3, 1, true);
    AddReaderTerminal(2, 1, 4, 1, true);
    DirectReaders({3, 4});
    for (const char* reader : {"3", "4"})
        for (const char* time : {"08:00", "08:01", "08:02"})
            Sim({"punch", "com", "1", reader, "11", "2001-03-05", time});
    // Cancel is pressed while the first terminal's name is on the screen: the click is served at the first
    // message processing of its poll.
    bool pressed = false;
    QObject::connect(&memo, &QPlainTextEdit::textChanged, [&] {
        if (pressed || !memo.toPlainText().contains("Reader3")) return;
        pressed = true;
        // The click is queued, so it is served from the event loop rather than inside the
        // textChanged handler.
        QMetaObject::invokeMethod(form->btnCancel, "click", Qt::QueuedConnection);
    });
    const std::vector<std::string> lines = Run(1);
    EXPECT_TRUE(pressed);
    // Terminal 03's summary with one transaction is the last line, so no line for terminal 04
    // follows it.
    EXPECT_EQ(lines.back(), "TERMINAL 03: RECEIVED ALL TRANSACTION DATA. (TERM TXNS=1), (VMPOLL TXNS=1)");
    EXPECT_EQ(PunchLines().size(), 1u);
    // Two punches stay pending on reader 3, and all three on reader 4.
    EXPECT_EQ(handreader::ReaderFolder(sim, "com1", 3).PendingCount(), 2);
    EXPECT_EQ(handreader::ReaderFolder(sim, "com1", 4).PendingCount(), 3);
}

TEST_F(RsiDriverTest, LostDataLogRecordIsWrittenOnceAndAFailedReadIsLogged) {
    AddLocation(1, "North", 0);
    AddReaderTerminal(1, 1, 3, 1, true);
    AddReaderTerminal(2, 1, 4, 1, true);
    DirectReaders({3, 4});
    // Three punches are queued on reader 3 and one on reader 4.
    for (const char* time : {"08:00", "08:01", "08:02"}) Sim({"punch", "com", "1", "3", "11", "2001-03-05", time});
    Sim({"punch", "com", "1", "4", "22", "2001-03-05", "09:00"});
    // The first flag-0 read of reader 3 is lost on the line (the reader has sent the event, the repeat
    // brings it back); reader 4 never answers a data-log read.
    root.WriteFile("rsisim/script",
                   "rsiGetDataLogElement line com1 reader 3 fail 1\n"
                   "rsiGetDataLogElement line com1 reader 4 fail always\n");
    const std::vector<std::string> lines = Run(1);
    std::vector<std::string> times;
    for (const std::string& line : PunchLines()) times.push_back(line.substr(20, 4));
    // Positions 20-23 hold the punch time. Each of the three punches is written once and in order,
    // despite the lost read.
    EXPECT_EQ(times, (std::vector<std::string>{"0800", "0801", "0802"}));
    // Reader 4 fails, yet its summary still follows, with no terminal transactions.
    EXPECT_TRUE(Has(lines, "TERMINAL 04: FAILED TO RECEIVE ALL TRANSACTION DATA"));
    EXPECT_TRUE(Has(lines, "TERMINAL 04: RECEIVED ALL TRANSACTION DATA. (TERM TXNS=0), (VMPOLL TXNS=3)"));
}

// A poller that died after marking the reader owed and before its first read: the reader repeats the last
// event of the poll before, which was stored, and is not stored again.
TEST_F(RsiDriverTest, ARepeatedEventThatWasStoredIsNotStoredAgain) {
    AddLocation(1, "North", 0);
    AddReaderTerminal(1, 1, 3, 1, true);
    DirectReaders({3});
    for (const char* time : {"08:00", "08:01"}) Sim({"punch", "com", "1", "3", "11", "2001-03-05", time});
    // The first poll is cancelled after the first punch.
    QObject::connect(&memo, &QPlainTextEdit::textChanged, [&] {
        // Cancelled() keeps a second click from being queued once the first has been served.
        if (memo.toPlainText().contains("Reader3") && !form->Cancelled())
            QMetaObject::invokeMethod(form->btnCancel, "click", Qt::QueuedConnection);
    });
    Run(1);
    ASSERT_EQ(PunchLines().size(), 1u);
    // Removes the handler so that the second poll runs to the end.
    memo.disconnect();
    // What the next poll saves before its first read.
    win::TIniFile(host.GetProgramDir() + kRsiRepeatFile).WriteBool("Owed Events", "Location 1 Terminal 1", true);
    // Counts the reads made so far; the next call is the first read of the new poll.
    const size_t reads = Calls("rsiGetDataLogElement").size();

    const std::vector<std::string> lines = Run(1);
    // Two elements are read, the repeated 08:00 and the new 08:01, but only 08:01 is written.
    EXPECT_TRUE(Has(lines, "TERMINAL 03: RECEIVED ALL TRANSACTION DATA. (TERM TXNS=2), (VMPOLL TXNS=1)"))
        << ::testing::PrintToString(lines);
    std::vector<std::string> times;
    for (const std::string& line : PunchLines()) times.push_back(line.substr(20, 4));
    EXPECT_EQ(times, (std::vector<std::string>{"0800", "0801"}));
    // The poll began with the repeat flag.
    ASSERT_GT(Calls("rsiGetDataLogElement").size(), reads);
    // That first read must carry repeat=1.
    EXPECT_NE(Calls("rsiGetDataLogElement")[reads].find("repeat=1"), std::string::npos);
}

// A data-log read that fails after taking an event off the reader, and the next poll: the driver starts that
// reader's next read with the repeat flag, so every punch is stored once.
struct LostRead {
    const char* name;
    int connectType;
    const char* phone;
    std::vector<std::string> line;  // rsisim "line" arguments
    // The simulator's folder name for the line, as the script rule names it.
    std::string lineFolder;
    // Punches are queued at 08:00, 08:01 and so on, so fewer than ten fit the single-digit minute.
    int punches;
    const char* rule;  // what fails, on the reader's line
};

// Lets gtest print a case by its name.
void PrintTo(const LostRead& c, std::ostream* out) { *out << c.name; }

class RsiLostReadTest : public RsiDriverTest, public ::testing::WithParamInterface<LostRead> {};

// Sets up the far location's line and reader 3, queues the punches, and makes the chosen data-log
// read fail. The first poll must fail the location Far. The second must store every punch once and
// in order, and the third must add nothing.
TEST_P(RsiLostReadTest, TheNextPollReadsTheLostEventAgainAndStoresEveryPunchOnce) {
    const LostRead& c = GetParam();
    AddFarLocation(c.connectType, c.phone);
    AddReaderTerminal(1, 1, 3, 1, true);
    std::vector<std::string> args = {"line"};
    args.insert(args.end(), c.line.begin(), c.line.end());
    Sim(args);
    std::vector<std::string> where(c.line.begin(), c.line.end());  // the line as rsisim names it
    // A com line is named without its baud; for example, com 1 9600 becomes com 1.
    if (where[0] == "com") where.pop_back();                       // no baud
    std::vector<std::string> reader = {"reader"};
    reader.insert(reader.end(), where.begin(), where.end());
    reader.push_back("3");
    Sim(reader);
    std::vector<std::string> expected;
    for (int minute = 0; minute < c.punches; ++minute) {
        std::vector<std::string> punch = {"punch"};
        punch.insert(punch.end(), where.begin(), where.end());
        punch.insert(punch.end(), {"3", "11", "2001-03-05", "08:0" + std::to_string(minute)});
        Sim(punch);
        expected.push_back("080" + std::to_string(minute));
    }
    // The rule applies only to rsiGetDataLogElement calls for reader 3 on this line.
    root.WriteFile("rsisim/script", "rsiGetDataLogElement line " + c.lineFolder + " reader 3 " + c.rule + "\n");

    std::vector<std::string> lines = Run(1);
    EXPECT_TRUE(Has(lines, "TERMINAL 03: FAILED TO RECEIVE ALL TRANSACTION DATA")) << ::testing::PrintToString(lines);
    EXPECT_EQ(form->FailedLocations(), std::vector<std::string>{"Far"});

    lines = Run(1);
    EXPECT_FALSE(Has(lines, "TERMINAL 03: FAILED TO RECEIVE ALL TRANSACTION DATA")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(form->FailedLocations().empty());
    std::vector<std::string> times;
    for (const std::string& line : PunchLines()) times.push_back(line.substr(20, 4));
    EXPECT_EQ(times, expected);
    // The third poll owes nothing: it reads no event twice.
    Run(1);
    EXPECT_EQ(PunchLines().size(), expected.size());
}

// Each case names its test instance. The read fails on the only event, in the middle of the log,
// or through a dropped network, modem or non-Hayes line.
INSTANTIATE_TEST_SUITE_P(
    Failures, RsiLostReadTest,
    ::testing::Values(
        LostRead{"TheOnlyEvent", 0, "", {"com", "1", "9600"}, "com1", 1, "fail 11"},
        LostRead{"MidLog", 0, "", {"com", "1", "9600"}, "com1", 5, "after 2 fail 11"},
        LostRead{"NetworkDropped", 3, "", {"net", "10.1.2.3", "3001"}, "net-10.1.2.3-3001", 5, "after 2 drop"},
        LostRead{"ModemDropped", 1, "555-0100", {"phone", "5550100"}, "phone-5550100", 5, "after 3 drop"},
        LostRead{"NonHayesDropped", 2, "555-0100", {"phone", "5550100"}, "phone-5550100", 5, "after 4 drop"}),
    [](const ::testing::TestParamInfo<LostRead>& info) { return info.param.name; });

}  // namespace
}  // namespace poller::testing
