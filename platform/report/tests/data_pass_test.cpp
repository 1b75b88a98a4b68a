// Runs of the engine object over small installations: selections, repointed tables, lookups, single-row
// tables, subreports, groups, totals and summaries, compared as band dumps with golden files; then the
// tables closed after a run, the failures and the cancellation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <cstdio>
#include <filesystem>
#include <iterator>

#include "platform/db/Dictionary.h"
#include "platform/report/BandSequence.h"
#include "platform/report/ECrpeError.h"
#include "platform/report/LinkKeyTable.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/TCrpe.h"
#include "platform/report/tests/ReportFixture.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/win/Paths.h"

namespace report {
namespace {

namespace fs = std::filesystem;
using testing::ExpectGolden;
using testing::WriteDefinition;

// One installation for the runs that only read.
class ReportRun : public testing::SharedInstallation {
protected:
    // Loads a definition, sets the parameter "Report" and runs it.
    static std::string Run(TCrpe& crpe, const std::string& file, const std::string& text, int report) {
        crpe.SetReportName(WriteDefinition(file, text));
        for (TCrpeParamField& param : crpe.ParamFields())
            if (param.Name() == "Report") param.SetValue(std::to_string(report));
        crpe.Execute();
        EXPECT_EQ(crpe.JobStatus(), TCrpeJobStatus::jsCompleted);
        return crpe.Sequence() ? crpe.Sequence()->Dump() : std::string();
    }
};

const char* const kEmployeesOfRun = R"(# The employees of one run, with two lookups.
title "Employees of a run"
parameter Report number
table emp "rttempl.btr" location "C:\APPS\HORALIS\" driving where emp.RepId = ?Report
table em "EMP_MASTER" lookup on EmpNo = emp.EmpNo
table note "empnote.btr" lookup on EmpNo = emp.EmpNo
band reportheader height 20
    field reporttitle at 0 0 width 200
    field printdate at 300 0 width 100 format "yyyy-mm-dd"
    field printtime at 400 0 width 100 format "hh:nn"
band detail height 12
    field emp.EmpNo at 0 0 width 60
    field trim(em.LstName) & ", " & em.FstName at 60 0 width 150
    field note.Note at 210 0 width 100
band reportfooter
    field count() at 0 0 width 100
)";

TEST(LinkKeyTableTest, KeepsTheFirstRowOfEachKeyWhileItGrows) {
    LinkKeyTable table;
    EXPECT_EQ(table.Find("E1\x1f"), -1);
    // No room reserved: the table grows many times over; every key is kept by its first row.
    for (int row = 0; row < 3000; ++row) {
        const std::string key = "E" + std::to_string(row % 1000) + "\x1f";
        EXPECT_EQ(table.Insert(key, row), row % 1000) << key;
    }
    for (int k = 0; k < 1000; ++k) EXPECT_EQ(table.Find("E" + std::to_string(k) + "\x1f"), k);
    EXPECT_EQ(table.Find("E1000\x1f"), -1);
    EXPECT_EQ(table.Find("E1"), -1);  // a key is its whole text
    EXPECT_EQ(table.Insert("", 3000), 3000);
    EXPECT_EQ(table.Find(""), 3000);
}

TEST_F(ReportRun, SelectsTheRowsOfOneRunThroughLookupsWithAndWithoutIndex) {
    TCrpe crpe;
    crpe.SetReportTitle("Run 8");
    ExpectGolden("employees_of_run.txt", Run(crpe, "EMPLOYEES.rpt", kEmployeesOfRun, 8));
    // The driving table's selection became a range; the lookup on the table without an index on its
    // link field reads it once.
    ASSERT_EQ(crpe.Tables().size(), 3u);
    EXPECT_EQ(crpe.Tables()[0].Name(), "rttempl.btr");
    EXPECT_EQ(crpe.Tables()[0].Path(), "C:\\APPS\\HORALIS\\");
    EXPECT_EQ(crpe.Tables()[1].Name(), "EMP_MASTER");
    EXPECT_EQ(crpe.Tables()[1].Path(), "");
}

TEST_F(ReportRun, ReadsATableRepointedToAnotherFolder) {
    // A copy of the employee list in the work folder holds other rows of run 8.
    const fs::path work = win::MapPath(fixture::kWorkDirectory);
    fs::copy_file(win::MapPath(std::string(fixture::kDataDirectory) + "\\rttempl.btr"), work / "rttempl.btr",
                  fs::copy_options::overwrite_existing);
    {
        fixture::WriteBatch batch;
        const db::Dictionary dictionary(fixture::kDataDirectory);
        fixture::TableWriter writer(*dictionary.FindTable("RPT_TIMECARD_EMPL"),
                                    std::string(fixture::kWorkDirectory) + "\\rttempl.btr", batch);
        writer.Integer("RepId", 8).Text("EmpNo", "1008").Post();
        batch.Commit();
    }
    TCrpe crpe;
    crpe.SetReportName(WriteDefinition("EMPLOYEES.rpt", kEmployeesOfRun));
    crpe.Tables()[0].SetPath("C:\\HORALIS\\");
    crpe.ParamFields()[0].SetValue("8");
    crpe.Execute();
    ExpectGolden("employees_repointed.txt", crpe.Sequence()->Dump());
}

// Selections over the key fields and others, with number and text parameters: the equality terms on
// the leading index fields become a range, the rest is tested row by row, and the results agree.
TEST_F(ReportRun, SelectionsWithNumberTextAndDateParameters) {
    const char* const definition = R"(parameter Report number
parameter Emp text
parameter From date
table d "rttdly.btr" driving where %s
band detail
    field d.RepId & "/" & d.EmpNo & "/" & formatdatetime("mm-dd", d.Date) at 0 0 width 200
)";
    struct Case {
        const char* where;
        const char* report;
        const char* emp;
        std::string expected;
    };
    const Case cases[] = {
        // RepId and EmpNo lead the index: a range; the text parameter matches after trimming.
        {"d.RepId = ?Report and d.EmpNo = ?Emp", "8", "  1003 ", "Detail: 8/1003/12-03\n"},
        {"?Emp = d.EmpNo and ?Report = d.RepId", "8.0", "1003", "Detail: 8/1003/12-03\n"},
        // Only the second index field fixed: no range, every row tested.
        {"d.EmpNo = ?Emp", "7", "1001", "Detail: 7/1001/12-01\nDetail: 7/1001/12-02\nDetail: 8/1001/12-03\n"},
        // A range on RepId and a date comparison tested row by row.
        {"d.RepId = ?Report and d.Date < ?From and d.Hours > 570", "7", "",
         "Detail: 7/1007/12-01\nDetail: 7/1008/12-01\n"},
        {"d.RepId = ?Report and d.EmpNo = ?Emp", "9", "1001", ""},
    };
    for (const Case& c : cases) {
        char text[1024];
        std::snprintf(text, sizeof text, definition, c.where);
        TCrpe crpe;
        crpe.SetReportName(WriteDefinition("SELECT.rpt", text));
        crpe.ParamFields()[0].SetValue(c.report);
        crpe.ParamFields()[1].SetValue(c.emp);
        crpe.ParamFields()[2].SetValue("12/2/2026");
        crpe.Execute();
        EXPECT_EQ(crpe.Sequence()->Dump(), c.expected) << c.where;
    }
}

