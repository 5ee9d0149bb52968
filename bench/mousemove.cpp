// A mouse move over a shown 1000 x 600 scope holding one 10,000,000-sample channel, as the widget
// receives it: the data view's hit test at the pointer, the hit values, OnOverChannel and the
// repaint request (the repaint itself runs later, once per frame). Pointer positions lie on or near
// the trace, spread over the view. The per-move time is printed against a 60 Hz frame.
#include "BenchQtMain.h"
#include "KSScope.h"

#include <QApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr uint32_t Samples = 10'000'000;
constexpr double FrameMs = 1000.0 / 60.0;

double Signal(double i) {
    return std::sin(i * 2e-6);
}

struct TBenchScope {
    TBenchScope() {
        Scope.SetBounds(0, 0, 1000, 600);
        Scope.GetHighlighting()->GetChannels()->SetHiglightFromMouse(true);
        TKSScopeChannel& channel = *Scope.GetChannels()->Add();
        std::vector<double> y(Samples);
        std::mt19937 random(1);
        std::uniform_real_distribution<double> noise(-0.1, 0.1);
        for (uint32_t i = 0; i < Samples; ++i)
            y[i] = Signal(i) + noise(random);
        channel.GetData()->SetYData(y.data(), Samples);
        Scope.OnOverChannel = [this](TKSDataDisplay*, int32_t, int32_t, int32_t, TKSRealPoint) { ++Hits; };
        Scope.show();
        QApplication::processEvents(); // exposes and paints the window: the channel is plotted
        Scope.repaint();
        // Pointers along the plotted trace (its Y mapped through the Y axis), up to 6 pixels off.
        const TRect view = Scope.GetDataViewRect();
        std::uniform_int_distribution<int32_t> column(view.Left + 1, view.Right - 2), offset(-6, 6);
        TKSScopeYAxis& yAxis = *Scope.GetYAxis();
        for (int k = 0; k < 256; ++k) {
            const int32_t x = column(random);
            const double sample = double(x - view.Left) * (Samples - 1) / (view.Right - view.Left - 1);
            Pointer.push_back(QPoint(x, int32_t(yAxis.ScaleToPixel(Signal(sample))) + offset(random)));
        }
    }
    void Move(QPoint at) {
        QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&Scope, &event);
    }

    TKSScope Scope;
    std::vector<QPoint> Pointer;
    int64_t Hits = 0;
};

// Made on first use and destroyed after the run, while the Qt application still exists.
std::unique_ptr<TBenchScope> TheBench;

void BM_MouseMoveOverTrace(benchmark::State& state) {
    if (!TheBench)
        TheBench = std::make_unique<TBenchScope>();
    TBenchScope& bench = *TheBench;
    const int64_t hitsBefore = bench.Hits;
    size_t k = 0;
    for (auto _ : state)
        bench.Move(bench.Pointer[k++ % bench.Pointer.size()]);
    state.counters["hit share"] = double(bench.Hits - hitsBefore) / double(state.iterations());
}
BENCHMARK(BM_MouseMoveOverTrace)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return ks::bench::RunWithQtApplication(argc, argv, [] {
        // Every pointer position once, each move timed.
        double total = 0.0, slowest = 0.0;
        for (QPoint at : TheBench->Pointer) {
            const auto start = std::chrono::steady_clock::now();
            TheBench->Move(at);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            total += ms;
            slowest = std::max(slowest, ms);
        }
        const double mean = total / double(TheBench->Pointer.size());
        std::printf(
            "per mouse move over 10M samples: mean %.3f ms, slowest of %zu %.3f ms; %.1f %% of a 60 Hz "
            "frame (%.1f ms)\n",
            mean, TheBench->Pointer.size(), slowest, 100.0 * mean / FrameMs, FrameMs);
        TheBench.reset();
    });
}
