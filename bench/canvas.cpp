// Canvas throughput: a 2,000-point polyline drawn 1,000 times into a 1000 x 600 image, and 1,000
// small rectangles filled. Each iteration is one whole batch; the printed figure is its time.
// Also one such polyline with two samples clamped to y = +-10,000,000 (four segments that run far
// outside the image), whose cost must stay that of the visible pixels.
#include "BenchQtMain.h"
#include "DKCanvas.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int Width = 1000;
constexpr int Height = 600;

std::vector<TPoint> Trace() {
    std::vector<TPoint> points(2000);
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = {int32_t(i / 2),
                     int32_t(300 + 250 * std::sin(double(i) * 0.05) * std::cos(double(i) * 0.003))};
    return points;
}

void BM_Polyline2000x1000(benchmark::State& state) {
    QImage image = DKMakeBitmap(Width, Height);
    TDKCanvasImpl canvas(image);
    canvas.SetPenColor(0xFFFFFF00);
    const std::vector<TPoint> points = Trace();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            canvas.Polyline(points);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_PolylineExtremeSamples(benchmark::State& state) {
    QImage image = DKMakeBitmap(Width, Height);
    TDKCanvasImpl canvas(image);
    canvas.SetPenColor(0xFFFFFF00);
    std::vector<TPoint> points = Trace();
    points[500].Y = 10'000'000;
    points[1500].Y = -10'000'000;
    for (auto _ : state) {
        canvas.Polyline(points);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_FillRect1000(benchmark::State& state) {
    QImage image = DKMakeBitmap(Width, Height);
    TDKCanvasImpl canvas(image);
    canvas.SetBrushColor(0xFF00FF00);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const int x = (i * 37) % (Width - 8);
            const int y = (i * 53) % (Height - 8);
            canvas.FillRect({x, y, x + 7, y + 7});
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_Polyline2000x1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolylineExtremeSamples)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillRect1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return ks::bench::RunWithQtApplication(argc, argv);
}
