// What a channel link adds to a frame: a 1000 x 600 scope with two channels of 1,000,000 samples
// each (a noisy sine, amplitude 800 with noise of ±100, and the same signal 500 lower), fixed axis
// ranges, a frame being RefreshView and QWidget::render into a QImage as in framecost.cpp. The
// cases: no link; a link filling the space between the traces (clmZone); a link of bars between
// them (clmBar, 5 pixels wide). Printed after the table: each case's frame, best of several passes
// in the same run, and its ratio to the frame without the link.
#include "BenchPlotView.h"
#include "BenchQtMain.h"
#include "BenchScope.h"
#include "BenchTiming.h"
#include "channels/KSChannelData.h"
#include "channels/KSChannelLinks.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int32_t Width = 1000;
constexpr int32_t Height = 600;
constexpr uint32_t Samples = 1'000'000;
constexpr double Apart = 500.0;
constexpr TAlphaColor Fill = 0xFF00A0A0;

enum TCase { NoLink, ZoneLink, BarLink, CaseCount };
const char* const CaseNames[] = {"(a) no link", "(b) link, clmZone", "(c) link, clmBar"};

struct TBenchScope {
    TBenchScope() : Target(Width, Height, QImage::Format_ARGB32_Premultiplied) {
        Scope.SetBounds(0, 0, Width, Height);
        ks::bench::FixAxes(Scope, Samples - 1.0, -1000.0 - Apart, 1000.0);
        std::vector<double> data = ks::bench::NoisySine(Samples);
        Scope.GetChannels()->GetItem(0)->GetData()->SetYData(data.data(), Samples);
        for (double& y : data)
            y -= Apart;
        Scope.GetChannels()->Add()->GetData()->SetYData(data.data(), Samples);
        Target.fill(Qt::white);
    }

    // Only the case's link is left on the scope; one frame settles the layout.
    void Use(TCase what) {
        Scope.GetChannelLinks()->Clear();
        if (what != NoLink) {
            TKSDisplayChannelLink& link = *Scope.GetChannelLinks()->Add();
            link.SetFirstChannelIndex(0);
            link.SetSecondChannelIndex(1);
            link.SetChannelLinkMode(what == ZoneLink ? clmZone : clmBar);
            link.GetBrush()->SetColor(Fill);
        }
        Frame();
    }
    void Frame() { ks::bench::PresentFrame(Scope, Target); }
    // The pixels of the last frame in the link's colour: shows the link was drawn at all.
    int64_t FilledPixels() const {
        int64_t count = 0;
        for (int32_t y = 0; y < Height; ++y)
            for (int32_t x = 0; x < Width; ++x)
                count += TAlphaColor(Target.pixel(x, y)) == Fill;
        return count;
    }

    TKSScope Scope;
    QImage Target;
};

ks::bench::TQtBench<TBenchScope> Bench;

void BM_ChannelLinkFrame(benchmark::State& state) {
    TBenchScope& bench = Bench();
    bench.Use(TCase(state.range(0)));
    for (auto _ : state)
        bench.Frame();
    state.SetLabel(CaseNames[state.range(0)]);
}
BENCHMARK(BM_ChannelLinkFrame)->DenseRange(NoLink, BarLink)->Unit(benchmark::kMillisecond);

// 10 frames per pass, best of 10 passes, each case in turn on the same scope.
void PrintFigures() {
    constexpr int PerPass = 10;
    TBenchScope& bench = Bench();
    double frame[CaseCount] = {};
    int64_t filled[CaseCount] = {};
    for (int c = NoLink; c < CaseCount; ++c) {
        bench.Use(TCase(c));
        filled[c] = bench.FilledPixels();
        frame[c] = ks::bench::BestSecondsPerCall([&] { bench.Frame(); }, PerPass, 10);
    }
    std::printf("frame of a %d x %d scope, two channels of %u samples (best of 10 passes of %d frames):\n",
                Width, Height, Samples, PerPass);
    for (int c = NoLink; c < CaseCount; ++c) {
        std::printf("  %-20s %9.3f ms", CaseNames[c], frame[c] * 1e3);
        if (c != NoLink)
            std::printf("   %c-a %+9.3f ms   ratio %c/a %5.2f", 'a' + c, (frame[c] - frame[NoLink]) * 1e3,
                        'a' + c, frame[c] / frame[NoLink]);
        std::printf("   (%lld pixels in the link's colour)\n", static_cast<long long>(filled[c]));
    }
    Bench.Drop();
}

} // namespace

int main(int argc, char** argv) {
    return ks::bench::RunWithQtApplication(argc, argv, PrintFigures);
}
