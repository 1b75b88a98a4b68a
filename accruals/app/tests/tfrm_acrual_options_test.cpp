// The options window over the options rows: shown with the stored values, OK writes what the controls say
// (no employee box gives "Active"), Cancel writes nothing, the reminder on "Pay un-used hours"; a screenshot.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "accruals/app/TfrmAcrualOptions.h"
#include "platform/db/TtbTable.h"
#include "platform/testing/TempRoot.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/SpinEdit.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/Installation.h"

namespace accruals {
namespace {

// Each test gets a fresh ACCRUAL_OPTIONS table and an AcrlOptions loaded from it. options is
// declared after table because it holds a reference to it.
class OptionsWindowTest : public testsupport::RootTest {
protected:
    void SetUp() override {
        fixture::InstallationOptions installOptions;
        installOptions.tables = {fixture::Catalogue::Instance().Table("ACCRUAL_OPTIONS")};
        { fixture::Installation installation(installOptions); }
        table.SetDatabaseName("Time & Attendance");
        table.SetTableName("ACCRUAL_OPTIONS");
        table.SetIndexName(" 1 - OPTName");
        options.LoadOptions(
            false, [] { return false; }, [](bool) {});
    }
    // value starts at -1, so an option that FindOption leaves unset reads as -1.
    int Row(const char* name) {
        int value = -1;
        FindOption(table, name, value);
        return value;
    }

    ui::TGTestResponder responder;
    db::TtbTable table;
    AcrlOptions options{table};
};

TEST_F(OptionsWindowTest, ShowsTheStoredValuesAndOkWritesTheControls) {
    TfrmAcrualOptions form(options);
    form.ShowOptions();
    EXPECT_EQ(form.spnDigit->Value(), 2);
    EXPECT_TRUE(form.chkActive->isChecked());
    EXPECT_FALSE(form.chkInactive->isChecked());
    EXPECT_TRUE(form.chkOneTimeBonus->isChecked());
    EXPECT_TRUE(form.rdbActiveTime->isChecked());
    EXPECT_FALSE(form.chkLogInfo->isChecked());
    EXPECT_TRUE(form.rdbNotPayHours->isChecked());
    ui::SaveScreenshot(form, "TfrmAcrualOptions");

    form.chkActive->setChecked(false);
    form.spnDigit->SetValue(4);
    form.chkLogInfo->setChecked(true);
    form.rdbActiveInactive->setChecked(true);
    // OK writes the controls. With Active unchecked and Inactive never checked, no employee box is
    // left, so Active is checked again and EMPLOYEE is stored as 0. The checked chkLogInfo stores
    // LOG as 0.
    form.BitBtn1->click();
    EXPECT_TRUE(form.chkActive->isChecked()) << "no employee box: Active again";
    EXPECT_EQ(Row("EMPLOYEE"), 0);
    EXPECT_EQ(Row("DIGIT"), 4);
    // The loaded options follow the write as well as the row.
    EXPECT_EQ(options.Digit(), 4);
    EXPECT_EQ(Row("LOG"), 0);
    EXPECT_EQ(Row("TIMEEMPLOYED"), 1);

    form.spnDigit->SetValue(1);
    // Cancel stores nothing, and ShowOptions reads the stored 4 back over the 1 typed.
    form.BitBtn2->click();  // Cancel
    EXPECT_EQ(Row("DIGIT"), 4);
    form.ShowOptions();
    EXPECT_EQ(form.spnDigit->Value(), 4);
}

TEST_F(OptionsWindowTest, PayUnusedHoursReminds) {
    TfrmAcrualOptions form(options);
    responder.ExpectBox(ui::mrOk)
        .WithText(
            "You need to reset the GLOBAL CARRY OVER to zero for \n\rthe PayCode that you want to pay the "
            "remaining hours")
        .WithType(ui::mtInformation);
    // A bare mouse press on the radio button, without a release, is enough to raise the reminder
    // expected above.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(form.rdbPayNonusedHours, &press);
}

}  // namespace
}  // namespace accruals
