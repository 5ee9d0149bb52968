// A full scope frame as a live application sees it: a 1000 x 600 scope with 8 channels of
// 1,000,000 samples each (SizeLimit 1,000,000, Y auto-scaled), and new data every frame (10,000
// samples per channel, as 100,000 samples/s at the default 100 ms refresh). Each frame appends,
// takes the new draw sets (PopulateDrawBuffers) and paints the shown scope as the screen does
// (off-screen image, then the window's backing store). The phases are printed apart after the table.
#include "BenchQtMain.h"
#include "channels/KSChannelData.h"
#include "scope/KSScope.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int32_t Width = 1000;
constexpr int32_t Height = 600;
constexpr int32_t Channels = 8;
constexpr uint32_t Samples = 1'000'000;
constexpr uint32_t PerFrame = 10'000;

struct TBenchScope {
    TBenchScope() : Block(PerFrame) {
        Scope.SetBounds(0, 0, Width, Height);
        Scope.SetSizeLimit(Samples);
        std::vector<double> y(Samples);
        for (int32_t c = 0; c < Channels; ++c) {
            TKSScopeChannel& channel = *Scope.GetChannels()->Add();
            for (uint32_t i = 0; i < Samples; ++i)
                y[i] = Sample(c, i);
            channel.GetData()->SetYData(y.data(), Samples);
        }
        Scope.OnPaint = [this](TKSDataDisplay*) { ++Painted; };
        Scope.show();
        QApplication::processEvents(); // exposes the window
        Frame();
    }
    static double Sample(int32_t channel, uint64_t i) {
        return (channel + 1) * std::sin(double(i) * 0.0005 * (channel + 1)) +
               0.1 * std::sin(double(i) * 0.37);
    }
    // New samples into every channel, the way pin buffers arrive.
    void Append() {
        for (int32_t c = 0; c < Channels; ++c) {
            for (uint32_t i = 0; i < PerFrame; ++i)
                Block[i] = Sample(c, Next + i);
            Scope.GetChannels()->GetItem(c)->GetData()->AddYData(Block.data(), PerFrame);
        }
        Next += PerFrame;
    }
    void Populate() { Scope.PopulateDrawBuffers(); }
    void Render() { Scope.repaint(); }
    void Frame() {
        Append();
        Populate();
        Render();
    }

    TKSScope Scope;
    std::vector<double> Block;
    uint64_t Next = Samples;
    uint64_t Painted = 0;
};

ks::bench::TQtBench<TBenchScope> Bench;

void BM_ScopeFrame(benchmark::State& state) {
    TBenchScope& bench = Bench();
    const uint64_t painted = bench.Painted;
    for (auto _ : state)
        bench.Frame();
    if (bench.Painted - painted != uint64_t(state.iterations()))
        state.SkipWithError("a frame was not painted");
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScopeFrame)->Unit(benchmark::kMillisecond);

// The same frame drawn smooth (Antialiased).
void BM_ScopeFrameAntialiased(benchmark::State& state) {
    TBenchScope& bench = Bench();
    bench.Scope.SetAntialiased(true);
    for (auto _ : state)
        bench.Frame();
    bench.Scope.SetAntialiased(false);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScopeFrameAntialiased)->Unit(benchmark::kMillisecond);

struct TPhases {
    double Append = 1e9;
    double Populate = 1e9;
    double Render = 1e9;
};

// Each phase timed within the same frames; the best of each over 10 frames.
TPhases BestPhases(TBenchScope& bench) {
    TPhases best;
    for (int pass = 0; pass < 10; ++pass) {
        auto t0 = std::chrono::steady_clock::now();
        bench.Append();
        auto t1 = std::chrono::steady_clock::now();
        bench.Populate();
        auto t2 = std::chrono::steady_clock::now();
        bench.Render();
        auto t3 = std::chrono::steady_clock::now();
        best.Append = std::min(best.Append, std::chrono::duration<double, std::milli>(t1 - t0).count());
        best.Populate = std::min(best.Populate, std::chrono::duration<double, std::milli>(t2 - t1).count());
        best.Render = std::min(best.Render, std::chrono::duration<double, std::milli>(t3 - t2).count());
    }
    return best;
}

void PrintBreakdown() {
    TBenchScope& bench = Bench();
    const TPhases plain = BestPhases(bench);
    bench.Scope.SetAntialiased(true);
    const TPhases smooth = BestPhases(bench);
    bench.Scope.SetAntialiased(false);
    std::printf("frame of %d channels x %u samples, %u new per channel (best of 10 per phase):\n", Channels,
                Samples, PerFrame);
    std::printf("  append %.2f ms, populate draw sets %.2f ms, render %.2f ms\n", plain.Append,
                plain.Populate, plain.Render);
    std::printf("  antialiased render %.2f ms: %.2f x the render; frame %.2f x the frame\n", smooth.Render,
                smooth.Render / plain.Render,
                (smooth.Append + smooth.Populate + smooth.Render) /
                    (plain.Append + plain.Populate + plain.Render));
    Bench.Drop();
}

} // namespace

int main(int argc, char** argv) {
    return ks::bench::RunWithQtApplication(argc, argv, PrintBreakdown);
}
