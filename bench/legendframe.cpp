// What the legend and the toolbar add to a frame: a 1000 x 600 scope with four channels of
// 1,000,000 samples each (noisy sines, amplitude 800 with noise of +-100, shifted apart), two
// cursors and two text labels, fixed axis ranges, a frame being RefreshView and QWidget::render
// into a QImage as in framecost.cpp. The cases: neither shown; the legend (channels, cursors and
// labels: three groups, eight lines); the toolbar (AutoHide off, so it is drawn without the
// mouse); both. The legend takes its width from the data view, so the traces are drawn narrower
// with it. Printed after the table: each case's frame, best of several passes in the same run,
// its ratio to the frame with neither, and the data view's width.
#include "BenchPlotView.h"
#include "BenchQtMain.h"
#include "BenchScope.h"
#include "BenchTiming.h"
#include "channels/KSChannelData.h"
#include "display/KSDisplayToolBar.h"
#include "overlays/KSCursorChannelLink.h"
#include "overlays/KSDisplayTextLabel.h"
#include "scope/KSScopeLegendView.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int32_t Width = 1000;
constexpr int32_t Height = 600;
constexpr uint32_t Samples = 1'000'000;
constexpr int Channels = 4;

enum TCase { Neither, LegendOnly, ToolBarOnly, Both, CaseCount };
const char* const CaseNames[] = {"(a) neither", "(b) legend", "(c) toolbar", "(d) legend and toolbar"};

struct TBenchScope {
    TBenchScope() : Target(Width, Height, QImage::Format_ARGB32_Premultiplied) {
        Scope.SetBounds(0, 0, Width, Height);
        ks::bench::FixAxes(Scope, Samples - 1.0, -1500.0, 1500.0);
        std::vector<double> data = ks::bench::NoisySine(Samples);
        Scope.GetChannels()->Clear();
        for (int c = 0; c < Channels; ++c) {
            TKSScopeChannel& channel = *Scope.GetChannels()->Add();
            channel.SetName("Channel " + std::to_string(c + 1));
            for (double& y : data)
                y += 100.0;
            channel.GetData()->SetYData(data.data(), Samples);
        }
        for (double x : {Samples / 3.0, Samples * 2.0 / 3.0})
            Scope.GetCursors()->Add()->GetPosition()->SetX(x);
        for (const char* text : {"start", "end"}) {
            TKSDisplayTextLabel& label = *Scope.GetLabels()->Add();
            label.SetName(text);
            label.GetPosition()->SetX(text[0] == 's' ? Samples * 0.1 : Samples * 0.9);
            label.GetPosition()->SetY(1200.0);
        }
        Scope.GetToolBar()->SetAutoHide(false);
        Target.fill(Qt::white);
    }
    // The case's views; one frame settles the layout.
    void Use(TCase what) {
        Scope.GetLegend()->SetVisible(what == LegendOnly || what == Both);
        Scope.GetToolBar()->SetVisible(what == ToolBarOnly || what == Both);
        Frame();
    }
    void Frame() { ks::bench::PresentFrame(Scope, Target); }

    TKSScope Scope;
    QImage Target;
};

ks::bench::TQtBench<TBenchScope> Bench;

void BM_LegendFrame(benchmark::State& state) {
    TBenchScope& bench = Bench();
    bench.Use(TCase(state.range(0)));
    for (auto _ : state)
        bench.Frame();
    state.SetLabel(CaseNames[state.range(0)]);
}
BENCHMARK(BM_LegendFrame)->DenseRange(Neither, Both)->Unit(benchmark::kMillisecond);

// 5 frames per pass, best of 10 passes, each case in turn on the same scope.
void PrintFigures() {
    constexpr int PerPass = 5;
    TBenchScope& bench = Bench();
    double frame[CaseCount] = {};
    int32_t plotWidth[CaseCount] = {};
    for (int c = Neither; c < CaseCount; ++c) {
        bench.Use(TCase(c));
        plotWidth[c] = bench.Scope.GetDataViewRect().Width();
        frame[c] = ks::bench::BestSecondsPerCall([&] { bench.Frame(); }, PerPass, 10);
    }
    std::printf("frame of a %d x %d scope, %d channels of %u samples, 2 cursors, 2 labels\n", Width, Height,
                Channels, Samples);
    std::printf("(best of 10 passes of %d frames):\n", PerPass);
    for (int c = Neither; c < CaseCount; ++c)
        std::printf("  %-24s %9.3f ms   %.2f x (a)   data view %d px wide\n", CaseNames[c], frame[c] * 1e3,
                    frame[c] / frame[Neither], plotWidth[c]);
    Bench.Drop();
}

} // namespace

int main(int argc, char** argv) {
    return ks::bench::RunWithQtApplication(argc, argv, PrintFigures);
}
