// The profile manager: profiles saved and loaded per user (scrambled id) with their PROFILE_SETS rows,
// the save in one transaction, and the manager driven through the modal seam: New with and without
// "Save as:", the overwrite question, Edit, the delete question, OK on a stored profile.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "platform/db/TtbTable.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "schedule/profiles/ProfileStore.h"
#include "schedule/profiles/TfrmSelectEmployee.h"
#include "shared/UserIdScramble.h"
#include "shared/selection/SuiteTable.h"
#include "shared/selection/TFRange.h"
#include "shared/selection/tests/SelectionFixture.h"

namespace schedule {
namespace {

using selection::testing::Day;
using Strings = std::vector<std::string>;

// PROFILE_NAME as "RepId AppId UserId RepName" lines, and PROFILE_SETS as "RepId Property Value" lines.
Strings Names() {
    // Reads every row from first to last. The tests rely on the rows coming back in RepId order,
    // so that 5 and 6 precede the numbers given to newly saved profiles.
    Strings rows;
    auto t = selection::OpenSuiteTable("PROFILE_NAME", " 0 - RepId");
    for (t->First(); !t->Eof(); t->Next())
        rows.push_back(t->FieldByName("RepId")->AsString() + " " + t->FieldByName("AppId")->AsString() + " " +
                       t->FieldByName("UserId")->AsString() + " " + t->FieldByName("RepName")->AsString());
    return rows;
}

// Rows are read in the order of the index given, which the tests rely on: by RepId, then by
// Property.
Strings Sets() {
    Strings rows;
    auto t = selection::OpenSuiteTable("PROFILE_SETS", " 0 - RepId+Property");
    for (t->First(); !t->Eof(); t->Next())
        rows.push_back(t->FieldByName("RepId")->AsString() + " " + t->FieldByName("Property")->AsString() + " " +
                       t->FieldByName("Value")->AsString());
    return rows;
}

// Builds a fully filled date-range profile. Each list field is a set of lines ending in CRLF, the
// form TextLines splits.
TRangeSelection Profile(const std::string& owner, const std::string& name) {
    TRangeSelection p;
    p.Owner = owner;
    p.ProfileName = name;
    p.Employees = "1001\r\n1002\r\n";
    p.CostCenters = "1\r\n";
    p.JobClasses = "OPER\r\n";
    p.Departments = "ASSY\r\nPACK\r\n";
    p.PayClasses = "WK\r\n";
    p.ExcludedEmployees = "1006\r\n";
    p.RangeKind = selection::rkDateRange;
    p.RangePayClass = "WK";
    p.Backward = true;
    p.Count = 12;
    p.CountUnit = 2;
    p.StartDate = Day(2023, 2, 1);
    p.EndDate = Day(2023, 2, 28);
    return p;
}

class ProfileTest : public selection::testing::SelectionTest {
protected:
    // Rows of others: a report profile (application 1) of ADMIN and a profile of BEN.
    void AddOtherRows() {
        Table("PROFILE_NAME")
            .Integer("RepId", 5)
            .Integer("AppId", 1)
            .Text("UserId", admin)
            .Text("RepName", "Report")
            .Post();
        Table("PROFILE_SETS").Integer("RepId", 5).Integer("Property", 1).Text("Value", "R1").Post();
        Table("PROFILE_NAME")
            .Integer("RepId", 6)
            .Integer("AppId", 2)
            .Text("UserId", ben)
            .Text("RepName", "Bens")
            .Post();
        Table("PROFILE_SETS").Integer("RepId", 6).Integer("Property", 7).Text("Value", "3").Post();
    }
    // A stored application-2 profile of ADMIN.
    void AddStoredProfile(int repId, const std::string& name, int kind, const std::string& costCenters) {
        Table("PROFILE_NAME")
            .Integer("RepId", repId)
            .Integer("AppId", 2)
            .Text("UserId", admin)
            .Text("RepName", name)
            .Post();
        const auto set = [&](int property, const std::string& value) {
            Table("PROFILE_SETS").Integer("RepId", repId).Integer("Property", property).Text("Value", value).Post();
        };
        for (const char* e : {"1001", "1002", "1003", "1004", "1006"}) set(ppEmployees, e);
        for (const std::string& c : selection::TextLines(costCenters)) set(ppCostCenters, c);
        for (const char* d : {"ASSY", "PACK", "SHIP", "OFFICE"}) set(ppDepartments, d);
        for (const char* j : {"OPER", "CLERK"}) set(ppJobClasses, j);
        for (const char* p : {"WK", "MON"}) set(ppPayClasses, p);
        set(ppRangeKind, std::to_string(kind));
        set(ppRangePayClass, "WK");
        set(ppStartDate, std::to_string(Day(2022, 3, 1)));
        set(ppEndDate, std::to_string(Day(2022, 3, 31)));
    }

