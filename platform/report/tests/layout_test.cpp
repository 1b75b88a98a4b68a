// Layout of runs into pages, compared as page dumps with golden files: new pages per group with a
// repeated header, a band split between pages, a band moved whole, wrapped text, "Page n of m", the
// same report in landscape, a landscape report turned to portrait scaled to the paper's width, group
// headers kept with the band after them; and a three-page report
// painted to PDF and read back.
#include "platform/report/Layout.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/report/BandSequence.h"
#include "platform/report/Painter.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/TCrpe.h"
#include "platform/report/tests/ReportFixture.h"
#include "platform/rtl/Clock.h"

namespace report {
namespace {

namespace fs = std::filesystem;
using testing::ExpectGolden;
using testing::RunTool;
using testing::WriteDefinition;

class ReportLayout : public testing::SharedInstallation {
protected:
    static TReportDocument& Run(TCrpe& crpe, const std::string& file, const std::string& text, int report = 7) {
        crpe.SetReportName(WriteDefinition(file, text));
        crpe.ParamFields()[0].SetValue(std::to_string(report));
        crpe.Execute();
        EXPECT_EQ(crpe.JobStatus(), TCrpeJobStatus::jsCompleted);
        return *crpe.Document();
    }
};

// A small page, so that a department's employees and their days run over several pages.
const char* const kGroupsOnPages = R"(title "Hours by department"
page size 240 260 margins 10 10 10 10
font "Liberation Sans" size 9
parameter Report number
table emp "rttempl.btr" driving where emp.RepId = ?Report
table em "EMP_MASTER" lookup on EmpNo = emp.EmpNo
group em.DptNo newpage repeat
group em.CstCenter repeat
group em.JobClass
band pageheader height 14
    field reporttitle at 0 0 width 220 bold
band reportheader height 12
    text "Run of the week" at 0 0 width 220
band groupheader 1 height 12
    field "Department " & em.DptNo at 0 0 width 200 bold
band groupheader 2 height 12
    field "Cost center " & em.CstCenter at 10 0 width 200
band groupheader 3 height 12
    field "Job " & em.JobClass at 20 0 width 200
band detail height 12
    field emp.EmpNo at 30 0 width 40
    field em.LstName at 80 0 width 100
band groupfooter 1 height 14
    line at 0 0 width 220
    field "Employees: " & count() at 0 2 width 200
band pagefooter height 12
    field "Page " & pagenumber & " of " & pagecount at 0 0 width 220 align center
subreport Daily in detail
    table d "rttdly.btr" driving on RepId = emp.RepId, EmpNo = emp.EmpNo
    band detail height 12
        field d.Date at 40 0 width 80 format "mm/dd/yyyy"
        field d.Hours div 60 & ":" & formatfloat("00", d.Hours mod 60) at 130 0 width 40 align right
end
)";

TEST_F(ReportLayout, NewPagePerGroupWithHeadersRepeatedOnContinuationPages) {
    TCrpe crpe;
    ExpectGolden("pages_groups.txt", Run(crpe, "PAGES.rpt", kGroupsOnPages).Dump());
}

// Sixteen daily rows, seven to a page.
const char* const kThreePages = R"(title "Daily hours"
page size 140 200 landscape margins 10 10 10 10
font "Liberation Sans" size 9
parameter Report number
table d "rttdly.btr" driving where d.RepId = ?Report
band pageheader height 14
    field reporttitle at 0 0 width 100 bold
    field printdate at 100 0 width 80 format "mm/dd/yyyy" align right
band detail height 12
    field d.EmpNo at 0 0 width 50
    field d.Date at 50 0 width 70 format "mm/dd/yyyy"
    field d.Hours div 60 & ":" & formatfloat("00", d.Hours mod 60) at 120 0 width 40 align right
band pagefooter height 12
    field "Page " & pagenumber & " of " & pagecount at 0 0 width 180 align center
)";

TEST_F(ReportLayout, PageNumberAndCountOnEveryPage) {
    TCrpe crpe;
    TReportDocument& document = Run(crpe, "DAILY.rpt", kThreePages);
    ExpectGolden("pages_three.txt", document.Dump());
    ASSERT_EQ(document.Pages().size(), 3u);
}

