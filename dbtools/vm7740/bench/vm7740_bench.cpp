// The archive copy and the merge against the engine's raw calls on the same rows, in one run: a year of daily
// hours for 500 employees, in files on the ordinary disk (the system's temporary folder). Prints each ratio
// with its target:
// - copying the whole year with DeleteArchived at most three times raw inserts of the same rows batched in
//   transactions: the median of five rounds, each measuring both sides; every round refills the live table
//   and reads it whole just before each side, so both start with the live table in the page cache and write
//   a new, empty file;
// - copying one week at most a tenth of the time of copying the whole year (positioned by key per employee);
// - merging the year's copy into a live table holding every row at least a third as fast as raw deletes and
//   inserts of the same rows batched in transactions.
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dbtools/vm7740/BtrUtil.h"
#include "dbtools/vm7740/TdmHXArchive.h"
#include "dbtools/vm7740/TdmMerge.h"
#include "platform/btrieve/btrieve.h"
#include "platform/rtl/DateTime.h"
#include "platform/win/Paths.h"
#include "tools/fixture/Catalogue.h"
#include "tools/fixture/Installation.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kEmployees = 500;
constexpr int kDays = 365;
constexpr int kBatch = 250;
constexpr int kRounds = 5;
constexpr int kKeyLength = 18;  // EmpNo, CalcDate, ShiftMode, SerialNo: the record's first bytes

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Raw {
    uint8_t block[128] = {};
    uint8_t key[255] = {};
    explicit Raw(const std::string& path) {
        std::memcpy(key, path.c_str(), path.size() + 1);
        uint32_t length = 0;
        if (BTRCALL(btrieve::kOpOpen, block, nullptr, &length, key, 255, 0) != 0)
            std::printf("open %s\n", path.c_str());
    }
    ~Raw() {
        uint32_t length = 0;
        BTRCALL(btrieve::kOpClose, block, nullptr, &length, key, 255, 0);
    }
    int16_t Call(uint16_t op, std::string& record, int8_t keyNumber = 0) {
        uint32_t length = static_cast<uint32_t>(record.size());
        return BTRCALL(op, block, record.data(), &length, key, 255, keyNumber);
    }
};

int16_t Plain(uint16_t op) {
    uint8_t block[128] = {};
    uint32_t length = 0;
    return BTRCALL(op, block, nullptr, &length, nullptr, 0, 0);
}

std::vector<std::string> ReadAll(const std::string& path, size_t recordLength) {
    Raw file(path);
    std::vector<std::string> rows;
    std::string record(recordLength, '\0');
    for (int16_t s = file.Call(btrieve::kOpStepFirst, record); s == 0; s = file.Call(btrieve::kOpStepNext, record))
        rows.push_back(record);
    return rows;
}

double RawInsert(const std::string& path, std::vector<std::string> rows) {
    Raw file(path);
    const auto start = Clock::now();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i % kBatch == 0) Plain(btrieve::kOpBeginTransaction);
        file.Call(btrieve::kOpInsert, rows[i]);
        if (i % kBatch == kBatch - 1 || i + 1 == rows.size()) Plain(btrieve::kOpEndTransaction);
    }
    return Seconds(start);
}

double RawReplace(const std::string& path, std::vector<std::string> rows) {
    Raw file(path);
    const auto start = Clock::now();
    std::string found(rows.front().size(), '\0');
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i % kBatch == 0) Plain(btrieve::kOpBeginTransaction);
        std::memcpy(file.key, rows[i].data(), kKeyLength);
        if (file.Call(btrieve::kOpGetEqual, found) == 0) file.Call(btrieve::kOpDelete, found);
        file.Call(btrieve::kOpInsert, rows[i]);
        if (i % kBatch == kBatch - 1 || i + 1 == rows.size()) Plain(btrieve::kOpEndTransaction);
    }
    return Seconds(start);
}

