// The dialog's modem dial-up over a pseudo-terminal, against the Hayes simulator run as a process on the real
// clock, with Com1 mapped to its link.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QProcess>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/comm/ModemDatabase.h"
#include "platform/win/IniFile.h"
#include "poller/com/tests/ComFixture.h"

namespace poller::testing {
namespace {

// An empty subclass, so these tests get their own suite name over the shared fixture.
class ComProcessTest : public PollerTest {};

TEST_F(ComProcessTest, DialsTheHayesSimulatorToConnect) {
    // The scenario answers a dial of 5551234 with CONNECT 9600.
    root.WriteFile("modem.scn", "[number 5551234]\nanswer CONNECT 9600\n");
    const std::string link = root.File("com1");
    const std::string transcript = root.File("transcript.txt");
    QProcess simulator;
    simulator.start(
        QString::fromStdString(std::string(HORALIS_TERMSIM_BIN) + "/hayes-sim"),
        {"--link", QString::fromStdString(link), "--scenario", QString::fromStdString(root.File("modem.scn")),
         "--transcript", QString::fromStdString(transcript)});
    ASSERT_TRUE(simulator.waitForStarted(5000));
    std::string output;
    // Output is read until a whole line arrives or a five-second wait brings nothing. The
    // simulator must then report "ready " before the port is mapped.
    while (output.find('\n') == std::string::npos && simulator.waitForReadyRead(5000))
        output += simulator.readAllStandardOutput().toStdString();
    ASSERT_EQ(output.rfind("ready ", 0), 0u) << output;
    // Com1 is mapped to the simulator's link, so the dialog's port opens the pseudo-terminal.
    win::TIniFile("HORALIS.INI").WriteString("Serial Ports", "Com1", link);

    comm::TModemData modem;
    modem.Name = "Hayes Compatible";
    modem.InitCmd = "ATE0V1^M";
    modem.DialCmd = "ATDT";
    modem.HangupCmd = "~~~+++ATH0^M";
    comm::TModemDatabase().WriteModem(modem);
    // This location dials 5551234 through the modem named above on Com 1.
    Table("BIO_SYS_CONFIG")
        .Integer("LOC_ID", 1)
        .Text("LOCATION", "Remote")
        .Text("TIMEZONE", "0:00")
        .Text("COMPORT", "Com 1")
        .Text("BAUDRATE", "9600")
        .Integer("CONNECTTYPE", 1)
        .Text("PHONE", "5551234")
        .Text("MODEMNAME", "Hayes Compatible")
        .Integer("TERM_TYPE", 2)
        .Post();
    Open();
    TLocationList locations;
    locations.Load();
    ASSERT_EQ(locations.Count(), 1);

    FakeComHost host;
    QPlainTextEdit memo;
    auto form = ui::Create<TfrmCom>(host);
    form->Setup(1, &locations, &memo);
    form->OpenPort(1, comm::TParity::pEven, 9600, 1, 7);
    // ConnectModem must succeed against the simulator, leaving the dialer's modem status at 4.
    EXPECT_TRUE(form->ConnectModem(*locations.Items(0)));
    EXPECT_EQ(form->Dialer().ModemStatus(), 4);
    form->theComPort.Close();

    simulator.terminate();
    EXPECT_TRUE(simulator.waitForFinished(5000));
    // The transcript is read only after the simulator has ended. It must show the init command, a
    // hang-up and the connected dial.
    const std::string lines = ReadFileBytes(transcript);
    EXPECT_NE(lines.find("command ATH0"), std::string::npos) << lines;
    EXPECT_NE(lines.find("command ATE0V1"), std::string::npos) << lines;
    EXPECT_NE(lines.find("connected 5551234"), std::string::npos) << lines;
}

}  // namespace
}  // namespace poller::testing