TEST_F(ReportLayout, TheSameReportInLandscapeWithoutReadingAgain) {
    TCrpe crpe;
    TReportDocument& document = Run(crpe, "PAGES.rpt", kGroupsOnPages);
    const std::string portrait = document.Dump();
    // The tables are gone: a new layout must not read them.
    for (const char* file : {"rttempl.btr", "rttdly.btr"})
        fs::rename(Root().File(std::string("drive_c/APPS/HORALIS/") + file),
                   Root().File(std::string("drive_c/APPS/HORALIS/") + file + ".away"));
    document.Layout(true);
    for (const char* file : {"rttempl.btr", "rttdly.btr"})
        fs::rename(Root().File(std::string("drive_c/APPS/HORALIS/") + file + ".away"),
                   Root().File(std::string("drive_c/APPS/HORALIS/") + file));
    EXPECT_TRUE(document.Landscape());
    EXPECT_DOUBLE_EQ(document.PageWidth(), 260);
    EXPECT_DOUBLE_EQ(document.PageHeight(), 240);
    ExpectGolden("pages_landscape.txt", document.Dump());
    document.Layout(false);
    EXPECT_EQ(document.Dump(), portrait);
}

TEST_F(ReportLayout, ALandscapeReportTurnedToPortraitIsScaledToThePaperWidth) {
    TCrpe crpe;
    TReportDocument& document = Run(crpe, "DAILY.rpt", kThreePages);
    // The lines of a dump (each once: page headers repeat), the page numbers aside.
    const auto lines = [](const std::string& dump) {
        std::set<std::string> shown;
        std::istringstream in(dump);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("=== Page", 0) != 0 && line.rfind("Page ", 0) != 0) shown.insert(line);
        return shown;
    };
    const auto landscape = lines(document.Dump());
    ASSERT_EQ(document.Pages().size(), 3u);
    document.Layout(false);
    EXPECT_DOUBLE_EQ(document.PageWidth(), 140);
    EXPECT_DOUBLE_EQ(document.PageHeight(), 200);
    // Every item lies on the paper at seven tenths of its size (140 of the definition's 200 points), and
    // the page, taller in proportion, holds all sixteen rows.
    for (const ReportPage& page : document.Pages())
        for (const PageItem& item : page.items) {
            EXPECT_GE(item.x, 0) << item.text;
            EXPECT_LE(item.x + item.width, 140 + 1e-9) << item.text;
            EXPECT_LE(item.y + item.height, 200 + 1e-9) << item.text;
            EXPECT_DOUBLE_EQ(item.fontSize, 9 * 0.7) << item.text;
        }
    EXPECT_EQ(lines(document.Dump()), landscape);
    EXPECT_EQ(document.Pages().size(), 1u);
    document.Layout(true);
    EXPECT_EQ(document.Pages().size(), 3u);
}

// A note taller than a page is split between two of its lines; the band after it does not fit in
// what is left and moves whole to the next page; a text wider than its box grows its band.
const char* const kLongBands = R"(page size 150 200 landscape margins 10 10 10 10
font "Liberation Sans" size 10
parameter Report number
table emp "rttempl.btr" driving where emp.RepId = ?Report
table note "empnote.btr" lookup on EmpNo = emp.EmpNo
band reportheader height 40
    text "Notes" at 0 0 width 180 size 14 bold
band detail height 12
    field emp.EmpNo & ": " & note.Note & " alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho sigma tau upsilon phi chi psi omega" at 0 0 width 60
band reportfooter height 100
    box at 0 0 width 180 height 100
    text "End of the notes" at 5 5 width 170
)";

TEST_F(ReportLayout, LongBandsSplitMoveAndWrap) {
    TCrpe crpe;
    TReportDocument& document = Run(crpe, "LONG.rpt", kLongBands, 8);
    ExpectGolden("pages_long_bands.txt", document.Dump());
    // No line of text is cut: each lies inside the page's body.
    for (const ReportPage& page : document.Pages())
        for (const PageItem& item : page.items) {
            EXPECT_GE(item.y, 10 - 1e-6);
            EXPECT_LE(item.y + item.height, 140 + 1e-6) << item.text;
        }
    EXPECT_EQ(WrapText("one two three", "Liberation Sans", 10, false, 0), (std::vector<std::string>{"one two three"}));
    EXPECT_EQ(WrapText("", "Liberation Sans", 10, false, 50), (std::vector<std::string>{""}));
    const std::vector<std::string> broken = WrapText("Supercalifragilistic", "Liberation Sans", 10, false, 30);
    EXPECT_GT(broken.size(), 2u);
}

