// The main window's plain rules: caption mark, download boxes by terminal type, the Employees rules, Poll
// and Download enabling and the idle update's menus.
#include <gtest/gtest.h>

#include "platform/testing/CommandLineDocs.h"
#include "poller/app/PollerCommandLine.h"
#include "poller/app/PollerRules.h"

namespace poller {
namespace {

TEST(CaptionMark, MarksOnceAndRemovesWithoutTrailingBlank) {
    struct Case {
        std::string caption;
        bool readOnly;
        std::string expected;
    };
    const Case cases[] = {
        {"Non-VBK Terminals", true, "Non-VBK Terminals (Read Only)"},
        {"Non-VBK Terminals (Read Only)", true, "Non-VBK Terminals (Read Only)"},
        {"Non-VBK Terminals (Read Only)", false, "Non-VBK Terminals"},
        {"Non-VBK Terminals", false, "Non-VBK Terminals"},
        {"Terminals (Site 2)", true, "Terminals (Site 2)"},  // a "(" of its own is never marked
    };
    for (const Case& c : cases) EXPECT_EQ(MarkCaption(c.caption, c.readOnly), c.expected) << c.caption;

    // Rights changing back and forth never add blanks.
    std::string caption = "Non-VBK Terminals";
    for (int i = 0; i < 4; ++i) caption = MarkCaption(MarkCaption(caption, true), false);
    EXPECT_EQ(caption, "Non-VBK Terminals");
}

TEST(DownloadBoxes, OfferedByTerminalTypeAndItsLowSevenBits) {
    auto offered = [](int type) {
        std::string s;
        const TDownloadBoxes o = DownloadBoxesOffered(type);
        for (int i = 0; i < dbCount; ++i) s += Box(o, static_cast<TDownloadBox>(i)) ? '1' : '0';
        return s;
    };
    // Order: Relay, Employees, Departments, Pay Codes, Cost Centers, Job Class, Supervisors, Lockin, Messages,
    // Hours, Benefit.
    EXPECT_EQ(offered(0), "11000001000");
    EXPECT_EQ(offered(6), "11000001000");
    EXPECT_EQ(offered(8), "11000001000");
    EXPECT_EQ(offered(5), "01000000000");
    EXPECT_EQ(offered(7), "11101101111");
    EXPECT_EQ(offered(2), "11100000000");
    EXPECT_EQ(offered(3), "11100000000");
    EXPECT_EQ(offered(4), "11111111000");
    EXPECT_EQ(offered(1), "00000000000");
    EXPECT_EQ(offered(9), "00000000000");
    EXPECT_EQ(offered(0x80 | 7), offered(7));
}

TEST(DownloadBoxes, DownloadEnabledByTypeOptionSelectionAndBoxes) {
    TDownloadBoxes none;
    TDownloadBoxes employees;
    employees.Employees = true;
    TDownloadBoxes messagesOnly;
    messagesOnly.Messages = true;
    struct Case {
        int type, option;
        bool selected;
        TDownloadBoxes boxes;
        bool editable, expected;
    };
    const Case cases[] = {
        {5, loAllLocations, false, none, true, true},  // "All Locations" needs nothing more for the readers
        {5, loAllLocations, false, none, false, false},
        {0, loSelected, true, employees, true, true},
        {0, loSelected, false, employees, true, false},
        {0, loSelected, true, messagesOnly, true, false},  // Messages is not offered for type 0
        {7, loSelected, true, messagesOnly, true, true},
        {2, loAllLocations, false, employees, true, false},  // the clocks always need a selection and a box
        {3, loAllLocations, true, none, true, false},
        {4, loAllLocations, true, employees, true, true},
        {1, loAllLocations, true, employees, true, false},
        {12, loAllLocations, true, employees, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DownloadEnabled(c.type, c.option, c.selected, c.boxes, c.editable), c.expected)
            << "type " << c.type << " option " << c.option;
}

TEST(DownloadBoxes, EmployeesFollowsTheFourBoxes) {
    TDownloadBoxes b;
    // Ticking or unticking one of the four ticks Employees.
    EXPECT_FALSE(SetDownloadBox(b, dbHoursWorked, true));
    EXPECT_TRUE(b.Employees);
    // Unticking Employees while Hours Worked is ticked: the warning, and Employees stays ticked.
    EXPECT_TRUE(SetDownloadBox(b, dbEmployees, false));
    EXPECT_TRUE(b.Employees);
    // Unticking Hours Worked afterwards leaves Employees ticked.
    EXPECT_FALSE(SetDownloadBox(b, dbHoursWorked, false));
    EXPECT_TRUE(b.Employees);
    // Now nothing needs it: Employees may go.
    EXPECT_FALSE(SetDownloadBox(b, dbEmployees, false));
    EXPECT_FALSE(b.Employees);
    // Another box changes nothing of Employees.
    EXPECT_FALSE(SetDownloadBox(b, dbDepartments, true));
    EXPECT_FALSE(b.Employees);
}

TEST(DownloadBoxes, SettingsWithEmployeesOffAndMessagesOnEndTickedWithoutWarning) {
    // The show sets Employees before the four.
    TDownloadBoxes b;
    EXPECT_FALSE(SetDownloadBox(b, dbEmployees, false));
    EXPECT_FALSE(SetDownloadBox(b, dbMessages, true));
    EXPECT_TRUE(b.Employees);
}

TEST(PollEnabling, ByOption) {
    EXPECT_FALSE(PollEnabled(loSelected, 0, 3, true));
    EXPECT_TRUE(PollEnabled(loSelected, 1, 3, true));
    EXPECT_FALSE(PollEnabled(loAllTerminals, 0, 0, true));
    EXPECT_TRUE(PollEnabled(loAllTerminals, 0, 2, true));
    EXPECT_TRUE(PollEnabled(loAllLocations, 0, 0, true));
    EXPECT_FALSE(PollEnabled(loAllLocations, 0, 0, false));
    EXPECT_EQ(ClampOption(7, 2), 2);
    EXPECT_EQ(ClampOption(-1, 2), 0);
}

TEST(IdleMenus, NotebookDisabledTouchesOnlyTheTopMenus) {
    TIdleInput in;
    in.notebookEnabled = false;
    in.editable = true;
    const TMenuEnabling m = MenuEnabling(in);
    EXPECT_FALSE(m.topMenus);
    EXPECT_FALSE(m.applyRest);
}

TEST(IdleMenus, RecordCommandsByPageAndTableState) {
    struct Case {
        int page;
        TTableState state;
        bool editable, exist;
        std::string expected;  // New, Modify, Save, Cancel, Delete
    };
    const Case cases[] = {
        {pgPolling, TTableState::Browse, true, true, "00000"},
        {pgLocations, TTableState::Browse, true, false, "10000"},
        {pgLocations, TTableState::Browse, true, true, "11001"},
        {pgLocations, TTableState::Browse, false, true, "00000"},
        {pgLocations, TTableState::Insert, true, true, "00110"},
        {pgLocations, TTableState::Closed, true, true, "00000"},
        {pgLocations, TTableState::SetKey, true, true, "00000"},
        {pgTerminals, TTableState::Browse, true, true, "11001"},
        {pgTerminals, TTableState::Browse, true, false, "00000"},
        {pgRelays, TTableState::Edit, true, true, "00110"},
        {pgRelays, TTableState::Browse, true, false, "10000"},
    };
    for (const Case& c : cases) {
        TIdleInput in;
        in.page = c.page;
        in.table = c.state;
        in.editable = c.editable;
        in.locationsExist = in.locationHasTerminals = in.relaySchedulesExist = c.exist;
        const TMenuEnabling m = MenuEnabling(in);
        std::string got;
        for (bool b : {m.recNew, m.recModify, m.recSave, m.recCancel, m.recDelete}) got += b ? '1' : '0';
        EXPECT_EQ(got, c.expected) << "page " << c.page;
        EXPECT_FALSE(m.pageCommands[c.page]);
        EXPECT_TRUE(m.topMenus);
        EXPECT_FALSE(m.editCommands);
    }
    // A relay row being edited disables all five whatever the schedule table does.
    TIdleInput relay;
    relay.page = pgRelays;
    relay.table = TTableState::Browse;
    relay.editable = relay.relaySchedulesExist = relay.relayRowEditing = true;
    const TMenuEnabling m = MenuEnabling(relay);
    EXPECT_FALSE(m.recNew || m.recModify || m.recDelete || m.recSave || m.recCancel);
}

TEST(IdleMenus, BrowseCommandsPrintAndSchedule) {
    TIdleInput in;
    in.page = pgLocations;
    in.table = TTableState::Browse;
    in.atBeginning = false;
    in.atEnd = true;
    TMenuEnabling m = MenuEnabling(in);
    EXPECT_TRUE(m.first && m.prior);
    EXPECT_FALSE(m.next || m.last);
    in.table = TTableState::Edit;
    m = MenuEnabling(in);
    EXPECT_FALSE(m.first || m.prior || m.next || m.last);
    // The relay details in edit block browsing on the Relays page.
    in.page = pgRelays;
    in.table = TTableState::Browse;
    in.detailTable = TTableState::Insert;
    in.atEnd = false;
    m = MenuEnabling(in);
    EXPECT_FALSE(m.first || m.next);
    // Pages without a table count as being at both ends.
    in.page = pgDownload;
    in.detailTable = TTableState::Browse;
    m = MenuEnabling(in);
    EXPECT_FALSE(m.first || m.prior || m.next || m.last);
    EXPECT_FALSE(m.printLog);
    EXPECT_FALSE(m.schedule);
    in.logHasLines = in.locationsExist = in.anyTerminal = true;
    m = MenuEnabling(in);
    EXPECT_TRUE(m.printLog && m.schedule);
    // The Assignments page sets its own record commands.
    in.page = pgAssignments;
    EXPECT_FALSE(MenuEnabling(in).applyRecord);
}

// The program's page and the README show the command lines the program takes, as it takes them.
TEST(Vm4400CommandLinesTest, TheDocsShowEachCommandLineItTakes) {
    testsupport::ExpectCommandLinesDocumented("VM4400", poller::CommandLines().Forms(), "vm4400.md");
}

}  // namespace
}  // namespace poller
