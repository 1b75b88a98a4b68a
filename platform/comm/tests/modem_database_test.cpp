// The modem database: names in file order, lookups in any letter case, reply defaults, unknown names, and the
// generic entry every laid-out installation carries.
#include <gtest/gtest.h>

#include "platform/comm/ModemDatabase.h"
#include "platform/testing/TempRoot.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/Installation.h"

namespace comm {
namespace {

using testsupport::RootTest;

TEST_F(RootTest, ModemEntriesAreReadAsTheFileHoldsThem) {
    // Zoom precedes Acme out of alphabetical order, and the second entry sets only Dial, so the
    // test sees file order and per-key defaults.
    root.WriteFile("drive_c/WINDOWS/MODEMS.INI",
                   "; modems of this workstation\n"
                   "[Zoom 56K]\nConfig=AT&F^M|ATS0=0^M\nInit=ATZ^M\nDial=ATDT\nHangup=~~~+++~~~ATH0^M\n"
                   "OK=OK\nConnect=CONNECT 9600\nNoDialTone=NO DIAL TONE\n"
                   "[Acme Fax]\nDial=ATDP\n");
    const TModemDatabase database;
    EXPECT_EQ(database.ModemNames(), (std::vector<std::string>{"Zoom 56K", "Acme Fax"}));

    TModemData zoom;
    // Asked in lower case; the record comes back with the file's spelling.
    ASSERT_TRUE(database.GetModem("zoom 56k", zoom));
    EXPECT_EQ(zoom.Name, "Zoom 56K");
    EXPECT_EQ(zoom.ConfigCmd, "AT&F^M|ATS0=0^M");
    EXPECT_EQ(zoom.InitCmd, "ATZ^M");
    EXPECT_EQ(zoom.DialCmd, "ATDT");
    EXPECT_EQ(zoom.HangupCmd, "~~~+++~~~ATH0^M");
    EXPECT_EQ(zoom.ConnectMsg, "CONNECT 9600");
    // Keys present in the file override the Hayes defaults, even when the text differs only
    // slightly.
    EXPECT_EQ(zoom.NoDialToneMsg, "NO DIAL TONE");
    EXPECT_EQ(zoom.BusyMsg, "BUSY");  // missing: the default
    EXPECT_EQ(zoom.NoCarrierMsg, "NO CARRIER");
    EXPECT_EQ(zoom.ErrorMsg, "ERROR");

    TModemData unknown;
    // A value left in the record must be wiped by the failed lookup.
    unknown.DialCmd = "left over";
    EXPECT_FALSE(database.GetModem("Hayes 300", unknown));
    EXPECT_EQ(unknown.Name, "Hayes 300");
    // Concatenating the four commands checks that all of them are empty in one expectation.
    EXPECT_EQ(unknown.ConfigCmd + unknown.InitCmd + unknown.DialCmd + unknown.HangupCmd, "");
    EXPECT_EQ(unknown.OkMsg, "OK");
    EXPECT_EQ(unknown.ConnectMsg, "CONNECT");
    EXPECT_EQ(unknown.NoDialToneMsg, "NO DIALTONE");
}

// Without a MODEMS.INI the name list is empty, not an error.
TEST_F(RootTest, AnInstallationWithoutAModemFileHasNoModems) { EXPECT_TRUE(TModemDatabase().ModemNames().empty()); }

TEST_F(RootTest, EveryLaidOutInstallationHasTheGenericHayesEntry) {
    fixture::InstallationOptions options;
    options.tables = {fixture::Catalogue::Instance().Table("SYS_CONFIG")};
    { fixture::Installation installation(options); }
    const TModemDatabase database;
    EXPECT_EQ(database.ModemNames(), std::vector<std::string>{"Hayes Compatible"});
    TModemData hayes;
    // An upper-case lookup of the single entry the laid-out installation holds.
    ASSERT_TRUE(database.GetModem("HAYES COMPATIBLE", hayes));
    EXPECT_EQ(hayes.ConfigCmd, "AT&F^M");
    EXPECT_EQ(hayes.InitCmd, "ATZ^M");
    EXPECT_EQ(hayes.DialCmd, "ATDT");
    // The generic entry carries no hangup command.
    EXPECT_EQ(hayes.HangupCmd, "");
    EXPECT_EQ(hayes.OkMsg, "OK");
}

}  // namespace
}  // namespace comm