// Two nested groups on a page for a few bands: group headers stay with the first band of their
// group, whether an inner group's new page or the end of the page comes after an outer header.
std::string NestedGroups(const char* outerOptions, const char* innerOptions, int bodyLines) {
    // Landscape on a wide page: the page's height is the short side.
    return std::string("page size 600 ") + std::to_string(20 + 12 * bodyLines) + R"( landscape margins 10 10 10 10
font "Liberation Sans" size 9
parameter Report number
table emp "rttempl.btr" driving where emp.RepId = ?Report
table em "EMP_MASTER" lookup on EmpNo = emp.EmpNo
group em.DptNo )" +
           outerOptions + R"(
group em.CstCenter )" +
           innerOptions + R"(
band groupheader 1 height 12
    field "Department " & em.DptNo at 0 0 width 180
band groupheader 2 height 12
    field "Cost center " & em.CstCenter at 10 0 width 170
band detail height 12
    field emp.EmpNo at 20 0 width 40
)";
}

// The pages' lines, a page to a line of the result, its lines joined by ", ".
std::string PageLines(const TReportDocument& document) {
    std::string out;
    for (const ReportPage& page : document.Pages()) {
        std::string lines;
        for (const auto& line : TextLines(page)) lines += (lines.empty() ? "" : ", ") + line.front()->text;
        out += lines + "\n";
    }
    return out;
}

TEST_F(ReportLayout, GroupHeadersStayWithTheFirstBandOfTheirGroup) {
    struct Case {
        const char* outer;
        const char* inner;
        int bodyLines;
        const char* pages;
    };
    const char* const kPagePerCostCenter =
        "Department D1, Cost center C1, 1001, 1005\n"
        "Cost center C2, 1002, 1007\n"
        "Department D2, Cost center C1, 1003, 1006\n"
        "Cost center C2, 1004, 1008\n";
    const Case cases[] = {
        // The inner group's new page comes before the outer header.
        {"", "newpage", 20, kPagePerCostCenter},
        // Both groups ask for a new page at a department's first cost center: one new page.
        {"newpage", "newpage", 20, kPagePerCostCenter},
        // No new pages: headers that would end a page go to the next with their first employee.
        {"", "", 5,
         "Department D1, Cost center C1, 1001, 1005\n"
         "Cost center C2, 1002, 1007\n"
         "Department D2, Cost center C1, 1003, 1006\n"
         "Cost center C2, 1004, 1008\n"},
        {"", "", 6,
         "Department D1, Cost center C1, 1001, 1005, Cost center C2, 1002\n"
         "1007, Department D2, Cost center C1, 1003, 1006\n"
         "Cost center C2, 1004, 1008\n"},
        // Headers with their first employee taller than a page start a page of their own.
        {"", "", 2,
         "Department D1, Cost center C1\n1001, 1005\nCost center C2, 1002\n1007\n"
         "Department D2, Cost center C1\n1003, 1006\nCost center C2, 1004\n1008\n"},
    };
    for (const Case& c : cases) {
        TCrpe crpe;
        TReportDocument& document = Run(crpe, "NESTED.rpt", NestedGroups(c.outer, c.inner, c.bodyLines));
        EXPECT_EQ(PageLines(document), c.pages)
            << "outer '" << c.outer << "', inner '" << c.inner << "', " << c.bodyLines << " lines a page";
    }
}

// An employee's heading with two subreports of his days printed in it, on a page of a few lines: the
// group's header and a subreport's column headings print again where his lines go on.
std::string EmployeeWithDays(bool groupRepeat, bool headingRepeat, int bodyLines) {
    const std::string repeat = headingRepeat ? " repeat" : "";
    return std::string("page size 300 ") + std::to_string(20 + 12 * bodyLines) + R"( landscape margins 10 10 10 10
font "Liberation Sans" size 9
parameter Report number
table emp "rttempl.btr" driving where emp.RepId = ?Report
group emp.EmpNo)" +
           (groupRepeat ? " repeat" : "") +
           R"(
band groupheader 1 height 12
    field "Employee " & emp.EmpNo at 0 0 width 180
