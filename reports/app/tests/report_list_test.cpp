// The registry of open report windows and the command enabling, without widgets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/app/CommandEnabling.h"
#include "reports/app/ReportList.h"

namespace reports {
namespace {

// Distinct window references: the registry never looks through them.
const int kWindowA = 0, kWindowB = 0;
// The two ints hold the same value but are separate objects, so A and B are different addresses
// and the registry can tell the windows apart.
const void* const A = &kWindowA;
const void* const B = &kWindowB;

TEST(ReportListTest, RegisteringNamesAndTemporaryNames) {
    TReportList list;
    // An empty registry answers -1 for the last registered entry.
    EXPECT_EQ(list.LastRegistered(), -1);
    struct Case {
        int repId;
        std::string name;
        int index;  // answered
    };
    // Rows run in order against one list: the repeat of Payroll and its upper-case spelling are
    // refused with -1; the newline-prefixed temporary name is accepted twice, as 1 and 2; Overtime
    // lands at 3.
    const std::vector<Case> cases = {
        {7, "Payroll", 0},
        {7, "Payroll", -1},  // open already
        {8, "PAYROLL", -1},  // names compare without regard to case
        {9, "\n06/03/2026 9:30:15", 1},
        {9, "\n06/03/2026 9:30:15", 2},  // temporary names may repeat
        {10, "Overtime", 3},
    };
    for (const Case& c : cases) {
        // Taken before registering, so a refused row can be checked against the entry registered
        // before it.
        const int last = list.LastRegistered();
        EXPECT_EQ(list.RegisterReport(c.repId, c.name), c.index) << c.name;
        // A refusal keeps the last registered entry.
        EXPECT_EQ(list.LastRegistered(), c.index >= 0 ? c.index : last) << c.name;
    }
    // Four of the six rows were accepted: 7, the two 9s and 10.
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.FindReport("payroll"), 0);
    EXPECT_EQ(list.FindReport("Weekly"), -1);
    EXPECT_EQ(list.ReportRepIdAt(3), 10);
    // No window has been set for any entry yet, so the window at 3 is null.
    EXPECT_EQ(list.ReportWindowAt(3), nullptr);
    list.ClearLastRegistered();
    EXPECT_EQ(list.LastRegistered(), -1);
}

TEST(ReportListTest, UnregisterRemovesOnlyEntriesWhoseWindowWasCleared) {
    TReportList list;
    list.RegisterReport(1, "Payroll");
    list.RegisterReport(2, "Overtime");
    // Setting a window by name matches without regard to case, like FindReport.
    list.SetReportWindowByName("PAYROLL", A);
    list.SetReportWindowAt(1, B);
    EXPECT_EQ(list.ReportWindowAt(0), A);

    EXPECT_FALSE(list.UnregisterReport("Payroll"));  // its window still holds it
    EXPECT_FALSE(list.UnregisterReport("Weekly"));   // none of that name
    list.SetReportWindowByName("Payroll", nullptr);
    // Once its window is cleared, the same name is removed.
    EXPECT_TRUE(list.UnregisterReport("Payroll"));
    EXPECT_EQ(list.Count(), 1);
    // The last registered index follows its entry.
    EXPECT_EQ(list.LastRegistered(), 0);
    EXPECT_EQ(list.ReportNameAt(0), "Overtime");
    list.SetReportWindowAt(0, nullptr);
    EXPECT_TRUE(list.UnregisterReport("Overtime"));
    // Removing the entry that was last registered leaves no last registered entry.
    EXPECT_EQ(list.LastRegistered(), -1);
}

TEST(ReportListTest, AClosingWindowTakesItsOwnEntryEvenUnderATemporaryName) {
    // A temporary profile's window is captioned with the date-time alone; its entry goes all the same, and
    // an equal temporary name of another window stays.
    TReportList list;
    const std::string name = "\n06/03/2026 9:30:15";
    list.RegisterReport(5, name);
    list.RegisterReport(6, name);
    list.SetReportWindowAt(0, A);
    list.SetReportWindowAt(1, B);
    // The date-time without its leading newline is a different name, so it is not found.
    EXPECT_EQ(list.FindReport("06/03/2026 9:30:15"), -1);
    EXPECT_EQ(list.IndexOfWindow(B), 1);
    // The entry is found by its window reference, not by name, so entry 0 keeps the same temporary
    // name; a second removal finds nothing.
    EXPECT_TRUE(list.RemoveWindow(B));
    EXPECT_FALSE(list.RemoveWindow(B));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.ReportRepIdAt(0), 5);
    EXPECT_EQ(list.IndexOfWindow(nullptr), -1);
}

