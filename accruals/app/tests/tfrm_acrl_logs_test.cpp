// The accrual log window: entries written through it (switched by the "LOG" option), today's file shown on
// activation, searches by kind and text, the status bar, the messages of Find and Print; a screenshot.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "accruals/app/TfrmAcrlLogs.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/testing/TempRoot.h"
#include "platform/ui/FindDialog.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ListBox.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/Installation.h"

namespace accruals {
namespace {

class LogWindowTest : public testsupport::RootTest {
protected:
    void SetUp() override {
        fixture::InstallationOptions options;
        options.tables = {fixture::Catalogue::Instance().Table("ACCRUAL_OPTIONS")};
        { fixture::Installation installation(options); }
        optionsTable.SetDatabaseName("Time & Attendance");
        optionsTable.SetTableName("ACCRUAL_OPTIONS");
        optionsTable.SetIndexName(" 1 - OPTName");
        form = std::make_unique<TfrmAcrlLogs>("C:\\APPS\\HORALIS", &optionsTable);
        form->SetLogPrefix("ACRL");
    }
    void SetLog(int value) {
        optionsTable.Open();
        if (optionsTable.FindKey({"LOG"})) {
            optionsTable.Edit();
        } else {
            optionsTable.Append();
            optionsTable.FieldByName("OPTName")->SetAsString("LOG");
        }
        optionsTable.FieldByName("OPTValue")->SetAsInteger(value);
        optionsTable.Post();
    }
    void WriteDay() {
        form->AddEntry('I', 0, "------------------------------------------------");
        form->AddEntry('I', 0, "Horalis Accruals startup.");
        form->AddEntry('W', 13200, "#0000001001 No award: 0 hours worked.");
        form->AddEntry('E', 11200, "Error reading balances.");
        form->AddEntry('W', 32768, "Interval too long. <365><100>");
        form->AddEntry('I', 99999, "Closing program.");
    }

    ui::TGTestResponder responder;
    rtl::ManualClock clock{rtl::EncodeDate(1999, 3, 7) + rtl::EncodeTime(8, 15, 0, 0)};
    rtl::ClockOverride useClock{clock};
    db::TtbTable optionsTable;
    std::unique_ptr<TfrmAcrlLogs> form;
};

TEST_F(LogWindowTest, EntriesFollowTheLogOptionAndActivationShowsTodaysFile) {
    SetLog(0);
    form->AddEntry('I', 1, "not written");
    EXPECT_FALSE(std::filesystem::exists(root.File("drive_c/APPS/HORALIS/LOGS/ACRL03071999.LOG")));
    SetLog(1);
    WriteDay();
    form->DoActivate();
    EXPECT_EQ(form->edtFileName->text().toStdString(), "C:\\APPS\\HORALIS\\LOGS\\ACRL03071999.LOG");
    ASSERT_EQ(form->lstLog->Count(), 6);
    EXPECT_EQ(form->lstLog->Items(2).toStdString(), "08:15:00 W13200 #0000001001 No award: 0 hours worked.");
    EXPECT_TRUE(form->lstLog->isEnabled());

    form->Close1Click();
    EXPECT_TRUE(form->edtFileName->text().isEmpty());
    EXPECT_EQ(form->lstLog->Count(), 0);
    EXPECT_FALSE(form->lstLog->isEnabled());
}

TEST_F(LogWindowTest, SearchesSelectLinesAndTheStatusBarFollows) {
    WriteDay();
    form->DoActivate();
    form->FindKind('W', LogSearch::First);
    EXPECT_EQ(form->SelectedLine(), 2);
    EXPECT_EQ(form->StatusText().toStdString(), "Line 3 of 6");
    form->searchButtons[2]->click();  // Next Warning
    EXPECT_EQ(form->SelectedLine(), 4);
    form->searchButtons[2]->click();  // on the last warning: nothing changes
    EXPECT_EQ(form->SelectedLine(), 4);
    form->searchButtons[7]->click();  // Last Error
    EXPECT_EQ(form->SelectedLine(), 3);
    form->SelectLine(0);
    form->FindKind('E', LogSearch::Prior);
    EXPECT_EQ(form->SelectedLine(), 0);
    EXPECT_EQ(form->searchButtons[4]->text(), "First Error      ");

    responder.AnswerModalAs<ui::TFindDialog>("TFindDialog", [](ui::TFindDialog& dialog) {
        dialog.FindText = "closing";
        dialog.Find();
        return ui::mrCancel;
    });
    form->Find1Click();
    EXPECT_EQ(form->SelectedLine(), 5);

    form->SelectLine(3);
    form->resize(640, 420);
    ui::SaveScreenshot(*form, "TfrmAcrlLogs");
}

TEST_F(LogWindowTest, FindWithoutAFileAndPrintingAVanishedFileAreReported) {
    responder.ExpectBox(ui::mrOk).WithText("No logfile is open.");
    form->Find1Click();

    WriteDay();
    form->DoActivate();
    std::filesystem::remove(root.File("drive_c/APPS/HORALIS/LOGS/ACRL03071999.LOG"));
    responder.ExpectBox(ui::mrOk).WithText("File does not Exist").WithType(ui::mtInformation);
    form->Print1Click();
}

}  // namespace
}  // namespace accruals
