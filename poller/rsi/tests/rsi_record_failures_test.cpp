// Every HandPunch record kind (a single punch, an all transfer, an hours entry, a second punch) between two
// punches, cut by each failure a poll meets: a failed or dropped read of each of its elements, a full disk, the
// poller killed right after the flag-0 read of each element, killed between writing the record to the punch
// file and to the backup, killed once it is in both, and killed once the record is synced. At a reader used
// for access control a single punch meets the same failures, and each punch stored has one access row.
// After a second poll every punch is stored exactly once, whole, and nothing else is. Elements that do not
// make a record are refused with a line and a failed location, and nothing is stored from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "poller/punch/FileHelpers.h"
#include "poller/punch/TVmpoll.h"
#include "poller/rsi/tests/RsiDriverFixture.h"
#include "poller/tests/FileSizeLimit.h"

namespace poller::testing {
namespace {

struct RecordKind {
    const char* name;
    std::vector<std::string> command;  // the rsisim command after the line and address, badge 1105 at 09:05
    int elements;
    const char* record;  // the punch record it stores, without CR LF
};

const RecordKind kKinds[] = {
    {"Punch",
     {"punch", "1105", "2001-03-05", "09:05"},
     1,
     "04000000110520010305090500                                      "},
    {"AllTransfer",
     {"alltransfer", "1105", "2001-03-05", "09:05", "11", "2222", "333333"},
     3,
     "04000000110520010305090501        11      2222    333333        "},
    {"HoursEntry",
     {"hours", "1105", "2001-03-05", "09:05", "123", "7:30"},
     3,
     "04000000110520010305090503       123      0730  20010305        "},
    {"SecondPunch",
     {"second", "1105", "2001-03-05", "09:05", "2001-03-06", "17:45"},
     2,
     "04000000110520010305090504  20010306      1745                  "},
};

// The punches before and after the record.
const char* const kBefore = "04000000010120010305080400                                      ";
const char* const kAfter = "04000000010220010305100000                                      ";

enum class TFailure {
    FailedRead,    // every try of the flag-0 read of element `at` fails (serial) or drops the line (network)
    FullDisk,      // the punch file has room for the punch before the record only
    KilledRead,    // the poller is killed right after the flag-0 read of element `at`
    KilledWrite,   // the poller is killed right after the record was written to the punch file, before the backup
    KilledStored,  // the poller is killed right after the record was written to both punch files
    KilledSync,    // the poller is killed right after the record reached the disk in both punch files
};

struct FailureCase {
    std::string name;
    RecordKind kind;
    bool network;
    TFailure failure;
    int at;  // 1-based among the log's elements: 1 is the punch before, 2 the record's first element
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

constexpr rlim_t kLimit = 65536;

class RsiRecordFailureTest : public RsiDriverTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    // Location 1 on a serial line or the network, its reader 3 with a menu used as the usage says (1: a time
    // clock, 0: access control), and the log: the punch of badge 101 at 08:04, the record, the punch of badge
    // 102 at 10:00.
    void Prepare(const FailureCase& c, int usage = 1) {
        AddFarLocation(c.network ? 3 : 0);
        AddReaderTerminal(1, 1, 3, usage, true);
        line_ = c.network ? std::vector<std::string>{"net", "10.1.2.3", "3001"} : std::vector<std::string>{"com", "1"};
        lineFolder_ = c.network ? "net-10.1.2.3-3001" : "com1";
        std::vector<std::string> create = {"line"};
        create.insert(create.end(), line_.begin(), line_.end());
        if (!c.network) create.push_back("9600");
        Sim(create);
        Queue({"reader"});
        Queue({"punch", "101", "2001-03-05", "08:04"});
        Queue(c.kind.command);
        Queue({"punch", "102", "2001-03-05", "10:00"});
    }
    // An rsisim command on reader 3 of the line.
    void Queue(const std::vector<std::string>& command) {
        std::vector<std::string> args = {command[0]};
        args.insert(args.end(), line_.begin(), line_.end());
        args.push_back("3");
        args.insert(args.end(), command.begin() + 1, command.end());
        Sim(args);
    }
    void Script(const std::string& rule) {
        root.WriteFile("rsisim/script", "rsiGetDataLogElement line " + lineFolder_ + " reader 3 " + rule + "\n");
    }
    // Runs the poll in a child process; answers how the child ended (128 + the signal when killed).
    int PollInChild(rlim_t limit, const std::function<void()>& before = {}) {
        if (!dm) Open();  // the installation is open before the child inherits it
        return UnderFileSizeLimit(limit, TFileSizeSignal::Ignored, [&] {
            if (before) before();
            const std::vector<std::string> lines = Run(1);
            std::ofstream(root.File("child.log")) << ::testing::PrintToString(lines);
            return 0;
        });
    }

