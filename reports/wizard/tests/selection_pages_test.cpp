// The report-properties dialog's date and selection pages over a small installation: the category pages
// and their rights, Back from the Cost Center page, the pay class list, the Date Interval page with a fixed
// clock (every range type, the custom range's steps and its calendar's refusals), and the Employees page
// with the real selection filter library (fill and take-over, activity, "More ...", the search).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "platform/rtl/Clock.h"
#include "platform/rtl/DayNumbers.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/testing/TempRoot.h"
#include "platform/ui/Application.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/controls/SpinEdit.h"
#include "platform/ui/controls/TabbedListBox.h"
#include "reports/core/DateIntervalRules.h"
#include "reports/core/EmployeeSelection.h"
#include "reports/core/IProperties.h"
#include "reports/core/tests/DemoMonth.h"
#include "reports/wizard/CategoryPage.h"
#include "reports/wizard/DatesPage.h"
#include "reports/wizard/DlgEditProp.h"
#include "reports/wizard/EmployeesPage.h"
#include "reports/wizard/ListChooser.h"
#include "reports/wizard/tests/EditPropFixture.h"
#include "shared/UserIdScramble.h"
#include "tools/fixture/DemoReports.h"

namespace reports {
namespace {

using testing::Choose;
using testing::Properties;
using Strings = std::vector<std::string>;

// A choice in a drop-down list as the user makes it.
Strings Items(const ui::ListBox& list) {
    // Returns each row as code, tab, description, as the tests compare them, for example "C1\t"
    // for a code with an empty description.
    Strings items;
    for (const QString& item : list.ItemsText()) items.push_back(item.toStdString());
    return items;
}

// Reads the codes alone from one side of the chooser.
Strings Codes(const TListChooser& chooser, TListChooser::Side side) { return chooser.Codes(side); }

// Clears the selection first so only the given codes end up selected; rows are matched by their
// code part, and codes not in the list are ignored.
void SelectCodes(ui::ListBox& list, const Strings& codes) {
    list.clearSelection();
    for (int i = 0; i < list.Count(); ++i)
        if (std::find(codes.begin(), codes.end(), ItemCode(list.Items(i).toStdString())) != codes.end())
            list.SetSelected(i, true);
}

// Works the filter library's editor as soon as the library shows it from its own modal loop.
void WhenEditorShows(std::function<void(QWidget&)> action) {
    // A zero-interval timer fires on every pass of any event loop, including the one the library
    // runs for its modal editor, so this must be set up before the click that opens the editor,
    // which blocks until the editor closes.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "frmExpression" && widget->isVisible()) {
                // The timer stops and is scheduled for deletion before the action runs, so the
                // action, which closes the editor, runs only once; the timer has no parent and is
                // freed only through deleteLater.
                poll->stop();
                poll->deleteLater();
                action(*widget);
                return;
            }
    });
    poll->start(0);
}

class SelectionPagesTest : public testing::EditPropTest {
protected:
    // Adds a second pay class and a third cost center to the base fixture, so the lists hold more
    // than one entry: cost centers C1, C2, C3 and pay classes M and W.
    void SetUp() override {
        EditPropTest::SetUp();
        printers.clear();
        fixture::Installation& in = Install();
        // A monthly pay class besides the weekly W of the base fixture.
        in.Table("PAY_CLASS")
            .Text("PayClass", "M")
            .Text("PayDescrip", "Monthly")
            .Integer("PayPeriod", 3)
            .Day("PayStart", static_cast<int>(rtl::EncodeDate(2026, 1, 1)))
            .Post();
        in.Table("CST_CENTER").Text("CostCenter", "C3").Text("CostDescrip", "Shipping").Post();
    }
    // A profile the dialog can open (the base profile with its report type), shown in properties mode.
    TDlgEditProp& Opened(Properties p, const std::string& owner = "BOSS") {
        // The information type is set on every opened profile so the dialog can load it.
        p[prop::kInformationType] = {"1"};
        const int repId = Profile(p, owner);
        TDlgEditProp& d = Dialog();
        d.LoadProfile(repId);
        d.Show();
        return d;
    }
    // The short name is the last name, a space and the first initial, for example "Smith J" for
    // Smith John; ActInact 0 is active and 1 is inactive; Field1 goes to the user-defined fields,
    // which the filter expressions read as FIELD1.
    void Employee(const char* empNo, const char* last, const char* first, const char* costCenter,
                  const char* department, int actInact, const char* field1) {
        Table("EMP_MASTER")
            .Text("EmpNo", empNo)
            .Text("LstName", last)
            .Text("FstName", first)
            .Text("ShtName", std::string(last) + " " + first[0])
            .Text("BagId", std::string("B") + empNo)
            .Text("PayrollId", std::string("P") + empNo)
            .Text("CstCenter", costCenter)
            .Text("DptNo", department)
            .Text("JobClass", "J1")
            .Text("PayClass", "W")
            .Integer("ActInact", actInact)
            .Post();
        Table("USER_DEFINED_FIELDS").Text("Employee Number", empNo).Text("Field1", field1).Post();
    }
    // The employees of the Employees page tests: 1001, 1002 and 100 are active members of the base
    // profile's categories; 1050 is in cost center C2 and 0100 in department D2; 1004 (a member) and 1005
    // (in C2) are inactive.
    void Staff() {
        Employee("1001", "Smith", "John", "C1", "D1", 0, "A");
        Employee("1002", "Smyth", "Jane", "C1", "D1", 0, "B");
        Employee("100", "Jones", "Robert", "C1", "D1", 0, "A");
        Employee("1050", "Brown", "Rupert", "C2", "D1", 0, "A");
        Employee("0100", "Green", "Ann", "C1", "D2", 0, "B");
        Employee("1004", "White", "Tom", "C1", "D1", 1, "A");
        Employee("1005", "Black", "Sue", "C2", "D1", 1, "B");
    }
    // Switching to the Employees tab is what fills the page, so the tests call this before reading
    // its lists, and again to enter it afresh.
    TEmployeesPage& EmployeesPage(TDlgEditProp& d) {
        d.TabControlProperties->setCurrentIndex(TDlgEditProp::pgEmployees);
        return *d.PageEmployees;
    }
};

