// The fixed cost of one frame: a 1000 x 600 scope with one channel of a few samples, fixed axis
// ranges, default look (dotted grid, axis and main titles). A frame is what the refresh tick and a
// screen paint do: RefreshView, then QWidget::render of the whole scope into a QImage (its
// off-screen image, then that image onto the target). Printed after the table: the 10-sample frame
// against a plain clear of a 1000 x 600 ARGB32 image, best of several passes in the same run.
#include "BenchQtMain.h"
#include "BenchScope.h"
#include "BenchTiming.h"
#include "channels/KSChannelData.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int32_t Width = 1000;
constexpr int32_t Height = 600;

struct TBenchScope {
    explicit TBenchScope(uint32_t samples) : Target(Width, Height, QImage::Format_ARGB32_Premultiplied) {
        Scope.SetBounds(0, 0, Width, Height);
        ks::bench::FixAxes(Scope, samples - 1.0, -1.2, 1.2);
        std::vector<double> data(samples);
        for (uint32_t i = 0; i < samples; ++i)
            data[i] = std::sin(i * 0.001);
        Scope.GetChannels()->GetItem(0)->GetData()->SetYData(data.data(), samples);
        Target.fill(Qt::white);
        Frame();
    }
    void Frame() { ks::bench::PresentFrame(Scope, Target); }

    TKSScope Scope;
    QImage Target;
};

void BM_Frame(benchmark::State& state) {
    TBenchScope bench(uint32_t(state.range(0)));
    for (auto _ : state)
        bench.Frame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame)->Arg(10)->Arg(10'000)->Unit(benchmark::kMicrosecond);

void BM_ClearImage(benchmark::State& state) {
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(0xFF000000u);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ClearImage)->Unit(benchmark::kMicrosecond);

// 100 frames (or clears) per pass, best of 15 passes.
void PrintRatio() {
    constexpr int PerPass = 100;
    auto frames = std::make_unique<TBenchScope>(10);
    const double frame = ks::bench::BestSecondsPerCall([&] { frames->Frame(); }, PerPass);
    frames.reset();
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    const double clear = ks::bench::BestSecondsPerCall(
        [&] {
            image.fill(0xFF000000u);
            benchmark::DoNotOptimize(image.constBits());
        },
        PerPass);
    std::printf("10-sample %d x %d frame (RefreshView + render)  %8.1f us\n", Width, Height, frame * 1e6);
    std::printf("clear of a %d x %d ARGB32 image              %8.1f us\n", Width, Height, clear * 1e6);
    std::printf("ratio frame / clear                            %8.2f\n", frame / clear);
}

} // namespace

int main(int argc, char** argv) {
    return ks::bench::RunWithQtApplication(argc, argv, PrintRatio);
}
