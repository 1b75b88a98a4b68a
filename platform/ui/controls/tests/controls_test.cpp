/*
 * Drives each ui control through its data, its check and selection state and its events, with
 * QTest key and mouse input on shown, focused widgets. Several tests check that setting a value in
 * code raises no change event and only user input does. Timers are tested through a fixture that
 * puts Timer on a manual clock whose tick count wraps, and FireDueTimers returns how many timers
 * fired. Date values count whole days from 1899-12-30, with the time of day as the fraction. The
 * event-guard test resets the application before and after, so its exception handler does not
 * reach other tests.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QTest>

#include "platform/rtl/Clock.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/controls/CheckListBox.h"
#include "platform/ui/controls/ColorComboBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/controls/DateTimeValue.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/LineList.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/ListView.h"
#include "platform/ui/controls/MonthCalendar.h"
#include "platform/ui/controls/PrivateClipboard.h"
#include "platform/ui/controls/ProgressBar.h"
#include "platform/ui/controls/RadioGroup.h"
#include "platform/ui/controls/SpinEdit.h"
#include "platform/ui/controls/StatusBar.h"
#include "platform/ui/controls/Timer.h"

namespace ui {
namespace {

// Setting a check or a state from code must not call OnClickCheck, as the empty clicked list shows
// before any key is pressed.
TEST(CheckListBoxTest, ItemsCarryDataAndThreeStatesAndReportUserChecks) {
    CheckListBox list;
    std::vector<int> clicked;
    list.OnClickCheck = [&](int index) { clicked.push_back(index); };
    list.AddItem("Active", 10);
    list.AddItem("Inactive", 20);
    list.SetChecked(1, true);
    EXPECT_TRUE(list.Checked(1));
    EXPECT_EQ(list.ItemData(1), 20);
    list.SetAllowGrayed(true);
    list.SetState(0, CheckBoxState::Grayed);
    EXPECT_EQ(list.State(0), CheckBoxState::Grayed);
    EXPECT_FALSE(list.Checked(0));
    EXPECT_TRUE(clicked.empty());

    // The space bar cycles the focused item's box as a click does: grayed -> unchecked under three states.
    list.show();
    list.setFocus();
    list.SetItemIndex(1);
    QTest::keyClick(list.viewport(), Qt::Key_Space);
    EXPECT_EQ(clicked, std::vector<int>{1});
    // Item 1 was set checked earlier, so the key press must move it off Checked. The test does not
    // fix which state comes next.
    EXPECT_NE(list.State(1), CheckBoxState::Checked);
}

TEST(ListBoxTest, MultiSelectionAndItemData) {
    ListBox list;
    list.SetMultiSelect(true);
    // Item i reads "10i  Dept i" with data 100 + i. So IndexOf("102  Dept 2") is 2, and after item
    // 0 is deleted the first item's data is 101.
    for (int i = 0; i < 5; ++i) list.AddItem(QString("10%1  Dept %1").arg(i), 100 + i);
    list.SetSelected(1, true);
    list.SetSelected(3, true);
    EXPECT_EQ(list.SelCount(), 2);
    EXPECT_TRUE(list.Selected(3));
    EXPECT_FALSE(list.Selected(2));
    EXPECT_EQ(list.ItemData(3), 103);
    EXPECT_EQ(list.IndexOf("102  Dept 2"), 2);
    list.SelectAll();
    EXPECT_EQ(list.SelCount(), 5);
    list.Delete(0);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.ItemData(0), 101);
}

// SetItemIndex and SetText select without OnChange. Activating the item already shown also raises
// none. Key_Up from index 1 to 0 counts once.
TEST(ComboBoxTest, OnlyTheUsersChoiceOfAnotherItemIsAChange) {
    ComboBox combo;
    int changes = 0;
    combo.OnChange = [&] { ++changes; };
    combo.AddItem("Shift One");
    combo.AddItem("Shift Two");
    combo.SetItemIndex(0);
    combo.SetText("Shift Two");
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(changes, 0);
    emit combo.activated(1);  // the item already shown
    EXPECT_EQ(changes, 0);
    combo.show();
    combo.setFocus();
    QTest::keyClick(&combo, Qt::Key_Up);
    EXPECT_EQ(combo.ItemIndex(), 0);
    EXPECT_EQ(changes, 1);
    combo.SetItemIndex(-1);
    // Index -1 clears the text, and text that matches no item leaves the index at -1.
    EXPECT_EQ(combo.Text(), "");
    combo.SetText("Shift Three");
    EXPECT_EQ(combo.ItemIndex(), -1);
}

TEST(ComboBoxTest, SortedListsPlaceItemsAndEditableOnesKeepTypedText) {
    ComboBox sorted;
    sorted.SetSorted(true);
    // Each item's data is its text length. The sort ignores case: "days" falls between "BiWeeks"
    // and "Months", and index 3 is "Weeks" with data 5.
    for (const char* text : {"Months", "days", "Weeks", "BiWeeks"})
        sorted.AddItem(text, static_cast<int>(strlen(text)));
    EXPECT_EQ(sorted.Items(0), "BiWeeks");
    EXPECT_EQ(sorted.Items(1), "days");
    EXPECT_EQ(sorted.ItemData(3), 5);

    // The DropDown style is editable. Text set from code raises no change, and one typed character
    // raises one.
    ComboBox editable(nullptr, ComboStyle::DropDown);
    int changes = 0;
    editable.OnChange = [&] { ++changes; };
    editable.SetText("Date");
    EXPECT_EQ(editable.Text(), "Date");
    EXPECT_EQ(changes, 0);
    editable.show();
    editable.setFocus();
    QTest::keyClicks(&editable, "x");
    EXPECT_EQ(changes, 1);
}

TEST(EditTest, ExitFiresWhenAnotherControlTakesTheFocusNotWhenTheWindowLosesIt) {
    QWidget window;
    auto* edit = new Edit(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    int exits = 0;
    edit->OnExit = [&] { ++exits; };
    window.show();
    // The window is made active so that setFocus takes effect. The ASSERT stops the test if it did
    // not.
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    // Focus-out events for window deactivation and for a popup are sent straight to the edit, and
    // neither may fire OnExit.
    for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent away(QEvent::FocusOut, reason);
        QApplication::sendEvent(edit, &away);
    }
    EXPECT_EQ(exits, 0);
    // Focus moving to another control of the same window fires OnExit once.
    other->setFocus();
    EXPECT_EQ(exits, 1);
}

TEST(ColorComboBoxTest, OffersTheSixteenNamedColoursAsColourIntegers) {
    ColorComboBox colors;
    ASSERT_EQ(colors.Count(), 16);
    EXPECT_EQ(colors.Items(0), "Black");
    EXPECT_EQ(colors.Items(15), "White");
    EXPECT_EQ(colors.ItemIndex(), -1);
    colors.SetSelected(clTeal);
    EXPECT_EQ(colors.Text(), "Teal");
    // Colour integers hold red in the low byte. Teal (0, 128, 128) is 0x808000, and navy (0, 0,
    // 128) maps back to clNavy.
    EXPECT_EQ(colors.Selected(), 0x808000);
    // A colour outside the sixteen selects no item.
    colors.SetSelected(0x123456);
    EXPECT_EQ(colors.ItemIndex(), -1);
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(FromQColor(QColor(0, 0, 128)), clNavy);
}

TEST(SpinEditTest, KeepsTheValueWithinItsLimits) {
    SpinEdit spin;
    spin.SetMinValue(0);
    spin.SetMaxValue(5);
    // Values are clamped into 0 to 5, so 9 becomes 5 and -1 becomes 0.
    spin.SetValue(9);
    EXPECT_EQ(spin.Value(), 5);
    spin.SetValue(-1);
    EXPECT_EQ(spin.Value(), 0);
    spin.SetMaxValue(0);
    // With both limits at 0, the value 100000 is kept unclamped.
    spin.SetValue(100000);
    EXPECT_EQ(spin.Value(), 100000);
}

TEST(DateTimeTest, PickersHoldDateTimeValues) {
    // Day 0 is 1899-12-30 and 1999-03-07 is day 36226.
    EXPECT_EQ(ToDateTimeValue(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(ToDateTimeValue(QDate(1999, 3, 7)), 36226);
    // Before day 0 the time counts away from zero: 1899-12-29 is day -1, and 06:00 adds 0.25 more
    // below, giving -1.25. The two functions below read -1.25 back to that date and time.
    EXPECT_EQ(ToDateTimeValue(QDate(1899, 12, 29), QTime(6, 0)), -1.25);
    EXPECT_EQ(DateOfValue(-1.25), QDate(1899, 12, 29));
    EXPECT_EQ(TimeOfValue(-1.25), QTime(6, 0));

    DateTimePicker date;
    int changes = 0;
    date.OnChange = [&] { ++changes; };
    // SetDate keeps only the whole day, 36226.75 becoming 36226, and raises no OnChange.
    date.SetDate(36226.75);
    EXPECT_EQ(date.Date(), 36226);
    EXPECT_EQ(changes, 0);
    DateTimePicker time(DateTimeKind::Time);
    time.SetTime(0.5);
    EXPECT_EQ(time.Time(), 0.5);
    EXPECT_EQ(time.Kind(), DateTimeKind::Time);
}

// OnCheckDate is asked about each date the user picks. A refused date keeps the old value and
// raises no change. An accepted one changes the value and raises one change.
TEST(DateTimeTest, APickedDateTheHandlerRefusesLeavesTheValueAndRaisesNoChange) {
    // "Starting on" refuses a date after "Until:" (12/31/1999), whether picked in the calendar or typed.
    DateTimePicker starting;
    starting.SetDate(ToDateTimeValue(QDate(1999, 3, 7)));
    const rtl::TDateTime until = ToDateTimeValue(QDate(1999, 12, 31));
    std::vector<rtl::TDateTime> asked;
    int changes = 0;
    starting.OnCheckDate = [&](rtl::TDateTime value, bool& accept) {
        asked.push_back(value);
        accept = value <= until;
    };
    starting.OnChange = [&] { ++changes; };
    QCalendarWidget* calendar = starting.calendarWidget();
    ASSERT_NE(calendar, nullptr);

    // 2000-01-03 is after until, so it is refused: the value stays 1999-03-07 and the handler was
    // asked once.
    emit calendar->clicked(QDate(2000, 1, 3));
    EXPECT_EQ(DateOfValue(starting.Date()), QDate(1999, 3, 7));
    EXPECT_EQ(changes, 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(DateOfValue(asked[0]), QDate(2000, 1, 3));

    emit calendar->clicked(QDate(1999, 6, 1));
    EXPECT_EQ(DateOfValue(starting.Date()), QDate(1999, 6, 1));
    EXPECT_EQ(changes, 1);

    // Typed: the year's last digit turns 1999 into 2009, which is refused; the value stays.
    starting.setFocus();
    starting.setCurrentSection(QDateTimeEdit::YearSection);
    QTest::keyClick(&starting, Qt::Key_End);
    QTest::keyClick(&starting, Qt::Key_Backspace);
    QTest::keyClick(&starting, Qt::Key_9);
    EXPECT_EQ(DateOfValue(starting.Date()), QDate(1999, 6, 1));
    EXPECT_EQ(changes, 1);

    // Set in code: neither asked nor announced.
    asked.clear();
    // 2005 is after until but set from code, so the handler is not asked and no change is raised.
    starting.SetDate(ToDateTimeValue(QDate(2005, 1, 1)));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(changes, 1);
}

// Month and year steps keep the day where the month has it and clamp it otherwise. Jan 31 2000
// goes to Feb 29 2000, a leap year, then Feb 28 2001, back to Feb 28 2000, then Jan 28. Each of
// the four steps raises a change, and SetDate does not.
TEST(MonthCalendarTest, MovesByMonthAndYearAndOffersDoubleClickAndKeys) {
    MonthCalendar calendar;
    int changes = 0;
    int doubleClicks = 0;
    std::vector<int> keys;
    calendar.OnChange = [&] { ++changes; };
    calendar.OnDblClick = [&] { ++doubleClicks; };
    calendar.OnKeyDown = [&](int& key, Qt::KeyboardModifiers) {
        keys.push_back(key);
        // The handler zeroes Escape and Return. The test checks only that all three keys reached
        // it.
        if (key == Qt::Key_Escape || key == Qt::Key_Return) key = 0;
    };
    calendar.SetDate(ToDateTimeValue(QDate(2000, 1, 31)));
    EXPECT_EQ(changes, 0);
    calendar.NextMonth();
    EXPECT_EQ(DateOfValue(calendar.Date()), QDate(2000, 2, 29));
    calendar.NextYear();
    EXPECT_EQ(DateOfValue(calendar.Date()), QDate(2001, 2, 28));
    calendar.PrevYear();
    calendar.PrevMonth();
    EXPECT_EQ(DateOfValue(calendar.Date()), QDate(2000, 1, 28));
    EXPECT_EQ(calendar.Month(), 1);
    EXPECT_EQ(changes, 4);

    calendar.show();
    auto* view = calendar.findChild<QAbstractItemView*>();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Right);
    // Right moves the selection one day, from the 28th to the 29th.
    EXPECT_EQ(DateOfValue(calendar.Date()), QDate(2000, 1, 29));
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Right, Qt::Key_Return, Qt::Key_Escape}));
    const QRect cell = view->visualRect(view->currentIndex());
    // The double click lands at the centre of the current day's cell.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(doubleClicks, 1);
}

TEST(ListViewTest, ReportColumnsWithLimitedWidthsAndRowData) {
    ListView list;
    list.resize(500, 200);
    // Each column asks for width 100 with 90 as its third argument, and reads back as 90.
    for (const char* caption : {"Pay Code", "Zone", "Hours", "Pay Advance", "Date"}) list.AddColumn(caption, 100, 90);
    EXPECT_EQ(list.ColumnCount(), 5);
    EXPECT_EQ(list.ColumnWidth(2), 90);
    // The caption is followed by four sub-items and the row's data, so SubItem(1, 3) is row 1's
    // fourth sub-item.
    list.AddItem("VAC", {"", "08:00", "NO", ""}, 7);
    list.AddItem("SCK", {"2", "04:00", "YES", "Mar 07, 99"}, 8);
    EXPECT_EQ(list.SubItem(1, 3), "Mar 07, 99");
    EXPECT_EQ(list.ItemData(1), 8);
    EXPECT_EQ(list.ItemIndex(), -1);
    list.SetItemIndex(1);
    EXPECT_EQ(list.ItemIndex(), 1);
    list.Delete(0);
    // Deleting row 0 moves the former row 1 to index 0.
    EXPECT_EQ(list.Caption(0), "SCK");
}

TEST(BarsTest, StatusPanelsSimpleTextAndProgressSteps) {
    StatusBar status;
    status.AddPanel(200, "Line 0 of 10");
    status.AddPanel(50);
    status.SetPanelText(1, "x");
    status.show();
    status.SetSimplePanel(true);
    status.SetSimpleText("Click on stop to abort calculations.");
    // Simple text hides the panel labels. Index 1 relies on the order in which findChildren
    // returns the labels.
    EXPECT_FALSE(status.findChildren<QLabel*>()[1]->isVisible());
    status.SetSimplePanel(false);
    EXPECT_EQ(status.PanelText(0), "Line 0 of 10");
    EXPECT_EQ(status.PanelWidth(0), 200);

    ProgressBar progress;
    progress.SetMax(3);
    progress.Step = 1;
    progress.StepIt();
    progress.StepBy(5);
    // StepIt moves 0 to 1, and StepBy(5) would go to 6 but stops at the maximum of 3.
    EXPECT_EQ(progress.Position(), 3);
}

// Registering the same name twice yields the same id, and another name yields another id. Data
// with an embedded zero byte comes back whole. An id never registered, such as 12345, is refused.
TEST(PrivateClipboardTest, DataUnderOurOwnFormatComesBack) {
    const unsigned days = RegisterClipboardFormat("Horalis Schedule Days");
    EXPECT_EQ(RegisterClipboardFormat("Horalis Schedule Days"), days);
    const unsigned other = RegisterClipboardFormat("Horalis Policy");
    EXPECT_NE(other, days);
    EXPECT_TRUE(SetClipboardData(days, QByteArray("\x01\x02\x00\x03", 4)));
    EXPECT_TRUE(HasClipboardFormat(days));
    EXPECT_EQ(GetClipboardData(days), QByteArray("\x01\x02\x00\x03", 4));
    EXPECT_FALSE(HasClipboardFormat(other));
    EXPECT_TRUE(GetClipboardData(other).isEmpty());
    EXPECT_FALSE(SetClipboardData(12345, "x"));
}

TEST(LineListTest, LinesTakeTheOwnersColoursAndKeysCanBeTakenOver) {
    LineList list;
    list.resize(300, 100);
    list.SetColor(Qt::gray);
    list.SetLines({"08:00:00 I00000 start", "08:00:01 W32768 sort key", "08:00:02 E11200 no policy"});
    // The colour is chosen by the character at index 9, the letter after "hh:mm:ss " (W or E). An
    // invalid QColor is returned for the rest.
    list.OnGetLineColor = [](int, const QString& line) {
        switch (line.size() > 9 ? line[9].unicode() : 0) {
            case 'W':
                return QColor(Qt::yellow);
            case 'E':
                return QColor(Qt::red);
            default:
                return QColor();
        }
    };
    std::vector<int> keys;
    list.OnKeyDown = [&](int& key) {
        keys.push_back(key);
        // Zeroing Down in OnKeyDown keeps the selection on item 0, so the handler took the key
        // over.
        if (key == Qt::Key_Down) key = 0;
    };
    list.show();
    list.SetItemIndex(0);
    QTest::keyClick(list.viewport(), Qt::Key_Down);
    EXPECT_EQ(list.ItemIndex(), 0);
    EXPECT_EQ(keys, std::vector<int>{Qt::Key_Down});
    EXPECT_EQ(list.LineCount(), 3);

    // The error line is painted in the owner's colour.
    const QImage image = list.viewport()->grab().toImage();
    const QRect errorLine = list.visualItemRect(list.item(2));
    bool red = false;
    // Passes if any pure red pixel lies inside the error line's rectangle.
    for (int x = errorLine.left(); x < errorLine.right() && !red; ++x)
        for (int y = errorLine.top(); y < errorLine.bottom() && !red; ++y)
            red = image.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_TRUE(red);
}

// Timers switched over to a manual clock fire when the clock has moved on by their interval.
class ClockTimerTest : public ::testing::Test {
protected:
    // SetUp and TearDown switch Timer on and off, so even a failing test leaves it off the clock.
    void SetUp() override { Timer::SetDrivenByClock(true); }
    void TearDown() override { Timer::SetDrivenByClock(false); }

    // 0xFFFFF000 is 4096 ticks below the 32-bit wrap. The first 1000 ms stay below it, and the
    // 10000 ms step crosses it.
    rtl::ManualClock clock{36226.5, 0xFFFFF000u};  // the tick count wraps during the test
    rtl::ClockOverride useClock{clock};
};

// The one-shot timer fires after the first millisecond and disables itself. Elapsed fires at 1000
// ms, that is 1 + 998 + 1, and fires once more after the 10000 ms jump.
TEST_F(ClockTimerTest, FiresOncePerPassedIntervalAndNotWhenDisabled) {
    Timer elapsed;
    Timer oneShot;
    int ticks = 0;
    int shots = 0;
    elapsed.SetInterval(1000);
    elapsed.OnTimer = [&] { ++ticks; };
    oneShot.SetInterval(1);
    oneShot.OnTimer = [&] {
        ++shots;
        oneShot.SetEnabled(false);
    };
    EXPECT_EQ(Timer::FireDueTimers(), 0);
    clock.Advance(1);
    EXPECT_EQ(Timer::FireDueTimers(), 1);
    clock.Advance(998);
    EXPECT_EQ(Timer::FireDueTimers(), 0);
    clock.Advance(1);
    EXPECT_EQ(Timer::FireDueTimers(), 1);
    // Ten seconds late: one tick, not ten.
    clock.Advance(10000);
    EXPECT_EQ(Timer::FireDueTimers(), 1);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(shots, 1);

    // A new interval or a disable and enable starts the count again; interval 0 never fires.
    clock.Advance(600);
    // Setting the same interval again restarts the count. 600 ms after it nothing is due, though
    // 1200 ms have passed since the last tick.
    elapsed.SetInterval(1000);
    clock.Advance(600);
    EXPECT_EQ(Timer::FireDueTimers(), 0);
    // Interval 0 stays silent even after 5000 ms.
    elapsed.SetInterval(0);
    clock.Advance(5000);
    EXPECT_EQ(Timer::FireDueTimers(), 0);
    EXPECT_EQ(ticks, 2);
}

TEST_F(ClockTimerTest, DelayOnTheClockServesTheTimers) {
    Timer elapsed;
    int ticks = 0;
    elapsed.OnTimer = [&] { ++ticks; };
    // Elapsed keeps its default interval. Delay fires due timers as it moves the manual clock,
    // giving three ticks in 3500 ms.
    rtl::Delay(3500);
    EXPECT_EQ(ticks, 3);
}

// An exception that leaves an event handler goes to the application's exception handler, and the
// control goes on working.
TEST(EventGuardTest, AHandlersExceptionReachesTheApplication) {
    // Reset here and again at the end keeps this test's OnException from other tests.
    Application().Reset();
    std::vector<std::string> reported;
    Application().OnException = [&](const std::exception& error) { reported.push_back(error.what()); };
    ListBox list;
    list.AddItem("A");
    list.AddItem("B");
    // The thrown exception must be reported once, and the key press must still move the selection
    // to item 1.
    list.OnClick = [] { throw rtl::Exception("Btrieve Status 4 - Key value not found"); };
    list.show();
    list.setFocus();
    list.SetItemIndex(0);
    QTest::keyClick(list.viewport(), Qt::Key_Down);
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(reported, std::vector<std::string>{"Btrieve Status 4 - Key value not found"});
    Application().Reset();
}

}  // namespace
}  // namespace ui

// RadioGroup starts with none chosen. SetItemIndex fires no click, and a user click on button 1
// fires exactly one.
TEST(RadioGroupTest, OnlyTheUsersChoiceFiresTheClick) {
    ui::RadioGroup group("Options");
    group.SetItems({"Selected", "All Terminals", "All Locations"});
    int clicks = 0;
    group.OnClick = [&] { ++clicks; };
    EXPECT_EQ(group.ItemIndex(), -1);
    group.SetItemIndex(2);
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(group.Button(1), Qt::LeftButton);
    EXPECT_EQ(group.ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    // An index out of range changes nothing; new items start with none chosen.
    group.SetItemIndex(5);
    EXPECT_EQ(group.ItemIndex(), 1);
    group.SetItemIndex(0);
    // New items reset the choice to -1 even though item 0 was chosen just before.
    group.SetItems({"A", "B"});
    EXPECT_EQ(group.Count(), 2);
    EXPECT_EQ(group.ItemIndex(), -1);
}
