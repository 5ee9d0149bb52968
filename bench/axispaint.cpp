// A full axis paint per frame on an 800 x 480 scope: both main axes draw their background, base
// line, ticks, labels and title, and the data view draws their grid lines, into the scope's
// off-screen image. The Y range scrolls a little every frame, so the step, the tick texts and the
// walk are computed anew each time. The whole scope's paint is measured alongside for reference.
#include "BenchQtMain.h"
#include "DKCanvas.h"
#include "axes/KSScopeAxes.h"
#include "scope/KSScope.h"
#include "scope/KSScopeDataView.h"

#include <benchmark/benchmark.h>

namespace {

struct TBenchScope {
    TBenchScope() {
        Scope.SetBounds(0, 0, 800, 480);
        Y().GetAutoScaling()->SetEnabled(false);
        Y().GetMinorTicks()->SetCount(4);
        Scope.GetXAxis()->GetMinorTicks()->SetCount(4);
        Image = DKMakeBitmap(800, 480);
        Scope.CopyToBitmap(Image); // lays the views out
        Scope.RecalculateViewRects();
    }
    TKSScopeYAxis& Y() { return *Scope.GetYAxis(); }
    // Moves the Y range by a little, as scrolling data would.
    void Scroll() {
        Offset += 0.37;
        Y().GetMin()->SetValue(-1000 + Offset);
        Y().GetMax()->SetValue(1000 + Offset);
    }

    TKSScope Scope;
    QImage Image;
    double Offset = 0;
};

void BM_AxesAndGridPaint(benchmark::State& state) {
    TBenchScope bench;
    TDKCanvas& canvas = bench.Scope.GetBitmapCanvas();
    for (auto _ : state) {
        bench.Scroll();
        bench.Scope.GetXAxis()->Draw(ddpFeatures, canvas, false, false);
        bench.Y().Draw(ddpFeatures, canvas, false, false);
        bench.Scope.GetDataView()->Draw(ddpFeatures, canvas, false, false);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_WholeScopePaint(benchmark::State& state) {
    TBenchScope bench;
    for (auto _ : state) {
        bench.Scroll();
        bench.Scope.CopyToBitmap(bench.Image);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_AxesAndGridPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeScopePaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return ks::bench::RunWithQtApplication(argc, argv);
}