TEST_F(SelectionPagesTest, CategoryPagesShowWhatTheOwnerMaySeeAndTakeTheChoiceOver) {
    Running();
    Properties p = BaseProfile();
    // The owner's rights are checked on load: the model keeps only D1 and D2 appears in neither
    // list, even though the profile stores both.
    p[prop::kDepartments] = {"D1", "D2"};  // CLERK may no longer see D2
    TDlgEditProp& d = Opened(p, "CLERK");
    TCategoryPage& costCenters = *d.PageCostCenter;
    EXPECT_EQ(Items(*costCenters.Chooser->ListSelected), Strings{"C1\t"});
    EXPECT_EQ(Items(*costCenters.Chooser->ListAvailable), (Strings{"C2\t", "C3\tShipping"}));
    // A single tab stop at 40 lines up the descriptions after the codes.
    EXPECT_EQ(costCenters.Chooser->ListAvailable->TabStops(), std::vector<int32_t>{40});
    // D2 shows in neither list; the departments keep the table's order.
    EXPECT_EQ(Items(*d.PageDepartment->Chooser->ListSelected), Strings{"D1\t"});
    EXPECT_TRUE(Items(*d.PageDepartment->Chooser->ListAvailable).empty());
    EXPECT_FALSE(d.PageDepartment->Chooser->State(TListChooser::sdAvailable).sorted);
    EXPECT_EQ(d.Model().data.departments, Strings{"D1"});
    // W is already selected in the base profile, so M is the only pay class on offer.
    EXPECT_EQ(Items(*d.PagePayClass->Chooser->ListAvailable), Strings{"M\tMonthly"});

    // Moves write the model's list at once.
    d.TabControlProperties->setCurrentIndex(TDlgEditProp::pgCostCenter);
    // Each move writes the model at once, in the table's order: including C3 gives C1, C3;
    // excluding C1 leaves C3; IncludeAll gives all three.
    SelectCodes(*costCenters.Chooser->ListAvailable, {"C3"});
    costCenters.Chooser->Include();
    EXPECT_EQ(d.Model().data.costCenters, (Strings{"C1", "C3"}));
    SelectCodes(*costCenters.Chooser->ListSelected, {"C1"});
    costCenters.Chooser->Exclude();
    EXPECT_EQ(d.Model().data.costCenters, Strings{"C3"});
    costCenters.Chooser->IncludeAll();
    EXPECT_EQ(d.Model().data.costCenters, (Strings{"C1", "C2", "C3"}));
    ui::SaveScreenshot(d, "TDlgEditProp_cost_centers");

    // Hiding empties the lists.
    d.Hide();
    EXPECT_EQ(costCenters.Chooser->ListSelected->Count(), 0);
    EXPECT_EQ(d.PageEmployees->Chooser->ListAvailable->Count(), 0);
}

TEST_F(SelectionPagesTest, ButtonsFollowEachPagesListsAndFocus) {
    Running();
    TDlgEditProp& d = Opened(BaseProfile());
    // The expected buttons are, in order, Include, IncludeAll, Exclude and ExcludeAll.
    struct Case {
        TListChooser* chooser;
        TChooserFocus focus;
        TChooserButtons expected;
    };
    // Cost centers: C1 selected, C2 and C3 available; departments: D1 selected, D2 available; job classes:
    // J1 selected, nothing available.
    const std::vector<Case> cases = {
        {d.PageCostCenter->Chooser, TChooserFocus::None, {false, false, false, false}},
        {d.PageCostCenter->Chooser, TChooserFocus::Available, {true, true, false, false}},
        {d.PageCostCenter->Chooser, TChooserFocus::Selected, {false, false, true, false}},
        {d.PageDepartment->Chooser, TChooserFocus::Available, {true, false, false, false}},
        {d.PageJobClass->Chooser, TChooserFocus::Available, {false, false, false, false}},
        {d.PageJobClass->Chooser, TChooserFocus::Selected, {false, false, true, false}},
        {d.PagePayClass->Chooser, TChooserFocus::Available, {true, false, false, false}},
        {d.PageEmployees->Chooser, TChooserFocus::Selected, {false, false, false, false}},
    };
    // With one available code (D2, M) only Include is on and IncludeAll stays off; with focus on
    // no list, or on a side with nothing to move, every button is off; ExcludeAll is off in every
    // case here.
    for (size_t i = 0; i < cases.size(); ++i) {
        TListChooser& chooser = *cases[i].chooser;
        // The buttons are read only after UpdateListButtons has recomputed them for the focus just
        // set.
        chooser.FocusList(cases[i].focus);
        chooser.UpdateListButtons();
        const TChooserButtons shown{chooser.ButtonInclude->isEnabled(), chooser.ButtonIncludeAll->isEnabled(),
                                    chooser.ButtonExclude->isEnabled(), chooser.ButtonExcludeAll->isEnabled()};
        // Streaming the index names the failing case.
        EXPECT_EQ(shown, cases[i].expected) << i;
    }
}