void Report(const char* what, double ratio, double target) {
    std::printf("%s: %.3f (target at most %.2f): %s\n", what, ratio, target, ratio <= target ? "met" : "missed");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string root =
        (std::filesystem::temp_directory_path() / ("horalis-vm7740-bench-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(root);
    ::setenv("HORALIS_ROOT", root.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QCoreApplication app(argc, argv);

    const int firstDay = static_cast<int>(rtl::EncodeDate(2024, 1, 1));
    {
        fixture::InstallationOptions options;
        for (const char* t : {"EMP_MASTER", "DLY_HOUR"})
            options.tables.push_back(fixture::Catalogue::Instance().Table(t));
        fixture::Installation installation(options);
        for (int e = 0; e < kEmployees; ++e) {
            const std::string number = "E" + std::to_string(10000 + e);
            installation.Table("EMP_MASTER").Text("EmpNo", number).Post();
            fixture::TableWriter& hours = installation.Table("DLY_HOUR");
            for (int day = 0; day < kDays; ++day)
                hours.Text("EmpNo", number)
                    .Day("CalcDate", firstDay + day)
                    .Integer("SerialNo", 1)
                    .Text("PayCode", "REG")
                    .Integer("ZoneHour", 480)
                    .Post();
        }
    }
    const std::string live = win::MapPath("C:\\APPS\\HORALIS\\f_dhour.btr");
    const size_t recordLength = fixture::RecordLength(fixture::Catalogue::Instance().Table("DLY_HOUR"));
    const std::vector<std::string> rows = ReadAll(live, recordLength);
    std::printf("%zu rows of daily hours\n", rows.size());

    for (const char* folder : {"C:\\RAW", "C:\\WEEK", "C:\\YEAR", "C:\\APPS\\HORALIS\\merge"})
        std::filesystem::create_directories(win::MapPath(folder));
    vm7740::TdmHXArchive archive;
    auto start = Clock::now();
    archive.CopyDlyHour("C:\\WEEK", firstDay + 180, firstDay + 186);
    const double week = Seconds(start);

    archive.DeleteArchived = true;
    std::vector<double> ratios;
    double rawInsert = 0, year = 0;
    for (int round = 0; round < kRounds; ++round) {
        vm7740::CreateEmptyTableCopy("DLY_HOUR", "C:\\RAW");
        ReadAll(live, recordLength);
        rawInsert = RawInsert(win::MapPath("C:\\RAW\\f_dhour.btr"), rows);
        ReadAll(live, recordLength);
        start = Clock::now();
        archive.CopyDlyHour("C:\\YEAR", firstDay, firstDay + kDays - 1);
        year = Seconds(start);
        if (ReadAll(live, recordLength).size() != 0) std::printf("the year copy left rows in the live table\n");
        RawInsert(live, rows);  // the live table holds every row again
        ratios.push_back(year / rawInsert);
        std::printf("round %d: raw insert %.2f s, copy year %.2f s, ratio %.3f\n", round + 1, rawInsert, year,
                    ratios.back());
    }
    std::sort(ratios.begin(), ratios.end());

    // The year's copy is the archive to merge into the live table holding every row.
    std::filesystem::copy_file(win::MapPath("C:\\YEAR\\f_dhour.btr"),
                               win::MapPath("C:\\APPS\\HORALIS\\merge\\f_dhour.btr"));
    vm7740::TdmMerge merge;
    start = Clock::now();
    merge.MergeDlyHour();
    const double merged = Seconds(start);
    const double rawReplace = RawReplace(win::MapPath("C:\\RAW\\f_dhour.btr"), rows);

    std::printf(
        "last round: raw insert %.2f s, copy year %.2f s; copy week %.3f s, merge %.2f s, raw "
        "delete+insert %.2f s\n",
        rawInsert, year, week, merged, rawReplace);
    Report("year copy with DeleteArchived / raw batched inserts (median of 5)", ratios[kRounds / 2], 3.0);
    Report("week copy / year copy", week / year, 0.10);
    Report("merge / raw batched deletes and inserts", merged / rawReplace, 3.0);
    std::filesystem::remove_all(root);
    return 0;
}
