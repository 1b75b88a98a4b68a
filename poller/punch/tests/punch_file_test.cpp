// The punch record's layout and encodings, the writer's files and their holds, the file helpers' errors and
// the access-control rows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/testing/TempRoot.h"
#include "platform/win/ExclusiveFile.h"
#include "platform/win/Paths.h"
#include "platform/win/Processes.h"
#include "poller/punch/FileHelpers.h"
#include "poller/punch/KeptFiles.h"
#include "poller/punch/TAccessControl.h"
#include "poller/punch/TVmpoll.h"
#include "poller/tests/FileSizeLimit.h"
#include "poller/tests/PollerFixture.h"

namespace poller {
namespace {

std::string Blanks(size_t count) { return std::string(count, ' '); }

// Runs the test in a folder of its own, which is where the writer puts the punch files.
class InFolder {
public:
    explicit InFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

class PunchFileTest : public testsupport::RootTest {
protected:
    PunchFileTest() : folder_(root.File("data")) {}
    ~PunchFileTest() override {
        testing::SetOpenFault({});
        testing::SetSyncObserver({});
        testing::SetSyncFault({});
        testing::SetCutFault({});
        testing::SetStepObserver({});
    }

    std::string Dat() const { return root.File("data/vmpoll.dat"); }
    std::string Bak() const { return root.File("data/vmpoll.bak"); }

    InFolder folder_;
};

constexpr TBadgeBytes kBadge{0x00, 0x01, 0x23, 0x45, 0x67};
constexpr TDateTimeBytes kPunchTime{33, 7, 14, 5, 3, 1};  // 5 March 2001 14:07:33

TEST_F(PunchFileTest, HandPunchPunchIsTheGoldenRecord) {
    TVmpoll writer;
    writer.SetRecordType(0);
    writer.SetBadge(kBadge);
    writer.SetDateTime(kPunchTime);
    writer.SetTransactionCode(0);
    const std::string golden =
        "04"
        "0001234567"
        "2001"
        "03"
        "05"
        "14"
        "07"
        "00" +
        Blanks(38) + "\r\n";
    ASSERT_EQ(golden.size(), kPunchRecordLength);
    EXPECT_EQ(writer.GetRecord(), golden);
    EXPECT_EQ(writer.GetTransactionCode(), 0);
}

struct EncodingCase {
    const char* name;
    std::function<void(TVmpoll&)> fill;
    size_t position;
    std::string expected;
};

TEST_F(PunchFileTest, FieldEncodings) {
    bool flag = false;
    const std::vector<EncodingCase> cases = {
        {"year 94 is 2094",
         [](TVmpoll& w) {
             w.SetDateTime({0, 0, 0, 1, 2, 94});
         },
         12, "2094020100"},
        {"year 95 is 1995",
         [](TVmpoll& w) {
             w.SetDateTime({0, 59, 23, 31, 12, 95});
         },
         12, "1995123123"},
        {"transfer 0 is blank", [&](TVmpoll& w) { w.SetTransfer(0, flag); }, 26, Blanks(10)},
        {"transfer lowest byte first", [&](TVmpoll& w) { w.SetTransfer(0x34120000, flag); }, 26, "      1234"},
        {"transfer 1", [](TVmpoll& w) { w.SetTransfer1(0x00000012); }, 26, "  12000000"},
        {"transfer 2", [](TVmpoll& w) { w.SetTransfer2(0x56000000); }, 36, "        56"},
        {"transfer 3", [](TVmpoll& w) { w.SetTransfer3(0x00340000); }, 46, "      3400"},
        {"entry code is digits 6 to 8", [](TVmpoll& w) { w.SetPayCode(0x78563412); }, 33, "678"},
        {"entry code cleared", [](TVmpoll& w) { w.SetPayCode(0x78563412), w.ClearPayCode(); }, 33, Blanks(3)},
        {"hours and minutes", [&](TVmpoll& w) { w.SetHours(0x001E0007, flag); }, 42, "0730"},
        {"hours clamped to 99", [&](TVmpoll& w) { w.SetHours(0x0005012C, flag); }, 42, "9905"},
        {"negative hours clamped to 0", [&](TVmpoll& w) { w.SetHours(0x000FFFFD, flag); }, 42, "0015"},
        {"amount", [&](TVmpoll& w) { w.SetAmount(0x0032000C, flag); }, 31, "01250"},
        {"amount clamped to 999", [&](TVmpoll& w) { w.SetAmount(0x000504D2, flag); }, 31, "99905"},
        {"second date-time date",
         [](TVmpoll& w) {
             w.SetSecondDateTime({0, 45, 9, 28, 2, 0});
         },
         28, "20000228"},
        {"second date-time time",
         [](TVmpoll& w) {
             w.SetSecondDateTime({0, 45, 9, 28, 2, 0});
         },
         42, "0945"},
        {"entry date",
         [](TVmpoll& w) {
             w.SetEntryDate({0, 0, 0, 9, 11, 99});
         },
         48, "19991109"},
        {"record type by low 7 bits", [](TVmpoll& w) { w.SetRecordType(0x83); }, 0, "07"},
        {"record type 8", [](TVmpoll& w) { w.SetRecordType(8); }, 0, "12"},
        {"code 9 is 99", [](TVmpoll& w) { w.SetTransactionCode(9); }, 24, "99"},
        {"access-control mark", [](TVmpoll& w) { w.SetTransactionCode(6), w.MarkAccessControl(); }, 24, "56"},
    };
    TVmpoll writer;
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.name);
        writer.Clear();
        c.fill(writer);
        const std::string record = writer.GetRecord();
        EXPECT_EQ(record.substr(c.position, c.expected.size()), c.expected);
        EXPECT_EQ(record.size(), kPunchRecordLength);
        EXPECT_EQ(record.substr(56), Blanks(8) + "\r\n");
    }
}

TEST_F(PunchFileTest, SignsAndNonZeroFlags) {
    TVmpoll writer;
    bool flag = true;
    writer.SetTransfer(0, flag);
    EXPECT_FALSE(flag);
    writer.SetTransfer(0x01000000, flag);
    EXPECT_TRUE(flag);
    writer.SetHours(0x0000FFFF, flag);
    EXPECT_TRUE(flag);
    writer.SetHours(0x00000008, flag);
    EXPECT_FALSE(flag);
    writer.SetAmount(0x0000FC18, flag);  // -1000
    EXPECT_TRUE(flag);
    EXPECT_EQ(writer.GetRecord().substr(31, 3), "000");
}

TEST_F(PunchFileTest, TransactionCodeReadBack) {
    TVmpoll writer;
    for (int index = 0; index <= 9; ++index) {
        writer.SetTransactionCode(index);
        writer.MarkAccessControl();
        EXPECT_EQ(writer.GetTransactionCode(), index) << index;
    }
    writer.Clear();  // a blank code matches none
    EXPECT_EQ(writer.GetTransactionCode(), 9);
    writer.SetRecord("04000123456720010305140750");
    EXPECT_EQ(writer.GetTransactionCode(), 0);
    EXPECT_EQ(writer.GetRecord().size(), kPunchRecordLength);
    EXPECT_EQ(writer.GetRecord().substr(62), "  \r\n");
}

TEST_F(PunchFileTest, WriteRecordAppendsTheSameBytesToBothFiles) {
    std::string expected;
    {
        TVmpoll writer;
        for (int minute : {7, 8}) {
            writer.Clear();
            writer.SetRecordType(0);
            writer.SetBadge(kBadge);
            writer.SetDateTime({0, static_cast<uint8_t>(minute), 14, 5, 3, 1});
            writer.SetTransactionCode(0);
            expected += writer.GetRecord();
            EXPECT_TRUE(writer.WriteRecord());
        }
    }
    EXPECT_EQ(testing::ReadFileBytes(Dat()), expected);
    EXPECT_EQ(testing::ReadFileBytes(Bak()), expected);
    // A later writer appends and never empties.
    {
        TVmpoll writer;
        EXPECT_TRUE(writer.WriteRecord());
    }
    EXPECT_EQ(testing::ReadFileBytes(Dat()).size(), 3 * kPunchRecordLength);
    EXPECT_EQ(testing::ReadFileBytes(Bak()).size(), 3 * kPunchRecordLength);
}

TEST_F(PunchFileTest, CreationFailsWhenAFileCannotBeOpened) {
    const auto expectFailure = [] {
        try {
            TVmpoll writer;
            ADD_FAILURE() << "created";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "FAILED TO OPEN vmpoll.dat");
        }
    };
    // A folder nobody can create files in, whatever the user's rights (the tests may run as root).
    {
        InFolder unwritable("/proc/self");
        expectFailure();
    }
    // A folder where the file should be.
    std::filesystem::create_directory(Dat());
    expectFailure();
}