// On a new profile the first page is Dates: Back from the Cost Center page returns there and
// disables Back, and two Next clicks reach the Department page with Back enabled again.
TEST_F(SelectionPagesTest, BackFromTheCostCenterPage) {
    Running();
    TDlgEditProp& d = Dialog();
    d.SetOwner("BOSS");
    d.NewProfile();
    d.Show();
    d.ButtonNext->click();
    ASSERT_EQ(d.PageManagerPages->PageIndex(), TDlgEditProp::pgCostCenter);
    // A new profile selects every code.
    EXPECT_EQ(Codes(*d.PageCostCenter->Chooser, TListChooser::sdSelected), (Strings{"C1", "C2", "C3"}));
    d.ButtonBack->click();
    EXPECT_EQ(d.PageManagerPages->PageIndex(), TDlgEditProp::pgDates);
    EXPECT_FALSE(d.ButtonBack->isEnabled());
    d.ButtonNext->click();
    d.ButtonNext->click();
    EXPECT_EQ(d.PageManagerPages->PageIndex(), TDlgEditProp::pgDepartment);
    EXPECT_TRUE(d.ButtonBack->isEnabled());
}

// Interval type 0 with the first value "M" opens on the pay period of class M; the titles show the
// clock fixed on 3 June 2026.
TEST_F(SelectionPagesTest, PayClassListAndThePayPeriods) {
    Running();
    Properties p = BaseProfile();
    p[prop::kDateInterval] = {"0"};
    p[prop::kIntervalFirst] = {"M"};
    TDlgEditProp& d = Opened(p);
    TDatesPage& page = *d.PageDates;
    // The classes are listed by code, M before W, and W shows "W - " because it has no
    // description.
    ASSERT_EQ(page.ComboBoxPayClass->Count(), 2);
    EXPECT_EQ(page.ComboBoxPayClass->Items(0).toStdString(), "M - Monthly");
    EXPECT_EQ(page.ComboBoxPayClass->Items(1).toStdString(), "W - ");
    EXPECT_EQ(page.ComboBoxPayClass->ItemIndex(), 0);
    EXPECT_TRUE(page.ComboBoxPayClass->isVisible());
    EXPECT_FALSE(page.GroupBoxInterval->isVisible());
    // The monthly period up to today.
    EXPECT_EQ(page.LabelTitle->text(), "Calculation Dates Interval: 6/1/2026 - 6/3/2026");

    // The weekly class: its week from Monday 1 June; the previous one.
    Choose(*page.ComboBoxPayClass, 1);
    EXPECT_EQ(d.Model().data.payClass, "W");
    EXPECT_EQ(page.LabelTitle->text(), "Calculation Dates Interval: 6/1/2026 - 6/7/2026");
    // The previous pay period keeps the chosen class and steps back one week, 25 to 31 May.
    Choose(*page.ComboBoxDateRange, itPreviousPayPeriod);
    EXPECT_EQ(d.Model().data.intervalType, 1);
    EXPECT_EQ(page.ComboBoxPayClass->ItemIndex(), 1);
    EXPECT_EQ(page.LabelTitle->text(), "Calculation Dates Interval: 5/25/2026 - 5/31/2026");
    ui::SaveScreenshot(d, "TDlgEditProp_dates_pay_period");

    // A class the table no longer holds leaves the dates.
    page.ComboBoxPayClass->AddItem("X - Gone");
    Choose(*page.ComboBoxPayClass, 2);
    EXPECT_EQ(d.Model().data.payClass, "X");
    EXPECT_EQ(rtl::DateTimeToDayNumber(d.Model().data.firstDate),
              rtl::DateTimeToDayNumber(rtl::EncodeDate(2026, 5, 25)));
    EXPECT_EQ(page.LabelTitle->text(), "Calculation Dates Interval: 5/25/2026 - 5/31/2026");

    // Another type hides the list and forgets the class.
    Choose(*page.ComboBoxDateRange, itToday);
    EXPECT_FALSE(page.ComboBoxPayClass->isVisible());
    EXPECT_EQ(d.Model().data.payClass, "");
}

