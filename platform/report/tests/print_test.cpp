// The engine's output to a printer: injected printers, the copies painted again in collated or
// uncollated order when the device cannot make them, a turned page, the job record beside the PDF, the
// failures that print nothing, and the preview's Print with its errors kept in the preview.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "platform/report/ECrpeError.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/PrinterOutput.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/TCrpe.h"
#include "platform/report/tests/PreviewFixture.h"
#include "platform/testing/PdfPages.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/Printer.h"
#include "platform/ui/controls/ToolBar.h"
#include "platform/ui/tests/PrintDialogHand.h"
#include "platform/ui/tests/TestPrintSystem.h"

namespace report {
namespace {

using testing::kPortraitPages;
using testing::PreviewTest;
using testing::RunTool;
using testing::WriteDefinition;

class PrintTest : public PreviewTest {
protected:
    void SetUp() override {
        PreviewTest::SetUp();
        ui::Printer().SetPrinters({"Office", "Front desk"});
        ui::Printer().SetPdfFolder(folder.path().toStdString());
        crpe.SetReportName(WriteDefinition("PRINT.rpt", kPortraitPages));
        crpe.ParamFields()[0].SetValue("7");
    }
    std::string Pdf() const { return folder.path().toStdString() + "/Daily hours.pdf"; }
    std::string Read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The report page number printed on each page of the PDF, read back page by page.
    std::vector<int> PrintedPages() const { return testsupport::PdfPageNumbers(Pdf()); }
    QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files); }

    QTemporaryDir folder;
    TCrpe crpe;
};

TEST_F(PrintTest, CopiesCollationAndOrientationOnANamedPrinter) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
    struct Case {
        const char* name;
        int copies;
        bool collate;
        TCrpeOrientation orientation;
        std::vector<int> pages;
        const char* record;
        bool landscape;
    };
    const Case cases[] = {
        {"two collated",
         2,
         true,
         TCrpeOrientation::orDefault,
         {1, 2, 3, 1, 2, 3},
         "Printer=Front desk\nCopies=2\nCollation=1\nOrientation=Portrait\nPages=6\n",
         false},
        {"two uncollated",
         2,
         false,
         TCrpeOrientation::orPortrait,
         {1, 1, 2, 2, 3, 3},
         "Printer=Front desk\nCopies=2\nCollation=0\nOrientation=Portrait\nPages=6\n",
         false},
        // Landscape lays the rows out again on the turned page: four shorter pages instead of three.
        {"landscape",
         1,
         true,
         TCrpeOrientation::orLandscape,
         {1, 2, 3, 4},
         "Printer=Front desk\nCopies=1\nCollation=1\nOrientation=Landscape\nPages=4\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        crpe.Output = TCrpeOutput::toPrinter;
        crpe.Printer.Name = "Front desk";
        crpe.Printer.Copies = c.copies;
        crpe.Printer.Collation = c.collate;
        crpe.Printer.Orientation = c.orientation;
        crpe.Execute();
        EXPECT_EQ(crpe.JobStatus(), TCrpeJobStatus::jsCompleted);
        EXPECT_EQ(crpe.Window(), nullptr);
        EXPECT_EQ(PrintedPages(), c.pages);
        EXPECT_EQ(Read(Pdf() + ".job"), c.record);
        const std::string info = RunTool("pdfinfo '" + Pdf() + "'");
        EXPECT_NE(info.find(c.landscape ? "260 x 200 pts" : "200 x 260 pts"), std::string::npos) << info;
        // The engine's own layout stays as the definition has it.
        EXPECT_FALSE(crpe.Document()->Landscape());
        EXPECT_EQ(Files(), (QStringList{"Daily hours.pdf", "Daily hours.pdf.job"}));
    }
}

