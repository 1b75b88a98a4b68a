// The accrual reports on a demo installation: the report dialog driven through the modal seam from the
// employee page (its choices and enabling, "&Run" with the hourglass, "No Data", a missing definition, the
// printer chosen in "&Printer Setup"), the history window's "&Print", and each of the four definitions run
// over the demo, compared with a golden page dump and read back from its PDF. Screenshots of the dialog and
// of each report's preview.
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "accruals/app/TfrmAccruals.h"
#include "accruals/app/TfrmEmpHist.h"
#include "accruals/app/TfrmReportSelect.h"
#include "accruals/app/tests/EmployeePageFixture.h"
#include "accruals/engine/AcrlReportTables.h"
#include "accruals/engine/tests/TableRows.h"
#include "platform/db/FilterQuote.h"
#include "platform/db/TField.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/TCrpe.h"
#include "platform/testing/Golden.h"
#include "platform/ui/GTestResponder.h"
#include "platform/ui/Printer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/controls/CheckListBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/win/Paths.h"
#include "tools/fixture/DemoAccruals.h"
#include "tools/fixture/Installation.h"

namespace accruals {
namespace {

using Rows = testing::TextRows;

// Reads the whole file as bytes through the stream buffer. A file that cannot be opened gives an
// empty string, so the later `find` fails and the message prints nothing.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds on the employee-page fixture and constructs the main window straight over the fixture's
// data module, not through program start-up. SetUp calls the base SetUp first, because `dm` and
// `host` must exist before the window uses them. TearDown undoes the steps in reverse order.
class AccrualReportsTest : public testing::EmployeePageTest {
protected:
    void SetUp() override {
        EmployeePageTest::SetUp();
        // "Office" and "Front desk" are the printer names the tests choose later. PDFs go to the
        // temporary folder, so each printout can be found there by its report's shown name.
        ui::Printer().SetPrinters({"Office", "Front desk"});
        ui::Printer().SetPdfFolder(printouts.path().toStdString());
        frame = std::make_unique<TfrmAccruals>(*dm);
        frame->SetServices(host.get(), nullptr);
        frame->OpenEmployeeTables();
        frame->FillPaycodeLists();
        frame->CheckBox3Click();
    }
    // The window is destroyed while the base fixture's data module still exists. The printer list
    // and PDF folder are then reset, so the next test does not inherit them.
    void TearDown() override {
        frame.reset();
        ui::Printer().SetPrinters({});
        ui::Printer().SetPdfFolder("");
        EmployeePageTest::TearDown();
    }

    // The rows of a work table as texts of the given fields.
    Rows Read(const char* file, const std::vector<std::string>& fields) {
        // `Table(file)` is the fixture's work table. ReadRows turns each of its rows into the
        // texts of the requested fields, in that order.
        return testing::ReadRows(*Table(file), fields);
    }
    Rows EmployeeList() { return Read(kEmployeeBuildFile, {"EmpNo"}); }
    // Walks `tblEmpMaster` from First to Eof, so any filter set on it is honoured. The table's
    // cursor is left at Eof.
    Rows Staff() {
        Rows rows;
        for (dm->tblEmpMaster.First(); !dm->tblEmpMaster.Eof(); dm->tblEmpMaster.Next())
            rows.push_back({dm->tblEmpMaster.FieldByName("EmpNo")->AsString()});
        return rows;
    }
    // Maps the report path to a real file, so `std::filesystem::remove` can delete a definition
    // and force a failing run.
    static std::string Home(const std::string& file) { return win::MapPath(ReportPath(file)); }

    // Chooses a report as a pick from the open list does: the entry becomes current and is activated.
    static void Choose(TfrmReportSelect& w, const char* report) {
        // `findText` gives -1 for a name not in the list. `setCurrentIndex(-1)` then clears the
        // combo box.
        const int index = w.cbReport->findText(report);
        w.cbReport->setCurrentIndex(index);
        // `setCurrentIndex` alone does not emit `activated`, because Qt emits that signal only for
        // user picks. It is emitted by hand so the dialog's pick handler runs.
        emit w.cbReport->activated(index);
    }
    // Runs the report dialog from "Repor&ts" with `work` done inside it, then closes it with "&Cancel".
    void WithDialog(const std::function<void(TfrmReportSelect&)>& work) {
        // The callback runs inside the dialog's modal loop. After `work`, a ModalResult still at
        // mrNone shows that no run closed the dialog. Cancel then closes it, and the result Cancel
        // set is returned to the loop.
        responder.AnswerModalAs<TfrmReportSelect>("TfrmReportSelect", [&](TfrmReportSelect& w) {
            work(w);
            EXPECT_EQ(w.ModalResult(), ui::mrNone) << "the dialog stays open after a run";
            w.btnCancel->click();
            return w.ModalResult();
        });
        // The handler is called directly, without a button click.
        frame->btnReportsClick();
    }