TEST_F(SelectionPagesTest, DateRangeTypesAndTheirTitles) {
    Running();
    TDlgEditProp& d = Opened(BaseProfile());  // a custom range of one day, 3 June
    TDatesPage& page = *d.PageDates;
    const TProfileData& data = d.Model().data;
    // Formats the model's range as "first-last" so a case can be compared in one string.
    const auto dates = [&] {
        return rtl::FormatDateTime("m/d/yyyy", data.firstDate) + "-" + rtl::FormatDateTime("m/d/yyyy", data.lastDate);
    };
    // One day: the custom range became the last seven days.
    EXPECT_EQ(page.ComboBoxDateRange->ItemIndex(), itCustom);
    EXPECT_EQ(dates(), "5/27/2026-6/3/2026");
    EXPECT_TRUE(page.GroupBoxInterval->isVisible());
    EXPECT_EQ(page.DateEditStart->date(), QDate(2026, 5, 27));
    EXPECT_EQ(page.DateEditUntil->date(), QDate(2026, 6, 3));

    struct Case {
        int type;
        const char* dates;
        const char* title;
    };
    // Each case is chosen in turn, so a case starts from the dates the previous one left behind.
    const std::vector<Case> cases = {
        {itToday, "6/3/2026-6/3/2026", "Calculation Dates Interval: 6/3/2026"},
        {itYesterday, "6/2/2026-6/2/2026", "Calculation Dates Interval: 6/2/2026"},
        {itCurrentWeek, "6/1/2026-6/3/2026", "Calculation Dates Interval: 6/1/2026 - 6/3/2026"},
        {itLastWeek, "5/25/2026-5/31/2026", "Calculation Dates Interval: 5/25/2026 - 5/31/2026"},
        // Different dates are kept.
        {itCustom, "5/25/2026-5/31/2026", "Calculation Dates Interval: 5/25/2026 - 5/31/2026"},
        {itYesterday, "6/2/2026-6/2/2026", "Calculation Dates Interval: 6/2/2026"},
        {itCustom, "5/27/2026-6/3/2026", "Calculation Dates Interval: 5/27/2026 - 6/3/2026"},
    };
    for (const Case& c : cases) {
        Choose(*page.ComboBoxDateRange, c.type);
        EXPECT_EQ(data.intervalType, c.type);
        EXPECT_EQ(dates(), c.dates) << c.type;
        EXPECT_EQ(page.LabelTitle->text().toStdString(), c.title) << c.type;
        // The custom controls show only for the custom type, and the pay class list never shows
        // for these types.
        EXPECT_EQ(page.GroupBoxInterval->isVisible(), c.type == itCustom) << c.type;
        EXPECT_FALSE(page.ComboBoxPayClass->isVisible());
    }
}

TEST_F(SelectionPagesTest, CustomRangeStepsAndTheCalendarsRefusals) {
    Running();
    TDlgEditProp& d = Opened(BaseProfile());
    TDatesPage& page = *d.PageDates;
    const TProfileData& data = d.Model().data;
    const auto dates = [&] {
        return rtl::FormatDateTime("m/d/yyyy", data.firstDate) + "-" + rtl::FormatDateTime("m/d/yyyy", data.lastDate);
    };
    // The range opens in "Until:" mode, with the step controls hidden.
    EXPECT_TRUE(page.RadioButtonUntil->isChecked());
    EXPECT_FALSE(page.ComboBoxUnit->isVisible() || page.SpinEditQuantity->isVisible());

    // The calendar refuses a start after "Until:" and an end before "Starting on".
    page.DateEditStart->setDate(QDate(2026, 6, 10));
    EXPECT_EQ(page.DateEditStart->date(), QDate(2026, 5, 27));
    page.DateEditUntil->setDate(QDate(2026, 5, 1));
    EXPECT_EQ(page.DateEditUntil->date(), QDate(2026, 6, 3));
    EXPECT_EQ(dates(), "5/27/2026-6/3/2026");
    page.DateEditStart->setDate(QDate(2026, 3, 31));
    EXPECT_EQ(dates(), "3/31/2026-6/3/2026");
    EXPECT_EQ(page.LabelTitle->text(), "Calculation Dates Interval:3/31/2026 - 6/3/2026");
    page.DateEditUntil->setDate(QDate(2026, 4, 2));
    EXPECT_EQ(dates(), "3/31/2026-4/2/2026");
    // From the keyboard: a day down is taken, a month down would end before the start and is refused.
    page.DateEditUntil->setFocus();
    page.DateEditUntil->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(page.DateEditUntil, Qt::Key_Down);
    EXPECT_EQ(dates(), "3/31/2026-4/1/2026");
    page.DateEditUntil->setCurrentSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(page.DateEditUntil, Qt::Key_Down);
    EXPECT_EQ(page.DateEditUntil->date(), QDate(2026, 4, 1));
    EXPECT_EQ(dates(), "3/31/2026-4/1/2026");

    // Backward one month from 31 March: the last day of February.
    page.RadioButtonBackward->click();
    EXPECT_FALSE(page.DateEditUntil->isVisible());
    EXPECT_TRUE(page.ComboBoxUnit->isVisible() && page.SpinEditQuantity->isVisible());
    EXPECT_EQ(dates(), "3/31/2026-3/31/2026");
    struct Unit {
        int unit, maximum;
    };
    // Each unit change resets the quantity to 0, even after it was set to 3, and sets its maximum:
    // weeks 56, months 12, days 366; the loop ends on months for the step below.
    for (Unit u : {Unit{suWeeks, 56}, Unit{suMonths, 12}, Unit{suDays, 366}, Unit{suMonths, 12}}) {
        page.SpinEditQuantity->setValue(3);
        Choose(*page.ComboBoxUnit, u.unit);
        EXPECT_EQ(page.SpinEditQuantity->MaxValue(), u.maximum);
        EXPECT_EQ(page.SpinEditQuantity->Value(), 0);
        EXPECT_EQ(dates(), "3/31/2026-3/31/2026");
    }
    page.SpinEditQuantity->setFocus();
    // One month back from 31 March has no 31 February, so the start lands on 28 February, 2026 not
    // being a leap year.
    QTest::keyClick(page.SpinEditQuantity, Qt::Key_Up);
    EXPECT_EQ(page.SpinEditQuantity->Value(), 1);
    EXPECT_EQ(dates(), "2/28/2026-3/31/2026");
    EXPECT_EQ(page.LabelTitle->text(), "Calculation Dates Interval:2/28/2026 - 3/31/2026");
    ui::SaveScreenshot(d, "TDlgEditProp_dates_custom");

    // Forward two weeks.
    page.RadioButtonForward->click();
    EXPECT_EQ(page.ComboBoxUnit->ItemIndex(), suDays);
    Choose(*page.ComboBoxUnit, suWeeks);
    QTest::keyClick(page.SpinEditQuantity, Qt::Key_Up);
    QTest::keyClick(page.SpinEditQuantity, Qt::Key_Up);
    EXPECT_EQ(dates(), "3/31/2026-4/14/2026");

    // "Until:" again: the step controls hidden and reset.
    page.RadioButtonUntil->click();
    EXPECT_TRUE(page.DateEditUntil->isVisible());
    EXPECT_FALSE(page.ComboBoxUnit->isVisible() || page.SpinEditQuantity->isVisible());
    EXPECT_EQ(page.ComboBoxUnit->ItemIndex(), suDays);
    EXPECT_EQ(page.SpinEditQuantity->MaxValue(), 366);
    EXPECT_EQ(page.SpinEditQuantity->Value(), 0);
    // The range is again what the page shows: from "Starting on" to the "Until:" date, not the last step.
    EXPECT_EQ(static_cast<int>(d.Model().data.lastDate), static_cast<int>(page.DateEditUntil->Date()));
    EXPECT_EQ(page.LabelTitle->text().toStdString(),
              IntervalTitle(d.Model().data.firstDate, page.DateEditUntil->Date(), true));
}

