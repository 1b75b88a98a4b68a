// What the table benchmarks share: a temporary installation with the test database whose DLY_HOUR
// holds one REG row of 480 minutes per employee and day, loaded through the engine, and a reporter
// that keeps each benchmark's time so that a run prints the component's time against the raw walk's.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/db/TableDef.h"

namespace db::bench {

// "E0000", "E0001", ...: the employee numbers the rows are loaded with.
std::string EmpNo(int i);

// The DLY_HOUR file of the test database.
std::string HoursPath();

// Sets HORALIS_ROOT to a fresh folder, writes the test database and loads employees x days rows into
// DLY_HOUR, days counted from firstDay, in one engine bulk transaction (row by row each insert would
// commit on its own). The folder is removed again on destruction.
class HoursInstallation {
public:
    HoursInstallation(int employees, int days, int firstDay);
    ~HoursInstallation();
    HoursInstallation(const HoursInstallation&) = delete;
    HoursInstallation& operator=(const HoursInstallation&) = delete;

    const TableDef& Def() const { return def_; }

private:
    std::string root_;
    TableDef def_;
};

// The console reporter that also keeps each run's adjusted real time.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // The time of the first run whose name starts with `name`; 0 when there is none.
    double Seconds(const std::string& name) const;
    // Prints "<what>: table / raw engine walk = <ratio> (target at most 2.00: met|missed)" when both ran.
    void PrintRatio(const std::string& what, const std::string& table, const std::string& raw) const;

private:
    std::vector<std::pair<std::string, double>> times_;
};

}  // namespace db::bench