TEST_F(PrintTest, AnUnknownPrinterOrNoCopiesFailsAndPrintsNothing) {
    struct Case {
        const char* printer;
        int copies;
        const char* message;
    };
    const Case cases[] = {
        {"Ivalid printer", 0, "Printer \"Ivalid printer\" is not installed"},
        {"office", 1, "Printer \"office\" is not installed"},  // names compare exactly
        {"Office", 0, "Cannot print 0 copies on \"Office\": from 1 to 9999 copies can be printed"},
        {"Office", -3, "Cannot print -3 copies on \"Office\": from 1 to 9999 copies can be printed"},
        // More than the spooler takes is refused with the number asked for, not cut to fit.
        {"Office", 65537, "Cannot print 65537 copies on \"Office\": from 1 to 9999 copies can be printed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer);
        crpe.Output = TCrpeOutput::toPrinter;
        crpe.Printer.Name = c.printer;
        crpe.Printer.Copies = c.copies;
        try {
            crpe.Execute();
            ADD_FAILURE() << "no error";
        } catch (const ECrpeError& error) {
            EXPECT_EQ(error.Number(), TCrpeErrorNumber::ceOutput);
            EXPECT_STREQ(error.what(), c.message);
        }
        EXPECT_EQ(crpe.JobStatus(), TCrpeJobStatus::jsFailed);
        EXPECT_TRUE(Files().isEmpty()) << Files().join(",").toStdString();
        EXPECT_FALSE(ui::Printer().Printing());
    }
}

TEST_F(PrintTest, PreviewPrintWithAnInvalidPrinterShowsTheErrorAndStaysOpen) {
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk)
        .WithText("Printer \"Ivalid printer\" is not installed")
        .WithType(ui::mtError)
        .WithCaption("Error");
    // What a profile whose printer is missing applies before the report window previews it.
    crpe.Printer = {"Ivalid printer", TCrpeOrientation::orPortrait, false, 0};
    crpe.Execute();
    TCrpePreview* preview = crpe.Preview();
    ASSERT_NE(preview, nullptr);
    preview->btnPrint->click();
    EXPECT_NE(crpe.Window(), nullptr);
    EXPECT_TRUE(crpe.Window()->isVisible());
    EXPECT_EQ(crpe.JobStatus(), TCrpeJobStatus::jsCompleted);
    EXPECT_TRUE(Files().isEmpty());
}

// On a printer of the print system: a refusal fails the print with the print system's words, in the preview a
// box with them; the printers are asked once per print, and a print system that gives no answer is named.
TEST_F(PrintTest, APrintThePrintSystemRefusesFailsWithItsWords) {
    testsupport::TestPrintSystem system(folder.path().toStdString(), {"Office", "Front desk"});
    ui::Printer().SetPdfFolder(folder.path().toStdString());
    system.refusal = "Destination \"Front desk\" is not accepting jobs.";
    const std::string refused =
        "Cannot print on \"Front desk\": The print system refused the document for the "
        "printer \"Front desk\": Destination \"Front desk\" is not accepting jobs.";
    crpe.Output = TCrpeOutput::toPrinter;
    crpe.Printer.Name = "Front desk";
    try {
        crpe.Execute();
        ADD_FAILURE() << "no error";
    } catch (const ECrpeError& error) {
        EXPECT_EQ(error.Number(), TCrpeErrorNumber::ceOutput);
        EXPECT_EQ(error.what(), refused);
    }
    EXPECT_EQ(crpe.JobStatus(), TCrpeJobStatus::jsFailed);
    EXPECT_EQ(system.asked, 1);
    EXPECT_EQ(system.documents, 1);

    // The preview's Print: a box with the print system's words, and the preview stays.
    crpe.Output = TCrpeOutput::toWindow;
    crpe.Execute();
    ui::TGTestResponder responder;
    responder.ExpectBox(ui::mrOk).WithText(refused).WithType(ui::mtError);
    crpe.Preview()->btnPrint->click();
    ASSERT_EQ(responder.Boxes().size(), 1u);
    ui::SaveBoxScreenshot(responder.Boxes()[0].Box, "report_print_refused");
    EXPECT_TRUE(crpe.Window()->isVisible());
    EXPECT_EQ(system.asked, 2);

    system.Silent();
    crpe.Output = TCrpeOutput::toPrinter;
    try {
        crpe.Execute();
        ADD_FAILURE() << "no error";
    } catch (const ECrpeError& error) {
        EXPECT_STREQ(error.what(),
                     "Printer \"Front desk\" cannot be looked for: the print system at "
                     "\"/run/test.sock\" gave no answer within 10 s");
    }
    EXPECT_EQ(system.asked, 3);
    EXPECT_EQ(system.documents, 2);
}

