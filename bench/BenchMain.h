#pragma once
// The main of every benchmark program: the registered benchmarks, then the figures a program
// prints beside the table (ratios measured in the same run).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

namespace ks::bench {

inline int Run(int argc, char** argv, const std::function<void()>& after = {}) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (after) {
        std::printf("\n");
        after();
    }
    return 0;
}

} // namespace ks::bench
