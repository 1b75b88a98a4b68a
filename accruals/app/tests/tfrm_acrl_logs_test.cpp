// The accrual log window: entries written through it (switched by the "LOG" option), today's file shown on
// activation, another log that stays through the window's own dialogs and is the one printed, searches by
// kind and text, the status bar, the messages of Find and Print, the copies and pages printed; screenshots.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <cctype>
#include <filesystem>

#include "accruals/app/TfrmAcrlLogs.h"
#include "platform/db/TtbTable.h"
#include "platform/rtl/Clock.h"
#include "platform/testing/PdfPages.h"
#include "platform/testing/TempRoot.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/FindDialog.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/Printer.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/MenuItem.h"
#include "platform/ui/tests/TestPrintSystem.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/Installation.h"

namespace accruals {
namespace {

// Each test gets a fresh installation with the ACCRUAL_OPTIONS table, a clock fixed at 08:15:00 on
// 7 March 1999, and a log window rooted at C:\APPS\HORALIS. On disk that folder is the temporary
// root's drive_c/APPS/HORALIS.
class LogWindowTest : public testsupport::RootTest {
protected:
    void SetUp() override {
        fixture::InstallationOptions options;
        options.tables = {fixture::Catalogue::Instance().Table("ACCRUAL_OPTIONS")};
        { fixture::Installation installation(options); }
        optionsTable.SetDatabaseName("Time & Attendance");
        optionsTable.SetTableName("ACCRUAL_OPTIONS");
        // SetLog's FindKey searches through this index, so the key it passes is an option name
        // such as "LOG".
        optionsTable.SetIndexName(" 1 - OPTName");
        // form is declared after optionsTable, so it is destroyed first and never outlives the
        // table whose address it keeps.
        form = std::make_unique<TfrmAcrlLogs>("C:\\APPS\\HORALIS", &optionsTable);
        // The prefix starts the day file's name, followed by month, day and year: on this clock it
        // is ACRL03071999.LOG, as the first test asserts.
        form->SetLogPrefix("ACRL");
    }
    // Writes the "LOG" option, editing its row when FindKey finds one and appending a named row
    // otherwise. The first test shows 0 stops entries reaching the file and 1 lets them through.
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
    // The override is declared after clock, so it is destroyed first and never refers to a clock
    // that is gone.
    rtl::ClockOverride useClock{clock};
    db::TtbTable optionsTable;
    std::unique_ptr<TfrmAcrlLogs> form;
};

// An entry goes to the file only while LOG allows it. DoActivate loads today's file into the list
// and its name into the edit. Close1Click empties both and disables the list.
TEST_F(LogWindowTest, EntriesFollowTheLogOptionAndActivationShowsTodaysFile) {
    SetLog(0);
    form->AddEntry('I', 1, "not written");
    EXPECT_FALSE(std::filesystem::exists(root.File("drive_c/APPS/HORALIS/LOGS/ACRL03071999.LOG")));
    SetLog(1);
    WriteDay();
    form->DoActivate();
    EXPECT_EQ(form->edtFileName->text().toStdString(), "C:\\APPS\\HORALIS\\LOGS\\ACRL03071999.LOG");
    ASSERT_EQ(form->lstLog->Count(), 6);
    // A shown line is the entry's time, its kind letter with the number in five digits, then the
    // text. For example, 'W' with 13200 gives "08:15:00 W13200 ...", and 0 gives "I00000".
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
    // The caption is compared with its trailing blanks.
    EXPECT_EQ(form->searchButtons[4]->text(), "First Error      ");

    responder.AnswerModalAs<ui::TFindDialog>("TFindDialog", [](ui::TFindDialog& dialog) {
        dialog.FindText = "closing";
        dialog.Find();
        return ui::mrCancel;
    });
    form->Find1Click();
    EXPECT_EQ(form->SelectedLine(), 5);

    form->SelectLine(3);
    // A fixed size keeps the saved screenshot the same size on every run.
    form->resize(640, 420);
    ui::SaveScreenshot(*form, "TfrmAcrlLogs");
}

TEST_F(LogWindowTest, FindWithoutAFileAndPrintingAVanishedFileAreReported) {
    // Each expected box is registered before the call that raises it.
    responder.ExpectBox(ui::mrOk).WithText("No logfile is open.");
    form->Find1Click();

    WriteDay();
    form->DoActivate();
    // The file is deleted after DoActivate, so the list still holds its lines while Print meets a
    // missing file.
    std::filesystem::remove(root.File("drive_c/APPS/HORALIS/LOGS/ACRL03071999.LOG"));
    responder.ExpectBox(ui::mrOk).WithText("File does not Exist").WithType(ui::mtInformation);
    form->Print1Click();
}

// A log the print system refuses is not printed: File > Print shows a box with the print system's words.
TEST_F(LogWindowTest, APrintThePrintSystemRefusesShowsItsWords) {
    // A print system with the single printer "Front desk" that refuses every document with the
    // given words.
    testsupport::TestPrintSystem system(root.Path(), {"Front desk"});
    system.refusal = "Not allowed to print.";
    WriteDay();
    form->DoActivate();
    responder.AnswerModalAs<ui::TPrintDialog>("TPrintDialog", [](ui::TPrintDialog& dialog) {
        dialog.SetScriptedValue("Front desk");
        return ui::mrOk;
    });
    responder.ExpectBox(ui::mrOk).WithText(
        "The print system refused the document for the printer \"Front desk\": Not allowed to print.");
    form->File1->Find("Print")->Click();
    // Exactly one box, the refusal, was shown. It is saved as its own screenshot.
    ASSERT_EQ(responder.Boxes().size(), 1u);
    ui::SaveBoxScreenshot(responder.Boxes()[0].Box, "TfrmAcrlLogs_print_refused");
    // The document reached the print system once, and the printer is not left printing afterwards.
    EXPECT_EQ(system.documents, 1);
    EXPECT_FALSE(ui::Printer().Printing());
}

TEST_F(LogWindowTest, PrintGivesTheCopiesAndPagesAskedFor) {
    // Pages are read back from the PDF through pdftotext, so without it the test cannot check
    // anything.
    if (!testsupport::PdfToolsInstalled()) GTEST_SKIP() << "pdftotext is not installed";
    ui::Printer().Reset();
    // 40 days of six entries give 240 lines, enough for several pages.
    for (int i = 0; i < 40; ++i) WriteDay();  // 240 lines: several pages
    form->DoActivate();
    const std::string pdf = root.File("log.pdf");
    struct Case {
        const char* name;
        int copies;
        bool collate;
        int fromPage, toPage;
        std::vector<int> printed;  // empty: every page, twice collated
    };
    // From and to page 0 with an empty list stands for the whole log. Uncollated copies of page 2
    // come out as 2, 2.
    const Case cases[] = {
        {"two copies", 2, true, 0, 0, {}},
        {"page 2 twice, uncollated", 2, false, 2, 2, {2, 2}},
        {"pages 2 to 3", 1, true, 2, 3, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responder.AnswerModalAs<ui::TPrintDialog>("TPrintDialog", [&](ui::TPrintDialog& dialog) {
            // Setting the print file inside the dialog's answer sends each case's output to the
            // same PDF, overwriting the last case's.
            ui::Printer().SetPrintFile(pdf);
            dialog.Copies = c.copies;
            dialog.Collate = c.collate;
            dialog.FromPage = c.fromPage;
            dialog.ToPage = c.toPage;
            return ui::mrOk;
        });
        form->Print1Click();
        const std::vector<int> printed = testsupport::PdfPageNumbers(pdf);
        if (c.printed.empty()) {
            // Two collated copies put every page twice. With 10 page numbers, pages is 5, and the
            // expected list is 1 to 5 followed by 1 to 5.
            const int pages = static_cast<int>(printed.size()) / 2;
            ASSERT_GE(pages, 3);
            std::vector<int> expected;
            for (int copy = 0; copy < 2; ++copy)
                for (int page = 1; page <= pages; ++page) expected.push_back(page);
            EXPECT_EQ(printed, expected);
        } else {
            EXPECT_EQ(printed, c.printed);
        }
    }
    // The reset keeps this test's print file from reaching later tests.
    ui::Printer().Reset();
}

// Another log opened in the shown window stays through the window's own dialogs and boxes (each gives the
// window its activation back when it closes): the status line counts its lines and Print prints its lines,
// not today's.
TEST_F(LogWindowTest, AnotherLogOpenedStaysThroughTheWindowsDialogsAndIsWhatPrints) {
    if (!testsupport::PdfToolsInstalled()) GTEST_SKIP() << "pdftotext is not installed";
    ui::Printer().Reset();
    // 20 days of six entries: today's file has 120 lines.
    for (int i = 0; i < 20; ++i) WriteDay();  // today's log: 120 lines
    std::string shortLog;
    // Lines in the window's own format, ended by "\r\n" as log files are.
    for (int i = 1; i <= 95; ++i) shortLog += "07:00:00 I00000 Short log line " + std::to_string(i) + ".\r\n";
    root.WriteFile("drive_c/APPS/HORALIS/LOGS/SHORT.LOG", shortLog);

    // Show loads today's file, as the count of 120 confirms, before the other log replaces it.
    form->Show();
    ASSERT_EQ(form->lstLog->Count(), 120);
    responder.AnswerModalAs<ui::TOpenDialog>("TOpenDialog", [](ui::TOpenDialog& dialog) {
        dialog.FileName = "C:\\APPS\\HORALIS\\LOGS\\SHORT.LOG";
        return ui::mrOk;
    });
    form->sbOpen->click();
    // Re-checked after each dialog, because each one hands activation back to the window when it
    // closes.
    const auto showsShortLog = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(form->edtFileName->text().toStdString(), "C:\\APPS\\HORALIS\\LOGS\\SHORT.LOG");
        ASSERT_EQ(form->lstLog->Count(), 95);
        EXPECT_EQ(form->lstLog->Items(94).toStdString(), "07:00:00 I00000 Short log line 95.");
    };
    showsShortLog("Open LogFile");
    EXPECT_EQ(form->StatusText().toStdString(), "Line 0 of 95");
    ui::SaveScreenshot(*form, "TfrmAcrlLogsOtherLog");

    responder.AnswerModalAs<ui::TFindDialog>("TFindDialog", [](ui::TFindDialog& dialog) {
        dialog.FindText = "line 7.";
        dialog.Find();
        return ui::mrCancel;
    });
    form->Find1Click();
    showsShortLog("Find");
    EXPECT_EQ(form->StatusText().toStdString(), "Line 7 of 95");

    const std::string pdf = root.File("short.pdf");
    responder.AnswerModalAs<ui::TPrintDialog>("TPrintDialog", [&](ui::TPrintDialog&) {
        ui::Printer().SetPrintFile(pdf);
        return ui::mrOk;
    });
    form->Print1Click();
    showsShortLog("Print");
    // Printing leaves the selection and the status bar as Find left them.
    EXPECT_EQ(form->StatusText().toStdString(), "Line 7 of 95");
    const std::string printed = testsupport::PdfText(pdf);
    // The first, middle and last lines stand for the start, middle and end of the printed log.
    for (const char* line : {"Short log line 1.", "Short log line 48.", "Short log line 95."})
        EXPECT_NE(printed.find(line), std::string::npos) << line;
    EXPECT_EQ(printed.find("Horalis Accruals startup."), std::string::npos) << "today's log printed";
    form->Hide();
    ui::Printer().Reset();
}

// Lines of 300 characters, each wider than the page: every character of every line is printed, the pieces
// after the first indented and on the page of the first, and the pages that the extra lines take are
// numbered on.
TEST_F(LogWindowTest, LinesWiderThanThePageArePrintedWhole) {
    if (!testsupport::PdfToolsInstalled()) GTEST_SKIP() << "pdftotext is not installed";
    ui::Printer().Reset();
    const std::string path = "/var/lib/horalis/installations/site-" + std::string(60, 'q') + "/LOGS";
    for (int i = 0; i < 40; ++i) {
        std::string reason = "#" + std::to_string(1000 + i) + " The accrual writer flag was left set by an instance " +
                             "that ended without clearing it; it was cleared for this run. Folder " + path + " ";
        while (reason.size() < 284) reason += "reason" + std::to_string(i) + " ";
        // The time, kind and number ("08:15:00 W12404 ") take 16 characters, so 284 characters of
        // text make a 300-character line, as checked below.
        reason.resize(284);  // after the time and kind: 300 characters
        reason.back() = '.';
        form->AddEntry('W', 12404, reason);
    }
    form->DoActivate();
    ASSERT_EQ(form->lstLog->Count(), 40);
    ASSERT_EQ(form->lstLog->Items(0).size(), 300);
    const std::string pdf = root.File("long.pdf");
    responder.AnswerModalAs<ui::TPrintDialog>("TPrintDialog", [&](ui::TPrintDialog&) {
        ui::Printer().SetPrintFile(pdf);
        return ui::mrOk;
    });
    form->Print1Click();

    // pdftotext gives each printed line as a line: the pieces joined without the blanks between them.
    const auto withoutBlanks = [](const std::string& text) {
        std::string kept;
        for (char c : text)
            if (!std::isspace(static_cast<unsigned char>(c))) kept += c;
        return kept;
    };
    const std::string printed = withoutBlanks(testsupport::PdfText(pdf));
    for (int i = 0; i < 40; ++i) {
        const std::string line = form->lstLog->Items(i).toStdString();
        EXPECT_NE(printed.find(withoutBlanks(line)), std::string::npos) << line;
    }
    const std::vector<int> pages = testsupport::PdfPageNumbers(pdf);
    ASSERT_GE(pages.size(), 3u);  // 40 lines, each over three printed lines or more
    // Pages are numbered 1, 2, 3 and on without gaps, including the pages added by wrapped lines.
    for (size_t p = 0; p < pages.size(); ++p) EXPECT_EQ(pages[p], static_cast<int>(p) + 1);
    ui::Printer().Reset();
}

}  // namespace
}  // namespace accruals