// Added: 1050 is outside the profile's cost centers and 1004 is inactive; removed: 1002, an active
// member.
TEST_F(SelectionPagesTest, EmployeesFillAndTakeOver) {
    Staff();
    Running();
    Properties p = BaseProfile();
    p[prop::kEmployeesAdded] = {"1050", "1004"};  // outside the cost centers; inactive
    p[prop::kEmployeesRemoved] = {"1002"};
    TDlgEditProp& d = Opened(p);
    TEmployeesPage& page = EmployeesPage(d);
    TListChooser& chooser = *page.Chooser;
    // Sorted by text; 1005 (inactive, not added) shows nowhere.
    EXPECT_EQ(Codes(chooser, TListChooser::sdSelected), (Strings{"100", "1001", "1004", "1050"}));
    EXPECT_EQ(Codes(chooser, TListChooser::sdAvailable), (Strings{"0100", "1002"}));
    EXPECT_EQ(Items(*chooser.ListSelected)[1], "1001\tSmith J");
    EXPECT_TRUE(page.CheckBoxActive->isChecked());
    EXPECT_FALSE(page.CheckBoxInactive->isChecked());

    // C2 joins the profile: 1050 now matches and leaves the added list when the page is left.
    d.Model().data.costCenters.push_back("C2");
    d.TabControlProperties->setCurrentIndex(TDlgEditProp::pgJobClass);
    EXPECT_EQ(d.Model().data.added, Strings{"1004"});
    EXPECT_EQ(d.Model().data.removed, Strings{"1002"});

    // 1002 removed by hand; once the expression no longer selects it, it leaves the removed list.
    EmployeesPage(d);
    // With the expression set, 1002 (Field1 "B") is no longer selected by it, so its removal is
    // dropped when the page is left.
    d.Model().data.expression = "FIELD1 = 'A'";
    d.TabControlProperties->setCurrentIndex(TDlgEditProp::pgDates);
    EXPECT_TRUE(d.Model().data.removed.empty());
    EXPECT_EQ(d.Model().data.added, Strings{"1004"});

    // Moving an employee writes both lists at once.
    EmployeesPage(d);
    // On entering again, 1050 is selected through C2 and still has Field1 "A", so the selection is
    // unchanged.
    EXPECT_EQ(Codes(chooser, TListChooser::sdSelected), (Strings{"100", "1001", "1004", "1050"}));
    SelectCodes(*chooser.ListSelected, {"1001"});
    chooser.Exclude();
    // Excluding a matched employee records it as removed; including 0100 adds it, and the added
    // list stays sorted as 0100, 1004.
    EXPECT_EQ(d.Model().data.removed, Strings{"1001"});
    SelectCodes(*chooser.ListAvailable, {"0100"});
    chooser.Include();
    EXPECT_EQ(d.Model().data.added, (Strings{"0100", "1004"}));
}

