// The samples of a 10,000,000-sample ramp channel inside a zone covering 1% of it (the read-back
// of a zone's channel link) against a loop that tests only the samples in the zone's X extent,
// already known: the search for that extent should cost next to nothing. A full walk over every
// sample, as for unsorted X, is printed beside them. Ratios are measured in one run.
#include "BenchMain.h"
#include "BenchPlotView.h"
#include "BenchTiming.h"
#include "channels/KSChannelData.h"
#include "channels/KSChannelStore.h"
#include "channels/KSZoneShape.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

using ks::bench::BestSeconds;

constexpr uint32_t Samples = 10'000'000;
constexpr double Low = 4'000'000.0;
constexpr double High = Low + Samples / 100;

const std::vector<double>& Signal() {
    static const std::vector<double> signal = ks::bench::NoisySine(Samples);
    return signal;
}

// A tall rectangle over 1% of X, wide open in Y: every sample in the extent is inside.
const TKSZoneShape& Zone() {
    static const TKSZoneShape zone =
        TKSZoneShape::Polygon({{Low, -1e9}, {High, -1e9}, {High, 1e9}, {Low, 1e9}});
    return zone;
}

struct Channel {
    TKSChannelStore Store;
    explicit Channel(bool ramp) {
        if (ramp) {
            Store.GetData()->SetYData(Signal().data(), Samples);
        } else {
            std::vector<double> x(Samples);
            std::iota(x.begin(), x.end(), 0.0);
            std::swap(x.front(), x.back()); // out of order: every X is tested
            Store.GetData()->SetXYData(x.data(), Signal().data(), Samples);
        }
    }
    size_t Inside() const {
        size_t count = 0;
        Store.GetData()->ReadDataSet(
            [&](const TKSPlotData& data) { count = KSSamplesInZone(data, Zone()).size(); });
        return count;
    }
};

// The reference: the samples of the extent, their X the ramp's, tested and collected the same way.
size_t InsideKnownExtent() {
    std::vector<int32_t> inside;
    const double* y = Signal().data();
    for (uint32_t i = uint32_t(Low); i <= uint32_t(High); ++i)
        if (Zone().Contains(double(i), y[i]))
            inside.push_back(int32_t(i));
    return inside.size();
}

void BM_SamplesInZone(benchmark::State& state) {
    const Channel channel(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(channel.Inside());
}

void BM_KnownExtent(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(InsideKnownExtent());
}

BENCHMARK(BM_SamplesInZone)->ArgName("ramp")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KnownExtent)->Unit(benchmark::kMillisecond);

void PrintRatios() {
    size_t sink = 0;
    const Channel ramp(true);
    // Alternated rounds, so a busy spell of a shared machine does not fall on one side only.
    double known = 1e9, search = 1e9;
    for (int round = 0; round < 5; ++round) {
        known = std::min(known, BestSeconds([&] { sink += InsideKnownExtent(); }, 5));
        search = std::min(search, BestSeconds([&] { sink += ramp.Inside(); }, 5));
    }
    const Channel unsorted(false);
    const double walk = BestSeconds([&] { sink += unsorted.Inside(); }, 3);
    std::printf("samples in a zone over 1%% of a 10,000,000-sample ramp channel (%zu inside): %.3f ms; "
                "testing only the known extent %.3f ms; ratio %.2f (target <= 2.00)\n",
                ramp.Inside(), search * 1e3, known * 1e3, search / known);
    std::printf("the same zone over unsorted X (every sample tested): %.2f ms, %.0f times the search\n",
                walk * 1e3, walk / search);
    benchmark::DoNotOptimize(sink);
}

} // namespace

int main(int argc, char** argv) {
    return ks::bench::Run(argc, argv, PrintRatios);
}
