// What cursors add to a frame: a 1000 x 600 scope with one channel of 10,000,000 samples (a noisy
// sine, amplitude 800 with noise of ±100), fixed axis ranges, a frame being RefreshView and
// QWidget::render into a QImage as in framecost.cpp. The cases: no cursors; two vertical cursors
// linked to the channel and joined by a cursor link (measurement line); one horizontal cursor and
// one cross-hair, linked to the channel, at a Y value inside the signal's noisy band (crossed
// wherever the sine passes it). Printed after the table: each case's frame, best of several passes
// in the same run, and what the cursors add to the frame without them.
#include "BenchPlotView.h"
#include "BenchQtMain.h"
#include "BenchScope.h"
#include "BenchTiming.h"
#include "channels/KSChannelData.h"
#include "overlays/KSCursorChannelLink.h"
#include "overlays/KSCursorLink.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int32_t Width = 1000;
constexpr int32_t Height = 600;
constexpr uint32_t Samples = 10'000'000;
constexpr double HorizontalY = 400.0;

enum TCase { NoCursors, VerticalPair, Horizontal, CrossHair, CaseCount };
const char* const CaseNames[] = {"(a) no cursors", "(b) two vertical cursors + link",
                                 "(c) one horizontal cursor", "(d) one cross-hair"};

struct TBenchScope {
    TBenchScope() : Target(Width, Height, QImage::Format_ARGB32_Premultiplied) {
        Scope.SetBounds(0, 0, Width, Height);
        ks::bench::FixAxes(Scope, Samples - 1.0, -1000.0, 1000.0);
        const std::vector<double> data = ks::bench::NoisySine(Samples);
        Channel().GetData()->SetYData(data.data(), Samples);
        Target.fill(Qt::white);
    }
    TKSScopeChannel& Channel() const { return *Scope.GetChannels()->GetItem(0); }

    TKSScopeCursor& AddCursor(TKSDisplayCursorKind kind, double x, double y) {
        TKSScopeCursor& cursor = *Scope.GetCursors()->Add();
        cursor.SetKind(kind);
        cursor.GetPosition()->SetX(x);
        cursor.GetPosition()->SetY(y);
        cursor.GetChannels()->Add(&Channel());
        return cursor;
    }
    // Only the case's cursors are left on the scope; one frame settles the layout.
    void Use(TCase what) {
        Scope.GetCursorLinks()->Clear();
        Scope.GetCursors()->Clear();
        if (what == VerticalPair) {
            TKSScopeCursorLink& link = *Scope.GetCursorLinks()->Add();
            link.SetBeginCursor(&AddCursor(ckVertical, Samples / 3.0, 0.0));
            link.SetEndCursor(&AddCursor(ckVertical, Samples * 2.0 / 3.0, 0.0));
        } else if (what == Horizontal || what == CrossHair) {
            AddCursor(what == Horizontal ? ckHorizontal : ckBoth, Samples / 2.0, HorizontalY);
        }
        Frame();
    }
    void Frame() { ks::bench::PresentFrame(Scope, Target); }
    // The crossings the case's cursors have with the channel's samples.
    uint32_t Crossings() const {
        uint32_t count = 0;
        for (int32_t i = 0; i < Scope.GetCursors()->GetCount(); ++i)
            for (TKSDisplayCursorChannelLink* link : *Scope.GetCursors()->GetItem(i)->GetChannels()) {
                const IKSCursorChannelDataSnapshot crossings = link->GetData()->GetDrawDataSnapshot();
                count += crossings->GetVerticalCount() + crossings->GetHorizontalCount();
            }
        return count;
    }

    TKSScope Scope;
    QImage Target;
};

ks::bench::TQtBench<TBenchScope> Bench;

void BM_CursorFrame(benchmark::State& state) {
    TBenchScope& bench = Bench();
    bench.Use(TCase(state.range(0)));
    for (auto _ : state)
        bench.Frame();
    state.SetLabel(CaseNames[state.range(0)]);
}
BENCHMARK(BM_CursorFrame)->DenseRange(NoCursors, CrossHair)->Unit(benchmark::kMillisecond);

// 3 frames per pass, best of 10 passes, each case in turn on the same scope.
void PrintFigures() {
    constexpr int PerPass = 3;
    TBenchScope& bench = Bench();
    double frame[CaseCount] = {};
    uint32_t crossings[CaseCount] = {};
    for (int c = NoCursors; c < CaseCount; ++c) {
        bench.Use(TCase(c));
        crossings[c] = bench.Crossings();
        frame[c] = ks::bench::BestSecondsPerCall([&] { bench.Frame(); }, PerPass, 10);
    }
    std::printf("frame of a %d x %d scope, one channel of %u samples, horizontal cursors at Y %.0f\n", Width,
                Height, Samples, HorizontalY);
    std::printf("(best of 10 passes of %d frames):\n", PerPass);
    for (int c = NoCursors; c < CaseCount; ++c) {
        std::printf("  %-34s %9.3f ms", CaseNames[c], frame[c] * 1e3);
        if (c != NoCursors)
            std::printf("   %c-a %+9.3f ms   (%u crossings with the channel's samples)", 'a' + c,
                        (frame[c] - frame[NoCursors]) * 1e3, crossings[c]);
        std::printf("\n");
    }
    Bench.Drop();
}

} // namespace

int main(int argc, char** argv) {
    return ks::bench::RunWithQtApplication(argc, argv, PrintFigures);
}
