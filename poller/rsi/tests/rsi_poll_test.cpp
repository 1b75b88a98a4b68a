// The HandPunch driver's poll and template upload against simulated readers: what each data-log record
// becomes in the punch files, the access-control log and the log lines; the connections and their
// disconnects; cancel; the raw-message file; a lost data-log record brought back by the repeat.
#include <gtest/gtest.h>

#include <QMetaObject>

#include "poller/punch/TVmpoll.h"
#include "poller/rsi/tests/RsiDriverFixture.h"

namespace poller::testing {
namespace {

const std::string kGolden = HORALIS_RSI_GOLDEN;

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

    const std::vector<std::string> lines = Run(1);
    EXPECT_TRUE(Has(lines, "TERMINAL 03: Reader3"));
    EXPECT_TRUE(Has(lines, "TERMINAL 03: RECEIVED ALL TRANSACTION DATA. (TERM TXNS=6), (VMPOLL TXNS=4)"));
    EXPECT_TRUE(Has(lines, "TERMINAL 04: RECEIVED ALL TRANSACTION DATA. (TERM TXNS=12), (VMPOLL TXNS=8)"));
    EXPECT_TRUE(Has(lines, "TERMINAL 05: NO TRANSACTION DATA AVAILABLE."));
    EXPECT_EQ(form->GetTotalCount(), 8);
    // The empty reader was asked for its status only.
    for (const std::string& call : Calls("rsiGetDataLogElement")) EXPECT_EQ(call.find("reader=5"), std::string::npos);

    EXPECT_EQ(ReadFileText("vmpoll.dat"), ReadFileText(kGolden + "/two_readers.vmpoll"));
    EXPECT_EQ(ReadFileText("vmpoll.bak"), ReadFileText(kGolden + "/two_readers.vmpoll"));
    EXPECT_EQ(ReadFileText(host.rawMessageFile), ReadFileText(kGolden + "/two_readers.raw"));
}

}  // namespace
}  // namespace poller::testing
