// Field controls on a fixture table: edits (with a date picture, read-only), check boxes storing the
// field's true and false values, the combo box, label, memo and month calendar, each posting into the
// current row; and controls following a data source rebound to another table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include "platform/db/TField.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/ui/Application.h"
#include "platform/ui/dbcontrols/FieldEditText.h"
#include "platform/ui/dbcontrols/TDBCheckBox.h"
#include "platform/ui/dbcontrols/TDBComboBox.h"
#include "platform/ui/dbcontrols/TDBEdit.h"
#include "platform/ui/dbcontrols/TDBGrid.h"
#include "platform/ui/dbcontrols/TDBLookupComboBox.h"
#include "platform/ui/dbcontrols/TDBMemo.h"
#include "platform/ui/dbcontrols/TDBMonthCalendar.h"
#include "platform/ui/dbcontrols/TDBRadioGroup.h"
#include "platform/ui/dbcontrols/TDBText.h"
#include "platform/ui/dbcontrols/tests/DbControlsFixture.h"

namespace ui {
namespace {

using db::TDataSetState;
using testing::DbControlsTest;

class FieldControlsTest : public DbControlsTest {
protected:
    void SetUp() override {
        DbControlsTest::SetUp();
        employees = Open("EMP_MASTER", " 0 - EmpNo");
        source.SetDataSet(employees.get());
    }
    std::unique_ptr<db::TtbTable> employees;
    db::TDataSource source;
};

// Shown and stored texts through pictures, by field type.
TEST_F(FieldControlsTest, PicturesShowAndReadDatesAndFitOtherText) {
    employees->First();
    db::TField& hire = *employees->FieldByName("HireDate");
    db::TField& name = *employees->FieldByName("LstName");
    const rtl::TDateTime hired = rtl::EncodeDate(2023, 3, 15);
    employees->Edit();
    hire.SetAsDateTime(hired);
    struct Case {
        const char* picture;
        const char* shown;
    };
    for (const Case& c : {Case{"MM/DD/yyyy", "03/15/2023"}, Case{"mm/dd/yy", "03/15/23"},
                          Case{"DD.MM.YYYY", "15.03.2023"}, Case{"", "3/15/2023"}}) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(FieldDisplayText(hire, c.picture).toStdString(), c.shown);
        StoreFieldText(hire, c.shown, c.picture);
        EXPECT_EQ(hire.AsDateTime(), hired);
    }
    StoreFieldText(hire, "12/31/2024", "MM/DD/yyyy");
    EXPECT_EQ(hire.AsDateTime(), rtl::EncodeDate(2024, 12, 31));
    StoreFieldText(hire, "  /  /    ", "MM/DD/yyyy");  // all places blank: no date
    EXPECT_TRUE(hire.IsNull());
    EXPECT_EQ(FieldDisplayText(hire, "MM/DD/yyyy").toStdString(), "  /  /    ");
    for (const char* bad : {"02/30/2024", "13/01/2024", "12/  /2024"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(StoreFieldText(hire, bad, "MM/DD/yyyy"), rtl::EConvertError);
        EXPECT_TRUE(hire.IsNull());  // a refused text leaves the field as it was
    }
    name.SetAsString("abc");
    EXPECT_EQ(FieldDisplayText(name, "AAAA").toStdString(), "ABC ");
    employees->Cancel();
}

TEST_F(FieldControlsTest, EditTypingEntersEditStateAndPostWritesTheRow) {
    employees->First();
    TDBEdit edit;
    edit.SetDataSource(&source);
    edit.SetDataField("LstName");
    EXPECT_EQ(edit.text(), "Adams");
    edit.setCursorPosition(5);
    QTest::keyClicks(&edit, "on");
    EXPECT_EQ(employees->State(), TDataSetState::dsEdit);
    EXPECT_EQ(employees->FieldByName("LstName")->AsString(), "Adams");  // not yet in the field
    employees->Post();                                                  // the edit pushes its text first
    EXPECT_EQ(Stored("EMP_MASTER", {"1001"}, "LstName"), "Adamson");

    // A date through its picture; moving the cursor posts it.
    TDBEdit hire;
    hire.SetPicture("MM/DD/yyyy");
    hire.SetDataSource(&source);
    hire.SetDataField("HireDate");
    EXPECT_EQ(hire.text(), "03/15/2023");
    hire.setCursorPosition(0);
    QTest::keyClicks(&hire, "07042021");
    EXPECT_EQ(hire.text(), "07/04/2021");
    employees->Next();
    EXPECT_EQ(Stored("EMP_MASTER", {"1001"}, "HireDate"), rtl::DateToStr(rtl::EncodeDate(2021, 7, 4)));
    EXPECT_EQ(hire.text(), "03/16/2023");
    EXPECT_EQ(edit.text(), "Baker");  // both follow the cursor
}

TEST_F(FieldControlsTest, ReadOnlyAndUnboundEditsRefuseTyping) {
    employees->First();
    TDBEdit edit;
    edit.SetDataSource(&source);
    edit.SetDataField("LstName");
    edit.SetReadOnly(true);
    edit.SetColor(Qt::lightGray);
    const int beeps = Application().BeepCount();
    QTest::keyClicks(&edit, "x");
    EXPECT_EQ(edit.text(), "Adams");
    EXPECT_EQ(employees->State(), TDataSetState::dsBrowse);

    TDBEdit unbound;
    QTest::keyClicks(&unbound, "x");
    EXPECT_EQ(unbound.text(), "");

    // A table opened read-only refuses as well; and an inactive source empties the edit.
    auto readOnly = std::make_unique<db::TtbTable>();
    readOnly->SetDatabaseName(fixture::kDatabaseAlias);
    readOnly->SetTableName("EMP_MASTER");
    readOnly->SetReadOnly(true);
    readOnly->Open();
    db::TDataSource roSource;
    roSource.SetDataSet(readOnly.get());
    TDBEdit roEdit;
    roEdit.SetDataSource(&roSource);
    roEdit.SetDataField("LstName");
    QTest::keyClicks(&roEdit, "x");
    EXPECT_EQ(roEdit.text(), "Adams");
    EXPECT_GE(Application().BeepCount(), beeps + 3);
    roSource.SetEnabled(false);
    EXPECT_EQ(roEdit.text(), "");
}

TEST_F(FieldControlsTest, CheckBoxesStoreTheFieldsTrueAndFalseValues) {
    auto paycodes = Open("ACCRUAL_PAYCODES");
    db::TDataSource paySource;
    paySource.SetDataSet(paycodes.get());
    paycodes->First();  // SCK: negative balances not allowed
    TDBCheckBox allowNegative("Allow negative balances");
    allowNegative.SetDataSource(&paySource);
    allowNegative.SetDataField("PAYAllowNegative");
    EXPECT_FALSE(allowNegative.Checked());
    paycodes->Next();
    EXPECT_TRUE(allowNegative.Checked());
    allowNegative.click();
    EXPECT_FALSE(allowNegative.Checked());
    EXPECT_EQ(paycodes->State(), TDataSetState::dsEdit);
    EXPECT_FALSE(paycodes->FieldByName("PAYAllowNegative")->AsBoolean());  // stored into the row at once
    paycodes->Post();
    EXPECT_EQ(Stored("ACCRUAL_PAYCODES", {"STANDARD", "VAC"}, "PAYAllowNegative"), "False");

    // A text field with the program's own true and false texts.
    employees->First();
    TDBCheckBox flag;
    flag.SetValueChecked("Y");
    flag.SetValueUnchecked("N");
    flag.SetDataSource(&source);
    flag.SetDataField("UserDefine01");
    EXPECT_TRUE(flag.Checked());
    flag.click();
    employees->Post();
    EXPECT_EQ(Stored("EMP_MASTER", {"1001"}, "UserDefine01"), "N");
    employees->Last();
    EXPECT_FALSE(flag.Checked());
    flag.click();
    employees->Post();
    EXPECT_EQ(Stored("EMP_MASTER", {"1010"}, "UserDefine01"), "Y");

    flag.SetReadOnly(true);
    flag.click();
    EXPECT_TRUE(flag.Checked());
    EXPECT_EQ(employees->State(), TDataSetState::dsBrowse);
}

TEST_F(FieldControlsTest, ComboTextLabelMemoAndCalendarFollowAndStore) {
    auto paycodes = Open("ACCRUAL_PAYCODES");
    db::TDataSource paySource;
    paySource.SetDataSet(paycodes.get());
    paycodes->First();
    TDBComboBox combo(nullptr, ComboStyle::DropDownList);
    combo.SetDataSource(&paySource);
    combo.SetDataField("PAYStategyInterval");
    EXPECT_EQ(combo.Text(), "");  // empty field: the engines read an empty text
    paycodes->Next();
    EXPECT_EQ(combo.Text(), "");  // "Hire Date" is not an item yet
    combo.AddItem("Hire Date");
    combo.AddItem("Effective Date");
    combo.Refresh();
    EXPECT_EQ(combo.Text(), "Hire Date");
    combo.setCurrentIndex(1);
    emit combo.activated(1);  // the user's choice
    EXPECT_EQ(paycodes->FieldByName("PAYStategyInterval")->AsString(), "Effective Date");
    paycodes->Post();
    EXPECT_EQ(Stored("ACCRUAL_PAYCODES", {"STANDARD", "VAC"}, "PAYStategyInterval"), "Effective Date");
    combo.Clear();  // items changed at run time; the text follows the field again
    combo.AddItem("Effective Date");
    combo.Refresh();
    EXPECT_EQ(combo.Text(), "Effective Date");

    employees->First();
    TDBText label;
    label.SetDataSource(&source);
    label.SetDataField("FstName");
    TDBMemo memo;
    memo.SetDataSource(&source);
    memo.SetDataField("LstName");
    TDBMonthCalendar calendar;
    calendar.SetDataSource(&source);
    calendar.SetDataField("HireDate");
    EXPECT_EQ(label.Caption(), "Bob");
    EXPECT_EQ(memo.Text(), "Adams");
    EXPECT_EQ(calendar.Date(), 45000);
    employees->Next();
    EXPECT_EQ(label.Caption(), "Ann");
    EXPECT_EQ(memo.Text(), "Baker");
    EXPECT_EQ(calendar.Date(), 45001);

    calendar.SetDate(45100);  // as a day chosen by the user
    EXPECT_EQ(employees->State(), TDataSetState::dsEdit);
    QTest::keyClicks(&memo, "s");
    employees->Post();
    EXPECT_EQ(Stored("EMP_MASTER", {"1002"}, "HireDate"), rtl::DateToStr(45100));
    EXPECT_EQ(Stored("EMP_MASTER", {"1002"}, "LstName"), "sBaker");

    // Rebinding the calendar to another date field at run time shows that field's day.
    calendar.SetDataField("BirthDay");
    EXPECT_EQ(calendar.Date(), 45100);  // an empty date leaves the calendar where it is
}

// Controls whose shown text is not the stored value: a combo of mapped items, a lookup combo showing another
// table's name for the key it stores, and a radio group of (caption, value) items rebuilt at run time.
TEST_F(FieldControlsTest, MappedComboLookupComboAndRadioGroupStoreValuesNotCaptions) {
    employees->First();  // 1001 Adams, ActInact 1
    TDBComboBox mapped(nullptr, ComboStyle::DropDownList);
    mapped.SetSorted(true);
    for (const char* item : {"Terminated\t2", "Active\t0", "Inactive\t1"}) mapped.AddMappedItem(item);
    mapped.SetDataSource(&source);
    mapped.SetDataField("ActInact");
    EXPECT_EQ(mapped.Items(0), "Active");  // sorted by the shown text
    EXPECT_EQ(mapped.Text(), "Inactive");
    EXPECT_EQ(mapped.Value(), "1");
    employees->Next();  // ActInact 0
    EXPECT_EQ(mapped.Text(), "Active");
    const int terminated = mapped.IndexOf("Terminated");
    mapped.setCurrentIndex(terminated);
    emit mapped.activated(terminated);
    EXPECT_EQ(employees->State(), TDataSetState::dsEdit);
    EXPECT_EQ(employees->FieldByName("ActInact")->AsInteger(), 2);
    employees->Post();
    EXPECT_EQ(Stored("EMP_MASTER", {"1002"}, "ActInact"), "2");
    employees->Edit();
    employees->FieldByName("ActInact")->SetAsInteger(7);  // no item stores 7: none shown
    EXPECT_EQ(mapped.ItemIndex(), -1);
    employees->Cancel();

    // The balances' EmpNo shown as the employee's last name.
    auto balances = Open("ACCRUAL_DETAIL");
    db::TDataSource balanceSource;
    balanceSource.SetDataSet(balances.get());
    TDBLookupComboBox lookup;
    lookup.SetDataSource(&balanceSource);
    lookup.SetDataField("EmpNo");
    lookup.SetLookup(fixture::kDatabaseAlias, "EMP_MASTER", "EmpNo", "LstName");
    ASSERT_EQ(lookup.Count(), 10);
    balances->First();
    EXPECT_EQ(lookup.Text(), "Adams");
    const int chen = lookup.IndexOf("Chen");
    lookup.setCurrentIndex(chen);
    emit lookup.activated(chen);
    EXPECT_EQ(balances->FieldByName("EmpNo")->AsString(), "1003");
    balances->Cancel();

    TDBRadioGroup group("Status");
    group.SetDataSource(&source);
    group.SetDataField("ActInact");
    int clicks = 0;
    group.OnClick = [&] { ++clicks; };
    group.SetItemPairs({{"&Active", "0"}, {"&Inactive", "1"}});
    employees->First();
    EXPECT_EQ(group.ItemIndex(), 1);
    group.SetItemPairs({{"&Inactive", "1"}, {"&Active", "0"}, {"&Terminated", "2"}});  // rebuilt: follows the value
    EXPECT_EQ(group.ItemIndex(), 0);
    group.Button(2)->click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(group.Value(), "2");
    EXPECT_EQ(employees->FieldByName("ActInact")->AsInteger(), 2);
    employees->Cancel();
    EXPECT_EQ(group.ItemIndex(), 0);
    group.SetReadOnly(true);  // refused: the field is shown again and no click reported
    group.Button(1)->click();
    EXPECT_EQ(group.ItemIndex(), 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(employees->State(), TDataSetState::dsBrowse);
}

// One source rebound from the employees to the balances: every control follows the new table.
TEST_F(FieldControlsTest, ControlsFollowTheirSourceRoundToAnotherTable) {
    auto balances = Open("ACCRUAL_DETAIL", " 1 - EmpNo+ADETPaycode");
    employees->Last();
    balances->First();
    TDBGrid grid;
    grid.resize(400, 200);
    grid.SetDataSource(&source);
    TDBEdit edit;
    edit.SetDataSource(&source);
    edit.SetDataField("EmpNo");
    TDBText label;
    label.SetDataSource(&source);
    label.SetDataField("ADETPaycode");
    EXPECT_EQ(edit.text(), "1010");
    EXPECT_EQ(label.Caption(), "");  // no such field in the employees
    EXPECT_EQ(grid.Columns().Count(), employees->FieldCount());
    EXPECT_EQ(grid.CellText(grid.ActiveRecord(), 0), "1010");

    source.SetDataSet(balances.get());
    EXPECT_EQ(edit.text(), "1001");
    EXPECT_EQ(label.Caption(), "PER");
    ASSERT_EQ(grid.Columns().Count(), balances->FieldCount());
    EXPECT_EQ(grid.Columns()[1].FieldName(), "ADETPaycode");
    EXPECT_EQ(grid.ActiveRecord(), 0);
    EXPECT_EQ(grid.CellText(0, 1), "PER");
    EXPECT_EQ(grid.VisibleRowCount(), std::min(6, grid.VisibleRowCount()));

    source.SetDataSet(nullptr);
    EXPECT_EQ(edit.text(), "");
    EXPECT_EQ(grid.VisibleRowCount(), 0);
    source.SetDataSet(employees.get());
    EXPECT_EQ(edit.text(), "1010");
}

}  // namespace
}  // namespace ui
