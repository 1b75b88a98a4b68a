// The Terminals and Locations pages' plain rules: the terminal-number check, the delete texts, the enabling
// tables by table state, the connect types and visibility by terminal type, the phone check, the address
// fields' focus sequence and the clipboard commands' page rule.
#include <gtest/gtest.h>

#include "platform/rtl/Exception.h"
#include "poller/app/LocationsPage.h"
#include "poller/app/RecordCommands.h"
#include "poller/app/TerminalsPage.h"

namespace poller {
namespace {

// Types 2, 3 and 5 take 1 to 31 and types 0 and 7 take 0 to 31, each range with its own warning,
// while type 4 accepts 0 as well. Empty or all-blank text gets the required warning before any
// range is checked, whatever the type. Text that reads as no number counts as 0, so "x" on type 3
// fails the 1-to-31 range.
TEST(TerminalNumber, RangeByTerminalTypeAndRequiredNumber) {
    const std::string kronosRange = "Invalid Terminal No.\nTerminal No. must be in a range from 1 to 31.";
    const std::string rsiRange = "Invalid Terminal No.\nTerminal No. must be in a range from 0 to 31.";
    struct Case {
        const char* typed;
        int type;
        std::string warning;
    };
    const Case cases[] = {
        {"0", 3, kronosRange},
        {"1", 3, ""},
        {"31", 2, ""},
        {"32", 2, kronosRange},
        {"0", 0, ""},
        {"31", 7, ""},
        {"32", 0, rsiRange},
        {"0", 5, "Invalid Terminal No.\nTerminal No. must be in a range from 1 to 31."},
        {"0", 4, ""},
        {"x", 3, kronosRange},  // unreadable counts as 0
        {"", 0, "Terminal no. required."},
        {"  ", 3, "Terminal no. required."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckTerminalNumberText(c.typed, c.type), c.warning) << "'" << c.typed << "' type " << c.type;
}

// Each text starts with a "Terminal: number name" line, then either the question or one of two
// refusals: the terminal still has employee assignments, or it is on the auto-polling schedule.
TEST(TerminalDelete, QuestionAndRefusalTexts) {
    EXPECT_EQ(TerminalDeleteQuestion("05", "Gate"), "Terminal: 05 Gate\nAre you sure you want to delete this record?");
    EXPECT_EQ(TerminalAssignmentsRefusal("05", "Gate"),
              "Terminal: 05 Gate\nThis terminal has employee assignments.\nYou must first delete the assignments "
              "before\nthe terminal can be deleted.");
    EXPECT_EQ(TerminalAutoScheduleRefusal("05", "Gate"),
              "Terminal: 05 Gate\nThis terminal has been scheduled for auto polling.\nYou must first remove the "
              "terminal from the auto polling schedule\nbefore the terminal can be deleted.");
}

// The input's flags give the table state, the rights, and what exists and is selected; the result
// has one flag per control. Browsing with everything present turns on the record commands, the
// navigator and the location panel, and leaves Save, Cancel and the terminal's edit group off.
TEST(TerminalsEnabling, ByTableStateSelectionAndType) {
    TTerminalsInput in;
    in.state = TTableState::Browse;
    in.editable = in.locationsExist = in.locationHasTerminals = in.terminalSelected = true;
    in.termType = 7;
    TTerminalsEnabling e = TerminalsEnabling(in);
    EXPECT_TRUE(e.apply && e.navigator && e.locationPanel && e.recNew && e.recEdit && e.recDelete);
    EXPECT_TRUE(e.mapButtons && e.advancedSetup && e.setTime);
    EXPECT_FALSE(e.recSave || e.recCancel || e.terminalGroup);
    // The map buttons by type (0, 1, 5 to 8), Advanced Setup by type (0, 4, 5 to 8).
    for (int type = 0; type <= 8; ++type) {
        in.termType = type;
        e = TerminalsEnabling(in);
        // Through the loop, type 1 gets the map buttons but not Advanced Setup, type 4 gets the
        // reverse, and types 2 and 3 get neither.
        EXPECT_EQ(e.mapButtons, type == 0 || type == 1 || type >= 5) << type;
        EXPECT_EQ(e.advancedSetup, type == 0 || type == 4 || type >= 5) << type;
        EXPECT_TRUE(e.setTime);
    }
    // A read-only user: no New, Edit, Delete or map buttons; Advanced Setup and Set Time stay.
    in.termType = 0;
    in.editable = false;
    e = TerminalsEnabling(in);
    EXPECT_FALSE(e.recNew || e.recEdit || e.recDelete || e.mapButtons);
    EXPECT_TRUE(e.advancedSetup && e.setTime);
    // Nothing selected, no terminals, no locations.
    in.editable = true;
    // With the rights back but nothing to act on, every terminal command is off, including the two
    // the read-only case kept.
    in.terminalSelected = in.locationHasTerminals = in.locationsExist = false;
    e = TerminalsEnabling(in);
    EXPECT_FALSE(e.recNew || e.recEdit || e.recDelete || e.mapButtons || e.advancedSetup || e.setTime);

    // While a terminal is edited or inserted, only Apply, the edit group, Save and Cancel are on;
    // the navigator, the location panel and every other command are off.
    for (TTableState editing : {TTableState::Edit, TTableState::Insert}) {
        in.state = editing;
        e = TerminalsEnabling(in);
        EXPECT_TRUE(e.apply && e.terminalGroup && e.recSave && e.recCancel);
        EXPECT_FALSE(e.recNew || e.recEdit || e.recDelete || e.navigator || e.locationPanel || e.setTime ||
                     e.advancedSetup || e.mapButtons);
    }
    for (TTableState off : {TTableState::Closed, TTableState::SetKey}) {
        in.state = off;
        e = TerminalsEnabling(in);
        // Apply is on in each state tested, Closed and SetKey included, while every other flag is
        // off.
        EXPECT_TRUE(e.apply);
        EXPECT_FALSE(e.navigator || e.locationPanel || e.terminalGroup || e.recNew || e.recEdit || e.recSave ||
                     e.recCancel || e.recDelete || e.mapButtons || e.advancedSetup || e.setTime);
    }
}

// Indexed by terminal type 0 to 8: type 4 gets the Cmi dialog, types 1 to 3 get none, and types 0
// and 5 to 8 share the advanced dialog.
TEST(SetupDialog, ByTerminalType) {
    const TSetupDialog expected[] = {TSetupDialog::RsiAdvanced, TSetupDialog::None,        TSetupDialog::None,
                                     TSetupDialog::None,        TSetupDialog::Cmi,         TSetupDialog::RsiAdvanced,
                                     TSetupDialog::RsiAdvanced, TSetupDialog::RsiAdvanced, TSetupDialog::RsiAdvanced};
    for (int type = 0; type <= 8; ++type) EXPECT_EQ(SetupDialogFor(type), expected[type]) << type;
}

TEST(ConnectTypes, FourTwoOrThreeByTerminalType) {
    // Joins each (caption, value) pair as "caption=value;", so one string shows both the order and
    // the stored values.
    auto captions = [](int type) {
        std::string s;
        for (const auto& [caption, value] : ConnectTypes(type)) s += caption + "=" + std::to_string(value) + ";";
        return s;
    };
    const std::string four = "&Direct=0;&Modem=1;&Non-Hayes=2;Net&work=3;";
    // The values keep their numbers as the list shrinks: type 5 drops Network (3), and types 2 to
    // 4 keep only Direct and Modem.
    for (int type : {0, 6, 7, 8}) EXPECT_EQ(captions(type), four) << type;
    EXPECT_EQ(captions(5), "&Direct=0;&Modem=1;&Non-Hayes=2;");
    for (int type : {2, 3, 4}) EXPECT_EQ(captions(type), "&Direct=0;&Modem=1;") << type;
}

TEST(ConnectEnabling, ModemSetAddressSetAndPort) {
    struct Case {
        int value;
        bool modem, address, port;
    };
    // Values 1 and 2 turn on the modem settings. Value 3 turns on the address settings and turns
    // off port and baud. Values 0 and -1 leave only port and baud on.
    for (const Case& c : {Case{0, false, false, true}, Case{1, true, false, true}, Case{2, true, false, true},
                          Case{3, false, true, false}, Case{-1, false, false, true}}) {
        const TConnectEnabling e = ConnectEnabling(c.value);
        EXPECT_EQ(e.modemSet, c.modem) << c.value;
        EXPECT_EQ(e.addressSet, c.address) << c.value;
        EXPECT_EQ(e.portAndBaud, c.port) << c.value;
    }
}

// The arguments are the table state, whether locations exist, and whether the user may write, as
// the cases below show.
TEST(LocationsEnabling, ByTableStateAndVisibilityByType) {
    TLocationsEnabling e = LocationsEnabling(TTableState::Browse, true, true);
    EXPECT_TRUE(e.apply && e.recNew && e.recEdit && e.recDelete && e.navigator);
    EXPECT_FALSE(e.recSave || e.recCancel || e.panels);
    e = LocationsEnabling(TTableState::Browse, false, true);  // no locations: New only
    EXPECT_TRUE(e.recNew);
    EXPECT_FALSE(e.recEdit || e.recDelete);
    e = LocationsEnabling(TTableState::Browse, true, false);  // read-only
    EXPECT_FALSE(e.recNew || e.recEdit || e.recDelete);
    EXPECT_TRUE(e.navigator);
    for (TTableState editing : {TTableState::Edit, TTableState::Insert}) {
        e = LocationsEnabling(editing, true, true);
        EXPECT_TRUE(e.recSave && e.recCancel && e.panels);
        EXPECT_FALSE(e.recNew || e.recEdit || e.recDelete || e.navigator);
    }
    e = LocationsEnabling(TTableState::Closed, true, true);
    EXPECT_TRUE(e.apply);
    EXPECT_FALSE(e.recNew || e.recEdit || e.recDelete || e.recSave || e.recCancel || e.navigator || e.panels);

    // Visibility depends on terminal type and connect value. The network group shows for types 0,
    // 7 and 8 but not for 5. The modem name shows only for types 2 to 4. The speaker group shows
    // for connect 0 or 1 on the other types and hides for connect 2, so type 5 shows it at 1 and
    // hides it at 2.
    struct Case {
        int type, connect;
        bool network, modemName, speaker;
    };
    const Case cases[] = {
        {0, 0, true, false, true},   {7, 1, true, false, true},  {8, 2, true, false, false}, {5, 1, false, false, true},
        {5, 2, false, false, false}, {2, 1, false, true, false}, {3, 0, false, true, false}, {4, 1, false, true, false},
    };
    for (const Case& c : cases) {
        const TLocationsVisibility v = LocationsVisibility(c.type, c.connect);
        EXPECT_EQ(v.networkGroup, c.network) << c.type << "/" << c.connect;
        EXPECT_EQ(v.modemName, c.modemName) << c.type << "/" << c.connect;
        EXPECT_EQ(v.speakerGroup, c.speaker) << c.type << "/" << c.connect;
    }
}

TEST(PhoneCheck, RequiredAndLetters) {
    // Only an empty number is Required. Digits with commas, spaces, parentheses and hyphens pass,
    // and any letter, even a single x, gives HasLetters.
    EXPECT_EQ(CheckPhone(""), TPhoneCheck::Required);
    EXPECT_EQ(CheckPhone("555-0100"), TPhoneCheck::Ok);
    EXPECT_EQ(CheckPhone("9,,1 (555) 0100"), TPhoneCheck::Ok);
    EXPECT_EQ(CheckPhone("1-800-FLOWERS"), TPhoneCheck::HasLetters);
    EXPECT_EQ(CheckPhone("555x12"), TPhoneCheck::HasLetters);
}

// DigitReleased takes the field index and its current length and returns the field to focus, or -1
// to stay. Three characters in field 0 move the focus to field 1 and set Completed. The next
// release only clears that flag and stays, even at three characters; the release after that moves
// on. Field 3 is the last, so three characters there keep the focus while Completed is set again.
TEST(AddressKeyUp, ThirdDigitMovesOnTheNextReleaseDoesNotTheOneAfterDoes) {
    TAddressKeyUp keys;
    EXPECT_EQ(keys.DigitReleased(0, 1), -1);
    EXPECT_EQ(keys.DigitReleased(0, 2), -1);
    EXPECT_EQ(keys.DigitReleased(0, 3), 1);  // third digit: on to the second field
    EXPECT_TRUE(keys.Completed());
    EXPECT_EQ(keys.DigitReleased(1, 3), -1);  // the next release clears the flag, even with three characters
    EXPECT_FALSE(keys.Completed());
    EXPECT_EQ(keys.DigitReleased(1, 3), 2);  // the one after moves on
    EXPECT_EQ(keys.DigitReleased(2, 1), -1);
    EXPECT_EQ(keys.DigitReleased(2, 3), 3);
    EXPECT_EQ(keys.DigitReleased(3, 1), -1);
    EXPECT_EQ(keys.DigitReleased(3, 3), -1);  // the fourth keeps the focus
    EXPECT_TRUE(keys.Completed());
}

TEST(TermTypeItems, EveryTypeButOneAsNameTabNumber) {
    const std::vector<std::string> items = TermTypeItems();
    // Each of the eight items is "name<TAB>number" and the first is type 0; no item holds a tab
    // followed by 1, so type 1 is the type left out.
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[0], "RSI Hand Punch\t0");
    for (const std::string& item : items) EXPECT_EQ(item.find("\t1"), std::string::npos) << item;
}

TEST(ClipboardCommands, ActOnTheAssignmentsPageOnly) {
    // Pages 0 to 5 are valid and only page 5 lets the clipboard commands act. An index outside
    // that range throws instead of returning false, and ADD_FAILURE marks a call that did not
    // throw.
    for (int page = 0; page <= 4; ++page) EXPECT_FALSE(ClipboardCommandActs(page)) << page;
    EXPECT_TRUE(ClipboardCommandActs(5));
    for (int page : {-1, 6}) {
        try {
            ClipboardCommandActs(page);
            ADD_FAILURE() << page;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "Invalid Page Index");
        }
    }
}

}  // namespace
}  // namespace poller
