// 10,000 punch records through TVmpoll::WriteRecord, which drops its hold on both punch files, appends the
// record to each by an open-append-close cycle and takes the hold again, against the same records appended to
// two files kept open, in the same run. The writer's time is also set against the time a 9,600-baud line
// needs to deliver the records (66 bytes of 10 bits each); target: under 0.05 of the line time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/BenchmarkRatios.h"
#include "platform/testing/TempRoot.h"
#include "poller/punch/TVmpoll.h"

namespace {

constexpr int kRecords = 10000;

void WriterCycle(benchmark::State& state) {
    for (auto _ : state) {
        std::filesystem::remove("vmpoll.dat");
        std::filesystem::remove("vmpoll.bak");
        poller::TVmpoll writer;
        writer.SetRecordType(0);
        writer.SetBadge({0x00, 0x01, 0x23, 0x45, 0x67});
        for (int i = 0; i < kRecords; ++i) {
            writer.SetDateTime({0, static_cast<uint8_t>(i % 60), static_cast<uint8_t>(i / 60 % 24), 5, 3, 1});
            writer.WriteRecord();
        }
    }
}

void TwoOpenFiles(benchmark::State& state) {
    const std::string record(poller::kPunchRecordLength, ' ');
    for (auto _ : state) {
        std::FILE* dat = std::fopen("plain.dat", "wb");
        std::FILE* bak = std::fopen("plain.bak", "wb");
        for (int i = 0; i < kRecords; ++i) {
            std::fwrite(record.data(), 1, record.size(), dat);
            std::fflush(dat);
            std::fwrite(record.data(), 1, record.size(), bak);
            std::fflush(bak);
        }
        std::fclose(dat);
        std::fclose(bak);
    }
}


}  // namespace

int main(int argc, char** argv) {
    testsupport::TempRoot root;
    std::filesystem::current_path(root.Path());
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("WriterCycle", WriterCycle)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("TwoOpenFiles", TwoOpenFiles)->Unit(benchmark::kMillisecond)->Iterations(3);
    testsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double writer = reporter.Seconds("WriterCycle");
    const double plain = reporter.Seconds("TwoOpenFiles");
    const double line = kRecords * poller::kPunchRecordLength * 10 / 9600.0;
    if (writer > 0 && plain > 0) {
        std::printf("WriterCycle %.3f s, two open files %.3f s: ratio %.2f\n", writer, plain, writer / plain);
        const double share = writer / line;
        std::printf("WriterCycle / 9,600-baud line time (%.1f s) = %.4f (target under 0.05: %s)\n", line, share,
                    share < 0.05 ? "met" : "missed");
    }
    std::filesystem::current_path("/");
    benchmark::Shutdown();
    return 0;
}
