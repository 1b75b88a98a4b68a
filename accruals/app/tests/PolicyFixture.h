// Test installations for the policy page: the demo installation plus extra policies written through the
// fixture, a library host that records the log, and row counts per policy of every table a policy's
// rows live in.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "accruals/engine/AcrlLibHost.h"

namespace fixture {
class Installation;
}

namespace accruals {

class TAccrualDataModule;

// A name that would match every row if it were spliced into a filter.
inline constexpr const char* kInjectionPolicy = "x' OR 'a'='a";
// A policy without employees, with everything that can hang on a pay code.
inline constexpr const char* kLonePolicy = "LONE STAFF";

// Writes a policy of the given type with pay codes "VAC" (two rules, two applied pay codes, a rule repeat,
// an award row, extension rows of types 1 to 5) and "SIC" (one rule, one applied pay code), and no
// employee.
void WriteLonePolicy(fixture::Installation& installation, const std::string& name, const std::string& type);

// The demo installation (24 employees, 7 days) with the two extra policies above.
void WritePolicyInstallation();

// Rows per table and policy name: table -> policy -> count.
using RowCounts = std::map<std::string, std::map<std::string, int>>;
RowCounts CountPolicyRows();
// Rows of one table whose fields equal the given values, e.g. {{"POLPolicyName", "X"}, {"POLPaycode", "VAC"}}.
int CountRows(const std::string& table, const std::vector<std::pair<std::string, std::string>>& equal);

class RecordingHost : public AcrlLibHost {
public:
    explicit RecordingHost(TAccrualDataModule& dm) : dm_(dm) {}
    db::TtbTable& Component(AcrlComponent component) override;
    void AddLogEntry(char kind, int code, const std::string& text) override;
    void GetHoursFormat(std::string& mask, double) override { mask = "0.00"; }
    void EnableRecalculate(bool value) override { recalculateEnabled = value; }
    bool UnattendedRun() const override { return false; }

    std::vector<std::string> log;  // "I40000 text"
    bool recalculateEnabled = true;

private:
    TAccrualDataModule& dm_;
};

}  // namespace accruals
