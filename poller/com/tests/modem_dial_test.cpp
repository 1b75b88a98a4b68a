// The Hayes dial-up of the communications dialog against the modem simulator's engine in process, under the
// test clock: replies, commands as the modem receives them, the new-modem flag, time-outs and Cancel.
#include <gtest/gtest.h>

#include <QPushButton>

#include "platform/comm/ComSettings.h"
#include "platform/comm/LinePeer.h"
#include "platform/comm/ModemDatabase.h"
#include "platform/db/TField.h"
#include "platform/win/IniFile.h"
#include "poller/com/tests/ComFixture.h"
#include "poller/data/Tdm.h"
#include "tools/termsim/HayesEngine.h"

namespace poller::testing {
namespace {

// Passes the line to the modem and keeps every write as the port made it.
class RecordingPeer : public comm::TLinePeer {
public:
    // inner may be null; then the port's writes are still recorded but the line never answers,
    // which is how a silent line is made.
    explicit RecordingPeer(comm::TLinePeer* inner) : inner_(inner) {}
    // Each write is recorded first, then onReceive runs, then the modem sees the bytes. A test can
    // therefore act, such as pressing Cancel, while a command is on its way.
    std::string Receive(std::string_view bytes) override {
        writes.emplace_back(bytes);
        if (onReceive) onReceive();
        return inner_ ? inner_->Receive(bytes) : std::string();
    }
    std::vector<std::string> writes;
    std::function<void()> onReceive;

private:
    comm::TLinePeer* inner_;
};

// Each test gets a modem record named "Hayes Plain" with only an init and a dial command, Com1
// mapped to the registered peer "modem", and the engine's transcript lines collected.
class ModemDialTest : public ComTest {
protected:
    ModemDialTest() {
        hayes.SetTranscript([this](const std::string& line) { transcript.push_back(line); });
        comm::TModemData modem;
        modem.Name = "Hayes Plain";
        modem.InitCmd = "ATZ^M";
        modem.DialCmd = "ATDT";
        comm::TModemDatabase().WriteModem(modem);
        win::TIniFile("HORALIS.INI").WriteString("Serial Ports", "Com1", "peer:modem");
    }
    // The port is closed and the peer unregistered in the body, before the members that hold the
    // form and the peer are destroyed.
    ~ModemDialTest() override {
        if (form) form->theComPort.Close();
        comm::UnregisterPeer("modem");
    }

    // Writes the single location row (LOC_ID 1) that ConnectModem dials. By default it uses the
    // modem record from the constructor and a cleared NewModem flag.
    void AddModemLocation(const std::string& phone, const std::string& modem = "Hayes Plain", bool newModem = false) {
        Table("BIO_SYS_CONFIG")
            .Integer("LOC_ID", 1)
            .Text("LOCATION", "Remote")
            .Text("TIMEZONE", "0:00")
            .Text("COMPORT", "Com 1")
            .Text("BAUDRATE", "9600")
            .Integer("CONNECTTYPE", 1)
            .Text("PHONE", phone)
            .Text("MODEMNAME", modem)
            .Integer("TERM_TYPE", 2)
            .Boolean("NewModem", newModem)
            .Post();
    }

    // The dialog with its line open on the modem (or on a silent line without one).
    TfrmCom& OpenLine(bool silent = false) {
        // The peer is registered under the name the ini entry points Com1 to, so opening port 1
        // reaches it.
        peer = std::make_unique<RecordingPeer>(silent ? nullptr : &hayes);
        comm::RegisterPeer("modem", peer.get());
        form = ui::Create<TfrmCom>(host);
        form->Setup(1, nullptr, &memo);
        form->OpenPort(1, comm::TParity::pEven, 9600, 1, 7);
        // Elapsed() is measured from here, so the time spent opening the line is not counted.
        startTick_ = clock.TickCount();
        return *form;
    }