    QTemporaryDir printouts;
    ui::TGTestResponder responder;
    std::unique_ptr<TfrmAccruals> frame;
};

TEST_F(AccrualReportsTest, DialogChoicesEnableTheRangeOnlyForTheHistory) {
    WithDialog([&](TfrmReportSelect& w) {
        EXPECT_EQ(w.windowTitle().toStdString(), "Report Selection");
        std::vector<std::string> reports;
        for (int i = 0; i < w.cbReport->count(); ++i) reports.push_back(w.cbReport->itemText(i).toStdString());
        EXPECT_EQ(reports, (std::vector<std::string>{"Policy Assignment", "Benefit Balances", "Accrue History",
                                                     "Time Employed"}));
        EXPECT_EQ(w.cbReport->currentText().toStdString(), "Benefit Balances");
        EXPECT_TRUE(w.rbEmployeeNumber->isChecked());
        EXPECT_EQ(w.dtpStart->Date(), rtl::Date());
        EXPECT_EQ(w.dtpEnd->Date(), rtl::Date());
        ui::SaveScreenshot(w, "TfrmReportSelect");

        // `range` is whether the date-range group box is enabled; `dates` is whether both date
        // pickers are enabled.
        struct Step {
            const char* report;
            bool range, dates;
        };
        // "Policy Assignment" leaves the range as the previous choice left it.
        for (const Step& step : {Step{"Accrue History", true, true}, Step{"Policy Assignment", true, false},
                                 Step{"Time Employed", false, false}, Step{"Policy Assignment", false, false},
                                 Step{"Accrue History", true, true}, Step{"Benefit Balances", false, false}}) {
            Choose(w, step.report);
            SCOPED_TRACE(step.report);
            EXPECT_EQ(w.cbReport->currentText().toStdString(), step.report);
            EXPECT_EQ(w.gbDateRange->isEnabled(), step.range);
            for (QWidget* date : std::initializer_list<QWidget*>{w.dtpStart, w.dtpEnd})
                EXPECT_EQ(date->isEnabled(), step.dates);
            if (step.dates) ui::SaveScreenshot(w, "TfrmReportSelect history");
        }
        // The employee-number button is the checked default at open. Name sorting gives SortChoice
        // 2 and badge id gives 1.
        w.rbName->click();
        EXPECT_EQ(w.SortChoice(), 2);
        w.rbBadgeId->click();
        EXPECT_EQ(w.SortChoice(), 1);
    });
    // Only the report dialog itself was shown modally, so choosing reports opened no further
    // dialog.
    EXPECT_EQ(responder.Modals().size(), 1u);
}

TEST_F(AccrualReportsTest, RunWritesTheWorkTablesAndShowsThePreview) {
    ui::TCursor during = ui::crDefault;
    QPointer<QWidget> preview;
    WithDialog([&](TfrmReportSelect& w) {
        // With window events on, the OnExecuteBegin hook records the cursor while the engine runs.
        // This shows the hourglass during the run and the default cursor afterwards.
        w.Crpe1().WindowEvents = true;
        w.Crpe1().OnExecuteBegin = [&] { during = ui::Screen().Cursor(); };
        w.btnRun->click();
        EXPECT_EQ(during, ui::crHourGlass);
        EXPECT_EQ(ui::Screen().Cursor(), ui::crDefault);
        // The info table holds a single row describing the run.
        EXPECT_EQ(Read(kReportInfoFile, {"Program", "Version", "DateFrom", "DateTo", "FirstKeyType", "SecondKeyType",
                                         "EmpKeyType", "TimeFormat", "HoursFormat"}),
                  (Rows{{"VM8802", "5.20", "3/7/1999", "3/7/1999", "0", "2", "3", "0", "0"}}));
        // The build file lists the same employees as the working table, in the same order; the
        // vectors compare element by element.
        EXPECT_EQ(EmployeeList(), Staff());
        EXPECT_EQ(EmployeeList().size(), 24u);
        ASSERT_NE(w.Crpe1().Window(), nullptr);
        EXPECT_EQ(w.Crpe1().ReportName(), "C:\\APPS\\HORALIS\\PROGRAMS\\VM8802.RPT");
        EXPECT_TRUE(w.Crpe1().Window()->isMaximized());

        // A second run by name over a filtered working table starts from new files.
        dm->tblEmpMaster.First();
        // Filters out the first employee. QuoteFilterValue keeps the filter valid whatever
        // characters the EmpNo contains. The next run must then list 23 employees, not 24.
        dm->tblEmpMaster.SetFilter("EmpNo <> " +
                                   db::QuoteFilterValue(dm->tblEmpMaster.FieldByName("EmpNo")->AsString()));
        dm->tblEmpMaster.SetFiltered(true);
        w.rbName->click();
        Choose(w, "Time Employed");
        w.btnRun->click();
        // 23 rows rather than 24 plus 23 show the second run rewrote the build file instead of
        // appending to it.
        EXPECT_EQ(EmployeeList(), Staff());
        EXPECT_EQ(EmployeeList().size(), 23u);
        EXPECT_EQ(Read(kReportInfoFile, {"Program", "FirstKeyType"}), (Rows{{"VM8804", "2"}}));
        EXPECT_EQ(w.Crpe1().JobStatus(), report::TCrpeJobStatus::jsCompleted);
        preview = w.Crpe1().Window();
        EXPECT_FALSE(preview.isNull());
    });
    EXPECT_TRUE(preview.isNull()) << "the preview goes with the dialog";
    EXPECT_TRUE(responder.Boxes().empty());
}

TEST_F(AccrualReportsTest, HistoryWithoutRowsSaysNoDataAndAMissingDefinitionFails) {
    WithDialog([&](TfrmReportSelect& w) {
        Choose(w, "Accrue History");
        // A range with no history rows, so the run stops at "No Data" before the engine starts.
        w.dtpStart->SetDate(rtl::EncodeDate(2030, 1, 1));
        w.dtpEnd->SetDate(rtl::EncodeDate(2030, 2, 1));
        responder.ExpectBox(ui::mrOk).WithText("No Data").WithCaption("Error").WithButtons({ui::mrOk});
        w.btnRun->click();
        // The job never started and no preview window exists.
        EXPECT_EQ(w.Crpe1().JobStatus(), report::TCrpeJobStatus::jsNotStarted);
        EXPECT_EQ(w.Crpe1().Window(), nullptr);
        // The work tables stay as the run left them.
        EXPECT_EQ(Read(kReportInfoFile, {"Program", "DateFrom"}), (Rows{{"VM8803", "1/1/2030"}}));
        EXPECT_EQ(EmployeeList().size(), 24u);
        EXPECT_TRUE(Read(kReportHistoryFile, {"EmpNo"}).empty());

        // Without its definition file, the next run fails with the REPORT module's generic box.
        // The cursor must still be back to default afterwards.
        std::filesystem::remove(Home("VM8801.RPT"));
        Choose(w, "Policy Assignment");
        responder.ExpectBox(ui::mrOk).WithText("Unexpected error in REPORT Module.");
        w.btnRun->click();
        EXPECT_EQ(ui::Screen().Cursor(), ui::crDefault);
    });
}

TEST_F(AccrualReportsTest, PrinterChosenInPrinterSetupIsWherePreviewPrints) {
    // The scripted value stands in for the user's pick in the printer-setup dialog; OK accepts it.
    responder.AnswerModal("TPrinterSetupDialog", [](QObject& dialog) {
        dynamic_cast<ui::TScriptedValueTarget&>(dialog).SetScriptedValue("Front desk");
        return ui::mrOk;
    });
    frame->PrinterSetup1Click();
    EXPECT_EQ(frame->ReportPrinter(), "Front desk");
    WithDialog([&](TfrmReportSelect& w) {
        Choose(w, "Policy Assignment");
        w.btnRun->click();
        // Printing from the preview must go to the printer chosen in setup. The `.job` file
        // written beside the PDF records that printer's name.
        ASSERT_TRUE(w.Crpe1().PrintFromWindow());
    });
    const std::string job = ReadText(printouts.path().toStdString() + "/Policy Assignment.pdf.job");
    EXPECT_NE(job.find("Printer=Front desk"), std::string::npos) << job;
}

TEST_F(AccrualReportsTest, HistoryWindowPrintsTheRowsItShows) {
    const std::string empNo = EmployeeOf(fixture::kPolicyHourly);
    GoToEmployee(empNo);
    // The history table is emptied first, so the only rows are the three appended below.
    Table("ACCRUAL_HISTORY", " 1 - EmpNo+HISTDate")->EmptyTable();
    {
        auto history = Table("ACCRUAL_HISTORY", " 2 - EmpNo+HISTDate+HISTPayCode");
        struct Row {
            const char* payCode;
            int day;
        };
        // Three rows over two pay codes, so checking only SIC leaves exactly one row shown.
        for (const Row& r : {Row{"VAC", 5}, Row{"SIC", 12}, Row{"VAC", 19}}) {
            history->Append();
            history->FieldByName("EmpNo")->SetAsString(empNo);
            history->FieldByName("HISTDate")->SetAsDateTime(rtl::EncodeDate(1999, 2, r.day));
            history->FieldByName("HISTPayCode")->SetAsString(r.payCode);
            history->FieldByName("HISTUser")->SetAsString("SYSADD");
            // A 60-character comment shows the whole comment reaches the work table.
            history->FieldByName("HISTComments")->SetAsString(std::string(60, 'c'));
            history->FieldByName("HISTNewHoursAwarded")->SetAsString("4.00");
            history->Post();
        }
    }
    responder.AnswerModalAs<TfrmEmpHist>("TfrmEmpHist", [&](TfrmEmpHist& w) {
        // Only the sick-leave row is shown.
        for (int i = 0; i < w.clbPaycodeView->Count(); ++i)
            w.clbPaycodeView->SetChecked(i, w.clbPaycodeView->Items(i).toStdString() == "SIC");
        w.clbPaycodeViewClickCheck();
        // The filter in force before printing; printing must leave it unchanged, after both a
        // successful print and a failing one.
        const std::string shown = dm->tblAcrlHist.Filter();
        EXPECT_TRUE(w.btnPrint->isEnabled());
        w.btnPrint->click();
        EXPECT_EQ(Read(kReportHistoryFile, {"EmpNo", "HISTDate", "HISTPayCode", "HISTComments", "Program"}),
                  (Rows{{empNo, "2/12/1999", "SIC", std::string(60, 'c'), "VM8803"}}));
        // DateFrom is the date of the one row shown.
        EXPECT_EQ(Read(kReportInfoFile, {"Program", "Version", "DateFrom", "DateTo", "FirstKeyType", "EmpKeyType"}),
                  (Rows{{"VM8803", "5.20", "2/12/1999", "3/7/1999", "0", "0"}}));
        EXPECT_EQ(dm->tblAcrlHist.Filter(), shown);
        EXPECT_EQ(w.Crpe1().ReportName(), "C:\\APPS\\HORALIS\\PROGRAMS\\VM8803.RPT");
        // A missing preview is recorded as a failure, not dereferenced.
        if (w.Crpe1().Window())
            ui::SaveScreenshot(*w.Crpe1().Window(), "VM8803 history window preview");
        else
            ADD_FAILURE() << "no preview";

        // Without the definition the print fails as the history module does, and the window stays.
        std::filesystem::remove(Home("VM8803.RPT"));
        responder.ExpectBox(ui::mrOk).WithText("Unexpected error in HISTORY Module.");
        w.btnPrint->click();
        EXPECT_EQ(dm->tblAcrlHist.Filter(), shown);
        // mrNone means the failed print left the history window open.
        EXPECT_EQ(w.ModalResult(), ui::mrNone);
        w.btnClose->click();
        return w.ModalResult();
    });
    // The handler is called directly; the single modal recorded is the history window.
    frame->btnViewHistoryClick();
    EXPECT_EQ(responder.Modals().size(), 1u);
}

// Each definition over the demo: the page dump against its golden file, and the PDF read back. Today is the
// demo's last week, and the range its year.
TEST_F(AccrualReportsTest, EachReportOverTheDemo) {
    // Sets the clock, so the printed date checked at 823 is fixed.
    clock.SetNow(rtl::EncodeDate(2026, 12, 14) + rtl::EncodeTime(9, 30, 0, 0));
    struct Case {
        const char* file;
        int sort;
    };
    for (const Case& c : {Case{"VM8801.RPT", 0}, Case{"VM8802.RPT", 2}, Case{"VM8803.RPT", 0}, Case{"VM8804.RPT", 1}}) {
        SCOPED_TRACE(c.file);
        const AccrualReport* chosen = nullptr;
        for (const AccrualReport& r : AccrualReports())
            if (std::string(r.file) == c.file) chosen = &r;
        // Fills the work tables for this definition over the whole working table, with the case's
        // sort choice.
        ASSERT_TRUE(FillReportTables(dm->tblEmpMaster, *chosen, rtl::EncodeDate(2026, 1, 1), rtl::Date(), c.sort));
        report::TCrpe crpe;
        crpe.WindowState = report::TCrpeWindowState::wsMaximized;
        crpe.SetReportName(ReportPath(c.file));
        crpe.Execute();
        ASSERT_NE(crpe.Document(), nullptr);
        // The page dump must match the golden text file, or ExpectGoldenFile reports the
        // difference.
        testsupport::ExpectGoldenFile(std::string(ACCRUAL_REPORTS_GOLDEN) + "/" + c.file + ".txt",
                                      crpe.Document()->Dump());
        ui::SaveScreenshot(*crpe.Window(), std::string(chosen->shown) + " preview");

        // Printing to "Office" writes a PDF named after the report's shown name into the fixture's
        // printouts folder.
        report::TCrpePrinter printer;
        printer.Name = "Office";
        crpe.PrintDocument(printer);
        // Without pdftotext on the path, the PDF check is skipped. `continue` moves on to the next
        // definition, so the golden and print steps still run for every definition.
        if (QProcess::execute("sh", {"-c", "command -v pdftotext >/dev/null"}) != 0) continue;
        QProcess pdftotext;
        const std::string pdf = printouts.path().toStdString() + "/" + chosen->shown + ".pdf";
        // The "-" argument makes pdftotext write the text to standard output, which is read back
        // below.
        pdftotext.start("pdftotext", {QString::fromStdString(pdf), "-"});
        ASSERT_TRUE(pdftotext.waitForFinished());
        const std::string text = pdftotext.readAllStandardOutput().toStdString();
        EXPECT_NE(text.find(chosen->shown), std::string::npos) << text;
        EXPECT_NE(text.find("Version 5.20"), std::string::npos) << text;
        EXPECT_NE(text.find("12/14/2026"), std::string::npos) << text;
        EXPECT_NE(text.find("Page 1 of "), std::string::npos) << text;
        // The printed first page beside the screenshots, to be looked at.
        if (const char* shots = std::getenv("HORALIS_SCREENSHOTS"))
            QProcess::execute("pdftoppm",
                              {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", QString::fromStdString(pdf),
                               QString::fromStdString(std::string(shots) + "/" + chosen->shown + " printed")});
    }
}

// An empty selection prints the page header and says so.
TEST_F(AccrualReportsTest, EmptySelectionPrintsTheHeadersAndSaysSo) {
    // A filter that no employee matches, so every report runs over an empty selection.
    dm->tblEmpMaster.SetFilter("EmpNo = 'NOBODY'");
    dm->tblEmpMaster.SetFiltered(true);
    for (const AccrualReport& r : AccrualReports()) {
        if (&r == &HistoryReport()) continue;  // an empty history says "No Data" before it runs
        SCOPED_TRACE(r.file);
        ASSERT_TRUE(FillReportTables(dm->tblEmpMaster, r, rtl::Date(), rtl::Date(), 0));
        report::TCrpe crpe;
        crpe.SetReportName(ReportPath(r.file));
        // Exports to an ASCII file in the printouts folder instead of a preview window. Each
        // definition overwrites the same `empty.txt`.
        crpe.Output = report::TCrpeOutput::toExport;
        crpe.ExportOptions.FileName = printouts.path().toStdString() + "/empty.txt";
        crpe.ExportOptions.FileType = report::TCrpeExportFileType::Ascii;
        crpe.Execute();
        // The dump must still hold the header lines, the report's shown name with the date, then
        // the version and "Page 1 of 1", followed by the empty-selection notice.
        const std::string dump = crpe.Document()->Dump();
        EXPECT_NE(dump.find(std::string(r.shown) + " | 03/07/1999\nVersion 5.20 | Page 1 of 1\n"), std::string::npos)
            << dump;
        EXPECT_NE(dump.find("No employees selected."), std::string::npos) << dump;
    }
}

}  // namespace
}  // namespace accruals
