// Small installations for the report program's tests: the tables its data module opens, the work tables'
// dictionary entries, and a data module over them whose failures are recorded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/TempRoot.h"
#include "reports/core/DataModule.h"
#include "tools/fixture/Installation.h"

namespace reports::testing {

// Catalogue layouts of every table the data module names, work tables included.
std::vector<db::TableLayout> ReportTables();

class ReportsTest : public testsupport::RootTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lays the installation out (once per test) and returns it for rows; Start() commits it.
    fixture::Installation& Install();
    // Commits the installation's rows and creates the data module.
    TDM& Start();
    // Destroys the data module (DMDestroy).
    void Stop() { dm.reset(); }

    std::unique_ptr<fixture::Installation> installation;
    std::unique_ptr<TDM> dm;
    std::vector<std::string> errors;
};

}  // namespace reports::testing