const char* const kTimeDistribution = R"(title "Time distribution"
parameter Report number
table emp "rttempl.btr" driving where emp.RepId = ?Report
table em "EMP_MASTER" lookup on EmpNo = emp.EmpNo
table cfg "rttcfg.btr" single where cfg.RepId = ?Report
table hrs "rttdly.btr" summary on RepId = emp.RepId, EmpNo = emp.EmpNo
    value Minutes = sum(hrs.Hours)
    value Lines = count()
formula Key = choose(cfg.Group1, em.DptNo, em.CstCenter)
group @Key
sort em.LstName descending
band groupheader 1 height 14
    text "Group" at 0 0 width 50
    field @Key at 50 0 width 80
band detail height 12
    field emp.EmpNo at 0 0 width 60
    field em.LstName at 60 0 width 100
    field hrs.Lines at 160 0 width 30
band detail height 12 when cfg.SectPunches = 1
    text "Punches shown" at 20 0 width 100
band groupfooter 1 height 14
    field sum(hrs.Minutes) div 60 & ":" & formatfloat("00", sum(hrs.Minutes) mod 60) at 0 0 width 80
    field count() at 100 0 width 40
band reportfooter height 14
    field sum(hrs.Minutes) div 60 & ":" & formatfloat("00", sum(hrs.Minutes) mod 60) at 0 0 width 80
subreport Daily in detail
    table d "rttdly.btr" driving on RepId = emp.RepId, EmpNo = emp.EmpNo
    band detail height 12
        field d.Date at 20 0 width 80 format "mm/dd/yyyy"
        field d.Hours div 60 & ":" & formatfloat("00", d.Hours mod 60) at 100 0 width 50
    band reportfooter height 12
        field sum(d.Hours) div 60 & ":" & formatfloat("00", sum(d.Hours) mod 60) at 100 0 width 50
