// Report profiles and runs over a small installation: two users (BOSS sees every code and dollars, CLERK
// sees department D1 only and no dollars), the codes C1/C2, D1/D2, J1 and the weekly pay class W, and the
// day rows of DayTest. Profiles are written through the profile store once the data module runs; a base
// profile of BOSS reports one day (DayTest::day) of the employees in C1, D1, J1, W with the punches section.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "reports/core/Report.h"
#include "reports/core/tests/DayFixture.h"

namespace reports::testing {

using Properties = std::map<int, std::vector<std::string>>;

class RunTest : public DayTest {
protected:
    void SetUp() override;

    // An employee of C1, D1, J1 and pay class W (posted).
    void Member(const std::string& empNo, const std::string& department = "D1", int activity = 0);
    // The base profile's properties.
    Properties BaseProfile() const;
    // A profile of owner with these properties, written in code order, each list in its order.
    int Profile(const Properties& properties, const std::string& owner = "BOSS", const std::string& name = "");
    // The scheduler's row of VM6600 (start week 3) that names the profile repId at startTime.
    void Request(int startTime, int repId);

    // Starts the data module when it is not running; a failure of its start fails the test.
    TDM& Running();
    // Rows of a work table for repId: each row's values of the given fields joined by "|", fields by ",".
    std::vector<std::string> Rows(db::TtbTable& table, int repId, const std::vector<std::string>& fields);
    int Count(db::TtbTable& table, int repId);

    int profiles_ = 0;
};

}  // namespace reports::testing
