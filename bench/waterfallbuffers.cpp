// Waterfall buffer history: what one 1,024-sample buffer costs to deliver and take in (AddBuffer +
// UpdateIntBuffers) when the history is full at 512 and at 8,192 buffers. Two kinds of buffer:
// noise, whose extremes seldom leave the history, and noise topped by a descending ramp of maxima,
// so the buffer holding the maximum is the oldest and leaves with every add (the running extremes'
// worst case). Printed after the table: each case per add, best of several passes in the same
// run, and the ratio of the long history to the short one.
#include "BenchMain.h"
#include "BenchTiming.h"
#include "waterfall/KSWaterfallBuffers.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>

namespace {

constexpr uint32_t BufferSize = 1024;
constexpr int32_t ShortHistory = 512;
constexpr int32_t LongHistory = 8192;

struct TFullHistory {
    TFullHistory(int32_t capacity, bool ramp)
        : Buffers({}, capacity), Source(std::make_shared<TKSRealBuffer>(BufferSize)), Ramp(ramp) {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> noise(0.0, 1.0);
        for (uint32_t i = 0; i < BufferSize; ++i)
            Source->SetItem(i, noise(random));
        for (int32_t i = 0; i < capacity; ++i)
            Add();
    }
    // Each ramp buffer's maximum is below every earlier one's and above the noise.
    void Add() {
        if (Ramp)
            Source->SetItem(0, NextMax -= 1.0);
        Buffers.AddBuffer(Source);
        Buffers.UpdateIntBuffers();
    }

    TKSWaterfallBuffers Buffers;
    IKSRealBuffer Source;
    bool Ramp;
    double NextMax = 1e9;
};

void BM_AddBuffer(benchmark::State& state) {
    TFullHistory history(static_cast<int32_t>(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        history.Add();
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_AddBuffer)
    ->ArgNames({"history", "ramp"})
    ->Args({ShortHistory, 0})
    ->Args({LongHistory, 0})
    ->Args({ShortHistory, 1})
    ->Args({LongHistory, 1})
    ->Unit(benchmark::kMicrosecond);

double SecondsPerAdd(int32_t capacity, bool ramp) {
    TFullHistory history(capacity, ramp);
    return ks::bench::BestSecondsPerCall([&] { history.Add(); }, 2000);
}

void PrintRatios() {
    for (const bool ramp : {false, true}) {
        const double shortAdd = SecondsPerAdd(ShortHistory, ramp);
        const double longAdd = SecondsPerAdd(LongHistory, ramp);
        std::printf("one %u-sample buffer, %s: history %d %.2f us per add, history %d %.2f us per add, "
                    "ratio %.2f\n",
                    BufferSize, ramp ? "descending maxima (the maximum leaves every add)" : "noise",
                    ShortHistory, shortAdd * 1e6, LongHistory, longAdd * 1e6, longAdd / shortAdd);
    }
}

} // namespace

int main(int argc, char** argv) {
    return ks::bench::Run(argc, argv, PrintRatios);
}