    // Stored user ids are scrambled, so rows are written and compared in their ToAngou form.
    const std::string admin = shared::ToAngou("ADMIN");
    const std::string ben = shared::ToAngou("BEN");
};

TEST(ProfileRows, ListsOnePerLineInThePropertyOrderOfAppending) {
    TRangeSelection p = Profile("X", "P");
    p.PayClasses = "";
    p.Forward = true;
    p.CountUnit = -1;
    // Rows follow the order they are appended, not the property number: employees (1) come before
    // job classes (3), and job classes before cost centers (2). The empty PayClasses writes no row
    // 5, the date-range kind is written as 7 with "8", and Forward and CountUnit appear as 10 "1"
    // and 13 "-1".
    const std::vector<std::pair<int, std::string>> expected = {{1, "1001"},
                                                               {1, "1002"},
                                                               {3, "OPER"},
                                                               {2, "1"},
                                                               {4, "ASSY"},
                                                               {4, "PACK"},
                                                               {6, "1006"},
                                                               {7, "8"},
                                                               {8, "WK"},
                                                               {9, "1"},
                                                               {10, "1"},
                                                               {11, "0"},
                                                               {12, "12"},
                                                               {13, "-1"},
                                                               {14, std::to_string(Day(2023, 2, 1))},
                                                               {15, std::to_string(Day(2023, 2, 28))}};
    EXPECT_EQ(ProfilePropertyRows(p), expected);
}

TEST(CompareProfiles, OwnerThenNameWithoutRegardToCase) {
    // The owner is compared first, ignoring case: "a" sorts before "B" even though "Zed" follows
    // "Abc". With equal owners, "abc" precedes "ABD", and names equal apart from case are not
    // less.
    EXPECT_TRUE(CompareProfiles(Profile("a", "Zed"), Profile("B", "Abc")));
    EXPECT_TRUE(CompareProfiles(Profile("A", "abc"), Profile("a", "ABD")));
    EXPECT_FALSE(CompareProfiles(Profile("A", "abc"), Profile("a", "ABC")));
}

TEST_F(ProfileTest, SaveAndLoadPerUserLeavingOtherRowsAlone) {
    Install("ADMIN");
    AddOtherRows();
    AddStoredProfile(7, "Old", 0, "1\r\n");
    Commit();

    TProfileStore store;
    // Only ADMIN's application-2 profile loads; the application-1 report row does not.
    ASSERT_EQ(store.LoadProfiles(admin).size(), 1u);
    const TRangeSelection first = Profile(admin, "Plant");
    TRangeSelection second = Profile(admin, "Yard");
    second.RangeKind = selection::rkNextWeeks;
    second.Employees = "";
    // Saving replaces all of ADMIN's application-2 profiles with exactly the ones passed.
    store.SaveProfiles(admin, {&first, &second});

    // "Old" is gone, the two new ones carry new numbers; application 1 and BEN keep theirs.
    const Strings names = Names();
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "5 1 " + admin + " Report");
    EXPECT_EQ(names[1], "6 2 " + ben + " Bens");
    // The new RepId is read from the row text, because the store chooses it.
    const std::string plantId = names[2].substr(0, names[2].find(' '));
    EXPECT_EQ(names[2], plantId + " 2 " + admin + " Plant");
    EXPECT_TRUE(names[3].ends_with(" 2 " + admin + " Yard"));
    // The rows of "Old" are gone; those of "Plant" follow its new number, in the order appended.
    Strings plantRows;
    for (const std::string& row : Sets())
        if (row.starts_with(plantId + " ")) plantRows.push_back(row);
    Strings expected;
    for (const auto& [property, value] : ProfilePropertyRows(first))
        expected.push_back(plantId + " " + std::to_string(property) + " " + value);
    // Sorts by property number, for example "7 1 1001" by 1. The sort is stable, so rows of one
    // property keep their append order, matching Sets' RepId-then-Property order.
    std::stable_sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        return std::stoi(a.substr(a.find(' ') + 1)) < std::stoi(b.substr(b.find(' ') + 1));
    });
    EXPECT_EQ(plantRows, expected);
    const Strings sets = Sets();
    EXPECT_EQ(std::count(sets.begin(), sets.end(), "5 1 R1"), 1);
    // The two rows of others, plus one row per property row of each saved profile.
    EXPECT_EQ(sets.size(), 2 + ProfilePropertyRows(first).size() + ProfilePropertyRows(second).size());

    const std::vector<TRangeSelection> loaded = store.LoadProfiles(admin);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0], first);
    EXPECT_EQ(loaded[1], second);
    // Per user: BEN sees his own, a user without profiles none.
    ASSERT_EQ(store.LoadProfiles(ben).size(), 1u);
    EXPECT_EQ(store.LoadProfiles(ben)[0].RangeKind, 3);
    EXPECT_TRUE(store.LoadProfiles(shared::ToAngou("CARL")).empty());
}

