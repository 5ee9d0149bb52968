// First plot stage: windowing, mapping and the two-points-per-column reduction of a large ramp
// channel, read through the chunks' min/max pyramids, cost far less than one pass over its samples.
// The ratio to plain min/max passes over the same doubles is measured in one run and printed after
// the Google Benchmark table, with the stage on a 100,000,000-sample channel.
#include "BenchMain.h"
#include "BenchPlotView.h"
#include "BenchTiming.h"
#include "KSVector.h"
#include "channels/KSPlotStages.h"
#include "channels/KSSampleSequence.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace {

using ks::bench::BestSeconds;

constexpr uint32_t Samples = 10'000'000;
constexpr int32_t ViewWidth = 1000;

const std::vector<double>& Signal() {
    static const std::vector<double> signal = ks::bench::NoisySine(Samples);
    return signal;
}

// The signal as a channel holds it: in chunks with their min/max pyramids, as a draw set.
TKSPlotData RampData() {
    static const TKSSampleSet set = ks::bench::ChunkedSamples(Signal().data(), Samples);
    TKSPlotData data;
    data.Y = set.GetView();
    data.Count = Samples;
    data.Ramp = true;
    return data;
}

TKSPlotAxes FullView() {
    return ks::bench::FullView(Samples, ViewWidth);
}

// The plain pass: one loop, NaN skipped the way the buffers' GetMinMax skips it.
std::pair<double, double> PlainMinMax(const double* p, size_t count) {
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (size_t i = 0; i < count; ++i) {
        low = p[i] < low ? p[i] : low;
        high = p[i] > high ? p[i] : high;
    }
    return {low, high};
}

void BM_FirstStageNewData(benchmark::State& state) {
    const TKSPlotData data = RampData();
    const TKSPlotAxes axes = FullView();
    TKSPlotCache cache;
    for (auto _ : state) {
        cache.Update(data, axes, true);
        benchmark::DoNotOptimize(cache.GetPlotY().data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(Samples) * int64_t(sizeof(double)));
}

void BM_FirstStageUnchanged(benchmark::State& state) {
    const TKSPlotData data = RampData();
    const TKSPlotAxes axes = FullView();
    TKSPlotCache cache;
    cache.Update(data, axes, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.Update(data, axes, false));
}

void BM_PlainMinMax(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainMinMax(Signal().data(), Samples));
    state.SetBytesProcessed(state.iterations() * int64_t(Samples) * int64_t(sizeof(double)));
}

BENCHMARK(BM_FirstStageNewData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstStageUnchanged)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_PlainMinMax)->Unit(benchmark::kMillisecond);

void PrintFirstStageRatio() {
    const TKSPlotData data = RampData();
    const TKSPlotAxes axes = FullView();
    TKSPlotCache cache;
    const double stage = BestSeconds([&] { cache.Update(data, axes, true); });
    const auto [plain, vector] = ks::bench::MinMaxPassSeconds(PlainMinMax, Signal().data(), Samples);
    std::printf("(a) first stage of a 10,000,000-sample ramp channel on a 1,000-pixel view (%zu points): "
                "%.2f ms; plain min/max pass over the same doubles %.2f ms, ratio %.2f (target <= 2.00); "
                "vectorised min/max pass (ks::MinMax) %.2f ms, ratio %.2f\n",
                cache.GetPlotY().size(), stage * 1e3, plain * 1e3, stage / plain, vector * 1e3,
                stage / vector);
}

// X zoomed to samples first ... last on the view's width.
TKSPlotAxes ZoomedView(uint32_t samples, double first, double last) {
    TKSPlotAxes axes = ks::bench::FullView(samples, ViewWidth);
    axes.XMin = axes.DMin = first;
    axes.XMax = axes.DMax = last;
    axes.ScaleX = -(ViewWidth - 1) / (last - first);
    axes.OffsetX = (ViewWidth - 1) - axes.ScaleX * first;
    return axes;
}

// A 100,000,000-sample channel (800 MB) read through its pyramids: the first stage rebuilt from
// the samples for the whole view and for a 1/1,000 zoom in its middle.
void PrintHugeChannel() {
    constexpr uint32_t Huge = 100'000'000;
    TKSSampleSet set;
    {
        TKSSampleSequence y;
        std::vector<double> block(1'000'000);
        for (uint32_t at = 0; at < Huge; at += uint32_t(block.size())) {
            for (uint32_t i = 0; i < block.size(); ++i)
                block[i] = 800.0 * std::sin((at + i) * 1e-6) + double((at + i) % 101);
            y.Append(block.data(), uint32_t(block.size()));
        }
        y.ShareInto(set);
    }
    TKSPlotData data;
    data.Y = set.GetView();
    data.Count = Huge;
    data.Ramp = true;
    TKSPlotCache cache;
    const double full = BestSeconds([&] { cache.Update(data, ks::bench::FullView(Huge, ViewWidth), true); });
    const double middle = Huge / 2.0;
    const TKSPlotAxes zoom = ZoomedView(Huge, middle - Huge / 2000.0, middle + Huge / 2000.0);
    const double zoomed = BestSeconds([&] { cache.Update(data, zoom, true); });
    std::printf("(b) first stage of a 100,000,000-sample ramp channel on a 1,000-pixel view, rebuilt: "
                "whole view %.3f ms, 1/1,000 zoom %.3f ms (target < 2 ms each)\n",
                full * 1e3, zoomed * 1e3);
}

void PrintFigures() {
    PrintFirstStageRatio();
    PrintHugeChannel();
}

} // namespace

int main(int argc, char** argv) {
    return ks::bench::Run(argc, argv, PrintFigures);
}
