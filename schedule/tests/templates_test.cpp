// The template window with the edit-day dialog in template mode, through the modal seam: New, the
// overwrite question (also for a name longer than the stored 10 characters), the template checks, Edit,
// Delete, and the screenshots of both windows.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/ListView.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/PictureEdit.h"
#include "platform/ui/controls/ToolBar.h"
#include "schedule/dialogs/ShiftRules.h"
#include "schedule/dialogs/TemplateRows.h"
#include "schedule/dialogs/TfrmEditSchedule.h"
#include "schedule/dialogs/TfrmEditTemplates.h"
#include "schedule/tests/EditingFixture.h"

namespace {

using namespace schedule;
using namespace scheduletest;
using Strings = std::vector<std::string>;

struct TemplateShiftInput {
    std::string name;
    std::string payCode = "REG Regular";
    std::string zone = "1 DAY";
    std::string start = "07:00";
    std::string end = "15:30";
};

class TemplatesTest : public EditingTest {
protected:
    void SetUp() override {
        WriteCodes();
        Table("SCH_TEMPLATE")
            .Integer("TempNo", 5)
            .Text("Abbrev", "EVENING")
            .Text("PayCode", "OT")
            .Integer("ZoneDifNo", 2)
            .Integer("StdStartMode", 1)
            .Integer("StdStartTime", 900)
            .Integer("StdEndMode", 1)
            .Integer("StdEndTime", 1380)
            .Integer("BreakNo", 0)
            .Integer("LunchStart1", 1080)
            .Integer("LunchEnd1", 1110)
            .Integer("SchHour", 480)
            .Text("LockInSchedule", "NIGHT SHIFT")
            .Post();
        Table("SCH_TEMPLATE").Integer("TempNo", 6).Text("Abbrev", "OPEN").Integer("StdStartTime", 0).Post();
        OpenData();
        window = ui::Create<TfrmEditTemplates>();
    }

    // The user fills the template dialog and presses OK; the dialog's own result ends the run.
    void AnswerTemplate(const TemplateShiftInput& input) {
        responder.AnswerModalAs<TfrmEditSchedule>("TfrmEditSchedule", [input](TfrmEditSchedule& dlg) {
            dlg.txtTemplateName->setText(QString::fromStdString(input.name));
            if (!input.payCode.empty()) Choose(*dlg.cmbPayCode, input.payCode);
            if (!input.zone.empty()) Choose(*dlg.cmbZoneCode, input.zone);
            Type(*dlg.mskStdStartTime, input.start);
            Type(*dlg.mskStdEndTime, input.end);
            dlg.btnOk->click();
            return ui::mrNone;
        });
    }

    std::vector<Strings> ListRows() const {
        std::vector<Strings> rows;
        const ui::ListView& list = *window->lsvTemplates;
        for (int i = 0; i < list.ItemCount(); ++i)
            rows.push_back(
                {list.Caption(i).toStdString(), list.SubItem(i, 0).toStdString(), list.SubItem(i, 1).toStdString()});
        return rows;
    }

    int RowOf(const std::string& name) const {
        for (int i = 0; i < window->lsvTemplates->ItemCount(); ++i)
            if (window->lsvTemplates->Caption(i).toStdString() == name) return i;
        return -1;
    }

    std::vector<TTemplateListRow> Stored() {
        db::TtbTable table;
        BindTemplateTable(table);
        return ReadTemplateRows(table);
    }

    TShiftRecord StoredShift(int tempNo) {
        db::TtbTable table;
        BindTemplateTable(table);
        table.Open();
        EXPECT_TRUE(LocateTemplate(table, tempNo));
        const TShiftRecord shift = TemplateShift(table);
        table.Close();
        return shift;
    }