end
)";

// Run 7 groups by cost center and shows the punch section, run 8 groups by department without it;
// the group and report footers total the daily hours through the summary table although the daily
// rows print only in the subreport.
TEST_F(ReportRun, SingleRowTableChoosesTheGroupAndSwitchesSections) {
    TCrpe crpe;
    std::string dump = "-- run 7\n" + Run(crpe, "TD.rpt", kTimeDistribution, 7);
    dump += "-- run 8\n" + Run(crpe, "TD.rpt", kTimeDistribution, 8);
    ExpectGolden("time_distribution.txt", dump);
}

// A run whose driving table selects nothing still prints its page header and report footer with the values
// of its single-row tables, which do not depend on a driving row.
TEST_F(ReportRun, SingleRowTableIsReadWithoutDrivingRows) {
    TCrpe crpe;
    Run(crpe, "NONE.rpt", R"(parameter Report number
table emp "rttempl.btr" driving where emp.RepId = 99
table cfg "rttcfg.btr" single where cfg.RepId = ?Report
band pageheader height 12
    field "Group " & cfg.Group1 at 0 0 width 100
band detail height 12
    field emp.EmpNo at 0 0 width 60
band reportfooter height 12 when count() = 0
    field "Nothing for run " & cfg.RepId at 0 0 width 200
)",
        7);
    EXPECT_EQ(crpe.Document()->Dump(), "=== Page 1 of 1 (612 x 792) ===\nGroup 2\nNothing for run 7\n");
}

const char* const kThreeGroups = R"(parameter Report number
table emp "rttempl.btr" driving where emp.RepId = ?Report
table em "EMP_MASTER" lookup on EmpNo = emp.EmpNo
table hrs "rttdly.btr" summary on RepId = emp.RepId, EmpNo = emp.EmpNo
    value Minutes = sum(hrs.Hours)
group em.DptNo
group em.CstCenter descending
group em.JobClass
sort em.LstName descending
band groupheader 1
    field em.DptNo at 0 0 width 40
band groupheader 2
    field em.CstCenter at 10 0 width 40
band groupheader 3
    field em.JobClass at 20 0 width 40
band detail
    field em.LstName at 30 0 width 100
    field hrs.Minutes at 130 0 width 40
band groupfooter 3
    field count() & " / " & sum(hrs.Minutes) at 20 0 width 100
band groupfooter 2
    field count() & " / " & sum(hrs.Minutes) & " of " & sum(hrs.Minutes, 1) at 10 0 width 100
band groupfooter 1
    field count() & " / " & sum(hrs.Minutes) & " of " & sum(hrs.Minutes, 0) at 0 0 width 100
band reportfooter
    field minimum(hrs.Minutes) & ".." & maximum(hrs.Minutes) at 0 0 width 100
)";

TEST_F(ReportRun, ThreeGroupsInTheDirectionsOfTheGroupOptions) {
    TCrpe crpe;
    crpe.SetReportName(WriteDefinition("GROUPS.rpt", kThreeGroups));
    ASSERT_EQ(crpe.GroupOptions().size(), 3u);
    EXPECT_EQ(crpe.GroupOptions()[1].SortDirection, TCrpeSortDirection::sdDescending);
    crpe.GroupOptions()[0].SortDirection = TCrpeSortDirection::sdDescending;
    crpe.GroupOptions()[1].SortDirection = TCrpeSortDirection::sdAscending;
    crpe.GroupOptions()[2].SortDirection = TCrpeSortDirection::sdDescending;
    crpe.ParamFields()[0].SetValue("7");
    crpe.Execute();
    ExpectGolden("three_groups.txt", crpe.Sequence()->Dump());
}

// The files that hold the report's tables, as the process has them open.
std::vector<std::string> OpenTableFiles() {
    std::vector<std::string> open;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        fs::path target = fs::read_symlink(entry.path(), ec);
        if (!ec && target.extension() == ".btr") open.push_back(target.string());
    }
    return open;
}

class ReportFiles : public testsupport::RootTest {
protected:
    void SetUp() override {
        auto installation = testing::MakeInstallation();
        testing::FillRows(*installation);
    }
};

