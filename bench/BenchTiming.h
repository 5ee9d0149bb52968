#pragma once
// Timing shared by the benchmarks that print ratios measured in one run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace ks::bench {

// Best of several passes, so one preempted pass does not decide a ratio.
inline double BestSeconds(const std::function<void()>& pass, int passes = 15) {
    double best = 1e9;
    for (int i = 0; i < passes; ++i) {
        const auto start = std::chrono::steady_clock::now();
        pass();
        benchmark::ClobberMemory();
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

} // namespace ks::bench
