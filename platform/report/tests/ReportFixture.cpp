#include "platform/report/tests/ReportFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/win/Paths.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/LayoutText.h"

namespace report::testing {

const std::vector<db::TableLayout>& ReportTables() {
    static const std::vector<db::TableLayout> tables = [] {
        std::vector<db::TableLayout> t = {fixture::Catalogue::Instance().Table("EMP_MASTER")};
        for (db::TableLayout& layout : fixture::ParseLayouts(R"(
table RPT_TIMECARD_EMPL rttempl.btr
    RepId integer(4)
    EmpNo text(10)
    index 0 RepId+EmpNo dup
table RPT_TIMECARD_DAILY rttdly.btr
    RepId integer(4)
    EmpNo text(10)
    Date date
    IONo integer
    Hours integer(4)
    Dollars float
    index 0 RepId+EmpNo+Date dup
table RPT_TIMECARD_CONFIG rttcfg.btr
    RepId integer(4)
    Group1 integer
    SectPunches integer
    index 0 RepId
table EMP_NOTE empnote.btr
    EmpNo text(10)
    Note text(20)
    index 0 Note dup
)",
                                                             "report tests"))
            t.push_back(std::move(layout));
        return t;
    }();
    return tables;
}

std::unique_ptr<fixture::Installation> MakeInstallation() {
    fixture::InstallationOptions options;
    options.tables = ReportTables();
    return std::make_unique<fixture::Installation>(options);
}

std::string WriteDefinition(const std::string& fileName, const std::string& text) {
    const std::string path = std::string(fixture::kDataDirectory) + "\\" + fileName;
    std::ofstream out(win::MapPath(path), std::ios::binary);
    out << text;
    return path;
}

void ExpectGolden(const std::string& name, const std::string& actual) {
    const std::string file = std::string(HORALIS_REPORT_GOLDEN) + "/" + name;
    if (const char* update = std::getenv("HORALIS_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream(file, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << "no golden file " << file;
    std::ostringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(expected.str(), actual) << "golden file " << file;
}

}  // namespace report::testing
