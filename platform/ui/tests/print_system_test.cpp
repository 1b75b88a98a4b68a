// The printer object over the print system: a document the print system refuses is a failed print with its
// words, the printers are asked once per document, and a print system that gives no answer is named.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/rtl/Exception.h"
#include "platform/ui/Printer.h"
#include "platform/ui/seams/PrinterNames.h"
#include "platform/ui/tests/TestPrintSystem.h"
#include "platform/ui/tests/UiFixture.h"

namespace {

class PrintSystemTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ui::Printer().SetPdfFolder(root.Path() + "/printouts");
    }
    // A text document of three lines on the printer; the error it ends with ("" when none).
    std::string PrintLines(const std::string& printer) {
        ui::TPrinter& device = ui::Printer();
        device.Title = "Accrual log";
        ui::TPrintJob job;
        job.PrinterName = printer;
        try {
            device.BeginDoc(job);
            for (const char* line : {"one", "two", "three"}) device.WriteLine(line);
            device.EndDoc();
        } catch (const rtl::Exception& error) {
            device.Abort();
            return error.Message();
        }
        return {};
    }

    testsupport::TestPrintSystem system{root.Path(), {"Office", "Front desk"}};
};

TEST_F(PrintSystemTest, ADocumentThePrintSystemRefusesFailsWithItsWordsAndEachDocumentAsksOnce) {
    system.refusal = "Destination \"Front desk\" is not accepting jobs.";
    EXPECT_EQ(PrintLines("Front desk"),
              "The print system refused the document for the printer \"Front desk\": Destination \"Front desk\" is not "
              "accepting jobs.");
    EXPECT_EQ(system.documents, 1);
    EXPECT_EQ(system.asked, 1);
    EXPECT_FALSE(ui::Printer().Printing());
    EXPECT_EQ(ui::Printer().OutputFile(), "");

    // Taken: no error; the next document asks the print system again, once.
    system.refusal.clear();
    EXPECT_EQ(PrintLines("Office"), "");
    EXPECT_EQ(system.asked, 2);
    EXPECT_EQ(system.documents, 2);
    EXPECT_TRUE(std::filesystem::exists(system.lastDocument));
    // The printer chosen before: the same.
    EXPECT_EQ(PrintLines(""), "");
    EXPECT_EQ(system.asked, 3);
    // Nothing went to the PDF folder.
    EXPECT_FALSE(std::filesystem::exists(root.Path() + "/printouts/Accrual log.pdf"));
}

// While a hold lives, however many steps look at the printers, the print system is asked once.
TEST_F(PrintSystemTest, AHoldAsksThePrintSystemOnce) {
    {
        const ui::PrinterListHold hold;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(ui::InstalledPrinters().size(), 2u);
            EXPECT_TRUE(ui::Printer().SelectPrinter("Front desk"));
            EXPECT_EQ(ui::Printer().PrinterName(), "Front desk");
        }
        EXPECT_EQ(PrintLines("Front desk"), "");
    }
    EXPECT_EQ(system.asked, 1);
    ui::InstalledPrinters();
    ui::InstalledPrinters();
    EXPECT_EQ(system.asked, 3);
}

// A print system that lets its bound pass: a printer cannot be looked for, and no document starts (the device
// would wait on it again); one that is not running leaves the workstation without printers, and the document
// goes to the PDF folder as with none installed.
TEST_F(PrintSystemTest, APrintSystemThatGivesNoAnswerIsNamed) {
    system.Silent();
    EXPECT_EQ(PrintLines("Front desk"),
              "Printer \"Front desk\" cannot be looked for: the print system at "
              "\"/run/test.sock\" gave no answer within 10 s");
    EXPECT_EQ(PrintLines(""), "Cannot print: the print system at \"/run/test.sock\" gave no answer within 10 s");
    EXPECT_EQ(system.asked, 2);
    EXPECT_EQ(system.documents, 0);
    EXPECT_EQ(ui::PrinterListSilence(), "the print system at \"/run/test.sock\" gave no answer within 10 s");

    system.list = {{}, "the print system at \"/run/test.sock\" cannot be reached (No such file or directory)", false};
    EXPECT_EQ(PrintLines(""), "");
    EXPECT_EQ(ui::Printer().OutputFile(), root.Path() + "/printouts/Accrual log.pdf");
    EXPECT_EQ(system.documents, 0);
}

}  // namespace
