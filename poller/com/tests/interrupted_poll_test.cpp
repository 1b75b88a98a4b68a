// Polls of a Kronos clock and a CMI terminal cut short every way the punch files can meet: the poller killed
// right after each step of a poll (each exchange on the line, each write, sync, cut or rename of a file), a
// sync the disk refuses, a clock that does not clear, terminals that never end their data, and answers that
// pass their check but are no punches. Then a poll that completes: every punch is in both punch files exactly
// once, and at an access-control clock each stored punch has one access row.
//
// A killed poll runs in a forked child whose line peer forwards every write to the simulator's engine in the
// test process over a socket pair, so the terminal remembers what the child told it after the child is gone.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <set>

#include "platform/comm/LinePeer.h"
#include "platform/db/TField.h"
#include "platform/db/TtbTable.h"
#include "platform/testing/SuiteTable.h"
#include "platform/win/IniFile.h"
#include "poller/cmi/TCmi.h"
#include "poller/com/tests/ComFixture.h"
#include "poller/kronos/TKronos.h"
#include "poller/punch/FileHelpers.h"
#include "poller/punch/TVmpoll.h"
#include "tools/termsim/CmiEngine.h"
#include "tools/termsim/KronosEngine.h"

namespace poller::testing {
namespace {

enum class TFamily { Kronos, Cmi };

void PrintTo(TFamily family, std::ostream* out) { *out << (family == TFamily::Kronos ? "Kronos" : "Cmi"); }

constexpr int kPunches = 8;
// A kill test polls twice per step: three punches give each window a first, a middle and a last punch.
constexpr int kKilledPunches = 3;

// The badge of punch i (1 to kPunches) as the punch record holds it.
std::string RecordBadge(int i) { return "0000000" + std::to_string(100 + i); }

std::vector<std::string> AllBadges(int count = kPunches) {
    std::vector<std::string> badges;
    for (int i = 1; i <= count; ++i) badges.push_back(RecordBadge(i));
    return badges;
}

// The badges of a punch file's records; "<part>" for a piece of a record.
std::vector<std::string> Badges(const std::string& file) {
    const std::string bytes = ReadFileBytes(file);
    std::vector<std::string> badges;
    for (size_t at = 0; at < bytes.size(); at += kPunchRecordLength) {
        const std::string record = bytes.substr(at, kPunchRecordLength);
        badges.push_back(record.size() == kPunchRecordLength && record.substr(64) == "\r\n" ? record.substr(2, 10)
                                                                                            : "<part>");
    }
    return badges;
}

// Bytes over a stream socket, whole or not at all.
bool SendAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
bool ReceiveAll(int fd, void* data, size_t size) {
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::recv(fd, bytes, size, 0);
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
bool SendText(int fd, char kind, const std::string& text) {
    const uint32_t size = static_cast<uint32_t>(text.size());
    return SendAll(fd, &kind, 1) && SendAll(fd, &size, sizeof size) && SendAll(fd, text.data(), text.size());
}
bool ReceiveText(int fd, char& kind, std::string& text) {
    uint32_t size = 0;
    if (!ReceiveAll(fd, &kind, 1) || !ReceiveAll(fd, &size, sizeof size)) return false;
    text.assign(size, '\0');
    return ReceiveAll(fd, text.data(), size);
}

// The child's end of the line: every event goes to the engine in the parent and the answer comes back. The
// child dies right after its killAt-th step, counting line exchanges and file steps alike.
class ForwardingPeer : public comm::TLinePeer {
public:
    ForwardingPeer(int fd, int killAt) : fd_(fd), killAt_(killAt) {}
    std::string Receive(std::string_view bytes) override {
        const std::string answer = Exchange('R', std::string(bytes));
        Step();
        return answer;
    }
    void LineOpened() override { Exchange('O', {}); }
    void LineClosed() override { Exchange('C', {}); }
    void Step() {
        if (++steps_ == killAt_) ::kill(::getpid(), SIGKILL);
    }

private:
    std::string Exchange(char kind, const std::string& bytes) {
        std::string answer;
        char ignored = 0;
        if (!SendText(fd_, kind, bytes) || !ReceiveText(fd_, ignored, answer)) ::_exit(97);
        return answer;
    }
    int fd_;
    int killAt_;
    int steps_ = 0;
};

class InterruptedPollTest : public ComTest {
protected:
    InterruptedPollTest() {
        RegisterKronosDriver();
        RegisterCmiDriver();
        win::TIniFile("HORALIS.INI").WriteString("Serial Ports", "Com1", "peer:line");
    }
    ~InterruptedPollTest() override {
        form.reset();
        comm::UnregisterPeer("line");
        SetStepObserver({});
        SetSyncFault({});
    }

    // Location 1 "Plant" with one terminal of the family (usage 1: no access rows; 0: access control).
    void AddTerminal(TFamily family, int usage = 1) {
        family_ = family;
        AddLocation(1, "Plant", family == TFamily::Kronos ? 2 : 4);
        Table("BIO_TERMINAL")
            .Integer("SEQ_ID", 1)
            .Integer("LOC_ID", 1)
            .Text("TERM_ADDR", family == TFamily::Kronos ? "1" : "00")
            .Text("TERM_NAME", "Door")
            .Integer("TERM_USAGE", usage)
            .Post();
        if (family == TFamily::Cmi)
            Table("BIO_TERM2").Integer("SEQ_ID", 1).Text("APP_NAME", "DEMO.cmi").Boolean("HAS_APP", true).Post();
    }

    // A terminal holding punches of badges 101 up, minute by minute, and the scenario's further lines.
    static std::string Scenario(TFamily family, int punches, const std::string& more = "") {
        std::string scenario;
        if (family == TFamily::Kronos) {
            scenario = "[clock 1]\nline Z 5907\n";
            for (int i = 1; i <= punches; ++i)
                scenario += "line A " + std::to_string(840 + i) + " 000" + std::to_string(100 + i) + "\n";
        } else {
            scenario = "[terminal 0]\n";
            for (int i = 1; i <= punches; ++i)
                scenario += "punch 50 000" + std::to_string(100 + i) + " 260305140" + std::to_string(i) + "\n";
        }
        return scenario + more;
    }

    // A fresh terminal and empty punch folder: no punch file, marker or kept file.
    void StartEngine(const std::string& scenario) {
        comm::UnregisterPeer("line");
        if (family_ == TFamily::Kronos)
            engine_ = std::make_unique<termsim::TKronosEngine>(termsim::Scenario::Parse(scenario));
        else
            engine_ = std::make_unique<termsim::TCmiEngine>(termsim::Scenario::Parse(scenario));
        comm::RegisterPeer("line", engine_.get());
        for (const auto& entry : std::filesystem::directory_iterator("."))
            if (entry.path().filename().string().rfind("vmpoll.", 0) == 0) std::filesystem::remove(entry.path());
    }

    std::vector<std::string> Poll() { return PollEveryTerminal(form); }

    // A poll in a child killed right after its killAt-th step (never when killAt is 0), or right after the
    // file step named killAfter ("sync vmpoll.rej") the occurrence-th time; the answer is the child's exit code,
    // or 128 + the signal that ended it.
    int PollKilledAt(int killAt, const std::string& killAfter = "", int occurrence = 1) {
        Locations();  // the data module is open before the fork
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return -1;
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pair[0]);
            ForwardingPeer peer(pair[1], killAt);
            comm::RegisterPeer("line", &peer);
            int seen = 0;
            SetStepObserver([&peer, &killAfter, &seen, occurrence](const std::string& step) {
                if (step == killAfter && ++seen == occurrence) ::kill(::getpid(), SIGKILL);
                peer.Step();
            });
            Poll();
            std::fflush(nullptr);
            ::_exit(0);
        }
        ::close(pair[1]);
        char kind = 0;
        std::string bytes;
        while (ReceiveText(pair[0], kind, bytes)) {
            std::string answer;
            if (kind == 'R') answer = engine_->Receive(bytes);
            if (kind == 'O') engine_->LineOpened();
            if (kind == 'C') engine_->LineClosed();
            if (!SendText(pair[0], 'A', answer)) break;
        }
        ::close(pair[0]);
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
        if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The badges of the access rows as the punch records hold them, in the order written; `empty` empties
    // the table afterwards.
    static std::vector<std::string> AccessBadges(bool empty = false) {
        std::vector<std::string> badges = AccessRowBadges(empty);
        for (std::string& badge : badges) badge = "0" + badge;
        return badges;
    }

    static bool HasLine(const std::vector<std::string>& lines, const std::string& part) {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    static int CountLines(const std::vector<std::string>& lines, const std::string& part) {
        int count = 0;
        for (const std::string& line : lines) count += line.find(part) != std::string::npos;
        return count;
    }

    TFamily family_ = TFamily::Kronos;
    std::unique_ptr<termsim::TEngine> engine_;
    ui::FormPtr<TfrmCom> form;
};

class KillAtEveryStepTest : public InterruptedPollTest, public ::testing::WithParamInterface<TFamily> {};

TEST_P(KillAtEveryStepTest, TheNextPollStoresEveryPunchOnce) {
    AddTerminal(GetParam());
    int repaired = 0;
    for (int step = 1;; ++step) {
        SCOPED_TRACE("killed after step " + std::to_string(step));
        StartEngine(Scenario(GetParam(), kKilledPunches));
        const int outcome = PollKilledAt(step);
        ASSERT_TRUE(outcome == 0 || outcome == 128 + SIGKILL) << outcome;
        const std::vector<std::string> log = Poll();
        repaired += HasLine(log, "PUNCH FILES CUT BACK");
        EXPECT_TRUE(HasLine(log, "RECEIVED ALL TRANSACTION DATA") || HasLine(log, "NO TRANSACTION DATA AVAILABLE"))
            << Joined(log);
        EXPECT_EQ(Badges(kPunchFileName), AllBadges(kKilledPunches));
        EXPECT_EQ(Badges(kPunchBackupName), AllBadges(kKilledPunches));
        EXPECT_FALSE(std::filesystem::exists(kBatchMarkerName));
        if (HasFailure() || outcome == 0) break;  // the poll that was never killed ends the cases
        ASSERT_LT(step, 1000);
    }
    // Some kills fell between a record's write and the acknowledgement: the next poll cut those back.
    EXPECT_GT(repaired, 0);
}

INSTANTIATE_TEST_SUITE_P(Families, KillAtEveryStepTest, ::testing::Values(TFamily::Kronos, TFamily::Cmi),
                         [](const ::testing::TestParamInfo<TFamily>& info) {
                             return info.param == TFamily::Kronos ? "Kronos" : "Cmi";
                         });

// An access-control terminal (a clock clearing its buffer after a poll or not, a CMI terminal): whatever step
// the poller died after, once the next poll is done every punch record in the punch file has one access row,
// and no other row exists.
struct AccessRowCase {
    const char* name;
    TFamily family;
    bool clears;  // a clock told to clear its buffer after the poll
};

void PrintTo(const AccessRowCase& c, std::ostream* out) { *out << c.name; }

class AccessRowTest : public InterruptedPollTest, public ::testing::WithParamInterface<AccessRowCase> {};

TEST_P(AccessRowTest, EveryStoredPunchHasOneAccessRowWhereverThePollerWasKilled) {
    const AccessRowCase& c = GetParam();
    host.clearKronosFifo = c.clears;
    AddTerminal(c.family, 0);
    for (int step = 1;; ++step) {
        SCOPED_TRACE("killed after step " + std::to_string(step));
        StartEngine(Scenario(c.family, kKilledPunches));
        AccessBadges(true);
        const int outcome = PollKilledAt(step);
        ASSERT_TRUE(outcome == 0 || outcome == 128 + SIGKILL) << outcome;
        Poll();
        std::vector<std::string> stored = Badges(kPunchFileName);
        std::vector<std::string> rows = AccessBadges();
        if (c.clears) {
            EXPECT_EQ(stored, AllBadges(kKilledPunches));
        }
        std::sort(stored.begin(), stored.end());
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, stored);
        if (HasFailure() || outcome == 0) break;  // the poll that was never killed ends the cases
        ASSERT_LT(step, 1000);
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, AccessRowTest,
                         ::testing::Values(AccessRowCase{"KronosClearsItsBuffer", TFamily::Kronos, true},
                                           AccessRowCase{"KronosKeepsItsBuffer", TFamily::Kronos, false},
                                           AccessRowCase{"Cmi", TFamily::Cmi, true}),
                         [](const ::testing::TestParamInfo<AccessRowCase>& info) { return info.param.name; });

class FailedSyncTest : public InterruptedPollTest, public ::testing::WithParamInterface<TFamily> {};

TEST_P(FailedSyncTest, TheRecordsAreTakenBackAndStoredOnceByTheNextPoll) {
    AddTerminal(GetParam());
    for (const char* failing : {kPunchFileName, kPunchBackupName}) {
        SCOPED_TRACE(failing);
        StartEngine(Scenario(GetParam(), kPunches));
        SetSyncFault([&](const std::string& name) { return name == failing; });
        const std::vector<std::string> first = Poll();
        SetSyncFault({});
        EXPECT_TRUE(HasLine(first, "Error syncing " + std::string(failing) + " file to disk")) << Joined(first);
        EXPECT_EQ(Badges(kPunchFileName), std::vector<std::string>());
        EXPECT_EQ(Badges(kPunchBackupName), std::vector<std::string>());
        // The disk did not take the cut either: the marker stays, and the next poll forces both files out first.
        EXPECT_TRUE(std::filesystem::exists(kBatchMarkerName));
        Poll();
        EXPECT_EQ(Badges(kPunchFileName), AllBadges());
        EXPECT_EQ(Badges(kPunchBackupName), AllBadges());
        EXPECT_FALSE(std::filesystem::exists(kBatchMarkerName));
    }
}

INSTANTIATE_TEST_SUITE_P(Families, FailedSyncTest, ::testing::Values(TFamily::Kronos, TFamily::Cmi),
                         [](const ::testing::TestParamInfo<TFamily>& info) {
                             return info.param == TFamily::Kronos ? "Kronos" : "Cmi";
                         });

TEST_F(InterruptedPollTest, AClockThatFailsToClearHasItsStoredPunchesSkippedAtTheNextPoll) {
    AddTerminal(TFamily::Kronos);
    StartEngine(Scenario(TFamily::Kronos, kPunches - 1, "fault fail-clear\n"));
    const std::vector<std::string> first = Poll();
    EXPECT_TRUE(HasLine(first, "TERMINAL 01: ERROR, FIFO NOT CLEARED.")) << Joined(first);
    EXPECT_EQ(Badges(kPunchFileName), AllBadges(kPunches - 1));

    // The clock still holds its report, and punched once more since.
    auto& engine = static_cast<termsim::TKronosEngine&>(*engine_);
    engine.FindClock(1)->lines.push_back("A " + std::to_string(840 + kPunches) + " 000" +
                                         std::to_string(100 + kPunches));
    engine.FindClock(1)->faults.failClear = false;
    const std::vector<std::string> second = Poll();
    EXPECT_TRUE(HasLine(second, "TERMINAL 01: " + std::to_string(kPunches) +
                                    " TRANSACTIONS REPEAT THOSE STORED AT AN EARLIER POLL (" +
                                    std::to_string(kPunches - 1) + " PUNCH RECORDS), NOT STORED AGAIN"))
        << Joined(second);
    EXPECT_EQ(Badges(kPunchFileName), AllBadges());
    EXPECT_EQ(Badges(kPunchBackupName), AllBadges());
    EXPECT_TRUE(form->FailedLocations().empty());

    // Cleared now: the kept lines are gone, and a third poll finds nothing.
    EXPECT_TRUE(engine.FindClock(1)->lines.empty());
    Poll();
    EXPECT_EQ(Badges(kPunchFileName), AllBadges());
}

// The kept file goes with the terminal's record, not its number: a clock renumbered after a poll whose clear
// failed still has its stored lines skipped; once the terminal is deleted, the next poll names its kept file.
TEST_F(InterruptedPollTest, AKeptFileFollowsItsTerminalAndOneWithoutItIsNamed) {
    AddTerminal(TFamily::Kronos);
    StartEngine(Scenario(TFamily::Kronos, kPunches, "fault fail-clear\n"));
    Poll();
    EXPECT_EQ(Badges(kPunchFileName), AllBadges());

    auto& engine = static_cast<termsim::TKronosEngine&>(*engine_);
    const termsim::KronosClock renumbered = *engine.FindClock(1);
    engine.AddClock(7) = renumbered;
    engine.FindClock(7)->address = 7;
    {
        const auto terminals = testsupport::OpenSuiteTable("BIO_TERMINAL");
        terminals->First();
        terminals->Edit();
        terminals->FieldByName("TERM_ADDR")->SetAsString("7");
        terminals->Post();
    }
    const std::vector<std::string> second = Poll();
    EXPECT_TRUE(HasLine(second, "TERMINAL 07: " + std::to_string(kPunches + 1) +
                                    " TRANSACTIONS REPEAT THOSE STORED AT AN EARLIER POLL"))
        << Joined(second);
    EXPECT_EQ(Badges(kPunchFileName), AllBadges());
    EXPECT_EQ(Badges(kPunchBackupName), AllBadges());
    EXPECT_TRUE(std::filesystem::exists("vmpoll.kronos1_1"));

    testsupport::OpenSuiteTable("BIO_TERMINAL")->EmptyTable();
    const std::vector<std::string> third = Poll();
    EXPECT_EQ(CountLines(third, "vmpoll.kronos1_1: KEPT FOR A TERMINAL THAT NO LONGER EXISTS, NOT READ"), 1)
        << Joined(third);
}

// A punch message refused at one poll and offered again identical at the next is the terminal's own: taken
// into the reject file once, so that the punches behind it come.
TEST_F(InterruptedPollTest, ARefusedMessageOfferedAgainNoLongerHoldsThePunchesBehindIt) {
    AddTerminal(TFamily::Cmi);
    const std::string refused = "1P05000<08>000<01>   <RS>SD<US>2026121409";
    StartEngine("[terminal 0]\nmessage " + refused + "\n" + Scenario(TFamily::Cmi, 3).substr(13));
    const std::vector<std::string> first = Poll();
    EXPECT_EQ(CountLines(first, "TERMINAL 00: REFUSED TRANSACTION 1 (" + refused + "), BADGE IS NOT DIGITS"), 1)
        << Joined(first);
    EXPECT_EQ(form->FailedLocations(), std::vector<std::string>{"Plant"});
    EXPECT_EQ(Badges(kPunchFileName), std::vector<std::string>());

    const std::vector<std::string> second = Poll();
    EXPECT_EQ(CountLines(second, "TERMINAL 00: REFUSED TRANSACTION (" + refused +
                                     "), BADGE IS NOT DIGITS, OFFERED AGAIN: ACKNOWLEDGED AND KEPT IN vmpoll.rej, "
                                     "NOT STORED"),
              1)
        << Joined(second);
    EXPECT_EQ(form->FailedLocations(), std::vector<std::string>{"Plant"});
    EXPECT_EQ(Badges(kPunchFileName), AllBadges(3));
    EXPECT_EQ(Badges(kPunchBackupName), AllBadges(3));

    const std::vector<std::string> third = Poll();
    EXPECT_TRUE(form->FailedLocations().empty()) << Joined(third);
    EXPECT_EQ(Badges(kPunchFileName), AllBadges(3));
    EXPECT_EQ(ReadFileBytes("vmpoll.rej"), "Plant TERMINAL 00: " + refused + "\r\n");
}

// The storage program run by hand after a poll killed inside a batch. The poller runs the storage at the end
// of every poll, so the batch began on an empty punch file and only the backup shows what it wrote. A record
// reaches the punch file before the backup: a batch whole in the backup went out whole with the punch file and
// was stored, so the next poll keeps it as its end would have (a clock's report is skipped by the kept lines, a
// CMI message is the last one taken). A batch the backup holds in part is cut back: the next poll says that
// the punches the terminal sends again may be stored twice.
struct StorageByHandCase {
    const char* name;
    TFamily family;
    int killedAfter;  // the backup's append after which the poller is killed
    const char* line;
    bool named;  // the "MAY BE STORED TWICE" line
    std::vector<std::string> taken;
    std::vector<std::string> next;  // what the next poll stores
};

void PrintTo(const StorageByHandCase& c, std::ostream* out) { *out << c.name; }

class StorageByHandTest : public InterruptedPollTest, public ::testing::WithParamInterface<StorageByHandCase> {};

TEST_P(StorageByHandTest, TheNextPollStoresWhatTheStorageTookOnceOrNamesIt) {
    const StorageByHandCase& c = GetParam();
    AddTerminal(c.family);
    StartEngine(Scenario(c.family, kKilledPunches));
    ASSERT_EQ(PollKilledAt(0, "write vmpoll.bak", c.killedAfter), 128 + SIGKILL);
    EXPECT_EQ(Badges(kPunchFileName), c.taken);
    std::filesystem::resize_file(kPunchFileName, 0);  // taken by the storage program

    const std::vector<std::string> log = Poll();
    EXPECT_EQ(CountLines(log, c.line), 1) << Joined(log);
    EXPECT_EQ(CountLines(log, "MAY BE STORED TWICE"), c.named ? 1 : 0) << Joined(log);
    EXPECT_EQ(Badges(kPunchFileName), c.next);
    std::vector<std::string> stored = c.taken;
    stored.insert(stored.end(), c.next.begin(), c.next.end());
    EXPECT_EQ(Badges(kPunchBackupName), c.named ? AllBadges(kKilledPunches) : stored);
    EXPECT_FALSE(std::filesystem::exists(kBatchMarkerName));
}

const StorageByHandCase kStorageByHandCases[] = {
    {"KronosReportInPart", TFamily::Kronos, 1,
     "PUNCH FILES CUT BACK AFTER AN INTERRUPTED BATCH OF Plant TERMINAL 01: 0 BYTES OF vmpoll.dat, 66 BYTES OF "
     "vmpoll.bak; vmpoll.dat WAS TAKEN BY THE PUNCH STORAGE SINCE: THE PUNCHES Plant TERMINAL 01 SENDS AGAIN MAY BE "
     "STORED TWICE",
     true, AllBadges(1), AllBadges(kKilledPunches)},
    {"KronosReportWhole",
     TFamily::Kronos,
     kKilledPunches,
     "TERMINAL 01: 4 TRANSACTIONS REPEAT THOSE STORED AT AN EARLIER POLL (3 PUNCH RECORDS), NOT STORED AGAIN",
     false,
     AllBadges(kKilledPunches),
     {}},
    {"CmiMessage",
     TFamily::Cmi,
     1,
     "TERMINAL 00: SAME AS THE LAST TRANSACTION TAKEN, NOT STORED (1P05000000101<RS>SD<US>2603051401)",
     false,
     AllBadges(1),
     {RecordBadge(2), RecordBadge(3)}},
};

INSTANTIATE_TEST_SUITE_P(Batches, StorageByHandTest, ::testing::ValuesIn(kStorageByHandCases),
                         [](const ::testing::TestParamInfo<StorageByHandCase>& info) { return info.param.name; });

// A bad card swiped twice gives the same refused message twice: each is set aside at its second offer, and
// each is a line of the reject file, as the log says.
TEST_F(InterruptedPollTest, TheSameRefusedMessageTwiceIsTwoLinesOfTheRejectFile) {
    AddTerminal(TFamily::Cmi);
    const std::string refused = "1P05000<08>000<01>   <RS>SD<US>2026121409";
    StartEngine("[terminal 0]\nmessage " + refused + "\npunch 50 000101 2603051401\nmessage " + refused +
                "\npunch 50 000102 2603051402\n");
    int keptLines = 0;
    for (int poll = 1; poll <= 4; ++poll) keptLines += CountLines(Poll(), "KEPT IN vmpoll.rej");
    EXPECT_EQ(keptLines, 2);
    EXPECT_EQ(ReadFileBytes("vmpoll.rej"),
              "Plant TERMINAL 00: " + refused + "\r\nPlant TERMINAL 00: " + refused + "\r\n");
    EXPECT_EQ(Badges(kPunchFileName), AllBadges(2));
    EXPECT_TRUE(form->FailedLocations().empty());
}

// A poller killed between a set-aside message's reject line and its acknowledgement; another terminal sets a
// message aside before the first is offered again: each message is one line.
TEST_F(InterruptedPollTest, AMessageSetAsideIsOneLineWhateverCameBetweenItsLineAndItsAcknowledgement) {
    AddTerminal(TFamily::Cmi);
    Table("BIO_TERMINAL")
        .Integer("SEQ_ID", 2)
        .Integer("LOC_ID", 1)
        .Text("TERM_ADDR", "01")
        .Text("TERM_NAME", "Back")
        .Integer("TERM_USAGE", 1)
        .Post();
    Table("BIO_TERM2").Integer("SEQ_ID", 2).Text("APP_NAME", "DEMO.cmi").Boolean("HAS_APP", true).Post();
    const std::string first = "1P05000<08>000<01>   <RS>SD<US>2026121409";
    const std::string second = "1P05000000101<RS>SD<US>26<02>3051407";
    StartEngine("[terminal 0]\nmessage " + first + "\n[terminal 1]\nmessage " + second + "\n");
    Poll();  // both refused once
    ASSERT_EQ(PollKilledAt(0, "sync vmpoll.rej"), 128 + SIGKILL);
    EXPECT_EQ(ReadFileBytes("vmpoll.rej"), "Plant TERMINAL 00: " + first + "\r\n");

    // Terminal 00 does not answer: terminal 01 sets its message aside first.
    auto& engine = static_cast<termsim::TCmiEngine&>(*engine_);
    engine.FindTerminal(0)->faults.ignoredSelects = 11;
    Poll();
    const std::vector<std::string> last = Poll();
    EXPECT_EQ(CountLines(last, "TERMINAL 00: REFUSED TRANSACTION (" + first +
                                   "), BADGE IS NOT DIGITS, OFFERED AGAIN: "
                                   "ACKNOWLEDGED AND KEPT IN vmpoll.rej"),
              1)
        << Joined(last);
    EXPECT_EQ(ReadFileBytes("vmpoll.rej"), "Plant TERMINAL 00: " + first + "\r\nPlant TERMINAL 01: " + second + "\r\n");
    EXPECT_TRUE(engine.FindTerminal(0)->messages.empty());
    EXPECT_TRUE(engine.FindTerminal(1)->messages.empty());
    EXPECT_FALSE(std::filesystem::exists("vmpoll.ref1_1"));
}

struct EndlessCase {
    const char* name;
    const char* faults;
    int stored;        // punch records in the punch file after the poll
    const char* line;  // the one line that tells what happened
    bool failed;       // the location failed (exit status 5 of an unattended run)
};

void PrintTo(const EndlessCase& c, std::ostream* out) { *out << c.name; }

class CmiPeerTest : public InterruptedPollTest, public ::testing::WithParamInterface<EndlessCase> {};

TEST_P(CmiPeerTest, ThePollEndsWithinItsBoundAndStoresEachPunchOnce) {
    const EndlessCase& c = GetParam();
    AddTerminal(TFamily::Cmi);
    StartEngine(Scenario(TFamily::Cmi, 3, c.faults));
    const std::vector<std::string> log = Poll();
    EXPECT_EQ(CountLines(log, c.line), 1) << Joined(log);
    const std::vector<std::string> badges = Badges(kPunchFileName);
    EXPECT_EQ(static_cast<int>(badges.size()), c.stored);
    EXPECT_EQ(std::set<std::string>(badges.begin(), badges.end()).size(), badges.size()) << "a punch stored twice";
    EXPECT_EQ(Badges(kPunchBackupName), badges);
    EXPECT_EQ(form->FailedLocations(), c.failed ? std::vector<std::string>{"Plant"} : std::vector<std::string>());
    EXPECT_EQ(HasLine(log, "RECEIVED ALL TRANSACTION DATA"), !c.failed) << Joined(log);
}

const EndlessCase kEndlessCases[] = {
    {"IgnoresTheAck", "fault ignore-ack\n", 1,
     "TERMINAL 00: THE TERMINAL OFFERED TRANSACTION 1 (1P05000000101<RS>SD<US>2603051401) 3 TIMES AFTER ITS "
     "ACKNOWLEDGEMENT, POLL STOPPED",
     true},
    {"NeverRunsOutOfMessages", "fault endless-messages\n", TCmi::kMaxPollMessages,
     "TERMINAL 00: STOPPED AFTER 1000 TRANSACTIONS, THE TERMINAL DID NOT END ITS TRANSACTION DATA", true},
    {"LosesOneAck", "fault lose-ack 2\n", 3,
     "TERMINAL 00: SAME AS THE LAST TRANSACTION TAKEN, NOT STORED (1P05000000102<RS>SD<US>2603051402)", false},
};

INSTANTIATE_TEST_SUITE_P(Peers, CmiPeerTest, ::testing::ValuesIn(kEndlessCases),
                         [](const ::testing::TestParamInfo<EndlessCase>& info) { return info.param.name; });

struct RefusedCase {
    const char* name;
    TFamily family;
    const char* scenario;
    const char* line;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedAnswerTest : public InterruptedPollTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedAnswerTest, NothingIsStoredAndTheLocationFails) {
    const RefusedCase& c = GetParam();
    AddTerminal(c.family);
    StartEngine(c.scenario);
    const std::vector<std::string> log = Poll();
    EXPECT_EQ(CountLines(log, c.line), 1) << Joined(log);
    EXPECT_EQ(Badges(kPunchFileName), std::vector<std::string>());
    EXPECT_EQ(Badges(kPunchBackupName), std::vector<std::string>());
    EXPECT_EQ(form->FailedLocations(), std::vector<std::string>{"Plant"});
}

const RefusedCase kRefusedCases[] = {
    {"CmiBinaryBadge", TFamily::Cmi, "[terminal 0]\nmessage 1P05000<08>000<01>   <RS>SD<US>2026121409\n",
     "TERMINAL 00: REFUSED TRANSACTION 1 (1P05000<08>000<01>   <RS>SD<US>2026121409), BADGE IS NOT DIGITS"},
    {"CmiBinaryDateTime", TFamily::Cmi, "[terminal 0]\nmessage 1P05000000101<RS>SD<US>26<02>3051407\n",
     "TERMINAL 00: REFUSED TRANSACTION 1 (1P05000000101<RS>SD<US>26<02>3051407), DATE-TIME IS NOT DIGITS"},
    {"KronosBlockLongerThanItsLength", TFamily::Kronos,
     "[clock 1]\nfault oversize-block\nline Z 5907\nline A 841 000101\nline A 842 000102\nline A 843 000103\n"
     "line A 844 000104\nline A 845 000105\nline A 846 000106\nline A 847 000107\nline A 848 000108\n",
     "TERMINAL 01: BAD RESPONSE: BLOCK 1 FAILED ITS CHECK 5 TIMES"},
};

INSTANTIATE_TEST_SUITE_P(Answers, RefusedAnswerTest, ::testing::ValuesIn(kRefusedCases),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace poller::testing