std::string MakeFifo(const std::string& path) {
    ::mkfifo(path.c_str(), 0600);
    return path;
}

TEST_F(PunchFileTest, AnotherProcessHoldingTheBackupFailsCreation) {
    const std::string ready = MakeFifo(root.File("ready.fifo"));
    const std::string release = MakeFifo(root.File("release.fifo"));
    auto holder = win::Process::Create(win::ProgramStart{PUNCH_FILE_CHILD, {"hold", Bak(), ready, release}, ""});
    ASSERT_TRUE(holder);
    char byte = 0;
    const int readyFd = ::open(ready.c_str(), O_RDONLY);
    ASSERT_EQ(::read(readyFd, &byte, 1), 1);
    ::close(readyFd);

    try {
        TVmpoll writer;
        ADD_FAILURE() << "created";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "FAILED TO OPEN vmpoll.bak");
    }
    // The punch file taken before the failure was let go again.
    EXPECT_TRUE(win::ExclusiveFile::Open(Dat(), win::ShareOpenMode::ReadWrite));

    const int releaseFd = ::open(release.c_str(), O_WRONLY);
    ASSERT_EQ(::write(releaseFd, &byte, 1), 1);
    ::close(releaseFd);
    EXPECT_EQ(holder->Wait(), 0);
}

int TryFromAnotherProcess(const std::string& path) {
    return win::CreateProcess(win::ProgramStart{PUNCH_FILE_CHILD, {"try", path}, ""}, win::ProcessWait::Blocking);
}

TEST_F(PunchFileTest, FilesAreHeldFromCreationToDestruction) {
    {
        TVmpoll writer;
        EXPECT_EQ(TryFromAnotherProcess(Dat()), 3);
        EXPECT_EQ(TryFromAnotherProcess(Bak()), 3);
        writer.WriteRecord();
        EXPECT_EQ(TryFromAnotherProcess(Dat()), 3);
        EXPECT_EQ(TryFromAnotherProcess(Bak()), 3);
    }
    EXPECT_EQ(TryFromAnotherProcess(Dat()), 0);
    EXPECT_EQ(TryFromAnotherProcess(Bak()), 0);
}

TEST_F(PunchFileTest, FailedReopenAnswersFalseAndTheNextRecordOpensAfresh) {
    TVmpoll writer;
    writer.SetRecordType(0);
    int backupOpens = 0;
    // The backup's append opens it once; the reopen after it is the second open.
    testing::SetOpenFault([&](const std::string& name) { return name == "vmpoll.bak" && ++backupOpens == 2; });
    EXPECT_FALSE(writer.WriteRecord());
    EXPECT_EQ(TryFromAnotherProcess(Bak()), 0);  // not held
    EXPECT_EQ(TryFromAnotherProcess(Dat()), 3);
    testing::SetOpenFault({});
    EXPECT_TRUE(writer.WriteRecord());
    EXPECT_EQ(TryFromAnotherProcess(Bak()), 3);
    EXPECT_EQ(testing::ReadFileBytes(Dat()).size(), 2 * kPunchRecordLength);
    EXPECT_EQ(testing::ReadFileBytes(Bak()).size(), 2 * kPunchRecordLength);
}

TEST_F(PunchFileTest, WriteErrorsRaiseOutOfTheWriter) {
    TVmpoll writer;
    testing::SetOpenFault([](const std::string& name) { return name == "vmpoll.bak"; });
    try {
        writer.WriteRecord();
        FAIL() << "written";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Unable to open vmpoll.bak file in WriteBufToDisk");
    }
    // The record reached neither file: the punch file was cut back, so a punch sent again is stored once.
    EXPECT_EQ(testing::ReadFileBytes(Dat()).size(), 0u);
    EXPECT_EQ(testing::ReadFileBytes(Bak()).size(), 0u);
}

