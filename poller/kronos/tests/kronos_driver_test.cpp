// The Kronos driver in the communications dialog against the clock simulator's engine in process, under the
// test clock: time-outs, a lost reply, a clock that fails to clear, and a cancel.
#include <gtest/gtest.h>

#include <QPushButton>
#include <fstream>
#include <sstream>

#include "platform/comm/LinePeer.h"
#include "platform/win/IniFile.h"
#include "poller/com/tests/ComFixture.h"
#include "poller/kronos/KronosFrames.h"
#include "poller/kronos/TKronos.h"
#include "poller/punch/FileHelpers.h"
#include "tools/termsim/KronosEngine.h"

namespace poller::testing {
namespace {

// Passes the line to the clock; can drop the answer to one frame, hold it back until the next answer (a reply
// that comes after its time-out) and run an action when a frame goes out.
class LinePeer : public comm::TLinePeer {
public:
    explicit LinePeer(comm::TLinePeer& inner) : inner_(inner) {}
    std::string Receive(std::string_view bytes) override {
        const std::string frame(bytes);
        if (onFrame) onFrame(frame);
        std::string answer = held_ + inner_.Receive(bytes);
        held_.clear();
        if (!delayAnswerTo.empty() && frame == delayAnswerTo && delayCount > 0 && !answer.empty()) {
            --delayCount;
            held_ = answer;
            return {};
        }
        if (!dropAnswerTo.empty() && frame == dropAnswerTo && dropCount > 0) {
            --dropCount;
            ++dropped;
            return {};
        }
        return answer;
    }
    std::function<void(const std::string&)> onFrame;
    std::string dropAnswerTo;
    int dropCount = 0;
    int dropped = 0;
    std::string delayAnswerTo;
    int delayCount = 0;

private:
    comm::TLinePeer& inner_;
    std::string held_;
};

class KronosDriverTest : public ComTest {
protected:
    KronosDriverTest() {
        RegisterKronosDriver();
        win::TIniFile("HORALIS.INI").WriteString("Serial Ports", "Com1", "peer:kronos");
    }
    ~KronosDriverTest() override { comm::UnregisterPeer("kronos"); }

    // One location of type 2 on Com1 with a clock at address 1, polled through the engine of the scenario.
    void Run(const std::string& scenario, int operation = 1) {
        engine = std::make_unique<termsim::TKronosEngine>(termsim::Scenario::Parse(scenario));
        engine->SetTranscript([this](const std::string& line) { transcript.push_back(line); });
        peer = std::make_unique<LinePeer>(*engine);
        if (setUpPeer) setUpPeer(*peer);
        comm::RegisterPeer("kronos", peer.get());
        AddLocation(1, "Plant", 2);
        AddTerminal(1, 1, "1", "Front Door");
        for (int address = 2; address <= clocks; ++address)
            AddTerminal(address, 1, std::to_string(address), "Clock " + std::to_string(address));
        TLocationList& list = Locations();
        list.Items(0)->LoadTerminals();
        list.Items(0)->SelectAllTerminals();
        form = ui::Create<TfrmCom>(host);
        form->Setup(operation, &list, &memo);
        startTick_ = clock.TickCount();
        result = form->ShowModal();
    }

    bool Logged(const std::string& line) const {
        for (const std::string& l : MemoLines())
            if (l == line) return true;
        return false;
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& line : transcript) n += line.find(text) != std::string::npos;
        return n;
    }

