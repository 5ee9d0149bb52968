// Statistics of a 10,000,000-sample channel between two X values (GetSpanStatistics) against a plain
// vectorised min/max pass over the same doubles: one pass gives min, max, mean and RMS at about
// the cost of reading the samples. Ratios are measured in one run and printed after the table.
#include "BenchMain.h"
#include "BenchPlotView.h"
#include "BenchTiming.h"
#include "channels/KSChannelData.h"
#include "channels/KSChannelStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using ks::bench::BestSeconds;

constexpr uint32_t Samples = 10'000'000;

const std::vector<double>& Signal() {
    static const std::vector<double> signal = ks::bench::NoisySine(Samples);
    return signal;
}

// The baseline: min and max in eight independent lanes. GCC 12 vectorises this form (minpd, maxpd)
// only with the lane loop kept rolled; a single running min/max, like std::minmax_element, is not
// vectorised at all, and neither is the lane loop unrolled.
std::pair<double, double> PlainMinMax(const double* p, size_t count) {
    constexpr size_t Lanes = 8;
    constexpr double Inf = std::numeric_limits<double>::infinity();
    std::array<double, Lanes> low, high;
    low.fill(Inf);
    high.fill(-Inf);
    const size_t whole = count - count % Lanes;
    for (size_t i = 0; i < whole; i += Lanes)
#pragma GCC unroll 1
        for (size_t l = 0; l < Lanes; ++l) {
            low[l] = p[i + l] < low[l] ? p[i + l] : low[l];
            high[l] = p[i + l] > high[l] ? p[i + l] : high[l];
        }
    for (size_t i = whole; i < count; ++i) {
        low[0] = p[i] < low[0] ? p[i] : low[0];
        high[0] = p[i] > high[0] ? p[i] : high[0];
    }
    return {*std::min_element(low.begin(), low.end()), *std::max_element(high.begin(), high.end())};
}

// A standalone channel holding the signal: Y only (X the index ramp), sorted XY or unsorted XY. With
// drawn, a draw set was taken, so its full chunks carry their pyramids (as on a shown channel).
struct Channel {
    TKSChannelStore Store;
    Channel(bool drawn, int xKind) {
        if (xKind == 0) {
            Store.GetData()->SetYData(Signal().data(), Samples);
        } else {
            std::vector<double> x(Samples);
            std::iota(x.begin(), x.end(), 0.0);
            if (xKind == 2)
                std::swap(x.front(), x.back()); // out of order: every X is tested
            Store.GetData()->SetXYData(x.data(), Signal().data(), Samples);
        }
        if (drawn)
            Store.PopulateDrawBuffers();
    }
    TKSSpanStatistics Whole() const { return Store.GetData()->GetSpanStatistics(0.0, Samples - 1.0); }
};

void BM_SpanStatistics(benchmark::State& state) {
    const Channel channel(state.range(0) != 0, int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(channel.Whole());
    state.SetBytesProcessed(state.iterations() * int64_t(Samples) * int64_t(sizeof(double)));
}

void BM_PlainMinMax(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainMinMax(Signal().data(), Samples));
    state.SetBytesProcessed(state.iterations() * int64_t(Samples) * int64_t(sizeof(double)));
}

// Arguments: draw set taken (pyramids built), X kind (0 index ramp, 1 sorted XY, 2 unsorted XY).
BENCHMARK(BM_SpanStatistics)
    ->ArgNames({"drawn", "x"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMinMax)->Unit(benchmark::kMillisecond);

void PrintRatios() {
    const auto [plain, library] = ks::bench::MinMaxPassSeconds(PlainMinMax, Signal().data(), Samples);
    double sink = 0.0;
    std::printf("min/max pass over 10,000,000 doubles: plain loop (vectorised by the compiler) %.2f ms, "
                "ks::MinMax (SSE2) %.2f ms\n",
                plain * 1e3, library * 1e3);
    struct Case {
        const char* name;
        bool drawn;
        int xKind;
    };
    const Case cases[] = {{"Y only, pyramids built (NaN-free blocks unmasked)", true, 0},
                          {"Y only, no pyramids (NaN found by each 64-sample block's sum)", false, 0},
                          {"sorted XY (binary search)", true, 1},
                          {"unsorted XY (every X tested)", true, 2}};
    for (const Case& c : cases) {
        const Channel channel(c.drawn, c.xKind);
        const double stats = BestSeconds([&] { sink += channel.Whole().Mean; });
        std::printf("span statistics over 10,000,000 samples, %s: %.2f ms, ratio to the plain min/max pass "
                    "%.2f (target <= 2.00), to ks::MinMax %.2f\n",
                    c.name, stats * 1e3, stats / plain, stats / library);
    }
    benchmark::DoNotOptimize(sink);
}

} // namespace

int main(int argc, char** argv) {
    return ks::bench::Run(argc, argv, PrintRatios);
}