// Distinct whole records, built as text (a second writer could not hold the files): the badge counts them.
std::string NumberedRecord(int number) {
    char badge[16];
    std::snprintf(badge, sizeof badge, "%010d", number);
    return "04" + std::string(badge) + "200103051407" + "00" + Blanks(38) + "\r\n";
}

std::string NumberedRecords(int from, int count) {
    std::string records;
    for (int i = from; i < from + count; ++i) records += NumberedRecord(i);
    return records;
}

TEST_F(PunchFileTest, AFullDiskLeavesBothFilesWholeRecords) {
    // 62 records make 4,092 bytes: a limit of 4,096 lets 4 bytes of the next record through.
    struct Case {
        const char* name;
        int datRecords;
        int bakRecords;
        rlim_t limit;
        const char* message;
    };
    const Case cases[] = {
        {"punch file cut short", 62, 62, 4096, "Error writing vmpoll.dat file in WriteBufToDisk"},
        {"punch file full to the byte", 62, 62, 62 * kPunchRecordLength,
         "Error writing vmpoll.dat file in WriteBufToDisk"},
        // The backup is never emptied, so it fills first; the punch file then gives its record back.
        {"backup cut short", 10, 62, 4096, "Error writing vmpoll.bak file in WriteBufToDisk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dat = NumberedRecords(0, c.datRecords);
        const std::string bak = NumberedRecords(0, c.bakRecords);
        std::ofstream(Dat(), std::ios::binary | std::ios::trunc) << dat;
        std::ofstream(Bak(), std::ios::binary | std::ios::trunc) << bak;
        // Exit codes: 0 as expected, 1 written, 2 another message, 4 a file changed by the failed write,
        // 3 the write after room was made failed.
        const int outcome = testing::UnderFileSizeLimit(c.limit, testing::TFileSizeSignal::Ignored, [&] {
            TVmpoll writer;
            writer.SetRecord(NumberedRecord(100));
            try {
                writer.WriteRecord();
                return 1;
            } catch (const rtl::Exception& e) {
                if (e.Message() != c.message) return 2;
            }
            if (testing::ReadFileBytes(Dat()) != dat || testing::ReadFileBytes(Bak()) != bak) return 4;
            testing::LiftFileSizeLimit();
            writer.SetRecord(NumberedRecord(101));
            try {
                writer.WriteRecord();
            } catch (const rtl::Exception&) {
                return 3;
            }
            return 0;
        });
        EXPECT_EQ(outcome, 0);
        // Whole records only: the failed record is in neither file, the one after room was made in both.
        EXPECT_EQ(testing::ReadFileBytes(Dat()), dat + NumberedRecord(101));
        EXPECT_EQ(testing::ReadFileBytes(Bak()), bak + NumberedRecord(101));
    }
}

TEST_F(PunchFileTest, AFailedRecordTakesBackEveryRecordSinceTheLastSync) {
    // Two records synced (a terminal was told they are stored), two more not yet, and the fifth fails: the
    // terminal sends the last three again, so the files keep only the first two.
    std::ofstream(Dat(), std::ios::binary) << NumberedRecord(0);
    std::ofstream(Bak(), std::ios::binary) << NumberedRecords(0, 3);
    TVmpoll writer;
    for (int number : {1, 2, 3, 4}) {
        writer.SetRecord(NumberedRecord(number));
        writer.WriteRecord();
        if (number == 2) writer.SyncRecords();
    }
    for (const char* failing : {"vmpoll.dat", "vmpoll.bak"}) {
        SCOPED_TRACE(failing);
        testing::SetOpenFault([&](const std::string& name) { return name == failing; });
        writer.SetRecord(NumberedRecord(5));
        EXPECT_THROW(writer.WriteRecord(), rtl::Exception);
        testing::SetOpenFault({});
        EXPECT_EQ(testing::ReadFileBytes(Dat()), NumberedRecord(0) + NumberedRecords(1, 2));
        EXPECT_EQ(testing::ReadFileBytes(Bak()), NumberedRecords(0, 3) + NumberedRecords(1, 2));
    }
    // Sent again and stored: a failure after the next sync keeps them.
    for (int number : {3, 4, 5}) {
        writer.SetRecord(NumberedRecord(number));
        writer.WriteRecord();
    }
    writer.SyncRecords();
    testing::SetOpenFault([](const std::string& name) { return name == "vmpoll.bak"; });
    writer.SetRecord(NumberedRecord(6));
    EXPECT_THROW(writer.WriteRecord(), rtl::Exception);
    testing::SetOpenFault({});
    EXPECT_EQ(testing::ReadFileBytes(Dat()), NumberedRecord(0) + NumberedRecords(1, 5));
    EXPECT_EQ(testing::ReadFileBytes(Bak()), NumberedRecords(0, 3) + NumberedRecords(1, 5));
}

TEST_F(PunchFileTest, AFailedSyncTakesBackEveryRecordSinceTheLastSync) {
    TVmpoll writer;
    for (int number : {0, 1, 2, 3}) {
        writer.SetRecord(NumberedRecord(number));
        writer.WriteRecord();
        if (number == 1) writer.SyncRecords();
    }
    for (const char* failing : {"vmpoll.dat", "vmpoll.bak"}) {
        SCOPED_TRACE(failing);
        testing::SetSyncFault([&](const std::string& name) { return name == failing; });
        writer.SetRecord(NumberedRecord(4));
        writer.WriteRecord();
        try {
            writer.SyncRecords();
            ADD_FAILURE() << "synced";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "Error syncing " + std::string(failing) + " file to disk");
        }
        testing::SetSyncFault({});
        // The terminal sends them again: the files keep only what was synced. The disk refuses to force the
        // cut out as well, so the marker stays for the next writer.
        EXPECT_EQ(testing::ReadFileBytes(Dat()), NumberedRecords(0, 2));
        EXPECT_EQ(testing::ReadFileBytes(Bak()), NumberedRecords(0, 2));
        EXPECT_TRUE(std::filesystem::exists(kBatchMarkerName));
    }
}

