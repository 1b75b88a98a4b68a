// A poll of each terminal family whose punch files fail it, then a poll that completes: every punch of the
// terminal is stored once, in order, in whole records in both punch files (and by the punch storage), with
// one access row. The disk fills after three more records (a file-size limit in a forked child), or a
// take-back cannot cut the punch files back and the next poll meets a backup that holds them. A Kronos clock
// sends its whole report again, a CMI terminal and a hand reader the punch that was not acknowledged.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/comm/LinePeer.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/handreader/SimulationFolder.h"
#include "platform/win/ExclusiveFile.h"
#include "platform/win/IniFile.h"
#include "poller/cmi/TCmi.h"
#include "poller/com/tests/ComFixture.h"
#include "poller/kronos/TKronos.h"
#include "poller/punch/FileHelpers.h"
#include "poller/punch/TVmpoll.h"
#include "poller/rsi/TRsi.h"
#include "poller/tests/FileSizeLimit.h"
#include "tools/rsisim/SimCommands.h"
#include "tools/standins/PunchStorage.h"
#include "tools/standins/RunLog.h"
#include "tools/termsim/CmiEngine.h"
#include "tools/termsim/KronosEngine.h"

namespace poller::testing {
namespace {

enum class TDriver { Kronos, Cmi, HandPunchSerial, HandPunchNetwork };

struct FullDiskCase {
    const char* name;
    TDriver driver;
    const char* fills;  // the punch file that meets the limit first
    TFileSizeSignal signal;
};

void PrintTo(const FullDiskCase& c, std::ostream* out) { *out << c.name; }

constexpr int kPunches = 8;
constexpr rlim_t kLimit = 65536;
constexpr int kFillerRecords = static_cast<int>(kLimit / kPunchRecordLength) - 3;  // room for three more

// An old record already in a punch file.
std::string FillerRecord(int number) {
    char badge[16];
    std::snprintf(badge, sizeof badge, "%010d", number);
    return "04" + std::string(badge) + "200103011200" + "00" + std::string(38, ' ') + "\r\n";
}

class FamilyPollTest : public ComTest {
protected:
    FamilyPollTest() {
        RegisterKronosDriver();
        RegisterCmiDriver();
        RegisterHandPunchDriver();
        host.rsiTries = 2;
        std::filesystem::create_directories(handreader::SimulationRoot());
    }
    ~FamilyPollTest() override {
        form.reset();
        comm::UnregisterPeer("line");
        SetSyncFault({});
        SetCutFault({});
    }

