// The consistent copy of a 200 MB data file against a plain copy of the same file's bytes, in the same run;
// the consistent copy may take at most twice the plain copy's time. And the file's check (every page read,
// every record held against its stored keys) against the consistent copy, printed for the record.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/btrieve/Engine.h"
#include "platform/btrieve/FileCopy.h"
#include "platform/btrieve/btrieve.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr uint16_t kRecordLength = 4000;
constexpr int kRecords = 50000;  // 200 MB of records

std::string Folder() {
    static const std::string folder = [] {
        std::string f =
            std::filesystem::temp_directory_path().string() + "/horalis-copy-bench-" + std::to_string(::getpid());
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

std::string Source() {
    static const std::string path = [] {
        const std::string p = Folder() + "/source.btr";
        // File specification with one unique 4-byte integer key at position 1.
        std::vector<uint8_t> spec(32, 0);
        auto put16 = [&](size_t at, uint16_t v) { std::memcpy(spec.data() + at, &v, 2); };
        put16(0, kRecordLength);
        put16(2, 4096);
        put16(4, 1);
        put16(16, 1);
        put16(18, 4);
        put16(20, 0x0100);
        spec[26] = btrieve::kTypeInteger;
        uint8_t key[255] = {};
        std::memcpy(key, p.c_str(), p.size() + 1);
        uint8_t pos[128] = {};
        uint32_t length = static_cast<uint32_t>(spec.size());
        BTRCALL(btrieve::kOpCreate, pos, spec.data(), &length, key, 255, 0);
        BTRCALL(btrieve::kOpOpen, pos, nullptr, &length, key, 255, 0);
        btrieve::BeginBulk(pos);
        std::string record(kRecordLength, 'x');
        for (int32_t i = 0; i < kRecords; ++i) {
            std::memcpy(record.data(), &i, 4);
            std::snprintf(record.data() + 4, 60, "EMPLOYEE %08d SHIFT %04d", i, i % 97);
            length = kRecordLength;
            BTRCALL(btrieve::kOpInsert, pos, record.data(), &length, key, 255, 0);
        }
        btrieve::EndBulk(pos, true);
        BTRCALL(btrieve::kOpClose, pos, nullptr, &length, key, 255, 0);
        return p;
    }();
    return path;
}

double PlainCopySeconds() {
    const auto start = Clock::now();
    const int in = ::open(Source().c_str(), O_RDONLY);
    const int out = ::open((Folder() + "/plain.btr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char> buffer(1 << 20);
    for (ssize_t n; (n = ::read(in, buffer.data(), buffer.size())) > 0;)
        if (::write(out, buffer.data(), static_cast<size_t>(n)) != n) break;
    ::fsync(out);
    ::close(out);
    ::close(in);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double ConsistentCopySeconds() {
    const auto start = Clock::now();
    if (btrieve::CopyDataFile(Source(), Folder() + "/copy.btr") != 0) std::printf("copy failed\n");
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ConsistentAgainstPlainCopy(benchmark::State& state) {
    Source();
    double plain = 0, consistent = 0;
    for (auto _ : state) {
        plain += PlainCopySeconds();
        consistent += ConsistentCopySeconds();
    }
    const double ratio = consistent / plain;
    state.counters["ratio"] = ratio;
    std::printf("consistent copy / plain copy of %.0f MB: %.2f (target at most 2): %s\n",
                std::filesystem::file_size(Source()) / 1e6, ratio, ratio <= 2.0 ? "met" : "missed");
}
BENCHMARK(BM_ConsistentAgainstPlainCopy)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CheckAgainstConsistentCopy(benchmark::State& state) {
    Source();
    double consistent = 0, check = 0;
    for (auto _ : state) {
        consistent += ConsistentCopySeconds();
        const auto start = Clock::now();
        if (btrieve::CheckDataFile(Source()) != 0) std::printf("check failed: %s\n", btrieve::LastErrorText().c_str());
        check += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double ratio = check / consistent;
    state.counters["ratio"] = ratio;
    std::printf("check (pages and every record's keys) / consistent copy of %.0f MB: %.2f\n",
                std::filesystem::file_size(Source()) / 1e6, ratio);
}
BENCHMARK(BM_CheckAgainstConsistentCopy)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::remove_all(Folder());
    return 0;
}
