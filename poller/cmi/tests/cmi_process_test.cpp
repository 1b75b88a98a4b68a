// The CMI driver's poll and program download against the CMI simulator run as a process on a
// pseudo-terminal, on the real clock: messages acknowledged and written, a refused message written once, an
// unknown punch type, terminals without data or without an application, application files and their
// failures, and punches a terminal still held when its program came.
#include <gtest/gtest.h>

#include "platform/db/TtbTable.h"
#include "poller/cmi/tests/CmiProcessFixture.h"
#include "poller/punch/FileHelpers.h"

namespace poller::testing {
namespace {

// The ACCESS_CONTROL rows as "location|terminal number|terminal name|badge|swipe type".
std::vector<std::string> AccessRows() {
    db::TtbTable table;
    table.SetDatabaseName("Time & Attendance");
    table.SetTableName("ACCESS_CONTROL");
    table.Open();
    std::vector<std::string> rows;
    for (table.First(); !table.Eof(); table.Next()) {
        std::string row;
        for (const char* field : {"LocName", "TermNumber", "TermName", "BadgeNumber"})
            row += table.FieldByName(field)->AsString() + "|";
        rows.push_back(row + table.FieldByName("SwipeType")->AsString());
    }
    return rows;
}

TEST_F(CmiProcessTest, PollAcknowledgesAndWritesEachMessageOnce) {
    ASSERT_TRUE(
        StartSimulator("[terminal 0]\n"
                       "punch 1 000123456 2603051407 0042\n"
                       "message AX<RS>ignored\n"
                       "punch 4 123 9912312359 1 2 3\n"
                       "fault bad-check-message 1\n"
                       "[terminal 1]\n"
                       "punch 50 000777 2603051410\n"));
    AddCmiLocation();
    AddCmiTerminal(1, "00");
    AddCmiTerminal(2, "01", 0);
    Run(1);
    EXPECT_EQ(TerminalLines(), (std::vector<std::string>{
                                   "TERMINAL 00: Door 00",
                                   "TERMINAL 00: RECEIVED ALL TRANSACTION DATA. (TERM TXNS=3), (VMPOLL TXNS=2)",
                                   "TERMINAL 01: Door 01",
                                   "TERMINAL 01: RECEIVED ALL TRANSACTION DATA. (TERM TXNS=1), (VMPOLL TXNS=3)",
                               }));
    const std::string records =
        "080000123456202603051407"
        "07"
        "        42" +
        std::string(28, ' ') + "\r\n" +
        "080000000123199912312359"
        "01"
        "         1         2         3" +
        std::string(8, ' ') + "\r\n" +
        "080000000777202603051410"
        "50" +
        std::string(38, ' ') + "\r\n";
    EXPECT_EQ(PunchFile("vmpoll.dat"), records);
    EXPECT_EQ(PunchFile("vmpoll.bak"), records);
    EXPECT_EQ(form->GetTotalCount(), 3);
    EXPECT_EQ(AccessRows(), (std::vector<std::string>{"Plant|01|Door 01|000000777|50"}));
    // The message with the wrong check was refused once and taken at the next request.
    EXPECT_NE(Transcript().find("in 00 nak"), std::string::npos);
    EXPECT_EQ(StateValue("terminal 00 queued "), "0");
    EXPECT_EQ(StateValue("terminal 01 queued "), "0");
}

TEST_F(CmiProcessTest, AnUnknownPunchTypeFailsThePollAfterItsAcknowledgement) {
    ASSERT_TRUE(
        StartSimulator("[terminal 0]\n"
                       "punch 7 000123456 2603051407 1\n"
                       "punch 1 000123456 2603051408 1\n"));
    AddCmiLocation();
    AddCmiTerminal(1, "00");
    Run(1);
    // The log keeps the text of the message the terminal no longer holds.
    const std::string punch7 = "1P00700000123456<RS>SD<US>2603051407<RS>F11";
    EXPECT_EQ(TerminalLines(),
              (std::vector<std::string>{"TERMINAL 00: Door 00", "TERMINAL 00: FAILED TO PROCESS TRANSACTION 1 (" +
                                                                    punch7 + "). (TERM TXNS=1), (VMPOLL TXNS=0)"}));
    EXPECT_EQ(form->FailedLocations(), std::vector<std::string>{"Plant"});
    EXPECT_EQ(PunchFile("vmpoll.dat"), "");
    // The bad message was acknowledged (the terminal dropped it); the next one waits for the next poll.
    EXPECT_EQ(StateValue("terminal 00 queued "), "1");
}

TEST_F(CmiProcessTest, ShortAndAbsentFieldsPollAsWholeRecords) {
    ASSERT_TRUE(
        StartSimulator("[terminal 0]\n"
                       "message 1P00663777<RS>ST<US>01030514<RS>PC7<RS>DT0103<RS>HR9\n"
                       "punch 1 000123456 2603051407\n"
                       "punch 4 123 2603 1 2\n"
                       "message 1P05000009\n"));
    AddCmiLocation();
    AddCmiTerminal(1, "00");
    // At each sync of the punch file, the acknowledgements the terminal has had: the message being stored
    // is not yet one of them.
    std::vector<size_t> acknowledged;
    SetSyncObserver([&](const std::string& name) {
        if (name != "vmpoll.dat") return;
        const std::string transcript = ReadText(root.File("transcript.txt"));
        size_t acks = 0;
        for (size_t at = transcript.find("in 00 ack"); at != std::string::npos;
             at = transcript.find("in 00 ack", at + 1))
            ++acks;
        acknowledged.push_back(acks);
    });
    Run(1);
    SetSyncObserver({});
    EXPECT_EQ(acknowledged, (std::vector<size_t>{0, 1, 2, 3}));
    const std::string records =
        "0800000007772001030514  "
        "03"
        "       7        9     200103  " +
        std::string(8, ' ') + "\r\n" +
        "080000123456202603051407"
        "07" +
        std::string(38, ' ') + "\r\n" +
        "080000000123202603      "
        "01"
        "         1         2" +
        std::string(18, ' ') + "\r\n" +
        "080000000009            "
        "00" +
        std::string(38, ' ') + "\r\n";
    EXPECT_EQ(PunchFile("vmpoll.dat"), records);
    EXPECT_EQ(PunchFile("vmpoll.bak"), records);
}

TEST_F(CmiProcessTest, APunchThatCannotBeStoredStaysWithTheTerminal) {
    ASSERT_TRUE(
        StartSimulator("[terminal 0]\n"
                       "punch 1 000123456 2603051407 42\n"
                       "punch 1 000123456 2603051408 43\n"));
    AddCmiLocation();
    AddCmiTerminal(1, "00");
    // The backup copy is held by the writer, then opened for the first record's append: that open fails.
    int backupOpens = 0;
    SetOpenFault([&](const std::string& name) { return name == "vmpoll.bak" && ++backupOpens == 2; });
    Run(1);
    SetOpenFault({});
    // Neither file keeps the record, and the terminal was not told it was stored.
    EXPECT_EQ(PunchFile("vmpoll.dat"), "");
    EXPECT_EQ(PunchFile("vmpoll.bak"), "");
    EXPECT_EQ(StateValue("terminal 00 queued "), "2");
}

// A terminal whose messages fail from the third on (wrong checks, or no answer): the two before are stored,
// the rest stay on the terminal, and one line says what failed and how many were stored.
class CmiFailingPollTest : public CmiProcessTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CmiFailingPollTest, SaysWhatFailedAndHowManyWereStored) {
    ASSERT_TRUE(StartSimulator(std::string("[terminal 0]\n"
                                           "punch 50 000101 2603051401\n"
                                           "punch 50 000102 2603051402\n"
                                           "punch 50 000103 2603051403\n"
                                           "punch 50 000104 2603051404\n"
                                           "fault ") +
                               GetParam() + " 3\n[terminal 1]\npunch 50 000105 2603051405\n"));
    AddCmiLocation();
    AddCmiTerminal(1, "00");
    AddCmiTerminal(2, "01");
    Run(1);
    EXPECT_EQ(
        TerminalLines(),
        (std::vector<std::string>{"TERMINAL 00: Door 00",
                                  "TERMINAL 00: FAILED TO RECEIVE ALL TRANSACTION DATA. (TERM TXNS=2), (VMPOLL TXNS=2)",
                                  "TERMINAL 01: Door 01",
                                  "TERMINAL 01: RECEIVED ALL TRANSACTION DATA. (TERM TXNS=1), (VMPOLL TXNS=3)"}));
    EXPECT_EQ(PunchFile("vmpoll.dat").size(), 3 * 66u);
    EXPECT_EQ(StateValue("terminal 00 queued "), "2");
    EXPECT_EQ(form->FailedLocations(), std::vector<std::string>{"Plant"});
}

INSTANTIATE_TEST_SUITE_P(Faults, CmiFailingPollTest, ::testing::Values("bad-check-from", "silent-from"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return info.index == 0 ? "BadChecks" : "Silence";
                         });

TEST_F(CmiProcessTest, NoTransactionDataAndTerminalsWithoutAnApplication) {
    ASSERT_TRUE(StartSimulator("[terminal 0]\n[terminal 1]\npunch 1 1 2603051407 1\n"));
    AddCmiLocation();
    AddCmiTerminal(1, "00");
    AddCmiTerminal(2, "01", 1, false);
    Run(1);
    EXPECT_EQ(TerminalLines(),
              (std::vector<std::string>{"TERMINAL 00: Door 00", "TERMINAL 00: NO TRANSACTION DATA AVAILABLE.",
                                        "TERMINAL 01: Door 01", "TERMINAL 01: MUST FIRST DOWNLOAD APPLICATION."}));
    EXPECT_EQ(Transcript().find("in 01 select"), std::string::npos);
    EXPECT_EQ(StateValue("terminal 01 queued "), "1");
}

TEST_F(CmiProcessTest, ProgramDownloadOverQueuedPunches) {
    // Two punches wait in the terminal; they come back as status replies of the "S05" after "L".
    ASSERT_TRUE(
        StartSimulator("[terminal 0]\n"
                       "punch 1 000123456 2603051407 5\n"
                       "punch 50 000123457 2603051408\n"));
    WriteProgramFile("demo.CMI",
                     "\"L\"\r\n"
                     "; a line that is no record\r\n"
                     "\"S05\"\r\n"
                     "\"9B32001560900050 \"\r\n"
                     "\"8C050                09BD051I    \"\r\n"
                     "\"O050\r\n");
    AddCmiLocation();
    // An access-control terminal: its swipe also becomes an access row naming the terminal.
    AddCmiTerminal(1, "00", 0, false, "DEMO.cmi");
    Run(10);
    EXPECT_EQ(TerminalLines(), (std::vector<std::string>{"TERMINAL 00: Door 00", "TERMINAL 00: DOWNLOADING DEMO.cmi",
                                                         "TERMINAL 00: SUCCESSFULLY DOWNLOADED DEMO.cmi"}));
    EXPECT_TRUE(HasApp(1));
    const std::string records =
        "080000123456202603051407"
        "57"
        "         5" +
        std::string(28, ' ') + "\r\n" +
        "080000123457202603051408"
        "50" +
        std::string(38, ' ') + "\r\n";
    EXPECT_EQ(PunchFile("vmpoll.dat"), records);
    EXPECT_EQ(PunchFile("vmpoll.bak"), records);
    EXPECT_EQ(form->GetTotalCount(), 2);
    EXPECT_EQ(AccessRows(), (std::vector<std::string>{"Plant|00|Door 00|000123457|50"}));
    EXPECT_EQ(State("terminal 00 command "),
              (std::vector<std::string>{"L", "S05", "9B32001560900050 ", "8C050Horalis Test    09BD051I    ", "O050"}));
    EXPECT_EQ(StateValue("terminal 00 queued "), "0");
}

TEST_F(CmiProcessTest, ProgramDownloadFailures) {
    ASSERT_TRUE(StartSimulator("[terminal 0]\nfault status-fails-after L\n[terminal 1]\n[terminal 2]\n"));
    WriteProgramFile("DEMO.cmi", Application({"L", "S05", "O050"}));
    // A file beside the program folder, which a name with a folder part would reach.
    win::WriteFileAtomic(win::MapPath("C:\\APPS\\HORALIS\\x.cmi"), Application({"L"}));
    AddCmiLocation();
    AddCmiTerminal(1, "00", 1, true, "DEMO.cmi");
    AddCmiTerminal(2, "01", 1, true, "MISSING.cmi");
    AddCmiTerminal(3, "02", 1, true, "..\\x.cmi");
    Run(10);
    EXPECT_EQ(TerminalLines(), (std::vector<std::string>{
                                   "TERMINAL 00: Door 00",
                                   "TERMINAL 00: DOWNLOADING DEMO.cmi",
                                   "TERMINAL 00: COMMAND FAILED WITH STATUS=AS05F",
                                   "TERMINAL 00: FAILED TO DOWNLOAD APPLICATION DEMO.cmi",
                                   "TERMINAL 01: Door 01",
                                   "TERMINAL 01: DOWNLOADING MISSING.cmi",
                                   "TERMINAL 01: FILE NOT FOUNDMISSING.cmi",
                                   "TERMINAL 01: FAILED TO DOWNLOAD APPLICATION MISSING.cmi",
                                   "TERMINAL 02: Door 02",
                                   "TERMINAL 02: DOWNLOADING ..\\x.cmi",
                                   "TERMINAL 02: FILE NOT FOUND..\\x.cmi",
                                   "TERMINAL 02: FAILED TO DOWNLOAD APPLICATION ..\\x.cmi",
                               }));
    for (int seqId : {1, 2, 3}) EXPECT_FALSE(HasApp(seqId)) << seqId;
    EXPECT_EQ(State("terminal 00 command "), (std::vector<std::string>{"L", "S05"}));
    EXPECT_TRUE(State("terminal 02 command ").empty());
}

}  // namespace
}  // namespace poller::testing