TEST_F(SelectionPagesTest, ActivityBoxesRefillTheLists) {
    Staff();
    Running();
    TDlgEditProp& d = Opened(BaseProfile());
    TEmployeesPage& page = EmployeesPage(d);
    TListChooser& chooser = *page.Chooser;
    struct Case {
        QCheckBox* box;
        int activity;
        bool active, inactive;
        Strings selected, available;
    };
    // activity is 0 for active only, 1 for both and 2 for inactive only; unchecking the only
    // checked box checks the other, as from active only to inactive only and back.
    const std::vector<Case> cases = {
        {page.CheckBoxInactive, 1, true, true, {"100", "1001", "1002", "1004"}, {"0100", "1005", "1050"}},
        {page.CheckBoxActive, 2, false, true, {"1004"}, {"1005"}},
        {page.CheckBoxActive, 1, true, true, {"100", "1001", "1002", "1004"}, {"0100", "1005", "1050"}},
        {page.CheckBoxInactive, 0, true, false, {"100", "1001", "1002"}, {"0100", "1050"}},
        {page.CheckBoxActive, 2, false, true, {"1004"}, {"1005"}},
        {page.CheckBoxInactive, 0, true, false, {"100", "1001", "1002"}, {"0100", "1050"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // The click at x 5, half the box's height, lands on the box's indicator, as a user's click
        // would.
        QTest::mouseClick(cases[i].box, Qt::LeftButton, {}, QPoint(5, cases[i].box->height() / 2));
        EXPECT_EQ(d.Model().data.activity, cases[i].activity) << i;
        EXPECT_EQ(page.CheckBoxActive->isChecked(), cases[i].active) << i;
        EXPECT_EQ(page.CheckBoxInactive->isChecked(), cases[i].inactive) << i;
        EXPECT_EQ(Codes(chooser, TListChooser::sdSelected), cases[i].selected) << i;
        EXPECT_EQ(Codes(chooser, TListChooser::sdAvailable), cases[i].available) << i;
    }
}

TEST_F(SelectionPagesTest, MoreOpensTheLibrarysEditor) {
    Staff();
    Running();
    TDlgEditProp& d = Opened(BaseProfile());
    TEmployeesPage& page = EmployeesPage(d);
    // Set up before the click, which only returns once the editor has closed; selectAll makes the
    // typed expression replace the editor's text.
    WhenEditorShows([](QWidget& editor) {
        auto* memo = editor.findChild<QPlainTextEdit*>("memExpression");
        memo->selectAll();
        QTest::keyClicks(memo, "FIELD1 = 'A'");
        editor.findChild<QPushButton*>("btnOk")->click();
    });
    page.ButtonMore->click();
    EXPECT_EQ(d.Model().data.expression, "FIELD1 = 'A'");
    // Field1 "A" among active members of the profile's categories leaves 100 and 1001; 1004 is
    // inactive and 1050 is in C2.
    EXPECT_EQ(Codes(*page.Chooser, TListChooser::sdSelected), (Strings{"100", "1001"}));

    // Cancel keeps the expression.
    WhenEditorShows([](QWidget& editor) {
        QTest::keyClicks(editor.findChild<QPlainTextEdit*>("memExpression"), " OR FIELD1 = 'B'");
        editor.findChild<QPushButton*>("btnCancel")->click();
    });
    page.ButtonMore->click();
    EXPECT_EQ(d.Model().data.expression, "FIELD1 = 'A'");
    EXPECT_EQ(Codes(*page.Chooser, TListChooser::sdSelected), (Strings{"100", "1001"}));
}

TEST_F(SelectionPagesTest, SearchSelectsMatchesInTheListsLookedIn) {
    Staff();
    Running();
    TDlgEditProp& d = Opened(BaseProfile());
    TEmployeesPage& page = EmployeesPage(d);
    TListChooser& chooser = *page.Chooser;
    EXPECT_EQ(page.ComboBoxSearchIn->Text(), "Last name");
    EXPECT_FALSE(page.LabelFoundAvailable->isVisible() || page.LabelFoundSelected->isVisible());
    // Collects the codes of the selected rows in list order.
    const auto selected = [](ui::ListBox& list) {
        Strings codes;
        for (int i = 0; i < list.Count(); ++i)
            if (list.Selected(i)) codes.push_back(ItemCode(list.Items(i).toStdString()));
        return codes;
    };

    // Last names by their Soundex codes: Smith and Smyth.
    QTest::keyClicks(page.EditSearch, "smith");
    EXPECT_EQ(selected(*chooser.ListSelected), (Strings{"1001", "1002"}));
    EXPECT_TRUE(selected(*chooser.ListAvailable).empty());
    EXPECT_EQ(page.LabelFoundSelected->text(), "Found 2 matches");
    EXPECT_EQ(page.LabelFoundAvailable->text(), "Found 0 matches");
    EXPECT_TRUE(page.LabelFoundSelected->isVisible() && page.LabelFoundAvailable->isVisible());

    // A trailing comma goes at once.
    QTest::keyClick(page.EditSearch, Qt::Key_Comma);
    EXPECT_EQ(page.EditSearch->text(), "smith");
    EXPECT_EQ(selected(*chooser.ListSelected), (Strings{"1001", "1002"}));

    // Employee numbers by their beginning: 100 and 1001 but not 0100.
    Choose(*page.ComboBoxSearchIn, siEmpNo);
    EXPECT_TRUE(selected(*chooser.ListSelected).empty());
    page.EditSearch->clear();
    EXPECT_FALSE(page.LabelFoundSelected->isVisible());
    EXPECT_TRUE(page.LabelFoundSelected->text().isEmpty());
    // Employee numbers match by their beginning: "10" selects 100, 1001 and 1002 on the Selected
    // side and 1050 on the Available side, but not 0100.
    QTest::keyClicks(page.EditSearch, "10");
    EXPECT_EQ(selected(*chooser.ListSelected), (Strings{"100", "1001", "1002"}));
    EXPECT_EQ(selected(*chooser.ListAvailable), Strings{"1050"});
    EXPECT_EQ(page.LabelFoundAvailable->text(), "Found 1 matches");
    ui::SaveScreenshot(d, "TDlgEditProp_employees_search");

    // Unchecking one look-in box empties its label and checks the other.
    QTest::mouseClick(page.CheckBoxLookSelected, Qt::LeftButton, {},
                      QPoint(5, page.CheckBoxLookSelected->height() / 2));
    EXPECT_FALSE(page.CheckBoxLookSelected->isChecked());
    EXPECT_FALSE(page.LabelFoundSelected->isVisible());
    EXPECT_TRUE(selected(*chooser.ListSelected).empty());
    EXPECT_EQ(selected(*chooser.ListAvailable), Strings{"1050"});
    QTest::mouseClick(page.CheckBoxLookAvailable, Qt::LeftButton, {},
                      QPoint(5, page.CheckBoxLookAvailable->height() / 2));
    EXPECT_FALSE(page.CheckBoxLookAvailable->isChecked());
    EXPECT_TRUE(page.CheckBoxLookSelected->isChecked());
    EXPECT_EQ(selected(*chooser.ListSelected), (Strings{"100", "1001", "1002"}));
    EXPECT_TRUE(selected(*chooser.ListAvailable).empty());
    EXPECT_FALSE(page.LabelFoundAvailable->isVisible());

    // Entering the page again resets the search.
    d.TabControlProperties->setCurrentIndex(TDlgEditProp::pgDates);
    EmployeesPage(d);
    EXPECT_EQ(page.ComboBoxSearchIn->Text(), "Last name");
    EXPECT_EQ(page.EditSearch->text(), "");
    EXPECT_TRUE(page.CheckBoxLookAvailable->isChecked() && page.CheckBoxLookSelected->isChecked());
}

TEST_F(SelectionPagesTest, AWizardRunThroughThePagesSavesTheChoices) {
    Staff();
    Running();
    TDlgEditProp& d = Dialog();
    d.SetOwner("BOSS");
    d.NewProfile();
    d.Show();
    // Yesterday is chosen before the first Next, so it is the date interval that is saved.
    Choose(*d.PageDates->ComboBoxDateRange, itYesterday);
    d.ButtonNext->click();
    TListChooser& costCenters = *d.PageCostCenter->Chooser;
    // C2 clicked, C3 added with Ctrl, then "<".
    ui::ListBox& selected = *costCenters.ListSelected;
    // A new profile selects C1, C2 and C3; a click on row 1 and a Ctrl-click on row 2 select C2
    // and C3 together before the mouse click on Exclude.
    QTest::mouseClick(selected.viewport(), Qt::LeftButton, {}, selected.visualItemRect(selected.item(1)).center());
    QTest::mouseClick(selected.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      selected.visualItemRect(selected.item(2)).center());
    QTest::mouseClick(costCenters.ButtonExclude, Qt::LeftButton);
    EXPECT_EQ(Codes(costCenters, TListChooser::sdSelected), Strings{"C1"});
    // Clicks Next once per page from Cost Center to Employees, relying on the page constants
    // running consecutively.
    for (int page = TDlgEditProp::pgCostCenter; page < TDlgEditProp::pgEmployees; ++page) d.ButtonNext->click();
    TListChooser& employees = *d.PageEmployees->Chooser;
    // Only C1 is left, but every department is kept, so 0100 (C1, D2) is selected too; 1050 in C2
    // is available, and the inactive employees show nowhere.
    EXPECT_EQ(Codes(employees, TListChooser::sdSelected), (Strings{"0100", "100", "1001", "1002"}));
    EXPECT_EQ(Codes(employees, TListChooser::sdAvailable), Strings{"1050"});
    // "smyth" selects 1001 and 1002 by Soundex; focusing the Selected list and updating the
    // buttons enables Exclude, which moves both.
    QTest::keyClicks(d.PageEmployees->EditSearch, "smyth");
    // Into the Selected list with the keyboard, then "<".
    employees.FocusList(TChooserFocus::Selected);
    employees.UpdateListButtons();
    QTest::mouseClick(employees.ButtonExclude, Qt::LeftButton);
    EXPECT_EQ(Codes(employees, TListChooser::sdAvailable), (Strings{"1001", "1002", "1050"}));
    for (int page = TDlgEditProp::pgEmployees; page < TDlgEditProp::pgAction; ++page) d.ButtonNext->click();
    d.RadioAction[TDlgEditProp::acSave]->click();
    QTest::keyClicks(d.EditReportName, "Yesterday in C1");
    d.ButtonOK->click();
    ASSERT_EQ(d.ModalResult(), ui::mrOk);

    const int repId = d.ProfileId();
    Strings values;
    // The saved values are read back from the database: "3" for yesterday, the remaining cost
    // center, the two removals (sorted, since their stored order is not relied on) and no
    // additions.
    ReadPropertyList(*dm, repId, prop::kDateInterval, values);
    EXPECT_EQ(values, Strings{"3"});
    ReadPropertyList(*dm, repId, prop::kCostCenters, values);
    EXPECT_EQ(values, Strings{"C1"});
    ReadPropertyList(*dm, repId, prop::kEmployeesRemoved, values);
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (Strings{"1001", "1002"}));
    ReadPropertyList(*dm, repId, prop::kEmployeesAdded, values);
    EXPECT_TRUE(values.empty());
}

TEST_F(SelectionPagesTest, ALibraryWithoutTheExportsFailsOnTheEmployeesPage) {
    Running();
    // The library name is set before the dialog is built; the dialog is built without an error,
    // and the error comes only when the Employees page needs the library.
    TFilterLibrary::SetLibraryName(REPORTS_NO_EXPORTS_LIBRARY);
    TDlgEditProp& d = Dialog();  // the library loads
    d.SetOwner("BOSS");
    d.NewProfile();
    d.Show();
    Strings handled;
    // The handler records each error's message instead of letting it escape; it is reset to
    // nullptr afterwards so later code gets the application's default handling.
    ui::Application().OnException = [&](const std::exception& error) { handled.push_back(error.what()); };
    // Entering the page with Next and leaving it through a tab: the error reaches the application's handler
    // each time.
    for (int page = TDlgEditProp::pgDates; page < TDlgEditProp::pgEmployees; ++page) d.ButtonNext->click();
    EXPECT_EQ(handled, Strings{"Wrong selfilt.dll"});
    // Outside wizard mode the tabs can be used, and leaving the Employees page through a tab
    // raises the same error a second time.
    d.SetWizardMode(false);
    d.TabControlProperties->setCurrentIndex(TDlgEditProp::pgCostCenter);
    ui::Application().OnException = nullptr;
    EXPECT_EQ(handled, (Strings{"Wrong selfilt.dll", "Wrong selfilt.dll"}));
}

TEST_F(SelectionPagesTest, FilterErrorsOnTheEmployeesPage) {
    Staff();
    Running();
    TDlgEditProp& d = Opened(BaseProfile());
    // The responder lives in its own block, so its three expected boxes, each answered with OK,
    // must all be shown before the block ends.
    TEmployeesPage& page = EmployeesPage(d);
    {
        // An invalid expression: the library shows its error and the employees count as not selected.
        ui::TGTestResponder responder;
        for (int i = 0; i < 3; ++i)
            responder.ExpectBox(ui::mrOk).WithText("Error: Invalid filter string").WithType(ui::mtError);
        d.Model().data.expression = "FIELD1 =";
        // With the invalid expression no employee is selected, and the five active staff appear on
        // the available side sorted as text.
        page.Fill();
        EXPECT_TRUE(Codes(*page.Chooser, TListChooser::sdSelected).empty());
        EXPECT_EQ(Codes(*page.Chooser, TListChooser::sdAvailable), (Strings{"0100", "100", "1001", "1002", "1050"}));
    }
    // A failing filter raises the library's message, which reaches the application's handler.
    Strings handled;
    ui::Application().OnException = [&](const std::exception& error) { handled.push_back(error.what()); };
    d.Model().data.expression = "ASINTEGER(FIELD1) > 5";
    // Clicking Inactive refills the lists, which runs the filter; ASINTEGER on Field1 "A" fails
    // and exactly one message reaches the handler.
    QTest::mouseClick(page.CheckBoxInactive, Qt::LeftButton, {}, QPoint(5, page.CheckBoxInactive->height() / 2));
    ui::Application().OnException = nullptr;
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0], "'A' is not a valid integer value");
}

}  // namespace
}  // namespace reports