TEST_F(ReportFiles, EveryTableIsClosedWhenExecuteReturns) {
    TCrpe crpe;
    crpe.SetReportName(WriteDefinition("TD.rpt", kTimeDistribution));
    crpe.ParamFields()[0].SetValue("7");
    crpe.Execute();
    ASSERT_EQ(crpe.JobStatus(), TCrpeJobStatus::jsCompleted);
    EXPECT_TRUE(OpenTableFiles().empty());
    // The work files can go while the result is still shown.
    for (const char* file : {"rttempl.btr", "rttdly.btr", "rttcfg.btr"})
        EXPECT_TRUE(fs::remove(win::MapPath(std::string(fixture::kDataDirectory) + "\\" + file)));
    EXPECT_NE(crpe.Sequence()->Dump().find("Punches shown"), std::string::npos);
}

// A link text with a leading blank (" 1009", stored so in both tables) finds its row whichever way the lookup
// reads: through the link index for a run of a few driving rows, through the table's copy for many.
class ReportLinks : public testsupport::RootTest {};

TEST_F(ReportLinks, ALinkTextWithALeadingBlankIsFoundThroughTheIndexAndTheCopy) {
    auto made = testing::MakeInstallation();
    testing::FillRows(*made);
    fixture::Installation& installation = *made;
    installation.Table("EMP_MASTER").Text("EmpNo", " 1009").Text("LstName", "Ivers").Post();
    auto& empl = installation.Table("RPT_TIMECARD_EMPL");
    empl.Integer("RepId", 9).Text("EmpNo", " 1009").Post();
    for (const char* empNo : {" 1009", "1001", "1002", "1003", "1004"}) empl.Integer("RepId", 10).Text("EmpNo", empNo).Post();
    installation.Commit();
    const std::string definition = WriteDefinition("LEADING.rpt", R"(title "Leading blanks"
parameter Report number
table emp "rttempl.btr" location "C:\APPS\HORALIS\" driving where emp.RepId = ?Report
table em "EMP_MASTER" lookup on EmpNo = emp.EmpNo
band detail height 12
    field "<" & emp.EmpNo & "> " & em.LstName at 0 0 width 200
)");
    for (const int run : {9, 10}) {
        TCrpe crpe;
        crpe.SetReportName(definition);
        crpe.ParamFields()[0].SetValue(std::to_string(run));
        crpe.Execute();
        ASSERT_EQ(crpe.JobStatus(), TCrpeJobStatus::jsCompleted);
        const std::string dump = crpe.Sequence()->Dump();
        EXPECT_NE(dump.find("< 1009> Ivers"), std::string::npos) << run << "\n" << dump;
    }
}

// The lookup rule, through the link index (a run of one driving row) and through the table's copy (a run whose
// lookups come near the table's rows), and for a selection's equality term: link texts compare trimmed, and of
// rows that differ only in blanks in front, the one the index sorts first (more blanks) is found, whichever was
// written first.
TEST_F(ReportLinks, LinkTextsCompareTrimmedThroughTheIndexAndTheCopy) {
    auto made = testing::MakeInstallation();
    testing::FillRows(*made);
    fixture::Installation& installation = *made;
    auto& em = installation.Table("EMP_MASTER");
    const std::pair<const char*, const char*> stored[] = {{" 30", "Spaced30"}, {"40", "Plain40"}, {" 50", "Spaced50"},
                                                          {"50", "Plain50"},   {"60", "Plain60"}, {"  60", "Spaced60"}};
    for (const auto& [empNo, name] : stored) em.Text("EmpNo", empNo).Text("LstName", name).Post();
    struct Case {
        const char* value;
        const char* found;  // "" for the empty row
    };
    const Case cases[] = {
        {"30", "Spaced30"}, {" 30", "Spaced30"}, {"  30", "Spaced30"}, {"40", "Plain40"},   {"   40", "Plain40"},
        {"50", "Spaced50"}, {" 50", "Spaced50"}, {"60", "Spaced60"},   {" 60", "Spaced60"}, {"70", ""},
    };
    const int count = static_cast<int>(std::size(cases));
    auto& empl = installation.Table("RPT_TIMECARD_EMPL");
    for (int i = 0; i < count; ++i) {
        empl.Integer("RepId", 100 + i).Text("EmpNo", cases[i].value).Post();
        for (int copy = 0; copy < 2; ++copy) empl.Integer("RepId", 99).Text("EmpNo", cases[i].value).Post();
    }
    installation.Commit();
    const std::string definition = WriteDefinition("TRIMMED.rpt", R"(title "Trimmed links"
parameter Report number
table emp "rttempl.btr" location "C:\APPS\HORALIS\" driving where emp.RepId = ?Report
table em "EMP_MASTER" lookup on EmpNo = emp.EmpNo
table fifty "EMP_MASTER" single where fifty.EmpNo = "50"
band detail height 12
    field "[" & emp.EmpNo & "]" & em.LstName & "|" & fifty.LstName at 0 0 width 300
)");
    const auto run = [&](int report) {
        TCrpe crpe;
        crpe.SetReportName(definition);
        crpe.ParamFields()[0].SetValue(std::to_string(report));
        crpe.Execute();
        EXPECT_EQ(crpe.JobStatus(), TCrpeJobStatus::jsCompleted);
        return crpe.Sequence()->Dump();
    };
    const std::string throughCopy = run(99);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].value);
        const std::string line = "[" + std::string(cases[i].value) + "]" + cases[i].found + "|Spaced50";
        EXPECT_NE(run(100 + i).find(line), std::string::npos) << "through the index";
        EXPECT_NE(throughCopy.find(line), std::string::npos) << "through the copy\n" << throughCopy;
    }
}