TEST_F(ProfileTest, AFailureHalfWayThroughTheSaveChangesNothing) {
    Install("ADMIN");
    AddOtherRows();
    AddStoredProfile(7, "Old", 0, "1\r\n");
    AddStoredProfile(8, "Older", 8, "10\r\n");
    Commit();
    const Strings namesBefore = Names();
    const Strings setsBefore = Sets();

    const TRangeSelection first = Profile(admin, "Plant");
    // Each failAt makes a fresh store whose row callback throws at that row. The three values hit
    // the delete step, the boundary between the steps, and the append step.
    for (int failAt : {1, 10, 30}) {  // while deleting, between the two steps, while appending
        TProfileStore store;
        int rows = 0;
        store.OnRowWritten = [&] {
            if (++rows == failAt) throw std::runtime_error("disk full");
        };
        EXPECT_THROW(store.SaveProfiles(admin, {&first, &first}), std::runtime_error) << failAt;
        // After the throw no transaction may remain open, and both tables must equal their
        // snapshots.
        EXPECT_FALSE(store.Database().InTransaction());
        EXPECT_EQ(Names(), namesBefore) << failAt;
        EXPECT_EQ(Sets(), setsBefore) << failAt;
    }
    // The same store saves once the failure is gone.
    TProfileStore store;
    store.SaveProfiles(admin, {&first});
    EXPECT_EQ(store.LoadProfiles(admin).size(), 1u);
}

TEST_F(ProfileTest, TheManagerListsTheProfilesOfTheLoggedInUserReadThroughTenCharacters) {
    Install("LONGUSERNAME");
    AddOtherRows();
    // The row is stored under the nine-character name, which is what the ten-character read
    // returns for LONGUSERNAME.
    const std::string nine = shared::ToAngou("LONGUSERN");
    Table("PROFILE_NAME").Integer("RepId", 9).Integer("AppId", 2).Text("UserId", nine).Text("RepName", "Mine").Post();
    Table("PROFILE_SETS").Integer("RepId", 9).Integer("Property", 7).Text("Value", "8").Post();
    Commit();
    EXPECT_EQ(TfrmSelectEmployee::ReadScrambledUserId(), nine);
    auto manager = ui::Create<TfrmSelectEmployee>();
    ASSERT_EQ(manager->lvProfiles->ItemCount(), 1);
    EXPECT_EQ(manager->lvProfiles->Caption(0), "Mine");
}

class ProfileManagerTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        InstallCompany();
    }
};

TEST_F(ProfileManagerTest, EmptyListAndNewWithoutSaveAsReturnsTheSelectionAndStoresNothing) {
    ui::TGTestResponder responder;
    // The range dialog is driven as a user would drive it; returning mrNone lets its own OK click
    // set the result.
    responder.AnswerModalAs<selection::full::TFRange>("TFRange", [](selection::full::TFRange& dlg) {
        dlg.ListJobClass->clearSelection();
        dlg.ListJobClass->SetSelected(dlg.ListJobClass->IndexOf("CLERK  Clerk"), true);
        dlg.ListJobClassClick();
        // rkCurrentWeek is a computed range, so the dates come from the range dialog, not from the
        // pickers.
        dlg.cmbRange->setCurrentIndex(selection::rkCurrentWeek);
        dlg.OK->click();
        return ui::mrNone;
    });
    responder.AnswerModalAs<TfrmSelectEmployee>("TfrmSelectEmployee", [](TfrmSelectEmployee& frm) {
        EXPECT_EQ(frm.lvProfiles->ItemCount(), 0);
        frm.sbtNew->click();
        return ui::mrNone;
    });
    // Sentinel values show which outputs GetSelection overwrites.
    Strings employees{"old"};
    std::string name = "before";
    rtl::TDateTime start = 0, end = 0;
    {
        auto manager = ui::Create<TfrmSelectEmployee>();
        ASSERT_EQ(manager->ShowModal(), ui::mrOk);
        manager->GetSelection(employees, name, start, end);
        // Without "Save as", nothing is added to the list, so closing stores nothing.
        EXPECT_TRUE(manager->Profiles().empty());
    }
    EXPECT_EQ(employees, (Strings{"1003", "1004"}));
    EXPECT_EQ(name, "");
    EXPECT_EQ(start, Day(2023, 1, 8));
    EXPECT_EQ(end, Day(2023, 1, 14));
    EXPECT_TRUE(Names().empty());
}

TEST_F(ProfileManagerTest, NewUnderAnExistingNameAsksBeforeOverwriting) {
    AddStoredProfile(7, "Plant", 0, "1\r\n");
    Commit();
    ui::TGTestResponder responder;
    const auto question = "Profile name already exists. Would you like to overwrite it?";
    // The two boxes are answered in order: No on the first New, Yes on the second.
    responder.ExpectBox(ui::mrNo).WithText(question).WithType(ui::mtConfirmation);
    responder.ExpectBox(ui::mrYes).WithText(question);
    std::string newName = "Plant";
    responder.AnswerModalAs<selection::full::TFRange>("TFRange", [&](selection::full::TFRange& dlg) {
        dlg.ListCostCenter->clearSelection();
        dlg.ListCostCenter->SetSelected(1, true);  // cost center 10
        dlg.ListCostCenterClick();
        dlg.chkSaveAs->setChecked(true);
        dlg.edtName->setText(QString::fromStdString(newName));
        dlg.cmbRange->setCurrentIndex(selection::rkToday);
        dlg.OK->click();
        return ui::mrNone;
    });
    int runs = 0;
    // The manager runs once; both New clicks happen within this single run.
    responder.AnswerModalAs<TfrmSelectEmployee>("TfrmSelectEmployee", [&](TfrmSelectEmployee& frm) {
        ++runs;
        frm.sbtNew->click();  // answered No: the manager stays open without a result
        EXPECT_EQ(frm.ModalResult(), ui::mrNone);
        EXPECT_EQ(frm.Profiles().size(), 1u);
        EXPECT_EQ(frm.Profiles()[0]->CostCenters, "1\r\n");
        frm.sbtNew->click();  // answered Yes
        return ui::mrNone;
    });
    Strings employees;
    std::string name;
    rtl::TDateTime start = 0, end = 0;
    {
        auto manager = ui::Create<TfrmSelectEmployee>();
        ASSERT_EQ(manager->ShowModal(), ui::mrOk);
        manager->GetSelection(employees, name, start, end);
        // The overwrite removed the old "Plant" and inserted the new one, so the list still has
        // one profile, now with cost center 10.
        ASSERT_EQ(manager->Profiles().size(), 1u);
        EXPECT_EQ(manager->Profiles()[0]->CostCenters, "10\r\n");
    }
    EXPECT_EQ(employees, (Strings{"1003", "1004"}));
    EXPECT_EQ(name, "Plant");
    EXPECT_EQ(start, Day(2023, 1, 11));
    // Stored on closing: one profile of that name.
    const Strings names = Names();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].ends_with(" Plant"));
}

