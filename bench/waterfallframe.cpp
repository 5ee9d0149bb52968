// A waterfall frame against the floor of showing one: a 1000 x 600 offscreen waterfall with a full
// history of 512 spectra of 1,024 samples (noise), one new buffer per frame; a frame is AddBuffer,
// RefreshView and QWidget::render into a QImage, as in framecost.cpp. The floor is a plain copy of
// a 1000 x 600 32-bit image. Beside it: colouring one 1,024-sample buffer into the image against a
// memcpy of its doubles; and the same frame with overlays: a vertical cursor whose output pin sends
// the spectrum under it to a connected sink, a horizontal one sending a bin's time course, and a
// relative marker group of 16 markers joined by a line, scrolling with the picture. Printed after
// the table: the figures, best of several passes in one run, and their ratios.
#include "BenchQtMain.h"
#include "BenchTiming.h"
#include "KSPWStreamPins.h"
#include "KSWaterfall.h"
#include "leveldisplay/KSLevelColors.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int32_t Width = 1000;
constexpr int32_t Height = 600;
constexpr int32_t History = 512;
constexpr uint32_t Samples = 1024;

IKSRealBuffer Noise(std::mt19937& random) {
    std::normal_distribution<double> noise(-60.0, 10.0);
    auto buffer = std::make_shared<TKSRealBuffer>(Samples);
    for (uint32_t i = 0; i < Samples; ++i)
        buffer->GetWrite()[i] = noise(random);
    return buffer;
}

struct TBenchWaterfall {
    explicit TBenchWaterfall(bool overlays = false)
        : Target(Width, Height, QImage::Format_ARGB32_Premultiplied) {
        Waterfall.SetBounds(0, 0, Width, Height);
        Waterfall.GetXAxis()->SetSamples(History);
        // Fixed levels, so a frame colours its new line only (autoscaling recolours all whenever an
        // extreme moves).
        Waterfall.GetLevels()->GetAxis()->SetAutoscale(false);
        Waterfall.GetLevels()->GetAxis()->SetMin(-100.0);
        Waterfall.GetLevels()->GetAxis()->SetMax(0.0);
        for (int i = 0; i < History; ++i)
            Buffers.push_back(Noise(Random));
        for (const IKSRealBuffer& buffer : Buffers)
            Waterfall.AddBuffer(buffer);
        Target.fill(Qt::white);
        if (overlays)
            AddOverlays();
        Frame();
    }
    void AddOverlays() {
        TKSWaterfallCursor* spectrum = Waterfall.GetCursors()->Add();
        spectrum->GetPosition()->SetX(History / 2.0);
        spectrum->GetXOutputPin()->Connect(SpectrumSink);
        TKSWaterfallCursor* course = Waterfall.GetCursors()->Add();
        course->SetKind(ckHorizontal);
        course->GetPosition()->SetY(Waterfall.GetYAxis()->SampleToScale(Samples / 2.0));
        course->GetYOutputPin()->Connect(CourseSink);
        Markers = Waterfall.GetMarkerGroups()->Add();
        Markers->GetLine()->SetVisible(true);
        // The legend would take room from the picture and so make the frame cheaper.
        Waterfall.GetLegend()->SetVisible(false);
    }
    void Frame() {
        Waterfall.AddBuffer(Buffers[size_t(Next++ % History)]);
        // A marker every 32 buffers on the newest one: 16 stand in the history.
        if (Markers && Next % 32 == 0)
            Markers->GetMarkers()->Add()->GetPosition()->SetPoint(
                {double(History - 1), Waterfall.GetYAxis()->SampleToScale(double(Next % Samples))});
        Waterfall.RefreshView();
        QCoreApplication::sendPostedEvents();
        Waterfall.render(&Target);
        SpectrumSink.GetStreamState().Clear();
        CourseSink.GetStreamState().Clear();
    }