TEST_F(ReportFiles, FailuresLeaveTheJobFailed) {
    TCrpe crpe;
    // A definition that does not exist: no report is loaded.
    try {
        crpe.SetReportName("C:\\APPS\\HORALIS\\MISSING.rpt");
        FAIL() << "no error";
    } catch (const ECrpeError& error) {
        EXPECT_EQ(error.Number(), TCrpeErrorNumber::ceDefinition);
        EXPECT_NE(std::string(error.what()).find("C:\\APPS\\HORALIS\\MISSING.rpt"), std::string::npos);
    }
    EXPECT_EQ(crpe.ReportName(), "");
    EXPECT_THROW(crpe.Execute(), ECrpeError);
    EXPECT_EQ(crpe.JobStatus(), TCrpeJobStatus::jsFailed);

    // A selection parameter without a value.
    crpe.SetReportName(WriteDefinition("TD.rpt", kTimeDistribution));
    try {
        crpe.Execute();
        FAIL() << "no error";
    } catch (const ECrpeError& error) {
        EXPECT_EQ(error.Number(), TCrpeErrorNumber::ceParameter);
        EXPECT_NE(std::string(error.what()).find("\"Report\""), std::string::npos) << error.what();
    }
    EXPECT_EQ(crpe.JobStatus(), TCrpeJobStatus::jsFailed);

    // A table file that does not exist: the message holds its path.
    crpe.ParamFields()[0].SetValue("7");
    crpe.SelectSubreport(1);
    crpe.Tables()[0].SetPath("C:\\NOWHERE\\");
    crpe.SelectSubreport(0);
    try {
        crpe.Execute();
        FAIL() << "no error";
    } catch (const ECrpeError& error) {
        EXPECT_EQ(error.Number(), TCrpeErrorNumber::ceTable);
        EXPECT_NE(std::string(error.what()).find("C:\\NOWHERE\\rttdly.btr"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("Btrieve Status 12"), std::string::npos) << error.what();
    }
    EXPECT_EQ(crpe.JobStatus(), TCrpeJobStatus::jsFailed);
    EXPECT_EQ(crpe.Sequence(), nullptr);
    EXPECT_TRUE(OpenTableFiles().empty());

    // An expression that fails while the report runs names the definition and the band's line.
    crpe.SetReportName(WriteDefinition("DIV.rpt",
                                       "table emp \"rttempl.btr\" driving\nband detail\n"
                                       "    field emp.RepId div (emp.RepId - 7) at 0 0\n"));
    try {
        crpe.Execute();
        FAIL() << "no error";
    } catch (const ECrpeError& error) {
        EXPECT_EQ(error.Number(), TCrpeErrorNumber::ceEvaluation);
        EXPECT_EQ(std::string(error.what()), "C:\\APPS\\HORALIS\\DIV.rpt, line 2: division by zero");
    }
    EXPECT_EQ(crpe.JobStatus(), TCrpeJobStatus::jsFailed);
    EXPECT_TRUE(OpenTableFiles().empty());
}

TEST_F(ReportFiles, CancelFromTheMessageProcessingOfTheDataPass) {
    TCrpe crpe;
    crpe.SetReportName(WriteDefinition("TD.rpt", kTimeDistribution));
    crpe.ParamFields()[0].SetValue("7");
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&crpe] { crpe.Cancel(); }, Qt::QueuedConnection);
    crpe.Execute();
    EXPECT_EQ(crpe.JobStatus(), TCrpeJobStatus::jsCancelled);
    EXPECT_EQ(crpe.Sequence(), nullptr);
    EXPECT_TRUE(OpenTableFiles().empty());
    // The next run goes through.
    crpe.Execute();
    EXPECT_EQ(crpe.JobStatus(), TCrpeJobStatus::jsCompleted);
}

}  // namespace
}  // namespace report