TEST_F(ProfileManagerTest, ListShowsTodaysDatesAndOkRunsTheProfile) {
    AddStoredProfile(7, "Plant", 0, "1\r\n");        // kind 0: the current pay period as of today
    AddStoredProfile(8, "March", 8, "1\r\n10\r\n");  // a date range: its stored dates
    Commit();
    ui::TGTestResponder responder;
    // This box answers the error shown when OK is pressed on an item without a profile.
    responder.ExpectBox(ui::mrOk).WithText("Profile not Selected!");
    responder.AnswerModalAs<TfrmSelectEmployee>("TfrmSelectEmployee", [](TfrmSelectEmployee& frm) {
        EXPECT_EQ(frm.Caption(), "Profile Manager");
        EXPECT_EQ(frm.ViewStyle(), TViewStyle::vsReport);
        EXPECT_EQ(frm.lvProfiles->ColumnCount(), 3);
        EXPECT_EQ(frm.lvProfiles->ItemCount(), 2);
        // The list is in CompareProfiles order, so "March" comes before "Plant" even though it was
        // stored with the higher RepId.
        EXPECT_EQ(frm.lvProfiles->Caption(0), "March");
        EXPECT_EQ(frm.lvProfiles->SubItem(0, 0), "Mar 01, 2022");
        EXPECT_EQ(frm.lvProfiles->SubItem(0, 1), "Mar 31, 2022");
        EXPECT_EQ(frm.lvProfiles->Caption(1), "Plant");
        EXPECT_EQ(frm.lvProfiles->SubItem(1, 0), "Jan 09, 2023");
        EXPECT_EQ(frm.lvProfiles->SubItem(1, 1), "Jan 15, 2023");
        ui::SaveScreenshot(frm, "schedule_profile_manager");
        frm.sbtList->click();
        EXPECT_EQ(frm.ViewStyle(), TViewStyle::vsList);
        ui::SaveScreenshot(frm, "schedule_profile_manager_list_view");
        frm.sbtDetailedList->click();

        frm.btnOk->click();  // nothing selected: nothing happens
        EXPECT_EQ(frm.ModalResult(), ui::mrNone);
        frm.lvProfiles->SetItemIndex(0);
        frm.lvProfiles->SetItemData(0, 0);  // an item without a profile
        frm.btnOk->click();
        EXPECT_EQ(frm.ModalResult(), ui::mrNone);
        // Rebuilding the list restores the item data cleared above, so item 1 again carries
        // "Plant".
        frm.RefreshProfileList();
        frm.lvProfiles->SetItemIndex(1);
        frm.btnOk->click();
        return ui::mrNone;
    });
    Strings employees;
    std::string name;
    rtl::TDateTime start = 0, end = 0;
    auto manager = ui::Create<TfrmSelectEmployee>();
    ASSERT_EQ(manager->ShowModal(), ui::mrOk);
    manager->GetSelection(employees, name, start, end);
    EXPECT_EQ(employees, (Strings{"1001", "1002", "1006"}));
    EXPECT_EQ(name, "Plant");
    EXPECT_EQ(start, Day(2023, 1, 9));
    EXPECT_EQ(end, Day(2023, 1, 15));
}