    // The terminal of the family at location 1 with punches of badges 101 to 108, minute by minute.
    void Prepare(TDriver driver) {
        std::string scenario;
        switch (driver) {
            case TDriver::Kronos:
                scenario = "[clock 1]\nline Z 5907\n";
                for (int i = 1; i <= kPunches; ++i)
                    scenario += "line A " + std::to_string(840 + i) + " 000" + std::to_string(100 + i) + "\n";
                engine_ = std::make_unique<termsim::TKronosEngine>(termsim::Scenario::Parse(scenario));
                AddLocation(1, "Plant", 2);
                AddAccessTerminal("1");
                break;
            case TDriver::Cmi:
                scenario = "[terminal 0]\n";
                for (int i = 1; i <= kPunches; ++i)
                    scenario += "punch 50 000" + std::to_string(100 + i) + " 26030514" + Two(i) + "\n";
                engine_ = std::make_unique<termsim::TCmiEngine>(termsim::Scenario::Parse(scenario));
                AddLocation(1, "Plant", 4);
                AddAccessTerminal("00");
                Table("BIO_TERM2").Integer("SEQ_ID", 1).Text("APP_NAME", "DEMO.cmi").Boolean("HAS_APP", true).Post();
                break;
            case TDriver::HandPunchSerial:
            case TDriver::HandPunchNetwork: {
                const bool network = driver == TDriver::HandPunchNetwork;
                root.WriteFile("rsisim/config", "sleep skip\n");
                Table("BIO_SYS_CONFIG")
                    .Integer("LOC_ID", 1)
                    .Text("LOCATION", "Plant")
                    .Text("TIMEZONE", "0:00")
                    .Text("COMPORT", "Com 1")
                    .Text("BAUDRATE", "9600")
                    .Integer("CONNECTTYPE", network ? 3 : 0)
                    .Integer("TERM_TYPE", 0)
                    .Post();
                Table("BIO_IP_INFO")
                    .Integer("LOC_ID", 1)
                    .Text("IP_ADDRESS", "10.1.2.3")
                    .Integer("IP_PORT", 3001)
                    .Post();
                AddAccessTerminal("3");
                Table("BIO_TERM2").Integer("SEQ_ID", 1).Text("APP_NAME", "").Boolean("HAS_APP", true).Post();
                const std::vector<std::string> line = network ? std::vector<std::string>{"net", "10.1.2.3", "3001"}
                                                              : std::vector<std::string>{"com", "1"};
                std::vector<std::string> create = {"line"};
                create.insert(create.end(), line.begin(), line.end());
                if (!network) create.push_back("9600");
                Sim(create);
                std::vector<std::string> reader = {"reader"};
                reader.insert(reader.end(), line.begin(), line.end());
                reader.push_back("3");
                Sim(reader);
                for (int i = 1; i <= kPunches; ++i) {
                    std::vector<std::string> punch = {"punch"};
                    punch.insert(punch.end(), line.begin(), line.end());
                    punch.insert(punch.end(), {"3", std::to_string(100 + i), "2001-03-05", "14:" + Two(i)});
                    Sim(punch);
                }
                break;
            }
        }
        if (engine_) {
            comm::RegisterPeer("line", engine_.get());
            win::TIniFile("HORALIS.INI").WriteString("Serial Ports", "Com1", "peer:line");
        }
    }

    // Terminal 1 of location 1, an access-control terminal: every punch also makes an access row.
    void AddAccessTerminal(const std::string& address) {
        Table("BIO_TERMINAL")
            .Integer("SEQ_ID", 1)
            .Integer("LOC_ID", 1)
            .Text("TERM_ADDR", address)
            .Text("TERM_NAME", "Door")
            .Integer("TERM_USAGE", 0)
            .Post();
    }

    // Polls every terminal; answers the log's lines.
    std::vector<std::string> Poll() { return PollEveryTerminal(form); }

    // The punch storage as the main window runs it after a poll; answers the dialog's status of it.
    int StorePunches() {
        host.punchStoragePath = VM5500_STANDIN;
        auto storage = ui::Create<TfrmCom>(host);
        storage->Setup(8, nullptr, nullptr);
        storage->ShowModal();
        return storage->PunchStorageStatus();
    }

    static std::string Two(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }
    void Sim(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        ASSERT_EQ(rsisim::RunSimCommand(args, out, err), 0) << err.str();
    }