    std::mt19937 Random{3};
    std::vector<IKSRealBuffer> Buffers;
    uint64_t Next = 0;
    TKSPWSinkPin SpectrumSink{nullptr, {dtReal}};
    TKSPWSinkPin CourseSink{nullptr, {dtReal}};
    TKSWaterfall Waterfall; // after the sinks, so its cursors' pins go first
    TKSWaterfallMarkerGroup* Markers = nullptr;
    QImage Target;
};

struct TBenchOverlaidWaterfall : TBenchWaterfall {
    TBenchOverlaidWaterfall() : TBenchWaterfall(true) {}
};

ks::bench::TQtBench<TBenchWaterfall> Bench;
ks::bench::TQtBench<TBenchOverlaidWaterfall> OverlaidBench;

void BM_WaterfallFrame(benchmark::State& state) {
    TBenchWaterfall& bench = Bench();
    for (auto _ : state)
        bench.Frame();
}
BENCHMARK(BM_WaterfallFrame)->Unit(benchmark::kMillisecond);

void BM_WaterfallFrameWithOverlays(benchmark::State& state) {
    TBenchWaterfall& bench = OverlaidBench();
    for (auto _ : state)
        bench.Frame();
}
BENCHMARK(BM_WaterfallFrameWithOverlays)->Unit(benchmark::kMillisecond);

void PrintFigures() {
    TBenchWaterfall& bench = Bench();
    const double frame = ks::bench::BestSecondsPerCall([&] { bench.Frame(); }, 5, 10);
    TBenchWaterfall& overlaid = OverlaidBench();
    const double overlaidFrame = ks::bench::BestSecondsPerCall([&] { overlaid.Frame(); }, 5, 10);
    QImage source(Width, Height, QImage::Format_ARGB32_Premultiplied);
    source.fill(Qt::black);
    QImage copy(Width, Height, QImage::Format_ARGB32_Premultiplied);
    const double floor = ks::bench::BestSecondsPerCall(
        [&] {
            std::memcpy(copy.bits(), source.constBits(), size_t(source.sizeInBytes()));
            benchmark::DoNotOptimize(copy.bits());
        },
        20, 10);

    // One line of the image coloured, as a new buffer is, against copying its doubles.
    TKSWaterfallImage image;
    image.SetGeometry({uint32_t(History), Samples, false, false, 0xFF000000u});
    std::vector<IKSRealBuffer> one{bench.Buffers[0]};
    const TKSLevelRange levels{-100.0, 0.0, false};
    const double colour = ks::bench::BestSecondsPerCall(
        [&] {
            image.Populate(0, one, levels, [](double v, double r) { return KSDefaultPaletteColor(v, r); });
        },
        200, 10);
    std::vector<double> doubles(Samples);
    const double memcpyOne = ks::bench::BestSecondsPerCall(
        [&] {
            std::memcpy(doubles.data(), one[0]->GetRead(), Samples * sizeof(double));
            benchmark::DoNotOptimize(doubles.data());
        },
        200, 10);

    std::printf("a %d x %d waterfall, history %d buffers of %u samples, one new buffer per frame\n", Width,
                Height, History, Samples);
    std::printf("  frame (add, refresh, render)        %9.3f ms\n", frame * 1e3);
    std::printf("  frame with overlays                 %9.3f ms   overlays / plain %.2f\n",
                overlaidFrame * 1e3, overlaidFrame / frame);
    std::printf("  copy of a %d x %d image (floor)   %9.3f ms   frame / floor %.1f\n", Width, Height,
                floor * 1e3, frame / floor);
    std::printf("  colouring one %u-sample buffer     %9.3f us\n", Samples, colour * 1e6);
    std::printf("  memcpy of its doubles               %9.3f us   colouring / memcpy %.1f\n", memcpyOne * 1e6,
                colour / memcpyOne);
    Bench.Drop();
    OverlaidBench.Drop();
}

} // namespace

int main(int argc, char** argv) {
    return ks::bench::RunWithQtApplication(argc, argv, PrintFigures);
}