// Whatever takes records back (a failed record, a failed sync, a batch that never ended, the next writer's
// repair) forces each cut to the disk before the marker goes: after a power cut the files never hold records
// that no marker would take back.
TEST_F(PunchFileTest, CutsReachTheDiskBeforeTheMarkerGoes) {
    // The backup first: it is never beyond the marker while the punch file is back at it.
    const std::vector<std::string> cutThenRemove = {"cut vmpoll.bak", "sync vmpoll.bak", "cut vmpoll.dat",
                                                    "sync vmpoll.dat", "remove vmpoll.pnd"};
    std::vector<std::string> cutOnly(cutThenRemove.begin(), cutThenRemove.end() - 1);
    std::vector<std::string> failedSyncInBatch = cutOnly;
    failedSyncInBatch.insert(failedSyncInBatch.end(), cutThenRemove.begin(), cutThenRemove.end());
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>& steps)> run;
        std::vector<std::string> expected;
    };
    const auto record = [](std::vector<std::string>& steps) {
        testing::SetStepObserver([&steps](const std::string& step) { steps.push_back(step); });
    };
    // A batch left open with one record in it, as a poll killed or failed after its first punch leaves it.
    const auto writeOneInBatch = [](TVmpoll& writer) {
        writer.BeginBatch("Plant TERMINAL 01");
        writer.SetRecord(NumberedRecord(1));
        writer.WriteRecord();
    };
    const Case cases[] = {
        {"a batch that never ended",
         [&](std::vector<std::string>& steps) {
             TVmpoll writer;
             writeOneInBatch(writer);
             record(steps);
         },
         cutThenRemove},
        {"a failed record outside a batch",
         [&](std::vector<std::string>& steps) {
             TVmpoll writer;
             writer.SetRecord(NumberedRecord(1));
             writer.WriteRecord();
             testing::SetOpenFault([](const std::string& name) { return name == "vmpoll.bak"; });
             record(steps);
             writer.SetRecord(NumberedRecord(2));
             EXPECT_THROW(writer.WriteRecord(), rtl::Exception);
             testing::SetOpenFault({});
             steps.erase(steps.begin());  // the punch file's append of the failed record
         },
         cutThenRemove},
        {"a failed sync inside a batch, then the batch never ended",
         [&](std::vector<std::string>& steps) {
             TVmpoll writer;
             writeOneInBatch(writer);
             bool failed = false;
             testing::SetSyncFault([&failed](const std::string&) { return !std::exchange(failed, true); });
             record(steps);
             EXPECT_THROW(writer.SyncRecords(), rtl::Exception);
             testing::SetSyncFault({});
         },
         failedSyncInBatch},
        {"the next writer's repair",
         [&](std::vector<std::string>& steps) {
             std::ofstream(Dat(), std::ios::binary | std::ios::app) << NumberedRecord(1);
             std::ofstream(Bak(), std::ios::binary | std::ios::app) << NumberedRecord(1);
             std::ofstream(root.File("data/vmpoll.pnd"), std::ios::binary) << "66 66 batch\nPlant TERMINAL 01\n";
             record(steps);
             TVmpoll writer;
         },
         {"cut vmpoll.bak", "cut vmpoll.dat", "sync vmpoll.bak", "sync vmpoll.dat", "remove vmpoll.pnd"}},
        // The files are back at the marker: what was cut may still be only in memory.
        {"the repair after a take-back killed between its cut and its sync",
         [&](std::vector<std::string>& steps) {
             std::ofstream(root.File("data/vmpoll.pnd"), std::ios::binary) << "66 66 batch\nPlant TERMINAL 01\n";
             record(steps);
             TVmpoll writer;
         },
         {"sync vmpoll.bak", "sync vmpoll.dat", "remove vmpoll.pnd"}},
        {"a cut the disk does not take: the marker stays",
         [&](std::vector<std::string>& steps) {
             TVmpoll writer;
             writeOneInBatch(writer);
             testing::SetSyncFault([](const std::string& name) { return name == "vmpoll.bak"; });
             record(steps);
         },
         {"cut vmpoll.bak", "cut vmpoll.dat", "sync vmpoll.dat"}},
        {"a repair whose sync the disk does not take: the marker stays",
         [&](std::vector<std::string>& steps) {
             std::ofstream(root.File("data/vmpoll.pnd"), std::ios::binary) << "66 66 batch\nPlant TERMINAL 01\n";
             testing::SetSyncFault([](const std::string& name) { return name == "vmpoll.dat"; });
             record(steps);
             EXPECT_THROW(TVmpoll(), rtl::Exception);
         },
         {"sync vmpoll.bak"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(Dat(), std::ios::binary | std::ios::trunc) << NumberedRecord(0);
        std::ofstream(Bak(), std::ios::binary | std::ios::trunc) << NumberedRecord(0);
        std::filesystem::remove(kBatchMarkerName);
        std::vector<std::string> steps;
        c.run(steps);
        testing::SetStepObserver({});
        testing::SetSyncFault({});
        EXPECT_EQ(steps, c.expected);
        EXPECT_EQ(std::filesystem::exists(kBatchMarkerName), c.expected.back() != "remove vmpoll.pnd");
        EXPECT_EQ(testing::ReadFileBytes(Dat()), NumberedRecord(0));
        EXPECT_EQ(testing::ReadFileBytes(Bak()), NumberedRecord(0));
    }
}

// A writer that dies takes nothing back itself: the next writer's creation does. Killed right after each
// step of two batches and a record outside any batch, the files then hold exactly the batches whose end
// (the marker renamed to the kept file) was reached, the record outside a batch once it reached the punch
// file, and both files the same records.
TEST_F(PunchFileTest, TheNextWriterCutsBothFilesBackToABatchThatDidNotEnd) {
    const std::string old = NumberedRecords(90, 2);
    int repairs = 0;
    int completions = 0;
    for (int step = 1;; ++step) {
        SCOPED_TRACE("killed after step " + std::to_string(step));
        for (const char* name : {"vmpoll.dat", "vmpoll.bak", "vmpoll.pnd", "vmpoll.one", "vmpoll.two"})
            std::filesystem::remove(name);
        std::ofstream(Dat(), std::ios::binary) << old;
        std::ofstream(Bak(), std::ios::binary) << old + old;
        const int outcome = testing::UnderFileSizeLimit(RLIM_INFINITY, testing::TFileSizeSignal::Ignored, [&] {
            int steps = 0;
            testing::SetStepObserver([&](const std::string&) {
                if (++steps == step) ::kill(::getpid(), SIGKILL);
            });
            TVmpoll writer;
            writer.BeginBatch("Plant TERMINAL 01", "first", "vmpoll.one", 2);
            for (int number : {1, 2}) {
                writer.SetRecord(NumberedRecord(number));
                writer.WriteRecord();
            }
            writer.EndBatch();
            writer.BeginBatch("Plant TERMINAL 02", std::string("second\n\x01", 8), "vmpoll.two", 1);
            writer.SetRecord(NumberedRecord(3));
            writer.WriteRecord();
            writer.EndBatch();
            writer.SetRecord(NumberedRecord(4));  // outside a batch: covered up to the sync
            writer.WriteRecord();
            writer.SyncRecords();
            return 0;
        });
        ASSERT_TRUE(outcome == 0 || outcome == 128 + SIGKILL) << outcome;
        std::string ended;
        if (std::filesystem::exists("vmpoll.one")) ended += NumberedRecords(1, 2);
        if (std::filesystem::exists("vmpoll.two")) ended += NumberedRecord(3);
        const std::string before = testing::ReadFileBytes(Dat());
        const std::string bakBefore = testing::ReadFileBytes(Bak());
        std::string note;
        {
            TVmpoll next;
            note = next.RepairNote();
        }
        repairs += !note.empty();
        completions += note.find("vmpoll.bak BROUGHT IN STEP WITH vmpoll.dat") != std::string::npos;
        const std::string dat = testing::ReadFileBytes(Dat());
        // The record outside a batch stays once it reached the punch file.
        if (dat == old + ended + NumberedRecord(4)) ended += NumberedRecord(4);
        EXPECT_EQ(dat, old + ended);
        EXPECT_EQ(testing::ReadFileBytes(Bak()), old + old + ended);
        EXPECT_EQ(note.empty(), before == dat && bakBefore == testing::ReadFileBytes(Bak())) << note;
        EXPECT_FALSE(std::filesystem::exists(kBatchMarkerName));
        if (std::filesystem::exists("vmpoll.one")) EXPECT_EQ(TVmpoll::KeptText("vmpoll.one"), "first");
        if (std::filesystem::exists("vmpoll.two"))
            EXPECT_EQ(TVmpoll::KeptText("vmpoll.two"), std::string("second\n\x01", 8));
        if (HasFailure() || outcome == 0) {
            EXPECT_EQ(outcome, 0);
            break;
        }
    }
    EXPECT_GT(repairs, 0);
    EXPECT_EQ(completions, 1) << "the kill between the punch file's and the backup's append of record 4";
}

TEST_F(PunchFileTest, ABatchThatDoesNotEndIsTakenBackWhenTheWriterGoes) {
    {
        TVmpoll writer;
        writer.SetRecord(NumberedRecord(1));
        writer.BeginBatch("Plant TERMINAL 01");
        writer.SetRecord(NumberedRecord(2));
        writer.WriteRecord();
        writer.SyncRecords();  // on the disk, but the terminal was not told
    }
    EXPECT_EQ(testing::ReadFileBytes(Dat()), "");
    EXPECT_EQ(testing::ReadFileBytes(Bak()), "");
    EXPECT_FALSE(std::filesystem::exists(kBatchMarkerName));
    // Records outside a batch stay when the writer goes, as they always did.
    {
        TVmpoll writer;
        writer.SetRecord(NumberedRecord(3));
        writer.WriteRecord();
    }
    EXPECT_EQ(testing::ReadFileBytes(Dat()), NumberedRecord(3));
    EXPECT_FALSE(std::filesystem::exists(kBatchMarkerName));
}

TEST_F(PunchFileTest, StartUpRepairOfMarkersThatCutNothing) {
    struct Case {
        const char* name;
        std::string marker;
    };
    const Case cases[] = {
        // The punch file was consumed since: it is never lengthened.
        {"marker beyond the files", "99999 99999\nPlant TERMINAL 01\n"},
        {"marker without its sizes", "Plant"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(Dat(), std::ios::binary | std::ios::trunc) << NumberedRecord(1);
        std::ofstream(Bak(), std::ios::binary | std::ios::trunc) << NumberedRecords(0, 2);
        std::ofstream(root.File("data/vmpoll.pnd"), std::ios::binary) << c.marker;
        TVmpoll writer;
        EXPECT_EQ(writer.RepairNote(), "");
        EXPECT_EQ(testing::ReadFileBytes(Dat()), NumberedRecord(1));
        EXPECT_EQ(testing::ReadFileBytes(Bak()), NumberedRecords(0, 2));
        EXPECT_FALSE(std::filesystem::exists(kBatchMarkerName));
    }
}

// Kept files are named by LOC_ID and SEQ_ID; one named by the terminal's number is taken over under that name,
// unless the new name exists already. Kept files whose terminal is gone are found by their owner.
TEST_F(PunchFileTest, KeptFilesAreNamedByWhatDoesNotChange) {
    std::ofstream("vmpoll.kronos3-07") << "older clock";
    EXPECT_EQ(KeptFileName(kKronosKeptFamily, 3, 41, "07"), "vmpoll.kronos3_41");
    EXPECT_EQ(testing::ReadFileBytes("vmpoll.kronos3_41"), "older clock");
    EXPECT_FALSE(std::filesystem::exists("vmpoll.kronos3-07"));
    std::ofstream("vmpoll.cmi3-02") << "older";
    std::ofstream("vmpoll.cmi3_42") << "newer";
    EXPECT_EQ(KeptFileName(kCmiKeptFamily, 3, 42, "02"), "vmpoll.cmi3_42");
    EXPECT_EQ(testing::ReadFileBytes("vmpoll.cmi3_42"), "newer");

    for (const char* other : {"vmpoll.dat", "vmpoll.pnd", "vmpoll.cmi3_42.new", "vmpoll.kronosx_1", "vmpoll.rej"})
        std::ofstream(other) << "";
    std::vector<TKeptFileOwner> asked;
    const std::vector<std::string> orphans = KeptFilesWithoutTerminal([&](const TKeptFileOwner& owner) {
        asked.push_back(owner);
        return owner.terminal == 41;
    });
    EXPECT_EQ(orphans, (std::vector<std::string>{"vmpoll.cmi3-02", "vmpoll.cmi3_42"}));
    std::vector<std::string> owners;
    for (const TKeptFileOwner& owner : asked)
        owners.push_back(owner.fileName + " " + std::to_string(owner.locId) + (owner.byNumber ? " number " : " id ") +
                         std::to_string(owner.terminal));
    std::sort(owners.begin(), owners.end());
    EXPECT_EQ(owners, (std::vector<std::string>{"vmpoll.cmi3-02 3 number 2", "vmpoll.cmi3_42 3 id 42",
                                                "vmpoll.kronos3_41 3 id 41"}));
}

// The storage program took the punch file between a killed poll and the next: what was written after the
// marker is gone from it. The poller runs the storage after every poll, so a batch usually begins on an empty
// punch file: a backup beyond its marker while the punch file is not beyond its own tells it. A record reaches
// the punch file before the backup, so the backup's whole records beyond the marker went out with the punch
// file: they were stored and stay (a batch taken whole ends as its end would have ended it). The terminal
// sends again what the repair cannot tell was stored, which the line names.
TEST_F(PunchFileTest, StartUpRepairSaysWhenThePunchFileWasTakenSince) {
    const std::string cutBack = "PUNCH FILES CUT BACK AFTER AN INTERRUPTED ";
    const std::string taken = "; vmpoll.dat WAS TAKEN BY THE PUNCH STORAGE SINCE: ";
    const std::string message = "1P05000000101<RS>SD<US>2603051401";
    struct Case {
        const char* name;
        std::string dat;  // the punch file the repair finds
        std::string bak;  // the backup it finds, beginning with record 0
        std::string marker;
        std::string note;
        std::string bakAfter;  // the backup after the repair; the punch file is then empty
        std::string keptAs;    // the file the marker became ("" when it went)
    };
    const std::string part = NumberedRecord(1).substr(0, 30);
    // A batch cut back: the terminal sends its punches again.
    const std::string batchNamed = cutBack +
                                   "BATCH OF Plant TERMINAL 01: 0 BYTES OF vmpoll.dat, 66 BYTES OF vmpoll.bak" + taken +
                                   "THE PUNCHES Plant TERMINAL 01 SENDS AGAIN MAY BE STORED TWICE";
    const Case cases[] = {
        {"a batch whose punch file is shorter than at its start", "", NumberedRecords(0, 2),
         "66 66 batch\nPlant TERMINAL 01\nkept", batchNamed, NumberedRecord(0), ""},
        {"a batch of a marker that does not say its records", "", NumberedRecords(0, 2),
         "0 66 batch\nPlant TERMINAL 01\nkept", batchNamed, NumberedRecord(0), ""},
        {"a CMI message whole in the backup", "", NumberedRecords(0, 2),
         "0 66 batch 1 vmpoll.cmi1_1\nPlant TERMINAL 00\n" + message, "", NumberedRecords(0, 2), "vmpoll.cmi1_1"},
        {"a Kronos batch whole in the backup", "", NumberedRecords(0, 3),
         "0 66 batch 2 vmpoll.kronos1_1\nPlant TERMINAL 01\nA 841 000101\nA 842 000102", "", NumberedRecords(0, 3),
         "vmpoll.kronos1_1"},
        {"a Kronos batch in part in the backup", "", NumberedRecords(0, 2),
         "0 66 batch 2 vmpoll.kronos1_1\nPlant TERMINAL 01\nA 841 000101\nA 842 000102", batchNamed, NumberedRecord(0),
         ""},
        {"a hand reader's record whole in the backup", "", NumberedRecords(0, 2),
         "0 66 records\nPlant TERMINAL 03\n" + NumberedRecord(1), "", NumberedRecords(0, 2), ""},
        {"a hand reader's record in part in the backup", "", NumberedRecord(0) + part,
         "0 66 records\nPlant TERMINAL 03\n" + NumberedRecord(1),
         cutBack + "WRITE OF Plant TERMINAL 03: 0 BYTES OF vmpoll.dat, 30 BYTES OF vmpoll.bak" + taken +
             "THE PUNCH Plant TERMINAL 03 SENDS AGAIN (04000000000120010305140700) MAY BE STORED TWICE",
         NumberedRecord(0), ""},
        {"a hand reader's record not in the backup", "", NumberedRecord(0),
         "66 66 records\nPlant TERMINAL 03\n" + NumberedRecord(1),
         taken.substr(2) + "THE PUNCH Plant TERMINAL 03 SENDS AGAIN (04000000000120010305140700) MAY BE STORED TWICE",
         NumberedRecord(0), ""},
        {"a punch file that was not taken", NumberedRecord(1), NumberedRecords(0, 2),
         "0 66 batch 1 vmpoll.cmi1_1\nPlant TERMINAL 01\nkept",
         cutBack + "BATCH OF Plant TERMINAL 01: 66 BYTES OF vmpoll.dat, 66 BYTES OF vmpoll.bak", NumberedRecord(0), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* kept : {"vmpoll.cmi1_1", "vmpoll.kronos1_1"}) std::filesystem::remove(kept);
        std::ofstream(Dat(), std::ios::binary | std::ios::trunc) << c.dat;
        std::ofstream(Bak(), std::ios::binary | std::ios::trunc) << c.bak;
        std::ofstream(root.File("data/vmpoll.pnd"), std::ios::binary) << c.marker;
        TVmpoll writer;
        EXPECT_EQ(writer.RepairNote(), c.note);
        EXPECT_EQ(testing::ReadFileBytes(Dat()), "");
        EXPECT_EQ(testing::ReadFileBytes(Bak()), c.bakAfter);
        EXPECT_FALSE(std::filesystem::exists(kBatchMarkerName));
        for (const char* kept : {"vmpoll.cmi1_1", "vmpoll.kronos1_1"})
            EXPECT_EQ(std::filesystem::exists(kept), c.keptAs == kept) << kept;
        if (!c.keptAs.empty()) {
            const std::string text = c.marker.substr(c.marker.find('\n', c.marker.find('\n') + 1) + 1);
            EXPECT_EQ(TVmpoll::KeptText(c.keptAs), text);
        }
    }
}

// A take-back whose cut could not be made leaves records in the files: the next record makes the cut first,
// or is refused while it still cannot, so nothing is written on top of them and both files stay alike.
TEST_F(PunchFileTest, ACutNotMadeIsMadeBeforeTheNextRecord) {
    std::ofstream(Dat(), std::ios::binary) << NumberedRecord(0);
    std::ofstream(Bak(), std::ios::binary) << NumberedRecord(0);
    TVmpoll writer;
    writer.SetRecord(NumberedRecord(1));
    writer.WriteRecord();  // not synced: a failure takes it back
    testing::SetCutFault([](const std::string& name) { return name == "vmpoll.bak"; });
    testing::SetOpenFault([](const std::string& name) { return name == "vmpoll.bak"; });
    writer.SetRecord(NumberedRecord(2));
    EXPECT_THROW(writer.WriteRecord(), rtl::Exception);
    testing::SetOpenFault({});
    writer.SetRecord(NumberedRecord(3));
    try {
        writer.WriteRecord();
        ADD_FAILURE() << "written";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Unable to cut back vmpoll.bak file to the records last synced");
    }
    EXPECT_EQ(testing::ReadFileBytes(Bak()), NumberedRecords(0, 2));
    testing::SetCutFault({});
    writer.WriteRecord();
    writer.SyncRecords();
    EXPECT_EQ(testing::ReadFileBytes(Dat()), NumberedRecord(0) + NumberedRecord(3));
    EXPECT_EQ(testing::ReadFileBytes(Bak()), NumberedRecord(0) + NumberedRecord(3));
    EXPECT_FALSE(std::filesystem::exists(kBatchMarkerName));
}

// A hand reader's record outside a batch whose sync failed and whose take-back could not cut the backup: the
// writer tries the cut once more when it goes, as it does for a batch. While the cut still fails the marker
// stays, and the punch files wait for the next writer's repair.
TEST_F(PunchFileTest, ACutNotMadeOutsideABatchIsTriedAgainWhenTheWriterGoes) {
    for (const bool stillRefused : {false, true}) {
        SCOPED_TRACE(stillRefused ? "still refused" : "made at the end");
        std::ofstream(Dat(), std::ios::binary | std::ios::trunc) << NumberedRecord(0);
        std::ofstream(Bak(), std::ios::binary | std::ios::trunc) << NumberedRecord(0);
        std::filesystem::remove(kBatchMarkerName);
        {
            TVmpoll writer;
            writer.SetRecord(NumberedRecord(1));
            writer.WriteRecord("Plant TERMINAL 03");
            testing::SetCutFault([](const std::string& name) { return name == "vmpoll.bak"; });
            testing::SetSyncFault([](const std::string& name) { return name == "vmpoll.bak"; });
            EXPECT_THROW(writer.SyncRecords(), rtl::Exception);
            testing::SetSyncFault({});
            if (!stillRefused) testing::SetCutFault({});
            EXPECT_EQ(testing::ReadFileBytes(Bak()), NumberedRecords(0, 2));
        }
        testing::SetCutFault({});
        const std::string left = stillRefused ? NumberedRecords(0, 2) : NumberedRecord(0);
        EXPECT_EQ(testing::ReadFileBytes(Dat()), left);
        EXPECT_EQ(testing::ReadFileBytes(Bak()), left);
        EXPECT_EQ(std::filesystem::exists(kBatchMarkerName), stillRefused);
        EXPECT_TRUE(TVmpoll::RepairPending() == stillRefused);
    }
}

TEST_F(PunchFileTest, RecordsAreSyncedInBothFilesOnceEach) {
    std::vector<std::string> synced;
    testing::SetSyncObserver([&](const std::string& name) { synced.push_back(name); });
    TVmpoll writer;
    writer.SyncRecords();  // nothing written yet
    EXPECT_TRUE(synced.empty());
    writer.WriteRecord();
    writer.WriteRecord();
    writer.SyncRecords();
    EXPECT_EQ(synced, (std::vector<std::string>{"vmpoll.dat", "vmpoll.bak"}));
    writer.SyncRecords();  // nothing new
    EXPECT_EQ(synced.size(), 2u);
    writer.WriteRecord();
    writer.SyncRecords();
    EXPECT_EQ(synced.size(), 4u);
}

TEST_F(PunchFileTest, WriteBufToDiskErrors) {
    try {
        WriteBufToDisk("x", 1, "missing/raw.log");
        FAIL() << "written";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Unable to open missing/raw.log file in WriteBufToDisk");
    }

    AppendLine("first", "raw.log");
    EXPECT_EQ(testing::ReadFileBytes(root.File("data/raw.log")), "first\r\n");

    // A file-size limit at the file's size makes the next write fail.
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous;
    limit.rlim_cur = 7;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    std::string message;
    try {
        AppendLine("second", "raw.log");
    } catch (const rtl::Exception& e) {
        message = e.Message();
    }
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(message, "Error writing raw.log file in WriteBufToDisk");
    // The file is closed again: a share-deny open succeeds.
    EXPECT_TRUE(win::ExclusiveFile::Open(root.File("data/raw.log"), win::ShareOpenMode::ReadWrite));
}

class AccessControlTest : public poller::testing::PollerTest {};

TEST_F(AccessControlTest, SwipeBecomesOneRow) {
    installation_->Commit();
    TAccessControl writer;
    writer.SetLocName("Main Gate");
    writer.SetTermName("Door");
    writer.SetProgram("");
    writer.SetEmpNumber("");
    writer.SetTermNumber("7");
    EXPECT_EQ(writer.TermNumber(), "07");
    writer.SetTermNumber("123");
    EXPECT_EQ(writer.TermNumber(), "07");
    writer.SetTermNumber("12");
    EXPECT_EQ(writer.TermNumber(), "12");
    writer.SetTermNumber("7");

    const std::string record =
        "04"
        "0001234567"
        "2001"
        "03"
        "05"
        "14"
        "07"
        "50" +
        Blanks(38) + "\r\n";
    writer.LoadFromPunchRecord(record);
    EXPECT_TRUE(writer.Post());

    // A date the record cannot hold is a refused row, not an error.
    writer.LoadFromPunchRecord("04000123456720011305140750");
    EXPECT_FALSE(writer.Post());

    db::TtbTable table;
    table.SetDatabaseName("Time & Attendance");
    table.SetTableName("ACCESS_CONTROL");
    table.Open();
    ASSERT_EQ(table.RecordCount(), 1);
    table.First();
    EXPECT_EQ(table.FieldByName("LocName")->AsString(), "Main Gate");
    EXPECT_EQ(table.FieldByName("TermNumber")->AsString(), "07");
    EXPECT_EQ(table.FieldByName("TermName")->AsString(), "Door");
    EXPECT_EQ(table.FieldByName("TermType")->AsString(), "04");
    EXPECT_EQ(table.FieldByName("BadgeNumber")->AsString(), "001234567");
    EXPECT_EQ(table.FieldByName("EmpNumber")->AsString(), "");
    EXPECT_EQ(table.FieldByName("SwipeDate")->AsDateTime(), rtl::EncodeDate(2001, 3, 5));
    EXPECT_EQ(table.FieldByName("SwipeTime")->AsInteger(), 847);
    EXPECT_EQ(table.FieldByName("SwipeType")->AsInteger(), 50);
}

// Owed rows that a killed poller may have posted: a row held is matched once, by location, terminal, badge,
// swipe date, time and type as the table stores them (the location's name cut to its field).
TEST_F(AccessControlTest, OwedRowsAreNotPostedAgainAsOftenAsTheTableHoldsThem) {
    installation_->Commit();
    const std::string punch101 = "04000000010120010305140750";
    const std::string punch102 = "04000000010220010305140850";
    const std::string punch103 = "04000000010320010305140950";
    auto writer = [](const std::string& location) {
        auto w = std::make_unique<TAccessControl>();
        w->SetLocName(location);
        w->SetTermName("Door");
        w->SetTermNumber("07");
        return w;
    };
    const std::string gate = "The Main Gate Of The North Plant";
    auto held = writer(gate);
    held->LoadFromPunchRecord(punch101);
    ASSERT_TRUE(held->Post());
    auto elsewhere = writer("Warehouse");
    elsewhere->LoadFromPunchRecord(punch102);
    ASSERT_TRUE(elsewhere->Post());

    writer(gate)->PostOwed({punch101, punch101, punch102, punch103});

    db::TtbTable table;
    table.SetDatabaseName("Time & Attendance");
    table.SetTableName("ACCESS_CONTROL");
    table.Open();
    std::vector<std::string> rows;
    for (table.First(); !table.Eof(); table.Next())
        rows.push_back(table.FieldByName("LocName")->AsString().substr(0, 3) + " " +
                       table.FieldByName("BadgeNumber")->AsString());
    EXPECT_EQ(rows, (std::vector<std::string>{"The 000000101", "War 000000102", "The 000000101", "The 000000102",
                                              "The 000000103"}));
}

// An owed row keeps the names it was stored under: a location renamed or a terminal renumbered before the
// next poll neither posts it again under the new names nor posts it under them.
TEST_F(AccessControlTest, OwedRowsGoUnderTheNamesTheyWereStoredUnder) {
    installation_->Commit();
    const std::string punch101 = "04000000010120010305140750";
    const std::string punch102 = "04000000010220010305140850";
    auto writer = [](const std::string& location, const std::string& number) {
        auto w = std::make_unique<TAccessControl>();
        w->SetLocName(location);
        w->SetTermName("Door");
        w->SetTermNumber(number);
        return w;
    };
    auto before = writer("Plant", "07");
    const std::string owed101 = before->OwedText(punch101 + Blanks(38) + "\r\n");
    const std::string owed102 = before->OwedText(punch102);
    before->LoadFromPunchRecord(punch101);
    ASSERT_TRUE(before->Post());  // posted before the kill

    auto after = writer("North Plant", "08");
    after->PostOwed({owed101, owed102});
    after->LoadFromPunchRecord("04000000010320010305140950");
    after->Post();  // a row of the next poll goes under the names set

    db::TtbTable table;
    table.SetDatabaseName("Time & Attendance");
    table.SetTableName("ACCESS_CONTROL");
    table.Open();
    std::vector<std::string> rows;
    for (table.First(); !table.Eof(); table.Next())
        rows.push_back(table.FieldByName("LocName")->AsString() + " " + table.FieldByName("TermNumber")->AsString() +
                       " " + table.FieldByName("BadgeNumber")->AsString());
    EXPECT_EQ(rows, (std::vector<std::string>{"Plant 07 000000101", "Plant 07 000000102", "North Plant 08 000000103"}));
}

TEST_F(AccessControlTest, UnreadableFieldsAndAMissingTable) {
    installation_->Commit();
    {
        TAccessControl writer;
        writer.LoadFromPunchRecord(
            "04000123456720010305"
            "xx"
            "07"
            "50");
        EXPECT_TRUE(writer.Post());
    }
    db::TtbTable table;
    table.SetDatabaseName("Time & Attendance");
    table.SetTableName("ACCESS_CONTROL");
    table.Open();
    table.First();
    EXPECT_EQ(table.FieldByName("SwipeTime")->AsInteger(), 7);
    table.Close();

    // Without the table the writer still exists and answers false.
    std::filesystem::remove(win::MapPath("C:\\APPS\\HORALIS\\f_acsctl.btr"));
    TAccessControl writer;
    writer.LoadFromPunchRecord("04000123456720010305140750");
    EXPECT_FALSE(writer.Post());
}

}  // namespace
}  // namespace poller
