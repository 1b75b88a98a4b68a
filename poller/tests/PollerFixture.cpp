/*
 * A fixture::Installation is built once per test from the poller's section tables and thirteen
 * named suite tables. The test writes rows through Table and the Add helpers, then Open commits
 * them and creates the data module, which opens the tables with those rows in place. The row
 * writers fill fixed values for every field the tests do not care about.
 */
#include "poller/tests/PollerFixture.h"

#include <fstream>
#include <sstream>

#include "poller/data/Tdm.h"
#include "tools/fixture/Catalogue.h"

namespace poller::testing {

std::string ReadFileBytes(const std::string& path) {
    // The file is read in binary mode, so its bytes come back unchanged.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

PollerTest::PollerTest() {
    fixture::InstallationOptions options;
    for (const db::TableLayout* table : fixture::Catalogue::Instance().SectionTables("poller"))
        options.tables.push_back(*table);
    // These suite tables are not in the poller's section but are read by its lists.
    for (const char* name :
         {"EMP_MASTER", "SCH_INDIVIDUAL", "SCH_AUTO", "SYS_CONFIG", "PAY_CLASS", "PAY_CODE", "DEPARTMENT", "CST_CENTER",
          "JOB_CLASS", "LOCK IN SCHEDULE", "DLY_HOUR", "ACCRUAL_PAYCODES", "ACCRUAL_DETAIL"})
        options.tables.push_back(fixture::Catalogue::Instance().Table(name));
    installation_ = std::make_unique<fixture::Installation>(options);
}

// The data module is released in the destructor body, before any member is destroyed.
PollerTest::~PollerTest() { dm.reset(); }

Tdm& PollerTest::Open() {
    // The commit must come first so the new module opens tables that hold the rows. A second Open
    // replaces the module.
    installation_->Commit();
    dm = std::make_unique<Tdm>();
    return *dm;
}

void WriteLocationRow(fixture::Installation& installation, int locId, const std::string& name, int termType) {
    installation.Table("BIO_SYS_CONFIG")
        .Integer("LOC_ID", locId)
        .Text("LOCATION", name)
        .Text("TIMEZONE", "0:00")
        .Text("COMPORT", "Com 1")
        .Text("BAUDRATE", "9600")
        .Integer("TERM_TYPE", termType)
        .Post();
}

void WriteTerminalRow(fixture::Installation& installation, int seqId, int locId, const std::string& termAddr,
                      const std::string& termName) {
    installation.Table("BIO_TERMINAL")
        .Integer("SEQ_ID", seqId)
        .Integer("LOC_ID", locId)
        .Text("TERM_ADDR", termAddr)
        .Text("TERM_NAME", termName.empty() ? "Terminal" + termAddr : termName)
        .Integer("TERM_USAGE", 1)
        .Post();
}

void PollerTest::AddLocation(int locId, const std::string& name, int termType) {
    WriteLocationRow(*installation_, locId, name, termType);
}

void PollerTest::AddTerminal(int seqId, int locId, const std::string& termAddr, const std::string& termName) {
    WriteTerminalRow(*installation_, seqId, locId, termAddr, termName);
}

void PollerTest::AddEmployee(const std::string& empNo, const std::string& badge, const std::string& lastName,
                             int actInact, double baseRate, const std::string& payClass) {
    Table("EMP_MASTER")
        .Text("EmpNo", empNo)
        .Text("PayClass", payClass)
        .Text("BagId", badge)
        .Text("LstName", lastName)
        .Text("FstName", "First" + empNo)
        .Integer("ActInact", actInact)
        .Number("BaseRate", baseRate)
        .Post();
}

}  // namespace poller::testing