namespace reports {
namespace {

// The six pages of the demo's pay period profile in properties mode, saved for looking at.
class DemoPagesTest : public testsupport::RootTest {};

TEST_F(DemoPagesTest, ScreenshotsOfTheSixPages) {
    // As in the demo tests, errors must be empty before anything else runs; the message reads
    // front() only when the assertion fails.
    testing::DemoSession demo(12, 14);
    ASSERT_TRUE(demo.errors.empty()) << demo.errors.front();
    // The callable here returns an empty list.
    TDlgEditProp d(*demo.dm, nullptr, [] { return std::vector<std::string>{}; });
    d.LoadProfile(fixture::kReportPayPeriod);
    d.Show();
    EXPECT_GT(d.PageDates->ComboBoxPayClass->Count(), 0);
    EXPECT_TRUE(d.PageDates->ComboBoxPayClass->isVisible());
    EXPECT_GT(d.PageEmployees->Chooser->ListSelected->Count(), 0);
    EXPECT_GT(d.PageEmployees->Chooser->ListAvailable->Count(), 0);
    const char* const names[] = {"dates", "cost_center", "department", "job_class", "pay_class", "employees"};
    // names is indexed by the page constant itself, so it lines up only while pgDates is 0 and the
    // six pages run consecutively up to pgEmployees.
    for (int page = TDlgEditProp::pgDates; page <= TDlgEditProp::pgEmployees; ++page) {
        d.TabControlProperties->setCurrentIndex(page);
        ui::SaveScreenshot(d, std::string("TDlgEditProp_demo_") + names[page]);
    }
    d.Hide();
}

}  // namespace
}  // namespace reports