    ui::TGTestResponder responder;
    ui::FormPtr<TfrmEditTemplates> window;
};

TEST_F(TemplatesTest, TheListShowsNamesAndTimes) {
    EXPECT_EQ(ListRows(), (std::vector<Strings>{{"EVENING", "15:00", "23:00"}, {"OPEN", "00:00", "00:00"}}));
    EXPECT_EQ(window->lsvTemplates->ItemData(0), 5);
    EXPECT_EQ(window->sbtDelete->Hint().toStdString(), "Delete");
    EXPECT_EQ(window->lsvTemplates->ColumnWidth(2), window->lsvTemplates->ColumnWidth(1) - 4);
    window->lsvTemplates->SetItemIndex(0);
    ui::SaveScreenshot(*window, "template_window");
}

TEST_F(TemplatesTest, NewStoresTheTemplateShift) {
    responder.AnswerModalAs<TfrmEditSchedule>("TfrmEditSchedule", [](TfrmEditSchedule& dlg) {
        EXPECT_TRUE(dlg.TemplateMode());
        EXPECT_EQ(dlg.Caption(), "Template Schedule");
        EXPECT_FALSE(dlg.cmbShift->isVisibleTo(&dlg));
        EXPECT_FALSE(dlg.lblShift->isVisibleTo(&dlg));
        EXPECT_TRUE(dlg.txtTemplateName->isVisibleTo(&dlg));
        EXPECT_FALSE(dlg.pgcSchedule->TabVisible(dlg.pgcSchedule->indexOf(dlg.tabAdvanced)));
        EXPECT_EQ(dlg.Day().EmpNo(), kTemplateEmployee);
        dlg.txtTemplateName->setText("DAY");
        Choose(*dlg.cmbPayCode, "REG Regular");
        Choose(*dlg.cmbZoneCode, "1 DAY");
        Type(*dlg.mskStdStartTime, "07:00");
        Type(*dlg.mskStdEndTime, "15:30");
        Choose(*dlg.cmbCostCenter, "100 Plant");
        // Without an auto break the template keeps the typed break values and break rule 0.
        Type(*dlg.mskFixedLunchStart, "11:30");
        Type(*dlg.mskFixedLunchEnd, "12:00");
        ui::SaveScreenshot(dlg, "template_edit_day_dialog");
        dlg.btnOk->click();
        return ui::mrNone;
    });
    window->sbtNew->click();
    EXPECT_EQ(ListRows(), (std::vector<Strings>{
                              {"EVENING", "15:00", "23:00"}, {"OPEN", "00:00", "00:00"}, {"DAY", "07:00", "15:30"}}));
    const int tempNo = static_cast<int>(window->lsvTemplates->ItemData(2));
    EXPECT_GT(tempNo, 6);  // numbered by the table
    const TShiftRecord shift = StoredShift(tempNo);
    EXPECT_EQ(shift.PayCode.Str(), "REG");
    EXPECT_EQ(shift.ZoneDifNo, 1);
    EXPECT_EQ(shift.CostCenter.Str(), "100");
    EXPECT_EQ(shift.StdStartMode, 1);
    EXPECT_EQ(shift.BreakNo, 0);
    EXPECT_EQ(shift.LunchStart1, 690);
    EXPECT_EQ(shift.LunchEnd1, 720);
    EXPECT_EQ(shift.LunchStart2, -1);
    EXPECT_EQ(shift.SchHour, 510);
}

TEST_F(TemplatesTest, TemplateChecksKeepTheDialogOpen) {
    struct Case {
        const char* name;
        TemplateShiftInput input;
        Strings messages;
    };
    const Case cases[] = {
        {"no name", {"  "}, {kTemplateNameMissing}},
        {"no times", {"DAY", "REG Regular", "1 DAY", "  :  ", "  :  "}, {kInvalidTemplate}},
        {"no zone with times", {"DAY", "REG Regular", "", "07:00", "15:00"}, {kZoneMissing, kInvalidTemplateRecord}},
        {"no pay code", {"DAY", "", "1 DAY", "  :  ", "  :  "}, {kInvalidTemplateRecord}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& message : c.messages) responder.ExpectBox(ui::mrOk).WithText(message);
        AnswerTemplate(c.input);
        window->sbtNew->click();
        EXPECT_EQ(responder.PendingBoxes(), 0u);
        EXPECT_EQ(Stored().size(), 2u);
    }
}

TEST_F(TemplatesTest, ANameInUseAsksBeforeOverwriting) {
    // No: nothing is written.
    responder.ExpectBox(ui::mrNo)
        .WithText(kTemplateExists)
        .WithType(ui::mtConfirmation)
        .WithButtons({ui::mrYes, ui::mrNo});
    AnswerTemplate({"EVENING", "REG Regular", "1 DAY", "16:00", "23:30"});
    window->sbtNew->click();
    EXPECT_EQ(StoredShift(5).StdStartTime, 900);

    // Yes: the row keeps its number and takes the new shift.
    responder.ExpectBox(ui::mrYes).WithText(kTemplateExists);
    window->sbtNew->click();
    ASSERT_EQ(Stored().size(), 2u);
    const TShiftRecord shift = StoredShift(5);
    EXPECT_EQ(shift.PayCode.Str(), "REG");
    EXPECT_EQ(shift.StdStartTime, 960);
    EXPECT_TRUE(shift.LockInSchedule.Empty());

    // A longer name is stored cut to 10 characters, and is asked about as the name it would be stored as.
    AnswerTemplate({"EVENINGS-LATE", "REG Regular", "1 DAY", "17:00", "23:30"});
    window->sbtNew->click();
    ASSERT_EQ(Stored().size(), 3u);
    EXPECT_EQ(Stored()[2].Abbrev, "EVENINGS-L");
    responder.ExpectBox(ui::mrYes).WithText(kTemplateExists);
    AnswerTemplate({"EVENINGS-LATER", "REG Regular", "1 DAY", "18:00", "23:30"});
    window->sbtNew->click();
    ASSERT_EQ(Stored().size(), 3u);
    EXPECT_EQ(Stored()[2].StdStartTime, 1080);
}

TEST_F(TemplatesTest, EditShowsTheTemplateAndStoresTheChange) {
    window->sbtEdit->click();  // nothing selected: nothing happens
    responder.AnswerModalAs<TfrmEditSchedule>("TfrmEditSchedule", [](TfrmEditSchedule& dlg) {
        EXPECT_EQ(dlg.txtTemplateName->text().toStdString(), "EVENING");
        EXPECT_EQ(Shown(*dlg.cmbPayCode), "OT  Overtime");
        EXPECT_EQ(Shown(*dlg.cmbZoneCode), "2 NIGHT");
        EXPECT_EQ(dlg.mskStdEndTime->Text().toStdString(), "23:00");
        EXPECT_EQ(dlg.mskFixedLunchStart->Text().toStdString(), "18:00");
        EXPECT_EQ(Shown(*dlg.cmbLockInSchedule), "NIGHT SHIFT");
        // Break rule 0 is not in the list: no auto break shown.
        EXPECT_EQ(dlg.cmbAutoBreak->ItemIndex(), -1);
        dlg.txtTemplateName->setText("EVE");
        Type(*dlg.mskStdEndTime, "23:45");
        dlg.btnOk->click();
        return ui::mrNone;
    });
    window->lsvTemplates->SetItemIndex(RowOf("EVENING"));
    window->sbtEdit->click();
    EXPECT_EQ(ListRows()[0], (Strings{"EVE", "15:00", "23:45"}));
    const TShiftRecord shift = StoredShift(5);
    EXPECT_EQ(shift.SchHour, 525);
    EXPECT_EQ(shift.LunchEnd1, 1110);
    EXPECT_EQ(shift.LockInSchedule.Str(), "NIGHT SHIFT");

    // A template that another user deleted meanwhile: nothing happens and the list is refreshed.
    {
        db::TtbTable table;
        BindTemplateTable(table);
        table.Open();
        ASSERT_TRUE(LocateTemplate(table, 6));
        table.Delete();
        table.Close();
    }
    window->lsvTemplates->SetItemIndex(RowOf("OPEN"));
    window->sbtEdit->click();
    EXPECT_EQ(ListRows().size(), 1u);
}

TEST_F(TemplatesTest, DeleteAsksFirst) {
    window->lsvTemplates->SetItemIndex(RowOf("OPEN"));
    responder.ExpectBox(ui::mrCancel)
        .WithText("Are you sure you want to delete OPEN template?")
        .WithType(ui::mtWarning)
        .WithButtons({ui::mrOk, ui::mrCancel});
    window->sbtDelete->click();
    EXPECT_EQ(Stored().size(), 2u);
    responder.ExpectBox(ui::mrOk).WithText("Are you sure you want to delete OPEN template?");
    window->lsvTemplates->SetItemIndex(RowOf("OPEN"));
    window->sbtDelete->click();
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].Abbrev, "EVENING");
    EXPECT_EQ(ListRows().size(), 1u);
}

}  // namespace