    // A match anywhere inside a line counts, so "answer OK" also matches a longer answer line.
    bool TranscriptHas(const std::string& text) const {
        for (const std::string& line : transcript)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // Refresh makes the search table reread the stored row rather than show a cached one. First is
    // enough because the fixture writes only one location.
    bool StoredNewModem() {
        db::TtbTable& table = dm->tblLocSrch;
        if (!table.Active()) table.Open();
        table.Refresh();
        table.First();
        return table.FieldByName("NewModem")->AsBoolean();
    }

    // Number 100 answers CONNECT 9600 and number 200 answers BUSY; the tests dial these two
    // numbers.
    termsim::THayesEngine hayes{termsim::Scenario::Parse("[number 100]\nanswer CONNECT 9600\n"
                                                         "[number 200]\nanswer BUSY\n"),
                                ""};
    std::vector<std::string> transcript;
    std::unique_ptr<RecordingPeer> peer;
    ui::FormPtr<TfrmCom> form;
};

TEST_F(ModemDialTest, BusyLineFailsTheDialAfterTheDefaultHangUp) {
    AddModemLocation("200");
    TLocation& location = *Locations().Items(0);
    TfrmCom& com = OpenLine();
    // Dialing "200" gets BUSY, so the connect fails with status 5, whose text is the memo's last
    // line.
    EXPECT_FALSE(com.ConnectModem(location));
    EXPECT_EQ(com.Dialer().ModemStatus(), 5);
    EXPECT_EQ(MemoLines().back(), "COMMUNICATIONS FAILED, LINE BUSY");
    // Without a hang-up command: "~~~+++" raw, then "ATH0" and CR as a command, which the modem answers OK.
    const std::vector<std::string> writes = {"~~~+++", "ATH0\r", "ATZ\r", "ATDT200\r"};
    EXPECT_EQ(peer->writes, writes);
    // The transcript shows the modem side, where ATH0 was parsed as a command and answered.
    EXPECT_TRUE(TranscriptHas("command ATH0"));
    EXPECT_TRUE(TranscriptHas("answer OK"));
}

// Pass one: the "XYZ^M" config gets no reply, so the flag stays set in the stored row and in the
// location. Pass two: "AT&F^M" succeeds, and the flag is cleared in both.
TEST_F(ModemDialTest, ConnectAndTheNewModemFlag) {
    struct Case {
        const char* config;
        bool cleared;
    };
    AddModemLocation("100", "Hayes New", true);
    for (const Case& c : {Case{"XYZ^M", false}, Case{"AT&F^M", true}}) {
        SCOPED_TRACE(c.config);
        comm::TModemData modem;
        modem.Name = "Hayes New";
        modem.ConfigCmd = c.config;
        modem.HangupCmd = "ATH0^M";
        modem.InitCmd = "ATZ^M";
        modem.DialCmd = "ATDT";
        // The modem record is written again on each pass, so each connect reads that pass's config
        // command.
        comm::TModemDatabase().WriteModem(modem);
        transcript.clear();
        TLocation& location = *Locations().Items(0);
        // The first pass's port is closed before OpenLine opens Com1 again.
        if (form) form->theComPort.Close();
        TfrmCom& com = OpenLine();
        // A failed configuration (no reply: time-out) does not stop the dial.
        EXPECT_TRUE(com.ConnectModem(location));
        // Status 4 is the connected status in the status text table.
        EXPECT_EQ(com.Dialer().ModemStatus(), 4);
        EXPECT_EQ(com.StatusLines().Line(3), "CONNECTED");
        EXPECT_EQ(StoredNewModem(), !c.cleared);
        EXPECT_EQ(location.NewModem(), !c.cleared);
        // The call is ended on the engine side before the next pass dials again.
        hayes.LineClosed();
    }
}

TEST_F(ModemDialTest, CommandListsAreSplitAtBarsAndCutAtCaretM) {
    struct Case {
        const char* commands;
        std::vector<std::string> writes;
        const char* command;  // as the modem ran it
        uint32_t elapsed;
    };
    // Ten seconds is taken through ticks and back, so the expected time has the same rounding as
    // the dialer's wait.
    const uint32_t timeout = comm::TicksToMilliseconds(comm::SecondsToTicks(10));
    // In the first case each piece ends in CR and is answered, giving 2000 + 2000 ms. In the
    // second case the first wait runs out (timeout) and the same 4000 ms follow it.
    const Case cases[] = {
        {"AT&F^M|ATZ^M", {"AT&F\r", "ATZ\r"}, "command ATZ", 2000 + 2000},
        // The first piece has no CR: no reply, its wait runs out; the answer is the second's.
        {"AT&F|ATZ^M", {"AT&F", "ATZ\r"}, "command AT&FATZ", timeout + 2000 + 2000},
    };
    TfrmCom& com = OpenLine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands);
        peer->writes.clear();
        transcript.clear();
        // The clock start is reset per case, so each case's elapsed time stands alone.
        startTick_ = clock.TickCount();
        EXPECT_TRUE(com.Dialer().SendModemCommands(c.commands));
        EXPECT_EQ(peer->writes, c.writes);
        EXPECT_TRUE(TranscriptHas(c.command));
        EXPECT_EQ(Elapsed(), c.elapsed);
    }
}

TEST_F(ModemDialTest, SilenceTimesOutAndCancelEndsTheWait) {
    TfrmCom& com = OpenLine(true);
    // On the silent line the 10-second wait runs out on the test clock, leaving status 1.
    com.Dialer().WaitForModemResponse(10);
    EXPECT_EQ(com.Dialer().ModemStatus(), 1);
    EXPECT_EQ(Elapsed(), comm::TicksToMilliseconds(comm::SecondsToTicks(10)));
    EXPECT_EQ(com.Dialer().GetModemStatusText(), "COMMUNICATIONS FAILED, COMMAND TIMEOUT");

    // Cancel is pressed as the command reaches the line, so the wait for its reply ends with
    // status 8, not with a time-out.
    peer->onReceive = [&] { com.btnCancel->click(); };
    EXPECT_FALSE(com.Dialer().SendModemCommand("ATZ\r", 10));
    EXPECT_EQ(com.Dialer().ModemStatus(), 8);
    EXPECT_EQ(com.Dialer().GetModemStatusText(), "COMMUNICATIONS CANCELED BY USER");
}

TEST(ModemStatusTexts, OneTextPerStatus) {
    const char* texts[] = {"NONE",
                           "COMMUNICATIONS FAILED, COMMAND TIMEOUT",
                           "COMMUNICATIONS FAILED, COMMAND ERROR",
                           "COMMUNICATIONS OK",
                           "COMMUNICATIONS CONNECTED",
                           "COMMUNICATIONS FAILED, LINE BUSY",
                           "COMMUNICATIONS FAILED, NO CARRIER",
                           "COMMUNICATIONS FAILED, NO DIALTONE",
                           "COMMUNICATIONS CANCELED BY USER",
                           "COMMUNICATIONS UNDEFINED"};
    // Statuses 0 to 9 index the list, so each status has exactly the text at its position.
    for (int status = 0; status <= 9; ++status) EXPECT_EQ(ModemStatusText(status), texts[status]) << status;
}

}  // namespace
}  // namespace poller::testing