TEST_F(ProfileManagerTest, DeleteAsksAndCancellingTheManagerStillRemovesIt) {
    AddOtherRows();
    AddStoredProfile(7, "Plant", 0, "1\r\n");
    AddStoredProfile(8, "Yard", 0, "10\r\n");
    Commit();
    ui::TGTestResponder responder;
    const auto question = "Are you sure you want to delete the selected profile";
    // The first question is cancelled, which keeps the profile; the second is confirmed, which
    // removes it.
    responder.ExpectBox(ui::mrCancel).WithText(question).WithCaption("Delete Profile");
    responder.ExpectBox(ui::mrOk).WithText(question);
    responder.AnswerModalAs<TfrmSelectEmployee>("TfrmSelectEmployee", [](TfrmSelectEmployee& frm) {
        frm.lvProfiles->SetItemIndex(0);
        frm.sbtDelete->click();
        EXPECT_EQ(frm.lvProfiles->ItemCount(), 2);
        frm.lvProfiles->SetItemIndex(0);
        frm.sbtDelete->click();
        EXPECT_EQ(frm.lvProfiles->ItemCount(), 1);
        EXPECT_EQ(frm.lvProfiles->Caption(0), "Yard");
        frm.btnCancel->click();
        return ui::mrNone;
    });
    {
        auto manager = ui::Create<TfrmSelectEmployee>();
        // The manager closes with Cancel, yet the deletion is written when the manager is
        // destroyed.
        EXPECT_EQ(manager->ShowModal(), ui::mrCancel);
        Strings employees{"kept"};
        std::string name = "kept";
        rtl::TDateTime start = 1, end = 2;
        manager->GetSelection(employees, name, start, end);
        // Cancel leaves no result: employees comes back empty while the other outputs keep their
        // values.
        EXPECT_TRUE(employees.empty());
        EXPECT_EQ(name, "kept");
        EXPECT_EQ(start, 1);
        EXPECT_EQ(end, 2);
    }
    const Strings names = Names();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "5 1 " + admin + " Report");
    EXPECT_EQ(names[1], "6 2 " + ben + " Bens");
    EXPECT_TRUE(names[2].ends_with(" Yard"));
    // The saved "Yard" gets a new RepId, so its old number 8 is not reused.
    EXPECT_FALSE(names[2].starts_with("8 "));
}

TEST_F(ProfileManagerTest, EditReplacesTheProfileKeepingItsNameAndOwner) {
    AddStoredProfile(7, "Plant", 0, "1\r\n");
    Commit();
    ui::TGTestResponder responder;
    responder.AnswerModalAs<selection::full::TFRange>("TFRange", [](selection::full::TFRange& dlg) {
        // The dialog opens showing the profile's current selection, cost center 1.
        EXPECT_EQ(dlg.SelectedItems(selection::ctCostCenter), Strings{"1  Plant"});
        dlg.ListCostCenter->SetSelected(1, true);
        dlg.ListCostCenterClick();
        dlg.OK->click();
        return ui::mrNone;
    });
    responder.AnswerModalAs<TfrmSelectEmployee>("TfrmSelectEmployee", [](TfrmSelectEmployee& frm) {
        frm.lvProfiles->SetItemIndex(0);
        frm.sbtEdit->click();
        // The manager closes with Cancel; the edit is saved anyway when the manager is destroyed.
        return ui::mrCancel;
    });
    TProfileStore store;
    {
        auto manager = ui::Create<TfrmSelectEmployee>();
        manager->ShowModal();
    }
    const std::vector<TRangeSelection> loaded = store.LoadProfiles(admin);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].ProfileName, "Plant");
    EXPECT_EQ(loaded[0].Owner, admin);
    EXPECT_EQ(loaded[0].CostCenters, "1\r\n10\r\n");
    EXPECT_EQ(loaded[0].Employees, "1001\r\n1002\r\n1003\r\n1004\r\n1006\r\n");
}

}  // namespace
}  // namespace schedule
