#include "reports/core/tests/ReportsFixture.h"

#include <cstdlib>

#include "tools/fixture/Catalogue.h"

namespace reports::testing {

std::vector<db::TableLayout> ReportTables() {
    static const char* const kNames[] = {"EMP_MASTER",
                                         "DLY_PUNCH",
                                         "DLY_HOUR",
                                         "DLY_ADD",
                                         "SCH_INDIVIDUAL",
                                         "SCH_AUTO",
                                         "SCH_TEMPLATE",
                                         "SCH_ADVANCE",
                                         "SCH_STANDBY",
                                         "AUDIT_TRAIL",
                                         "CST_CENTER",
                                         "DEPARTMENT",
                                         "PAY_CLASS",
                                         "JOB_CLASS",
                                         "PAY_CODE",
                                         "BREAK_LUNCH",
                                         "SYS_ACCESS",
                                         "ACCESS_FIELDS",
                                         "USER_DEFINED_FIELDS",
                                         "USER_DEFINED_NAMES",
                                         "SYS_CONFIG",
                                         "PROFILE_NAME",
                                         "PROFILE_SETS",
                                         "sch_rptsel",
                                         "RPT_TIMECARD_EMPL",
                                         "RPT_TIMECARD_DAILY",
                                         "RPT_TIMECARD_LD",
                                         "RPT_TIMECARD_CONFIG",
                                         "RPT_TIMECARD_AUDIT",
                                         "RPT_TIMECARD_REASON"};
    std::vector<db::TableLayout> tables;
    for (const char* name : kNames) tables.push_back(fixture::Catalogue::Instance().Table(name));
    return tables;
}

void ReportsTest::SetUp() { unsetenv("HXTemp"); }

void ReportsTest::TearDown() {
    dm.reset();
    unsetenv("HXTemp");
}

fixture::Installation& ReportsTest::Install() {
    if (!installation) {
        fixture::InstallationOptions options;
        options.tables = ReportTables();
        installation = std::make_unique<fixture::Installation>(options);
    }
    return *installation;
}

TDM& ReportsTest::Start() {
    Install().Commit();
    installation.reset();
    dm = std::make_unique<TDM>([this](const std::exception& error) { errors.push_back(error.what()); });
    return *dm;
}

}  // namespace reports::testing
