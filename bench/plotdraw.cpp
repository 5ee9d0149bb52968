// Second plot stage: drawing a channel's cached plot points into a 1000 x 600 image, for a reduced
// trace (2,000 points, two per column) and an unreduced one (100,000 XY points). The first stage
// runs once outside the timing; each iteration is one repaint of the channel.
#include "BenchQtMain.h"
#include "DKCanvas.h"
#include "channels/KSPlotDraw.h"
#include "channels/KSPlotStages.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

namespace {

constexpr int32_t ViewWidth = 1000;
constexpr int32_t ViewHeight = 600;
constexpr uint32_t ReducedSamples = 1'000'000;
constexpr uint32_t UnreducedPoints = 100'000;

std::vector<double> Signal(uint32_t count) {
    std::vector<double> y(count);
    std::mt19937 random(1);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    for (uint32_t i = 0; i < count; ++i)
        y[i] = 800.0 * std::sin(i * 20.0 / count) + 100.0 * noise(random);
    return y;
}

// X 0 ... count - 1 on the view's width, Y -1000 ... 1000 on its height.
TKSPlotAxes Axes(uint32_t count) {
    TKSPlotAxes axes;
    axes.XMax = axes.DMax = count - 1;
    axes.ScaleX = -(ViewWidth - 1.0) / (count - 1);
    axes.OffsetX = ViewWidth - 1;
    axes.YMin = -1000;
    axes.YMax = 1000;
    axes.OffsetY = ViewHeight / 2.0;
    axes.ScaleY = ViewHeight / 2000.0;
    axes.Rect = {0, 0, ViewWidth, ViewHeight};
    return axes;
}

// A channel's draw set run through the first stage: a ramp (reduced) or explicit X (never reduced).
struct Trace {
    std::vector<double> Y;
    std::vector<double> X;
    std::optional<TKSSampleArray> YView, XView;
    TKSPlotAxes PlotAxes;
    TKSPlotCache Cache;

    Trace(uint32_t count, bool ramp) : Y(Signal(count)), PlotAxes(Axes(count)) {
        TKSPlotData data;
        YView.emplace(Y.data(), count);
        data.Y = YView->GetView();
        data.Count = count;
        data.Ramp = ramp;
        if (!ramp) {
            X.resize(count);
            for (uint32_t i = 0; i < count; ++i)
                X[i] = i;
            XView.emplace(X.data(), count);
            data.X = XView->GetView();
            data.XCount = count;
        }
        Cache.Update(data, PlotAxes, true);
    }
    TKSPlotView View() const { return {PlotAxes.Rect, PlotAxes.OffsetY, false, false}; }
};

const Trace& Reduced() {
    static const Trace trace(ReducedSamples, true);
    return trace;
}

const Trace& Unreduced() {
    static const Trace trace(UnreducedPoints, false);
    return trace;
}

// One repaint: the image cleared, then the channel's pass (and its highlighted pass under it).
struct Painter {
    QImage Image = DKMakeBitmap(ViewWidth, ViewHeight);
    TDKCanvasImpl Canvas{Image};
    TKSPlotScratch Scratch;

    void Paint(const Trace& trace, const TKSPlotStyle& style, bool highlighted) {
        Image.fill(0xFF000000);
        const TKSPlotPoints points = KSPlotPointsOf(trace.Cache);
        if (highlighted)
            KSPlotChannelData(Canvas, style, {true, false, 0, 0xFFFFFF00}, points, trace.View(), Scratch);
        KSPlotChannelData(Canvas, style, {}, points, trace.View(), Scratch);
    }
};

TKSPlotStyle Style(TKSScopeChannelMode mode) {
    TKSPlotStyle style;
    style.Color = 0xFF00FF00;
    style.Mode = mode;
    return style;
}

void BM_Reduced2000(benchmark::State& state) {
    const TKSScopeChannelMode mode = TKSScopeChannelMode(state.range(0));
    const bool highlighted = state.range(1) != 0;
    Painter painter;
    const TKSPlotStyle style = Style(mode);
    for (auto _ : state) {
        painter.Paint(Reduced(), style, highlighted);
        benchmark::DoNotOptimize(painter.Image.constBits());
    }
    state.SetLabel(std::to_string(Reduced().Cache.GetPlotY().size()) + " points");
}

void BM_Unreduced100k(benchmark::State& state) {
    const TKSScopeChannelMode mode = TKSScopeChannelMode(state.range(0));
    Painter painter;
    const TKSPlotStyle style = Style(mode);
    for (auto _ : state) {
        painter.Paint(Unreduced(), style, false);
        benchmark::DoNotOptimize(painter.Image.constBits());
    }
    state.SetLabel(std::to_string(Unreduced().Cache.GetPlotY().size()) + " points");
}

// Args: mode (cmLine 0, cmStep 1, cmBar 2, cmPoint 3), highlighted pass under the normal one.
BENCHMARK(BM_Reduced2000)
    ->Args({cmLine, 0})
    ->Args({cmLine, 1})
    ->Args({cmStep, 0})
    ->Args({cmBar, 0})
    ->Args({cmPoint, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Unreduced100k)->Arg(cmLine)->Arg(cmStep)->Arg(cmPoint)->Unit(benchmark::kMillisecond);

// Best of several repaints, so one preempted pass does not decide the figure.
double BestMilliseconds(const Trace& trace, TKSScopeChannelMode mode) {
    Painter painter;
    double best = 1e9;
    for (int i = 0; i < 20; ++i) {
        const auto start = std::chrono::steady_clock::now();
        painter.Paint(trace, Style(mode), false);
        best = std::min(
            best,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void PrintSecondStage() {
    std::printf("second stage, cmLine into a 1000 x 600 image (image clear included): reduced trace of %zu "
                "points %.3f ms; unreduced trace of %zu points %.3f ms\n",
                Reduced().Cache.GetPlotY().size(), BestMilliseconds(Reduced(), cmLine),
                Unreduced().Cache.GetPlotY().size(), BestMilliseconds(Unreduced(), cmLine));
}

} // namespace

int main(int argc, char** argv) {
    return ks::bench::RunWithQtApplication(argc, argv, PrintSecondStage);
}
