// Hit testing a 10,000,000-sample ramp channel on a 1000-pixel view at the mouse pointer, as every
// mouse move over the data view does: only the samples near the pointer are mapped and searched.
// The per-move time is printed after the Google Benchmark table next to a 60 Hz frame.
#include "BenchMain.h"
#include "BenchPlotView.h"
#include "BenchTiming.h"
#include "channels/KSChannelHitTest.h"
#include "channels/KSChannelIntersections.h"
#include "channels/KSPlotStages.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

namespace {

constexpr uint32_t Samples = 10'000'000;
constexpr int32_t ViewWidth = 1000;
constexpr double FrameMs = 1000.0 / 60.0;

double Signal(double i) {
    return 800.0 * std::sin(i * 1e-5);
}

// The channel plotted once, as a paint leaves it: draw set, pixel caches and axes.
struct Channel {
    std::vector<double> Y;
    TKSSampleSet YSet;
    TKSPlotData Data;
    TKSPlotAxes Axes;
    TKSPlotCache Cache;
    TKSTraceScratch Scratch;
    // Pointer positions on or near the trace, spread over the view.
    std::vector<TKSRealPoint> Pointer;

    Channel() : Y(Samples) {
        std::mt19937 random(1);
        std::uniform_real_distribution<double> noise(-100.0, 100.0);
        for (uint32_t i = 0; i < Samples; ++i)
            Y[i] = Signal(i) + noise(random);
        YSet = ks::bench::ChunkedSamples(Y.data(), Samples);
        Data.Y = YSet.GetView();
        Data.Count = Samples;
        Data.Ramp = true;
        Axes = ks::bench::FullView(Samples, ViewWidth);
        Cache.Update(Data, Axes, true);
        std::uniform_real_distribution<double> column(0.0, ViewWidth - 1), offset(-40.0, 40.0);
        for (int k = 0; k < 256; ++k) {
            const double x = column(random);
            Pointer.push_back(
                {x, 300.0 - 0.3 * Signal(x * (Samples - 1) / (ViewWidth - 1)) + offset(random)});
        }
    }
    TKSTrace Trace() const { return {Data, Cache, Axes}; }
};

Channel& TheChannel() {
    static Channel channel;
    return channel;
}

TKSTraceStyle Style(TKSScopeChannelMode mode, int32_t width, bool points) {
    TKSTraceStyle s;
    s.Mode = mode;
    s.Width = width;
    s.PointsVisible = points;
    return s;
}

// One mouse move: the channel's hit test at the next pointer position.
void BM_HitTestAtPointer(benchmark::State& state) {
    Channel& c = TheChannel();
    const TKSTraceStyle style =
        Style(TKSScopeChannelMode(state.range(0)), int32_t(state.range(1)), state.range(2));
    const TKSTrace trace = c.Trace();
    size_t k = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        const TKSRealPoint p = c.Pointer[k++ % c.Pointer.size()];
        const TKSHitResult hit = KSHitTestTrace(trace, style, p.X, p.Y, c.Scratch);
        hits += hit.Distance < KSHitThreshold;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit share"] = double(hits) / double(state.iterations());
}

// A cursor's crossings with the trace at an X value: searched near the value only.
void BM_VIntersectionsAtCursor(benchmark::State& state) {
    Channel& c = TheChannel();
    const TKSTrace trace = c.Trace();
    int64_t crossings = 0;
    const TKSIntersectionCallback count = [&](const TKSIntersection&) { ++crossings; };
    size_t k = 0;
    for (auto _ : state) {
        const double x = c.Pointer[k++ % c.Pointer.size()].X * (Samples - 1) / (ViewWidth - 1);
        KSCalcVIntersections(trace, cmLine, {}, x, count, c.Scratch);
    }
    benchmark::DoNotOptimize(crossings);
}

// A horizontal cursor's crossings over the whole window: every crossing, or as drawn (each
// distinct pixel once).
void BM_HIntersectionsWholeTrace(benchmark::State& state, decltype(&KSCalcHIntersections) search) {
    Channel& c = TheChannel();
    const TKSTrace trace = c.Trace();
    int64_t crossings = 0;
    const TKSIntersectionCallback count = [&](const TKSIntersection&) { ++crossings; };
    for (auto _ : state)
        search(trace, cmLine, {}, 400.0, count, c.Scratch);
    benchmark::DoNotOptimize(crossings);
}

// Arguments: mode, width, points visible.
BENCHMARK(BM_HitTestAtPointer)
    ->ArgNames({"mode", "width", "points"})
    ->Args({cmLine, 1, 0})
    ->Args({cmLine, 9, 0})
    ->Args({cmStep, 1, 0})
    ->Args({cmBar, 5, 0})
    ->Args({cmPoint, 1, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VIntersectionsAtCursor)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HIntersectionsWholeTrace, every, KSCalcHIntersections)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HIntersectionsWholeTrace, drawn, KSCalcDrawnHIntersections)
    ->Unit(benchmark::kMicrosecond);

// A horizontal cursor's crossings, every one and as drawn, in one run.
void PrintHorizontalCrossings() {
    Channel& c = TheChannel();
    const TKSTrace trace = c.Trace();
    int64_t all = 0, drawn = 0;
    const double exact = ks::bench::BestSeconds(
        [&] {
            KSCalcHIntersections(
                trace, cmLine, {}, 400.0, [&](const TKSIntersection&) { ++all; }, c.Scratch);
        },
        5);
    const double pixels = ks::bench::BestSeconds([&] {
        KSCalcDrawnHIntersections(
            trace, cmLine, {}, 400.0, [&](const TKSIntersection&) { ++drawn; }, c.Scratch);
    });
    std::printf(
        "crossings of Y = 400 on the 10,000,000-sample channel: every crossing %.3f ms (%lld), as drawn "
        "%.3f ms (%lld distinct pixels), ratio %.4f\n",
        exact * 1e3, (long long)(all / 5), pixels * 1e3, (long long)(drawn / 15), pixels / exact);
}

// The slowest of many mouse moves (each its own pointer position), in one run.
void PrintPerMouseMove() {
    Channel& c = TheChannel();
    const TKSTrace trace = c.Trace();
    const TKSTraceStyle style = Style(cmLine, 1, false);
    double total = 0.0, worst = 0.0;
    for (const TKSRealPoint& p : c.Pointer) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(KSHitTestTrace(trace, style, p.X, p.Y, c.Scratch));
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        total += ms;
        worst = std::max(worst, ms);
    }
    const double mean = total / double(c.Pointer.size());
    std::printf(
        "hit test of a 10,000,000-sample ramp channel (cmLine) on a 1,000-pixel view, per mouse move: "
        "mean %.4f ms, slowest of %zu moves %.4f ms; a 60 Hz frame is %.2f ms (mean is %.4f%% of it)\n",
        mean, c.Pointer.size(), worst, FrameMs, 100.0 * mean / FrameMs);
}

} // namespace

int main(int argc, char** argv) {
    return ks::bench::Run(argc, argv, [] {
        PrintPerMouseMove();
        PrintHorizontalCrossings();
    });
}
