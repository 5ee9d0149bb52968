// Tick placement and label layout for one axis per frame, as an axis does before it draws: measure
// the end labels, choose the step, walk the ticks (4 minor ticks per interval), then format and measure
// every label and place it. Text is measured by the canvas with the default axis font (Arial 8).
// The range scrolls a little every frame so nothing is reused from the previous one.
#include "BenchQtMain.h"
#include "DKCanvas.h"
#include "KSTickText.h"
#include "axes/KSAxisTicks.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct AxisFrame {
    bool IsY;
    int32_t Length;
    double Width; // value range shown
};

std::string TickText(double value, double min, double max) {
    return KSGetScaleTickText(value, max, min, false, 0, false);
}

// One frame of one axis; returns the number of marks placed.
size_t LayOutAxis(const AxisFrame& axis, double min, TDKCanvas& canvas, std::vector<TKSTick>& ticks,
                  std::vector<TKSTickMark>& marks) {
    const double max = min + axis.Width;
    const bool vertical = axis.IsY;
    const int32_t textHeight = canvas.TextHeight("Xg");
    const int32_t minWidth = canvas.TextWidth(TickText(min, min, max));
    const int32_t maxWidth = canvas.TextWidth(TickText(max, min, max));

    TKSTickWalk walk;
    walk.StepInput = {min,
                      max,
                      axis.Length,
                      100,
                      smLinear,
                      KSGetMinScaleLineDistance(smLinear, vertical, maxWidth, textHeight),
                      double(KSGetMaxTextLength(vertical, minWidth, maxWidth, textHeight))};
    walk.Step = KSGetStep(walk.StepInput, mtmAuto, 0);
    walk.Min = min;
    walk.Max = max;
    walk.Info = KSGetScaleInfo(min, max, axis.Length, false, KSGetScaleReversed(axis.IsY, false));
    walk.FarEdgePixel = axis.Length;
    walk.LimitHigh = axis.Length;
    walk.Up = KSUseUpTickLines(axis.IsY, false);
    walk.Spacing = walk.StepInput.MaxTextLength;
    walk.MinorCount = 4;
    KSWalkTicks(walk, nullptr, ticks);

    KSLayoutTickMarks(
        ticks, axis.IsY ? asLeft : asBottom, 60, textHeight, [&](double v) { return TickText(v, min, max); },
        [&](const std::string& text) { return canvas.TextWidth(text); }, marks);
    return marks.size();
}

void RunAxis(benchmark::State& state, const AxisFrame& axis) {
    QImage image = DKMakeBitmap(8, 8);
    TDKCanvasImpl canvas(image);
    std::vector<TKSTick> ticks;
    std::vector<TKSTickMark> marks;
    double min = -0.37 * axis.Width;
    size_t placed = 0;
    for (auto _ : state) {
        placed = LayOutAxis(axis, min, canvas, ticks, marks);
        benchmark::DoNotOptimize(marks.data());
        min += axis.Width * 0.001;
    }
    state.counters["marks"] = double(placed);
}

void BM_YAxis600px(benchmark::State& state) {
    RunAxis(state, {true, 600, 2000});
}

void BM_XAxis1000px(benchmark::State& state) {
    RunAxis(state, {false, 1000, 0.25});
}

BENCHMARK(BM_YAxis600px)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_XAxis1000px)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return ks::bench::RunWithQtApplication(argc, argv);
}
