// XY plots of 10,000,000 samples: first stage (rebuilt as for a new draw set) and a cmLine repaint
// into a 1000 x 600 image, for sorted X (M4-reduced, whole range and zoomed), the same samples
// unreduced, the same count as Y only (ramp reduction), and unsorted X (a jittering scan, and
// random order), which the drawing budget thins. After the table, the phases of each case (first
// stage, draw) are printed, best of several passes.
#include "BenchPlotView.h"
#include "BenchQtMain.h"
#include "BenchTiming.h"
#include "DKCanvas.h"
#include "channels/KSPlotDraw.h"
#include "channels/KSPlotStages.h"
#include "channels/KSSampleSequence.h"

#include <QImage>
#include <algorithm>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using ks::bench::BestSeconds;

constexpr uint32_t Samples = 10'000'000;
constexpr int32_t ViewWidth = 1000;
constexpr int32_t ViewHeight = 600;

// The Y of every case.
std::vector<double> Signal() {
    return ks::bench::NoisySine(Samples);
}

// Sorted X: steps of random length (mean 1, some zero), so the X range is about the sample count.
std::vector<double> SortedX() {
    std::vector<double> x(Samples);
    std::mt19937 random(2);
    std::uniform_real_distribution<double> step(0.0, 2.0);
    double at = 0.0;
    for (uint32_t i = 0; i < Samples; ++i)
        x[i] = at += step(random) < 0.2 ? 0.0 : step(random);
    return x;
}

// Unsorted X: the sorted X with every 100th sample thrown back by up to a hundredth of the range
// (a scan that jitters back), so the trace looks alike but X is not sorted.
std::vector<double> UnsortedX() {
    std::vector<double> x = SortedX();
    std::mt19937 random(3);
    std::uniform_real_distribution<double> back(0.0, Samples / 100.0);
    for (uint32_t i = 0; i < Samples; i += 100)
        x[i] -= back(random);
    return x;
}

// A draw set held in chunks with their pyramids, as a channel's is.
struct DrawSet {
    TKSSampleSequence XSequence{true};
    TKSSampleSequence YSequence;
    TKSSampleSet XSet, YSet;

    explicit DrawSet(const std::vector<double>* x) {
        YSequence.Append(Signal().data(), Samples);
        YSequence.ShareInto(YSet);
        if (!x)
            return;
        XSequence.Append(x->data(), Samples);
        XSequence.ShareInto(XSet);
    }
    TKSPlotData Data() const {
        TKSPlotData data;
        data.Y = YSet.GetView();
        data.Count = Samples;
        data.Ramp = XSet.GetCount() == 0;
        data.XSorted = data.Ramp || XSequence.IsNonDecreasing();
        if (!data.Ramp) {
            data.X = XSet.GetView();
            data.XCount = Samples;
        }
        return data;
    }
};

const DrawSet& YOnly() {
    static const DrawSet set(nullptr);
    return set;
}

const DrawSet& Sorted() {
    static const std::vector<double> x = SortedX();
    static const DrawSet set(&x);
    return set;
}

const DrawSet& Unsorted() {
    static const std::vector<double> x = UnsortedX();
    static const DrawSet set(&x);
    return set;
}

// The sorted X in random order: every segment crosses a good part of the view.
const DrawSet& RandomOrder() {
    static const std::vector<double> x = [] {
        std::vector<double> shuffled = SortedX();
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(4));
        return shuffled;
    }();
    static const DrawSet set(&x);
    return set;
}

// X axis over first ... last (a share of the X range) on the view's width.
TKSPlotAxes Axes(const TKSPlotData& data, double first, double last) {
    const auto [xmin, xmax] = KSPlotXRange(data);
    TKSPlotAxes axes = ks::bench::FullView(Samples, ViewWidth);
    axes.XMin = axes.DMin = xmin + first * (xmax - xmin);
    axes.XMax = axes.DMax = xmin + last * (xmax - xmin);
    axes.ScaleX = -(ViewWidth - 1) / (axes.XMax - axes.XMin);
    axes.OffsetX = (ViewWidth - 1) - axes.ScaleX * axes.XMin;
    return axes;
}

struct Case {
    const char* Name;
    const DrawSet& (*Set)();
    double First, Last;
    bool ReduceXY;
};

const Case Cases[] = {
    {"Y only (ramp reduction)", YOnly, 0.0, 1.0, true},
    {"sorted XY, M4", Sorted, 0.0, 1.0, true},
    {"sorted XY, M4, zoomed to 1 %", Sorted, 0.40, 0.41, true},
    {"sorted XY, unreduced", Sorted, 0.0, 1.0, false},
    {"unsorted XY, jittered", Unsorted, 0.0, 1.0, true},
    {"unsorted XY, random order", RandomOrder, 0.0, 1.0, true},
};

// The first stage as for a new draw set, then one cmLine repaint of the view.
struct Plot {
    explicit Plot(const Case& c) : Of(c) {}

    const Case& Of;
    TKSPlotData Data = Of.Set().Data();
    TKSPlotAxes PlotAxes = Axes(Data, Of.First, Of.Last);
    TKSPlotCache Cache;
    QImage Image = DKMakeBitmap(ViewWidth, ViewHeight);
    TDKCanvasImpl Canvas{Image};
    TKSPlotScratch Scratch;
    TKSPlotStyle Style;

    void FirstStage() { Cache.Update(Data, PlotAxes, true, Of.ReduceXY); }
    void Draw() {
        Image.fill(0xFF000000);
        KSPlotChannelData(Canvas, Style, TKSPlotPass{}, KSPlotPointsOf(Cache),
                          {PlotAxes.Rect, PlotAxes.OffsetY, false, false}, Scratch);
    }
};

void BM_FirstStageAndDraw(benchmark::State& state) {
    Plot plot{Cases[state.range(0)]};
    for (auto _ : state) {
        plot.FirstStage();
        plot.Draw();
        benchmark::DoNotOptimize(plot.Image.constBits());
    }
    state.SetLabel(std::string(plot.Of.Name) + ", " + std::to_string(plot.Cache.GetPlotY().size()) +
                   " points");
}
BENCHMARK(BM_FirstStageAndDraw)->DenseRange(0, std::size(Cases) - 1)->Unit(benchmark::kMillisecond);

void PrintPhases() {
    std::printf("%-32s %12s %12s %12s %12s\n", "10,000,000 samples", "points", "first stage", "draw",
                "total");
    for (const Case& c : Cases) {
        Plot plot{c};
        const double first = BestSeconds([&] { plot.FirstStage(); }, 5);
        const double draw = BestSeconds([&] { plot.Draw(); }, 5);
        std::printf("%-32s %12zu %9.2f ms %9.2f ms %9.2f ms\n", c.Name, plot.Cache.GetPlotY().size(),
                    first * 1e3, draw * 1e3, (first + draw) * 1e3);
    }
}

} // namespace

int main(int argc, char** argv) {
    return ks::bench::RunWithQtApplication(argc, argv, PrintPhases);
}
