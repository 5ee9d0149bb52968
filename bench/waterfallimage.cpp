// The waterfall image's costs: appending one buffer of 1,024 samples (the ring advances and the new
// line is coloured with the default palette) with a history of 512 and of 8,192 buffers, which
// should not grow with the history, beside the byte move of the whole image that the ring avoids;
// the same append with the colour function passed three ways (inlined, a call of the level colours,
// a std::function); and drawing a 1000 x 600 view of the whole image in either orientation.
// Printed after the table: each figure, best of several passes in the same run, and the ratios.
#include "BenchMain.h"
#include "BenchTiming.h"
#include "leveldisplay/KSLevelColors.h"
#include "waterfall/KSWaterfallImage.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr uint32_t BufferSize = 1024;
constexpr int32_t ViewWidth = 1000;
constexpr int32_t ViewHeight = 600;
constexpr uint32_t Histories[] = {512, 8192};
const TKSLevelRange Levels{0.0, 100.0, false};

TAlphaColor Palette(double value, double range) {
    return KSDefaultPaletteColor(value, range);
}

// A full history of noisy buffers (16 distinct ones, shared) and its image, coloured once.
struct TBenchImage {
    explicit TBenchImage(uint32_t lines, bool vertical = false) {
        std::mt19937 random(1);
        std::uniform_real_distribution<double> value(-10.0, 110.0);
        std::vector<IKSRealBuffer> distinct;
        for (int b = 0; b < 16; ++b) {
            std::vector<double> samples(BufferSize);
            for (double& s : samples)
                s = value(random);
            distinct.push_back(std::make_shared<TKSRealBuffer>(samples.data(), BufferSize));
        }
        for (uint32_t i = 0; i < lines; ++i)
            History.push_back(distinct[i % distinct.size()]);
        Image.SetGeometry({lines, BufferSize, vertical, false, 0xFF000000u});
        Image.Populate(0, History, Levels, Palette);
    }
    // What a data view does when one buffer arrived into a full history.
    template <class TColorFunc> void Append(TColorFunc colorFunc) {
        Image.Scroll(1);
        Image.Populate(uint32_t(History.size() - 1), History, Levels, colorFunc);
    }
    void Draw(QImage& target) {
        const double lines = double(History.size());
        Image.Draw(target, {0, 0, ViewWidth, ViewHeight}, {0.0, lines - 1, 0.0, BufferSize - 1.0});
    }

    std::vector<IKSRealBuffer> History;
    TKSWaterfallImage Image;
};

// The byte move of the whole image less one line, as a shifting image pays per new buffer.
void ShiftWholeImage(std::vector<TAlphaColor>& pixels) {
    std::memmove(pixels.data(), pixels.data() + BufferSize,
                 (pixels.size() - BufferSize) * sizeof(TAlphaColor));
    benchmark::DoNotOptimize(pixels.data());
}

void BM_Append(benchmark::State& state) {
    TBenchImage bench(uint32_t(state.range(0)));
    for (auto _ : state)
        bench.Append(Palette);
    state.SetLabel("history " + std::to_string(state.range(0)));
}
BENCHMARK(BM_Append)->Arg(512)->Arg(8192)->Unit(benchmark::kMicrosecond);

void BM_Draw(benchmark::State& state) {
    TBenchImage bench(uint32_t(state.range(0)), state.range(1) != 0);
    QImage target(ViewWidth, ViewHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        bench.Draw(target);
    state.SetLabel(std::string(state.range(1) ? "vertical" : "horizontal") + ", history " +
                   std::to_string(state.range(0)));
}
BENCHMARK(BM_Draw)->Args({512, 0})->Args({8192, 0})->Args({512, 1})->Args({8192, 1})->Unit(
    benchmark::kMillisecond);

void PrintAppend() {
    double append[2] = {};
    std::printf("append one %u-sample buffer to a full history (best of 15 passes of 200):\n", BufferSize);
    for (int h = 0; h < 2; ++h) {
        TBenchImage bench(Histories[h]);
        append[h] = ks::bench::BestSecondsPerCall([&] { bench.Append(Palette); }, 200);
        std::vector<TAlphaColor> whole(size_t(Histories[h]) * BufferSize);
        const double shift = ks::bench::BestSecondsPerCall([&] { ShiftWholeImage(whole); }, 20);
        std::printf("  history %5u: %8.2f us   (a byte move of the whole image would add %8.2f us)\n",
                    Histories[h], append[h] * 1e6, shift * 1e6);
    }
    std::printf("  ratio history 8192 / 512: %.2f\n", append[1] / append[0]);

    TBenchImage bench(Histories[0]);
    const TKSLevelColors colors;
    const std::function<TAlphaColor(double, double)> boxed = Palette;
    const double inlined = ks::bench::BestSecondsPerCall([&] { bench.Append(Palette); }, 200);
    const double member = ks::bench::BestSecondsPerCall(
        [&] { bench.Append([&](double v, double r) { return colors.ValueToColorGBR(v, r); }); }, 200);
    const double function = ks::bench::BestSecondsPerCall([&] { bench.Append(boxed); }, 200);
    std::printf("colour function of the append, history %u:\n", Histories[0]);
    std::printf("  inlined palette        %8.2f us\n", inlined * 1e6);
    std::printf("  TKSLevelColors call    %8.2f us   (%.2f x)\n", member * 1e6, member / inlined);
    std::printf("  std::function          %8.2f us   (%.2f x)\n", function * 1e6, function / inlined);
}

void PrintDraw() {
    QImage target(ViewWidth, ViewHeight, QImage::Format_ARGB32_Premultiplied);
    std::printf("draw a %d x %d view of the whole image (best of 15 passes of 5):\n", ViewWidth, ViewHeight);
    for (bool vertical : {false, true})
        for (uint32_t lines : Histories) {
            TBenchImage bench(lines, vertical);
            const double draw = ks::bench::BestSecondsPerCall([&] { bench.Draw(target); }, 5);
            std::printf("  %-10s history %5u: %8.3f ms\n", vertical ? "vertical" : "horizontal", lines,
                        draw * 1e3);
        }
}

void PrintFigures() {
    PrintAppend();
    PrintDraw();
}

} // namespace

int main(int argc, char** argv) {
    return ks::bench::Run(argc, argv, PrintFigures);
}
