// Vector routines against a plain memcpy of the same bytes, in one run.
// The printed ratio is routine time / memcpy time; the target is at most 2.
#include "BenchMain.h"
#include "BenchTiming.h"
#include "KSVector.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using ks::bench::BestSeconds;

constexpr size_t Count = 10'000'000;

// Four buffers filled once with constants and shared by every benchmark and by PrintRatios; each
// double array is 80 MB, the size the printout names for memcpy.
struct Arrays {
    std::vector<double> Src = std::vector<double>(Count, 1.25);
    std::vector<double> Dst = std::vector<double>(Count, 0.0);
    std::vector<float> Floats = std::vector<float>(Count, 1.5f);
    std::vector<int32_t> Ints = std::vector<int32_t>(Count, 0);
};

// Built on the first call, so the fills run before a benchmark's timed loop starts.
Arrays& Data() {
    static Arrays arrays;
    return arrays;
}

void BM_Memcpy(benchmark::State& state) {
    Arrays& a = Data();
    for (auto _ : state) {
        std::memcpy(a.Dst.data(), a.Src.data(), Count * sizeof(double));
        // Makes the writes to Dst count as observed, so the compiler cannot drop the copy as
        // unused.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * Count * sizeof(double));
}

void BM_ConvertFloat(benchmark::State& state) {
    Arrays& a = Data();
    for (auto _ : state) {
        ks::ConvertToDouble(a.Floats.data(), a.Dst.data(), Count);
        benchmark::ClobberMemory();
    }
    // Bytes are counted as Count doubles even though this pass reads 40 MB of floats, so its
    // throughput lines up with memcpy's 80 MB.
    state.SetBytesProcessed(int64_t(state.iterations()) * Count * sizeof(double));
}

void BM_Scale(benchmark::State& state) {
    Arrays& a = Data();
    for (auto _ : state) {
        ks::Scale(a.Src.data(), a.Dst.data(), Count, 1.0001);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * Count * sizeof(double));
}

void BM_RoundToInt32(benchmark::State& state) {
    Arrays& a = Data();
    for (auto _ : state) {
        ks::RoundToInt32(a.Src.data(), a.Ints.data(), Count);
        benchmark::ClobberMemory();
    }
    // Counted as the 80 MB of doubles read; the int32 output is half that size.
    state.SetBytesProcessed(int64_t(state.iterations()) * Count * sizeof(double));
}

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertFloat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundToInt32)->Unit(benchmark::kMillisecond);

void PrintRatios() {
    Arrays& a = Data();
    const double memcpySeconds =
        BestSeconds([&] { std::memcpy(a.Dst.data(), a.Src.data(), Count * sizeof(double)); });
    // std::function lets lambdas with different bodies share one array element type.
    const struct {
        const char* Name;
        std::function<void()> Pass;
    } routines[] = {
        {"ConvertToDouble(float)", [&] { ks::ConvertToDouble(a.Floats.data(), a.Dst.data(), Count); }},
        {"Scale", [&] { ks::Scale(a.Src.data(), a.Dst.data(), Count, 1.0001); }},
        {"RoundToInt32", [&] { ks::RoundToInt32(a.Src.data(), a.Ints.data(), Count); }},
    };
    std::printf("\n10,000,000 doubles; memcpy of 80 MB: %.2f ms\n", memcpySeconds * 1e3);
    for (const auto& r : routines) {
        const double s = BestSeconds(r.Pass);
        // For example, 12 ms against a 6 ms memcpy prints a ratio of 2.00, right at the target.
        std::printf("%-24s %7.2f ms  ratio to memcpy %.2f (target <= 2.00)\n", r.Name, s * 1e3,
                    s / memcpySeconds);
    }
}

} // namespace

int main(int argc, char** argv) {
    return ks::bench::Run(argc, argv, PrintRatios);
}
