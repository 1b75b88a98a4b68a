// Definitions read through the engine object: what it reports of valid ones (tables with names and
// paths, parameters, groups, subreports), and each kind of fault with its file, line and reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/report/DefinitionReader.h"
#include "platform/report/ECrpeError.h"
#include "platform/report/TCrpe.h"
#include "platform/report/tests/ReportFixture.h"

namespace report {
namespace {

using testing::WriteDefinition;

// Each test gets a fresh root with drive_c/APPS/HORALIS created under it. The definitions written
// here come back as paths starting with C:\APPS\HORALIS.
class Definitions : public testsupport::RootTest {
protected:
    void SetUp() override { std::filesystem::create_directories(root.File("drive_c/APPS/HORALIS")); }
};

// A definition with two subreports is loaded through SetReportName. The test then checks what the
// engine exposes: name, subreports, each report's tables, parameters, group options and the parsed
// page.
TEST_F(Definitions, AValidDefinitionReadsBackThroughTheEngine) {
    TCrpe crpe;
    crpe.SetReportName(WriteDefinition("VM6600.rpt", R"(# Two subreports, three parameters, two groups.
title "Time Distribution Report"
page legal landscape margins 18 18 18 18
font "Liberation Sans" size 8
parameter Report number
parameter Company text default "Horalis"
parameter From date default "12/1/2026"
table emp "rttempl.btr" location "C:\APPS\HORALIS" driving where emp.RepId = ?Report
table cfg "rttcfg.btr" location "c:\horalis\RTTCFG.BTR" single where cfg.RepId = ?Report
table em "EMP_MASTER" database "HXCardReport" index " 0 - EmpNo" lookup on EmpNo = emp.EmpNo
group em.DptNo descending repeat newpage when cfg.SectPunches = 1
group em.LstName
band detail
    field em.LstName at 0 0 width 100
subreport Daily in detail
    table d "rttdly.btr" location "/var/tmp/work" driving on RepId = emp.RepId, EmpNo = emp.EmpNo
    band detail
end
subreport Audit in detail
    table a "RTTAUDIT.BTR" driving on EmpNo = emp.EmpNo
end
)"));
    // The report name is the Windows path that WriteDefinition returned.
    EXPECT_EQ(crpe.ReportName(), "C:\\APPS\\HORALIS\\VM6600.rpt");
    EXPECT_EQ(crpe.SubreportCount(), 2);
    EXPECT_EQ(crpe.SubreportNames(), (std::vector<std::string>{"Daily", "Audit"}));

    // Index 0 is the main report; 1 and 2 are the subreports in the order written.
    struct Expected {
        int report;
        std::vector<std::pair<std::string, std::string>> tables;
    };
    // A location given as a folder gains a trailing separator in its own style. A location that
    // ends in a file name (c:\horalis\RTTCFG.BTR) keeps only its folder. A table without a
    // location has an empty path, and table names keep their case.
    const Expected expected[] = {
        {0, {{"rttempl.btr", "C:\\APPS\\HORALIS\\"}, {"rttcfg.btr", "c:\\horalis\\"}, {"EMP_MASTER", ""}}},
        {1, {{"rttdly.btr", "/var/tmp/work/"}}},
        {2, {{"RTTAUDIT.BTR", ""}}},
    };
    for (const Expected& e : expected) {
        // Selecting a report switches what Tables() lists.
        crpe.SelectSubreport(e.report);
        ASSERT_EQ(crpe.Tables().size(), e.tables.size()) << "report " << e.report;
        for (size_t i = 0; i < e.tables.size(); ++i) {
            EXPECT_EQ(crpe.Tables()[i].Name(), e.tables[i].first);
            EXPECT_EQ(crpe.Tables()[i].Path(), e.tables[i].second);
        }
    }
    // Back to the main report before parameters and groups are checked. Index 3 lies past the two
    // subreports and is refused.
    crpe.SelectSubreport(0);
    EXPECT_THROW(crpe.SelectSubreport(3), ECrpeError);

    // Parameters come in declaration order. Report has no default and so no value; Company's
    // default becomes its value.
    ASSERT_EQ(crpe.ParamFields().size(), 3u);
    EXPECT_EQ(crpe.ParamFields()[0].Name(), "Report");
    EXPECT_EQ(crpe.ParamFields()[0].Kind(), ParameterKind::Number);
    EXPECT_FALSE(crpe.ParamFields()[0].HasValue());
    EXPECT_EQ(crpe.ParamFields()[1].Kind(), ParameterKind::Text);
    EXPECT_EQ(crpe.ParamFields()[1].Value(), "Horalis");
    EXPECT_EQ(crpe.ParamFields()[2].Kind(), ParameterKind::Date);

    // The first group asks for descending and repeat; the second, with neither, reads back
    // ascending and without repeat.
    ASSERT_EQ(crpe.GroupOptions().size(), 2u);
    EXPECT_EQ(crpe.GroupOptions()[0].SortDirection, TCrpeSortDirection::sdDescending);
    EXPECT_TRUE(crpe.GroupOptions()[0].RepeatGroupHeader);
    EXPECT_EQ(crpe.GroupOptions()[1].SortDirection, TCrpeSortDirection::sdAscending);
    EXPECT_FALSE(crpe.GroupOptions()[1].RepeatGroupHeader);

    const ReportDefinition& def = *crpe.Definition();
    EXPECT_EQ(def.title, "Time Distribution Report");
    // Legal paper is 14 inches, 1008 points, and page.height keeps that figure even with landscape
    // set.
    EXPECT_DOUBLE_EQ(def.page.height, 1008);
    EXPECT_TRUE(def.page.landscape);
    EXPECT_DOUBLE_EQ(def.page.fontSize, 8);
    // An explicit database name is kept; the table without one reads back as "Time & Attendance".
    EXPECT_EQ(def.main.tables[2].database, "HXCardReport");
    EXPECT_EQ(def.main.tables[0].database, "Time & Attendance");

    // An empty name unloads the report.
    crpe.SetReportName("");
    // After the empty name, both the subreport count and the table list are empty.
    EXPECT_EQ(crpe.SubreportCount(), 0);
    EXPECT_TRUE(crpe.Tables().empty());
}

// Every fault is raised by SetReportName as ceDefinition. The message begins with the Windows path
// and the line, and the reason follows.
TEST_F(Definitions, EachFaultNamesFileLineAndReason) {
    const std::string head = "parameter Report number\ntable emp \"rttempl.btr\" driving\n";
    struct Case {
        std::string text;
        int line;
        std::string reason;
    };
    const Case cases[] = {
        {"table emp \"x.btr\" lookup on A = 1\n", 1, "the driving table comes first"},
        {head + "frobnicate 1\n", 3, "unknown statement 'frobnicate'"},
        {head + "band detail\n    field emp.Name at 0\n", 4, "y position expected"},
        {head + "band detail\n    field emp.Name & at 0 0\n", 4, "unknown name 'at'"},
        {head + "band detail\n    field x.Name at 0 0\n", 4, "unknown table alias 'x'"},
        {head + "band detail\n    field ?Nobody at 0 0\n", 4, "unknown parameter 'Nobody'"},
        {head + "band detail\n    field @Nothing at 0 0\n", 4, "unknown formula 'Nothing'"},
        {head + "formula A = @B\nformula B = @A\nband detail\n    field @A at 0 0\n", 6, "refers to itself"},
        {head + "band detail\n    field frob(1) at 0 0\n", 4, "unknown function 'frob'"},
        {head + "band detail\n    field if(1, 2) at 0 0\n", 4, "wrong number of arguments to if"},
        {head + "band detail\n    field \"open at 0 0\n", 4, "text without its closing quote"},
        {head + "band groupheader 1\n", 3, "there is no group 1"},
        // A group number no int holds, or not whole, is named as written.
        {head + "group emp.A\nband groupheader 4294967297\n", 4, "there is no group 4294967297"},
        {head + "group emp.A\nband groupfooter - 99999999999\n", 4, "there is no group -99999999999"},
        {head + "group emp.A\nband groupheader 1.5\n", 4, "there is no group 1.5"},
        {head + "group emp.A\nband groupheader 1\nsubreport S in groupheader 4294967297\n", 5,
         "the main report has no band 'groupheader 4294967297'"},
        {head + "group emp.A\nband groupheader 1\nsubreport S in groupheader 1.5\n", 5,
         "the main report has no band 'groupheader 1.5'"},
        {head + "table t \"t.btr\" driving\n", 3, "a report has one driving table"},
        {head + "table t \"t.btr\" lookup\n", 3, "table 't' needs 'on' fields"},
        {head + "table t \"t.btr\" summary on EmpNo = emp.EmpNo\nband detail\n    field t.Hours at 0 0\n", 5,
         "summary table 't' has no value 'Hours'"},
        {head + "table t \"t.btr\" lookup on EmpNo = emp.EmpNo where emp.RepId = 1\n", 3,
         "a table's selection reads only its own fields"},
        {head + "table t \"t.btr\" lookup on EmpNo = u.EmpNo\ntable u \"u.btr\" lookup on A = 1\n", 3,
         "unknown table alias 'u'"},
        {head + "table emp \"t.btr\" single\n", 3, "table alias 'emp' used twice"},
        {head + "group emp.A\nband detail\n    field sum(emp.A, -1) at 0 0\n", 5,
         "the level of sum must be a whole number from 0 to 2147483647, not -1"},
        // A total's level no int holds, or not whole, is named as written.
        {head + "group emp.A\nband detail\n    field sum(emp.A, 4294967297) at 0 0\n", 5,
         "the level of sum must be a whole number from 0 to 2147483647, not 4294967297"},
        {head + "group emp.A\nband detail\n    field count(emp.A, 2.5) at 0 0\n", 5,
         "the level of count must be a whole number from 0 to 2147483647, not 2.5"},
        {head + "group emp.A\nband detail\n    field maximum(emp.A, 1 + 1) at 0 0\n", 5,
         "the level of maximum must be a number from 0"},
        {head + "table t \"t.btr\" where t.A = sum(t.A) single\n", 3, "sum is not allowed here"},
        {head + "subreport S in groupfooter 1\n", 3, "the main report has no band 'groupfooter 1'"},
        {head + "band detail\nsubreport S in detail\n    band detail\nend\n", 6, "subreport 'S' has no driving table"},
        {head + "band detail\nsubreport S in detail\n    table s \"s.btr\" driving\n", 5, "subreport 'S' has no end"},
        {head + "end\n", 3, "'end' without a subreport"},
        {head + "page letter margins 300 0 320 0\n", 3, "margins leave no room on the page"},
        {head + "    text \"x\" at 0 0\n", 3, "an item belongs to a band"},
        {head + "band detail\n    box at 0 0 width 10\n", 4, "box needs a height"},
        {head + "band reportheader repeat\n", 3, "only a subreport's report header repeats"},
        {head + "band detail\nsubreport S in detail\n    table s \"s.btr\" driving\n    band detail repeat\nend\n", 6,
         "only a subreport's report header repeats"},
        {"parameter Report number\n", 1, "the report has no driving table"},
        // Nesting that would take the program's stack: parentheses, NOTs, signs, a chain of operators, and a
        // chain of formulas.
        {head + "band detail\n    field " + std::string(20000, '(') + "1" + std::string(20000, ')') + " at 0 0\n", 4,
         "expression nested too deeply"},
        {head + "band detail\n    field " + [] {
             // Twenty thousand "not " prefixes nest the operand one level per prefix.
             std::string e;
             for (int i = 0; i < 20000; ++i) e += "not ";
             return e;
         }() + "1 at 0 0\n", 4, "expression nested too deeply"},
        {head + "band detail\n    field " + [] {
             // Twenty thousand "- " signs, nested as unary minus.
             std::string e;
             for (int i = 0; i < 20000; ++i) e += "- ";
             return e;
         }() + "1 at 0 0\n", 4, "expression nested too deeply"},
        {head + "band detail\n    field 1" + [] {
             // A flat chain of 100001 ones joined by + has no brackets at all, yet it is still
             // refused as nested too deeply.
             std::string e;
             for (int i = 0; i < 100000; ++i) e += " + 1";
             return e;
         }() + " at 0 0\n", 4, "expression nested too deeply"},
        {head + [] {
             std::string f = "formula F0 = 1\n";
             for (int i = 1; i < 30; ++i) {
                 f += "formula F" + std::to_string(i) + " = @F" + std::to_string(i - 1);
                 for (int j = 0; j < 20; ++j) f += " + 1";
                 f += "\n";
             }
             return f;
         }() + "band detail\n    field @F29 at 0 0\n", 34, "expression nested too deeply"},
    };
    // A fresh engine for each case, so no earlier failure leaks into the next; after a refusal it
    // holds no name and no definition.
    for (const Case& c : cases) {
        const std::string expected = "C:\\APPS\\HORALIS\\BAD.rpt, line " + std::to_string(c.line) + ": ";
        TCrpe crpe;
        try {
            crpe.SetReportName(WriteDefinition("BAD.rpt", c.text));
            ADD_FAILURE() << "no error for:\n" << c.text;
        } catch (const ECrpeError& error) {
            EXPECT_EQ(error.Number(), TCrpeErrorNumber::ceDefinition);
            const std::string message = error.what();
            // rfind(expected, 0) == 0 is a starts-with test.
            EXPECT_EQ(message.rfind(expected, 0), 0u) << message << "\nfor:\n" << c.text;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message << "\nfor:\n" << c.text;
        }
        EXPECT_EQ(crpe.ReportName(), "");
        EXPECT_EQ(crpe.Definition(), nullptr);
    }
}

// Reads the first fenced block after "## Example" in the format note, found relative to the golden
// folder. begin + 4 skips the opening "```\n". The text goes straight to ReadDefinitionText,
// without the engine.
TEST_F(Definitions, TheExampleOfTheFormatNoteReads) {
    std::ifstream in(std::string(HORALIS_REPORT_GOLDEN) + "/../../../../docs/report-definitions.md");
    std::ostringstream note;
    note << in.rdbuf();
    const std::string text = note.str();
    const size_t begin = text.find("```\n", text.find("## Example"));
    ASSERT_NE(begin, std::string::npos);
    const size_t end = text.find("```", begin + 4);
    std::unique_ptr<ReportDefinition> def = ReadDefinitionText(text.substr(begin + 4, end - begin - 4), "example");
    EXPECT_EQ(def->main.tables.size(), 4u);
    EXPECT_EQ(def->subreports.size(), 1u);
    EXPECT_EQ(def->groups.size(), 1u);
}

// Formulas count with the expression that uses them: the nesting bound holds for the whole expansion (a chain
// of formulas each nested almost to the bound), and so does a bound on its size (formulas that each use the one
// before twice double at every step), for one expression and for a whole definition. Under the bounds the same
// shapes read and compute.
TEST_F(Definitions, FormulasAreBoundedWithTheExpressionsThatUseThem) {
    const std::string head = "parameter Report number\ntable emp \"rttempl.btr\" driving\n";
    // `count` formulas F0..F<count-1>, F0 = `first`, each next one `body` with "@" standing for the one before.
    const auto formulas = [](int count, const std::string& first, const std::string& body) {
        std::string text = "formula F0 = " + first + "\n";
        for (int i = 1; i < count; ++i) {
            std::string own = body;
            for (size_t at = own.find('@'); at != std::string::npos; at = own.find('@', at + 1))
                own.replace(at, 1, "@F" + std::to_string(i - 1)), at += 1;
            text += "formula F" + std::to_string(i) + " = " + own + "\n";
        }
        return text;
    };
    // brackets(3, "1") gives "(((1)))".
    const auto brackets = [](int depth, const std::string& inner) {
        return std::string(depth, '(') + inner + std::string(depth, ')');
    };
    // The only field uses the last formula, on the line after the band.
    const auto field = [](int count) { return "band detail\n    field @F" + std::to_string(count - 1) + " at 0 0\n"; };
    std::string wide = "choose(1";  // 40,001 tokens nesting two levels
    for (int i = 0; i < 20000; ++i) wide += ", 1";
    wide += ")";
    std::string manyUses = "formula W = " + wide + "\nband detail\n";
    for (int i = 0; i < 13; ++i) manyUses += "    field @W at 0 0\n";

    struct Case {
        std::string name;
        std::string text;
        int line;            // of the refusal; 0 when the definition reads
        std::string reason;  // or the value of its first field
    };
    const Case cases[] = {
        {"30 formulas each 499 brackets deep", head + formulas(30, brackets(499, "1"), brackets(499, "@")) + field(30),
         34, "expression nested too deeply"},
        {"60 formulas each 499 brackets deep", head + formulas(60, brackets(499, "1"), brackets(499, "@")) + field(60),
         64, "expression nested too deeply"},
        {"one formula at the bound less the levels of its use", head + formulas(1, brackets(498, "7"), "") + field(1),
         0, "7"},
        {"one level more", head + formulas(1, brackets(499, "7"), "") + field(1), 5, "expression nested too deeply"},
        {"60 formulas 8 brackets deep each", head + formulas(60, brackets(8, "1"), brackets(7, "@ + 1")) + field(60), 0,
         "60"},
        {"24 formulas each doubling the one before", head + formulas(24, "1", "@ + @") + field(24), 28,
         "expression too large with its formulas expanded (more than 50000 terms)"},
        {"12 formulas each doubling the one before", head + formulas(12, "1", "@ + @") + field(12), 0, "2048"},
        {"a large formula used on many lines", head + manyUses, 17,
         "formulas expanded to more than 500000 terms in the definition"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For a definition that reads, the last band's first item is evaluated with an empty
        // context and compared as text.
        if (c.line == 0) {
            const std::unique_ptr<ReportDefinition> def = ReadDefinitionText(c.text, "GOOD.rpt");
            const Item& item = def->main.bands.back().items.front();
            EXPECT_EQ(item.expr->Evaluate(EvalContext{}).AsText(), c.reason);
            continue;
        }
        // From text, the message starts with the name given here, with no folder.
        try {
            ReadDefinitionText(c.text, "BAD.rpt");
            ADD_FAILURE() << "no error";
        } catch (const ECrpeError& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind("BAD.rpt, line " + std::to_string(c.line) + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
}

// LocationFolder maps a table location to the folder the engine reports. Empty stays empty, a
// folder gets one trailing separator of its own style, and a location ending in a table file name
// loses that name.
TEST_F(Definitions, LocationsGiveTheFolderOfTheTable) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"C:\\APPS\\HORALIS", "C:\\APPS\\HORALIS\\"},
        {"C:\\APPS\\HORALIS\\", "C:\\APPS\\HORALIS\\"},
        {"c:\\horalis\\F_RINF2.BTR", "c:\\horalis\\"},
        {"/srv/reports", "/srv/reports/"},
        {"/srv/reports/rttdly.btr", "/srv/reports/"},
    };
    for (const auto& [location, folder] : cases) EXPECT_EQ(LocationFolder(location), folder) << location;
}

}  // namespace
}  // namespace report