    std::unique_ptr<termsim::TEngine> engine_;
    ui::FormPtr<TfrmCom> form;
};

// The badges of the records after the first `skip`, each record whole; "<part>" for a piece of a record.
std::vector<std::string> BadgesAfter(const std::string& file, size_t skip) {
    std::vector<std::string> badges;
    for (size_t at = skip * kPunchRecordLength; at < file.size(); at += kPunchRecordLength) {
        const std::string record = file.substr(at, kPunchRecordLength);
        if (record.size() != kPunchRecordLength || record.substr(64) != "\r\n") {
            badges.push_back("<part>");
            break;
        }
        badges.push_back(record.substr(2, 10));
    }
    return badges;
}

class FullDiskPollTest : public FamilyPollTest, public ::testing::WithParamInterface<FullDiskCase> {};

TEST_P(FullDiskPollTest, EveryPunchIsStoredOnceAfterRoomIsMade) {
    const FullDiskCase& c = GetParam();
    Prepare(c.driver);
    Locations();  // the installation is written and the data module open before the limit
    std::string filler;
    for (int i = 0; i < kFillerRecords; ++i) filler += FillerRecord(i);
    // The backup is never emptied: it holds at least what the punch file holds.
    const std::string dat = std::string(c.fills) == kPunchFileName ? filler : std::string();
    std::ofstream(kPunchFileName, std::ios::binary) << dat;
    std::ofstream(kPunchBackupName, std::ios::binary) << filler;

    const std::string logs = root.File("polls.txt");
    const int outcome = UnderFileSizeLimit(kLimit, c.signal, [&] {
        const std::vector<std::string> first = Poll();
        LiftFileSizeLimit();
        const std::vector<std::string> second = Poll();
        std::ofstream(logs) << Joined(first) << "--\n" << Joined(second);
        return 0;
    });
    ASSERT_EQ(outcome, 0) << "the poll ended by signal " << outcome - 128;

    std::ifstream in(logs);
    std::stringstream text;
    text << in.rdbuf();
    const std::string both = text.str();
    const std::string first = both.substr(0, both.find("--\n"));
    const std::string second = both.substr(both.find("--\n") + 3);
    EXPECT_NE(first.find("REASON: Error writing " + std::string(c.fills) + " file in WriteBufToDisk\n"),
              std::string::npos)
        << first;
    EXPECT_EQ(second.find("REASON:"), std::string::npos) << second;
    EXPECT_NE(second.find("RECEIVED ALL TRANSACTION DATA"), std::string::npos) << second;

    std::vector<std::string> expected;
    for (int i = 1; i <= kPunches; ++i) expected.push_back("0000000" + std::to_string(100 + i));
    const std::string datAfter = ReadFileBytes(kPunchFileName);
    const std::string bakAfter = ReadFileBytes(kPunchBackupName);
    EXPECT_EQ(datAfter.substr(0, dat.size()), dat);
    EXPECT_EQ(bakAfter.substr(0, filler.size()), filler);
    EXPECT_EQ(BadgesAfter(datAfter, dat.size() / kPunchRecordLength), expected);
    EXPECT_EQ(BadgesAfter(bakAfter, kFillerRecords), expected);
    EXPECT_EQ(datAfter.substr(dat.size()), bakAfter.substr(filler.size()));
    std::vector<std::string> rows;
    for (int i = 1; i <= kPunches; ++i) rows.push_back("000000" + std::to_string(100 + i));
    EXPECT_EQ(AccessRowBadges(), rows);
}

constexpr FullDiskCase kCases[] = {
    {"KronosPunchFile", TDriver::Kronos, kPunchFileName, TFileSizeSignal::Ignored},
    {"KronosBackupAtProgramStart", TDriver::Kronos, kPunchBackupName, TFileSizeSignal::ProgramStart},
    {"CmiPunchFile", TDriver::Cmi, kPunchFileName, TFileSizeSignal::Ignored},
    {"CmiBackupAtProgramStart", TDriver::Cmi, kPunchBackupName, TFileSizeSignal::ProgramStart},
    {"HandPunchSerialPunchFile", TDriver::HandPunchSerial, kPunchFileName, TFileSizeSignal::Ignored},
    {"HandPunchSerialBackupAtProgramStart", TDriver::HandPunchSerial, kPunchBackupName, TFileSizeSignal::ProgramStart},
    {"HandPunchNetworkPunchFile", TDriver::HandPunchNetwork, kPunchFileName, TFileSizeSignal::Ignored},
    {"HandPunchNetworkBackupAtProgramStart", TDriver::HandPunchNetwork, kPunchBackupName,
     TFileSizeSignal::ProgramStart},
};

INSTANTIATE_TEST_SUITE_P(Drivers, FullDiskPollTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FullDiskCase>& info) { return info.param.name; });

struct RefusedCutCase {
    const char* name;
    TDriver driver;
    const char* refused;  // the punch file whose cut the take-back cannot make
    bool lockRefusesRepair;  // the next poll's repair needs the backup that another program holds
};

void PrintTo(const RefusedCutCase& c, std::ostream* out) { *out << c.name; }

class RefusedCutTest : public FamilyPollTest, public ::testing::WithParamInterface<RefusedCutCase> {
protected:
    static int StorageRuns() {
        std::ifstream in(standins::RunLogPath());
        int runs = 0;
        for (std::string line; std::getline(in, line);) runs += line.rfind("vm5500", 0) == 0;
        return runs;
    }
    // After a poll: the storage is held back while the punch files wait for their repair, and the log says why.
    void ExpectStorageHeldBackWhileRepairPends(const std::vector<std::string>& log) {
        const int runs = StorageRuns();
        const bool pending = std::filesystem::exists(kBatchMarkerName);
        EXPECT_EQ(StorePunches(), pending ? TfrmCom::kPunchStorageHeldBack : 0);
        EXPECT_EQ(StorageRuns() - runs, pending ? 0 : 1);
        const std::string line =
            "THE PUNCH FILES WERE NOT CUT BACK: THE NEXT POLL CUTS THEM BACK TO vmpoll.pnd BEFORE THE PUNCH "
            "STORAGE RUNS";
        EXPECT_EQ(std::count(log.begin(), log.end(), line), pending ? 1 : 0) << Joined(log);
    }
};

// A sync of the backup fails and the take-back that follows cannot cut one of the files (another program
// holds it, or the disk refuses). The next poll meets the backup held as VM7740 holds it while a backup copies
// it; the one after finds the files free. The punch storage runs after each poll, as the main window runs it.
TEST_P(RefusedCutTest, NoPunchIsStoredBeforeTheFilesAreCutBackAndEachOnceAfter) {
    const RefusedCutCase& c = GetParam();
    Prepare(c.driver);
    SetSyncFault([](const std::string& name) { return name == kPunchBackupName; });
    SetCutFault([&](const std::string& name) { return name == c.refused; });
    const std::vector<std::string> first = Poll();
    SetSyncFault({});
    SetCutFault({});
    EXPECT_TRUE(std::filesystem::exists(kBatchMarkerName));
    ExpectStorageHeldBackWhileRepairPends(first);
    {
        const auto held = win::ExclusiveFile::Open(kPunchBackupName, win::ShareOpenMode::Read);
        ASSERT_TRUE(held);
        ExpectStorageHeldBackWhileRepairPends(Poll());
        EXPECT_EQ(std::filesystem::exists(kBatchMarkerName), c.lockRefusesRepair);
    }
    const std::vector<std::string> last = Poll();
    EXPECT_NE(Joined(last).find("RECEIVED ALL TRANSACTION DATA"), std::string::npos) << Joined(last);
    ExpectStorageHeldBackWhileRepairPends(last);
    EXPECT_FALSE(std::filesystem::exists(kBatchMarkerName));

    std::vector<std::string> expected;
    for (int i = 1; i <= kPunches; ++i) expected.push_back("0000000" + std::to_string(100 + i));
    EXPECT_EQ(BadgesAfter(ReadFileBytes(standins::kStoredPunchFile), 0), expected);
    EXPECT_EQ(BadgesAfter(ReadFileBytes(kPunchBackupName), 0), expected);
    EXPECT_EQ(ReadFileBytes(kPunchFileName), "");
}

constexpr RefusedCutCase kRefusedCutCases[] = {
    // The backup already cut back: the repair cuts the punch file only.
    {"KronosPunchFile", TDriver::Kronos, kPunchFileName, false},
    {"KronosBackup", TDriver::Kronos, kPunchBackupName, true},
    {"CmiPunchFile", TDriver::Cmi, kPunchFileName, false},
    {"CmiBackup", TDriver::Cmi, kPunchBackupName, true},
    // A hand reader's record stays, in the backup too: the repair completes a backup that lacks it.
    {"HandPunchSerialPunchFile", TDriver::HandPunchSerial, kPunchFileName, true},
    {"HandPunchSerialBackup", TDriver::HandPunchSerial, kPunchBackupName, false},
    {"HandPunchNetworkPunchFile", TDriver::HandPunchNetwork, kPunchFileName, true},
    {"HandPunchNetworkBackup", TDriver::HandPunchNetwork, kPunchBackupName, false},
};

INSTANTIATE_TEST_SUITE_P(Drivers, RefusedCutTest, ::testing::ValuesIn(kRefusedCutCases),
                         [](const ::testing::TestParamInfo<RefusedCutCase>& info) { return info.param.name; });

}  // namespace
}  // namespace poller::testing