TEST_F(PrintTest, PreviewPrintWithoutAPrinterAsksThePrintDialog) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
    ui::TGTestResponder responder;
    int asked = 0;
    responder.AnswerModalAs<ui::TPrintDialog>("TPrintDialog", [&](ui::TPrintDialog& dialog) {
        ++asked;
        EXPECT_EQ(dialog.MaxPage, 3);
        if (asked == 1) return ui::mrCancel;
        dialog.SetScriptedValue("Office");
        dialog.Copies = 2;
        return ui::mrOk;
    });
    crpe.Printer.Collation = false;
    crpe.Execute();
    TCrpePreview& preview = *crpe.Preview();
    preview.btnPrint->click();  // cancelled: nothing printed
    EXPECT_TRUE(Files().isEmpty());
    preview.btnPrint->click();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(PrintedPages(), (std::vector<int>{1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(Read(Pdf() + ".job"), "Printer=Office\nCopies=2\nCollation=0\nOrientation=Portrait\nPages=6\n");
}

TEST_F(PrintTest, PreviewPrintToTheFileChosenInThePrintDialog) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
    ui::TGTestResponder responder;
    const std::string chosen = folder.path().toStdString() + "/week 12.pdf";
    // What the dialog answers when the user picks "Print to File" after a printer was chosen before.
    responder.AnswerModalAs<ui::TPrintDialog>("TPrintDialog", [&](ui::TPrintDialog& dialog) {
        dialog.SetScriptedValue("Front desk");
        ui::Printer().SetPrintFile(chosen);
        return ui::mrOk;
    });
    crpe.Execute();
    crpe.Preview()->btnPrint->click();
    // The whole report in the file chosen, and nothing in the printouts folder.
    EXPECT_EQ(ui::Printer().OutputFile(), chosen);
    EXPECT_EQ(Files(), QStringList{"week 12.pdf"});
    EXPECT_NE(RunTool("pdfinfo '" + chosen + "'").find("Pages:           3"), std::string::npos);
}

TEST_F(PrintTest, PreviewPrintToFileTakesThePagesAndCopiesTypedInTheDialog) {
    if (!testsupport::PdfToolsInstalled()) GTEST_SKIP() << "pdftotext is not installed";
    // The printouts folder cannot be made: a file the user chose does not go through it.
    ui::Printer().SetPdfFolder("/proc/nope");
    ui::TGTestResponder responder;
    const std::string chosen = folder.path().toStdString() + "/pages 2 to 3.pdf";
    responder.AnswerModalAs<ui::TPrintDialog>("TPrintDialog", [&](ui::TPrintDialog& dialog) {
        testsupport::AnswerPrintDialog({.file = QString::fromStdString(chosen),
                                        .fromPage = 2,
                                        .toPage = 3,
                                        .copies = 2,
                                        .screenshot = "report_print_dialog_range_copies"});
        return dialog.RunSystemDialog();
    });
    crpe.Execute();
    crpe.Preview()->btnPrint->click();
    EXPECT_EQ(ui::Printer().OutputFile(), chosen);
    EXPECT_EQ(testsupport::PdfPageNumbers(chosen), (std::vector<int>{2, 3, 2, 3}));
    EXPECT_EQ(Files(), QStringList{"pages 2 to 3.pdf"});
}

}  // namespace
}  // namespace report