    std::unique_ptr<termsim::TKronosEngine> engine;
    std::unique_ptr<LinePeer> peer;
    std::function<void(LinePeer&)> setUpPeer;
    int clocks = 1;  // clocks of the location, at addresses 1 to clocks
    std::vector<std::string> transcript;
    ui::FormPtr<TfrmCom> form;
    ui::TModalResult result = ui::mrNone;
};

TEST_F(KronosDriverTest, ASilentClockIsNotRespondingAfterThreeSelects) {
    Run("[clock 1]\nfault silent\n");
    EXPECT_TRUE(Logged("TERMINAL 01: Front Door"));
    EXPECT_TRUE(Logged("TERMINAL 01: THE TERMINAL IS NOT RESPONDING"));
    EXPECT_EQ(Count("select"), 3);
    // Three status waits of 90 ticks, the pause after closing the port, the close a second later.
    EXPECT_EQ(Elapsed(), 1000u + 3 * 90 * 55 + 5000 + 1000);
    EXPECT_EQ(result, ui::mrOk);
}

TEST_F(KronosDriverTest, ALostBlockIsFetchedAgainWithB4AndWrittenOnce) {
    setUpPeer = [](LinePeer& peer) {
        peer.dropAnswerTo = kronos::BuildFrame('B', "3");
        peer.dropCount = 1;
    };
    Run("block-size 8\n[clock 1]\nline Z 5907\nline A 847 000123\nline A 848 000124\n");
    EXPECT_EQ(peer->dropped, 1);
    EXPECT_GE(Count("again"), 1);
    const std::string records = ReadFileBytes(root.File("data/vmpoll.dat"));
    ASSERT_EQ(records.size(), 2 * 66u) << records;
    EXPECT_EQ(records.substr(0, 26),
              "06"
              "0000000123"
              "200103051407"
              "00");
    EXPECT_EQ(records.substr(66, 26),
              "06"
              "0000000124"
              "200103051408"
              "00");
    EXPECT_TRUE(Logged("TERMINAL 01: RECEIVED ALL TRANSACTION DATA. (TERM TXNS=3), (VMPOLL TXNS=2)"));
    EXPECT_EQ(Count("command 0 110#"), 1);
    EXPECT_FALSE(form->GetCommitError());
}

TEST_F(KronosDriverTest, PunchesAreOnDiskInBothFilesBeforeTheClockClearsThem) {
    poller::testing::SetSyncObserver([this](const std::string& name) { transcript.push_back("synced " + name); });
    Run("[clock 1]\nline Z 5907\nline A 847 000123\n");
    poller::testing::SetSyncObserver({});
    const auto at = [this](const std::string& text) {
        for (size_t i = 0; i < transcript.size(); ++i)
            if (transcript[i].find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    };
    ASSERT_GE(at("command 0 110#"), 0);
    EXPECT_GE(at("synced vmpoll.dat"), 0);
    EXPECT_GE(at("synced vmpoll.bak"), 0);
    EXPECT_LT(at("synced vmpoll.dat"), at("command 0 110#"));
    EXPECT_LT(at("synced vmpoll.bak"), at("command 0 110#"));
}

TEST_F(KronosDriverTest, ALateBlockIsDroppedBeforeTheRepeatedOneAndLinesAreWrittenOnce) {
    // The first block after B3 comes only with the answer to B4, in front of the same block sent again.
    setUpPeer = [](LinePeer& peer) {
        peer.delayAnswerTo = kronos::BuildFrame('B', "3");
        peer.delayCount = 1;
    };
    Run("block-size 8\n[clock 1]\nline Z 5907\nline A 847 000123\nline A 848 000124\n");
    EXPECT_EQ(peer->delayCount, 0);
    EXPECT_GE(Count("again"), 1);
    EXPECT_TRUE(Logged("TERMINAL 01: DISCARDED 15 CHARACTERS BEFORE THE REPLY")) << memo.toPlainText().toStdString();
    EXPECT_EQ(ReadFileBytes(root.File("data/vmpoll.dat")).size(), 2 * 66u);
    EXPECT_TRUE(Logged("TERMINAL 01: RECEIVED ALL TRANSACTION DATA. (TERM TXNS=3), (VMPOLL TXNS=2)"));
    EXPECT_FALSE(form->GetCommitError());
}

TEST_F(KronosDriverTest, AClockThatFailsToClearKeepsTheRecordsAndSetsTheCommitError) {
    Run("[clock 1]\nline Z 5907\nline A 847 000123\nfault fail-clear\n");
    EXPECT_EQ(ReadFileBytes(root.File("data/vmpoll.dat")).size(), 66u);
    EXPECT_EQ(ReadFileBytes(root.File("data/vmpoll.bak")).size(), 66u);
    EXPECT_TRUE(Logged("TERMINAL 01: ERROR, FIFO NOT CLEARED."));
    EXPECT_TRUE(form->GetCommitError());
    EXPECT_EQ(form->GetTotalCount(), 1);
}

TEST_F(KronosDriverTest, AClockWithNothingQueuedAnswersTheEndFrameAloneAndThePollSucceeds) {
    Run("[clock 1]\nfault empty-end\n");
    EXPECT_EQ(ReadFileBytes(root.File("data/vmpoll.dat")), "");
    EXPECT_TRUE(Logged("TERMINAL 01: RECEIVED ALL TRANSACTION DATA. (TERM TXNS=0), (VMPOLL TXNS=0)"));
    EXPECT_FALSE(Logged("TERMINAL 01: ERROR PROCESSING TRANSACTIONS."));
    EXPECT_EQ(Count("command 0 110#"), 1);
    EXPECT_FALSE(form->GetCommitError());
    EXPECT_EQ(result, ui::mrOk);
}

// Clock 1 never ends its report well: its end frame always fails the check, or ever more blocks come. The poll
// of clock 1 fails as a bad report within a bound (the end frame asked for five times; 1 MiB of report), its
// FIFO is kept, and clock 2 is polled.
struct EndlessReport {
    const char* fault;
    const char* logged;
};

void PrintTo(const EndlessReport& c, std::ostream* out) { *out << c.fault; }

class KronosEndlessReportTest : public KronosDriverTest, public ::testing::WithParamInterface<EndlessReport> {};

TEST_P(KronosEndlessReportTest, FailsThePollAsABadReportAndTheNextClockIsPolled) {
    clocks = 2;
    Run(std::string("block-size 99\n[clock 1]\nline Z 5907\nline A 847 000123\nfault ") + GetParam().fault +
        "\n[clock 2]\nline Z 5907\nline A 900 000555\n");
    EXPECT_EQ(result, ui::mrOk);
    EXPECT_TRUE(Logged(GetParam().logged)) << memo.toPlainText().toStdString();
    EXPECT_TRUE(Logged("TERMINAL 01: FAILED TO POLL TRANSACTIONS."));
    EXPECT_TRUE(Logged("TERMINAL 01: ERROR, FIFO NOT CLEARED."));
    EXPECT_EQ(engine->FindClock(1)->lines.size(), 2u);
    EXPECT_TRUE(Logged("TERMINAL 02: RECEIVED ALL TRANSACTION DATA. (TERM TXNS=2), (VMPOLL TXNS=1)"));
    EXPECT_EQ(engine->FindClock(2)->lines.size(), 0u);
    EXPECT_EQ(ReadFileBytes(root.File("data/vmpoll.dat")).substr(0, 12), "060000000555");
    EXPECT_EQ(form->FailedLocations(), std::vector<std::string>{"Plant"});
}

INSTANTIATE_TEST_SUITE_P(
    Faults, KronosEndlessReportTest,
    ::testing::Values(EndlessReport{"bad-check-end", "TERMINAL 01: BAD RESPONSE: BLOCK 2 FAILED ITS CHECK 5 TIMES"},
                      EndlessReport{"endless-report",
                                    "TERMINAL 01: BAD RESPONSE: REPORT LONGER THAN 1048576 CHARACTERS"}),
    [](const ::testing::TestParamInfo<EndlessReport>& info) { return info.index == 0 ? "BadEnd" : "Endless"; });

TEST_F(KronosDriverTest, AGarbledBlockIsAskedForAgainAndWrittenOnce) {
    Run("block-size 8\n[clock 1]\nline Z 5907\nline A 847 000123\nline A 848 000124\nfault bad-check-block 2\n");
    EXPECT_EQ(Count("in 01 again"), 2);
    EXPECT_EQ(ReadFileBytes(root.File("data/vmpoll.dat")).size(), 2 * 66u);
    EXPECT_TRUE(Logged("TERMINAL 01: RECEIVED ALL TRANSACTION DATA. (TERM TXNS=3), (VMPOLL TXNS=2)"));
    EXPECT_TRUE(form->FailedLocations().empty());
}

TEST_F(KronosDriverTest, CancelDuringAPoll) {
    setUpPeer = [this](LinePeer& peer) {
        peer.onFrame = [this](const std::string& frame) {
            if (frame.find("100#") != std::string::npos) form->btnCancel->click();
        };
    };
    Run("[clock 1]\nline Z 5907\nline A 847 000123\n");
    EXPECT_TRUE(Logged("TERMINAL 01: OPERATION CANCELED BY USER"));
    EXPECT_EQ(result, ui::mrCancel);
    EXPECT_EQ(ReadFileBytes(root.File("data/vmpoll.dat")), "");
}

TEST_F(KronosDriverTest, ARefusedStatusRetriesTheCommandWithTheSameDigit) {
    // Wrong digits in the status replies up to the command's: the selects take any reply, the command's is refused.
    Run("[clock 1]\nline Z 5907\nline A 847 000123\nfault wrong-digit 3\n");
    EXPECT_EQ(Count("command 0 100#"), 2);
    EXPECT_EQ(Count("command 1 100#"), 0);
    EXPECT_EQ(ReadFileBytes(root.File("data/vmpoll.dat")).size(), 66u);
}

TEST_F(KronosDriverTest, ATimeSyncAtMidnightSendsTheNewDay) {
    // The operation starts at the first tick, a second after the show: exactly at midnight.
    clock.SetNow(rtl::EncodeDate(2001, 3, 4) + rtl::EncodeTime(23, 59, 59, 0));
    Run("[clock 1]\n", 4);
    EXPECT_TRUE(Logged("TERMINAL 01: TIME SYNC SUCCESSFUL"));
    EXPECT_EQ(Count("command 0 83#5907#00:00#00#"), 1);
    EXPECT_EQ(Count("113#"), 0);  // the location asks for no daylight-saving rule
}

}  // namespace
}  // namespace poller::testing
