// Figures the accrual benchmarks print: the median of repeated measurements and the process's processor time.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <vector>

namespace accruals::bench {

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The process's processor time (user and system) so far.
inline double ProcessorSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace accruals::bench