// The enabling as the report windows come and go.
TEST(CommandEnablingTest, AfterEachWindowEvent) {
    TCommandEnabling c;
    int changes = 0;
    // Counts every state notification; only that some notification came is checked.
    c.OnChange = [&](const TCommandState&) { ++changes; };
    using S = TCommandState;
    struct Step {
        const char* event;
        // A pointer to member, so each row names the event method to call.
        void (TCommandEnabling::*apply)();
        S state;  // edit, window actions, close, new/open
    };
    // While any window is busy, all four are off. The deactivation two rows from the end leaves
    // only edit and window actions on. Once the last window closes, the state matches the one
    // after the main window was created.
    const std::vector<Step> steps = {
        {"main window created", &TCommandEnabling::MainWindowCreated, S{false, false, false, true}},
        {"first window runs", &TCommandEnabling::WindowStarted, S{false, false, false, false}},
        {"its box closes over it", &TCommandEnabling::WindowActivated, S{false, false, false, false}},
        {"its preview shows", &TCommandEnabling::WindowFinished, S{true, true, true, true}},
        {"second window runs", &TCommandEnabling::WindowStarted, S{false, false, false, false}},
        {"first deactivated", &TCommandEnabling::WindowDeactivated, S{false, false, false, false}},
        {"first activated during the run", &TCommandEnabling::WindowActivated, S{false, false, false, false}},
        {"second run cancelled", &TCommandEnabling::WindowFinished, S{true, true, true, true}},
        {"second closes", &TCommandEnabling::WindowClosed, S{true, true, true, true}},
        {"first deactivated", &TCommandEnabling::WindowDeactivated, S{true, true, false, false}},
        {"first activated", &TCommandEnabling::WindowActivated, S{true, true, true, true}},
        {"last window closes", &TCommandEnabling::WindowClosed, S{false, false, false, true}},
    };
    for (const Step& step : steps) {
        (c.*step.apply)();
        EXPECT_EQ(c.State(), step.state) << step.event;
    }
    // Each start was matched by a finish and each window by a close, so both counts are back at
    // zero.
    EXPECT_EQ(c.ReportWindowCount(), 0);
    EXPECT_EQ(c.BusyWindowCount(), 0);
    EXPECT_GT(changes, 0);
}

TEST(CommandEnablingTest, SwitchesRefuseEditAndProfileCommandsWhileAWindowIsBusy) {
    TCommandEnabling c;
    c.WindowStarted();
    c.EnableEditAction(true);
    c.EnableProfileActions(true);
    // While busy, only the window-actions switch takes effect.
    c.EnableWindowActions(true);
    EXPECT_EQ(c.State(), (TCommandState{false, true, false, false}));
    c.WindowFinished();
    c.EnableEditAction(false);
    c.EnableProfileActions(false);
    // Switching edit and profile off after the run shows in the state, while window actions stay
    // on.
    EXPECT_EQ(c.State(), (TCommandState{false, true, false, false}));
    c.EnableEditAction(true);
    c.EnableProfileActions(true);
    EXPECT_EQ(c.State(), (TCommandState{true, true, true, true}));
}

}  // namespace
}  // namespace reports