subreport Days in groupheader 1
    table d "rttdly.btr" driving on RepId = emp.RepId, EmpNo = emp.EmpNo
    band reportheader height 12)" +
           repeat + R"(
        text "Days" at 10 0 width 60
    band detail height 12
        field d.Date at 10 0 width 80 format "mm/dd/yyyy"
end
subreport Again in groupheader 1
    table a "rttdly.btr" driving on RepId = emp.RepId, EmpNo = emp.EmpNo
    band reportheader height 12)" +
           repeat + R"(
        text "Again" at 10 0 width 60
    band detail height 12
        field a.Hours div 60 & ":" & formatfloat("00", a.Hours mod 60) at 10 0 width 80
end
)";
}

TEST_F(ReportLayout, AGroupHeadingAndItsColumnHeadingsRepeatWhereItsSubreportsGoOn) {
    struct Case {
        bool groupRepeat, headingRepeat;
        int bodyLines;
        const char* pages;  // the first three
    };
    const Case cases[] = {
        {true, true, 3,
         "Employee 1001, Days, 12/01/2026\n"
         "Employee 1001, Days, 12/02/2026\n"
         "Employee 1001, Again, 8:15\n"},
        // A repeating column heading stays with its first line, as group headers do.
        {true, true, 5,
         "Employee 1001, Days, 12/01/2026, 12/02/2026\n"
         "Employee 1001, Again, 8:15, 7:30\n"
         "Employee 1002, Days, 12/01/2026, 12/02/2026\n"},
        {true, false, 3,
         "Employee 1001, Days, 12/01/2026\n"
         "Employee 1001, 12/02/2026, Again\n"
         "Employee 1001, 8:15, 7:30\n"},
        {false, true, 3,
         "Employee 1001, Days, 12/01/2026\n"
         "Days, 12/02/2026\n"
         "Again, 8:15, 7:30\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.groupRepeat ? "group repeats, " : "") +
                     (c.headingRepeat ? "heading repeats, " : "") + std::to_string(c.bodyLines) + " lines a page");
        TCrpe crpe;
        TReportDocument& document =
            Run(crpe, "DAYS.rpt", EmployeeWithDays(c.groupRepeat, c.headingRepeat, c.bodyLines));
        std::istringstream pages(PageLines(document));
        std::string firstThree, line;
        for (int n = 0; n < 3 && std::getline(pages, line); ++n) firstThree += line + "\n";
        EXPECT_EQ(firstThree, c.pages);
    }
}

TEST_F(ReportLayout, AThreePageReportPaintedToPdfReadsBackInTheOrderOfItsDump) {
    TCrpe crpe;
    TReportDocument& document = Run(crpe, "DAILY.rpt", kThreePages);
    ASSERT_EQ(document.Pages().size(), 3u);
    const std::string pdf = Root().File("pages.pdf");
    {
        QPdfWriter writer(QString::fromStdString(pdf));
        writer.setPageSize(QPageSize(QSizeF(document.PageWidth(), document.PageHeight()), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(300);
        PaintDocument(document, writer);
    }
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
    const std::string text = RunTool("pdftotext -layout '" + pdf + "' -");
    // Every text of the dump appears, in the dump's order.
    std::istringstream dump(document.Dump());
    std::string line;
    size_t at = 0;
    int pages = 0;
    while (std::getline(dump, line)) {
        if (line.rfind("=== Page", 0) == 0) {
            ++pages;
            continue;
        }
        std::istringstream parts(line);
        std::string part;
        while (std::getline(parts, part, '|')) {
            part.erase(0, part.find_first_not_of(' '));
            part.erase(part.find_last_not_of(' ') + 1);
            const size_t found = text.find(part, at);
            ASSERT_NE(found, std::string::npos) << "'" << part << "' not found after position " << at << " in\n"
                                                << text;
            at = found + part.size();
        }
    }
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3) << "one form feed per page";
    // The pages as pictures, to be looked at.
    if (const char* shots = std::getenv("HORALIS_SCREENSHOTS")) {
        fs::create_directories(shots);
        RunTool("pdftoppm -r 100 -png '" + pdf + "' '" + std::string(shots) + "/report_pages'");
        EXPECT_TRUE(fs::exists(std::string(shots) + "/report_pages-1.png"));
    }
}

}  // namespace
}  // namespace report