    // The first poll, cut by the failure; filler is what the punch files held before it.
    void Fail(const FailureCase& c, std::string& filler) {
        switch (c.failure) {
            case TFailure::FailedRead: {
                Script("after " + std::to_string(c.at - 1) + (c.network ? " drop" : " fail 11"));
                const std::vector<std::string> lines = Run(1);
                EXPECT_TRUE(Has(lines, "TERMINAL 03: FAILED TO RECEIVE ALL TRANSACTION DATA"))
                    << ::testing::PrintToString(lines);
                break;
            }
            case TFailure::FullDisk: {
                // Room for one record and part of another.
                const int records = static_cast<int>(kLimit / kPunchRecordLength) - 1;
                for (int i = 0; i < records; ++i) filler += std::string(64, 'F') + "\r\n";
                std::ofstream(kPunchFileName, std::ios::binary) << filler;
                std::ofstream(kPunchBackupName, std::ios::binary) << filler;
                ASSERT_EQ(PollInChild(kLimit), 0);
                std::ifstream in(root.File("child.log"));
                const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                EXPECT_NE(log.find("REASON: Error writing vmpoll.dat file in WriteBufToDisk"), std::string::npos)
                    << log;
                break;
            }
            case TFailure::KilledRead:
                Script("after " + std::to_string(c.at - 1) + " kill");
                ASSERT_EQ(PollInChild(RLIM_INFINITY), 128 + SIGKILL);
                break;
            case TFailure::KilledWrite:
                ASSERT_EQ(PollInChild(RLIM_INFINITY,
                                      [&] {
                                          // The record is the second one written.
                                          poller::testing::SetOpenFault([](const std::string& name) {
                                              if (name == kPunchBackupName &&
                                                  FileSize(kPunchFileName) == 2 * kPunchRecordLength &&
                                                  FileSize(kPunchBackupName) == kPunchRecordLength)
                                                  ::kill(::getpid(), SIGKILL);
                                              return false;
                                          });
                                      }),
                          128 + SIGKILL);
                break;
            case TFailure::KilledStored:
                ASSERT_EQ(PollInChild(RLIM_INFINITY,
                                      [&] {
                                          // The record is the second one written.
                                          poller::testing::SetStepObserver([](const std::string& step) {
                                              if (step == std::string("write ") + kPunchBackupName &&
                                                  FileSize(kPunchBackupName) == 2 * kPunchRecordLength)
                                                  ::kill(::getpid(), SIGKILL);
                                          });
                                      }),
                          128 + SIGKILL);
                break;
            case TFailure::KilledSync:
                ASSERT_EQ(PollInChild(RLIM_INFINITY,
                                      [&] {
                                          // The record is the second one written.
                                          auto syncs = std::make_shared<int>(0);
                                          poller::testing::SetSyncObserver([syncs](const std::string& name) {
                                              if (name == kPunchBackupName && ++*syncs == 2)
                                                  ::kill(::getpid(), SIGKILL);
                                          });
                                      }),
                          128 + SIGKILL);
                break;
        }
    }

