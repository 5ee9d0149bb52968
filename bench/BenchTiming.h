#pragma once
// Timing shared by the benchmarks that print ratios measured in one run.

#include "KSVector.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <utility>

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

// Seconds per call of one: best of several passes of perPass calls.
inline double BestSecondsPerCall(const std::function<void()>& one, int perPass, int passes = 15) {
    return BestSeconds(
               [&] {
                   for (int i = 0; i < perPass; ++i)
                       one();
               },
               passes) /
           perPass;
}

// Best times of two min/max passes over the same doubles, the baselines of pass-sized work: a
// benchmark's plain loop and the library's SSE2 ks::MinMax.
struct TMinMaxSeconds {
    double Plain = 0.0;
    double Library = 0.0;
};
inline TMinMaxSeconds MinMaxPassSeconds(std::pair<double, double> (*plain)(const double*, size_t),
                                        const double* values, size_t count) {
    double sink = 0.0;
    TMinMaxSeconds s;
    s.Plain = BestSeconds([&] {
        const auto [low, high] = plain(values, count);
        sink += low + high;
    });
    s.Library = BestSeconds([&] {
        double low, high;
        ks::MinMax(values, count, low, high);
        sink += low + high;
    });
    benchmark::DoNotOptimize(sink);
    return s;
}

} // namespace ks::bench
