/*
 * Builds a throwaway installation full of daily hour rows for benchmarks, and reports how long a
 * table walk takes against a raw engine walk. The constructor takes the DLY_HOUR layout from a
 * table opened through the test alias, then writes employees times days rows straight through the
 * engine in one bulk session; the destructor deletes the folder.
 */
#include "platform/db/bench/HoursBench.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/btrieve/Engine.h"
#include "platform/btrieve/btrieve.h"
#include "platform/db/FieldCodec.h"
#include "platform/db/TtbTable.h"
#include "platform/db/tests/TestDatabase.h"

namespace db::bench {

std::string EmpNo(int i) {
    char text[16];
    // Zero-padded to four digits: 7 gives "E0007", while 12345 gives "E12345".
    std::snprintf(text, sizeof text, "E%04d", i);
    return text;
}

std::string HoursPath() { return std::string(testing::kFolder) + "\\f_dlyhr.btr"; }

HoursInstallation::HoursInstallation(int employees, int days, int firstDay) {
    // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/horalis-db-bench-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) std::abort();
    root_ = made;
    ::setenv("HORALIS_ROOT", root_.c_str(), 1);
    testing::CreateTestDatabase();
    TtbTable layout;
    layout.SetDatabaseName(testing::kAlias);
    layout.SetTableName("DLY_HOUR");
    layout.Open();
    // Copied before Close, since Def is only valid while the table is open.
    def_ = layout.Def();
    layout.Close();

    std::array<uint8_t, 128> position{};
    std::array<char, 255> key{};
    const std::string path = HoursPath();
    // The zero-filled key array leaves the path null-terminated; the path must stay shorter than
    // 255 bytes.
    std::memcpy(key.data(), path.c_str(), path.size());
    uint32_t length = 0;
    BTRCALL(btrieve::kOpOpen, position.data(), nullptr, &length, key.data(), 255, 0);
    btrieve::BeginBulk(position.data());
    std::vector<uint8_t> record(def_.RecordLength());
    for (int e = 0; e < employees; ++e)
        for (int d = 0; d < days; ++d) {
            // Zeroed for each row, so that fields left unwritten hold zeros.
            std::fill(record.begin(), record.end(), 0);
            WriteText(def_.fields[0], record.data(), EmpNo(e), true);
            WriteDateTime(def_.fields[1], record.data(), firstDay + d);
            WriteText(def_.fields[2], record.data(), "REG", true);
            WriteInteger(def_.fields[4], record.data(), 480);
            length = static_cast<uint32_t>(record.size());
            if (BTRCALL(btrieve::kOpInsert, position.data(), record.data(), &length, key.data(), 255, 0) != 0)
                std::abort();
        }
    btrieve::EndBulk(position.data(), true);
    BTRCALL(btrieve::kOpClose, position.data(), nullptr, &length, key.data(), 255, 0);
}

HoursInstallation::~HoursInstallation() {
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing out of the destructor.
    std::filesystem::remove_all(root_, ec);
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) times_.emplace_back(run.benchmark_name(), run.GetAdjustedRealTime());
    ConsoleReporter::ReportRuns(runs);
}

double RatioReporter::Seconds(const std::string& name) const {
    for (const auto& [n, t] : times_)
        if (n.rfind(name, 0) == 0) return t;
    return 0;
}

void RatioReporter::PrintRatio(const std::string& what, const std::string& table, const std::string& raw) const {
    const double t = Seconds(table), r = Seconds(raw);
    // Prints nothing when either run was not recorded.
    if (t <= 0 || r <= 0) return;
    // For example, table 0.30 s and raw 0.20 s give 1.50, which is reported as met.
    const double ratio = t / r;
    std::printf("%s: table / raw engine walk = %.2f (target at most 2.00: %s)\n", what.c_str(), ratio,
                ratio <= 2.0 ? "met" : "missed");
}

}  // namespace db::bench