    std::vector<std::string> line_;
    std::string lineFolder_;
};

TEST_P(RsiRecordFailureTest, TheNextPollStoresEveryPunchOnce) {
    const FailureCase& c = GetParam();
    Prepare(c);
    std::string filler;
    Fail(c, filler);

    const std::vector<std::string> lines = Run(1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("TERMINAL 03: RECEIVED ALL TRANSACTION DATA.", 0), 0u) << lines.back();
    for (const std::string& line : lines) EXPECT_EQ(line.find("REFUSED"), std::string::npos) << line;
    for (const std::string& line : lines) EXPECT_EQ(line.find("INCOMPLETE"), std::string::npos) << line;
    EXPECT_FALSE(Has(lines, "TERMINAL 03: FAILED TO RECEIVE ALL TRANSACTION DATA"));
    EXPECT_TRUE(form->FailedLocations().empty()) << ::testing::PrintToString(lines);

    const std::vector<std::string> expected = {kBefore, c.kind.record, kAfter};
    for (const char* file : {kPunchFileName, kPunchBackupName}) {
        const std::string text = ReadFileText(file);
        ASSERT_EQ(text.substr(0, filler.size()), filler) << file;
        const std::vector<std::string> records = SplitLines(text.substr(filler.size()));
        // A kill between the two files leaves the record out of the backup until the files are brought back
        // in step; the backup never holds a record twice or one that is not in the punch file.
        if (c.failure == TFailure::KilledWrite && std::string(file) == kPunchBackupName)
            EXPECT_TRUE(records == expected || records == (std::vector<std::string>{kBefore, kAfter}))
                << ::testing::PrintToString(records);
        else
            EXPECT_EQ(records, expected) << file;
    }
    // A third poll owes nothing and stores nothing.
    Run(1);
    EXPECT_EQ(PunchLines().size(), filler.size() / kPunchRecordLength + expected.size());
}

std::vector<FailureCase> Cases() {
    std::vector<FailureCase> cases;
    for (const RecordKind& kind : kKinds)
        for (bool network : {false, true}) {
            const std::string prefix = std::string(kind.name) + (network ? "Network" : "Serial");
            // The reads of the record's elements and of the punch after it.
            for (int at = 2; at <= kind.elements + 2; ++at) {
                cases.push_back({prefix + "FailedRead" + std::to_string(at), kind, network, TFailure::FailedRead, at});
                cases.push_back({prefix + "KilledRead" + std::to_string(at), kind, network, TFailure::KilledRead, at});
            }
            cases.push_back({prefix + "FullDisk", kind, network, TFailure::FullDisk, 0});
            cases.push_back({prefix + "KilledWrite", kind, network, TFailure::KilledWrite, 0});
            cases.push_back({prefix + "KilledSync", kind, network, TFailure::KilledSync, 0});
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, RsiRecordFailureTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// The storage program run by hand after a poller killed with a hand reader's record written: a record whole in
// the backup was in the punch file the storage took (it reaches the punch file first), so it counts as stored and
// is not read again. One the backup lacks may have been taken with the punch file: the next poll names the
// reader and the record it reads again, which may then be stored twice.
class RsiStorageByHandTest : public RsiRecordFailureTest {};

TEST_P(RsiStorageByHandTest, ARecordTheStorageTookIsStoredOnceOrNamed) {
    const FailureCase& c = GetParam();
    const bool inBackup = c.failure == TFailure::KilledStored;
    Prepare(c);
    std::string filler;
    Fail(c, filler);
    EXPECT_EQ(PunchLines(), (std::vector<std::string>{kBefore, c.kind.record}));
    std::filesystem::resize_file(kPunchFileName, 0);  // taken by the storage program

    const std::vector<std::string> lines = Run(1);
    const std::string named =
        "vmpoll.dat WAS TAKEN BY THE PUNCH STORAGE SINCE: THE PUNCH Far TERMINAL 03 SENDS AGAIN "
        "(04000000110520010305090500) MAY BE STORED TWICE";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), named), inBackup ? 0 : 1) << ::testing::PrintToString(lines);
    const std::vector<std::string> read =
        inBackup ? std::vector<std::string>{kAfter} : std::vector<std::string>{c.kind.record, kAfter};
    EXPECT_EQ(PunchLines(), read);
    EXPECT_EQ(SplitLines(ReadFileText(kPunchBackupName)), (std::vector<std::string>{kBefore, c.kind.record, kAfter}));
}

INSTANTIATE_TEST_SUITE_P(Punch, RsiStorageByHandTest,
                         ::testing::Values(FailureCase{"KilledStored", kKinds[0], false, TFailure::KilledStored, 0},
                                           FailureCase{"KilledWrite", kKinds[0], false, TFailure::KilledWrite, 0}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// The same failures at a reader used for access control: each punch stored also has its ACCESS_CONTROL row,
// once, whatever moment the poller died at.
class RsiAccessRowFailureTest : public RsiRecordFailureTest {};

TEST_P(RsiAccessRowFailureTest, EveryStoredPunchHasOneAccessRow) {
    const FailureCase& c = GetParam();
    Prepare(c, 0);
    std::string filler;
    Fail(c, filler);

    const std::vector<std::string> lines = Run(1);
    EXPECT_TRUE(form->FailedLocations().empty()) << ::testing::PrintToString(lines);
    // Records of an access-control reader carry "5" at position 24.
    std::vector<std::string> expected = {kBefore, c.kind.record, kAfter};
    for (std::string& record : expected) record[24] = '5';
    EXPECT_EQ(SplitLines(ReadFileText(kPunchFileName).substr(filler.size())), expected);
    const std::vector<std::string> rows = {"000000101", "000001105", "000000102"};
    EXPECT_EQ(AccessRowBadges(), rows);
    // A third poll owes nothing.
    Run(1);
    EXPECT_EQ(AccessRowBadges(), rows);
}

std::vector<FailureCase> AccessCases() {
    const RecordKind& punch = kKinds[0];
    std::vector<FailureCase> cases = {
        {"FailedRead2", punch, false, TFailure::FailedRead, 2},
        {"KilledRead2", punch, false, TFailure::KilledRead, 2},
        {"KilledRead3", punch, false, TFailure::KilledRead, 3},
        {"FullDisk", punch, false, TFailure::FullDisk, 0},
        {"KilledWrite", punch, false, TFailure::KilledWrite, 0},
        {"KilledStored", punch, false, TFailure::KilledStored, 0},
        {"KilledSync", punch, false, TFailure::KilledSync, 0},
    };
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Punch, RsiAccessRowFailureTest, ::testing::ValuesIn(AccessCases()),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
}  // namespace poller::testing
